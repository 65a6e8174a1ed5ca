// Counts heap allocations for the benchmarks that report allocations per frame or per update.
// Linking kv_bench_support replaces the global operator new/delete of the whole program; the
// count covers every thread.
#pragma once

#include <cstdint>

namespace kv::bench {

// Allocations made through operator new (any form) since the program started.
uint64_t allocationCount();

}  // namespace kv::bench
