// The script file parser on arbitrary bytes: never crashes; what parses writes back canonically.
#include "Data/ScriptFile.h"
#include "data_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::fuzz::asIsAndForged(data, size, DigestKind::Plain, [](const std::vector<uint8_t>& file) {
    ScriptFile script, again;
    std::string error;
    if (!parseScriptFile(file, script, error)) {
      KV_FUZZ_CHECK(script.records.empty());
      return;
    }
    std::vector<uint8_t> written = writeScriptFile(script);
    KV_FUZZ_CHECK(parseScriptFile(written, again, error));
    KV_FUZZ_CHECK(writeScriptFile(again) == written);
  });
  return 0;
}
