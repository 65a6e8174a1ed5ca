// Feeds damaged copies of the real maps (cut short, bytes changed, data blocks garbled) to the
// fuzz entry point. A bounded, repeatable run: it passes when nothing crashes or trips the
// sanitizers; what the parser decides about each copy is checked elsewhere.

#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Random.h"
#include "TmxTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kv {
namespace {

const char* const kMaps[] = {
    "rs-tiled/tiled_base64.tmx", "rs-tiled/tiled_base64_gzip.tmx", "rs-tiled/tiled_base64_zlib.tmx", "rs-tiled/tiled_csv.tmx",
    "rs-tiled/tiled_xml.tmx", "tiled-examples/orthogonal-outside.tmx", "tiled-examples/rpg/island.tmx", "tmxlite/maps/platform.tmx",
};

TEST(TmxFuzzSmokeTest, DamagedCopiesOfRealMapsNeverCrash) {
  if (test::testdataDir().empty()) GTEST_SKIP() << "third-party TMX maps not found under " KV_TESTDATA_DIR;
  // The damaged copies are refused on purpose (the capture does what the fuzz set-up does for
  // libFuzzer: it keeps the refusals off standard error).
  test::LogCapture refusals;
  Random48 random(20261223);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random.nextDouble() * double(n)); };
  const char kNasty[] = {'<', '>', '"', '=', ',', '0', '9', 'A', '/', '+', '\0', '\n', '-', '.', '&'};
  for (const char* name : kMaps) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> original = test::readFileBytes(test::testdataDir() + "/" + name);
    ASSERT_FALSE(original.empty());
    for (int i = 0; i <= 60; ++i) {  // cut short at evenly spread places
      size_t n = original.size() * size_t(i) / 60;
      std::vector<uint8_t> cut(original.begin(), original.begin() + n);
      LLVMFuzzerTestOneInput(cut.data(), cut.size());
    }
    for (int i = 0; i < 150; ++i) {  // a few bytes changed, biased to characters that matter
      std::vector<uint8_t> copy = original;
      int changes = 1 + int(pick(4));
      for (int c = 0; c < changes; ++c) {
        uint8_t v = random.nextDouble() < 0.5 ? uint8_t(kNasty[pick(sizeof kNasty)]) : uint8_t(pick(256));
        copy[pick(copy.size())] = v;
      }
      LLVMFuzzerTestOneInput(copy.data(), copy.size());
    }
    for (int i = 0; i < 40; ++i) {  // a run of bytes removed from the middle
      std::vector<uint8_t> copy = original;
      size_t at = pick(copy.size());
      size_t len = std::min(copy.size() - at, 1 + pick(64));
      copy.erase(copy.begin() + at, copy.begin() + at + len);
      LLVMFuzzerTestOneInput(copy.data(), copy.size());
    }
  }
  EXPECT_FALSE(refusals.linesAt(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kv
