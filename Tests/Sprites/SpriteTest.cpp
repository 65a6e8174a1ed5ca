// Sprite geometry, texture coordinates, colour and missing art, checked on the quads the sprite
// submits (headless).

#include <cmath>

#include "Core/LayerColor.h"
#include "Render/Renderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace kv::test {
namespace {

using kv::Quad;
using kv::Rect;
using kv::Size;
using kv::Vec2;

class SpriteTest : public SpritesTest {
 protected:
  kv::Texture2D* atlas() {
    writeSolidPng("atlas.png", 64, 32, {255, 255, 255, 255});
    return kv::TextureCache::getInstance()->addImage("atlas.png");
  }
};

struct UV {
  float u, v;
};
void expectUV(const kv::V3F_C4B_T2F& vertex, UV expected, const char* corner) {
  EXPECT_NEAR(vertex.u, expected.u, 1e-6) << corner;
  EXPECT_NEAR(vertex.v, expected.v, 1e-6) << corner;
}

// Texture v runs bottom-up: a sheet rectangle's top edge y maps to v = 1 − y ÷ height.
TEST_F(SpriteTest, TextureCoordinatesForPlainRotatedAndFlippedFrames) {
  kv::Texture2D* tex = atlas();  // 64 × 32
  const float l = 8 / 64.f, r = 24 / 64.f;   // x 8..24
  const float t = 1 - 4 / 32.f, b = 1 - 12 / 32.f;  // y 4..12 (rect 16 × 8)
  const struct {
    const char* what;
    bool rotated, flipX, flipY;
    UV tl, bl, tr, br;
  } cases[] = {
      {"plain", false, false, false, {l, t}, {l, b}, {r, t}, {r, b}},
      {"flip x", false, true, false, {r, t}, {r, b}, {l, t}, {l, b}},
      {"flip y", false, false, true, {l, b}, {l, t}, {r, b}, {r, t}},
      {"flip both", false, true, true, {r, b}, {r, t}, {l, b}, {l, t}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv::Sprite* s = kv::Sprite::createWithTexture(tex, Rect(8, 4, 16, 8));
    s->setFlipX(c.flipX);
    s->setFlipY(c.flipY);
    const Quad& q = s->getQuad();
    expectUV(q.tl, c.tl, "tl");
    expectUV(q.bl, c.bl, "bl");
    expectUV(q.tr, c.tr, "tr");
    expectUV(q.br, c.br, "br");
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
  }

  // Rotated: the 16 × 8 frame is stored as 8 wide, 16 high at (8, 4); its left column is the
  // stored region's top row, so bottom-left ↦ stored top-left, top-left ↦ stored top-right.
  kv::SpriteFrame* frame = kv::SpriteFrame::createWithTexture(tex, Rect(8, 4, 16, 8), true, Vec2(), Size(16, 8));
  kv::Sprite* s = kv::Sprite::createWithSpriteFrame(frame);
  const float rl = 8 / 64.f, rr = 16 / 64.f, rt = 1 - 4 / 32.f, rb = 1 - 20 / 32.f;
  const Quad& q = s->getQuad();
  expectUV(q.bl, {rl, rt}, "bl");
  expectUV(q.tl, {rr, rt}, "tl");
  expectUV(q.br, {rl, rb}, "br");
  expectUV(q.tr, {rr, rb}, "tr");
  EXPECT_EQ(s->getContentSize(), Size(16, 8));
  EXPECT_FLOAT_EQ(q.tr.x - q.bl.x, 16);  // drawn at the frame's own size
  EXPECT_FLOAT_EQ(q.tr.y - q.bl.y, 8);
}

// A trimmed frame sits inside its untrimmed content where its offset says; flipping mirrors the
// offset too.
TEST_F(SpriteTest, TrimmedFramesArePlacedByTheirOffset) {
  kv::Texture2D* tex = atlas();
  // Untrimmed 20 × 10; trimmed 16 × 8 whose centre is 1 right and 0.5 up of the untrimmed centre.
  kv::SpriteFrame* frame = kv::SpriteFrame::createWithTexture(tex, Rect(0, 0, 16, 8), false, Vec2(1, 0.5f), Size(20, 10));
  kv::Sprite* s = kv::Sprite::createWithSpriteFrame(frame);
  EXPECT_EQ(s->getContentSize(), Size(20, 10));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->getOffsetPosition(), Vec2(3, 1.5f));
  EXPECT_FLOAT_EQ(s->getQuad().bl.x, 3);
  EXPECT_FLOAT_EQ(s->getQuad().tr.y, 9.5f);
  s->setFlipX(true);
  EXPECT_EQ(s->getOffsetPosition(), Vec2(1, 1.5f));
  s->setFlipY(true);
  EXPECT_EQ(s->getOffsetPosition(), Vec2(1, 0.5f));
}

TEST_F(SpriteTest, RectLargerThanTheTextureRepeatsIt) {
  kv::Texture2D* tex = atlas();  // 64 × 32
  tex->setTexParameters(kv::TexParam::LINEAR, kv::TexParam::LINEAR, kv::TexParam::REPEAT, kv::TexParam::REPEAT);
  kv::Sprite* s = kv::Sprite::createWithTexture(tex);
  s->setTextureRect(Rect(0, 0, 64 * 3 + 32, 32 * 2));
  EXPECT_EQ(s->getContentSize(), Size(224, 64));
  EXPECT_FLOAT_EQ(s->getQuad().tr.u, 3.5f);
  EXPECT_FLOAT_EQ(s->getQuad().br.v, -1.0f);  // two heights down from the top
  EXPECT_FLOAT_EQ(s->getQuad().tl.v, 1.0f);
}

// Vertex colour = displayed colour (cascade included) premultiplied by the displayed opacity.
TEST_F(SpriteTest, VertexColourFollowsDisplayedColourAndOpacity) {
  kv::Texture2D* tex = atlas();
  kv::Node* parent = kv::Node::create();
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  kv::Sprite* s = kv::Sprite::createWithTexture(tex);
  parent->addChild(s);
  s->setColor({255, 128, 0});
  s->setOpacity(128);
  kv::Color4B c = s->getQuad().bl.color;
  EXPECT_EQ(c, kv::Color4B(128, 64, 0, 128));
  parent->setOpacity(128);  // 128 × 128 ÷ 255 = 64
  parent->setColor({255, 0, 255});
  c = s->getQuad().tr.color;
  EXPECT_EQ(c.a, 64);
  EXPECT_EQ(c.r, 64);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(s->getBlendFunc(), kv::BlendFunc::premultiplied());
}

TEST_F(SpriteTest, MissingArtGivesAPlaceholderOrNothingWhereCallersTestForIt) {
  kv::Scene* scene = runScene();
  LogCapture logs;
  kv::Sprite* byName = kv::Sprite::createWithSpriteFrameName("ace_icon9.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_TRUE(byName->isPlaceholder());
  EXPECT_EQ(byName->getMissingName(), "ace_icon9.png");
  EXPECT_EQ(byName->getContentSize(), Size(kv::Sprite::kPlaceholderSize, kv::Sprite::kPlaceholderSize));
  EXPECT_NE(byName->getTexture(), nullptr);
  EXPECT_TRUE(logs.contains("ace_icon9.png"));
  kv::Sprite* noFrame = kv::Sprite::createWithSpriteFrame(nullptr);
  ASSERT_NE(noFrame, nullptr);
  EXPECT_TRUE(noFrame->isPlaceholder());
  // It draws: something visible stands where the art should be.
  scene->addChild(byName);
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].texture, byName->getTexture()->getName());

  // Image files: nullptr, so callers can fall back.
  EXPECT_EQ(kv::Sprite::create("head/role_99.png"), nullptr);
  EXPECT_EQ(kv::Sprite::createWithTexture(nullptr), nullptr);
}

// A person looking at the box must see which picture is missing: each missing name has its own
// picture, wide enough for the name, while the box keeps its size for layout.
TEST_F(SpriteTest, MissingArtShowsTheMissingName) {
  LogCapture logs;
  kv::Sprite* ace = kv::Sprite::createWithSpriteFrameName("ace_icon9.png");
  kv::Sprite* aceAgain = kv::Sprite::createWithSpriteFrameName("ace_icon9.png");
  kv::Sprite* other = kv::Sprite::createWithSpriteFrameName("ship_bb02.png");
  kv::Sprite* longName =
      kv::Sprite::createWithSpriteFrameName("Battle/Ships/BattleshipHeavyCruiserFrame04.png");
  kv::Sprite* noFrame = kv::Sprite::createWithSpriteFrame(nullptr);
  for (kv::Sprite* s : {ace, aceAgain, other, longName, noFrame}) {
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(),
              Size(kv::Sprite::kPlaceholderSize, kv::Sprite::kPlaceholderSize));
  }
  EXPECT_NE(ace->getTexture(), other->getTexture());
  EXPECT_NE(ace->getTexture(), noFrame->getTexture());
  EXPECT_EQ(ace->getTexture(), aceAgain->getTexture());  // one picture per name
  // The long name does not fit the box: its picture spills over both sides, centred on the box.
  const Quad& q = longName->getQuad();
  EXPECT_GT(q.tr.x - q.tl.x, 2 * kv::Sprite::kPlaceholderSize);
  EXPECT_NEAR((q.tl.x + q.tr.x) / 2, kv::Sprite::kPlaceholderSize / 2, 1e-4);
  EXPECT_NEAR(q.bl.y, 0, 1e-4);
  EXPECT_NEAR(q.tl.y, kv::Sprite::kPlaceholderSize, 1e-4);
}

TEST_F(SpriteTest, SetDisplayFrameSwapsPicturesAndANullFrameKeepsTheCurrentOne) {
  kv::Texture2D* tex = atlas();
  kv::SpriteFrame* a = kv::SpriteFrame::createWithTexture(tex, Rect(0, 0, 8, 8));
  kv::SpriteFrame* b = kv::SpriteFrame::createWithTexture(tex, Rect(8, 0, 16, 16));
  kv::Sprite* s = kv::Sprite::createWithSpriteFrame(a);
  EXPECT_TRUE(s->isFrameDisplayed(a));
  s->setDisplayFrame(b);
  EXPECT_TRUE(s->isFrameDisplayed(b));
  EXPECT_FALSE(s->isFrameDisplayed(a));
  EXPECT_EQ(s->getContentSize(), Size(16, 16));
  LogCapture logs;
  s->setDisplayFrame(nullptr);
  EXPECT_TRUE(logs.contains("current picture stays"));
  EXPECT_TRUE(s->isFrameDisplayed(b));
  EXPECT_EQ(s->getDisplayFrame(), b);
  // A frame made from the sprite's own rectangle counts as displayed too.
  EXPECT_TRUE(s->isFrameDisplayed(kv::SpriteFrame::createWithTexture(tex, Rect(8, 0, 16, 16))));
  // A placeholder becomes a real sprite when it gets a frame.
  kv::Sprite* p = kv::Sprite::createWithSpriteFrameName("missing");
  p->setDisplayFrame(a);
  EXPECT_FALSE(p->isPlaceholder());
  EXPECT_EQ(p->getTexture(), tex);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilItGetsATexture) {
  kv::Scene* scene = runScene();
  kv::Sprite* s = kv::Sprite::create();
  scene->addChild(s);
  EXPECT_EQ(s->getDisplayFrame(), nullptr);
  step();
  EXPECT_TRUE(nullRenderer()->draws().empty());
  s->setTexture(atlas());
  EXPECT_EQ(s->getContentSize(), Size(64, 32));
  step();
  EXPECT_EQ(nullRenderer()->draws().size(), 1u);
}

TEST_F(SpriteTest, BlendFunctionGoesWithTheDrawAndInvalidFactorsAreRefused) {
  kv::Scene* scene = runScene();
  kv::Sprite* s = kv::Sprite::createWithTexture(atlas());
  scene->addChild(s);
  s->setBlendFunc(kv::BlendFactor::SRC_ALPHA, kv::BlendFactor::ONE);
  LogCapture logs;
  s->setBlendFunc(0x9999, kv::BlendFactor::ONE);
  EXPECT_TRUE(logs.contains("invalid factors"));
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].blend, kv::BlendFunc::additive());
}

// Position, anchor, rotation and scale carry the quad into design points.
TEST_F(SpriteTest, DrawnWhereTheNodeTransformPutsIt) {
  kv::Scene* scene = runScene();
  kv::Sprite* s = kv::Sprite::createWithTexture(atlas());  // 64 × 32, anchor centre
  s->setPosition(100, 50);
  s->setRotation(90);  // clockwise: the long side now runs down
  s->setScale(0.5f);
  scene->addChild(s);
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  const Quad& q = nullRenderer()->draws()[0].quads[0];
  float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const kv::V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
    minX = std::min(minX, v->x), maxX = std::max(maxX, v->x);
    minY = std::min(minY, v->y), maxY = std::max(maxY, v->y);
  }
  EXPECT_NEAR(minX, 92, 1e-3);
  EXPECT_NEAR(maxX, 108, 1e-3);
  EXPECT_NEAR(minY, 34, 1e-3);
  EXPECT_NEAR(maxY, 66, 1e-3);
  // The top-left corner of the picture went to the top-right after a clockwise quarter turn.
  EXPECT_NEAR(q.tl.x, 108, 1e-3);
  EXPECT_NEAR(q.tl.y, 66, 1e-3);
}

}  // namespace
}  // namespace kv::test
