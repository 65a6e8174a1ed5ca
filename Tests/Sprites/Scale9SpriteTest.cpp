// 9-slice sprites: how the frame is cut and stretched, insets, small sizes, rotated frames,
// colour cascade and missing art.

#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::Rect;
using kv::Size;

class Scale9SpriteTest : public UITest {
 protected:
  // Frame (10, 20, 30, 60) of a 64 × 128 texture.
  kv::SpriteFrame* frame(bool rotated = false) {
    tex = texture(64, 128);
    return kv::SpriteFrame::createWithTexture(tex, {10, 20, 30, 60}, rotated, {0, 0}, {30, 60});
  }
  // Left edges of the columns and bottom edges of the rows, with each cell's size.
  static std::vector<Rect> cells(const kv::Scale9Sprite* s) {
    std::vector<Rect> out;
    for (const kv::Quad& q : s->getQuads())
      out.emplace_back(q.bl.x, q.bl.y, q.br.x - q.bl.x, q.tl.y - q.bl.y);
    return out;
  }
  kv::Texture2D* tex = nullptr;
};

TEST_F(Scale9SpriteTest, CutsTheFrameAndStretchesOnlyTheMiddle) {
  const struct {
    const char* what;
    Rect insets;
    Size size;
    std::vector<float> cols, rows;  // widths left to right, heights bottom to top
  } cases[] = {
      {"centre third by default", {}, {100, 90}, {10, 80, 10}, {20, 50, 20}},
      {"explicit insets", {3, 5, 24, 45}, {100, 90}, {3, 94, 3}, {10, 75, 5}},
      {"native size", {}, {30, 60}, {10, 10, 10}, {20, 20, 20}},
      {"smaller than the caps: caps shrink in proportion", {}, {10, 30}, {5, 0, 5}, {15, 0, 15}},
      {"zero size", {}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(frame(), c.insets);
    EXPECT_EQ(s->getContentSize(), Size(30, 60));
    s->setPreferredSize(c.size);
    std::vector<Rect> expected;
    float y = 0;
    for (float h : c.rows) {
      float x = 0;
      for (float w : c.cols) {
        if (w > 0 && h > 0) expected.emplace_back(x, y, w, h);
        x += w;
      }
      y += h;
    }
    EXPECT_EQ(cells(s), expected);
  }
}

TEST_F(Scale9SpriteTest, CornersKeepTheirTexels) {
  kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(frame(), Rect());
  s->setPreferredSize({300, 200});
  const std::vector<kv::Quad>& q = s->getQuads();
  ASSERT_EQ(q.size(), 9u);
  // Bottom-left cell: frame columns 0…10, rows 40…60 from the top → texture x 10…20, y 60…80.
  EXPECT_FLOAT_EQ(q[0].bl.u, 10.0f / 64);
  EXPECT_FLOAT_EQ(q[0].br.u, 20.0f / 64);
  EXPECT_FLOAT_EQ(q[0].bl.v, 1 - 80.0f / 128);
  EXPECT_FLOAT_EQ(q[0].tl.v, 1 - 60.0f / 128);
  // Top-right cell: columns 20…30, rows 0…20 → texture x 30…40, y 20…40.
  EXPECT_FLOAT_EQ(q[8].tr.u, 40.0f / 64);
  EXPECT_FLOAT_EQ(q[8].tr.v, 1 - 20.0f / 128);
  EXPECT_FLOAT_EQ(q[8].tr.x, 300);
  EXPECT_FLOAT_EQ(q[8].tr.y, 200);
  EXPECT_FLOAT_EQ(q[8].bl.x, 290);
  EXPECT_FLOAT_EQ(q[8].bl.y, 180);
}

TEST_F(Scale9SpriteTest, RotatedFramesSampleTheSameTexelsAsASprite) {
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated ? "rotated" : "upright");
    kv::SpriteFrame* f = frame(rotated);
    const kv::Quad& sprite = kv::Sprite::createWithSpriteFrame(f)->getQuad();
    kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(f);
    const std::vector<kv::Quad>& q = s->getQuads();
    ASSERT_EQ(q.size(), 9u);
    // The outer corners of the grid are the sprite's corners.
    EXPECT_FLOAT_EQ(q[0].bl.u, sprite.bl.u);
    EXPECT_FLOAT_EQ(q[0].bl.v, sprite.bl.v);
    EXPECT_FLOAT_EQ(q[2].br.u, sprite.br.u);
    EXPECT_FLOAT_EQ(q[2].br.v, sprite.br.v);
    EXPECT_FLOAT_EQ(q[6].tl.u, sprite.tl.u);
    EXPECT_FLOAT_EQ(q[6].tl.v, sprite.tl.v);
    EXPECT_FLOAT_EQ(q[8].tr.u, sprite.tr.u);
    EXPECT_FLOAT_EQ(q[8].tr.v, sprite.tr.v);
  }
}

TEST_F(Scale9SpriteTest, BadInsetsAndSizesAreRefused) {
  LogCapture logs;
  const Rect bad[] = {{20, 0, 20, 10}, {-1, 0, 5, 5}, {0, 0, NAN, 5}, {0, 50, 10, 20}};
  for (const Rect& r : bad) {
    kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(frame(), r);
    EXPECT_EQ(s->getCentreRect(), Rect(10, 20, 10, 20));
  }
  EXPECT_TRUE(logs.contains("do not fit"));
  kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(frame());
  s->setContentSize({-5, 10});
  s->setContentSize({INFINITY, 10});
  EXPECT_EQ(s->getContentSize(), Size(30, 60));
}

TEST_F(Scale9SpriteTest, ColourAndOpacityCascadeToTheCellsAndChildren) {
  kv::Node* parent = kv::Node::create();
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  kv::Scale9Sprite* board = kv::Scale9Sprite::createWithSpriteFrame(frame());
  kv::Node* title = kv::Node::create();
  board->addChild(title);
  parent->addChild(board);
  scene->addChild(parent);
  parent->setOpacity(128);
  board->setColor({128, 128, 128});
  EXPECT_EQ(title->getDisplayedOpacity(), 128);
  EXPECT_EQ(title->getDisplayedColor(), kv::Color3B(128, 128, 128));
  step();
  ASSERT_EQ(renderer()->draws().size(), 1u) << "nine cells, one draw call";
  const auto& d = renderer()->draws()[0];
  EXPECT_EQ(d.quads.size(), 9u);
  // Premultiplied texture: colour × opacity.
  EXPECT_EQ(d.quads[4].tl.color, kv::Color4B(64, 64, 64, 128));
}

TEST_F(Scale9SpriteTest, MissingArtShowsThePlaceholder) {
  LogCapture logs;
  for (kv::Scale9Sprite* s : {kv::Scale9Sprite::create("no_board.png"),
                              kv::Scale9Sprite::createWithSpriteFrameName("no_board_frame.png"),
                              kv::Scale9Sprite::createWithSpriteFrame(nullptr)}) {
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaceholder());
    s->setPreferredSize({112, 96});
    EXPECT_EQ(s->getQuads().size(), 9u);
    scene->addChild(s);
  }
  step();
  EXPECT_EQ(renderer()->draws().size(), 1u);  // the same placeholder texture: one batch
  EXPECT_TRUE(logs.contains("no_board.png"));
  EXPECT_TRUE(logs.contains("no_board_frame.png"));
}

// Insets whose centre has no width or height name a line of texels to stretch: the middle
// column and row are still drawn (from that line), so the board has no hole in it.
TEST_F(Scale9SpriteTest, ACentreOfNoWidthStretchesItsLineOfTexels) {
  kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(frame(), {15, 30, 0, 0});
  s->setPreferredSize({100, 90});
  std::vector<Rect> expected;
  for (float y : {0.0f, 30.0f, 60.0f}) {
    expected.emplace_back(0, y, 15, 30);
    expected.emplace_back(15, y, 70, 30);
    expected.emplace_back(85, y, 15, 30);
  }
  EXPECT_EQ(cells(s), expected);
  const std::vector<kv::Quad>& q = s->getQuads();
  ASSERT_EQ(q.size(), 9u);
  // The centre cell samples frame column 15 and row 30: texture x 25, y 50.
  EXPECT_FLOAT_EQ(q[4].bl.u, 25.0f / 64);
  EXPECT_FLOAT_EQ(q[4].br.u, 25.0f / 64);
  EXPECT_FLOAT_EQ(q[4].bl.v, 1 - 50.0f / 128);
  EXPECT_FLOAT_EQ(q[4].tl.v, 1 - 50.0f / 128);
}

}  // namespace
}  // namespace kv::test
