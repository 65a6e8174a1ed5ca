// The game writes interval actions of its own on the engine's base class (a screen shake that
// restores the position it started from when it stops). They rely on one shape of calls however
// the action ends: start, updates with t rising to 1 on completion, then exactly one stop, and
// nothing after that stop — also when the action runs inside a composite.

#include <algorithm>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"

namespace {

using kv::test::ActionTest;

// Moves its target while running and puts it back in stop(), as the game's shake does.
class Shake : public kv::ActionInterval {
 public:
  static Shake* create(float duration, std::vector<std::string>* log) {
    auto* a = new Shake();
    a->initWithDuration(duration);
    a->m_log = log;
    a->autorelease();
    return a;
  }
  void startWithTarget(kv::Node* target) override {
    kv::ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_log->push_back("start");
  }
  void update(float t) override {
    if (m_stopped) m_log->push_back("update after stop");
    getTarget()->setPosition(m_start + kv::Vec2(5, 5));
    if (t >= 1) m_log->push_back("update(1)");
  }
  void stop() override {
    if (m_stopped) m_log->push_back("second stop");
    m_stopped = true;
    if (getTarget()) getTarget()->setPosition(m_start);
    m_log->push_back("stop");
    kv::ActionInterval::stop();
  }
  Shake* clone() const override { return create(getDuration(), m_log); }

 private:
  std::vector<std::string>* m_log = nullptr;
  kv::Vec2 m_start;
  bool m_stopped = false;
};

using Log = std::vector<std::string>;

TEST_F(ActionTest, GameIntervalActionsGetOneStopHoweverTheyEnd) {
  enum class Wrap { None, Sequence, Spawn, Repeat, Forever, Ease };
  enum class End { Completes, StopAction, StopAll, Cleanup };
  const Wrap wraps[] = {Wrap::None, Wrap::Sequence, Wrap::Spawn, Wrap::Repeat, Wrap::Forever, Wrap::Ease};
  const End ends[] = {End::Completes, End::StopAction, End::StopAll, End::Cleanup};
  for (Wrap wrap : wraps) {
    for (End end : ends) {
      if (wrap == Wrap::Forever && end == End::Completes) continue;
      SCOPED_TRACE(testing::Message() << "wrap " << int(wrap) << ", end " << int(end));
      Log log;
      kv::RefPtr<kv::test::Probe> node(addProbe());  // read after its removal
      node->setPosition(100, 200);
      kv::FiniteTimeAction* shake = Shake::create(0.5f, &log);
      kv::Action* action = nullptr;
      switch (wrap) {
        case Wrap::None: action = shake; break;
        case Wrap::Sequence: action = kv::Sequence::create(kv::DelayTime::create(0.1f), shake, nullptr); break;
        case Wrap::Spawn: action = kv::Spawn::create(kv::DelayTime::create(0.1f), shake, nullptr); break;
        case Wrap::Repeat: action = kv::Repeat::create(shake, 1); break;
        case Wrap::Forever: action = kv::RepeatForever::create(static_cast<kv::ActionInterval*>(shake)); break;
        case Wrap::Ease: action = kv::EaseIn::create(static_cast<kv::ActionInterval*>(shake), 2.0f); break;
      }
      node->runAction(action);
      frames(end == End::Completes ? 40 : 15);  // stopped while the shake is part way
      switch (end) {
        case End::Completes: break;
        case End::StopAction: node->stopAction(action); break;
        case End::StopAll: node->stopAllActions(); break;
        case End::Cleanup: node->removeFromParentAndCleanup(true); break;
      }
      frames(3);
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log.front(), "start");
      EXPECT_EQ(log.back(), "stop");
      EXPECT_EQ(std::count(log.begin(), log.end(), "stop"), 1);
      EXPECT_EQ(std::count(log.begin(), log.end(), "second stop"), 0);
      EXPECT_EQ(std::count(log.begin(), log.end(), "update after stop"), 0);
      if (end == End::Completes) {
        EXPECT_EQ(log[log.size() - 2], "update(1)");
      }
      EXPECT_EQ(node->getPosition(), kv::Vec2(100, 200)) << "the shake did not put the node back";
    }
  }
}

}  // namespace
