// The shared third-party SCML files: each loads, every animation plays over a grid of times with
// finite values and the same result twice, and a few poses match values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlSprite.h"
#include "SpritesTestSupport.h"

namespace {

// Plays real SCML files along the whole path from loading to the sprites on a node.
// ScmlFixtureTest::load turns one of the paths below into a ScmlAnimation, and a ScmlAnimate made
// from it drives a ScmlSprite: startWithTarget comes first, then update takes a fraction of the
// run from 0 to 1, and the checks read the node's sprites. playGrid repeats this over many times
// so that whole runs can be compared, while the later tests update at chosen moments and compare
// with sums done by hand.
const char* const kFixtures[] = {
    "spriterdotnet-testsquares/squares.scml", "monofoxe-testplayer/TestPlayer.scml",
    "trixt0r-test/test.scml", "treefortress-brawler/brawler.scml", "treefortress-mage/mage.scml",
};

std::string fixturePath(const std::string& name) { return std::string(KV_TESTDATA_DIR) + "/scml/" + name; }

// What every visible sprite showed at one time: x, y, rotation, anchor, scale, opacity.
using Frame = std::vector<float>;

// Each call builds its own node and action, so two calls share only the loaded file, and equal
// results mean that playing left nothing behind in it. Hidden sprites are left out: a frame holds
// eight floats per visible sprite and is empty when nothing shows.
std::vector<Frame> playGrid(scml::ScmlAnimation* file, const std::string& entity, const std::string& animation) {
  kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
  kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(file, entity, animation));
  action->startWithTarget(node.get());
  std::vector<Frame> frames;
  constexpr int kSteps = 97;
  // The bound is inclusive, giving 98 frames, the first at exactly 0 and the last at 97/97 = 1.
  // Since 97 is prime, the times between never fall on round fractions such as 1/4 or 1/2.
  for (int i = 0; i <= kSteps; ++i) {
    action->update(static_cast<float>(i) / kSteps);
    Frame frame;
    for (const auto& sprite : node->getSprites()) {
      if (!sprite->isVisible()) continue;
      frame.insert(frame.end(), {sprite->getPosition().x, sprite->getPosition().y, sprite->getRotation(),
                                 sprite->getAnchorPoint().x, sprite->getAnchorPoint().y, sprite->getScaleX(),
                                 sprite->getScaleY(), static_cast<float>(sprite->getOpacity())});
    }
    frames.push_back(std::move(frame));
  }
  action->stop();
  return frames;
}

class ScmlFixtureTest : public kv::test::SpritesTest {
 protected:
  void SetUp() override {
    // Just the first path is looked for. The skip returns before the base SetUp runs; if another
    // file is the one missing, the test still runs and fails in load.
    if (!std::filesystem::exists(fixturePath(kFixtures[0])))
      GTEST_SKIP() << "shared SCML test data not found under " << KV_TESTDATA_DIR;
    SpritesTest::SetUp();
  }

  kv::RefPtr<scml::ScmlAnimation> load(const std::string& name) {
    kv::RefPtr<scml::ScmlAnimation> file(scml::ScmlAnimation::create(fixturePath(name)));
    // An ASSERT cannot be used in a function that returns a value, so after a failed load the
    // caller still gets the file and carries on.
    EXPECT_EQ(file->getLoadError(), "") << name;
    return file;
  }
};

TEST_F(ScmlFixtureTest, EveryFileLoadsAndPlays) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    auto file = load(name);
    EXPECT_FALSE(file->getFolders().empty());
    ASSERT_FALSE(file->getEntities().empty());
    size_t played = 0;
    for (const std::string& entity : file->getEntitieNames()) {
      for (const std::string& animation : file->getAnimationNames(entity)) {
        SCOPED_TRACE(entity + "/" + animation);
        std::vector<Frame> first = playGrid(file.get(), entity, animation);
        bool drewSomething = false;
        for (const Frame& frame : first) {
          drewSomething |= !frame.empty();
          // This has to come before the two runs are compared: a NaN is unequal to itself and
          // would look like a difference between runs.
          for (float v : frame) ASSERT_TRUE(std::isfinite(v));
        }
        EXPECT_TRUE(drewSomething);
        EXPECT_EQ(playGrid(file.get(), entity, animation), first);
        ++played;
      }
    }
    // Without this, empty name lists would let the loops pass with nothing played.
    EXPECT_GT(played, 0u);
  }
}

TEST_F(ScmlFixtureTest, HeaderAndCounts) {
  struct Case {
    const char* name;
    const char* generatorVersion;
    size_t folders, entities, firstEntityAnimations;
  } cases[] = {
      {"spriterdotnet-testsquares/squares.scml", "r4.1", 3, 1, 10},
      {"monofoxe-testplayer/TestPlayer.scml", "r11", 0, 1, 5},
      {"trixt0r-test/test.scml", "r11", 2, 2, 1},
      {"treefortress-brawler/brawler.scml", "b1", 0, 1, 10},
      {"treefortress-mage/mage.scml", "a4", 0, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = load(c.name);
    EXPECT_EQ(file->getScmlVersion(), "1.0");
    EXPECT_EQ(file->getGeneratorVersion(), c.generatorVersion);
    // A zero in the table means the count is not checked, not that no folders are expected;
    // EveryFileLoadsAndPlays still asks for at least one.
    if (c.folders) {
      EXPECT_EQ(file->getFolders().size(), c.folders);
    }
    EXPECT_EQ(file->getEntities().size(), c.entities);
    EXPECT_EQ(file->getEntities().at(0).animations.size(), c.firstEntityAnimations);
  }
}

// squares.scml, red square: angle 0 (spin -1) to 270 at 500 ms, then back to 0 at the length.
// Every curve kind plays as a straight blend: the curve attributes are not part of what is read.
TEST_F(ScmlFixtureTest, SquaresByHand) {
  auto file = load("spriterdotnet-testsquares/squares.scml");
  for (const char* animation : {"Instant", "Linear", "Quadratic", "Cubic", "Quartic", "Quintic", "Bezier"}) {
    SCOPED_TRACE(animation);
    kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
    kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(file.get(), "squares", animation));
    action->startWithTarget(node.get());
    action->update(0.25f);
    ASSERT_EQ(node->getSprites().size(), 2u);
    // The same pointer is read again after the second update, so an update has to reuse the
    // sprites it made and not replace them.
    kv::Sprite* red = node->getSprites()[1].get();
    EXPECT_NEAR(red->getRotation(), 45, 1e-3);  // turned -90° by half: -45° counter-clockwise
    EXPECT_NEAR(red->getPosition().x, 75.083824, 1e-4);
    EXPECT_NEAR(red->getAnchorPoint().x, 0.000894, 1e-6);
    EXPECT_EQ(*action->getLastPictureNames()[1], "images/small.png");
    action->update(0.75f);
    // Halfway is 270 + 45 = 315 counter-clockwise, and the sign flips for the sprite. The result
    // is not wrapped into one turn, so -315 is expected and 45 would fail.
    EXPECT_NEAR(red->getRotation(), -315, 1e-3);  // from 270, spin 0: +90° by half
    action->stop();
  }

  // Linear, green square: key 1 toward key 3, which has its own pivot; key 1 takes the pivot of
  // file 0 (0, 1).
  kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
  kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(file.get(), "squares", "Linear"));
  action->startWithTarget(node.get());
  action->update(0.25f);
  kv::Sprite* green = node->getSprites().at(0).get();
  // Halfway between the keys, x comes to about -226.162 and y to about 22.117; the anchor below
  // comes to about (0.4118, 0.6333).
  EXPECT_NEAR(green->getPosition().x, -437 + (-15.323587 + 437) * 0.5, 1e-3);
  EXPECT_NEAR(green->getPosition().y, 116 + (-71.766537 - 116) * 0.5, 1e-3);
  EXPECT_NEAR(green->getAnchorPoint().x, 0.823587 * 0.5, 1e-5);
  EXPECT_NEAR(green->getAnchorPoint().y, 1 + (0.266537 - 1) * 0.5, 1e-5);

  // ScaleX: scale 1 to 0.2 at 500 ms.
  action = scml::ScmlAnimate::create(file.get(), "squares", "ScaleX");
  node = scml::ScmlSprite::create();
  action->startWithTarget(node.get());
  action->update(0.25f);
  // Halfway is 1 + (0.2 - 1) * 0.5 = 0.6, while the other axis has to stay at 1.
  EXPECT_NEAR(node->getSprites().at(0)->getScaleX(), 0.6, 1e-5);
  EXPECT_NEAR(node->getSprites().at(0)->getScaleY(), 1.0, 1e-6);
  action->stop();
}

// Objects whose timeline is only in some mainline keys show and hide with those keys.
TEST_F(ScmlFixtureTest, ObjectsComeAndGo) {
  auto file = load("treefortress-mage/mage.scml");
  const scml::Animation* attack = file->findEntity("")->findAnimation("attack");
  ASSERT_NE(attack, nullptr);
  size_t fewest = SIZE_MAX, most = 0;
  for (const scml::MainlineKey& key : attack->mainline.keys) {
    fewest = std::min(fewest, key.objectRefs.size());
    most = std::max(most, key.objectRefs.size());
  }
  // If each key held the same number of objects, the counts below would prove nothing. An
  // animation with no keys fails here too, as fewest is then still SIZE_MAX.
  ASSERT_LT(fewest, most);
  kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
  kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(file.get(), "", "attack"));
  action->startWithTarget(node.get());
  std::vector<size_t> visibleCounts;
  for (const scml::MainlineKey& key : attack->mainline.keys) {
    action->update(static_cast<float>(key.time) / attack->length);
    // A skipped update gives no new pose to count, so that key is passed over.
    if (action->wasLastUpdateSkipped()) continue;
    size_t visible = 0;
    for (const auto& s : node->getSprites()) visible += s->isVisible();
    EXPECT_EQ(visible, key.objectRefs.size()) << "key at " << key.time;
  }
  // The list ends at the size of the fullest key: objects that go away are hidden, and their
  // sprites stay in the list for later keys.
  EXPECT_EQ(node->getSprites().size(), most);
  action->stop();
}

}  // namespace
