// When actions complete, under every time scale, that they land on exact end values, and that
// they wait for their node to run.
#include "ActionsTestSupport.h"

namespace kv::test {
namespace {

using namespace kv;

// Action timing is checked by counting frames: each test puts actions on a node, steps the
// director one frame at a time and compares the frame they finish or fire on, and the node's final
// state, with worked-out values. The tables of action kinds, durations and time scales are crossed
// by the completion test, while the delay-callback test uses just the durations and scales. The
// time scale is set on the scheduler, so it stays in force for everything stepped after it within
// a test.
struct Kind {
  const char* name;
  std::function<Action*(float d)> make;
  Vec2 end;  // where the node stands when the action is done, exactly
};

// Built once on first use. Each entry is a factory because an action is used up by a run, so every
// row and scale gets a new one. The composites split d so that they still last d in total: two
// halves in the sequence, 2 × d/2 in the repeat, the longest part in the spawn.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"MoveTo", [](float d) { return MoveTo::create(d, Vec2(10, 20)); }, Vec2(10, 20)},
      {"ScaleTo", [](float d) { return ScaleTo::create(d, 2); }, Vec2(0, 0)},
      {"RotateBy", [](float d) { return RotateBy::create(d, 90); }, Vec2(0, 0)},
      {"FadeOut", [](float d) { return FadeOut::create(d); }, Vec2(0, 0)},
      {"DelayTime", [](float d) { return DelayTime::create(d); }, Vec2(0, 0)},
      {"Sequence",
       [](float d) {
         return Sequence::create(DelayTime::create(d * 0.5f), MoveBy::create(d * 0.5f, Vec2(1, 1)));
       },
       Vec2(1, 1)},
      {"Spawn",
       [](float d) {
         return Spawn::create(MoveTo::create(d, Vec2(3, 3)), FadeOut::create(d * 0.5f));
       },
       Vec2(3, 3)},
      {"Repeat", [](float d) { return Repeat::create(MoveBy::create(d / 2, Vec2(1, 0)), 2); },
       Vec2(2, 0)},
      {"EaseIn", [](float d) { return EaseIn::create(MoveBy::create(d, Vec2(5, 0)), 3); },
       Vec2(5, 0)},
  };
  return k;
}

// framesAt1 is seconds × 60, so 3.5 s gives 210 frames at time scale 1.
struct Row {
  float seconds;
  int framesAt1;
};
const Row kRows[] = {{0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {3.5f, 210}};
// frameFactor must be the inverse of timeScale: at half speed an action needs twice the frames.
struct Scale {
  float timeScale;
  double frameFactor;
};
const Scale kScales[] = {{1.0f, 1.0}, {0.5f, 2.0}, {2.0f, 0.5}};

TEST_F(ActionTest, CompletionFrameTable) {
  for (const Scale& s : kScales) {
    director()->getScheduler()->setTimeScale(s.timeScale);
    for (const Row& r : kRows) {
      // The cast loses nothing, since every product is whole: 6 × 0.5 = 3 and 210 × 0.5 = 105. A
      // new row with an odd frame count would be truncated at scale 2.
      const int expected = static_cast<int>(r.framesAt1 * s.frameFactor);
      for (const Kind& k : kinds()) {
        // A new node for each combination, so the exact end position can't be left over from the
        // kind before.
        Probe* node = addProbe();
        node->runAction(k.make(r.seconds));
        EXPECT_EQ(framesUntilIdle(node), expected)
            << k.name << " of " << r.seconds << " s at time scale " << s.timeScale;
        EXPECT_EQ(node->getPosition(), k.end)
            << k.name << " of " << r.seconds << " s at time scale " << s.timeScale;
        node->removeFromParent();
      }
    }
  }
}

// A timer of the same length as an action fires on the frame the action completes.
TEST_F(ActionTest, CallbacksAtTheEndOfADelayFireOnTheCompletionFrame) {
  for (const Scale& s : kScales) {
    director()->getScheduler()->setTimeScale(s.timeScale);
    for (const Row& r : kRows) {
      Probe* p = addProbe();
      int firedOn = 0;
      int frameNo = 0;
      p->onCall = [&] { firedOn = frameNo; };
      p->runAction(Sequence::create(DelayTime::create(r.seconds), callOf(p)));
      // The longest wait is 420 frames (3.5 s at scale 0.5); the cap ends the loop if the call
      // never comes.
      while (frameNo < 1000 && p->calls == 0) {
        // Counted before the step, so the callback, which reads frameNo by reference, sees the
        // first frame as 1.
        ++frameNo;
        director()->stepFrame(kFrame);
      }
      EXPECT_EQ(firedOn, static_cast<int>(r.framesAt1 * s.frameFactor))
          << r.seconds << " s at time scale " << s.timeScale;
      p->removeFromParent();
    }
  }
}

TEST_F(ActionTest, SequenceRunsInstantPartsOnTheFrameItReachesThem) {
  Probe* p = addProbe();
  std::vector<int> log;
  int frameNo = 0;
  p->onCall = [&] { log.push_back(frameNo); };
  p->runAction(Sequence::create(callOf(p), DelayTime::create(0.5f), callOf(p), callOf(p), DelayTime::create(0.25f),
                                callOf(p), nullptr));
  for (frameNo = 1; frameNo <= 50; ++frameNo) director()->stepFrame(kFrame);
  // The first call takes no time and fires on frame 1. The 0.5 s delay ends on frame 30, where
  // both following calls run together, and 0.25 s more is 15 frames, giving 45.
  EXPECT_EQ(log, (std::vector<int>{1, 30, 30, 45}));
}

TEST_F(ActionTest, CompositesEndExactlyOnTheirEndValues) {
  Probe* p = addProbe();
  p->setPosition(0.1f, 0.7f);
  p->setOpacity(200);
  p->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(10.1f, 20.7f)), MoveBy::create(0.7f, Vec2(0.3f, -0.9f))));
  p->runAction(Spawn::create(ScaleTo::create(0.25f, 1.7f, 0.3f), FadeTo::create(1 / 3.0f, 7), RotateTo::create(0.1f, -30)));
  // 6 frames are 0.1 s: the rotation is over while the scaling (15 frames) and the fade (20) still
  // run.
  frames(6);
  EXPECT_EQ(p->getRotation(), -30.0f);  // the shortest part is already exactly done
  frames(54);
  EXPECT_EQ(p->numberOfRunningActions(), 0u);
  // Exact equality needs the same float arithmetic as the action: the first move's end value plus
  // the second's offset.
  EXPECT_EQ(p->getPosition(), Vec2(10.1f, 20.7f) + Vec2(0.3f, -0.9f));
  EXPECT_EQ(p->getScaleX(), 1.7f);
  EXPECT_EQ(p->getScaleY(), 0.3f);
  EXPECT_EQ(p->getOpacity(), 7);

  // A spawn nested in a sequence: 0.3 + 0.1 + 0.45 s = 51 frames; the spawn's length is its
  // longest part.
  Probe* n = addProbe();
  n->setPosition(1, 2);
  n->runAction(
      Sequence::create(MoveBy::create(0.3f, {10.1f, -3.3f}), ScaleTo::create(0.1f, 1.05f),
                       Spawn::create(RotateBy::create(0.45f, 33.3f), FadeTo::create(0.2f, 77),
                                     MoveBy::create(0.45f, {-0.7f, 0.9f}))));
  EXPECT_EQ(framesUntilIdle(n, 500), 51);
  EXPECT_FLOAT_EQ(n->getPosition().x, 1 + 10.1f - 0.7f);
  EXPECT_FLOAT_EQ(n->getPosition().y, 2 - 3.3f + 0.9f);
  EXPECT_FLOAT_EQ(n->getScaleX(), 1.05f);
  EXPECT_FLOAT_EQ(n->getRotation(), 33.3f);
  EXPECT_EQ(n->getOpacity(), 77);
  // Repeat: n × 0.1 s, ending on the last repetition's end value.
  n->setPosition(0, 0);
  // Four runs of 6 frames make 24, and 4 × 1.5 = 6 only because the position was reset first.
  n->runAction(Repeat::create(MoveBy::create(0.1f, {1.5f, 0}), 4));
  EXPECT_EQ(framesUntilIdle(n, 500), 24);
  EXPECT_FLOAT_EQ(n->getPosition().x, 6);
}

// Actions of a node that is not running yet wait for it to enter; pausing holds them in place.
TEST_F(ActionTest, ActionsWaitForOnEnterAndStopOnPause) {
  // Our own reference keeps the node alive while no parent holds it.
  RefPtr<Node> n(Node::create());
  n->runAction(MoveTo::create(0.5f, {30, 0}));
  frames(10);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
  scene->addChild(n.get());
  frames(10);
  n->pauseSchedulerAndActions();
  const Vec2 held = n->getPosition();
  frames(50);
  EXPECT_EQ(n->getPosition(), held);
  // A child added to the paused node still runs (pausing is per node).
  Node* child = Node::create();
  n->addChild(child);
  child->runAction(MoveTo::create(0.1f, {5, 5}));
  frames(6);
  EXPECT_EQ(child->getPosition(), Vec2(5, 5));
  n->resumeSchedulerAndActions();
  // 10 of the move's 30 frames ran before the pause, so 20 remain; the 50 paused frames count for
  // nothing.
  EXPECT_EQ(framesUntilIdle(n.get(), 100), 20);
  EXPECT_EQ(n->getPosition(), Vec2(30, 0));
}

TEST_F(ActionTest, IntermediateValuesFollowElapsedTime) {
  Probe* p = addProbe();
  p->runAction(MoveTo::create(1, Vec2(60, -120)));
  frames(15);
  EXPECT_NEAR(p->getPosition().x, 15, 1e-3);
  EXPECT_NEAR(p->getPosition().y, -30, 1e-3);
  director()->getScheduler()->setTimeScale(2);
  frames(15);  // 0.5 s more of game time
  // 15 frames at double speed cover 30 units, added to the 15 already travelled.
  EXPECT_NEAR(p->getPosition().x, 45, 1e-3);
}

TEST_F(ActionTest, RepeatForeverKeepsItsCadenceOverManyCycles) {
  Probe* p = addProbe();
  std::vector<int> fired;
  int frameNo = 0;
  p->onCall = [&] { fired.push_back(frameNo); };
  p->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), callOf(p))));
  for (frameNo = 1; frameNo <= 300; ++frameNo) director()->stepFrame(kFrame);
  ASSERT_EQ(fired.size(), 10u);
  // Time lost or gained at each restart would add up and push later cycles off their multiple of
  // 30.
  for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], static_cast<int>(30 * (i + 1))) << "cycle " << i;
}

TEST_F(ActionTest, RepeatForeverOfAnInstantOnlyRunsOncePerFrame) {
  Probe* p = addProbe();
  // The inner sequence has no length, so repeating it until time is used up would never end; one
  // run per frame is the rule.
  p->runAction(RepeatForever::create(Sequence::create(callOf(p), nullptr)));
  frames(5);
  EXPECT_EQ(p->calls, 5);
}

TEST_F(ActionTest, BadDurationsActAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float d : {-1.0f, nan, std::numeric_limits<float>::infinity()}) {
    Probe* p = addProbe();
    p->runAction(MoveTo::create(d, Vec2(4, 4)));
    // Finishing on the first frame at the end value also shows that NaN and infinity reach neither
    // the timing nor the position.
    EXPECT_EQ(framesUntilIdle(p), 1) << d;
    EXPECT_EQ(p->getPosition(), Vec2(4, 4));
  }
}

}  // namespace
}  // namespace kv::test
