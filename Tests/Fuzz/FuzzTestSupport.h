#pragma once
// Shared by the fuzz targets. A target that wants set-up defines LLVMFuzzerInitialize (libFuzzer
// and our replay program both call it once before the first input).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Log.h"
#include "Tmx/TmxParser.h"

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

// The files a fuzzed map sees: every external tileset (a ".tsx" name) reads as `tileset`, nothing
// else has bytes, and every name exists, so the parser reaches the tileset and image paths.
// `tileset` must outlive the files (the targets pass a constant).
inline TmxFiles tilesetOnlyFiles(const std::string& tileset) {
  TmxFiles files;
  files.read = [&tileset](const std::string& name) {
    const bool tsx = name.size() > 4 && name.compare(name.size() - 4, 4, ".tsx") == 0;
    return tsx ? std::vector<uint8_t>(tileset.begin(), tileset.end()) : std::vector<uint8_t>{};
  };
  files.exists = [](const std::string&) { return true; };
  return files;
}

}  // namespace kv::fuzz
