// TrueType labels, headless: sizes from the real font metrics, the texture and its alignment,
// the shadow, and what bad fonts, sizes and names do.

#include <algorithm>
#include <cmath>
#include <string>

#include "Core/Scene.h"
#include "SceneFixture.h"
#include "Sprites/Texture2D.h"
#include "Text/LabelTTF.h"
#include "Text/TextLayout.h"
#include "Text/TextRaster.h"
#include "TextTestSupport.h"

namespace {

using kv::LabelTTF;
using kv::Size;
using kv::TextHAlignment;
using kv::TextVAlignment;

class LabelTTFTest : public kv::test::TextTest {};

// Asks the layout code for the line height at this size, so the expected heights follow the font
// file rather than a fixed number. `font` must name a font the cache can open.
int lineSkip(const char* font, int size) {
  return kv::layoutText(kv::FontCache::getInstance()->getFont(font, size).font, "x", 0).lineHeight;
}

TEST_F(LabelTTFTest, ContentSizeWithZeroDimensionsIsTheMeasuredText) {
  const int skip = lineSkip("fonts/Impact.ttf", 24);
  ASSERT_GT(skip, 0);
  LabelTTF* one = LabelTTF::create("WAVE 1/5", "fonts/Impact.ttf", 24);
  const Size measured = kv::measureText("WAVE 1/5", "fonts/Impact.ttf", 24);
  EXPECT_GT(measured.width, 0);
  EXPECT_EQ(one->getContentSize().width, measured.width);
  EXPECT_EQ(one->getContentSize().height, float(skip));

  // Line feeds make lines; the widest one sets the width.
  LabelTTF* two = LabelTTF::create("WAVE\nWAVE 1/5", "fonts/Impact.ttf", 24);
  EXPECT_EQ(two->getContentSize().width, measured.width);
  EXPECT_EQ(two->getContentSize().height, float(2 * skip));

  // Longer text is wider; a bigger size is bigger; an empty label has no size.
  EXPECT_GT(kv::measureText("WAVE 1/50", "fonts/Impact.ttf", 24).width, measured.width);
  EXPECT_GT(kv::measureText("WAVE 1/5", "fonts/Impact.ttf", 36).width, measured.width);
  EXPECT_EQ(LabelTTF::create("", "fonts/Impact.ttf", 24)->getContentSize(), Size(0, 0));

  // The setters re-measure at once.
  one->setString("WAVE 1/50");
  EXPECT_EQ(one->getContentSize().width, kv::measureText("WAVE 1/50", "fonts/Impact.ttf", 24).width);
  one->setFontSize(36);
  EXPECT_EQ(one->getContentSize().width, kv::measureText("WAVE 1/50", "fonts/Impact.ttf", 36).width);
  one->setDimensions(Size(120, 0));
  // A width that is set becomes the content width even when no line fills it, while a height of 0
  // still means measured. At size 36 the text is wider than 120, so it breaks at its space into
  // two lines.
  EXPECT_EQ(one->getContentSize().width, 120);
  EXPECT_EQ(one->getLines().size(), 2u);
  one->setDimensions(Size(200, 100));
  EXPECT_EQ(one->getContentSize(), Size(200, 100));
}

TEST_F(LabelTTFTest, DefaultsAreAnchorCentreAndTheFirstBundledFont) {
  LabelTTF* label = LabelTTF::create("Round", "", 24);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getAnchorPoint(), kv::Vec2(0.5f, 0.5f));
  EXPECT_FALSE(label->isFontMissing()) << "an empty name is the default font, not a missing one";
  EXPECT_EQ(label->getContentSize().width, kv::measureText("Round", kv::FontCache::kDefaultFont, 24).width);
  EXPECT_TRUE(m_log.lines().empty());
}

// The ink of a rendered text: the smallest rectangle of pixels with any coverage.
struct Ink {
  // The box starts inside out, with minima above any image side and maxima at −1, so the first
  // pixel found replaces all four values. An image without ink keeps maxX at −1, which callers can
  // test.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
// Reads the alpha byte, the last of four per pixel, from rows stored without padding: in an image
// 10 wide, pixel (2, 1) has its alpha at (1 × 10 + 2) × 4 + 3 = 51. Soft edges count as ink too.
Ink inkOf(const kv::Image& image) {
  Ink ink;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x)
      if (image.getData()[(size_t(y) * image.getWidth() + x) * 4 + 3] > 0) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

TEST_F(LabelTTFTest, AlignmentPlacesTheTextInsideItsBox) {
  TTF_Font* font = kv::FontCache::getInstance()->getFont("fonts/Trans.ttf", 20).font;
  const kv::TextLayout layout = kv::layoutText(font, "II", 0);
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    int inkX;  // expected left edge of the ink, ± 3 pixels
    int inkY;  // expected top of the line box
  };
  const int boxW = 200, boxH = 100;
  // The spare room goes wholly to one side or is split. Integer division rounds the centre down: a
  // text 11 wide in a box of 200 starts at (200 − 11) / 2 = 94.
  const Case cases[] = {
      {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0},
      {TextHAlignment::CENTER, TextVAlignment::CENTER, (boxW - layout.width) / 2, (boxH - layout.height) / 2},
      {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, boxW - layout.width, boxH - layout.height},
  };
  Ink reference;
  {
    kv::Image image;
    // A box of exactly the text's size leaves alignment nothing to move. Glyph ink need not begin
    // at the box edge, so this render gives the offsets that are added to each expected position
    // below.
    ASSERT_TRUE(kv::rasterizeText(font, layout, {layout.width, layout.height}, &image));
    reference = inkOf(image);
    ASSERT_GE(reference.maxX, 0) << "the text draws something";
  }
  for (const Case& c : cases) {
    kv::Image image;
    ASSERT_TRUE(kv::rasterizeText(font, layout, {boxW, boxH, c.h, c.v}, &image));
    EXPECT_EQ(image.getWidth(), boxW);
    EXPECT_EQ(image.getHeight(), boxH);
    const Ink ink = inkOf(image);
    EXPECT_EQ(ink.minX, c.inkX + reference.minX);
    EXPECT_EQ(ink.minY, c.inkY + reference.minY);
    EXPECT_EQ(ink.maxY - ink.minY, reference.maxY - reference.minY);
  }
  // Every line of a wrapped block is aligned on its own.
  const kv::TextLayout twoLines = kv::layoutText(font, "I\nIIII", 0);
  kv::Image image;
  ASSERT_TRUE(kv::rasterizeText(font, twoLines, {boxW, boxH, TextHAlignment::RIGHT, TextVAlignment::TOP}, &image));
  auto rightmostInk = [&](int rowFrom, int rowTo) {
    int right = -1;
    for (int y = rowFrom; y < rowTo; ++y)
      for (int x = 0; x < boxW; ++x)
        if (image.getData()[(size_t(y) * boxW + x) * 4 + 3] > 0) right = std::max(right, x);
    return right;
  };
  // With the block at the top, line one fills the first lineHeight rows and line two the next. If
  // the block moved as one piece, the lone "I" would end well short of "IIII".
  EXPECT_NEAR(rightmostInk(0, twoLines.lineHeight), rightmostInk(twoLines.lineHeight, 2 * twoLines.lineHeight), 1);
}

TEST_F(LabelTTFTest, DrawsOneTexturedQuadOfItsSizeHeadless) {
  kv::Scene* scene = kv::Scene::create();
  LabelTTF* label = LabelTTF::create("Coins 99999", "fonts/Round.ttf", 20);
  label->setPosition(100, 100);
  scene->addChild(label);
  kv::Director::getInstance()->runWithScene(scene);
  kv::Director::getInstance()->stepFrame(kv::test::kFrame);
  ASSERT_EQ(renderer()->draws().size(), 1u);
  const auto& draw = renderer()->draws()[0];
  ASSERT_NE(label->getTexture(), nullptr);
  EXPECT_EQ(draw.texture, label->getTexture()->getName());
  ASSERT_EQ(draw.quads.size(), 1u);
  const kv::Quad& q = draw.quads[0];
  EXPECT_FLOAT_EQ(q.tr.x - q.bl.x, label->getContentSize().width);
  EXPECT_FLOAT_EQ(q.tr.y - q.bl.y, label->getContentSize().height);
  EXPECT_FLOAT_EQ((q.tr.x + q.bl.x) / 2, 100);  // anchored at its centre
  EXPECT_EQ(label->getTexture()->getPixelsWide(), int(label->getContentSize().width));

  // Colour tints the same texture.
  const kv::TextureId texture = draw.texture;
  label->setColor(kv::Color3B::red());
  kv::Director::getInstance()->stepFrame(kv::test::kFrame);
  // One draw again after a second frame: the recorded draws are those of the latest frame, not a
  // running total.
  ASSERT_EQ(renderer()->draws().size(), 1u);
  EXPECT_EQ(renderer()->draws()[0].texture, texture);
  EXPECT_EQ(renderer()->draws()[0].quads[0].tl.color, kv::Color4B(255, 0, 0, 255));
  kv::Director::getInstance()->reset();
}

TEST_F(LabelTTFTest, ShadowIsABlackCopyBehindAtItsOffsetAndFollowsTheLabelsOpacity) {
  LabelTTF* label = LabelTTF::create("Victory", "fonts/Impact.ttf", 24);
  const Size before = label->getContentSize();
  label->enableShadow(Size(2, -2), 200, 0);
  // Builds the texture and the shadow sprite at once, without waiting for a frame, so both can be
  // examined here.
  label->updateTexture();
  EXPECT_EQ(label->getContentSize(), before) << "the shadow does not change the size";
  kv::Sprite* shadow = label->getShadowSprite();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->getParent(), label);
  EXPECT_LT(shadow->getZOrder(), 0) << "drawn behind the text";
  EXPECT_EQ(shadow->getColor(), kv::Color3B::black());
  // A child is placed from its parent's lower-left corner, so the shadow sits at the label's
  // centre plus the offset: for a label of 80 × 30 that is (42, 13).
  EXPECT_EQ(shadow->getPosition(), kv::Vec2(before.width / 2 + 2, before.height / 2 - 2));
  EXPECT_EQ(shadow->getTexture(), label->getTexture()) << "no blur: the text's own texture, tinted black";

  kv::Scene* scene = kv::Scene::create();
  scene->addChild(label);
  kv::Director::getInstance()->runWithScene(scene);
  kv::Director::getInstance()->stepFrame(kv::test::kFrame);
  EXPECT_EQ(shadow->getOpacity(), 200);
  ASSERT_EQ(renderer()->draws().size(), 1u) << "shadow and text share a texture, so one batch";
  EXPECT_EQ(renderer()->draws()[0].quads.size(), 2u);
  label->setOpacity(128);
  kv::Director::getInstance()->stepFrame(kv::test::kFrame);
  // The shadow's own opacity is scaled by the label's, in whole numbers: 200 × 128 / 255 = 100.
  // The value is checked after a frame has run with the new opacity.
  EXPECT_EQ(shadow->getOpacity(), 200 * 128 / 255);

  // Blur softens into a texture grown by the radius on every side.
  label->enableShadow(Size(1, -1), 200, 1);
  label->updateTexture();
  shadow = label->getShadowSprite();
  ASSERT_NE(shadow->getTexture(), label->getTexture());
  EXPECT_EQ(shadow->getTexture()->getPixelsWide(), label->getTexture()->getPixelsWide() + 2);
  EXPECT_EQ(shadow->getTexture()->getPixelsHigh(), label->getTexture()->getPixelsHigh() + 2);

  // Children removed by someone else (the shadow among them) come back on the next texture.
  label->removeAllChildren();
  // A changed string makes the texture out of date, so the next update has work to do and puts the
  // shadow back.
  label->setString("Victory!");
  label->updateTexture();
  ASSERT_NE(label->getShadowSprite(), nullptr);
  EXPECT_EQ(label->getShadowSprite()->getParent(), label);

  label->disableShadow();
  EXPECT_EQ(label->getShadowSprite(), nullptr);
  EXPECT_EQ(label->getChildrenCount(), 0u);
  kv::Director::getInstance()->reset();
}

TEST_F(LabelTTFTest, UnusableFontsFallBackVisiblyAndNeverCrash) {
  // This file exists but holds one repeated byte, so it fails as a font rather than as a missing
  // file.
  writeScratch("fonts/Broken.ttf", std::string(4096, '\x5a'));
  const Size fallback = kv::measureText("Hello", kv::FontCache::kDefaultFont, 24);
  // Besides the missing and the broken file, the names climb out of the content folder, start at
  // the root, use a backslash and carry a line feed. Each must end in the same fallback.
  const char* names[] = {"fonts/Missing.ttf", "fonts/Broken.ttf", "../fonts/Impact.ttf", "/usr/share/fonts/x.ttf",
                         "fonts\\Impact.ttf", "fonts/Impact.ttf\n"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    LabelTTF* label = LabelTTF::create("Hello", name, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isFontMissing());
    EXPECT_EQ(label->getContentSize(), fallback) << "laid out in the default font";
    label->updateTexture();
    ASSERT_NE(label->getTexture(), nullptr) << "still shows the text";
  }
  EXPECT_TRUE(m_log.contains("fonts/Missing.ttf"));
  EXPECT_TRUE(m_log.contains("fonts/Broken.ttf"));

  // The missing font shows as a magenta frame around the text.
  TTF_Font* font = kv::FontCache::getInstance()->getFont("", 24).font;
  const kv::TextLayout layout = kv::layoutText(font, "Hello", 0);
  kv::Image image;
  // The last true asks for the frame. The empty font name gave the default font, which is enough
  // here since only the frame is checked.
  ASSERT_TRUE(kv::rasterizeText(font, layout, {layout.width, layout.height, TextHAlignment::LEFT, TextVAlignment::TOP, true}, &image));
  const uint8_t* corner = image.getData().data();
  EXPECT_EQ(kv::Color4B(corner[0], corner[1], corner[2], corner[3]), kv::Color4B(255, 0, 255, 255));
}

TEST_F(LabelTTFTest, BadSizesAndDimensionsAreRefusedAndHugeOnesClamped) {
  LabelTTF* label = LabelTTF::create("abc", "fonts/Trans.ttf", 24);
  const Size size = label->getContentSize();
  for (float bad : {NAN, INFINITY, -3.0f, 0.0f}) {
    label->setFontSize(bad);
    EXPECT_EQ(label->getFontSize(), 24);
    // Zero is a valid dimension, meaning measured, so the round for 0 tries −1 instead. The height
    // 10 is fine by itself; the unchanged (0, 0) shows that one bad side refuses the whole call.
    label->setDimensions(Size(bad == 0 ? -1 : bad, 10));
    EXPECT_EQ(label->getDimensions(), Size(0, 0));
  }
  EXPECT_EQ(label->getContentSize(), size);
  label->enableShadow(Size(NAN, 0), 200, 1);
  EXPECT_FALSE(label->isShadowEnabled());

  // A font size far beyond any screen opens at the largest size we allow.
  label->setFontSize(1e9f);
  // 1e9 is finite and positive, so it is clamped where the values above are refused; the label
  // then measures like one opened at kMaxPixelSize.
  EXPECT_EQ(label->getContentSize().width, kv::measureText("abc", "fonts/Trans.ttf", kv::FontCache::kMaxPixelSize).width);
  // Text larger than a texture can hold is clipped, not allocated.
  label->setString(std::string(20, 'W'));
  label->updateTexture();
  ASSERT_NE(label->getTexture(), nullptr);
  // Twenty wide letters at the largest size need more than kMaxSide pixels, so the texture gets
  // exactly that width.
  EXPECT_EQ(label->getTexture()->getPixelsWide(), kv::Image::kMaxSide);
  EXPECT_TRUE(m_log.contains("clipped"));
}

TEST_F(LabelTTFTest, TextIsNeverUsedAsAFormat) {
  // If either text reached a printf-style call as the format, %s would read arguments that are not
  // there and %n would write through one. The font name is tried as well as the label's text
  // because it also goes into the log.
  LabelTTF* label = LabelTTF::create("%s%s%n %d", "fonts/Missing%s%n.ttf", 24);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "%s%s%n %d");
  EXPECT_TRUE(m_log.contains("fonts/Missing%s%n.ttf")) << "the name appears in the log as written";
}

}  // namespace

namespace {

TEST_F(LabelTTFTest, WithNoFontAtAllAFramedBoxStandsInForTheText) {
  kv::FileUtils::getInstance()->setSearchPaths({m_dir.path()});  // no bundled fonts reachable
  // Must follow the change of search paths: fonts opened earlier may still be cached and would be
  // found without touching the disk.
  kv::FontCache::getInstance()->purge();
  LabelTTF* label = LabelTTF::create("Hello", "fonts/Impact.ttf", 24);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isFontMissing());
  EXPECT_EQ(label->getContentSize(), Size(LabelTTF::kNoFontBoxSize, LabelTTF::kNoFontBoxSize));
  label->updateTexture();
  ASSERT_NE(label->getTexture(), nullptr) << "something shows";
  EXPECT_EQ(kv::measureText("Hello", "", 24), Size(0, 0));
  EXPECT_EQ(LabelTTF::create("", "", 24)->getContentSize(), Size(0, 0)) << "no text, nothing to stand in for";
}

TEST_F(LabelTTFTest, SizesAreInPointsWhateverTheContentScale) {
  const Size atOne = kv::measureText("Armory", "fonts/Trans.ttf", 24);
  // Size 48 at scale 1 opens the font at the same pixel size as 24 at scale 2, which is why the
  // halves below can be compared exactly.
  const Size doubled = kv::measureText("Armory", "fonts/Trans.ttf", 48);
  kv::Director::getInstance()->setContentScaleFactor(2);
  // The font opens at 48 pixels; the size in points is that ÷ 2, close to the size at scale 1.
  const Size atTwo = kv::measureText("Armory", "fonts/Trans.ttf", 24);
  EXPECT_EQ(atTwo.width, doubled.width / 2);
  EXPECT_EQ(atTwo.height, doubled.height / 2);
  // Only near, because glyph measures at 24 and 48 pixels need not be in exact proportion.
  EXPECT_NEAR(atTwo.width, atOne.width, 2);
  LabelTTF* label = LabelTTF::create("Armory", "fonts/Trans.ttf", 24);
  EXPECT_EQ(label->getContentSize(), atTwo);
  label->updateTexture();
  EXPECT_EQ(float(label->getTexture()->getPixelsWide()), 2 * atTwo.width) << "the texture has the pixels";
  kv::Director::getInstance()->setContentScaleFactor(1);
}

}  // namespace
