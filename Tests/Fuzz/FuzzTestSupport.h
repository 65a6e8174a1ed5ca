#pragma once
// Shared by the fuzz targets. A target that wants set-up defines LLVMFuzzerInitialize (libFuzzer
// and our replay program both call it once before the first input).

#include <cstddef>
#include <cstdint>

#include "Base/Log.h"

// Stops a run at once, so both libFuzzer and the replay program report the input.
#define KV_FUZZ_CHECK(condition)        \
  do {                                  \
    if (!(condition)) __builtin_trap(); \
  } while (0)

namespace kv::fuzz {

// Readers log every refusal; thousands of such lines only slow a run down. Every input here is
// bad on purpose, so a refusal is never the finding: libFuzzer and the replay program (CTest's
// fuzz-smoke runs) drop the lines, and a fault shows as a trap (KV_FUZZ_CHECK, KV_ASSERT) or a
// sanitizer report.
inline void quietLogs() {
  setLogSink([](LogLevel, const std::string&) {});
}

}  // namespace kv::fuzz
