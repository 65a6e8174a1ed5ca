#include <cmath>
#include <functional>

#include "CoreTestSupport.h"
#include "LogCapture.h"

namespace {

using kv::test::CoreTest;
using kv::test::kFrame;

// Records every call with the frame it happened in (1-based) and the dt it was given.
class Probe : public kv::Node {
 public:
  static Probe* create() { return kv::createAutoreleased<Probe>(); }
  struct Call {
    uint64_t frame;
    float dt;
  };
  std::vector<Call> ticks, updates, others;
  std::function<void(Probe*)> onTick, onUpdate;

  void tick(float dt) {
    ticks.push_back({kv::Director::getInstance()->getTotalFrames() + 1, dt});
    if (onTick) onTick(this);
  }
  void other(float dt) { others.push_back({kv::Director::getInstance()->getTotalFrames() + 1, dt}); }
  void update(float dt) override {
    updates.push_back({kv::Director::getInstance()->getTotalFrames() + 1, dt});
    if (onUpdate) onUpdate(this);
  }
};

// A target that is not a node (downloads schedule plain objects).
class PlainTarget : public kv::Ref {
 public:
  int calls = 0;
  void tick(float) { ++calls; }
};

Probe* addProbe(kv::Node* parent) {
  Probe* p = Probe::create();
  parent->addChild(p);
  return p;
}

struct TimingCase {
  float seconds;
  float timeScale;
  uint64_t frame;
};

// A timer of d seconds fires on frame round(d × 60 ÷ time scale): 0.5 s is 30 frames at 60 fps.
TEST_F(CoreTest, TimerFiresOnTheExpectedFrameForEachDurationAndTimeScale) {
  const TimingCase cases[] = {
      {0.1f, 1, 6},   {0.5f, 1, 30},  {1.0f, 1, 60},  {3.5f, 1, 210},
      {0.1f, 0.5f, 12}, {0.5f, 0.5f, 60}, {1.0f, 0.5f, 120}, {3.5f, 0.5f, 420},
      {0.1f, 2, 3},   {0.5f, 2, 15},  {1.0f, 2, 30},  {3.5f, 2, 105},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.timeScale);
    director()->reset();
    director()->setOpenGLView(kv::HeadlessView::create(1024, 768));
    kv::Scene* scene = runScene();
    scheduler()->setTimeScale(c.timeScale);
    Probe* p = addProbe(scene);
    p->schedule(schedule_selector(Probe::tick), c.seconds);
    const uint64_t start = director()->getTotalFrames();
    step(static_cast<int>(c.frame) * 2 + 1);
    ASSERT_GE(p->ticks.size(), 2u);
    EXPECT_EQ(p->ticks[0].frame - start, c.frame);
    EXPECT_EQ(p->ticks[1].frame - start, 2 * c.frame);  // no carry: same period again
    // The timer is handed the scaled time that actually elapsed.
    EXPECT_NEAR(p->ticks[0].dt, c.seconds, 1e-3);
  }
}

TEST_F(CoreTest, IntervalZeroFiresEveryFrameAndScheduleOnceFiresOnce) {
  kv::Scene* scene = runScene();
  Probe* p = addProbe(scene);
  p->schedule(schedule_selector(Probe::tick));
  p->scheduleOnce(schedule_selector(Probe::other), 0);
  step(5);
  EXPECT_EQ(p->ticks.size(), 5u);
  ASSERT_EQ(p->others.size(), 1u);
  EXPECT_FLOAT_EQ(p->others[0].dt, kFrame);
  EXPECT_FALSE(scheduler()->isScheduled(schedule_selector(Probe::other), p));
}

struct RepeatCase {
  float interval;
  unsigned repeat;
  float delay;
  std::vector<uint64_t> frames;  // firing frames, counted from scheduling
};

TEST_F(CoreTest, RepeatAndDelayGiveTheFiringFrames) {
  const RepeatCase cases[] = {
      {0.1f, 0, 0, {6}},
      {0.1f, 2, 0, {6, 12, 18}},
      {0.1f, 2, 0.5f, {30, 36, 42}},   // the delay replaces the first interval
      {0, 3, 0, {1, 2, 3, 4}},
      {0, 0, 1.0f, {60}},              // scheduleOnce(…, 1 s)
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat
                                    << " delay " << c.delay);
    kv::Scene* scene = runScene();
    Probe* p = addProbe(scene);
    const uint64_t start = director()->getTotalFrames();
    p->schedule(schedule_selector(Probe::tick), c.interval, c.repeat, c.delay);
    step(100);
    std::vector<uint64_t> got;
    for (const auto& t : p->ticks) got.push_back(t.frame - start);
    EXPECT_EQ(got, c.frames);
    EXPECT_FALSE(scheduler()->isScheduled(schedule_selector(Probe::tick), p));
  }
}

// Scheduling again replaces the period and restarts the countdown; there is never a duplicate.
TEST_F(CoreTest, ReschedulingReplacesAndRestarts) {
  kv::Scene* scene = runScene();
  Probe* p = addProbe(scene);
  const uint64_t start = director()->getTotalFrames();
  p->schedule(schedule_selector(Probe::tick), 0.5f);
  step(20);
  p->schedule(schedule_selector(Probe::tick), 0.5f);  // restart: next firing 30 frames from here
  step(40);
  ASSERT_EQ(p->ticks.size(), 1u);
  EXPECT_EQ(p->ticks[0].frame - start, 50u);
  EXPECT_EQ(scheduler()->timerCount(), 1u);

  // From inside its own callback: the new period applies from that firing.
  p->ticks.clear();
  p->onTick = [](Probe* self) {
    self->onTick = nullptr;
    self->schedule(schedule_selector(Probe::tick), 0.1f);
  };
  step(30 + 6 * 3);
  ASSERT_GE(p->ticks.size(), 3u);
  EXPECT_EQ(p->ticks[2].frame - p->ticks[1].frame, 6u);
  EXPECT_EQ(p->ticks[1].frame - p->ticks[0].frame, 6u);
  EXPECT_EQ(scheduler()->timerCount(), 1u);
}

TEST_F(CoreTest, UnscheduleFromInsideItsOwnCallback) {
  kv::Scene* scene = runScene();
  Probe* p = addProbe(scene);
  p->onTick = [](Probe* self) { self->unschedule(schedule_selector(Probe::tick)); };
  p->schedule(schedule_selector(Probe::tick));
  p->onUpdate = [](Probe* self) { self->unscheduleUpdate(); };
  p->scheduleUpdate();
  step(5);
  EXPECT_EQ(p->ticks.size(), 1u);
  EXPECT_EQ(p->updates.size(), 1u);
  EXPECT_EQ(scheduler()->timerCount(), 0u);
  EXPECT_EQ(scheduler()->updateCount(), 0u);
}

// Anything scheduled during the scheduler's pass is first stepped in the next frame.
TEST_F(CoreTest, ScheduledDuringThePassWaitsForTheNextFrame) {
  kv::Scene* scene = runScene();
  Probe* a = addProbe(scene);
  Probe* b = addProbe(scene);
  a->onUpdate = [b](Probe* self) {
    self->onUpdate = nullptr;
    b->scheduleUpdate();
    b->schedule(schedule_selector(Probe::tick));
  };
  a->scheduleUpdate();
  step();
  const uint64_t frame = director()->getTotalFrames();
  EXPECT_TRUE(b->updates.empty());
  EXPECT_TRUE(b->ticks.empty());
  step();
  ASSERT_EQ(b->updates.size(), 1u);
  ASSERT_EQ(b->ticks.size(), 1u);
  EXPECT_EQ(b->updates[0].frame, frame + 1);
}

// A 0.5 s timer (re)started during the scheduler's pass fires 30 frames after the frame of the
// call, wherever the caller sits in the pass: a restart in place must not be stepped by the
// rest of the pass it was made in.
enum class Restarter { Update, EarlierTimer, LaterTimer };
struct RestartCase {
  const char* name;
  Restarter from;
  bool alreadyScheduled;
};

TEST_F(CoreTest, TimerStartedDuringThePassFiresAfterItsFullInterval) {
  const RestartCase cases[] = {
      {"restart from a per-frame update", Restarter::Update, true},
      {"restart from a timer registered before it", Restarter::EarlierTimer, true},
      {"restart from a timer registered after it", Restarter::LaterTimer, true},
      {"fresh timer from a per-frame update", Restarter::Update, false},
      {"fresh timer from a timer registered before it", Restarter::EarlierTimer, false},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.name);
    director()->reset();
    director()->setOpenGLView(kv::HeadlessView::create(1024, 768));
    kv::Scene* scene = runScene();
    Probe* caller = addProbe(scene);
    Probe* timed = addProbe(scene);
    uint64_t callFrame = 0;
    auto restart = [&](Probe* self) {
      if (director()->getTotalFrames() + 1 != callFrame) return;
      timed->schedule(schedule_selector(Probe::tick), 0.5f);
      self->onTick = self->onUpdate = nullptr;
    };
    const auto scheduleTimed = [&] {
      if (c.alreadyScheduled) timed->schedule(schedule_selector(Probe::tick), 0.5f);
    };
    switch (c.from) {
      case Restarter::Update:
        scheduleTimed();
        caller->onUpdate = restart;
        caller->scheduleUpdate();
        break;
      case Restarter::EarlierTimer:
        caller->onTick = restart;
        caller->schedule(schedule_selector(Probe::tick));
        scheduleTimed();
        break;
      case Restarter::LaterTimer:
        scheduleTimed();
        caller->onTick = restart;
        caller->schedule(schedule_selector(Probe::tick));
        break;
    }
    callFrame = director()->getTotalFrames() + 10;  // well before the first firing (frame 30)
    step(60);
    ASSERT_FALSE(timed->ticks.empty());
    EXPECT_EQ(timed->ticks[0].frame - callFrame, 30u);
    EXPECT_NEAR(timed->ticks[0].dt, 0.5f, 1e-3);
  }
}

TEST_F(CoreTest, UpdatesRunByPriorityThenRegistrationBeforeTimers) {
  kv::Scene* scene = runScene();
  std::vector<std::string> order;
  auto make = [&](const char* name) {
    Probe* p = addProbe(scene);
    p->onUpdate = [&order, name](Probe*) { order.push_back(std::string("update ") + name); };
    p->onTick = [&order, name](Probe*) { order.push_back(std::string("timer ") + name); };
    return p;
  };
  Probe* t1 = make("t1");
  Probe* a = make("a");
  Probe* b = make("b");
  Probe* c = make("c");
  t1->schedule(schedule_selector(Probe::tick));
  b->scheduleUpdateWithPriority(0);
  a->scheduleUpdateWithPriority(5);
  c->scheduleUpdateWithPriority(-3);
  Probe* t2 = make("t2");
  t2->schedule(schedule_selector(Probe::tick));
  Probe* d = make("d");
  d->scheduleUpdateWithPriority(0);
  step();
  const std::vector<std::string> expected = {"update c", "update b", "update d", "update a",
                                             "timer t1", "timer t2"};
  EXPECT_EQ(order, expected);
}

TEST_F(CoreTest, PausedTargetsStandStillAndResumeWhereTheyWere) {
  kv::Scene* scene = runScene();
  Probe* p = addProbe(scene);
  const uint64_t start = director()->getTotalFrames();
  p->schedule(schedule_selector(Probe::tick), 0.5f);
  p->scheduleUpdate();
  step(10);
  p->pauseSchedulerAndActions();
  step(100);
  EXPECT_TRUE(p->ticks.empty());
  EXPECT_EQ(p->updates.size(), 10u);
  p->resumeSchedulerAndActions();
  step(20);
  ASSERT_EQ(p->ticks.size(), 1u);
  EXPECT_EQ(p->ticks[0].frame - start, 130u);
}

// A holder retains its target while it can fire and lets go through the autorelease pool.
TEST_F(CoreTest, EntriesRetainTheirTargetUntilUnscheduled) {
  auto* target = new PlainTarget();
  scheduler()->scheduleSelector(schedule_selector(PlainTarget::tick), target, 0, false);
  scheduler()->scheduleUpdateSelector(schedule_selector(PlainTarget::tick), target, 0, false);
  EXPECT_EQ(target->getReferenceCount(), 3u);
  target->release();  // the scheduler's references keep it alive
  step(3);
  EXPECT_EQ(target->calls, 6);
  target->retain();
  scheduler()->unscheduleAllForTarget(target);
  EXPECT_EQ(target->getReferenceCount(), 3u);  // handed to the pool, not yet released
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(target->getReferenceCount(), 1u);
  step(2);
  EXPECT_EQ(target->calls, 6);
  target->release();
}

// Removed entries linger until the frame's compaction; a target scheduled again before then
// starts afresh (its new paused flag counts, its old timer is gone).
TEST_F(CoreTest, UnscheduledThenScheduledAgainStartsFresh) {
  auto* target = new PlainTarget();
  scheduler()->scheduleSelector(schedule_selector(PlainTarget::tick), target, 0, true);
  EXPECT_TRUE(scheduler()->isTargetPaused(target));
  scheduler()->unscheduleAllForTarget(target);
  EXPECT_FALSE(scheduler()->isTargetPaused(target));
  scheduler()->pauseTarget(target);  // nothing scheduled: not remembered
  scheduler()->scheduleSelector(schedule_selector(PlainTarget::tick), target, 0, false);
  step(2);
  EXPECT_EQ(target->calls, 2);
  EXPECT_EQ(scheduler()->timerCount(), 1u);
  scheduler()->unscheduleAllForTarget(target);
  step();
  EXPECT_EQ(target->calls, 2);
  target->release();
}

// A scene pushed over another pauses the one below (onExit) and popping resumes it (onEnter).
TEST_F(CoreTest, ExitPausesAndEnterResumesTimers) {
  kv::Scene* below = runScene();
  Probe* p = addProbe(below);
  p->schedule(schedule_selector(Probe::tick));
  p->scheduleUpdate();
  step(3);
  director()->pushScene(kv::Scene::create());
  step(10);  // the push takes effect after this frame's timers
  EXPECT_EQ(p->ticks.size(), 4u);
  EXPECT_FALSE(p->isRunning());
  director()->popScene();
  step();  // the pop takes effect after the scheduler ran
  step(2);
  EXPECT_EQ(p->ticks.size(), 6u);
  EXPECT_EQ(p->updates.size(), 6u);
}

// However a node's timer was scheduled (its own methods, or the scheduler with the node as target),
// and however often it was dropped and scheduled again, leaving pauses it and entering resumes it.
TEST_F(CoreTest, NodeTimersFollowExitAndEnterHoweverTheyWereScheduled) {
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "through the scheduler" : "through the node");
    kv::Scene* below = runScene();
    Probe* p = addProbe(below);
    const auto start = [&] {
      if (direct) {
        scheduler()->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
      } else {
        p->schedule(schedule_selector(Probe::tick));
      }
    };
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      start();
      step(2);
      p->ticks.clear();
      director()->pushScene(kv::Scene::create());
      step();  // the push takes effect after this frame's timers
      step(5);
      EXPECT_EQ(p->ticks.size(), 1u);
      director()->popScene();
      step();  // the pop takes effect after the (paused) timers of this frame
      step(3);
      EXPECT_EQ(p->ticks.size(), 4u);
      p->unscheduleAllSelectors();
      step();  // the frame's end forgets the node's entries
    }
  }
}

TEST_F(CoreTest, BadSchedulingInputIsIgnored) {
  auto* target = new PlainTarget();
  kv::test::LogCapture refusals;
  scheduler()->scheduleSelector(schedule_selector(PlainTarget::tick), nullptr, 0, false);
  scheduler()->scheduleSelector(nullptr, target, 0, false);
  scheduler()->scheduleSelector(schedule_selector(PlainTarget::tick), target, -1, false);
  scheduler()->scheduleSelector(schedule_selector(PlainTarget::tick), target, NAN, false);
  scheduler()->setTimeScale(-2);
  scheduler()->setTimeScale(INFINITY);
  EXPECT_EQ(refusals.linesAt(kv::LogLevel::Assert).size(), 6u);
  EXPECT_EQ(scheduler()->timerCount(), 0u);
  EXPECT_EQ(scheduler()->getTimeScale(), 1.0f);
  EXPECT_EQ(target->getReferenceCount(), 1u);
  target->release();
}

}  // namespace
