#pragma once
// kvsim's command line:
//
//   kvsim --stage ID [--hard 0|1|2] [--free] [--seed N] [--frames N] [--autopilot]
//         [--orders FILE] [--hash-every N] [--save FILE] [--resources DIR]
//         [--seeds A..B [--jobs N]]
//
// Options take their value as the next word or after '=' ("--seed 7", "--seed=7"); each may be
// given once. Parsing only reads the words; the files are read later. A bad command line is one
// reason line (the program prints it with the usage and exits with status 2).

#include <cstdint>
#include <string>
#include <vector>

namespace kvsim {

inline constexpr int64_t kMaxFrames = 100'000'000;  // about 19 days of battle at 60 frames a second
inline constexpr int64_t kDefaultFrames = 36'000;
inline constexpr int64_t kDefaultHashEvery = 60;
inline constexpr int64_t kMaxSweepSeeds = 100'000;  // seeds in one --seeds sweep
inline constexpr int64_t kMaxJobs = 1024;

struct Options {
  bool help = false;
  int stage = 0;
  int hardLevel = 1;
  bool freeMode = false;
  uint32_t seed = 1;
  int64_t frames = kDefaultFrames;
  bool autopilot = false;
  std::string orders;  // "" = none
  int64_t hashEvery = kDefaultHashEvery;
  std::string save;       // "" = the new-game values
  std::string resources;  // the folder holding "iphone"; "" = the build's
  // --seeds A..B: the battle once per seed from seedFirst to seedLast (KvsimSweep.h), `jobs`
  // worker processes at a time (0: one per core of the machine). --seed cannot go with it.
  bool sweep = false;
  uint32_t seedFirst = 0;
  uint32_t seedLast = 0;
  int jobs = 0;
};

struct ParseResult {
  bool ok = false;
  Options options;
  std::string error;  // when !ok
};

// The words after the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

// A whole number in [min, max]: optional '-' then decimal digits, nothing else.
bool ParseInteger(const std::string& text, int64_t min, int64_t max, int64_t* out);

}  // namespace kvsim
