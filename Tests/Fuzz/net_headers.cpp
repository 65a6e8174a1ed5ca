// Fuzz target: response header lines as a server may send them, through the parsers the download
// manager acts on. Nothing may read outside the line; an accepted range is always ordered; a
// validator picked from header values is always one a request may carry.

#include <string_view>

#include "FuzzTestSupport.h"
#include "Net/HttpHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  ContentRange range;
  if (parseContentRange(line, range)) {
    KV_FUZZ_CHECK(range.first >= 0 && range.last >= range.first);
    KV_FUZZ_CHECK(range.complete == -1 || range.complete > range.last);
  }
  std::string_view value;
  if (headerValue(line, "etag", value)) {
    KV_FUZZ_CHECK(value.size() <= line.size());
    // The same bytes as tag and as date: whichever is picked must be sendable.
    const std::string picked = pickIfRangeValidator(value, value);
    KV_FUZZ_CHECK(picked.empty() || isIfRangeValidator(picked));
    KV_FUZZ_CHECK(picked.find_first_of("\r\n") == std::string::npos);
  }
  isHeaderBlockEnd(line);
  isStatusLine(line);
  return 0;
}
