#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/Random.h"

namespace {

// The game's generator must replay the C library's drand48 exactly, for any seed.
TEST(Random48, MatchesDrand48ForEverySeed) {
  for (long seed : {0L, 1L, 42L, 1700000000L, 0xFFFFFFFFL}) {
    kv::Random48 ours(static_cast<uint64_t>(seed));
    srand48(seed);
    for (int i = 0; i < 1000; ++i) {
      ASSERT_EQ(ours.nextDouble(), drand48()) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(Random48, EngineGeneratorIsSeparate) {
  kv::seedRandom(7);
  const double first = kv::random01();
  kv::seedRandom(7);
  for (int i = 0; i < 10; ++i) kv::engineRandom().nextDouble();
  EXPECT_EQ(kv::random01(), first);
}

}  // namespace

namespace {

// The launch re-seeds from the clock; a fixed launch seed makes that re-seed take it instead.
TEST(Random48, LaunchSeedOverrideWinsOverTheClock) {
  kv::setLaunchSeedOverride(1234);
  kv::seedRandomForLaunch();
  const double first = kv::random01();
  kv::seedRandom(999);
  kv::seedRandomForLaunch();
  EXPECT_EQ(kv::random01(), first);
  kv::Random48 reference(1234);
  EXPECT_EQ(first, reference.nextDouble());
  kv::setLaunchSeedOverride(std::nullopt);
}

}  // namespace
