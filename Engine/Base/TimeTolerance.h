#pragma once

namespace kv {

// Completion tolerance, in seconds, shared by every timed thing (actions and scheduler timers).
// Times are summed from frame steps in double precision, and summing 1/60 thirty times may land a
// hair below 0.5: a thing counts as due once it is within this much of its time.
constexpr double kTimeEpsilon = 1e-4;

}  // namespace kv
