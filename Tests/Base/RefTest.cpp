// Reference counting and the frame's autorelease pool: what every scene object's lifetime and
// every "remove myself from my own callback" case rests on.

#include "Base/Ref.h"

#include <gtest/gtest.h>

#include <functional>

#include "Base/Log.h"
#include "LogCapture.h"

namespace {

struct Tracked : kv::Ref {
  explicit Tracked(int* alive) : alive(alive) { ++*alive; }
  ~Tracked() override {
    --*alive;
    if (onDestroy) onDestroy();
  }
  int* alive;
  std::function<void()> onDestroy;
};

struct Made : kv::Ref {
  bool init(bool ok, int* alive) {
    m_alive = alive;
    ++*alive;
    return ok;
  }
  ~Made() override { --*m_alive; }
  int* m_alive = nullptr;
};

class RefTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::AutoreleasePool::getInstance().drain(); }
  void TearDown() override { kv::AutoreleasePool::getInstance().drain(); }
  int alive = 0;
};

TEST_F(RefTest, ThePoolReleasesOncePerDrainAndOnlyWhatWasQueuedBeforeIt) {
  auto* a = new Tracked(&alive);
  a->autorelease();
  a->retain();  // a holder keeps it past the drain
  auto* b = new Tracked(&alive);
  b->autorelease();
  // Destroying a hands a new object to the pool: that one belongs to the next drain.
  Tracked* late = nullptr;
  b->onDestroy = [&] {
    late = new Tracked(&alive);
    late->autorelease();
  };
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(a->getReferenceCount(), 1u);
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(kv::AutoreleasePool::getInstance().contains(late));
  EXPECT_EQ(alive, 2);  // a and late
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(alive, 1);
  a->release();
  EXPECT_EQ(alive, 0);
}

TEST_F(RefTest, RefPtrKeepsCountsBalanced) {
  auto* t = new Tracked(&alive);
  {
    kv::RefPtr<Tracked> first(t);
    t->release();  // the creator's reference goes; first holds it now
    EXPECT_EQ(t->getReferenceCount(), 1u);
    kv::RefPtr<Tracked> copy = first;
    EXPECT_EQ(t->getReferenceCount(), 2u);
    kv::RefPtr<Tracked> moved = std::move(copy);
    EXPECT_EQ(t->getReferenceCount(), 2u);
    EXPECT_FALSE(copy);
    const kv::RefPtr<Tracked>& alias = moved;
    moved = alias;  // self-assignment keeps it
    EXPECT_EQ(t->getReferenceCount(), 2u);
    moved.reset();
    EXPECT_EQ(t->getReferenceCount(), 1u);
    const kv::RefPtr<Tracked>& firstAlias = first;
    first = firstAlias;
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST_F(RefTest, CreateHandsTheObjectToThePoolOrFreesItWhenInitFails) {
  EXPECT_EQ(kv::createAutoreleased<Made>(false, &alive), nullptr);
  EXPECT_EQ(alive, 0);
  Made* m = kv::createAutoreleased<Made>(true, &alive);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(kv::AutoreleasePool::getInstance().contains(m));
  EXPECT_EQ(alive, 1);
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(alive, 0);
}

// The count only reaches 0 on the way to delete, so a release that finds 0 releases an object
// that is gone or going: here, one that lets go of itself in its own destructor.
TEST_F(RefTest, AReleaseOfAnObjectWithNoReferencesIsABrokenInvariant) {
  auto releaseInItsDestructor = [] {
    int count = 0;
    auto* t = new Tracked(&count);
    t->onDestroy = [t] { t->release(); };
    t->release();
  };
  if (kv::kInvariantsTrap) {
    EXPECT_DEATH(releaseInItsDestructor(), "invariant broken at .*Ref.cpp");
  } else {
    kv::test::LogCapture logs;
    releaseInItsDestructor();  // deleted once, and the second release refused
    EXPECT_TRUE(logs.containsAt(kv::LogLevel::Assert, "invariant broken at"));
  }
}

}  // namespace
