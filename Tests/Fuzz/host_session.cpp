// The desktop program's input session reader on arbitrary bytes: never crashes, and a session it
// accepts is written out and read back to the same text.

#include <string>

#include "FuzzTestSupport.h"
#include "InputSession.h"

namespace {

std::string written(const kvhost::InputSession& session) {
  std::string text = kvhost::formatSessionHeader(session.settings);
  for (const kvhost::SessionLine& line : session.lines) text += kvhost::formatSessionLine(line);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const kvhost::SessionReadResult r = kvhost::parseInputSession(text, "fuzz");
  if (!r.ok) {
    KV_FUZZ_CHECK(r.error.rfind("fuzz", 0) == 0);
    return 0;
  }
  const std::string once = written(r.session);
  const kvhost::SessionReadResult again = kvhost::parseInputSession(once, "again");
  KV_FUZZ_CHECK(again.ok);
  KV_FUZZ_CHECK(written(again.session) == once);
  return 0;
}
