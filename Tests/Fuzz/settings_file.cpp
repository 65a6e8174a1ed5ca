// The settings-store reader on arbitrary bytes: never crashes, and whatever it accepts is written
// back and read again to exactly the same values.

#include "Assets/SettingsFile.h"
#include "FuzzTestSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::SettingsMap values;
  if (!kv::parseSettingsFile(data, size, values)) {
    KV_FUZZ_CHECK(values.empty());
    return 0;
  }
  for (const auto& entry : values) KV_FUZZ_CHECK(!entry.first.empty());
  std::string text = kv::formatSettingsFile(values);
  kv::SettingsMap again;
  KV_FUZZ_CHECK(kv::parseSettingsFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), again));
  KV_FUZZ_CHECK(again == values);
  return 0;
}
