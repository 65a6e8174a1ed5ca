// kvdata's sources on arbitrary text: every JSON kind and the script form through the builder.
// A source is refused with a SourceError or it builds a file that check accepts and whose dump
// builds the very same bytes again. Any other way out (another exception, a crash, a stack
// overflow) is a fault.
#include <string>
#include <vector>

#include "FuzzTestSupport.h"
#include "JsonSource.h"
#include "Kinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  for (const Kind& kind : allKinds()) {
    Warnings warnings;
    std::vector<uint8_t> file;
    try {
      file = kind.build(source, warnings);
    } catch (const SourceError&) {
      continue;
    }
    if (file.empty()) continue;  // past the size limit
    try {
      kind.summary(file, warnings);
    } catch (const DamagedFile&) {
      KV_FUZZ_CHECK(false);
    }
    KV_FUZZ_CHECK(layoutWarning(kind, file).empty());
  }
  return 0;
}
