// Char-map labels: cells picked by byte, the map found as a file or else as a sprite frame
// (rotated frames too), and what a missing map or bad cell size does.

#include <string>

#include "Sprites/SpriteFrame.h"
#include "Sprites/Texture2D.h"
#include "Text/LabelAtlas.h"
#include "TextTestSupport.h"

namespace {

using kv::LabelAtlas;

class LabelAtlasTest : public kv::test::TextTest {};

// A 10-digit map of cells 15 × 19 in one row: 150 × 19 pixels.
TEST_F(LabelAtlasTest, EachByteTakesItsCellFromTheImage) {
  writeImage("font_number.png", 150, 19);
  LabelAtlas* label = LabelAtlas::create("305", "font_number.png", 15, 19, '0');
  ASSERT_FALSE(label->isPlaceholder());
  EXPECT_EQ(label->getContentSize(), kv::Size(45, 19));
  ASSERT_EQ(label->getQuads().size(), 3u);
  const kv::Quad& three = label->getQuads()[0];
  EXPECT_FLOAT_EQ(three.tl.u, 45.0f / 150);
  EXPECT_FLOAT_EQ(three.tr.u, 60.0f / 150);
  EXPECT_FLOAT_EQ(three.tl.v, 1);
  EXPECT_FLOAT_EQ(three.bl.v, 0);
  EXPECT_EQ(label->getQuads()[2].bl.x, 30);
  EXPECT_EQ(label->getQuads()[2].tr.x, 45);

  // Bytes with no cell leave a blank place; the size still counts them.
  label->setString("1/:2");
  EXPECT_EQ(label->getQuads().size(), 2u) << "'/' is below '0', ':' is past the tenth cell";
  EXPECT_EQ(label->getContentSize(), kv::Size(60, 19));
  EXPECT_EQ(label->getQuads()[1].bl.x, 45);
}

TEST_F(LabelAtlasTest, CellsWrapOntoTheNextRowOfTheMap) {
  writeImage("grid.png", 30, 38);  // 2 × 2 cells
  LabelAtlas* label = LabelAtlas::create("2", "grid.png", 15, 19, '0');
  ASSERT_EQ(label->getQuads().size(), 1u);
  EXPECT_FLOAT_EQ(label->getQuads()[0].tl.u, 0);
  EXPECT_FLOAT_EQ(label->getQuads()[0].tl.v, 0.5f);
  EXPECT_FLOAT_EQ(label->getQuads()[0].bl.v, 0);
}

TEST_F(LabelAtlasTest, ANameThatIsNoFileIsASpriteFrame) {
  writeImage("sheet.png", 256, 64);
  kv::Texture2D* sheet = kv::TextureCache::getInstance()->addImage("sheet.png");
  ASSERT_NE(sheet, nullptr);
  // Upright frame at (100, 10), 150 × 19.
  kv::SpriteFrameCache::getInstance()->addSpriteFrame(
      kv::SpriteFrame::createWithTexture(sheet, kv::Rect(100, 10, 150, 19)), "font_number.png");
  LabelAtlas* label = LabelAtlas::create("1", "font_number.png", 15, 19, '0');
  ASSERT_FALSE(label->isPlaceholder());
  ASSERT_EQ(label->getQuads().size(), 1u);
  const kv::Quad& q = label->getQuads()[0];
  EXPECT_FLOAT_EQ(q.tl.u, 115.0f / 256);
  EXPECT_FLOAT_EQ(q.tr.u, 130.0f / 256);
  EXPECT_FLOAT_EQ(q.tl.v, 1 - 10.0f / 64);
  EXPECT_FLOAT_EQ(q.bl.v, 1 - 29.0f / 64);

  // Stored turned clockwise: the 150 × 19 picture covers 19 × 150 texels at (0, 0) of a 64 × 256
  // sheet. Cell '1' spans picture x 15..30, so texture y 15..30; picture top (y 0) is texture x 19.
  writeImage("tall.png", 64, 256);
  kv::Texture2D* tall = kv::TextureCache::getInstance()->addImage("tall.png");
  kv::SpriteFrameCache::getInstance()->addSpriteFrame(
      kv::SpriteFrame::createWithTexture(tall, kv::Rect(0, 0, 150, 19), true, kv::Vec2(), kv::Size(150, 19)), "digits");
  LabelAtlas* rotated = LabelAtlas::create("1", "digits", 15, 19, '0');
  ASSERT_FALSE(rotated->isPlaceholder());
  const kv::Quad& r = rotated->getQuads()[0];
  EXPECT_FLOAT_EQ(r.tl.u, 19.0f / 64);  // picture top-left → texture (19, 15)
  EXPECT_FLOAT_EQ(r.tl.v, 1 - 15.0f / 256);
  EXPECT_FLOAT_EQ(r.bl.u, 0);           // picture bottom-left → texture (0, 15)
  EXPECT_FLOAT_EQ(r.br.v, 1 - 30.0f / 256);
}

TEST_F(LabelAtlasTest, MissingMapsAndCellsThatDoNotFitShowANamedPlaceholder) {
  writeImage("small.png", 10, 10);
  struct Case { const char* map; int w, h; };
  const Case cases[] = {{"font_number.png", 15, 19}, {"small.png", 15, 19}, {"small.png", 0, 19},
                        {"small.png", -5, 5}, {"../small.png", 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    LabelAtlas* label = LabelAtlas::create("12", c.map, c.w, c.h, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isPlaceholder());
    EXPECT_EQ(label->getMissingName(), c.map);
    EXPECT_TRUE(label->getQuads().empty());
    label->setString("345");
    EXPECT_TRUE(label->isPlaceholder());
  }
  EXPECT_TRUE(m_log.contains("font_number.png"));
}

// Under a small content scale a cell can round to no pixels at all: that is a map the cells do
// not fit, never a division by a zero cell size.
TEST_F(LabelAtlasTest, CellsThatRoundToNoPixelsShowThePlaceholder) {
  writeImage("font_number.png", 150, 19);
  kv::Director::getInstance()->setContentScaleFactor(0.02f);  // 15 × 19 points → 0 × 0 pixels
  LabelAtlas* label = LabelAtlas::create("12", "font_number.png", 15, 19, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isPlaceholder());
  EXPECT_TRUE(label->getQuads().empty());
  EXPECT_TRUE(m_log.contains("do not fit"));
}

}  // namespace
