#pragma once
// Things that can stand where a reader expects a file and cannot be read as one. They defeat root
// too (a test that only took away permissions would pass as root), so the readers' "exists but
// cannot be read" path is exercised on every machine.

#include <functional>
#include <string>
#include <vector>

namespace kv::test {

struct UnreadableEntry {
  const char* what;
  bool (*make)(const std::string& path);  // false when it could not be made
};

// A socket (open() refuses it), a FIFO with no writer (a blocking open() waits for ever), a folder
// and a link to its own name (open() fails with ELOOP).
const std::vector<UnreadableEntry>& unreadableEntries();

// Runs `run`; if it is still running after a few seconds and something waits to open the FIFO at
// `path`, the FIFO's other end is opened so the wait ends. True when that had to happen: `run`
// blocked on the FIFO, and without the rescue the test would hang instead of failing.
bool blockedOnFifo(const std::string& path, const std::function<void()>& run);

}  // namespace kv::test
