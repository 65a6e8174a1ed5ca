// Running the queue: the loop, the frames delays resume on, and the resume protocol: only the
// callback of the command the script waits on continues it, once, and nothing a callback holder
// keeps past the scene reaches the manager.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Script/ScriptCmd_DelayTime.h"
#include "Script/ScriptDelayTImeNode.h"
#include "Script/ScriptManager.h"
#include "ScriptEngineTestSupport.h"

namespace kv::test {
namespace {

// The tests push commands into a bare manager by hand, start it with ExcuteCmd and move time on
// with step(). A ProbeCmd adds an entry to probe.frames when it runs; built with true it also
// waits and leaves its callback in probe.kept, built with false it lets the script go on.
class ScriptResumeTest : public ScriptTest {};

TEST_F(ScriptResumeTest, ADelayResumesOnItsFrameAndNeverInsideTheCommand) {
  struct Row {
    int frames;
    uint64_t resumesAfter;
  };
  // A delay of zero or fewer frames still costs one frame: 0 and -5 resume after a single step,
  // just as 1 does.
  for (const Row& row : std::vector<Row>{{0, 1}, {1, 1}, {30, 30}, {60, 60}, {-5, 1}}) {
    SCOPED_TRACE(row.frames);
    ScriptManager* manager = bareManager();
    ASSERT_NE(manager, nullptr);
    ScriptProbe probe;
    manager->PushCmd(std::make_unique<ScriptCmd_DelayTime>(row.frames), 8);
    manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
    manager->ExcuteCmd();
    // Checked before any step, so a delay that finished inside its own command would show up here,
    // even in the 0 and -5 rows.
    EXPECT_TRUE(probe.frames.empty());
    EXPECT_TRUE(manager->IsWaiting());
    // For the 30 row this makes 29 steps and the probe must still be silent; the single step below
    // is the 30th and must run it.
    step(int(row.resumesAfter) - 1);
    EXPECT_TRUE(probe.frames.empty());
    step();
    EXPECT_EQ(probe.frames.size(), 1u);
    EXPECT_FALSE(manager->IsWaiting());
  }
}

TEST_F(ScriptResumeTest, TwoDelaysAroundACommandRunItAfterOneSecondAndFinishAfterTwo) {
  ScriptManager* manager = bareManager();
  ASSERT_NE(manager, nullptr);
  ScriptProbe probe;
  manager->PushCmd(std::make_unique<ScriptCmd_DelayTime>(60), 8);
  manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
  manager->PushCmd(std::make_unique<ScriptCmd_DelayTime>(60), 8);
  manager->ExcuteCmd();
  step(59);
  EXPECT_TRUE(probe.frames.empty());
  step();
  EXPECT_EQ(probe.frames.size(), 1u);
  // A command has left the queue by the time it waits, so the queue is empty while the second
  // delay still runs. An empty queue therefore does not mean a finished script; IsWaiting has to
  // be asked as well.
  EXPECT_EQ(manager->GetQueueSize(), 0u);
  // The second delay counts from the frame the probe ran in, so the script still waits at step 60
  // + 59 = 119 and ends at 120.
  step(59);
  EXPECT_TRUE(manager->IsWaiting());
  step();
  EXPECT_FALSE(manager->IsWaiting());
}

TEST_F(ScriptResumeTest, OnlyTheWaitingCommandsCallbackContinuesTheScriptAndOnlyOnce) {
  ScriptManager* manager = bareManager();
  ASSERT_NE(manager, nullptr);
  ScriptProbe probe;
  for (int i = 0; i < 3; ++i) manager->PushCmd(std::make_unique<ProbeCmd>(probe, true));
  manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
  manager->ExcuteCmd();
  ASSERT_EQ(probe.kept.size(), 1u);
  // A second start while the script sleeps does nothing.
  manager->ExcuteCmd();
  EXPECT_EQ(probe.frames.size(), 1u);
  // The next probe runs inside this call, with no step needed, and then waits with a callback of
  // its own.
  probe.kept[0]();
  ASSERT_EQ(probe.kept.size(), 2u);
  // The first callback again, and as a (target, selector) pair: stale.
  probe.kept[0]();
  (probe.kept[0].GetTarget()->*probe.kept[0].GetSelector())();
  EXPECT_EQ(probe.frames.size(), 2u);
  probe.kept[1]();
  // The call above used this callback up. By now the third probe is waiting, and the repeat must
  // not be taken as its answer.
  probe.kept[1]();
  EXPECT_EQ(probe.frames.size(), 3u);  // the third runs and waits, the fourth not reached
  ASSERT_EQ(probe.kept.size(), 3u);
  probe.kept[2]();
  EXPECT_EQ(probe.frames.size(), 4u);
  EXPECT_EQ(manager->GetQueueSize(), 0u);
  // The queue is empty: every callback now does nothing.
  for (const ScriptResume& resume : probe.kept) resume();
  EXPECT_EQ(probe.frames.size(), 4u);
}

// Fires its own callback inside Excute (which commands must not do) and waits.
class EagerCmd : public ScriptCmd {
 public:
  // The callback arrives before the true that asks for a wait, so the manager hears the resume
  // while it is still inside this command.
  bool Excute() override {
    m_callback();
    return true;
  }
};

TEST_F(ScriptResumeTest, ACallbackFiredInsideItsOwnCommandGoesOnWithoutRecursing) {
  ScriptManager* manager = bareManager();
  ASSERT_NE(manager, nullptr);
  ScriptProbe probe;
  manager->PushCmd(std::make_unique<EagerCmd>());
  manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
  manager->ExcuteCmd();
  // Exactly one run: 0 would mean the early callback was lost and the script sleeps for good, 2
  // that the next command was started twice.
  EXPECT_EQ(probe.frames.size(), 1u);
  EXPECT_FALSE(manager->IsWaiting());
}

TEST_F(ScriptResumeTest, TheControlRequestHoldsTheCallbackAsATargetAndASelector) {
  ScriptManager* manager = bareManager();
  ASSERT_NE(manager, nullptr);
  ScriptProbe probe;
  manager->PushCmd(std::make_unique<ProbeCmd>(probe, true));
  manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
  manager->ExcuteCmd();
  ScriptControlManager& control = manager->GetControl();
  control.controlType = 3;
  control.target = probe.kept[0].GetTarget();
  control.callback = probe.kept[0].GetSelector();
  // Firing the request continues the script as calling the resume itself would, and also clears
  // the request: the type goes from 3 back to 0 and the target is let go.
  control.ExcuteCallback();
  EXPECT_EQ(probe.frames.size(), 2u);
  EXPECT_EQ(control.controlType, 0);
  EXPECT_EQ(control.target.get(), nullptr);
}

TEST_F(ScriptResumeTest, LeavingTheSceneCutsEveryHeldCallbackAndFreesTheManager) {
  const int before = ScriptManager::GetLiveCount();
  ScriptProbe probe;
  // Keeps the delay node alive after its scene is gone, so that its callback can still be
  // inspected.
  kv::RefPtr<ScriptDelayTImeNode> delay;
  {
    ScriptManager* manager = bareManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ScriptManager::GetLiveCount(), before + 1);
    manager->PushCmd(std::make_unique<ScriptCmd_DelayTime>(600), 8);
    manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
    manager->ExcuteCmd();
    // The delay node hangs beside the manager under the same parent, so it is found there by its
    // type.
    for (kv::Node* child : manager->getParent()->getChildren())
      if (auto* node = dynamic_cast<ScriptDelayTImeNode*>(child)) delay = node;
    ASSERT_TRUE(delay);
    EXPECT_TRUE(delay->HasCallback());
    ScriptControlManager& control = manager->GetControl();
    control.controlType = 1;
    control.targetId = 4;
    control.target = delay.get();  // any retained target: the request must let it go
    MapLayerHelper::Peek()->removeFromParentAndCleanup(true);
    MapLayerHelper::PurgeInstance();
    // These reads go through a manager that is detached but not yet freed, so they must stay ahead
    // of the step(2) below.
    EXPECT_EQ(control.controlType, 0);
    EXPECT_EQ(control.targetId, -1);
    EXPECT_EQ(control.target.get(), nullptr);
    EXPECT_EQ(manager->GetQueueSize(), 0u);
    EXPECT_EQ(manager->GetUIListSize(), 0u);
  }
  EXPECT_FALSE(delay->HasCallback());
  step(2);
  EXPECT_EQ(ScriptManager::GetLiveCount(), before);
  // As long as the whole 600-frame delay: a delay still tied to the script would have run the
  // probe by now.
  step(600);
  EXPECT_TRUE(probe.frames.empty());
}

TEST_F(ScriptResumeTest, ACallbackKeptPastTheSceneFiresIntoNothing) {
  ScriptProbe probe;
  {
    ScriptManager* manager = bareManager();
    ASSERT_NE(manager, nullptr);
    manager->PushCmd(std::make_unique<ProbeCmd>(probe, true));
    manager->PushCmd(std::make_unique<ProbeCmd>(probe, false));
    manager->ExcuteCmd();
    MapLayerHelper::Peek()->removeFromParentAndCleanup(true);
    MapLayerHelper::PurgeInstance();
  }
  step(2);  // the manager is freed with the frame's pool
  EXPECT_EQ(ScriptManager::GetLiveCount(), 0);
  ASSERT_EQ(probe.kept.size(), 1u);
  // The manager no longer exists, so the call has to end quietly. The count stays at 1, from the
  // run before the scene was left.
  probe.kept[0]();
  EXPECT_EQ(probe.frames.size(), 1u);
}

TEST_F(ScriptResumeTest, EveryCommandPrintsOneTraceLineWithTheFrameScriptIdAndWord) {
  MapLayerHelper* layer = play("delay frames=2\nset_money coins=5\n");
  ASSERT_NE(layer, nullptr);
  step(2);
  std::vector<std::string> lines;
  // Cuts off the frame number, which depends on when the test runs. The prefix is 8 characters
  // long, so the search for a space starts at the number: "script: 12 t.bin 8 delay" leaves "
  // t.bin 8 delay".
  for (const std::string& line : m_trace)
    if (line.rfind("script: ", 0) == 0) lines.push_back(line.substr(line.find(' ', 8)));
  EXPECT_EQ(lines, (std::vector<std::string>{" t.bin 8 delay", " t.bin 34 set_money"}));
}

}  // namespace
}  // namespace kv::test
