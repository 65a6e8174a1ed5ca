#include "RandomDraws.h"

#include <cstdint>

#include "Base/Random.h"

namespace kv::test {

namespace {

constexpr uint64_t kMask = (1ull << 48) - 1;
constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xBull;

// The multiplier is odd, so it has an inverse modulo 2^48; each Newton step doubles the bits
// that are right (a × a ≡ 1 mod 8 to start with).
constexpr uint64_t inverseMultiplier() {
  uint64_t inverse = kMultiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
  return inverse & kMask;
}
static_assert(((inverseMultiplier() * kMultiplier) & kMask) == 1);

}  // namespace

void setUpcomingDraw(int ahead, double u) {
  uint64_t state = static_cast<uint64_t>(u * static_cast<double>(1ull << 48)) & kMask;
  // One step back for the draw itself and one for every draw before it.
  for (int i = 0; i <= ahead; ++i) state = ((state - kIncrement) * inverseMultiplier()) & kMask;
  kv::gameRandom().setState(state);
}

}  // namespace kv::test
