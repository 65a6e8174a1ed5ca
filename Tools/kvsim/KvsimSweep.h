#pragma once
// kvsim --seeds A..B: the same stage and options played once per seed, each battle in a worker
// process of its own (forked before anything is loaded, so the game's singletons stay one per
// process), `jobs` workers at a time. Standard output gets one line per seed, in seed order,
// whatever the number of workers:
//
//   end seed=N frames=F outcome=victory|defeat|timeout coins=C ... hash=H   (that seed's end line)
//
// and, once every seed has played, the closing line:
//
//   sweep stage=S hard=H seeds=A..B victories=V defeats=D timeouts=T median_frames=M
//         median_coins=C median_lost=L
//
// A median of an even number of seeds is the mean of the two middle values (it may end in ".5").
// A worker's standard error is passed on when it ends, each line led by "seed N: ". A worker that
// fails (any status but 0, or no end line) ends the sweep: no further seed starts, the running
// ones finish, and the sweep exits with the status of the lowest failing seed, printing no sweep
// line.

#include <cstdint>
#include <string>
#include <vector>

#include "KvsimOptions.h"
#include "KvsimRun.h"

namespace kvsim {

struct SeedResult {
  uint32_t seed = 0;
  int64_t frames = 0;
  std::string outcome;
  int64_t coins = 0;
  int64_t lost = 0;
  std::string fields;  // the end line after "end "
};

// Reads a run's "end ..." line; false when the line is not one or lacks a field.
bool ReadEndLine(const std::string& line, SeedResult* result);
std::string Median(std::vector<int64_t> values);
std::string SeedLine(const SeedResult& result);
// `results` in seed order, one per seed of the options' sweep.
std::string SweepLine(const Options& options, const std::vector<SeedResult>& results);

// The number of workers the options ask for: --jobs, else the machine's cores; never more than
// the seeds.
int SweepJobs(const Options& options);

// Plays the sweep from inputs PrepareRun accepted; the exit status.
int RunSweep(const Options& options, const RunInputs& inputs);

}  // namespace kvsim
