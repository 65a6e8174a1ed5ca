#pragma once
// Random sources.
//
// The game draws every random number from one process-wide 48-bit linear congruential generator
// with the drand48 recurrence (x' = (0x5DEECE66D x + 0xB) mod 2^48), so a seeded battle replays
// exactly. Engine internals (particles) use their own generator and never advance the game's.

#include <cstdint>
#include <optional>

namespace kv {

class Random48 {
 public:
  explicit Random48(uint64_t seed = 0) { seed48(seed); }
  // Same state as srand48(seed): high 32 bits = seed, low 16 bits = 0x330E.
  void seed48(uint64_t seed) { m_state = ((seed & 0xFFFFFFFFull) << 16) | 0x330Eull; }
  // Uniform in [0, 1), bit-identical to drand48().
  double nextDouble();
  // Uniform non-negative 31-bit integer, as lrand48().
  int32_t nextInt31();
  uint64_t state() const { return m_state; }
  // Puts the generator back in a state that state() gave (the low 48 bits count); tests use it
  // to set up the draw a behaviour depends on.
  void setState(uint64_t state) { m_state = state & ((1ull << 48) - 1); }

 private:
  uint64_t advance();
  uint64_t m_state = 0;
};

// The game's generator.
Random48& gameRandom();
// The engine's own generator (particles and other effects).
Random48& engineRandom();

// The launch seeds the game's generator from the wall clock; a host (tests, `--seed`) can fix the
// seed instead, so a whole run replays exactly.
void setLaunchSeedOverride(std::optional<uint64_t> seed);
// Seeds the game's generator with the override when one is set, else with the wall-clock seconds.
void seedRandomForLaunch();

// Shorthands on the game's generator.
inline void seedRandom(uint64_t seed) { gameRandom().seed48(seed); }
// Uniform in [0, 1).
inline double random01() { return gameRandom().nextDouble(); }
// Uniform in [-1, 1).
inline double randomMinus1To1() { return gameRandom().nextDouble() * 2.0 - 1.0; }

}  // namespace kv
