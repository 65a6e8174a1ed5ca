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
