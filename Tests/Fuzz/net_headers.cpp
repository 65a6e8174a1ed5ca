// Fuzz target: response header lines as a server may send them, through the parsers the download
// manager acts on. Nothing may read outside the line; a parsed range start is never below -1.

#include <string_view>

#include "FuzzSupport.h"
#include "Net/HttpHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  KV_FUZZ_CHECK(parseContentRangeStart(line) >= -1);
  isHeaderBlockEnd(line);
  isStatusLine(line);
  return 0;
}
