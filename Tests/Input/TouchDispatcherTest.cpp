/*
 * Drives the touch dispatcher with queued touch events and compares the calls its handlers receive
 * with an expected log. The fixture owns a dispatcher, one shared log and the handlers made by
 * add; tap queues a whole gesture and dispatches it, and take hands over the log and empties it.
 * Hooks on the handlers let a test change registrations in the middle of a dispatch. The cases
 * cover asking order, claiming and swallowing, handler lifetime and malformed input.
 */
#include "Input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Base/Ref.h"
#include "LogCapture.h"

namespace {

using kv::TouchPhase;

// A handler that writes "name:event:id" lines into a shared log.
struct Handler : kv::Ref, kv::TargetedTouchDelegate {
  Handler(std::vector<std::string>& log, std::string name, bool claims) : log(log), name(std::move(name)), claims(claims) {}
  bool onTouchBegan(kv::Touch* t) override {
    // Logged before the hook runs, so the line is there whatever the hook changes. claims is read
    // after it, at the time of the call, so a test can flip the answer between touches.
    record("began", t);
    if (onBegan) onBegan(t);
    return claims;
  }
  void onTouchMoved(kv::Touch* t) override { record("moved", t); }
  void onTouchEnded(kv::Touch* t) override {
    record("ended", t);
    // The hook comes last because it may give up the test's reference to this handler; no member
    // is used after it returns.
    if (onEnded) onEnded(t);
  }
  void onTouchCancelled(kv::Touch* t) override { record("cancelled", t); }
  void record(const char* what, kv::Touch* t) { log.push_back(name + ":" + what + ":" + std::to_string(t->getID())); }

  std::vector<std::string>& log;
  std::string name;
  bool claims;
  std::function<void(kv::Touch*)> onBegan;
  std::function<void(kv::Touch*)> onEnded;
};

// Logs the size of the batch and the ID of its first touch: "all:began:1:1" is one touch, with ID
// 1. The batch must not be empty, since t[0] is read.
struct AllAtOnce : kv::Ref, kv::StandardTouchDelegate {
  explicit AllAtOnce(std::vector<std::string>& log) : log(log) {}
  void onTouchesBegan(const std::vector<kv::Touch*>& t) override { record("began", t); }
  void onTouchesMoved(const std::vector<kv::Touch*>& t) override { record("moved", t); }
  void onTouchesEnded(const std::vector<kv::Touch*>& t) override { record("ended", t); }
  void onTouchesCancelled(const std::vector<kv::Touch*>& t) override { record("cancelled", t); }
  void record(const char* what, const std::vector<kv::Touch*>& t) {
    log.push_back(std::string("all:") + what + ":" + std::to_string(t.size()) + ":" + std::to_string(t[0]->getID()));
  }
  std::vector<std::string>& log;
};

struct TouchDispatcherTest : ::testing::Test {
  // Unregisters the handlers before giving up the references that add kept, so the dispatcher
  // holds none of them when they are released.
  ~TouchDispatcherTest() override {
    dispatcher.removeAllDelegates();
    for (Handler* h : handlers) h->release();
  }
  // The reference from new stays with the fixture until its destructor. A handler made here
  // therefore remains a valid object after removeDelegate, and a test must not release it itself.
  Handler* add(const std::string& name, int priority, bool swallows, bool claims = true) {
    auto* h = new Handler(log, name, claims);
    handlers.push_back(h);
    dispatcher.addTargetedDelegate(h, priority, swallows);
    return h;
  }
  // Both phases go through a single dispatch, so a change that waits for the end of a dispatch
  // shows up only at the next tap.
  void tap(int id, kv::Vec2 p = {10, 10}) {
    dispatcher.queueTouchEvent(TouchPhase::Began, id, p);
    dispatcher.queueTouchEvent(TouchPhase::Ended, id, p);
    dispatcher.dispatchQueuedEvents();
  }
  // Leaves the log empty, so each check sees just the lines written since the previous one.
  std::vector<std::string> take() { return std::exchange(log, {}); }

  kv::TouchDispatcher dispatcher;
  std::vector<std::string> log;
  std::vector<Handler*> handlers;
};

using Log = std::vector<std::string>;

// Every handler declines, so all four are asked and no "ended" line follows. -130 comes before
// -128, and of the two at -130 the later one, button, goes first.
TEST_F(TouchDispatcherTest, OrderIsAscendingPriorityThenLatestRegisteredFirst) {
  add("menu", -128, false, false);
  add("dialog", -130, false, false);
  add("map", 0, false, false);
  add("button", -130, false, false);  // same priority as the dialog, registered later
  tap(1);
  EXPECT_EQ(take(), (Log{"button:began:1", "dialog:began:1", "menu:began:1", "map:began:1"}));
}

TEST_F(TouchDispatcherTest, SwallowingAndClaimsTable) {
  struct Case {
    const char* what;
    bool firstClaims, firstSwallows;
    Log expected;
  };
  const Case cases[] = {
      {"claim and swallow: nobody else sees the gesture", true, true,
       {"first:began:1", "first:ended:1"}},
      {"claim without swallowing: both claimants follow it", true, false,
       {"first:began:1", "second:began:1", "first:ended:1", "second:ended:1"}},
      {"no claim: a swallowing handler that declines hides nothing", false, true,
       {"first:began:1", "second:began:1", "second:ended:1"}},
  };
  for (const Case& c : cases) {
    // A fresh dispatcher and log for each row, so no claim or registration carries over to the
    // next.
    kv::TouchDispatcher d;
    Log log;
    kv::RefPtr<Handler> first(new Handler(log, "first", c.firstClaims));
    kv::RefPtr<Handler> second(new Handler(log, "second", true));
    // Drops the reference from new and leaves the RefPtr as the owner, next to whatever the
    // dispatcher holds.
    first->release();
    second->release();
    d.addTargetedDelegate(first.get(), -10, c.firstSwallows);
    d.addTargetedDelegate(second.get(), 0, false);
    d.queueTouchEvent(TouchPhase::Began, 1, {1, 1});
    d.queueTouchEvent(TouchPhase::Ended, 1, {1, 1});
    d.dispatchQueuedEvents();
    EXPECT_EQ(log, c.expected) << c.what;
    // Locals die in reverse order, so the RefPtrs and the log go before d. Emptying d first means
    // it has no handlers left by then.
    d.removeAllDelegates();
  }
}

TEST_F(TouchDispatcherTest, OnlyClaimantsGetMovedEndedAndCancelledPerTouch) {
  Handler* left = add("left", 0, true);
  left->claims = true;
  Handler* right = add("right", -1, true, false);
  // right is asked first and declines touch 1; claims touch 2 after flipping its mind.
  dispatcher.queueTouchEvent(TouchPhase::Began, 1, {1, 1});
  // Dispatched on its own so that right declines touch 1 before its answer changes. Queued
  // together, both touches would meet the new answer.
  dispatcher.dispatchQueuedEvents();
  right->claims = true;
  dispatcher.queueTouchEvent(TouchPhase::Began, 2, {5, 5});
  dispatcher.queueTouchEvent(TouchPhase::Moved, 1, {2, 3});
  dispatcher.queueTouchEvent(TouchPhase::Moved, 2, {6, 6});
  dispatcher.queueTouchEvent(TouchPhase::Cancelled, 2, {6, 6});
  dispatcher.queueTouchEvent(TouchPhase::Ended, 1, {4, 4});
  dispatcher.dispatchQueuedEvents();
  // Claims are kept per touch: left follows touch 1 and right follows touch 2. right swallows
  // touch 2, so left is not even asked about it.
  EXPECT_EQ(take(), (Log{"right:began:1", "left:began:1", "right:began:2", "left:moved:1", "right:moved:2",
                         "right:cancelled:2", "left:ended:1"}));
  EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, TouchTracksLocations) {
  Handler* h = add("h", 0, true);
  kv::Vec2 start, previous, location, delta;
  h->onEnded = [&](kv::Touch* t) {
    start = t->getStartLocation();
    previous = t->getPreviousLocation();
    location = t->getLocation();
    delta = t->getDelta();
  };
  dispatcher.queueTouchEvent(TouchPhase::Began, 7, {10, 20});
  dispatcher.queueTouchEvent(TouchPhase::Moved, 7, {15, 25});
  dispatcher.queueTouchEvent(TouchPhase::Ended, 7, {18, 21});
  dispatcher.dispatchQueuedEvents();
  EXPECT_EQ(start, kv::Vec2(10, 20));
  EXPECT_EQ(previous, kv::Vec2(15, 25));
  EXPECT_EQ(location, kv::Vec2(18, 21));
  // Measured from the previous point, not from the start: (18 - 15, 21 - 25) = (3, -4).
  EXPECT_EQ(delta, kv::Vec2(3, -4));
}

TEST_F(TouchDispatcherTest, HandlersAddedDuringADispatchJoinAfterIt) {
  Handler* late = nullptr;
  Handler* first = add("first", 0, false);
  first->onBegan = [&](kv::Touch*) {
    if (!late) late = add("late", -50, false);  // would be asked first if it joined at once
  };
  tap(1);
  // late is missing from the "ended" phase too: joining waits for the whole dispatch, not just for
  // the current event.
  EXPECT_EQ(take(), (Log{"first:began:1", "first:ended:1"}));
  tap(2);
  EXPECT_EQ(take(), (Log{"late:began:2", "first:began:2", "late:ended:2", "first:ended:2"}));
}

TEST_F(TouchDispatcherTest, PriorityChangesDuringADispatchApplyAfterIt) {
  Handler* a = add("a", 0, false, false);
  add("b", 10, false, false);
  // Moves a from 0 to 20, behind b at 10. The first tap still runs in the old order; the second
  // asks b first.
  a->onBegan = [&](kv::Touch*) { dispatcher.setPriority(20, a); };
  tap(1);
  EXPECT_EQ(take(), (Log{"a:began:1", "b:began:1"}));
  tap(2);
  EXPECT_EQ(take(), (Log{"b:began:2", "a:began:2"}));
}

TEST_F(TouchDispatcherTest, ARemovedHandlerIsNeverCalledAgainAndMayDieInItsOwnCallback) {
  // Made without add, because the fixture would release it a second time at the end.
  auto* dying = new Handler(log, "dying", true);
  dispatcher.addTargetedDelegate(dying, 0, false);
  add("other", 10, false);
  dying->onEnded = [&](kv::Touch*) {
    dispatcher.removeDelegate(dying);
    dying->release();  // the last reference outside the dispatcher: freed once the call returns
  };
  dispatcher.queueTouchEvent(TouchPhase::Began, 1, {0, 0});
  dispatcher.queueTouchEvent(TouchPhase::Ended, 1, {0, 0});
  // Queued in the same dispatch, after the removal: only other is asked about touch 2, although
  // dying would have claimed it.
  dispatcher.queueTouchEvent(TouchPhase::Began, 2, {0, 0});
  dispatcher.dispatchQueuedEvents();
  EXPECT_EQ(take(), (Log{"dying:began:1", "other:began:1", "dying:ended:1", "other:ended:1", "other:began:2"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingALaterHandlerSilencesItAtOnce) {
  Handler* later = add("later", 10, false);
  Handler* first = add("first", 0, false);
  first->onBegan = [&](kv::Touch*) { dispatcher.removeDelegate(later); };
  tap(1);
  EXPECT_EQ(take(), (Log{"first:began:1", "first:ended:1"}));
  // Comparing by pointer is fine here, as the fixture still holds a reference to later.
  EXPECT_FALSE(dispatcher.isRegistered(later));
}

TEST_F(TouchDispatcherTest, StandardHandlersGetWhatTargetedHandlersDidNotSwallow) {
  AllAtOnce all(log);
  dispatcher.addStandardDelegate(&all, -1000);  // still after every targeted handler
  Handler* h = add("h", 0, true, false);
  tap(1);
  // h swallows only what it claims. Having declined, it lets the whole gesture through; once it
  // claims touch 2, the standard handler gets neither phase.
  EXPECT_EQ(take(), (Log{"h:began:1", "all:began:1:1", "all:ended:1:1"}));
  h->claims = true;
  tap(2);
  EXPECT_EQ(take(), (Log{"h:began:2", "h:ended:2"}));
  // all lives on the stack while the dispatcher belongs to the fixture and outlives it, so it has
  // to be unregistered before the test returns.
  dispatcher.removeDelegate(&all);
}

TEST_F(TouchDispatcherTest, BadHostEventsAreHarmless) {
  add("h", 0, false);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  dispatcher.queueTouchEvent(TouchPhase::Moved, 9, {1, 1});     // never began
  dispatcher.queueTouchEvent(TouchPhase::Ended, 9, {1, 1});
  dispatcher.queueTouchEvent(TouchPhase::Began, 3, {nan, 1});   // dropped
  dispatcher.queueTouchEvent(TouchPhase::Began, 4, {1, 1});
  dispatcher.queueTouchEvent(TouchPhase::Began, 4, {2, 2});     // again: old gesture cancelled
  dispatcher.queueTouchEvent(TouchPhase::Moved, 4, {nan, nan}); // keeps the last good point
  dispatcher.dispatchQueuedEvents();
  // Touches 9 and 3 leave no line. Touch 4 gives the other four: the second Began first cancels
  // the old gesture, and the move with bad coordinates is still reported.
  EXPECT_EQ(take(), (Log{"h:began:4", "h:cancelled:4", "h:began:4", "h:moved:4"}));
  EXPECT_EQ(dispatcher.activeTouchCount(), 1u);
  dispatcher.cancelAllTouches();
  dispatcher.dispatchQueuedEvents();
  EXPECT_EQ(take(), (Log{"h:cancelled:4"}));
  EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, EventsWaitForTheDispatchAndOffDropsOnlyNewGestures) {
  add("h", 0, false);
  dispatcher.queueTouchEvent(TouchPhase::Began, 1, {1, 1});
  EXPECT_TRUE(take().empty());  // queued, not delivered
  dispatcher.dispatchQueuedEvents();
  EXPECT_EQ(take(), (Log{"h:began:1"}));
  dispatcher.setDispatchEvents(false);
  dispatcher.queueTouchEvent(TouchPhase::Began, 2, {1, 1});
  dispatcher.queueTouchEvent(TouchPhase::Moved, 1, {1, 1});
  dispatcher.queueTouchEvent(TouchPhase::Ended, 1, {1, 1});
  dispatcher.queueTouchEvent(TouchPhase::Ended, 2, {1, 1});
  dispatcher.dispatchQueuedEvents();
  // While dispatching is off, touch 2 never starts, so its end has nobody to go to. Touch 1 had
  // begun earlier: its move leaves no line, but its claimant still hears the end.
  EXPECT_EQ(take(), (Log{"h:ended:1"}));
}

TEST(TouchDispatcher, RefusesDelegatesThatAreNotRefs) {
  struct Plain : kv::TargetedTouchDelegate {};
  Plain plain;
  kv::TouchDispatcher d;
  // Has to exist before the call below in order to catch the error that call logs.
  kv::test::LogCapture refusal;
  d.addTargetedDelegate(&plain, 0, true);
  EXPECT_FALSE(d.isRegistered(&plain));
  EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "must be a Ref"));
}

}  // namespace
