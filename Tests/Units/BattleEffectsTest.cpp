// The battle effects on the built content (its atlas, animation pack and sounds): how long each
// lasts, what its draws decide, what it plays, and that an animation without frames gives none.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Animation/AnimatePacker.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "BattleSceneSupport.h"
#include "Common/SoundArchive.h"
#include "Core/Scene.h"
#include "RandomDraws.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelAtlas.h"
#include "Units/BattleEffects.h"

namespace kv::test {
namespace {

const kv::Vec2 kAt(400, 300);

// A repeating action that completes carries the frame's leftover time into its next run, so an
// end point is met to within a hair, not exactly.
void expectNear(const kv::Vec2& actual, const kv::Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// Fixture with a running scene and one empty parent under it. Effects enter the scene by being
// added to m_parent, and m_kept holds the one under test so it can be read after it has removed
// itself. Sounds are read from the calls recorded by the null audio backend.
class BattleEffectsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    kv::Scene* scene = runScene();  // steps a frame, which drains the pool: create after it
    m_parent = kv::Node::create();
    scene->addChild(m_parent);
    audio()->clearCalls();
  }

  static kv::NullAudioBackend* audio() { return kv::AudioEngine::getInstance()->getNullBackend(); }

  // The numbers of the sounds played since the last call.
  static std::vector<int> takeSounds() {
    std::vector<int> numbers;
    // Each recorded file name is turned back into its number by searching the sound table; a name
    // not in the table adds nothing. The calls are cleared afterwards, so the next look starts
    // empty.
    for (const kv::AudioCall& call : audio()->callsOf(kv::AudioOp::PlayEffect)) {
      for (int n = 0; n < SoundArchive::kSoundCount; ++n)
        if (call.name == SoundArchive::kSoundFiles[n]) numbers.push_back(n);
    }
    audio()->clearCalls();
    return numbers;
  }

  // Adds the effect and steps until it has left its parent; the frame it left on, or -1 when it
  // is still there after `limit` frames. The effect is kept alive for the caller.
  int framesUntilGone(kv::Node* effect, int limit = 600) {
    m_kept = effect;
    if (!effect->getParent()) m_parent->addChild(effect);
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (!effect->getParent()) return frame;
    }
    return -1;
  }

  // False also for a null node, a node that is not a sprite and a frame missing from the cache, so
  // a misspelt frame name fails the test.
  static bool shows(const kv::Node* node, const std::string& frameName) {
    auto* sprite = dynamic_cast<const kv::Sprite*>(node);
    kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    return sprite && frame && sprite->isFrameDisplayed(frame);
  }

  kv::Node* m_parent = nullptr;
  kv::RefPtr<kv::Node> m_kept;
};

TEST_F(BattleEffectsTest, EachEffectLastsItsTimeAndPlaysItsSound) {
  // An effect goes on the first frame at or past its time, at 60 a second: 0.32 s + 0.1 s = 0.42 s
  // is 25.2 frames, so 26; 0.32 s alone, as for the muzzle flash, is 19.2, so 20. The creators are
  // functions because a step drains the pool, and an effect made ahead but not yet added would be
  // released with it.
  const struct {
    const char* what;
    std::function<kv::Node*()> create;
    int goneOnFrame;
    std::vector<int> sounds;
  } cases[] = {
      // 4 frames of 0.08 s, then a 0.1 s fade.
      {"explosion", [] { return ExplodeEffectNode::create(kAt, "explode_small", false); }, 26, {8}},
      {"ship explosion",
       [] { return ExplodeEffectNode::create(kAt, "ship_explode", false); },
       26,
       {15}},
      {"other explosion",
       [] { return ExplodeEffectNode::create(kAt, "nuclear_explode", false); },
       26,
       {}},
      {"muzzle flash", [] { return FireEffectNode::create(kAt, "explode_small"); }, 20, {}},
      {"launch ring", [] { return WaveEffectNode::create(kAt); }, 36, {}},
      {"bang", [] { return BangEffectNode::create(kAt); }, 48, {}},
      {"move marker", [] { return TouchEffect::create(kAt); }, 60, {21}},
      {"refused touch", [] { return TouchDisableEffect::create(kAt); }, 60, {20}},
      {"aim marker", [] { return AimEffectNode::create(kAt); }, 42, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv::Node* effect = c.create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(framesUntilGone(effect), c.goneOnFrame);
    EXPECT_EQ(takeSounds(), c.sounds);
  }
}

TEST_F(BattleEffectsTest, AnAnimationWithoutFramesGivesNoEffectAndNothingIsAddedOrPlayed) {
  // The pack loads successfully although its one frame does not exist. The loop below thus tries
  // two cases: an animation from a loaded pack that has nothing to show, and a name that the pack
  // does not give at all.
  const std::string pack =
      "<animations><animation><name>frameless</name><delay>0.1</delay>"
      "<spriteFrame>no_such_frame_01.png</spriteFrame></animation></animations>";
  ASSERT_TRUE(AnimatePacker::getInstance()->loadAnimationsFromData(pack.data(), pack.size(),
                                                                   "frameless.xml"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_NE(layer, nullptr);
  step();
  audio()->clearCalls();
  const size_t before = layer->GetEffectBatch()->getChildrenCount();
  for (const char* name : {"frameless", "no_such_animation"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ExplodeEffectNode::create(kAt, name, false), nullptr);
    EXPECT_EQ(ExplodeEffectNode::create(kAt, name, true), nullptr);
    EXPECT_EQ(FireEffectNode::create(kAt, name), nullptr);
    // AddEffect is handed the null result here and must leave the batch as it was.
    layer->AddEffect(ExplodeEffectNode::create(kAt, name, false));
  }
  step(30);
  EXPECT_EQ(layer->GetEffectBatch()->getChildrenCount(), before);
  EXPECT_TRUE(takeSounds().empty());

  // The same call with frames is drawn in the batch and heard.
  ExplodeEffectNode* explosion = ExplodeEffectNode::create(kAt, "explode_small", false);
  ASSERT_NE(explosion, nullptr);
  layer->AddEffect(explosion);
  EXPECT_TRUE(explosion->isBatched());
  EXPECT_EQ(layer->GetEffectBatch()->getChildrenCount(), before + 1);
  EXPECT_EQ(takeSounds(), std::vector<int>{8});
}

TEST_F(BattleEffectsTest, TheBigExplosionsRingGrowsToTheWaveRangeAndItsFadeEndsTheExplosion) {
  ExplodeEffectNode* explosion = ExplodeEffectNode::create(kAt, "explode_small", true);
  ASSERT_NE(explosion, nullptr);
  explosion->SetWaveRange(50);
  m_kept = explosion;
  m_parent->addChild(explosion);
  ASSERT_EQ(explosion->getChildrenCount(), 1u);
  auto* ring = static_cast<kv::Sprite*>(explosion->getChildren()[0]);
  EXPECT_TRUE(shows(ring, "range_red.png"));
  EXPECT_EQ(ring->getPosition(), kv::Vec2(explosion->getContentSize().width / 2,
                                          explosion->getContentSize().height / 2));
  step(18);  // 0.3 s
  // Half the picture's width times the scale is the drawn radius, so this says the ring reaches 50
  // whatever the size of its art.
  EXPECT_FLOAT_EQ(ring->getScale(), 50 / (ring->getContentSize().width / 2));
  EXPECT_EQ(ring->getOpacity(), 255);
  // The ring's fade, not the animation (0.32 s), decides: the explosion goes at 0.6 s.
  EXPECT_EQ(framesUntilGone(explosion), 36 - 18);
}

TEST_F(BattleEffectsTest, SmokeGoesWhenTheLongerOfItsGrowthAndItsFadeEnds) {
  // The growth takes 1.5 s, 90 frames. A fade of 0.5 s ends within it and the smoke still stays
  // for 90; one of 2.5 s makes it 150.
  const struct {
    float fadeOut;
    int goneOnFrame;
  } cases[] = {{0.5f, 90}, {1.5f, 90}, {2.5f, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fadeOut);
    SmokeEffectNode* smoke = SmokeEffectNode::create(kAt, "smoke.png");
    smoke->SetFadeOutTime(c.fadeOut);
    smoke->SetStartScale(0.5f);
    smoke->SetEndScale(2.0f);
    m_kept = smoke;
    m_parent->addChild(smoke);
    EXPECT_FLOAT_EQ(smoke->getScale(), 0.5f);
    step(c.goneOnFrame - 1);
    ASSERT_EQ(smoke->getParent(), m_parent);
    // One frame before the end, a smoke bound by its growth is at 0.5 + 1.5 x 89 / 90 = 1.983.
    // With the long fade the growth finished 59 frames ago and the scale rests at 2.
    EXPECT_NEAR(smoke->getScale(), c.goneOnFrame > 90 ? 2.0 : 0.5 + 1.5 * 89 / 90, 1e-4);
    step();
    EXPECT_EQ(smoke->getParent(), nullptr);
  }
}

TEST_F(BattleEffectsTest, AnAwardIsCutShortOneSecondAfterItsDelay) {
  const struct {
    int kind;
    float delay;
    const char* icon;
  } cases[] = {{0, 0.8f, "money_add.png"}, {1, 0.8f, "exp_add.png"}, {0, 0, "money_add.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    AwardEffect* award = AwardEffect::create(c.kind, kAt, 250, c.delay);
    m_kept = award;
    m_parent->addChild(award);
    auto* icon = static_cast<kv::Sprite*>(award->getChildren()[0]);
    auto* digits = static_cast<kv::LabelAtlas*>(icon->getChildren()[0]);
    EXPECT_TRUE(shows(icon, c.icon));
    EXPECT_EQ(digits->getString(), "250");
    EXPECT_EQ(digits->getAnchorPoint(), kv::Vec2(0, 0.5f));
    EXPECT_EQ(digits->getPosition(),
              kv::Vec2(1.1f * icon->getContentSize().width, 0.5f * icon->getContentSize().height));
    // 0.8 s is 48 frames; rounding keeps a tiny float error from dropping one. Frames 1 to 47 must
    // be blank, and the 48th shows the icon at full opacity. With no delay both checks are
    // skipped.
    const int delayFrames = static_cast<int>(std::lround(c.delay * 60));
    for (int frame = 1; frame < delayFrames; ++frame) {
      step();
      ASSERT_EQ(icon->getOpacity(), 0) << "frame " << frame;
      ASSERT_EQ(digits->getOpacity(), 0) << "frame " << frame;
    }
    if (delayFrames > 0) {
      step();
      EXPECT_EQ(icon->getOpacity(), 255);
    }
    // 59 of 90 fade frames leave about 255 x 31 / 90 = 88, above the bound of 60. The next frame
    // removes the award although a third of the fade is still to come, which makes 108 frames in
    // all with the delay and 60 without.
    step(59);
    ASSERT_EQ(award->getParent(), m_parent);
    // 59 frames into its 90-frame fade: visibly there, and the digits with it.
    EXPECT_GT(icon->getOpacity(), 60);
    EXPECT_EQ(digits->getOpacity(), icon->getOpacity());
    EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
    step();
    EXPECT_EQ(award->getParent(), nullptr);
  }
}

TEST_F(BattleEffectsTest, DrawsDecideTheExplosionsTurnAndTheSmokesPictureTurnSpinAndDirection) {
  const struct {
    double u;
    float rotation;
  } explosions[] = {{0.0, 0}, {0.25, 336}, {0.5, 311}, {0.75, 286}};
  for (const auto& c : explosions) {
    SCOPED_TRACE(c.u);
    ExplodeEffectNode* explosion = ExplodeEffectNode::create(kAt, "explode_small", false);
    // The explosion draws its turn on entering its parent, so the draw is set after create and
    // before addChild. The result does not rise with the draw: 0.25 gives 336 and 0.5 gives 311.
    setUpcomingDraw(0, c.u);
    m_parent->addChild(explosion);
    EXPECT_EQ(explosion->getRotation(), c.rotation);
  }

  const struct {
    double u;
    const char* picture;
  } pictures[] = {
      {0.0, "smoke.png"}, {0.004, "smoke1.png"}, {0.5, "smoke2.png"}, {0.0105, "smoke3.png"}};
  for (const auto& c : pictures) {
    SCOPED_TRACE(c.picture);
    // Here the draw is set before create, since a smoke made without a picture name picks its
    // picture there.
    setUpcomingDraw(0, c.u);
    EXPECT_TRUE(shows(SmokeEffectNode::create(kAt), c.picture));
  }

  // On entering: the turn, then the spin period, then the direction. Degrees turned in the first
  // second, at a draw for one of them (the others fall as they may).
  auto enter = [&](int draw, double u) {
    SmokeEffectNode* smoke = SmokeEffectNode::create(kAt, "smoke.png");
    // A fade of 3 s outlasts the one second measured below, so the smoke is still in the scene and
    // turning at its last frame.
    smoke->SetFadeOutTime(3);
    setUpcomingDraw(draw, u);
    m_parent->addChild(smoke);
    return smoke;
  };
  auto spinInFirstSecond = [&](SmokeEffectNode* smoke) {
    const float start = smoke->getRotation();
    step(60);
    return smoke->getRotation() - start;
  };
  EXPECT_EQ(enter(0, 0.5)->getRotation(), 310);
  EXPECT_EQ(enter(0, 0.0)->getRotation(), 0);
  const struct {
    double u;
    float seconds;
  } periods[] = {{0.0, 5}, {0.5, 15}, {0.999, 11}};
  for (const auto& c : periods) {
    SCOPED_TRACE(c.seconds);
    // A period of 5 s turns 360 / 5 = 72 degrees in the first second, and one of 15 s turns 24.
    // The direction is left to chance here, hence the absolute value.
    EXPECT_NEAR(std::fabs(spinInFirstSecond(enter(1, c.u))), 360 / c.seconds, 1e-3);
  }
  EXPECT_GT(spinInFirstSecond(enter(2, 0.015)), 0);  // int(1.5) is odd: clockwise
  EXPECT_LT(spinInFirstSecond(enter(2, 0.025)), 0);
}

TEST_F(BattleEffectsTest, ABangsPictureAndOffsetFollowTheirDraws) {
  // One draw sets the tilt and both offsets: 0.75 gives v = 0.5, so 5 degrees and (2.5, 2.5). A
  // picture draw of exactly 0.5 still gives the bang picture.
  const struct {
    double pictureDraw;
    const char* picture;
    double offsetDraw;  // v = 2u - 1
    float v;
  } cases[] = {{0.75, "boom_icon.png", 0.75, 0.5f},
               {0.5, "bang_icon.png", 0.25, -0.5f},
               {0.25, "bang_icon.png", 0.5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    setUpcomingDraw(0, c.pictureDraw);
    BangEffectNode* bang = BangEffectNode::create(kAt);
    EXPECT_TRUE(shows(bang, c.picture));
    setUpcomingDraw(0, c.offsetDraw);
    m_parent->addChild(bang);
    EXPECT_EQ(bang->getRotation(), 10 * c.v);
    EXPECT_EQ(bang->getPosition(), kAt + kv::Vec2(5 * c.v, 5 * c.v));
    EXPECT_EQ(bang->getScale(), 0);
  }
}

TEST_F(BattleEffectsTest, TheMoveMarkersArrowsBounceThreePointsInFromTheMiddlesOfItsEdges) {
  TouchEffect* marker = TouchEffect::create(kAt);
  m_kept = marker;
  m_parent->addChild(marker);
  EXPECT_TRUE(shows(marker, "dest_board.png"));
  EXPECT_TRUE(marker->isCascadeOpacityEnabled());
  const kv::Size size = marker->getContentSize();
  // The arrows are children in this order, each turned a further -90. Their anchor, the middle of
  // the arrow's y = 0 side, sits on the board's edge, and the bounce moves it 3 inward.
  const struct {
    kv::Vec2 edge, inside;
    float rotation;
  } arrows[] = {
      {{size.width / 2, 0}, {size.width / 2, 3}, 0},
      {{size.width, size.height / 2}, {size.width - 3, size.height / 2}, -90},
      {{size.width / 2, size.height}, {size.width / 2, size.height - 3}, -180},
      {{0, size.height / 2}, {3, size.height / 2}, -270},
  };
  ASSERT_EQ(marker->getChildrenCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    kv::Node* arrow = marker->getChildren()[i];
    EXPECT_TRUE(shows(arrow, "dest_arrow.png"));
    EXPECT_EQ(arrow->getAnchorPoint(), kv::Vec2(0.5f, 0));
    EXPECT_EQ(arrow->getPosition(), arrows[i].edge);
    EXPECT_EQ(arrow->getRotation(), arrows[i].rotation);
  }
  // 18 frames, 0.3 s, take the arrows in and 18 more bring them back, well inside the marker's 60.
  step(18);
  for (size_t i = 0; i < 4; ++i)
    expectNear(marker->getChildren()[i]->getPosition(), arrows[i].inside);
  step(18);
  for (size_t i = 0; i < 4; ++i)
    expectNear(marker->getChildren()[i]->getPosition(), arrows[i].edge);
  // The arrows fade with the board.
  EXPECT_EQ(marker->getChildren()[0]->getDisplayedOpacity(), marker->getOpacity());
}

TEST_F(BattleEffectsTest, TheAimGeneratorPutsTwoMarkersOnItsParent04SecondsApartAndLeaves) {
  kv::SpriteBatchNode* markers = kv::SpriteBatchNode::create("inbattle.png");
  m_parent->addChild(markers);
  AimEffectGenerator* generator = AimEffectGenerator::create(markers, 2);
  // The position is set before the generator is added, because the first marker appears at once,
  // at the generator's place.
  generator->setPosition(kAt);
  m_kept = generator;
  m_parent->addChild(generator);
  ASSERT_EQ(markers->getChildrenCount(), 1u);
  // 0.4 s is 24 frames: after 23 there is still one marker, and the 24th brings the second and
  // removes the generator. The markers live in the batch, so they outlast it.
  step(23);
  EXPECT_EQ(markers->getChildrenCount(), 1u);
  EXPECT_EQ(generator->getParent(), m_parent);
  step();
  ASSERT_EQ(markers->getChildrenCount(), 2u);
  EXPECT_EQ(generator->getParent(), nullptr);
  for (kv::Node* marker : markers->getChildren()) {
    EXPECT_TRUE(shows(marker, "aim_mark.png"));
    EXPECT_TRUE(static_cast<kv::Sprite*>(marker)->isBatched());
    EXPECT_EQ(marker->getZOrder(), -2);
    EXPECT_EQ(marker->getPosition(), kAt);
    EXPECT_EQ(marker->getColor(), (kv::Color3B{230, 10, 10}));
  }
  // Each grows to 0.8 over 0.7 s and goes: the first at 42 frames, the second 24 frames later.
  step(18);
  EXPECT_EQ(markers->getChildrenCount(), 1u);
  // Frame 42 from the start is the second marker's 18th: 0.8 x 18 / 42 = 0.343. It needs 24 more
  // to reach its own 42.
  EXPECT_NEAR(markers->getChildren()[0]->getScale(), 0.8 * 18 / 42, 1e-4);
  step(24);
  EXPECT_EQ(markers->getChildrenCount(), 0u);
}

TEST_F(BattleEffectsTest, TheRefusedTouchMarkerPulsesWhileItsZoneFades) {
  TouchDisableEffect* marker = TouchDisableEffect::create(kAt);
  m_kept = marker;
  m_parent->addChild(marker);
  ASSERT_EQ(marker->getChildrenCount(), 1u);
  kv::Node* zone = marker->getChildren()[0];
  EXPECT_TRUE(shows(zone, "disable_zone.png"));
  // The pulse takes 36 frames, down to 0.8 and back to 1. The zone fades evenly over the marker's
  // 60 frames, so at 36 it has 255 x 0.4 = 102 left.
  step(18);
  EXPECT_NEAR(marker->getScale(), 0.8f, 1e-3);
  step(18);
  EXPECT_NEAR(marker->getScale(), 1.0f, 1e-3);
  EXPECT_NEAR(zone->getOpacity(), 255 * (1 - 36.0 / 60), 1);
}

}  // namespace
}  // namespace kv::test
