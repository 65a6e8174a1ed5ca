// ZIP member reads on arbitrary archive bytes (downloaded archives replace packaged ones): never
// crash, never return more than the size limit. The bytes go through a real file because that is
// what FileUtils reads.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Assets/FileUtils.h"
#include "FuzzTestSupport.h"

namespace {
std::string g_folder, g_archive;

void removeScratch() {
  unlink(g_archive.c_str());
  rmdir(g_folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  char folder[] = "/tmp/kv-fuzz-zip-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_folder = folder;
  g_archive = g_folder + "/archive.zip";
  std::atexit(removeScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_archive.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  // The seeds' member names, so mutations of them reach the member reading code.
  for (const char* member : {"main.scr", "a", "data/x.bin"}) {
    std::vector<uint8_t> bytes = kv::FileUtils::getInstance()->getFileDataFromZip(g_archive, member);
    KV_FUZZ_CHECK(bytes.size() <= kv::FileUtils::kMaxFileSize);
  }
  return 0;
}
