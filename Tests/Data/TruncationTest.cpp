// Every sample file, cut at every length and with every byte forged, must fail cleanly or parse;
// never read outside its buffer (run under the asan preset to prove the second half).
#include <gtest/gtest.h>

#include <functional>

#include "Base/Log.h"
#include "Data/CatalogueFile.h"
#include "Data/ConfigFile.h"
#include "Data/SaveFile.h"
#include "Data/ScriptFile.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "Data/TextFile.h"
#include "DataTestSupport.h"
#include "LogCapture.h"

namespace {

struct Sample {
  const char* name;
  std::vector<uint8_t> bytes;
  bool trailer;
  DigestKind kind;
  std::function<bool(const std::vector<uint8_t>&)> parse;
};

std::vector<uint8_t> sampleSave() {
  SaveImage s;
  s.kills = {{1, 4}, {5, 9}};
  s.passedChapters = {1};
  s.selectedShips = {100, 102};
  s.boughtWeapons = {2, 3};
  s.stages = {{1, 1, 3, 2}, {2, 1, 0, 0}};
  s.freeModeStages = {{1, 2, 3, 1}};
  UnitSaveData u;
  u.shipId = 102;
  u.weaponsA = {1};
  u.weaponsB = {3};
  u.hpLevel = 2;
  s.units = {u, u};
  s.reservedList = {7};
  s.identity[2] = "device";
  std::vector<uint8_t> out;
  writeSaveFile(s, out);
  return out;
}

std::vector<Sample> samples() {
  std::vector<Sample> out;
  auto add = [&](const char* name, std::vector<uint8_t> bytes, bool trailer, DigestKind kind, auto parse) {
    if (!bytes.empty()) out.push_back({name, std::move(bytes), trailer, kind, parse});
  };
  add("config", sampleFile("data/config.bin"), true, DigestKind::Scrambled, [](const std::vector<uint8_t>& b) {
    std::vector<ConfigRecord> r;
    std::string e;
    return parseConfigFile(b, r, e);
  });
  add("catalogue", sampleFile("data/stage.bin"), true, DigestKind::Plain, [](const std::vector<uint8_t>& b) {
    Catalogue c;
    std::string e;
    return parseCatalogueFile(b, c, e);
  });
  add("story", sampleFile("data/story1.bin"), true, DigestKind::Plain, [](const std::vector<uint8_t>& b) {
    StoryFile s;
    std::string e;
    return parseStoryFile(b, s, e);
  });
  add("script", sampleFile("data/script/script1.bin"), true, DigestKind::Plain, [](const std::vector<uint8_t>& b) {
    ScriptFile s;
    std::string e;
    return parseScriptFile(b, s, e);
  });
  add("text", sampleFile("data/text.bin"), false, DigestKind::Plain, [](const std::vector<uint8_t>& b) {
    TextFile t;
    std::string e;
    return parseTextFile(b.data(), b.size(), t, e);
  });
  add("notice", sampleFile("data/notice.bin"), false, DigestKind::Plain, [](const std::vector<uint8_t>& b) {
    return TextData::GetInstance()->LoadNoticeData(b.data(), b.size());
  });
  add("save", sampleSave(), true, DigestKind::Scrambled, [](const std::vector<uint8_t>& b) {
    SaveImage s;
    std::string e;
    return parseSaveFile(b, s, e);
  });
  return out;
}

class SampleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    all = samples();
    if (all.size() < 7) GTEST_SKIP() << "the content build has not run";
  }
  // Thousands of refusals are expected here; on standard error they would only bury a failure.
  kv::test::LogCapture m_refusals;
  std::vector<Sample> all;
};

TEST_F(SampleFiles, WholeFilesParse) {
  for (const Sample& s : all) EXPECT_TRUE(s.parse(s.bytes)) << s.name;
}

TEST_F(SampleFiles, EveryCutFailsCleanly) {
  for (const Sample& s : all) {
    for (size_t length = 0; length < s.bytes.size(); ++length) {
      // Cut as it lies (the trailer no longer verifies), and with the body cut and a forged
      // trailer, which drives the bounded reader into every field boundary.
      std::vector<uint8_t> cut(s.bytes.begin(), s.bytes.begin() + static_cast<long>(length));
      EXPECT_FALSE(s.parse(cut)) << s.name << " cut to " << length;
      if (s.trailer && length < s.bytes.size() - 64) {
        std::vector<uint8_t> forged(s.bytes.begin(), s.bytes.begin() + static_cast<long>(length));
        appendTrailer(forged, s.kind);
        EXPECT_FALSE(s.parse(forged)) << s.name << " body cut to " << length;
      }
    }
  }
}

TEST_F(SampleFiles, ForgedBytesNeverBreakTheParser) {
  for (const Sample& s : all) {
    size_t body = s.bytes.size() - (s.trailer ? 64 : 0);
    for (size_t pos = 0; pos < body; ++pos) {
      for (uint8_t value : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x7F)}) {
        std::vector<uint8_t> forged = s.bytes;
        forged[pos] = value;
        if (s.trailer) retrailer(forged, s.kind);
        s.parse(forged);  // either result is fine; the sanitizers watch the reads
      }
    }
  }
}

}  // namespace
