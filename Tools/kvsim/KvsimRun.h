#pragma once
// One kvsim run: the content loaded as the loading scene loads it, the battle scene on the null
// backends (the Android phone, a 1280 × 720 headless view), a writable folder of the run's own
// (removed at the end), and battle frames of 1/60 s until the battle stores its result or the
// frame limit is reached. Standard output gets only these lines (logs go to standard error):
//
//   kvsim stage=1 hard=1 free=0 seed=1 autopilot=1 orders=sink.txt
//   event FRAME KIND FIELDS                 every battle event, as the layer reports it
//   hash FRAME HHHHHHHHHHHHHHHH             every N frames, and after the last
//   end frames=F outcome=victory|defeat|timeout coins=C exp=E kills=K lost=L waves=I/N hash=H
//
// Frame 0 is the frame in which the battle scene enters; battle frames count from 1. Orders and
// the autopilot act before their frame is stepped.

#include <cstdint>
#include <string>
#include <vector>

#include "KvsimOptions.h"
#include "KvsimOrders.h"

namespace kvsim {

inline constexpr int kExitRan = 0;
inline constexpr int kExitFailed = 1;  // the battle left its scene without a result
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitNotLoaded = 3;

inline constexpr int kViewWidth = 1280;
inline constexpr int kViewHeight = 720;
inline constexpr size_t kMaxSaveFileBytes = 16 * 1024 * 1024;

// What a run came to, for callers in the same process (the benchmark).
struct RunSummary {
  int64_t frames = 0;   // battle frames stepped
  std::string outcome;  // "victory", "defeat" or "timeout"; empty when the battle did not run
  // Wall-clock seconds the battle frames took (loading left out): read for the report only, the
  // battle never sees a clock.
  double frameSeconds = 0;
  std::string endLine;  // the "end ..." line as printed, without its line end
};

// What a run reads from outside before it loads anything: the orders, the save file's bytes and
// the resource root (absolute).
struct RunInputs {
  std::vector<Order> orders;
  std::vector<uint8_t> save;
  std::string resources;
};

// `programDir` finds the build's resources when the options name none. Run is PrepareRun and
// then PlayRun.
int Run(const Options& options, const std::string& programDir, RunSummary* summary = nullptr);
// Reads and checks the files the options name; kExitRan, or the status after the reason was
// printed on standard error.
int PrepareRun(const Options& options, const std::string& programDir, RunInputs* inputs);
// The battle itself, from inputs PrepareRun accepted.
int PlayRun(const Options& options, const RunInputs& inputs, RunSummary* summary = nullptr);

// The build's resource root seen from the program's folder (build/Tools/kvsim → build/Resources).
std::string DefaultResourceRoot(const std::string& programDir);

}  // namespace kvsim
