// Widgets drawn by the real GLES2 renderer (Mesa) and compared with committed screenshots:
// a 9-slice at three sizes, radial and bar progress at 30 %, and a smoke emitter after 120
// frames with a fixed seed.
//
// Skips, saying why, when no OpenGL ES 2.0 context can be made. References are in
// reference/<name>.png; KV_UPDATE_REFERENCES=1 rewrites them from the current output, and a
// mismatch leaves the actual image in <build>/render-failures/.

#include <gtest/gtest.h>

#include "GLContext.h"
#include "ReferenceImage.h"
#include "SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Assets/Image.h"
#include "Base/Random.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace {

using kv::Color4B;

constexpr int kW = 480;
constexpr int kH = 320;
// A pixel differs when a channel is off by more than this; at most kFraction of them may.
constexpr int kChannel = 8;
constexpr double kFraction = 0.005;

kv::Director* director() { return kv::Director::getInstance(); }

class WidgetPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::test::resetDirector();
    std::string whyNot;
    m_gl = kv::test::GLContext::create(kW, kH, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    scene = kv::Scene::create();
    director()->runWithScene(scene);
  }
  void TearDown() override {
    // Everything that holds GL objects goes while the renderer and its context live.
    kv::test::resetDirector();
    kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    kv::TextureCache::getInstance()->removeAllTextures();
    kv::AutoreleasePool::getInstance().drain();
    m_gl.reset();
  }

  // A texture from a pixel function (x, y from the top-left), nearest filtering.
  static kv::Texture2D* makeTexture(int w, int h, const std::function<Color4B(int, int)>& pixel) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Color4B c = pixel(x, y);
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
    auto* t = new kv::Texture2D();
    EXPECT_TRUE(t->initWithData(px.data(), w, h));
    t->setAliasTexParameters();
    t->autorelease();
    return t;
  }

  kv::RefPtr<kv::Image> screenshotAfter(int frames) {
    kv::test::stepFrames(frames);
    return m_gl->screenshot();
  }

  // (x, y) in design points, y up.
  static Color4B at(const kv::Image& image, int x, int y) {
    const uint8_t* p =
        &image.getData()[(static_cast<size_t>(kH - 1 - y) * image.getWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  static bool near(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) <= kChannel && std::abs(a.g - b.g) <= kChannel &&
           std::abs(a.b - b.b) <= kChannel;
  }

  void expectMatchesReference(const std::string& name, const kv::Image& image) {
    kv::test::expectMatchesReference(KV_FIXTURE_DIR, name, image, {kChannel, kFraction});
  }

  std::unique_ptr<kv::test::GLContext> m_gl;
  kv::Scene* scene = nullptr;
};

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);

TEST_F(WidgetPixelTest, NineSliceAtThreeSizes) {
  // 30 × 30: red corners, green edges, white centre (the default cut is the centre third).
  kv::Texture2D* t = makeTexture(30, 30, [](int x, int y) {
    const int col = x / 10, row = y / 10;
    if (col != 1 && row != 1) return kRed;
    if (col == 1 && row == 1) return kWhite;
    return kGreen;
  });
  const struct {
    kv::Size size;
    kv::Vec2 centre;
  } boards[] = {{{40, 40}, {60, 160}}, {{120, 60}, {180, 160}}, {{200, 120}, {360, 160}}};
  for (const auto& b : boards) {
    kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(
        kv::SpriteFrame::createWithTexture(t, {0, 0, 30, 30}));
    s->setPreferredSize(b.size);
    s->setPosition(b.centre);
    scene->addChild(s);
  }
  kv::RefPtr<kv::Image> image = screenshotAfter(1);
  ASSERT_TRUE(image);
  // The large board: 260…460 × 100…220. Corners stay 10 × 10, the rest stretches.
  EXPECT_TRUE(near(at(*image, 265, 215), kRed));
  EXPECT_TRUE(near(at(*image, 455, 105), kRed));
  EXPECT_TRUE(near(at(*image, 275, 215), kGreen));  // just past the corner: the top edge
  EXPECT_TRUE(near(at(*image, 360, 105), kGreen));
  EXPECT_TRUE(near(at(*image, 265, 160), kGreen));
  EXPECT_TRUE(near(at(*image, 360, 160), kWhite));
  EXPECT_TRUE(near(at(*image, 258, 160), kBlack));  // outside
  // The smallest is drawn at its native proportions: 40 × 40 → corners 10, middle 20.
  EXPECT_TRUE(near(at(*image, 45, 175), kRed));
  EXPECT_TRUE(near(at(*image, 60, 160), kWhite));
  expectMatchesReference("nine_slice_sizes", *image);
}

TEST_F(WidgetPixelTest, RadialAndBarProgressAtThirtyPercent) {
  // 100 × 100 quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
  auto quadrants = [](int x, int y) {
    if (y < 50) return x < 50 ? kRed : kGreen;
    return x < 50 ? kBlue : kYellow;
  };
  kv::ProgressTimer* radial =
      kv::ProgressTimer::create(kv::Sprite::createWithTexture(makeTexture(100, 100, quadrants)));
  radial->setPercentage(30);
  radial->setPosition(120, 160);
  scene->addChild(radial);
  kv::ProgressTimer* bar =
      kv::ProgressTimer::create(kv::Sprite::createWithTexture(makeTexture(100, 100, quadrants)));
  bar->setType(kv::ProgressTimerType::Bar);
  bar->setMidpoint({0.5f, 0});
  bar->setBarChangeRate({0, 1});
  bar->setPercentage(30);
  bar->setPosition(360, 160);
  scene->addChild(bar);

  kv::RefPtr<kv::Image> image = screenshotAfter(1);
  ASSERT_TRUE(image);
  // Radial (centre 120, 160): from 12 o'clock clockwise to 108°.
  EXPECT_TRUE(near(at(*image, 125, 200), kGreen));   // just right of 12 o'clock
  EXPECT_TRUE(near(at(*image, 160, 165), kGreen));   // 3 o'clock, a little up
  EXPECT_TRUE(near(at(*image, 160, 150), kYellow));  // a little past 3 o'clock (100°)
  EXPECT_TRUE(near(at(*image, 150, 120), kBlack));   // about 143°: not yet
  EXPECT_TRUE(near(at(*image, 115, 200), kBlack));   // just left of 12 o'clock
  EXPECT_TRUE(near(at(*image, 80, 160), kBlack));
  // Bar (310…410 × 110…210): the bottom 30 points, full width.
  EXPECT_TRUE(near(at(*image, 315, 115), kBlue));
  EXPECT_TRUE(near(at(*image, 405, 135), kYellow));
  EXPECT_TRUE(near(at(*image, 360, 145), kBlack));
  expectMatchesReference("progress_thirty", *image);
}

TEST_F(WidgetPixelTest, SmokeAfterTwoSecondsWithAFixedSeed) {
  kv::engineRandom().seed48(2024);
  kv::Texture2D* disc = makeTexture(32, 32, [](int x, int y) {
    const float dx = x - 15.5f, dy = y - 15.5f;
    const float a = std::clamp((16 - std::sqrt(dx * dx + dy * dy)) / 6, 0.0f, 1.0f);
    return Color4B(255, 255, 255, static_cast<uint8_t>(a * 255));
  });
  disc->setAntiAliasTexParameters();
  kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
  smoke->setTexture(disc);
  smoke->setPosition(120, 160);
  scene->addChild(smoke);
  kv::RefPtr<kv::Image> image = screenshotAfter(120);
  ASSERT_TRUE(image);
  // 25 particles drift right from the emitter and darken as they age.
  const Color4B source = at(*image, 125, 160);
  EXPECT_GT(source.r, 40);
  EXPECT_TRUE(near(at(*image, 20, 160), kBlack));   // nothing drifts left
  EXPECT_TRUE(near(at(*image, 120, 280), kBlack));  // nor far up
  expectMatchesReference("smoke_120_frames", *image);
}

}  // namespace
