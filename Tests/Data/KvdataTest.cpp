// kvdata: sources compile to the shipped bytes, dump then build gives the identical bytes back
// (sample content and generated tables), and bad sources or damaged files get clear errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "Data/CatalogueFile.h"
#include "Data/ConfigFile.h"
#include "Data/SaveFile.h"
#include "Data/ScriptFile.h"
#include "Data/StoryData.h"
#include "Data/TextFile.h"
#include "DataTestUtil.h"
#include "JsonSource.h"
#include "Kinds.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace {

// Dumps the file to source text, builds that text again and expects the same bytes, so anything
// the dump leaves out or rounds shows up as a difference. A failed ASSERT leaves only this helper;
// the calling test goes on.
void expectRoundTrip(const char* kind, const std::vector<uint8_t>& file, const std::string& what) {
  const Kind* k = findKind(kind);
  ASSERT_NE(k, nullptr);
  std::string source = k->dump(file);
  std::vector<uint8_t> rebuilt = k->build(source);
  // Comparing sizes first reports both numbers when they differ. The contents are compared as a
  // plain bool, which keeps a failure from printing whole files.
  ASSERT_EQ(rebuilt.size(), file.size()) << what;
  EXPECT_TRUE(rebuilt == file) << what;
}

TEST(Kvdata, SampleSourcesBuildTheShippedFilesAndRoundTrip) {
  const std::string content = std::string(KV_SOURCE_DIR) + "/Content/data/";
  const struct {
    const char* kind;
    const char* source;
    const char* binary;
  } files[] = {
      {"config", "config.json", "data/config.bin"},     {"catalogue", "catalogue.json", "data/stage.bin"},
      {"text", "text.json", "data/text.bin"},           {"notice", "notice.json", "data/notice.bin"},
      {"story", "story1.json", "data/story1.bin"},      {"script", "script/script1.txt", "data/script/script1.bin"},
  };
  for (const auto& f : files) {
    std::vector<uint8_t> built = findKind(f.kind)->build(kv::test::readFile(content + f.source));
    std::vector<uint8_t> shipped = sampleFile(f.binary);
    // The compiled file is empty when the content build has not run. The comparison is then left
    // out, but the freshly built bytes still go through the round trip.
    if (!shipped.empty()) {
      EXPECT_TRUE(built == shipped) << f.source;
    }
    expectRoundTrip(f.kind, built, f.source);
  }
}

// ---- generated tables ----

struct Gen {
  // The fixed seed makes a failing table come back on the next run. Adding or reordering draws
  // changes all the values generated after that point.
  std::mt19937 rng{20261223};
  // Both bounds are inclusive, and the default range includes negative numbers and zero.
  int i(int lo = -1000, int hi = 100000) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  std::vector<int> list(int max = 4) {
    std::vector<int> out(static_cast<size_t>(i(0, max)));
    for (int& v : out) v = i();
    return out;
  }
  std::string name(int max = 31) {
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string s(static_cast<size_t>(i(0, max)), 'a');
    // The array holds 63 characters and a terminating zero, so sizeof is 64 and the highest index
    // drawn is 62, the underscore. Subtracting only 1 would let the terminator into names.
    for (char& c : s) c = chars[i(0, sizeof chars - 2)];
    return s;
  }
  // Any finite float: the text forms must carry every bit pattern exactly.
  float f() {
    // Draws 32 random bits and reads them as a float, trying again on infinities and NaN. This
    // reaches negative zero, denormals and extreme exponents, which a uniform range would hardly
    // produce.
    for (;;) {
      uint32_t bits = static_cast<uint32_t>(rng());
      float v;
      std::memcpy(&v, &bits, sizeof v);
      if (std::isfinite(v)) return v;
    }
  }
  _SHIP_DATA ship() {
    _SHIP_DATA s;
    s.id = i();
    // With 15 units to a quarter second, a second is 60 units, and the largest value, 4000 * 15 =
    // 60000, is 1000 seconds. Times off this grid are avoided because sources give times in
    // seconds and refuse values such as 0.3.
    s.time = i(0, 4000) * 15;  // whole quarter seconds
    s.extraValue = i();
    s.typeId = i();
    s.hp = i();
    s.speed = i();
    s.buildMoney = i();
    s.freeze = i();
    s.load = i();
    s.weaponsA = list();
    s.weaponsB = list();
    s.expOnKill = i();
    s.coinsOnKill = i();
    s.roleType = i(0, 5);
    s.extra = list();
    return s;
  }
};

TEST(Kvdata, GeneratedTablesRoundTrip) {
  Gen g;
  for (int round = 0; round < 5; ++round) {
    Catalogue c;
    // Starts at 2 because the catalogue builder refuses version 1.
    c.version = g.i(2, 9);
    for (int n = g.i(0, 40); n > 0; --n) {
      _WEAPON_INFO_DATA x;
      x.id = g.i();
      x.kind = g.i();
      x.level = g.i();
      x.load = g.i();
      x.name = g.name();
      x.icon = g.name();
      x.price = g.i();
      x.artIndex = g.i();
      x.extra = g.list();
      // Records are keyed by id, so a repeated random id replaces the earlier record and the table
      // may hold fewer than were drawn. Sources may not use an id twice.
      c.weaponInfos[x.id] = x;
    }
    for (int n = g.i(0, 40); n > 0; --n) {
      _WEAPON_DATA x;
      x.id = g.i();
      x.kind = g.i();
      // A random family id usually matches no generated family; the round trip has to preserve
      // such a dangling reference as it is.
      x.familyId = g.i();
      x.reload = g.i();
      x.multiHit = g.i();
      x.extra = g.list(30);
      c.weapons[x.id] = x;
    }
    for (auto& table : c.properties)
      for (int n = g.i(0, 10); n > 0; --n) {
        _SHIP_PROPERTY_DATA p;
        p.id = g.i();
        p.value = g.i();
        p.cost = g.i();
        table[p.id] = p;
      }
    for (int n = g.i(0, 20); n > 0; --n) {
      _SHIP_TYPE_DATA t;
      t.id = g.i();
      t.image = g.name(26);
      t.isScml = g.i(0, 1) == 1;
      t.icon = g.name();
      t.shopImage = g.name();
      t.role = g.i(0, 3);
      for (auto& l : t.levels) l = g.list(6);
      t.aceThresholds = g.list(3);
      t.killScore = g.i();
      t.extra = g.list();
      c.shipTypes[t.id] = t;
    }
    for (int n = g.i(0, 30); n > 0; --n) {
      _SHIP_DATA s = g.ship();
      c.ships[s.id] = s;
    }
    // Odd counts go to the ship list and even ones to the weapon list: drawing 3 runs n = 3, 2, 1
    // and gives two ship rules and one weapon rule.
    for (int n = g.i(0, 6); n > 0; --n) {
      _SHOP_DATA s;
      s.shopIds = g.list();
      s.id = g.i();
      s.ruleKind = g.i(0, 1);
      s.requirements = g.list();
      (n % 2 ? c.shipShops : c.weaponShops).push_back(s);
    }
    for (int n = g.i(0, 8); n > 0; --n) {
      _STAGEDATA s;
      s.mapName = g.name();
      s.bgmName = g.name();
      s.easyHpPercent = g.i();
      s.oil = g.i();
      s.unlockShips = g.list();
      for (auto* waves : {&s.preBuilt, &s.waves})
        for (int w = g.i(0, 4); w > 0; --w) {
          _WAVEDATA wave;
          wave.waitTime = g.i();
          wave.entrances = g.list();
          for (int u = g.i(0, 6); u > 0; --u) wave.units.push_back(g.ship());
          waves->push_back(wave);
        }
      c.stages[g.i()] = std::move(s);
    }
    expectRoundTrip("catalogue", writeCatalogueFile(c), "catalogue round " + std::to_string(round));

    // The map keeps the keys unique, which the source form requires, and hands the records to the
    // writer in sorted order.
    std::map<std::string, Config_Value> values;
    for (int n = g.i(0, 30); n > 0; --n) {
      Config_Value v;
      // Types 3 and 4 get no payload, so the round trip also covers records outside the integer,
      // float and array types.
      v.type = g.i(0, 4);
      if (v.type == 0) v.intValue = g.i();
      if (v.type == 1) v.floatValue = g.f();
      if (v.type == 2) v.array = g.list(8);
      std::string key = g.name();
      if (!key.empty()) values[key] = v;
    }
    expectRoundTrip("config", writeConfigFile({values.begin(), values.end()}), "config");

    SaveImage save;
    for (int n = g.i(0, 10); n > 0; --n) save.kills[g.i()] = g.i();
    save.exp = g.i();
    save.shipSlots = g.i(-3, 12);
    save.passedChapters = g.list();
    save.boughtWeapons = g.list(20);
    for (int n = g.i(0, 10); n > 0; --n) save.stages.push_back({g.i(), g.i(0, 2), g.i(0, 3), g.i(0, 2)});
    for (int n = g.i(0, 10); n > 0; --n) {
      UnitSaveData u;
      u.shipId = g.i();
      u.weaponsA = g.list();
      u.loadLevel = g.i(0, 5);
      save.units.push_back(u);
    }
    save.reservedList = g.list();
    save.identity[0] = g.name(63);
    std::vector<uint8_t> saveFile;
    ASSERT_TRUE(writeSaveFile(save, saveFile));
    expectRoundTrip("save", saveFile, "save");

    TextFile text;
    // Ids span the whole 32-bit range. The suffix puts a line break, a multi-byte UTF-8 character
    // and double quotes into each text, so that escaping is exercised even when the random part is
    // empty.
    for (int n = g.i(0, 50); n > 0; --n) text.texts[g.i(INT32_MIN, INT32_MAX)] = g.name(200) + "\n\xE2\x9C\x93 \"q\"";
    expectRoundTrip("text", writeTextFile(text), "text");

    StoryFile story;
    story.version = g.i();
    story.headerValue = g.i();
    for (int n = g.i(0, 4); n > 0; --n) {
      ChapterData ch;
      ch.id = g.i();
      ch.requiredStages = g.list();
      ch.roundMap = g.name();
      for (int r = g.i(0, 4); r > 0; --r) {
        RoundData rd;
        rd.id = g.i();
        for (int p = g.i(0, 5); p > 0; --p) {
          MapPotData pot;
          pot.type = g.i(0, 9);
          pot.targetId = g.i();
          pot.picture = g.name();
          pot.anchorX = g.f();
          pot.anchorY = g.f();
          rd.pots.push_back(pot);
        }
        ch.rounds.push_back(rd);
      }
      story.chapters.push_back(ch);
    }
    expectRoundTrip("story", writeStoryFile(story), "story");

    ScriptFile script;
    // Some ids in this range may belong to no command. Such records are written without arguments
    // and must still survive the dump and the build.
    for (int n = g.i(0, 60); n > 0; --n) {
      ScriptRecord r;
      r.id = g.i(-3, 50);
      if (const ScriptCommandInfo* info = scriptCommandInfo(r.id)) {
        for (size_t a = 0; a < info->args.size(); ++a) {
          // The value is filled in every form, whatever kind the argument has, so the writer finds
          // data in the member it picks. Only that member can reach the file.
          ScriptValue v;
          v.i = g.i();
          v.f = g.f();
          v.text = g.name();
          v.list = g.list();
          v.unit = g.ship();
          r.args.push_back(v);
        }
      }
      script.records.push_back(r);
    }
    expectRoundTrip("script", writeScriptFile(script), "script");
  }
}

// ---- errors ----

TEST(Kvdata, BadSourcesNameTheFieldAndTheProblem) {
  const struct {
    const char* kind;
    std::string source;
    const char* expected;
  } cases[] = {
      {"catalogue", R"({"ships": [{"id": 1, "hp": 5, "hpp": 6}]})", "ships[0].hpp: unknown field"},
      {"catalogue", R"({"ships": [{"id": 1}, {"id": 1}]})", "ships[1].id: id 1 is used twice"},
      {"catalogue", R"({"ships": [{"id": 1, "time": 0.3}]})", "ships[0].time: seconds must be"},
      {"catalogue", R"({"ships": [{"id": 4294967296}]})", "ships[0].id: expected a 32-bit integer"},
      {"catalogue", R"({"stages": [{"id": 1, "map": "../x.tmx"}]})", "stages[0].map: \"../x.tmx\" is not a safe"},
      {"catalogue", R"({"weapon_families": [{"name": "a name far longer than thirty-one bytes"}]})",
       "weapon_families[0].name: \"a name far longer than thirty-one bytes\" is 39 bytes"},
      {"catalogue", R"({"version": 1})", "version: must be 2 or more"},
      {"catalogue", "{\n  \"ships\": [\n    {\"id\": 1,}\n  ]\n}", "line 3"},
      {"config", R"({"ACE1_TO_EXP": 1, "ACE1_TO_EXP": 2})", "\"ACE1_TO_EXP\" appears twice"},
      {"config", R"({"BAD KEY": 1})", "BAD KEY: a key name is"},
      {"config", R"({"X": "text"})", "X: expected an integer"},
      {"text", R"({"texts": {"12a": "x"}})", "texts.12a: a text id is a decimal integer"},
      {"text", R"({"marker": 1})", "marker: must be 0"},
      {"save", R"({"units": [{"ship": 1, "level": 3}]})", "units[0].level: unknown field"},
      {"story", R"({"chapters": [{"rounds": [{"pots": [{"picture": "a:b"}]}]}]})",
       "chapters[0].rounds[0].pots[0].picture"},
      {"script", "delay frames=60\n\nbuild_ship unit=1 x=1\n", "line 3: build_ship: missing argument y"},
      {"script", "delay frames=60 extra=1\n", "line 1: extra: unknown argument of delay"},
      {"script", "warp x=1\n", "line 1: unknown command \"warp\""},
      {"script", "camera_jump x=1 y=nan\n", "line 1: y: \"nan\" is not a finite number"},
      {"script", "play_music file=/etc/passwd\n", "line 1: file: \"/etc/passwd\" is not a safe file name"},
      {"script", "unknown id=8\n", "id 8 is a known command"},
  };
  // A build that returns is a failure, and so is an error whose text lacks the fragment. Only
  // SourceError is caught, so another exception type escapes and fails the test.
  for (const auto& c : cases) {
    try {
      findKind(c.kind)->build(c.source);
      ADD_FAILURE() << c.kind << " source built: " << c.source;
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << "got: " << e.what();
    }
  }
}

// Runs the real tool; returns its exit status and standard error.
int runKvdata(const std::string& args, std::string& err) {
  kv::test::ProgramRun r = kv::test::runCommand(std::string(KV_BINARY_DIR) + "/Tools/kvdata/kvdata " + args);
  err = r.err;
  return r.status;
}

// Exit status 1 stands for bad input, either a damaged file or a faulty source, and 2 for a kind
// the tool does not know. Messages must begin the problem with the path of the file concerned.
TEST(Kvdata, ToolReportsDamagedFilesAndNeverLeavesAPartialOutput) {
  std::string tool = std::string(KV_BINARY_DIR) + "/Tools/kvdata/kvdata";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "kvdata is not built";
  kv::test::TempDir dir;
  std::string err;

  std::vector<uint8_t> stage = writeCatalogueFile(Catalogue());
  // One changed bit leaves the length intact but no longer matches the digest in the trailer,
  // which is the message expected below.
  stage[0] ^= 1;
  std::string damaged = (dir / "stage.bin");
  FILE* f = std::fopen(damaged.c_str(), "wb");
  std::fwrite(stage.data(), 1, stage.size(), f);
  std::fclose(f);
  EXPECT_EQ(runKvdata("check catalogue " + damaged, err), 1);
  EXPECT_NE(err.find(damaged + ": damaged catalogue file: digest does not match"), std::string::npos) << err;

  std::string source = (dir / "bad.json");
  f = std::fopen(source.c_str(), "w");
  std::fputs("{\"ships\": [{\"id\": \"one\"}]}", f);
  std::fclose(f);
  std::string output = (dir / "out.bin");
  EXPECT_EQ(runKvdata("build catalogue " + source + " " + output, err), 1);
  EXPECT_NE(err.find(source + ": ships[0].id: expected a 32-bit integer"), std::string::npos) << err;
  // Neither the output nor its ".tmp" neighbour may remain after the failed build. If the tool's
  // temporary name changes, the second check must change with it.
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));

  EXPECT_EQ(runKvdata("dump nothing " + damaged, err), 2);
}

}  // namespace
