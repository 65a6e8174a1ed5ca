// Frame animations played on sprites, and the animation cache.

#include "Actions/Actions.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace kv::test {
namespace {

class AnimationTest : public SpritesTest {
 protected:
  void SetUp() override {
    SpritesTest::SetUp();
    writeSolidPng("fx.png", 64, 16, {255, 255, 255, 255});
    kv::Texture2D* tex = kv::TextureCache::getInstance()->addImage("fx.png");
    ASSERT_NE(tex, nullptr);
    for (int i = 0; i < 4; ++i) m_frames.push_back(kv::SpriteFrame::createWithTexture(tex, kv::Rect(i * 16.f, 0, 16, 16)));
    for (auto* f : m_frames) f->retain();
  }
  void TearDown() override {
    for (auto* f : m_frames) f->release();
    SpritesTest::TearDown();
  }
  // Which of the four frames the sprite shows (-1: none of them).
  int shown(const kv::Sprite* s) const {
    for (size_t i = 0; i < m_frames.size(); ++i) {
      if (s->isFrameDisplayed(m_frames[i])) return static_cast<int>(i);
    }
    return -1;
  }
  std::vector<kv::SpriteFrame*> m_frames;
};

// 4 frames × 0.1 s: frame k shows from frame 6k of a 60 fps run; the whole takes 24 frames.
TEST_F(AnimationTest, AnimateShowsEachFrameForItsDelayOnASprite) {
  kv::Scene* scene = runScene();
  kv::Sprite* s = kv::Sprite::create();
  scene->addChild(s);
  kv::Animation* animation = kv::Animation::createWithSpriteFrames(m_frames, 0.1f);
  ASSERT_EQ(animation->getFrames().size(), 4u);
  kv::Animate* animate = kv::Animate::create(animation);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
  s->runAction(animate);
  std::vector<int> seen;
  for (int frame = 0; frame < 24; ++frame) {
    step();
    seen.push_back(shown(s));
  }
  // After step n (n = 1…24) the elapsed time is n/60 s.
  const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(s->numberOfRunningActions(), 0u);
  EXPECT_EQ(s->getContentSize(), kv::Size(16, 16));
  step();
  // The sprite drew the last frame's rectangle.
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_FLOAT_EQ(nullRenderer()->draws()[0].quads[0].tl.u, 48 / 64.f);
}

TEST_F(AnimationTest, RestoreOriginalFrameAndRepeatForever) {
  kv::Scene* scene = runScene();
  kv::Sprite* s = kv::Sprite::createWithSpriteFrame(m_frames[3]);
  scene->addChild(s);
  kv::Animation* once = kv::Animation::createWithSpriteFrames({m_frames[0], m_frames[1]}, 0.05f);
  once->setRestoreOriginalFrame(true);
  s->runAction(kv::Animate::create(once));
  step(2);
  EXPECT_EQ(shown(s), 0);
  step();
  EXPECT_EQ(shown(s), 1);  // 0.05 s in
  step(3);
  EXPECT_EQ(shown(s), 3);  // done after 0.1 s: back to where it started

  kv::Animation* loop = kv::Animation::createWithSpriteFrames({m_frames[1], m_frames[2]}, 0.05f);
  s->runAction(kv::RepeatForever::create(kv::Animate::create(loop)));
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    step();
    seen.push_back(shown(s));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1}));
}

TEST_F(AnimationTest, CacheReplacesByNameAndAnswersNothingForUnknownNames) {
  kv::AnimationCache* cache = kv::AnimationCache::getInstance();
  kv::Animation* a = kv::Animation::createWithSpriteFrames(m_frames, 0.1f);
  kv::Animation* b = kv::Animation::createWithSpriteFrames({m_frames[0]}, 0.2f);
  cache->addAnimation(a, "ship_explode");
  cache->addAnimation(b, "ship_explode");
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(cache->animationByName("ship_explode"), b);
  EXPECT_EQ(cache->size(), 1u);
  EXPECT_EQ(cache->animationByName("torpedo"), nullptr);
  LogCapture logs;
  cache->addAnimation(nullptr, "torpedo");
  EXPECT_TRUE(logs.contains("no animation"));
  EXPECT_EQ(cache->animationByName("torpedo"), nullptr);
  cache->removeAnimationByName("ship_explode");
  EXPECT_EQ(cache->size(), 0u);
  // Frames that are missing are skipped, so "no frames" can be tested.
  kv::Animation* empty = kv::Animation::createWithSpriteFrames({nullptr, nullptr}, 0.1f);
  EXPECT_TRUE(empty->getFrames().empty());
}

// FlipX / FlipY actions reach sprites.
TEST_F(AnimationTest, FlipActionsFlipSprites) {
  kv::Scene* scene = runScene();
  kv::Sprite* s = kv::Sprite::createWithSpriteFrame(m_frames[0]);
  scene->addChild(s);
  s->runAction(kv::Sequence::create(kv::FlipX::create(true), kv::FlipY::create(true)));
  step(2);
  EXPECT_TRUE(s->isFlipX());
  EXPECT_TRUE(s->isFlipY());
}

}  // namespace
}  // namespace kv::test
