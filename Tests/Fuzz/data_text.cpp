// The text table loader on arbitrary bytes (no trailer): never crashes; the records it keeps
// write back and parse to the same table.
#include "Data/TextData.h"
#include "Data/TextFile.h"
#include "FuzzTestSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TextData::GetInstance()->LoadFromBuffer(std::vector<uint8_t>(data, data + size));
  TextFile file, again;
  std::string error;
  parseTextFile(data, size, file, error);  // whole or not, the kept records are complete
  std::vector<uint8_t> written = writeTextFile(file);
  KV_FUZZ_CHECK(parseTextFile(written.data(), written.size(), again, error));
  KV_FUZZ_CHECK(again.texts == file.texts);
  return 0;
}
