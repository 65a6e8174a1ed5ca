// The configuration loader on arbitrary bytes: never crashes; what parses writes back to a file
// that parses to the same records.
#include "Data/ConfigFile.h"
#include "Data/GameConfigData.h"
#include "data_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::fuzz::asIsAndForged(data, size, DigestKind::Scrambled, [](const std::vector<uint8_t>& file) {
    GameConfigData::GetInstance()->LoadFromBuffer(file);
    std::vector<ConfigRecord> records, again;
    std::string error;
    if (!parseConfigFile(file, records, error)) return;
    std::vector<uint8_t> written = writeConfigFile(records);
    if (written.empty()) return;  // names too long to write back
    KV_FUZZ_CHECK(parseConfigFile(written, again, error));
    KV_FUZZ_CHECK(writeConfigFile(again) == written);
  });
  return 0;
}
