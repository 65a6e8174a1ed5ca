// A file name outside the path rule costs only itself: the file and all its other records load,
// the name is kept as the file holds it (so a rewrite gives the same bytes), it is listed with its
// record, and the game's loaders log it once.
#include <gtest/gtest.h>

#include "Data/CatalogueFile.h"
#include "Data/DataNames.h"
#include "Data/ScriptFile.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "LogCapture.h"

namespace {

// The name both climbs out of its directory and holds a space; the kvdata tool tests show a
// warning for each of the two on its own.
const std::string kRefused = "../art/x y.png";

// Asks for exactly one line, so silence fails as well as the same name logged twice. The failure
// text tests empty() first because front() on an empty list is undefined.
void expectOneLine(const kv::test::LogCapture& log, const std::string& where) {
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsAt(kv::LogLevel::Warning,
                             where + " \"" + kRefused + "\" is not an allowed file name"))
      << (log.lines().empty() ? "" : log.lines().front());
}

TEST(DataNames, ARefusedCatalogueNameIsAMissingFileNotADamagedOne) {
  const struct {
    const char* where;
    // A plain function pointer accepts only lambdas without captures; they can still use kRefused
    // because it has static storage.
    void (*place)(Catalogue&);
  } cases[] = {
      {"weapon family 1 icon", [](Catalogue& c) { c.weaponInfos[1].icon = kRefused; }},
      {"ship type 3 image", [](Catalogue& c) { c.shipTypes[3].image = kRefused; }},
      {"ship type 3 icon", [](Catalogue& c) { c.shipTypes[3].icon = kRefused; }},
      {"ship type 3 shop image", [](Catalogue& c) { c.shipTypes[3].shopImage = kRefused; }},
      {"stage 2 map", [](Catalogue& c) { c.stages[2].mapName = kRefused; }},
      {"stage 2 pre script", [](Catalogue& c) { c.stages[2].preScriptName = kRefused; }},
      {"stage 2 end script", [](Catalogue& c) { c.stages[2].endScriptName = kRefused; }},
      {"stage 2 BGM", [](Catalogue& c) { c.stages[2].bgmName = kRefused; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Catalogue catalogue;
    // Indexing the map creates the record under its key but leaves the record's own id at its
    // default, so the id is set too.
    catalogue.weaponInfos[1].id = 1;
    catalogue.shipTypes[3].id = 3;
    catalogue.shipTypes[3].icon = "icon_frigate";
    catalogue.ships[100].id = 100;
    catalogue.ships[100].typeId = 3;
    catalogue.ships[100].hp = 250;
    catalogue.stages[2].coin = 500;
    catalogue.stages[2].mapName = "map2.tmx";
    // Must run after the good values are filled in: placed earlier, the map case would have its
    // refused name overwritten by map2.tmx.
    c.place(catalogue);
    const std::vector<uint8_t> file = writeCatalogueFile(catalogue);

    // Opened before the load and still live at expectOneLine, so refusedNames must add no line of
    // its own to the count.
    kv::test::LogCapture log;
    StageData* data = StageData::GetInstance();
    ASSERT_TRUE(data->LoadFromBuffer(file));
    ASSERT_NE(data->GetShipData(100), nullptr);
    // Comparing pointers shows that ship 100 is linked to the very record in the table, even when
    // that record holds the refused name.
    EXPECT_EQ(data->GetShipData(100)->GetShipTypeData(), data->GetShipTypeData(3));
    EXPECT_EQ(data->GetShipData(100)->hp, 250);
    EXPECT_EQ(data->GetCoin(2), 500);
    const std::vector<RefusedName> names = refusedNames(data->GetCatalogue());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].where, c.where);
    EXPECT_EQ(names[0].name, kRefused);
    expectOneLine(log, std::string("catalogue: ") + c.where);
    EXPECT_TRUE(writeCatalogueFile(data->GetCatalogue()) == file);
  }
}

TEST(DataNames, ARefusedStoryNameIsAMissingFileNotADamagedOne) {
  const struct {
    // The labels mix ids and positions: chapter 10 and round 1 are ids (both sit at index 0),
    // while pot 1 is the zero-based index of the second pot.
    const char* where;
    void (*place)(StoryFile&);
  } cases[] = {
      {"chapter 10 round map", [](StoryFile& s) { s.chapters[0].roundMap = kRefused; }},
      {"chapter 10 round 1 pot 1 picture",
       [](StoryFile& s) { s.chapters[0].rounds[0].pots[1].picture = kRefused; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    StoryFile story;
    ChapterData& chapter = story.chapters.emplace_back();
    chapter.id = 10;
    chapter.roundMap = "round1.tmx";
    RoundData& round = chapter.rounds.emplace_back();
    round.id = 1;
    round.pots.resize(2);
    round.pots[1].targetId = 5;
    round.pots[1].nameTextId = 2001;
    round.pots[1].picture = "island1";
    c.place(story);
    const std::vector<uint8_t> file = writeStoryFile(story);

    kv::test::LogCapture log;
    StoryData* data = StoryData::GetInstance();
    // The 3 passed here is the number that appears in the "story 3: " prefix of the logged line.
    ASSERT_TRUE(data->LoadFromBuffer(3, file));
    ASSERT_NE(data->GetRoundData(10, 1), nullptr);
    ASSERT_NE(data->GetMapPotStageData(5), nullptr);
    EXPECT_EQ(data->GetMapPotStageData(5)->nameTextId, 2001);
    // refusedNames and writeStoryFile take a StoryFile, so the bytes are parsed again. The capture
    // is still live: a line logged by this parse would break the count of one.
    StoryFile parsed;
    std::string error;
    ASSERT_TRUE(parseStoryFile(file, parsed, error));
    const std::vector<RefusedName> names = refusedNames(parsed);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].where, c.where);
    EXPECT_EQ(names[0].name, kRefused);
    expectOneLine(log, std::string("story 3: ") + c.where);
    EXPECT_TRUE(writeStoryFile(parsed) == file);
  }
}

TEST(DataNames, ARefusedScriptNameIsAMissingFileNotADamagedOne) {
  const struct {
    int id;
    size_t arg;  // the text argument
    // Records are counted from 0, so the delay is record 0 and the command under test is record 1.
    const char* where;
  } cases[] = {
      {22, 0, "record 1 (play_sfx) file"},
      {20, 0, "record 1 (play_music) file"},
      {18, 1, "record 1 (image_create) file"},
      {17, 0, "record 1 (map) file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    ScriptFile script;
    ScriptRecord& delay = script.records.emplace_back();
    delay.id = 8;
    delay.args.resize(1);
    delay.args[0].i = 30;
    // Each record is filled before the next emplace_back, since growing a contiguous container
    // would leave earlier references dangling.
    ScriptRecord& named = script.records.emplace_back();
    named.id = c.id;
    // The command table sets how many arguments the record needs; those other than the name stay
    // at their defaults.
    named.args.resize(scriptCommandInfo(c.id)->args.size());
    named.args[c.arg].text = kRefused;
    script.records.emplace_back().id = 9;  // end_to_battle
    const std::vector<uint8_t> file = writeScriptFile(script);

    ScriptFile parsed;
    std::string error;
    ASSERT_TRUE(parseScriptFile(file, parsed, error)) << error;
    ASSERT_EQ(parsed.records.size(), 3u);
    EXPECT_EQ(parsed.records[0].args[0].i, 30);
    EXPECT_EQ(parsed.records[2].id, 9);
    const std::vector<RefusedName> names = refusedNames(parsed);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].where, c.where);
    EXPECT_EQ(names[0].name, kRefused);
    EXPECT_TRUE(writeScriptFile(parsed) == file);
  }
}

}  // namespace
