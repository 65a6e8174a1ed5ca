// kvdata: sources compile to the shipped bytes, dump then build gives the identical bytes back
// (sample content, generated tables, every value a file can hold), and bad sources or damaged
// files get clear errors, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "Data/CatalogueFile.h"
#include "Data/ConfigFile.h"
#include "Data/SaveFile.h"
#include "Data/ScriptFile.h"
#include "Data/StoryData.h"
#include "Data/TextFile.h"
#include "DataTestSupport.h"
#include "JsonSource.h"
#include "Kinds.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace {

// check accepts the file without a layout warning, and its dump builds the identical bytes.
void expectRoundTrip(const char* kind, const std::vector<uint8_t>& file, const std::string& what) {
  const Kind* k = findKind(kind);
  // A fatal assertion leaves only this helper, not the test that called it, so the caller goes on
  // to its next file.
  ASSERT_NE(k, nullptr);
  Warnings warnings;
  std::string source;
  std::vector<uint8_t> rebuilt;
  // An exception becomes a failure that prints the source: empty if the check or the dump threw,
  // complete if the build did.
  try {
    checkFile(*k, file, warnings);
    source = k->dump(file);
    rebuilt = k->build(source, warnings);
  } catch (const std::exception& e) {
    FAIL() << what << ": " << e.what() << "\n" << source;
  }
  // The sizes are compared first so that a difference in length is reported as two numbers; the
  // byte comparison after it only says whether the files match.
  ASSERT_EQ(rebuilt.size(), file.size()) << what << "\n" << source;
  EXPECT_TRUE(rebuilt == file) << what << "\n" << source;
  // Only layout warnings count as failures. Generated tables hold random bytes in their name
  // fields, so warnings about names that are not allowed are expected here.
  for (const std::string& w : warnings)
    EXPECT_EQ(w.find("layout"), std::string::npos) << what << ": " << w;
}

// Compiles a source in this process, without the command line tool. The kind must be one findKind
// knows, as its result is used at once; a bad source comes out as a SourceError. Without a
// warnings list the warnings are dropped.
std::vector<uint8_t> build(const char* kind, const std::string& source,
                           Warnings* warnings = nullptr) {
  Warnings ignored;
  return findKind(kind)->build(source, warnings ? *warnings : ignored);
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
    Warnings warnings;
    std::vector<uint8_t> built = build(f.kind, kv::test::readFile(content + f.source), &warnings);
    // The message is evaluated only when the check fails, which means the list has an element and
    // front() is valid.
    EXPECT_TRUE(warnings.empty()) << f.source << ": " << warnings.front();
    std::vector<uint8_t> shipped = sampleFile(f.binary);
    // The compiled sample is empty when the content build has not run; then only this comparison
    // is skipped, and the round trip below still tests the freshly built bytes.
    if (!shipped.empty()) {
      EXPECT_TRUE(built == shipped) << f.source;
    }
    expectRoundTrip(f.kind, built, f.source);
  }
}

// ---- generated tables ----

struct Gen {
  // A fixed seed makes a failure repeatable with the same standard library. Every draw advances
  // the one generator, so adding or moving a draw changes all the values after it.
  std::mt19937 rng{20261223};
  // Both bounds are included. The default range is mostly positive but keeps some negative
  // numbers, so signed fields are exercised as well.
  int i(int lo = -1000, int hi = 100000) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  std::vector<int> list(int max = 4) {
    std::vector<int> out(static_cast<size_t>(i(0, max)));
    for (int& v : out) v = i();
    return out;
  }
  // The default limit of 31 is the longest name a catalogue text field takes: the bad sources
  // below show a 39-byte name refused against it.
  std::string name(int max = 31) {
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string s(static_cast<size_t>(i(0, max)), 'a');
    // The array has 63 characters and a closing NUL, so sizeof is 64 and the last usable index is
    // 62, the underscore.
    for (char& c : s) c = chars[i(0, sizeof chars - 2)];
    return s;
  }
  // Any text a field can hold: every byte but `never` (the NUL, or the byte a mask stores as NUL),
  // so also backslashes, spaces, '#', control characters and bytes that are not UTF-8.
  std::string text(int max = 31, char never = '\0') {
    // The drawn length is an upper bound: a byte equal to `never` is dropped and not drawn again,
    // so the result can come out shorter.
    std::string s;
    for (int n = i(0, max); n > 0; --n) {
      // One draw in four picks from eight awkward bytes, indices 0 to 7: backslash, space, '#',
      // line break and four bytes above 0x7F. The rest come from the whole byte range, which alone
      // would hit these rarely.
      char c = i(0, 3) == 0 ? "\\ #\n\xC3\xE9\xFF\x80"[i(0, 7)] : static_cast<char>(i(0, 255));
      if (c != never) s += c;
    }
    return s;
  }
  // Mostly whole quarter seconds, but any float a file may hold: other fractions, NaN, negatives.
  float seconds() {
    // Draws 3 and 4 give the quarter seconds, from 0 to 1000, which a float holds exactly. The
    // other three cover an arbitrary finite float, NaN and a negative time.
    switch (i(0, 4)) {
      case 0: return f();
      case 1: return std::nanf("");
      case 2: return -0.75f;
      default: return static_cast<float>(i(0, 4000)) * 0.25f;
    }
  }
  // Any finite float: the text forms must carry every bit pattern exactly.
  float f() {
    // Draws 32 random bits and tries again when they form an infinity or a NaN, about once in 256
    // draws. memcpy reads the bits as a float without breaking the aliasing rules.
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
    s.fileSeconds = seconds();
    // The frame count is derived from the seconds, so the two fields agree as they do for a parsed
    // ship. A random frame count would describe a ship no file can produce.
    s.time = secondsToFrames(s.fileSeconds);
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

// Fills each kind of table with random records, writes it with the library and sends the bytes
// through expectRoundTrip. The ids need not refer to anything, because only bytes are compared.
// Five rounds share one generator, so each round gets different tables.
TEST(Kvdata, GeneratedTablesRoundTrip) {
  Gen g;
  for (int round = 0; round < 5; ++round) {
    Catalogue c;
    // Starts at 2 because a catalogue source with a lower version is refused, so the dump could
    // not be built back.
    c.version = g.i(2, 9);
    for (int n = g.i(0, 40); n > 0; --n) {
      _WEAPON_INFO_DATA x;
      x.id = g.i();
      x.kind = g.i();
      x.level = g.i();
      x.load = g.i();
      x.name = g.text();
      x.icon = g.text();
      x.price = g.i();
      x.artIndex = g.i();
      x.extra = g.list();
      // A repeated id replaces the earlier record, which keeps ids unique: a source that uses an
      // id twice is refused.
      c.weaponInfos[x.id] = x;
    }
    for (int n = g.i(0, 40); n > 0; --n) {
      _WEAPON_DATA x;
      x.id = g.i();
      x.kind = g.i();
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
      t.image = g.text(26);
      t.isScml = g.i(0, 1) == 1;
      t.icon = g.text();
      t.shopImage = g.text();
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
    for (int n = g.i(0, 6); n > 0; --n) {
      _SHOP_DATA s;
      s.shopIds = g.list();
      s.id = g.i();
      // Both rule kinds the sample catalogue uses are drawn, and the parity of n below shares the
      // rules between the two shops.
      s.ruleKind = g.i(0, 1);
      s.requirements = g.list();
      (n % 2 ? c.shipShops : c.weaponShops).push_back(s);
    }
    for (int n = g.i(0, 8); n > 0; --n) {
      _STAGEDATA s;
      s.mapName = g.text();
      s.bgmName = g.text();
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

    std::map<std::string, Config_Value> values;
    for (int n = g.i(0, 30); n > 0; --n) {
      Config_Value v;
      // Types 0, 1 and 2 get an integer, a float or a list to carry. Types 3 and 4 are written
      // with the value fields left at their defaults.
      v.type = g.i(0, 4);
      if (v.type == 0) v.intValue = g.i();
      if (v.type == 1)
        v.floatValue = g.i(0, 5) == 0 ? std::numeric_limits<float>::infinity() : g.f();
      if (v.type == 2) v.array = g.list(8);
      // The byte 0xA7 is kept out of keys because a config source refuses it, while a NUL may now
      // appear. Keying a map by the text also removes duplicates, which a source may not hold.
      values[g.text(40, static_cast<char>(0xA7))] = v;
    }
    expectRoundTrip("config", writeConfigFile({values.begin(), values.end()}), "config");

    SaveImage save;
    // The right side of an assignment is evaluated first since C++17, so the count is drawn before
    // the key; the order matters only for repeating the same values.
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
    // 0xC9 is excluded because a save source refuses that byte, as the device_id case of the bad
    // sources shows. Other bytes, NUL included, may occur.
    save.identity[2] = g.text(63, static_cast<char>(0xC9));
    std::vector<uint8_t> saveFile;
    // Unlike the other writers used here, this one reports failure through its result and fills a
    // buffer passed to it.
    ASSERT_TRUE(writeSaveFile(save, saveFile));
    expectRoundTrip("save", saveFile, "save");

    TextFile text;
    // Ids span the full 32-bit range, both ends included. Each text is sure to hold a line break,
    // a valid three-byte UTF-8 character and quotes before its random tail.
    for (int n = g.i(0, 50); n > 0; --n)
      text.texts[g.i(INT32_MIN, INT32_MAX)] = g.name(200) + "\n\xE2\x9C\x93 \"q\"" + g.text(20);
    expectRoundTrip("text", writeTextFile(text), "text");

    StoryFile story;
    story.version = g.i();
    story.headerValue = g.i();
    for (int n = g.i(0, 4); n > 0; --n) {
      ChapterData ch;
      ch.id = g.i();
      ch.requiredStages = g.list();
      ch.roundMap = g.text();
      for (int r = g.i(0, 4); r > 0; --r) {
        RoundData rd;
        rd.id = g.i();
        for (int p = g.i(0, 5); p > 0; --p) {
          MapPotData pot;
          pot.type = g.i(0, 9);
          pot.targetId = g.i();
          pot.picture = g.text();
          // Anchors stay finite: the story source case below shows that a NaN pattern is refused
          // for anchor_x, so such a file could not be built back.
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
    for (int n = g.i(0, 60); n > 0; --n) {
      ScriptRecord r;
      // The range runs past the known commands on both sides, so some ids have no entry in the
      // command table. Those records are written without arguments and must survive the dump too.
      r.id = g.i(-3, 50);
      if (const ScriptCommandInfo* info = scriptCommandInfo(r.id)) {
        for (size_t a = 0; a < info->args.size(); ++a) {
          ScriptValue v;
          // Every member is filled whatever the argument's kind. A member the writer does not use
          // never reaches the file, so it cannot upset the comparison.
          v.i = g.i();
          v.f = g.f();
          v.text = g.text();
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

// A text of each kind of field holding bytes that are not UTF-8 (and a backslash): the dump
// writes them escaped and builds them back.
TEST(Kvdata, TextsThatAreNotUtf8DumpEscapedAndBuildBack) {
  // Three ways to break UTF-8: 0xE9 opens a sequence but a space follows, 0xFF is never valid, and
  // 0xC3 opens a sequence at the very end. The backslash checks that the escape sign is itself
  // escaped.
  const std::string odd = "caf\xE9 \\ \xFF\xC3";
  std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
  TextFile text;
  text.texts[1] = odd;
  files.push_back({"text", writeTextFile(text)});
  files.push_back({"notice", writeTextFile(text)});
  Config_Value one;
  one.type = 0;
  one.intValue = 1;
  files.push_back({"config", writeConfigFile({{odd, one}})});
  SaveImage save;
  save.identity[2] = odd;
  std::vector<uint8_t> saveFile;
  ASSERT_TRUE(writeSaveFile(save, saveFile));
  files.push_back({"save", saveFile});
  Catalogue catalogue;
  catalogue.weaponInfos[1].id = 1;
  catalogue.weaponInfos[1].name = odd;
  files.push_back({"catalogue", writeCatalogueFile(catalogue)});
  StoryFile story;
  story.chapters.emplace_back().roundMap = odd;
  files.push_back({"story", writeStoryFile(story)});
  ScriptFile script;
  script.records.push_back({20, {ScriptValue{}}});
  script.records[0].args[0].text = odd;
  files.push_back({"script", writeScriptFile(script)});
  for (const auto& [kind, file] : files) {
    SCOPED_TRACE(kind);
    std::string source;
    // The assignment sits inside the assertion so that the source outlives it for the checks
    // below, and a throw ends the test before they read an empty string.
    ASSERT_NO_THROW(source = findKind(kind)->dump(file));
    // Looks for the escape without its backslash, which matches however many backslashes the
    // kind's source syntax needs.
    EXPECT_NE(source.find("xE9"), std::string::npos) << source;
    EXPECT_EQ(source.find('\xE9'), std::string::npos) << "no raw byte in the source:\n" << source;
    expectRoundTrip(kind, file, kind);
  }
}

// Values a file may hold that sources used to be unable to write.
TEST(Kvdata, EveryValueACheckedFileHoldsBuildsBack) {
  // Pairs a description with a file. The start of the description also selects the kind in the
  // loop at the end, so a new entry must begin with a prefix known there.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  // The key with a NUL passes its length, 3, because a string built from a bare literal would stop
  // after the A.
  const std::pair<const char*, std::string> keys[] = {
      {"key with a space", "BAD KEY"},
      {"empty key", ""},
      {"key with a NUL", std::string("A\0B", 3)},
      {"key of symbols", "{}[]\":,"},
      {"key with a quote", "\""},
  };
  for (const auto& [what, key] : keys) {
    Config_Value v;
    v.type = 0;
    v.intValue = 7;
    files.push_back({std::string("config ") + what, writeConfigFile({{key, v}})});
  }
  // These values defeat an ordinary float comparison or decimal text: NaN is unequal to itself and
  // -0 equals 0. The round trip compares file bytes, so a lost sign or bit shows.
  for (float f : {std::nanf(""), -std::numeric_limits<float>::infinity(), -0.0f,
                  std::numeric_limits<float>::denorm_min()}) {
    Config_Value v;
    v.type = 1;
    v.floatValue = f;
    files.push_back({"config float " + std::to_string(f), writeConfigFile({{"F", v}})});
  }
  // Ship times: a tenth, seven tenths (which the game reads as 41 frames), NaN, negative, huge.
  for (float seconds : {0.1f, 0.7f, std::nanf(""), -3.0f, 1e30f, 1.0f / 3}) {
    Catalogue c;
    _SHIP_DATA& ship = c.ships[1];
    ship.id = 1;
    ship.fileSeconds = seconds;
    ship.time = secondsToFrames(seconds);
    files.push_back({"ship time " + std::to_string(seconds), writeCatalogueFile(c)});
    Catalogue parsed;
    std::string error;
    ASSERT_TRUE(parseCatalogueFile(files.back().second, parsed, error)) << error;
    // The bits are compared because NaN would fail an equality check even when the file kept it
    // unchanged.
    EXPECT_EQ(std::memcmp(&parsed.ships[1].fileSeconds, &seconds, sizeof seconds), 0)
        << "the file keeps " << seconds;
    ScriptFile script;
    ScriptRecord& record = script.records.emplace_back();
    record.id = 4;  // build_ship
    record.args.resize(scriptCommandInfo(4)->args.size());
    // The ship is the last argument of build_ship, so back() reaches it; the same record thus goes
    // through both the catalogue and the script syntax.
    record.args.back().unit = ship;
    files.push_back({"script ship time " + std::to_string(seconds), writeScriptFile(script)});
  }
  // Spaces, '=' and line breaks separate the arguments and lines of a script source, so a name
  // holding them survives only if the dump escapes it.
  for (const char* name :
       {"a b", "x#y", "tab\there", "back\\slash", "..", "/abs", "=", "line\nbreak"}) {
    ScriptFile script;
    ScriptRecord& record = script.records.emplace_back();
    record.id = 22;  // play_sfx
    record.args.resize(1);
    record.args[0].text = name;
    files.push_back({std::string("script name ") + name, writeScriptFile(script)});
  }
  SaveImage save;
  // The explicit length of 12 counts both inner NULs: 2 + 1 + 4 + 1 + 4. Without it the string
  // would end after "id".
  save.identity[0] = std::string("id\0with\0nuls", 12);
  std::vector<uint8_t> saveFile;
  ASSERT_TRUE(writeSaveFile(save, saveFile));
  files.push_back({"identity with NUL bytes", saveFile});
  for (const auto& [what, file] : files) {
    // rfind with position 0 tests for a prefix. "script ship time 0.1" therefore selects script
    // and not catalogue, although "ship" occurs in it. A description that matches nothing falls
    // through to save.
    const char* kind = what.rfind("config", 0) == 0   ? "config"
                       : what.rfind("ship", 0) == 0   ? "catalogue"
                       : what.rfind("script", 0) == 0 ? "script"
                                                      : "save";
    expectRoundTrip(kind, file, what);
  }
}

// ---- errors ----

TEST(Kvdata, BadSourcesNameTheFieldAndTheProblem) {
  const struct {
    const char* kind;
    // A std::string and not a pointer, because two script cases carry a NUL inside and give their
    // length: 14 characters, the NUL, "xyz" and the line break make 19.
    std::string source;
    const char* expected;
  } cases[] = {
      {"catalogue", R"({"ships": [{"id": 1, "hp": 5, "hpp": 6}]})", "ships[0].hpp: unknown field"},
      {"catalogue", R"({"ships": [{"id": 1}, {"id": 1}]})", "ships[1].id: id 1 is used twice"},
      {"catalogue", R"({"ships": [{"id": 1, "time": 0.3}]})",
       "ships[0].time: 0.3 is not a value a float holds exactly"},
      {"catalogue", R"({"ships": [{"id": 1, "time": "0x7FC0"}]})",
       "ships[0].time: expected a number"},
      {"catalogue", R"({"ships": [{"id": 4294967296}]})", "ships[0].id: expected a 32-bit integer"},
      {"catalogue", R"({"weapon_families": [{"name": "a name far longer than thirty-one bytes"}]})",
       "weapon_families[0].name: \"a name far longer than thirty-one bytes\" is 39 bytes"},
      {"catalogue", R"({"weapon_families": [{"name": "a\\qb"}]})",
       "weapon_families[0].name: a backslash starts"},
      {"catalogue", R"({"weapon_families": [{"name": "a\\x00b"}]})",
       "weapon_families[0].name: text holds a NUL"},
      {"catalogue", R"({"version": 1})", "version: must be 2 or more"},
      {"catalogue", "{\n  \"ships\": [\n    {\"id\": 1,}\n  ]\n}", "line 3"},
      {"config", R"({"ACE1_TO_EXP": 1, "ACE1_TO_EXP": 2})", "\"ACE1_TO_EXP\" appears twice"},
      {"config", R"({"A": 1, "\\x41": 2})", "\\x41: names the same key as an earlier one"},
      {"config", R"({"K\\xA7": 1})", "K\\xA7: holds the byte 0xA7"},
      {"config", R"({"X": "text"})", "X: expected an integer"},
      {"text", R"({"texts": {"12a": "x"}})", "texts.12a: a text id is a decimal integer"},
      {"text", R"({"marker": 1})", "marker: must be 0"},
      {"save", R"({"units": [{"ship": 1, "level": 3}]})", "units[0].level: unknown field"},
      {"save", R"({"device_id": "\\xC9"})", "device_id: holds the byte 0xC9"},
      {"story", R"({"chapters": [{"rounds": [{"pots": [{"anchor_x": "0x7FC00000"}]}]}]})",
       "chapters[0].rounds[0].pots[0].anchor_x: expected a number"},
      {"script", "delay frames=60\n\nbuild_ship unit=1 x=1\n",
       "line 3: build_ship: missing argument y"},
      {"script", "delay frames=60 extra=1\n", "line 1: extra: unknown argument of delay"},
      {"script", "warp x=1\n", "line 1: unknown command \"warp\""},
      {"script", "camera_jump x=1 y=nan\n", "line 1: y: \"nan\" is not a finite number"},
      {"script", std::string("delay frames=7\0xyz\n", 19),
       "line 1: frames: \"7\\x00xyz\" is not a 32-bit integer"},
      {"script", std::string("camera_jump x=1\0 y=2\n", 21),
       "line 1: x: \"1\\x00\" is not a finite number"},
      {"script", "play_sfx file=a\\x00b\n", "line 1: file: text holds a NUL"},
      {"script", "build_ship unit=1 x=1 y=1 rotation=0 player=1 ship.time=0.3\n",
       "line 1: ship.time: 0.3 is not a value"},
      {"script", "unknown id=8\n", "id 8 is a known command"},
  };
  for (const auto& c : cases) {
    try {
      build(c.kind, c.source);
      // Reached only when the build did not throw, which would mean a bad source was accepted.
      ADD_FAILURE() << c.kind << " source built: " << c.source;
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << "got: " << e.what();
    }
  }
}

// Inputs that used to crash the tool: every JSON kind refuses them with the field.
TEST(Kvdata, HostileSourcesAreRefusedWithTheirField) {
  // The brackets balance, so the nesting depth is the only thing wrong with this value.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const struct {
    const char* name;
    std::string value;
    const char* problem;
  } values[] = {
      {"a number too large for a double", "1e400", "1e400 is too large for a number"},
      {"a negative one", "-1e400", "-1e400 is too large for a number"},
      {"an integer beyond 64 bits", "99999999999999999999",
       "99999999999999999999 is beyond the range of a 32-bit integer"},
      {"100,000 nested lists", deep, "nested deeper than 16 levels"},
      {"100,000 nested objects",
       [] {
         // Repeats {"a": 100,000 times around a 0 and closes every brace, which leaves valid JSON
         // that is merely too deep.
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "{\"a\":";
         return s + "0" + std::string(100000, '}');
       }(),
       "nested deeper than 16 levels"},
  };
  // Each place splices the value between its two halves: the config row with 1e400 gives
  // {"ACE1_TO_EXP": 1e400}. Script is absent because its source is not JSON.
  const struct {
    const char* kind;
    const char* before;  // the value goes between
    const char* after;
    const char* field;
  } places[] = {
      {"config", R"({"ACE1_TO_EXP": )", "}", "ACE1_TO_EXP"},
      {"catalogue", R"({"ships": [{"id": 1, "hp": )", "}]}", "ships[0].hp"},
      {"save", R"({"units": [{"ship": )", "}]}", "units[0].ship"},
      {"text", R"({"texts": {"1": )", "}}", "texts.1"},
      {"notice", R"({"header": )", "}", "header"},
      {"story", R"({"chapters": [{"rounds": [{"pots": [{"anchor_x": )", "}]}]}]})",
       "chapters[0].rounds[0].pots[0].anchor_x"},
  };
  // Six places times five values give 30 builds. The number and depth problems must be reported
  // even where the field wants a text, as in texts.1, so they come ahead of the complaint about
  // the type.
  for (const auto& place : places) {
    for (const auto& value : values) {
      SCOPED_TRACE(std::string(place.kind) + ", " + value.name);
      try {
        build(place.kind, place.before + value.value + place.after);
        ADD_FAILURE() << "built";
      } catch (const SourceError& e) {
        const std::string message = e.what();
        // The message must begin with the field's path, not just mention it somewhere.
        EXPECT_EQ(message.rfind(place.field, 0), 0u) << message;
        EXPECT_NE(message.find(value.problem), std::string::npos) << message;
        // The nested sources run to 200,000 characters and more, so this bound proves that the
        // message does not echo the value.
        EXPECT_LT(message.size(), 200u);
      }
    }
  }
}

// Runs the real tool; returns its exit status, standard output and error.
kv::test::ProgramRun runKvdata(const std::string& args) {
  return kv::test::runCommand(std::string(KV_BINARY_DIR) + "/Tools/kvdata/kvdata " + args);
}

// Returns void because the fatal assertion needs it. If the file cannot be opened only this helper
// stops, and the test goes on without the file.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Each test gets its own fixture and so its own directory, which lets the tests count directory
// entries exactly. SetUp skips the test body when the tool has not been built.
class KvdataTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(KV_BINARY_DIR) + "/Tools/kvdata/kvdata"))
      GTEST_SKIP() << "kvdata is not built";
  }
  kv::test::TempDir dir;
};

TEST_F(KvdataTool, ReportsDamagedFilesAndNeverLeavesAPartialOutput) {
  std::vector<uint8_t> stage = writeCatalogueFile(Catalogue());
  // Flipping one bit leaves the length as it was, so the digest is what has to reveal the damage.
  stage[0] ^= 1;
  std::string damaged = (dir / "stage.bin");
  writeBytes(damaged, stage);
  kv::test::ProgramRun r = runKvdata("check catalogue " + damaged);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(damaged + ": damaged catalogue file: digest does not match"),
            std::string::npos)
      << r.err;

  std::string source = (dir / "bad.json");
  writeText(source, "{\"ships\": [{\"id\": \"one\"}]}");
  std::string output = (dir / "out.bin");
  r = runKvdata("build catalogue " + source + " " + output);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(source + ": ships[0].id: expected a 32-bit integer"), std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(output));
  // Counts the directory's entries: the damaged stage.bin and bad.json. A third would be an output
  // or temporary left by the failed build.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2)
      << "no temporary left behind";

  // An unknown kind exits with 2, which tells a wrong command line apart from a bad file, reported
  // with 1.
  EXPECT_EQ(runKvdata("dump nothing " + damaged).status, 2);
}

// The output is never the source, and the temporary is never a file of the user's.
TEST_F(KvdataTool, BuildTouchesNothingButItsOutput) {
  const std::string text = "{\"texts\": {\"1\": \"one\"}}";
  std::string source = dir / "text.json";
  writeText(source, text);
  // A hard link gives the same file a second path, so comparing path strings would not find out
  // that output and source are one file.
  std::filesystem::create_hard_link(source, dir / "other-name.json");
  // Three spellings of the source: its own path, the hard link and a path with "./" in it. The
  // last relies on dir.path() ending in a slash.
  for (const std::string& output : {source, dir / "other-name.json", dir.path() + "./text.json"}) {
    kv::test::ProgramRun r = runKvdata("build text " + source + " " + output);
    EXPECT_EQ(r.status, 1) << output;
    EXPECT_NE(r.err.find("is the source itself"), std::string::npos) << r.err;
    EXPECT_EQ(kv::test::readFile(source), text);
  }

  std::string output = dir / "text.bin";
  // Occupies the name a simple temporary scheme would choose, output plus ".tmp", so a tool that
  // wrote there would destroy this text.
  writeText(output + ".tmp", "the user's own file");
  kv::test::ProgramRun r = runKvdata("build text " + source + " " + output);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kv::test::readFile(output + ".tmp"), "the user's own file");
  EXPECT_TRUE(kv::test::readFileBytes(output) == build("text", text));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            4)
      << "source, its second name, the user's file and the output";
}

// A name outside the path rule is a warning in build and check, with the record it is in; a
// file kvdata would not write byte for byte is a warning of check and dump.
TEST_F(KvdataTool, WarningsNameTheRecordAndKeepTheStatus) {
  std::string source = dir / "catalogue.json";
  writeText(
      source,
      R"({"ship_types": [{"id": 3, "icon": "icon frigate"}], "stages": [{"id": 2, "bgm": "../x.mp3"}]})");
  std::string output = dir / "stage.bin";
  kv::test::ProgramRun r = runKvdata("build catalogue " + source + " " + output);
  // Warnings do not change the exit status, so 0 is expected although two names are reported.
  EXPECT_EQ(r.status, 0) << r.err;
  // The tool prints the space in the name as \x20, whereas the line logged by the game's loader
  // shows the name unescaped.
  EXPECT_NE(
      r.err.find(source +
                 ": warning: ship type 3 icon \"icon\\x20frigate\" is not an allowed file name"),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(source + ": warning: stage 2 BGM \"../x.mp3\" is not an allowed file name"),
            std::string::npos)
      << r.err;
  // Checking the built file reports the same name again, which shows that build wrote it into the
  // file and did not drop it.
  r = runKvdata("check catalogue " + output);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(output + ": warning: ship type 3 icon"), std::string::npos) << r.err;
  // The summary goes to standard output, apart from the warnings. The source gives no version, so
  // the 2 is the default.
  EXPECT_NE(r.out.find("catalogue: version 2"), std::string::npos) << r.out;

  // Records out of order: the game reads it, a rebuild would sort them.
  TextFile text;
  text.texts = {{1, "one"}, {2, "two"}};
  std::vector<uint8_t> bytes = writeTextFile(text);
  // The first record fills bytes 8 to 19. Rotating the rest of the file about offset 20 moves it
  // behind the second, so the ids read 2, 1. The offsets fit these two three-letter texts and must
  // change with them.
  std::rotate(bytes.begin() + 8, bytes.begin() + 20, bytes.end());
  std::string unordered = dir / "text.bin";
  writeBytes(unordered, bytes);
  // Both commands must still succeed: the records are readable, and only a rebuild would give
  // different bytes.
  for (const char* command : {"check", "dump"}) {
    r = runKvdata(std::string(command) + " text " + unordered);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(unordered + ": warning: not in the layout kvdata writes"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
