// The SAX parser on arbitrary bytes: never crashes, and what it delivers is a well-formed event
// stream (ends match starts, attributes come in pairs, text lengths are right).

#include <cstring>
#include <string>
#include <vector>

#include "Assets/SAXParser.h"
#include "FuzzTestSupport.h"

namespace {

struct Checker : kv::SAXDelegator {
  std::vector<std::string> open;
  void startElement(const char* name, const char** attrs) override {
    KV_FUZZ_CHECK(name && attrs);
    for (const char** a = attrs; *a; a += 2) KV_FUZZ_CHECK(a[1] != nullptr);
    open.emplace_back(name);
  }
  void endElement(const char* name) override {
    KV_FUZZ_CHECK(!open.empty() && open.back() == name);
    open.pop_back();
  }
  void textHandler(const char* text, int length) override {
    KV_FUZZ_CHECK(text && length >= 0 && std::strlen(text) == static_cast<size_t>(length));
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Checker checker;
  kv::SAXParser parser;
  parser.setDelegator(&checker);
  bool ok = parser.parse(reinterpret_cast<const char*>(data), size);
  KV_FUZZ_CHECK(checker.open.empty());
  (void)ok;
  return 0;
}
