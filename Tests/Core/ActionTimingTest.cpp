// Actions run on the scheduler's scaled dt and finish on a predictable frame with exact end values.

#include "Actions/Actions.h"
#include "CoreTestSupport.h"

namespace {

using kvtest::CoreTest;

struct Timing {
  float seconds;
  float timeScale;
  int frames;
};

const Timing kTimings[] = {
    {0.1f, 1, 6},     {0.5f, 1, 30},    {1.0f, 1, 60},    {3.5f, 1, 210},
    {0.1f, 0.5f, 12}, {0.5f, 0.5f, 60}, {1.0f, 0.5f, 120}, {3.5f, 0.5f, 420},
    {0.1f, 2, 3},     {0.5f, 2, 15},    {1.0f, 2, 30},    {3.5f, 2, 105},
};

// Steps until the node has no running action; returns the number of frames it took.
int framesUntilDone(kv::Node* n, int limit) {
  for (int f = 1; f <= limit; ++f) {
    kv::Director::getInstance()->stepFrame(kvtest::kFrame);
    if (n->numberOfRunningActions() == 0) return f;
  }
  return -1;
}

TEST_F(CoreTest, ActionsCompleteOnTheExpectedFrame) {
  for (const Timing& t : kTimings) {
    SCOPED_TRACE(testing::Message() << t.seconds << " s at time scale " << t.timeScale);
    kv::Scene* scene = runScene();
    scheduler()->setTimeScale(t.timeScale);
    kv::Node* n = kv::Node::create();
    scene->addChild(n);
    n->runAction(kv::MoveTo::create(t.seconds, {300, -40}));
    EXPECT_EQ(framesUntilDone(n, 1000), t.frames);
    EXPECT_EQ(n->getPosition(), kv::Vec2(300, -40));
    // A timer of the same length started together fires on the same frame.
    n->runAction(kv::Sequence::create(kv::DelayTime::create(t.seconds), kv::Hide::create()));
    for (int f = 1; f < t.frames; ++f) step();
    EXPECT_TRUE(n->isVisible());
    step();
    EXPECT_FALSE(n->isVisible());
    scheduler()->setTimeScale(1);
  }
}

TEST_F(CoreTest, SequencesAndSpawnsEndExactlyOnTheirEndValues) {
  kv::Scene* scene = runScene();
  kv::Node* n = kv::Node::create();
  scene->addChild(n);
  n->setPosition(1, 2);
  // 0.3 + 0.1 + 0.45 s = 51 frames; the spawn's length is its longest part.
  n->runAction(kv::Sequence::create(
      kv::MoveBy::create(0.3f, {10.1f, -3.3f}), kv::ScaleTo::create(0.1f, 1.05f),
      kv::Spawn::create(kv::RotateBy::create(0.45f, 33.3f), kv::FadeTo::create(0.2f, 77),
                        kv::MoveBy::create(0.45f, {-0.7f, 0.9f}))));
  EXPECT_EQ(framesUntilDone(n, 500), 51);
  EXPECT_FLOAT_EQ(n->getPosition().x, 1 + 10.1f - 0.7f);
  EXPECT_FLOAT_EQ(n->getPosition().y, 2 - 3.3f + 0.9f);
  EXPECT_FLOAT_EQ(n->getScaleX(), 1.05f);
  EXPECT_FLOAT_EQ(n->getRotation(), 33.3f);
  EXPECT_EQ(n->getOpacity(), 77);
  // Repeat: n × 0.1 s, ending on the last repetition's end value.
  n->setPosition(0, 0);
  n->runAction(kv::Repeat::create(kv::MoveBy::create(0.1f, {1.5f, 0}), 4));
  EXPECT_EQ(framesUntilDone(n, 500), 24);
  EXPECT_FLOAT_EQ(n->getPosition().x, 6);
}

// Actions of a node that is not running yet wait for it to enter; pausing holds them in place.
TEST_F(CoreTest, ActionsWaitForOnEnterAndStopOnPause) {
  kv::Scene* scene = runScene();
  kv::Node* n = kv::Node::create();
  n->runAction(kv::MoveTo::create(0.5f, {30, 0}));
  step(10);
  EXPECT_EQ(n->getPosition(), kv::Vec2(0, 0));
  scene->addChild(n);
  step(10);
  n->pauseSchedulerAndActions();
  const kv::Vec2 held = n->getPosition();
  step(50);
  EXPECT_EQ(n->getPosition(), held);
  // A child added to the paused node still runs (pausing is per node).
  kv::Node* child = kv::Node::create();
  n->addChild(child);
  child->runAction(kv::MoveTo::create(0.1f, {5, 5}));
  step(6);
  EXPECT_EQ(child->getPosition(), kv::Vec2(5, 5));
  n->resumeSchedulerAndActions();
  EXPECT_EQ(framesUntilDone(n, 100), 20);
  EXPECT_EQ(n->getPosition(), kv::Vec2(30, 0));
}

}  // namespace
