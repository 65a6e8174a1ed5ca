/*
 * Checks who a notification reaches, in what order, and how long a registration keeps its target
 * alive. Observers append their name and whether an object came with the call to the fixture's
 * log, and may then run an action that changes the centre in the middle of a post. The centre is a
 * singleton shared by all the tests, so each one must remove what it registered, and TearDown
 * checks that the count is back to zero.
 */
#include "Core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/Ref.h"

namespace {

struct Observer : kv::Ref {
  Observer(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  ~Observer() override { kv::NotificationCenter::getInstance()->removeAllObservers(this); }
  // Logs first and acts second, so whatever the action sets off is logged after this entry.
  void onNote(kv::Ref* object) {
    log.push_back(name + (object ? ":obj" : ":none"));
    lastObject = object;
    if (action) action();
  }
  // Refers to the fixture's log, so the observer must not be called once the fixture is gone.
  std::vector<std::string>& log;
  std::string name;
  kv::Ref* lastObject = nullptr;
  std::function<void()> action;
};

// Serves only as an object to filter by; its identity is all that matters.
struct Thing : kv::Ref {};

using Log = std::vector<std::string>;

struct NotificationCenterTest : ::testing::Test {
  kv::NotificationCenter* center = kv::NotificationCenter::getInstance();
  Log log;
  // The caller owns the one reference that `new` gives and must release it.
  Observer* make(const std::string& name) { return new Observer(log, name); }
  void observe(Observer* o, const char* note, kv::Ref* object = nullptr) {
    center->addObserver(o, notification_selector(Observer::onNote), note, object);
  }
  void TearDown() override {
    EXPECT_EQ(center->observerCount(), 0u) << "a test left observers behind";
  }
};

TEST_F(NotificationCenterTest, DeliveryOrderNamesAndObjectFilters) {
  kv::RefPtr<Thing> unitA(new Thing), unitB(new Thing);
  // The RefPtr took a reference of its own, so releasing the one from `new` leaves it the sole
  // owner. The observers below are handled in the same way.
  unitA->release();
  unitB->release();
  kv::RefPtr<Observer> any(make("any")), onlyA(make("onlyA")), other(make("other"));
  any->release();
  onlyA->release();
  other->release();
  observe(onlyA.get(), "UnitDead", unitA.get());
  observe(any.get(), "UnitDead");
  observe(any.get(), "UnitDead");  // duplicate (target, name): ignored
  observe(other.get(), "UpdateCoin");

  // onlyA is filtered to unitA and is skipped; `any` was registered without an object and hears
  // every post of the name.
  center->postNotification("UnitDead", unitB.get());
  EXPECT_EQ(log, (Log{"any:obj"}));
  log.clear();
  center->postNotification("UnitDead", unitA.get());
  EXPECT_EQ(log, (Log{"onlyA:obj", "any:obj"}));  // registration order
  log.clear();
  // Nothing posted: a filtered observer receives its registered object.
  onlyA->lastObject = nullptr;
  center->postNotification("UnitDead");
  EXPECT_EQ(log, (Log{"onlyA:obj", "any:none"}));
  EXPECT_EQ(onlyA->lastObject, unitA.get());
  log.clear();
  center->postNotification("UpdateCoin");
  center->postNotification("NoSuchName");
  EXPECT_EQ(log, (Log{"other:none"}));

  // One registration, not two, which confirms that the duplicate was dropped.
  EXPECT_EQ(center->removeAllObservers(any.get()), 1);
  EXPECT_EQ(center->removeAllObservers(onlyA.get()), 1);
  center->removeObserver(other.get(), "UpdateCoin");
  // Removal by name has already taken the only entry, so nothing is left to count.
  EXPECT_EQ(center->removeAllObservers(other.get()), 0);
}

TEST_F(NotificationCenterTest, ObserversChangingTheListDuringAPost) {
  kv::RefPtr<Observer> a(make("a")), b(make("b")), c(make("c")), late(make("late"));
  a->release();
  b->release();
  c->release();
  late->release();
  observe(a.get(), "UnitDead");
  observe(b.get(), "UnitDead");
  observe(c.get(), "UnitDead");
  // Runs inside the post, when a has been called and b and c are still to come.
  a->action = [&] {
    center->removeObserver(b.get(), "UnitDead");  // b is not called by this post
    observe(late.get(), "UnitDead");              // late waits for the next post
    center->removeObserver(a.get(), "UnitDead");  // a removes itself
  };
  center->postNotification("UnitDead");
  EXPECT_EQ(log, (Log{"a:none", "c:none"}));
  log.clear();
  // a is gone, so its action does not run again, and `late` follows c because it registered after
  // it.
  center->postNotification("UnitDead");
  EXPECT_EQ(log, (Log{"c:none", "late:none"}));
  center->removeAllObservers(c.get());
  center->removeAllObservers(late.get());
}

// Each registration holds its target, so an observer whose owners let go without removing it is
// never called after being freed: it lives until it is removed, then until the frame ends.
TEST_F(NotificationCenterTest, ARegistrationKeepsItsTargetAliveUntilRemoved) {
  // Reports its own destruction through a flag outside the object, which can still be read after
  // the object is freed.
  struct Counted : kv::Ref {
    Counted(int* calls, bool* destroyed) : calls(calls), destroyed(destroyed) {}
    ~Counted() override { *destroyed = true; }
    void onNote(kv::Ref*) { ++*calls; }
    int* calls;
    bool* destroyed;
  };
  const struct {
    const char* what;
    bool removeByName;
  } cases[] = {{"removeObserver", true}, {"removeAllObservers", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    bool destroyed = false;
    auto* o = new Counted(&calls, &destroyed);
    center->addObserver(o, notification_selector(Counted::onNote), "UnitDead", nullptr);
    center->addObserver(o, notification_selector(Counted::onNote), "UnitDead",
                        nullptr);  // kept once
    o->release();                  // its owner forgets it without removing it
    // Fatal on failure, because the rest of the loop goes on using `o`.
    ASSERT_FALSE(destroyed);
    center->postNotification("UnitDead");
    EXPECT_EQ(calls, 1);
    if (c.removeByName) {
      center->removeObserver(o, "UnitDead");
    } else {
      EXPECT_EQ(center->removeAllObservers(o), 1);
    }
    EXPECT_FALSE(destroyed);  // handed to the pool: valid until the frame ends
    EXPECT_FALSE(center->hasObserver(o, "UnitDead"));
    kv::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(destroyed);
    // `o` is freed by now; the count staying at 1 shows that no entry still points to it.
    center->postNotification("UnitDead");
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(NotificationCenterTest, AnObserverMayDropItselfOrAnotherDuringAPost) {
  // Plain pointers, so the references from make() are the test's own and the action can give them
  // up during the post.
  Observer* self = make("self");
  Observer* victim = make("victim");
  observe(self, "UnitDead");
  observe(victim, "UnitDead");
  self->action = [&] {
    center->removeAllObservers(victim);  // not called by this post
    victim->release();
    center->removeAllObservers(self);
    // The running lambda is stored inside self, so freeing self here would destroy the function
    // while it executes.
    self->release();  // last outside reference: kept alive until its own call returns
  };
  center->postNotification("UnitDead");
  EXPECT_EQ(log, (Log{"self:none"}));
  // Frees both observers here, while the log they refer to still exists.
  kv::AutoreleasePool::getInstance().drain();
}

TEST_F(NotificationCenterTest, NestedPostsSeeTheSameRules) {
  kv::RefPtr<Observer> outer(make("outer")), inner(make("inner"));
  outer->release();
  inner->release();
  observe(outer.get(), "UpdateCoin");
  observe(inner.get(), "UpdateBuyUnit");
  // The inner post runs to its end within the outer one, so inner is logged before it is removed.
  outer->action = [&] {
    center->postNotification("UpdateBuyUnit");
    center->removeAllObservers(inner.get());
  };
  center->postNotification("UpdateCoin");
  // No observer is left for this name, so the log gains no second "inner".
  center->postNotification("UpdateBuyUnit");
  EXPECT_EQ(log, (Log{"outer:none", "inner:none"}));
  center->removeAllObservers(outer.get());
}

TEST_F(NotificationCenterTest, NullTargetsAndSelectorsAreIgnored) {
  center->addObserver(nullptr, notification_selector(Observer::onNote), "UnitDead", nullptr);
  kv::RefPtr<Observer> o(make("o"));
  o->release();
  // A real target with a null selector must leave no entry either; TearDown's count would reveal
  // one.
  center->addObserver(o.get(), nullptr, "UnitDead", nullptr);
  center->postNotification("UnitDead");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(center->removeAllObservers(nullptr), 0);
}

}  // namespace
