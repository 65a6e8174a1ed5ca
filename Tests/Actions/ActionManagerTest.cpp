// The action manager's bookkeeping: tags, counts, pausing, additions during a frame.
#include "ActionsTestSupport.h"
#include "Core/ActionManager.h"
#include "LogCapture.h"

namespace kv::test {
namespace {

using namespace kv;

// Runs real actions on probe nodes in a running scene and checks the action manager's records,
// through node calls such as runAction and numberOfRunningActions or directly on the director's
// manager. Time moves only when frames(n) steps the director by n sixtieths of a second, so an
// expected position is a speed times a frame count. The fixture resets the director before and
// after each test. Probes from addProbe are already in the scene, while those from Probe::create
// wait until they are added.
TEST_F(ActionTest, TagsAndCounts) {
  Probe* p = addProbe();
  Action* turn = p->runAction(RotateTo::create(1, 90));
  turn->setTag(321);
  Action* pop = p->runAction(ScaleTo::create(2, 2));
  pop->setTag(111);
  EXPECT_EQ(p->numberOfRunningActions(), 2u);
  EXPECT_EQ(p->getActionByTag(321), turn);
  EXPECT_EQ(p->getActionByTag(111), pop);
  EXPECT_EQ(p->getActionByTag(5), nullptr);

  // Replacing the turn: stop the old one by tag, run a new one.
  frames(30);
  p->stopActionByTag(321);
  // Read before the new turn starts, because that turn takes the rotation back to 0. After 30 of
  // 60 frames the old one stands near 45.
  const float stoppedAt = p->getRotation();
  Action* newTurn = p->runAction(RotateTo::create(0.5f, 0));
  newTurn->setTag(321);
  EXPECT_EQ(p->getActionByTag(321), newTurn);
  frames(30);
  EXPECT_EQ(p->getRotation(), 0);
  EXPECT_GT(stoppedAt, 0);
  EXPECT_EQ(p->getActionByTag(321), nullptr);  // finished actions leave
  EXPECT_EQ(p->getActionByTag(111), pop);
  p->stopAllActions();
  EXPECT_EQ(p->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausingIsPerNode) {
  Probe* parent = addProbe();
  Probe* child = addProbe(parent);
  parent->runAction(MoveBy::create(1, Vec2(60, 0)));
  child->runAction(MoveBy::create(1, Vec2(60, 0)));
  frames(10);
  parent->pauseSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(parent->getPosition().x, 10, 1e-3);
  // Both moves cover 1 unit per frame. The parent stays at its 10 while the child goes on to 20,
  // so a pause does not pass down the tree.
  EXPECT_NEAR(child->getPosition().x, 20, 1e-3);
  Action* late = parent->runAction(MoveBy::create(1, Vec2(0, 60)));  // joins the paused node
  (void)late;
  frames(10);
  EXPECT_EQ(parent->getPosition().y, 0);
  parent->resumeSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(parent->getPosition().x, 20, 1e-3);
  // Both moves go on from where they stood: x from 10 to 20, y from 0 to 10. The paused frames are
  // not made up.
  EXPECT_NEAR(parent->getPosition().y, 10, 1e-3);
}

TEST_F(ActionTest, NodesOffTheSceneStartPausedAndRunOnEnter) {
  Probe* p = Probe::create();
  p->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
  frames(10);
  EXPECT_EQ(p->getPosition().x, 0);
  scene->addChild(p);
  frames(10);
  // Ten frames at 1 unit each. The ten frames spent off the scene do not count towards the move.
  EXPECT_NEAR(p->getPosition().x, 10, 1e-3);
}

TEST_F(ActionTest, ActionsAddedDuringTheActionPhaseStartNextFrame) {
  Probe* a = addProbe();
  Probe* b = addProbe();
  Probe* fresh = Probe::create();
  a->onCall = [&] {
    b->runAction(MoveBy::create(0.5f, Vec2(30, 0)));  // a node stepped later this frame
    a->runAction(MoveBy::create(0.5f, Vec2(30, 0)));  // the node being stepped
    scene->addChild(fresh);
    fresh->runAction(MoveBy::create(0.5f, Vec2(30, 0)));  // a node new to the manager
  };
  a->runAction(callOf(a));
  b->runAction(DelayTime::create(10));  // makes b known to the manager already
  frames(1);
  // A move stepped in the frame that added it would already stand at 1.
  for (Probe* p : {a, b, fresh}) EXPECT_EQ(p->getPosition().x, 0);
  frames(30);
  for (Probe* p : {a, b, fresh}) EXPECT_EQ(p->getPosition().x, 30);
}

// Logs its id each time it is stepped.
class Tick : public ActionInterval {
 public:
  static Tick* create(float seconds, int id, std::vector<int>* log) {
    return kv::createAutoreleased<Tick>(seconds, id, log);
  }
  bool init(float seconds, int id, std::vector<int>* log) {
    m_id = id;
    m_log = log;
    return initWithDuration(seconds);
  }
  void update(float) override { m_log->push_back(m_id); }
  Tick* clone() const override { return create(getDuration(), m_id, m_log); }

 private:
  int m_id = 0;
  std::vector<int>* m_log = nullptr;
};

// Many targets finishing on different frames and starting again, as a battle's effects do:
// every frame steps the live targets in the order their current actions arrived, each once, and
// a target that ran out of actions and got a new one steps after every older target.
TEST_F(ActionTest, TargetsFinishingAndStartingAgainStepInArrivalOrder) {
  constexpr int kProbes = 120;
  std::vector<Probe*> probes;
  std::vector<int> log;
  std::vector<int> expected;  // the probes with an action, in arrival order
  int serial = 0;
  std::vector<int> idOf(kProbes, -1);
  const auto start = [&](int i) {
    idOf[size_t(i)] = serial++;
    probes[size_t(i)]->runAction(
        Tick::create(float((i * 7 + serial) % 9 + 1) * kFrame, idOf[size_t(i)], &log));
    expected.push_back(i);
  };
  for (int i = 0; i < kProbes; ++i) {
    probes.push_back(addProbe());
    start(i);
  }
  for (int frame = 0; frame < 90; ++frame) {
    log.clear();
    director()->stepFrame(kFrame);
    std::vector<int> expectedIds;
    for (int i : expected) expectedIds.push_back(idOf[size_t(i)]);
    ASSERT_EQ(log, expectedIds) << "frame " << frame;
    // The finished ones leave the order; some start again at its end, some stay idle a frame.
    std::vector<int> finished;
    std::erase_if(expected, [&](int i) {
      const bool done = probes[size_t(i)]->numberOfRunningActions() == 0;
      if (done) finished.push_back(i);
      return done;
    });
    for (int i : finished)
      if ((i + frame) % 3 != 0) start(i);
    for (int i = 0; i < kProbes; ++i)
      if ((i + frame) % 3 == 0 && probes[size_t(i)]->numberOfRunningActions() == 0 &&
          std::find(finished.begin(), finished.end(), i) == finished.end())
        start(i);
  }
}

TEST_F(ActionTest, ManagerRefusesBadAdditions) {
  ActionManager* manager = director()->getActionManager();
  Probe* p = addProbe();
  Probe* q = addProbe();
  Action* move = MoveBy::create(0.5f, Vec2(30, 0));
  p->runAction(move);
  {
    kv::test::LogCapture refusals;
    manager->addAction(move, q, false);  // already running on p
    manager->addAction(nullptr, q, false);
    manager->addAction(MoveBy::create(1, Vec2()), nullptr, false);
    EXPECT_EQ(refusals.linesAt(LogLevel::Error).size(), 3u);
    EXPECT_TRUE(refusals.containsAt(LogLevel::Error, "already running"));
  }
  EXPECT_EQ(q->numberOfRunningActions(), 0u);
  EXPECT_EQ(p->numberOfRunningActions(), 1u);
  manager->removeAction(nullptr);
  manager->removeAction(MoveBy::create(1, Vec2()));  // never added
  manager->removeActionByTag(77, q);
  manager->pauseTarget(q);
  EXPECT_FALSE(manager->isTargetPaused(q));  // no actions, nothing to pause
  frames(30);
  EXPECT_EQ(p->getPosition().x, 30);
}

TEST_F(ActionTest, ActionReferencesAreBalanced) {
  Probe* p = addProbe();
  RefPtr<Action> held(MoveBy::create(0.2f, Vec2(1, 0)));
  // Without this, a pool release could fall between the two readings and look like a reference
  // dropped by the manager.
  AutoreleasePool::getInstance().drain();  // only our own references are left
  const uint32_t before = held->getReferenceCount();
  const uint32_t nodeBefore = p->getReferenceCount();
  p->runAction(held.get());
  EXPECT_EQ(held->getReferenceCount(), before + 1);
  EXPECT_EQ(p->getReferenceCount(), nodeBefore + 1);  // the running action holds its node
  // 12 frames are 0.2 s, so the action has finished by itself and both references are given back.
  frames(12);
  EXPECT_EQ(held->getReferenceCount(), before);
  EXPECT_EQ(p->getReferenceCount(), nodeBefore);
  EXPECT_EQ(held->getTarget(), nullptr);
  EXPECT_EQ(held->getOriginalTarget(), p);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST_F(ActionTest, RemoveAllActionsReachesEveryTarget) {
  std::vector<Probe*> nodes;
  for (int i = 0; i < 5; ++i) {
    nodes.push_back(addProbe());
    nodes.back()->runAction(kv::MoveBy::create(1, kv::Vec2(1, 0)));
    nodes.back()->runAction(kv::RotateBy::create(1, 10));
  }
  // No frame has been stepped since the one-second actions were added, so only this call can bring
  // the counts to 0.
  director()->getActionManager()->removeAllActions();
  for (Probe* p : nodes) EXPECT_EQ(p->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace kv::test
