#include "RenderTestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Core/Director.h"
#include "ReferenceImage.h"

namespace kv::test {

void GLTest::SetUp() {
  SpritesTest::SetUp();
  std::string whyNot;
  m_gl = kv::test::GLContext::create(kScreenW, kScreenH, &whyNot);
  if (!m_gl) GTEST_SKIP() << whyNot;
}

void GLTest::TearDown() {
  // Textures and programs go while their renderer and context are alive, then the renderer, then
  // the context.
  SpritesTest::TearDown();
  m_gl.reset();
}

kv::RefPtr<kv::Image> GLTest::frame() {
  step();
  return m_gl->screenshot();
}

kv::Color4B GLTest::pixelAt(const kv::Image& image, int x, int y) {
  const uint8_t* p = &image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void GLTest::expectMatchesReference(const std::string& name, const kv::Image& image, Tolerance tolerance) {
  // Each suite keeps its references in its own folder.
  kv::test::expectMatchesReference(KV_FIXTURE_DIR, name, image, {tolerance.channel, tolerance.fraction});
}

void GLTest::writeSceneArt(const SceneArt& art) const {
  writePng(art.quadrants, 64, 64, [](int x, int y) {
    if (y < 32) return x < 32 ? kv::Color4B(255, 0, 0, 255) : kv::Color4B(0, 255, 0, 255);
    return x < 32 ? kv::Color4B(0, 0, 255, 255) : kv::Color4B(255, 255, 255, 255);
  });
  writePng(art.disc, 40, 40, [](int x, int y) {
    const float dx = x - 19.5f, dy = y - 19.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::clamp((20 - d) / 4, 0.0f, 1.0f);
    return kv::Color4B(255, 255, 255, static_cast<uint8_t>(a * 255));
  });
  writePng(art.stripes, 30, 30, [](int x, int) {
    return x < 15 ? kv::Color4B(255, 128, 0, 255) : kv::Color4B(0, 128, 128, 255);
  });
  // Atlas: "a.png" at (0, 0) 16 × 32; "b.png" the same picture turned 90° clockwise at (20, 0),
  // stored 32 wide and 16 high; "c.png" a 12 × 12 square trimmed from a 24 × 24 image, at (0, 40).
  writePng("atlas.png", 64, 64, [](int x, int y) {
    // The picture of a.png / b.png, 16 × 32, top-down: yellow top half with a black 4 × 4 mark at
    // its top-left corner, magenta bottom half.
    auto picture = [](int px, int py) {
      if (px < 4 && py < 4) return kv::Color4B(0, 0, 0, 255);
      return py < 16 ? kv::Color4B(255, 255, 0, 255) : kv::Color4B(255, 0, 255, 255);
    };
    if (x < 16 && y < 32) return picture(x, y);
    // Stored turned 90° clockwise: stored (sx, sy) holds picture (sy, 31 − sx).
    if (x >= 20 && x < 52 && y < 16) return picture(y, 31 - (x - 20));
    if (x < 12 && y >= 40 && y < 52) return kv::Color4B(0, 255, 255, 255);
    return kv::Color4B(0, 0, 0, 0);
  });
  writeResource(art.atlasPlist,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
                "<key>a.png</key><dict><key>frame</key><string>{{0,0},{16,32}}</string><key>offset</key>"
                "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{16,32}</string></dict>"
                "<key>b.png</key><dict><key>frame</key><string>{{20,0},{16,32}}</string><key>offset</key>"
                "<string>{0,0}</string><key>rotated</key><true/><key>sourceSize</key><string>{16,32}</string></dict>"
                "<key>c.png</key><dict><key>frame</key><string>{{0,40},{12,12}}</string><key>offset</key>"
                "<string>{6,6}</string><key>rotated</key><false/><key>sourceSize</key><string>{24,24}</string></dict>"
                "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key>"
                "<string>{64,64}</string><key>textureFileName</key><string>atlas.png</string></dict></dict></plist>");
}

namespace {

class ClipNode : public kv::Node {
 public:
  explicit ClipNode(const kv::Rect& rect) : m_rect(rect) {}
  bool init() override { return true; }
  void visit(kv::Renderer& renderer) override {
    if (!isVisible()) return;
    renderer.pushScissor(m_rect);
    kv::Node::visit(renderer);
    renderer.popScissor();
  }

 private:
  kv::Rect m_rect;
};

}  // namespace

kv::Node* createClipNode(const kv::Rect& worldRect) {
  auto* node = new ClipNode(worldRect);
  node->autorelease();
  return node;
}

std::vector<RenderSceneCase>& renderSceneCases() {
  static std::vector<RenderSceneCase> cases;
  return cases;
}

RenderSceneRegistrar::RenderSceneRegistrar(const char* name, int frames, void (*build)(kv::Scene*, const SceneArt&)) {
  renderSceneCases().push_back({name, frames, build, {}});
}

}  // namespace kv::test
