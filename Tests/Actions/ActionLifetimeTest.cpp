// Removing nodes from inside actions: no use after free, and nothing of a removed node fires.
#include "ActionsTestSupport.h"
#include "Base/Ref.h"
#include "Core/ActionManager.h"

namespace kv::test {
namespace {

using namespace kv;

void drain() { AutoreleasePool::getInstance().drain(); }

TEST_F(ActionTest, RemovalFromInsideACallTable) {
  struct Case {
    const char* what;
    // Builds the case on `node` (child of `parent`); returns the action whose later parts must not run.
    std::function<void(Probe* parent, Probe* node, Probe* witness)> build;
  };
  const Case cases[] = {
      {"the node removes itself in a CallFunc",
       [](Probe*, Probe* node, Probe* witness) {
         node->onCall = [node] { node->removeFromParentAndCleanup(true); };
         node->runAction(Sequence::create(DelayTime::create(0.1f), callOf(node), callOf(witness), nullptr));
       }},
      {"the node removes its parent in a CallFuncN",
       [](Probe* parent, Probe* node, Probe* witness) {
         parent->onCall = [parent] { parent->removeFromParentAndCleanup(true); };
         node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create(parent, callfuncN_selector(Probe::callN)),
                                          callOf(witness), nullptr));
       }},
      {"RemoveSelf in a sequence",
       [](Probe*, Probe* node, Probe* witness) {
         node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), callOf(witness), nullptr));
       }},
      {"removal inside a Repeat inside a Spawn",
       [](Probe*, Probe* node, Probe* witness) {
         node->onCall = [node] { node->removeFromParentAndCleanup(true); };
         node->runAction(Spawn::create(Repeat::create(Sequence::create(DelayTime::create(0.1f), callOf(node), callOf(witness), nullptr), 3),
                                       MoveBy::create(1, Vec2(1, 1)), nullptr));
       }},
      {"removal inside RepeatForever",
       [](Probe*, Probe* node, Probe* witness) {
         node->onCall = [node] { node->removeFromParentAndCleanup(true); };
         node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), callOf(node), callOf(witness), nullptr)));
       }},
  };
  for (const Case& c : cases) {
    bool nodeGone = false, parentGone = false;
    Probe* parent = addProbe();
    Probe* node = addProbe(parent);
    RefPtr<Probe> witness(Probe::create());  // outside the tree; counts forbidden calls
    node->destroyed = &nodeGone;
    parent->destroyed = &parentGone;
    c.build(parent, node, witness.get());
    // A second action on the node that would keep firing if the removal missed it.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), callOf(witness.get()), nullptr)));
    const int before = witness->calls;
    frames(6);  // the removal happens on frame 6, after 3 + 3 frames of the second action
    EXPECT_EQ(witness->calls, before + 1) << c.what;  // only the 0.05 s tick on frame 3
    frames(60);
    EXPECT_EQ(witness->calls, before + 1) << c.what;
    EXPECT_TRUE(nodeGone) << c.what;  // freed at the end of its frame, not leaked
    if (!parentGone) parent->removeFromParent();
    drain();
  }
}

TEST_F(ActionTest, AnActionOfALaterNodeNeverFiresAfterItsNodeIsRemovedThatFrame) {
  Probe* killer = addProbe();
  Probe* victim = addProbe();
  bool victimGone = false;
  victim->destroyed = &victimGone;
  killer->onCall = [victim] { victim->removeFromParentAndCleanup(true); };
  killer->runAction(Sequence::create(DelayTime::create(0.1f), callOf(killer), nullptr));
  victim->runAction(Sequence::create(DelayTime::create(0.1f), callOf(victim), nullptr));  // same frame, stepped later
  frames(6);
  EXPECT_TRUE(victimGone);
  EXPECT_EQ(killer->calls, 1);
}

TEST_F(ActionTest, ActionsKeepTheirTargetsAlive) {
  bool gone = false, callerGone = false;
  Probe* p = Probe::create();  // in no tree: after the drain only its action holds it
  p->destroyed = &gone;
  Probe* caller = Probe::create();  // the call's target lives only through the action too
  caller->destroyed = &callerGone;
  int calls = 0;
  caller->onCall = [&calls] { ++calls; };
  director()->getActionManager()->addAction(Sequence::create(DelayTime::create(0.5f), callOf(caller), nullptr), p, false);
  frames(10);
  EXPECT_FALSE(gone);
  EXPECT_FALSE(callerGone);
  frames(20);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(gone);        // the finished action let go of the node...
  EXPECT_TRUE(callerGone);  // ...and of the call's target
}

TEST_F(ActionTest, StoppingFromInsideItsOwnCall) {
  Probe* p = addProbe();
  Probe* witness = addProbe();
  Action* seq = Sequence::create(DelayTime::create(0.1f), callOf(p), callOf(witness), nullptr);
  p->onCall = [p, seq] { p->stopAction(seq); };
  p->runAction(seq);
  frames(20);
  EXPECT_EQ(p->calls, 1);
  EXPECT_EQ(witness->calls, 0);

  // Stop everything and start something new from a call: the new action starts next frame.
  Probe* q = addProbe();
  q->onCall = [q] {
    q->stopAllActions();
    q->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
  };
  q->runAction(Sequence::create(callOf(q), callOf(witness), nullptr));
  q->runAction(MoveBy::create(1, Vec2(0, 100)));
  frames(1);
  EXPECT_EQ(q->getPosition(), Vec2(0, 0));
  EXPECT_EQ(witness->calls, 0);
  frames(6);
  EXPECT_EQ(q->getPosition(), Vec2(6, 0));
}

TEST_F(ActionTest, ActionsAndTheirCallTargetsDieWithTheirLastReference) {
  bool callerGone = false;
  {
    Probe* caller = Probe::create();
    caller->destroyed = &callerGone;
    callOf(caller);  // never run
  }
  EXPECT_FALSE(callerGone);
  drain();
  EXPECT_TRUE(callerGone);
}

}  // namespace
}  // namespace kv::test
