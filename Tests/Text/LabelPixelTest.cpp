// Labels drawn by the GLES2 renderer on Mesa and read back: upright text, char-map cells at their
// places, and a screenshot of every label kind (wrapped TrueType text with a shadow, a bitmap-font
// line, char-map digits) against Tests/Text/reference/labels.png.

#include <string>

#include "Assets/FileUtils.h"
#include "Core/LayerColor.h"
#include "RenderTestSupport.h"
#include "Text/BMFontCache.h"
#include "Text/FontCache.h"
#include "Text/LabelAtlas.h"
#include "Text/LabelBMFont.h"
#include "Text/LabelTTF.h"

namespace {

using kv::Color4B;

// Cell i of the digit map is one solid colour, so a drawn digit shows which cell it came from.
Color4B cellColour(int i) {
  static const Color4B colours[10] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                      {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 128, 0, 255}, {128, 0, 255, 255},
                                      {0, 128, 0, 255},   {128, 128, 128, 255}};
  return colours[i];
}

class LabelPixelTest : public kv::test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (IsSkipped()) return;
    kv::FileUtils::getInstance()->addSearchPath(KV_SOURCE_DIR "/Content/iphone");
    kv::FontCache::getInstance()->purge();
    // 5 × 2 cells of 15 × 19.
    writePng("font_number.png", 75, 38, [](int x, int y) { return cellColour(y / 19 * 5 + x / 15); });
  }
  void TearDown() override {
    kv::BMFontCache::getInstance()->removeAll();
    kv::FontCache::getInstance()->purge();
    GLTest::TearDown();
  }
};

TEST_F(LabelPixelTest, CharMapDigitsComeFromTheirCells) {
  kv::Scene* scene = runScene();
  kv::LabelAtlas* digits = kv::LabelAtlas::create("3071", "font_number.png", 15, 19, '0');
  digits->setAnchorPoint(kv::Vec2(0, 0));
  digits->setPosition(100, 100);  // screen rows 201..219 from the top
  scene->addChild(digits);
  kv::RefPtr<kv::Image> image = frame();
  ASSERT_TRUE(image);
  const int y = kv::test::kScreenH - 100 - 10;
  const int expected[] = {3, 0, 7, 1};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Color4B got = pixelAt(*image, 100 + 15 * i + 7, y);
    const Color4B want = cellColour(expected[i]);
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
  }
}

TEST_F(LabelPixelTest, TrueTypeTextIsUpright) {
  kv::Scene* scene = runScene();
  kv::LabelTTF* label = kv::LabelTTF::create("T", "fonts/Trans.ttf", 96);
  label->setPosition(240, 160);
  scene->addChild(label);
  kv::RefPtr<kv::Image> image = frame();
  ASSERT_TRUE(image);
  // A T has its bar at the top: far more ink in the upper third of its ink box than the lower.
  int top = kv::test::kScreenH, bottom = -1;
  for (int y = 0; y < kv::test::kScreenH; ++y)
    for (int x = 0; x < kv::test::kScreenW; ++x)
      if (pixelAt(*image, x, y).r > 128) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(bottom, top) << "the label drew";
  auto ink = [&](int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < kv::test::kScreenW; ++x) n += pixelAt(*image, x, y).r > 128;
    return n;
  };
  const int third = (bottom - top) / 3;
  EXPECT_GT(ink(top, top + third), 2 * ink(bottom - third, bottom));
}

TEST_F(LabelPixelTest, EveryLabelKindMatchesItsReference) {
  kv::Scene* scene = runScene();
  scene->addChild(
      kv::LayerColor::create(Color4B(20, 40, 80, 255), kv::test::kScreenW, kv::test::kScreenH));

  kv::LabelTTF* wrapped = kv::LabelTTF::create("The fleet sails at dawn.\nEvery captain must report to the harbour master.",
                                               "fonts/Round.ttf", 24, kv::Size(300, 0), kv::TextHAlignment::CENTER);
  wrapped->setColor(kv::Color3B::yellow());
  wrapped->enableShadow(kv::Size(2, -2), 200, 1);
  wrapped->setPosition(240, 170);
  scene->addChild(wrapped);

  kv::LabelTTF* title = kv::LabelTTF::create("WAVE 3/10", "fonts/Impact.ttf", 36);
  title->enableShadow(kv::Size(2, -2), 200, 0);
  title->setPosition(240, 280);
  scene->addChild(title);

  kv::LabelBMFont* console = kv::LabelBMFont::create("> help spawn_ship", "Console/Console.fnt");
  ASSERT_FALSE(console->isPlaceholder());
  console->setColor(kv::Color3B::green());
  console->setAnchorPoint(kv::Vec2(0, 0.5f));
  console->setPosition(20, 60);
  scene->addChild(console);

  kv::LabelAtlas* digits = kv::LabelAtlas::create("0123456789", "font_number.png", 15, 19, '0');
  digits->setAnchorPoint(kv::Vec2(0, 0.5f));
  digits->setPosition(300, 30);
  scene->addChild(digits);

  kv::RefPtr<kv::Image> image = frame();
  ASSERT_TRUE(image);
  expectMatchesReference("labels", *image);
}

}  // namespace
