// Feeds damaged copies of the real maps (cut short, then damaged by the fuzz replay's mutation
// engine) to the fuzz entry point. A bounded, repeatable run: it passes when nothing crashes or
// trips the sanitizers; what the parser decides about each copy is checked elsewhere.

#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Mutator.h"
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
  fuzz::Mutator mutator(20261223);
  std::vector<fuzz::Bytes> originals;
  for (const char* name : kMaps)
    originals.push_back(test::readFileBytes(test::testdataDir() + "/" + name));
  for (size_t m = 0; m < originals.size(); ++m) {
    SCOPED_TRACE(kMaps[m]);
    ASSERT_FALSE(originals[m].empty());
    for (const fuzz::Bytes& cut : fuzz::evenCuts(originals[m], 60))
      LLVMFuzzerTestOneInput(cut.data(), cut.size());
    for (int i = 0; i < 190; ++i) {
      const fuzz::Bytes copy = mutator.mutate(originals[m], originals);
      LLVMFuzzerTestOneInput(copy.data(), copy.size());
    }
  }
  EXPECT_FALSE(refusals.linesAt(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kv
