/*
 * Steps a 48-bit state and derives doubles and integers from it, with separate shared generators
 * for game and engine.
 */
#include "Base/Random.h"

#include <ctime>

namespace kv {

uint64_t Random48::advance() {
  // The mask is the mod 2^48; unsigned overflow beyond 64 bits leaves those low bits correct.
  m_state = (0x5DEECE66Dull * m_state + 0xBull) & ((1ull << 48) - 1);
  return m_state;
}

double Random48::nextDouble() {
  // drand48 builds the double from all 48 bits: x / 2^48.
  return static_cast<double>(advance()) / static_cast<double>(1ull << 48);
}

// Keeps the top 31 of 48 bits, so the result is never negative.
int32_t Random48::nextInt31() { return static_cast<int32_t>(advance() >> 17); }

namespace {
std::optional<uint64_t> g_launchSeed;
}  // namespace

void setLaunchSeedOverride(std::optional<uint64_t> seed) { g_launchSeed = seed; }

void seedRandomForLaunch() {
  // An override must be set before this call to take effect.
  gameRandom().seed48(g_launchSeed ? *g_launchSeed : static_cast<uint64_t>(std::time(nullptr)));
}

Random48& gameRandom() {
  static Random48 generator;
  return generator;
}

Random48& engineRandom() {
  static Random48 generator(0x4B56);
  return generator;
}

}  // namespace kv
