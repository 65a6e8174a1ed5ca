// Sprite batches: one draw call per run of batched sprites, wrong-texture children drawn on their
// own, z order inside batches (headless, counted through the null renderer).

#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace kv::test {
namespace {

class BatchTest : public SpritesTest {
 protected:
  void SetUp() override {
    SpritesTest::SetUp();
    writeSolidPng("atlas.png", 64, 64, {255, 255, 255, 255});
    writeSolidPng("other.png", 8, 8, {255, 0, 0, 255});
    m_atlas = kv::TextureCache::getInstance()->addImage("atlas.png");
    m_other = kv::TextureCache::getInstance()->addImage("other.png");
    ASSERT_TRUE(m_atlas && m_other);
  }
  kv::Sprite* atlasSprite(float x) {
    kv::Sprite* s = kv::Sprite::createWithTexture(m_atlas, kv::Rect(0, 0, 16, 16));
    s->setPosition(x, 10);
    return s;
  }
  kv::Texture2D* m_atlas = nullptr;
  kv::Texture2D* m_other = nullptr;
};

TEST_F(BatchTest, AThousandSpritesOfOneAtlasAreOneDrawCall) {
  kv::Scene* scene = runScene();
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::createWithTexture(m_atlas, 29);
  scene->addChild(batch);
  for (int i = 0; i < 1000; ++i) {
    kv::Sprite* s = atlasSprite(static_cast<float>(i % 40) * 10);
    s->setRotation(static_cast<float>(i));  // each with its own transform, colour and opacity
    s->setOpacity(static_cast<uint8_t>(i % 256));
    batch->addChild(s, i % 3);
  }
  step();
  EXPECT_EQ(director()->getRenderer()->getLastFrameDrawCalls(), 1u);
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].quads.size(), 1000u);
  EXPECT_EQ(nullRenderer()->draws()[0].texture, m_atlas->getName());
}

// A wrong-texture child is logged and drawn on its own, between the batched runs around it.
TEST_F(BatchTest, WrongTextureChildIsLoggedAndDrawnUnbatched) {
  kv::Scene* scene = runScene();
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::createWithTexture(m_atlas);
  scene->addChild(batch);
  batch->addChild(atlasSprite(0));
  LogCapture logs;
  kv::Sprite* stranger = kv::Sprite::createWithTexture(m_other);
  batch->addChild(stranger);
  EXPECT_TRUE(logs.contains("drawn unbatched"));
  EXPECT_FALSE(stranger->isBatched());
  batch->addChild(atlasSprite(20));
  batch->addChild(atlasSprite(40));
  step();
  const auto& draws = nullRenderer()->draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].texture, m_atlas->getName());
  EXPECT_EQ(draws[1].texture, m_other->getName());
  EXPECT_EQ(draws[2].texture, m_atlas->getName());
  EXPECT_EQ(draws[2].quads.size(), 2u);

  // Taking the batch's texture later makes it part of the batch.
  stranger->setTexture(m_atlas);
  EXPECT_TRUE(stranger->isBatched());
  step();
  EXPECT_EQ(nullRenderer()->draws().size(), 1u);
}

// Sprite children of batched sprites are batched too; z < 0 children draw before their parent.
TEST_F(BatchTest, NestedChildrenKeepZOrderInsideTheBatch) {
  kv::Scene* scene = runScene();
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::createWithTexture(m_atlas);
  scene->addChild(batch);
  kv::Sprite* cloud = atlasSprite(100);
  batch->addChild(cloud);
  kv::Sprite* shadow = atlasSprite(0);
  shadow->setColor({0, 0, 0});
  cloud->addChild(shadow, -2);
  kv::Sprite* arrow = atlasSprite(0);
  arrow->setColor({0, 255, 0});
  cloud->addChild(arrow, 1);
  EXPECT_EQ(shadow->getBatchNode(), batch);
  EXPECT_TRUE(arrow->isBatched());
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  const auto& quads = nullRenderer()->draws()[0].quads;
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].bl.color, kv::Color4B(0, 0, 0, 255));      // shadow first
  EXPECT_EQ(quads[1].bl.color, kv::Color4B(255, 255, 255, 255));  // the cloud
  EXPECT_EQ(quads[2].bl.color, kv::Color4B(0, 255, 0, 255));    // then the arrow

  // A removed child leaves the batch.
  cloud->removeChild(arrow, true);
  EXPECT_EQ(arrow->getBatchNode(), nullptr);
}

// The batch's blend function applies to every batched sprite.
TEST_F(BatchTest, BatchBlendFunctionAppliesToItsSprites) {
  kv::Scene* scene = runScene();
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::createWithTexture(m_atlas);
  batch->setBlendFunc(kv::BlendFunc::additive());
  scene->addChild(batch);
  batch->addChild(atlasSprite(0));
  batch->addChild(atlasSprite(30));
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].blend, kv::BlendFunc::additive());
}

TEST_F(BatchTest, CreationFromAMissingImageGivesNothing) {
  LogCapture logs;
  EXPECT_EQ(kv::SpriteBatchNode::create("inbattle.png", 29), nullptr);
  EXPECT_EQ(kv::SpriteBatchNode::createWithTexture(nullptr), nullptr);
  EXPECT_TRUE(logs.contains("inbattle.png"));
  kv::SpriteBatchNode* ok = kv::SpriteBatchNode::create("atlas.png", 29);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getTexture(), m_atlas);
  EXPECT_EQ(ok->getCapacity(), 29u);
}

// A sprite that outlives its batch (held elsewhere) no longer points at it.
TEST_F(BatchTest, SpriteOutlivingItsBatchForgetsIt) {
  kv::RefPtr<kv::Sprite> kept(atlasSprite(0));
  {
    kv::RefPtr<kv::SpriteBatchNode> batch(kv::SpriteBatchNode::createWithTexture(m_atlas));
    batch->addChild(kept.get());
    kv::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(kept->getBatchNode(), batch.get());
    batch->removeAllChildren();
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    batch->addChild(kept.get());
  }
  kv::AutoreleasePool::getInstance().drain();
  // The batch is gone; the sprite was released by it, and we still hold it.
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(kept->getBatchNode(), nullptr);
}

}  // namespace
}  // namespace kv::test
