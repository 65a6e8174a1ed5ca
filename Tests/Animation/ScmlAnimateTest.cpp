// ScmlAnimate on a ScmlSprite: what each sprite is given, frame names, sprite reuse, throttling,
// the file cache, and running under the director.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Actions/CompositeActions.h"
#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlAnimationCache.h"
#include "Animation/ScmlSprite.h"
#include "Core/Scene.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace {

// Two timelines: 0 turns clockwise from 30° to 350° and moves, 1 stands still and is only in
// the first mainline key.
std::string animationXml(const char* name, const char* looping) {
  // In a looping animation the second half blends from the key at 500 ms back to the first, so x
  // runs 0, 100, 0 over the 1000 ms. Attributes that are left out take defaults: time, x and y are
  // 0, and scale and opacity are 1.
  return std::string("<animation name=\"") + name + "\" length=\"1000\" looping=\"" + looping + R"(">
      <mainline>
        <key><object_ref timeline="0" key="0"/><object_ref timeline="1" key="0"/></key>
        <key time="500"><object_ref timeline="0" key="1"/></key>
      </mainline>
      <timeline>
        <key spin="-1"><object folder="0" file="0" angle="30"/></key>
        <key time="500"><object folder="0" file="0" x="100" y="50" angle="350" scale_x="2" scale_y="3" a="0.5"/></key>
      </timeline>
      <timeline>
        <key><object folder="0" file="1" x="5" y="6" angle="90"/></key>
      </timeline>
    </animation>)";
}

std::string boatXml() {
  // The two animations have identical keys and differ only in looping, so a difference between
  // "idle" and "once" comes from that flag. The gun has no pivot of its own, which brings in the
  // default.
  return R"(<spriter_data>
    <folder name="parts">
      <file id="0" name="parts/hull.png" pivot_x="0.5" pivot_y="0.5"/>
      <file id="1" name="parts/gun.png"/>
    </folder>
    <entity name="boat">)" +
         animationXml("idle", "true") + animationXml("once", "false") + "</entity></spriter_data>";
}

// Most tests drive the action by hand: start() binds it to a node and the test calls update() with
// a fraction of the duration, from 0 to 1. No scene owns the objects then, so the fixture holds
// both by reference. The file cache is shared, so it is emptied on both sides of each test.
class ScmlAnimateTest : public kv::test::SpritesTest {
 protected:
  void SetUp() override {
    SpritesTest::SetUp();
    // A file left over from an earlier test would be found in the cache in place of the one
    // written below.
    scml::ScmlAnimationCache::getInstance()->removeAllAnimations();
    writeResource("anim/boat.scml", boatXml());
  }
  void TearDown() override {
    scml::ScmlAnimationCache::getInstance()->removeAllAnimations();
    SpritesTest::TearDown();
  }

  // The picture is stored under a different name from the frame, so the name is found through the
  // frame cache and not as a file. Each call also makes its own texture, which is why two such
  // frames cannot share a draw call.
  kv::SpriteFrame* addFrame(const std::string& name, kv::Color4B color) {
    writeSolidPng(name + ".image.png", 4, 4, color);
    kv::Texture2D* texture = kv::TextureCache::getInstance()->addImage(name + ".image.png");
    EXPECT_NE(texture, nullptr);
    kv::SpriteFrame* frame = kv::SpriteFrame::createWithTexture(texture, kv::Rect(0, 0, 4, 4));
    kv::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
  }

  // A started action on a fresh ScmlSprite, both kept alive by the test.
  scml::ScmlAnimate* start(const char* animation) {
    m_node = scml::ScmlSprite::create();
    m_action = scml::ScmlAnimate::create("anim/boat.scml", "boat", animation);
    EXPECT_NE(m_action.get(), nullptr);
    m_action->startWithTarget(m_node.get());
    return m_action.get();
  }
  // at() throws on an index past the end, so a test that expects too many sprites fails instead of
  // reading outside the list.
  kv::Sprite* sprite(size_t i) const { return m_node->getSprites().at(i).get(); }

  kv::RefPtr<scml::ScmlSprite> m_node;
  kv::RefPtr<scml::ScmlAnimate> m_action;
};

TEST_F(ScmlAnimateTest, SpritesTakeTheBlendedPose) {
  // One frame is registered under its bare name and the other under its full path, so both ways of
  // finding a picture are covered.
  kv::SpriteFrame* hull = addFrame("hull.png", {255, 0, 0, 255});
  kv::SpriteFrame* gun = addFrame("parts/gun.png", {0, 255, 0, 255});
  scml::ScmlAnimate* action = start("idle");
  EXPECT_DOUBLE_EQ(action->getCycleDuration(), 1.0);
  EXPECT_FLOAT_EQ(action->getDuration(), 1.0f);

  // 0.25 of 1000 ms is 250 ms, halfway between the keys at 0 and 500. Every value is therefore the
  // mean of the two keys: x (0 + 100) / 2 = 50, scale_x (1 + 2) / 2 = 1.5, scale_y (1 + 3) / 2 =
  // 2.
  action->update(0.25f);
  ASSERT_EQ(m_node->getSprites().size(), 2u);
  kv::Sprite* first = sprite(0);
  EXPECT_FLOAT_EQ(first->getPosition().x, 50);
  EXPECT_FLOAT_EQ(first->getPosition().y, 25);
  EXPECT_FLOAT_EQ(first->getRotation(), -10);  // 30° turning -40° halfway: 10° counter-clockwise
  EXPECT_FLOAT_EQ(first->getAnchorPoint().x, 0.5f);
  EXPECT_FLOAT_EQ(first->getAnchorPoint().y, 0.5f);
  EXPECT_FLOAT_EQ(first->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(first->getScaleY(), 2.0f);
  // The opacity is halfway from 1 to 0.5, and 0.75 * 255 = 191.25 is stored as 191.
  EXPECT_EQ(first->getOpacity(), 191);
  // The full name is not a frame; the name after the slash is.
  EXPECT_TRUE(first->isFrameDisplayed(hull));
  EXPECT_EQ(*action->getLastPictureNames().at(0), "hull.png");

  kv::Sprite* second = sprite(1);
  EXPECT_FLOAT_EQ(second->getPosition().x, 5);
  // Angles in the file turn counter-clockwise and node rotation turns clockwise, so the sign
  // changes.
  EXPECT_FLOAT_EQ(second->getRotation(), -90);
  EXPECT_FLOAT_EQ(second->getAnchorPoint().y, 1.0f);  // the file's default pivot
  EXPECT_TRUE(second->isFrameDisplayed(gun));
  EXPECT_EQ(*action->getLastPictureNames().at(1), "parts/gun.png");
  EXPECT_TRUE(second->isVisible());

  // Past the second key: one reference, so the second sprite hides and the first is reused.
  action->update(0.75f);
  ASSERT_EQ(m_node->getSprites().size(), 2u);
  EXPECT_EQ(sprite(0), first);
  EXPECT_FALSE(second->isVisible());
  // 750 ms is halfway from the key at 500 back to the first, so x is again 50.
  EXPECT_FLOAT_EQ(first->getPosition().x, 50);
  // The angle is not reduced to a single turn: -370 looks the same as the -10 of the first update
  // but is a different number.
  EXPECT_FLOAT_EQ(first->getRotation(), -370);  // 350° plus half of +40°
  // Next cycle: the second sprite shows again.
  action->update(0.1f);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(m_node->getSprites().size(), 2u);
}

TEST_F(ScmlAnimateTest, MissingFramesLeaveTheSpriteWithout) {
  // No frames are registered here, so neither the full name nor the bare one can be found. The
  // sprites are still created and placed, just without a texture.
  scml::ScmlAnimate* action = start("idle");
  action->update(0.25f);
  ASSERT_EQ(m_node->getSprites().size(), 2u);
  EXPECT_EQ(sprite(0)->getTexture(), nullptr);
  // With no frame found, the recorded name is the full one from the file, not the part after the
  // slash.
  EXPECT_EQ(*action->getLastPictureNames().at(0), "parts/hull.png");
  EXPECT_FLOAT_EQ(sprite(0)->getPosition().x, 50);
}

// On its last key a non-looping animation leaves every sprite as the last update left it.
TEST_F(ScmlAnimateTest, NonLoopingEndLeavesSpritesAlone) {
  scml::ScmlAnimate* action = start("once");
  action->update(0.25f);
  EXPECT_FALSE(action->wasLastUpdateSkipped());
  // 750 ms lies past the last key at 500, and without looping there is no next key to blend
  // towards.
  action->update(0.75f);
  EXPECT_TRUE(action->wasLastUpdateSkipped());
  ASSERT_EQ(m_node->getSprites().size(), 2u);
  EXPECT_FLOAT_EQ(sprite(0)->getPosition().x, 50);
  // This is the check that tells the cases apart: a looping animation also has x = 50 at this
  // point, but it would have hidden the second sprite.
  EXPECT_TRUE(sprite(1)->isVisible());
  action->update(1.0f);
  EXPECT_TRUE(action->wasLastUpdateSkipped());
}

TEST_F(ScmlAnimateTest, OtherTargetsAreLeftAlone) {
  kv::RefPtr<kv::Node> node(kv::Node::create());
  kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create("anim/boat.scml", "boat", "idle"));
  // The target is a plain node, not a ScmlSprite. The action accepts it, but update() adds no
  // children and computes no poses.
  action->startWithTarget(node.get());
  action->update(0.25f);
  EXPECT_TRUE(node->getChildren().empty());
  EXPECT_TRUE(action->getLastPoses().empty());
  // The action is stopped while its target still exists.
  action->stop();
}

TEST_F(ScmlAnimateTest, FilesComeFromTheCache) {
  scml::ScmlAnimationCache* cache = scml::ScmlAnimationCache::getInstance();
  // Asking the cache does not load anything. The file enters it when the first action is created.
  EXPECT_EQ(cache->getAnimation("anim/boat.scml"), nullptr);
  kv::RefPtr<scml::ScmlAnimate> a(scml::ScmlAnimate::create("anim/boat.scml", "boat", "idle"));
  scml::ScmlAnimation* file = cache->getAnimation("anim/boat.scml");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(a->getFile(), file);
  // The duration given first replaces the file's own length of one second; the file object is
  // still shared.
  kv::RefPtr<scml::ScmlAnimate> b(scml::ScmlAnimate::create(2.5f, "anim/boat.scml", "boat", "once"));
  EXPECT_EQ(b->getFile(), file);
  EXPECT_FLOAT_EQ(b->getDuration(), 2.5f);

  // Replacing an entry releases the old file; the actions keep theirs alive.
  kv::RefPtr<scml::ScmlAnimation> held(file);
  // Counted after the test has taken its own reference, which keeps the object alive for the
  // comparisons below. Replacing the entry must then lower the count by exactly one, the reference
  // of the cache.
  uint32_t before = file->getReferenceCount();
  // This create() builds a new object from the file and does not go through the cache; the new one
  // takes the place of the old under the same path.
  cache->addAnimation(scml::ScmlAnimation::create("anim/boat.scml"));
  EXPECT_EQ(file->getReferenceCount(), before - 1);
  EXPECT_NE(cache->getAnimation("anim/boat.scml"), file);
  cache->removeAnimation("anim/boat.scml");
  EXPECT_EQ(cache->getAnimation("anim/boat.scml"), nullptr);
  EXPECT_EQ(cache->size(), 0u);
}

// Names the file lacks, and files that do not load, play an empty animation: nothing drawn.
TEST_F(ScmlAnimateTest, UnknownNamesDrawNothing) {
  kv::test::LogCapture logs;
  struct Case {
    const char* path;
    const char* entity;
    const char* animation;
  } cases[] = {{"anim/boat.scml", "boat", "sail"}, {"anim/boat.scml", "ship", "idle"}, {"anim/none.scml", "boat", "idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " " << c.entity << " " << c.animation);
    kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
    kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(c.path, c.entity, c.animation));
    // An unknown name or a file that does not load still gives a usable action, so a caller sees a
    // duration of 0 and an empty node, not a null pointer.
    ASSERT_NE(action.get(), nullptr);
    EXPECT_FLOAT_EQ(action->getDuration(), 0.0f);
    action->startWithTarget(node.get());
    for (float t : {0.0f, 0.5f, 1.0f}) action->update(t);
    EXPECT_TRUE(node->getSprites().empty());
    action->stop();
  }
  EXPECT_TRUE(logs.contains("draws nothing"));
  // A null path, unlike a wrong one, does give a null result.
  EXPECT_EQ(scml::ScmlAnimate::create(nullptr, "boat", "idle"), nullptr);
}

TEST_F(ScmlAnimateTest, FramesPerSecond) {
  scml::ScmlAnimate* action = start("idle");
  EXPECT_EQ(action->getFPS(), 60);
  for (int n : {1, 7, 10, 24, 30, 59, 61, 120, 1000}) {
    action->setFPS(n);
    EXPECT_EQ(action->getFPS(), n);
  }
  // Zero and negative rates are ignored, so the last value set in the loop, 1000, stays.
  action->setFPS(0);
  action->setFPS(-3);
  EXPECT_EQ(action->getFPS(), 1000);
  // There is no reversed form of this action; callers get null.
  EXPECT_EQ(action->reverse(), nullptr);
}

// At 10 frames per second over one second, an update is applied only once its frame is due.
TEST_F(ScmlAnimateTest, ThrottlingSkipsUpdatesBeforeTheNextFrame) {
  // Frames fall due on fixed tenths of the cycle, not a tenth after the last applied update: 0.1
  // is applied although 0.02 was applied shortly before. After 0.35 the next frame is due at 0.4,
  // so 0.38 is skipped. Going from 1.0 back to 0.01 starts a new cycle, so that update is applied
  // at once.
  scml::ScmlAnimate* action = start("idle");
  action->setFPS(10);
  struct Step {
    float t;
    bool applied;
  } steps[] = {{0.02f, true}, {0.05f, false}, {0.099f, false}, {0.1f, true},  {0.15f, false},
               {0.35f, true}, {0.38f, false}, {1.0f, true},    {0.01f, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.t);
    // No sprite exists before the first update. The -1 is not compared, because the first step is
    // an applied one.
    float before = m_node->getSprites().empty() ? -1 : sprite(0)->getPosition().x;
    action->update(s.t);
    float after = sprite(0)->getPosition().x;
    // x climbs from 0 to 100 in the first half and falls back in the second: 0.35 gives 200 * 0.35
    // = 70, and 1.0 gives 0.
    float expected = s.t <= 0.5f ? 200 * s.t : 200 * (1 - s.t);
    if (s.applied) {
      EXPECT_NEAR(after, expected, 1e-3);
    } else {
      EXPECT_FLOAT_EQ(after, before);
    }
  }
  // At 60 nothing is skipped, however close the updates.
  action->setFPS(60);
  action->update(0.2f);
  action->update(0.2001f);
  // The two updates differ by 0.02 in x (40 and 40.02), more than the tolerance, so skipping the
  // second one would fail here.
  EXPECT_NEAR(sprite(0)->getPosition().x, 40.02f, 1e-3);
}

TEST_F(ScmlAnimateTest, RunsUnderTheDirectorAndRepeats) {
  // Both frames use bare names, so both pictures are found by the part after the slash.
  addFrame("hull.png", {255, 0, 0, 255});
  addFrame("gun.png", {0, 0, 255, 255});
  kv::Scene* scene = runScene();
  scml::ScmlSprite* node = scml::ScmlSprite::create();
  scene->addChild(node);
  // RepeatForever keeps restarting the one-second action, so the cycle has to continue on the same
  // sprites.
  node->runAction(kv::RepeatForever::create(scml::ScmlAnimate::create("anim/boat.scml", "boat", "idle")));
  step(15);  // a quarter of the cycle
  ASSERT_EQ(node->getSprites().size(), 2u);
  // The tolerance is wider than in the tests driven by hand, because the time is now a sum of
  // frame steps.
  EXPECT_NEAR(node->getSprites()[0]->getPosition().x, 50, 1e-2);
  EXPECT_EQ(nullRenderer()->draws().size(), 2u);  // two textures, two draw calls
  step(60);  // one more cycle: the same pose
  EXPECT_NEAR(node->getSprites()[0]->getPosition().x, 50, 1e-2);
  // The repeat is still the only action on the node; starting a new cycle does not add another.
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ScmlAnimateTest, BatchedSpritesDrawInOneCall) {
  // Both pictures are frames of one texture.
  writeSolidPng("sheet.png", 8, 4, {255, 255, 255, 255});
  kv::Texture2D* sheet = kv::TextureCache::getInstance()->addImage("sheet.png");
  ASSERT_NE(sheet, nullptr);
  kv::SpriteFrameCache* frames = kv::SpriteFrameCache::getInstance();
  // Sharing one texture is what lets a batch node draw both sprites, since a batch draws from a
  // single texture.
  frames->addSpriteFrame(kv::SpriteFrame::createWithTexture(sheet, kv::Rect(0, 0, 4, 4)), "parts/hull.png");
  frames->addSpriteFrame(kv::SpriteFrame::createWithTexture(sheet, kv::Rect(4, 0, 4, 4)), "parts/gun.png");
  kv::Scene* scene = runScene();
  scml::ScmlSprite* node = scml::ScmlSprite::create();
  // Batching is chosen before the action creates any sprites, so they are placed under the batch
  // node from the start.
  node->SetWithBatchNode(true);
  scene->addChild(node);
  node->runAction(scml::ScmlAnimate::create("anim/boat.scml", "boat", "idle"));
  // Five steps are about 83 ms into the cycle, before the mainline key at 500, so both sprites are
  // in use.
  step(5);
  ASSERT_NE(node->getBatchNode(), nullptr);
  EXPECT_EQ(node->getBatchNode()->getTexture(), sheet);
  EXPECT_EQ(node->getBatchNode()->getCapacity(), 29u);
  EXPECT_EQ(node->getBatchNode()->getChildren().size(), 2u);
  EXPECT_EQ(nullRenderer()->draws().size(), 1u);
  // Opacity cascades from the node to the sprites.
  node->setOpacity(128);
  // The second sprite is fully opaque by itself, so a shown opacity below 129 can only come from
  // the node, through the batch node in between.
  EXPECT_LT(node->getSprites()[1]->getDisplayedOpacity(), 129);
}

// Damaged but loadable files play over a whole cycle without reading outside the model or
// producing values that are not numbers.
TEST_F(ScmlAnimateTest, MalformedFilesPlaySafely) {
  struct Case {
    const char* what;
    const char* animation;
    size_t sprites;  // what the node holds at the end
  } cases[] = {
      {"nothing but defaults", "<animation><mainline><key><object_ref/></key></mainline></animation>", 0},
      {"indexes out of range",
       R"(<animation length="100"><mainline><key><object_ref timeline="3"/><object_ref key="-1"/><object_ref/></key></mainline>
          <timeline><key><object folder="9"/></key></timeline></animation>)", 0},
      {"zero length, keys at equal times",
       R"(<animation length="0"><mainline><key><object_ref/></key><key><object_ref/></key></mainline>
          <timeline><key><object x="4"/></key><key><object x="8"/></key></timeline></animation>)", 1},
      {"keys past the length and out of order",
       R"(<animation length="50"><mainline><key time="80"><object_ref key="1"/></key><key time="20"><object_ref/></key></mainline>
          <timeline><key time="500"><object x="4" a="7"/></key><key time="-5"><object x="8" a="-3"/></key></timeline></animation>)", 1},
      {"extreme values",
       R"(<animation length="1000000000"><mainline><key><object_ref/></key><key time="1"><object_ref key="1"/></key></mainline>
          <timeline><key spin="-1"><object x="-1e9" angle="1e9" scale_x="-1e9"/></key><key time="1"><object x="1e9" angle="-1e9" scale_x="1e9"/></key></timeline></animation>)", 1},
  };
  // The cases include timeline 3 and key -1, which the model does not have, and keys at equal
  // times, which leave no span to divide by when blending. Opacities of 7 and -3 and coordinates
  // of a billion test the range of the results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xml = std::string("<spriter_data><folder><file name=\"a.png\"/></folder><entity>") +
                            c.animation + "</entity></spriter_data>";
    kv::RefPtr<scml::ScmlAnimation> file(kv::createAutoreleased<scml::ScmlAnimation>());
    // The data is loaded straight from memory and never enters the file cache, so the cases cannot
    // affect each other. A case that failed to load would prove nothing about playing, hence the
    // assertion.
    ASSERT_TRUE(file->initWithData(xml.data(), xml.size(), "bad.scml")) << file->getLoadError();
    kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
    kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(1.0f, file.get(), "", ""));
    action->startWithTarget(node.get());
    // 41 updates from 0 to 1 inclusive, so both ends of the cycle are played as well as the points
    // between.
    for (int i = 0; i <= 40; ++i) {
      action->update(i / 40.0f);
      for (const auto& sprite : node->getSprites()) {
        // Checked after every update, because a bad value in the middle of the cycle could be
        // overwritten by a later pose.
        ASSERT_TRUE(std::isfinite(sprite->getPosition().x));
        ASSERT_TRUE(std::isfinite(sprite->getRotation()));
        ASSERT_TRUE(std::isfinite(sprite->getScaleX()));
      }
    }
    // References that lead to no drawable object create no sprite. In the cases that expect 1,
    // each mainline key has one reference, so a single sprite is reused throughout.
    EXPECT_EQ(node->getSprites().size(), c.sprites);
    action->stop();
  }
}

TEST_F(ScmlAnimateTest, CloneStartsAfresh) {
  scml::ScmlAnimate* action = start("idle");
  // Changed from the default of 60, so the copy can only have 10 by taking it from the original.
  action->setFPS(10);
  action->update(0.25f);
  kv::RefPtr<scml::ScmlAnimate> copy(action->clone());
  EXPECT_EQ(copy->getFPS(), 10);
  EXPECT_EQ(copy->getFile(), action->getFile());
  kv::RefPtr<scml::ScmlSprite> other(scml::ScmlSprite::create());
  copy->startWithTarget(other.get());
  // The original has already applied 0.25 at this rate and would wait for its next frame. The copy
  // has its own progress and target, so its first update is applied and creates both sprites.
  copy->update(0.25f);
  ASSERT_EQ(other->getSprites().size(), 2u);
  EXPECT_FLOAT_EQ(other->getSprites()[0]->getPosition().x, sprite(0)->getPosition().x);
  copy->stop();
}

// A cycle whose length in seconds is not exact in binary (2007 ms) still ends on its last key:
// the non-looping end leaves the sprites where they are instead of jumping back to the first key.
TEST_F(ScmlAnimateTest, TheEndOfAnInexactCycleIsTheEnd) {
  const std::string xml = R"(<spriter_data><folder><file name="a.png"/></folder><entity name="e">
      <animation name="once" length="2007" looping="false">
        <mainline><key><object_ref/></key><key time="1000"><object_ref key="1"/></key></mainline>
        <timeline><key><object x="0"/></key><key time="1000"><object x="100"/></key></timeline>
      </animation></entity></spriter_data>)";
  kv::RefPtr<scml::ScmlAnimation> file(kv::createAutoreleased<scml::ScmlAnimation>());
  ASSERT_TRUE(file->initWithData(xml.data(), xml.size(), "inexact.scml")) << file->getLoadError();
  kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
  kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(file.get(), "e", "once"));
  action->startWithTarget(node.get());
  // 0.25 * 2007 ms is 501.75 ms, and x rises by 0.1 per millisecond up to the key at 1000, which
  // gives 50.175.
  action->update(0.25f);
  ASSERT_FALSE(action->wasLastUpdateSkipped());
  ASSERT_EQ(node->getSprites().size(), 1u);
  const float x = node->getSprites()[0]->getPosition().x;
  EXPECT_NEAR(x, 50.175f, 1e-3f);
  // At 1.0 the computed time may land a hair beside the true length. Were it taken as a wrap to
  // the start of the cycle, the first key would be applied and x would jump to 0.
  action->update(1.0f);
  EXPECT_TRUE(action->wasLastUpdateSkipped());
  // Exact equality is meant: a skipped update does not write to the sprite, so not even rounding
  // may change x.
  EXPECT_EQ(node->getSprites()[0]->getPosition().x, x);
  action->stop();
}

}  // namespace
