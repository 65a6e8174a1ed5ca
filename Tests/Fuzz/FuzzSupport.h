#pragma once
// Shared by the fuzz targets. A target that wants set-up defines LLVMFuzzerInitialize (libFuzzer
// and our replay program both call it once before the first input).

#include <cstddef>
#include <cstdint>

#include "Base/Log.h"

// Stops a run at once, so both libFuzzer and the replay program report the input.
#define KV_FUZZ_CHECK(condition) \
  do {                           \
    if (!(condition)) __builtin_trap(); \
  } while (0)

namespace kv::fuzz {

// Readers log every refusal; thousands of such lines only slow a run down.
inline void quietLogs() {
  setLogSink([](LogLevel, const std::string&) {});
}

}  // namespace kv::fuzz
