// The sample game's files agree with each other: every id one file names exists in the file that
// defines it, so the battle, shipyard and campaign screens never meet a missing record.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Data/ConfigFile.h"
#include "Data/GameConfigData.h"
#include "Data/ScriptFile.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "DataTestSupport.h"

namespace {

class SampleContent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> config = sampleFile("data/config.bin"), stage = sampleFile("data/stage.bin"),
                         story = sampleFile("data/story1.bin"), text = sampleFile("data/text.bin");
    if (config.empty() || stage.empty() || story.empty() || text.empty())
      GTEST_SKIP() << "the content build has not run";
    ASSERT_TRUE(GameConfigData::GetInstance()->LoadFromBuffer(config));
    ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(stage));
    ASSERT_TRUE(StoryData::GetInstance()->LoadFromBuffer(1, story));
    ASSERT_TRUE(TextData::GetInstance()->LoadFromBuffer(text));
  }

  static bool hasText(int id) { return !TextData::GetString(id).empty(); }

  StageData* data = StageData::GetInstance();
  const Catalogue& c = StageData::GetInstance()->GetCatalogue();
};

TEST_F(SampleContent, ConfigurationNamesShipsOfTheCatalogue) {
  const GameConfigData* config = GameConfigData::GetInstance();
  ASSERT_FALSE(config->GetDefaultShipsID().empty());
  bool base = false;
  for (int id : config->GetDefaultShipsID()) {
    const _SHIP_DATA* ship = data->GetShipData(id);
    ASSERT_NE(ship, nullptr) << "default ship " << id;
    base = base || ship->IsBase();
  }
  EXPECT_TRUE(base) << "a new player needs a base to start a battle";
  for (int id : config->GetTutorialShipID()) EXPECT_NE(data->GetShipData(id), nullptr) << "tutorial ship " << id;
}

TEST_F(SampleContent, CatalogueRecordsReferToEachOther) {
  for (const auto& [id, weapon] : c.weapons) EXPECT_NE(weapon.family, nullptr) << "weapon " << id;
  for (const auto& [id, family] : c.weaponInfos) {
    EXPECT_TRUE(hasText(family.nameTextId)) << "weapon family " << id << " name";
    EXPECT_TRUE(hasText(family.descTextId)) << "weapon family " << id << " description";
  }
  for (int p = 0; p < kShipPropertyCount; ++p) {
    EXPECT_FALSE(c.properties[p].empty()) << "property table " << p;
    for (const auto& [id, record] : c.properties[p]) {
      EXPECT_TRUE(hasText(record.titleTextId)) << "property " << p << "/" << id << " title";
      EXPECT_TRUE(hasText(record.descTextId)) << "property " << p << "/" << id << " description";
    }
  }
  for (const auto& [id, type] : c.shipTypes) {
    EXPECT_TRUE(hasText(type.nameTextId)) << "ship type " << id << " name";
    EXPECT_TRUE(hasText(type.descTextId)) << "ship type " << id << " description";
    for (int p = 0; p < kShipPropertyCount; ++p)
      for (int level : type.levels[p])
        EXPECT_NE(data->GetShipPropertyData(p, level), nullptr) << "ship type " << id << " property " << p;
  }
  std::set<int> ruleKinds;
  for (const auto& rule : c.shipShops) {
    EXPECT_NE(data->GetShipData(rule.id), nullptr) << "ship shop rule " << rule.id;
    ruleKinds.insert(rule.ruleKind);
  }
  for (const auto& rule : c.weaponShops) {
    EXPECT_NE(data->GetWeaponData(rule.id), nullptr) << "weapon shop rule " << rule.id;
    ruleKinds.insert(rule.ruleKind);
  }
  EXPECT_EQ(ruleKinds, (std::set<int>{0, 1})) << "shop rules of both kinds";
  for (const auto* shops : {&c.shipShops, &c.weaponShops})
    for (const auto& rule : *shops)
      for (int need : rule.requirements) {
        bool known = rule.ruleKind == 1 ? data->HasStage(need)
                                        : data->GetShipData(need) != nullptr || data->GetWeaponData(need) != nullptr;
        EXPECT_TRUE(known) << "shop rule " << rule.id << " requires " << need;
      }
}

TEST_F(SampleContent, StagesArePlayable) {
  for (const auto& [id, stage] : c.stages) {
    EXPECT_FALSE(stage.mapName.empty()) << "stage " << id;
    EXPECT_FALSE(stage.waves.empty()) << "stage " << id;
    EXPECT_GT(int(stage.shipMaxNum), 0) << "stage " << id;
    for (int ship : stage.unlockShips) EXPECT_NE(data->GetShipData(ship), nullptr) << "stage " << id << " unlocks";
    for (const auto* list : {&stage.preBuilt, &stage.waves})
      for (const auto& wave : *list) {
        // The battle spawns a wave's units in their order: their entry times must not go back.
        EXPECT_TRUE(std::is_sorted(wave.units.begin(), wave.units.end(),
                                   [](const _SHIP_DATA& a, const _SHIP_DATA& b) { return a.time < b.time; }))
            << "stage " << id;
        for (const auto& unit : wave.units) {
          for (const auto* weapons : {&unit.weaponsA, &unit.weaponsB})
            for (int w : *weapons) EXPECT_NE(data->GetWeaponData(w), nullptr) << "stage " << id << " unit " << unit.id;
          if (unit.roleType == 5 && !unit.extra.empty()) {
            EXPECT_TRUE(hasText(unit.extra[0])) << "stage " << id << " assistant message";
          }
        }
      }
  }
}

TEST_F(SampleContent, StoryNamesStagesAndTextsThatExist) {
  for (const ChapterData& chapter : StoryData::GetInstance()->GetChapterVecData()) {
    EXPECT_FALSE(chapter.rounds.empty()) << "chapter " << chapter.id;
    EXPECT_FALSE(chapter.roundMap.empty()) << "chapter " << chapter.id;
    EXPECT_TRUE(hasText(chapter.hintTextId)) << "chapter " << chapter.id << " hint";
    for (int stage : chapter.requiredStages) EXPECT_TRUE(data->HasStage(stage)) << "chapter " << chapter.id;
    for (const RoundData& round : chapter.rounds)
      for (const MapPotData& pot : round.pots) {
        for (int stage : pot.requiredStages) EXPECT_TRUE(data->HasStage(stage)) << "pot " << pot.positionId;
        if (!pot.IsBattle()) continue;
        EXPECT_TRUE(data->HasStage(pot.targetId)) << "battle pot " << pot.positionId;
        EXPECT_TRUE(hasText(pot.nameTextId)) << "battle pot " << pot.positionId << " name";
        EXPECT_TRUE(hasText(pot.descTextId)) << "battle pot " << pot.positionId << " description";
      }
  }
}

TEST_F(SampleContent, ScriptNamesShipsAndTextsThatExist) {
  std::vector<uint8_t> bytes = sampleFile("data/script/script1.bin");
  ASSERT_FALSE(bytes.empty());
  ScriptFile script;
  std::string error;
  ASSERT_TRUE(parseScriptFile(bytes, script, error)) << error;
  for (const ScriptRecord& record : script.records) {
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    if (!info) continue;
    for (size_t a = 0; a < info->args.size(); ++a) {
      const std::string& name = info->args[a].name;
      const ScriptValue& v = record.args[a];
      if (name == "text" || name == "message" || name == "speaker") {
        EXPECT_TRUE(hasText(v.i)) << info->name << " " << name << " " << v.i;
      }
      if (info->args[a].kind == ScriptArgKind::Unit) {
        EXPECT_NE(data->GetShipTypeData(v.unit.typeId), nullptr) << info->name;
      }
      if (name == "ships") {
        for (int ship : v.list) EXPECT_NE(data->GetShipData(ship), nullptr) << info->name << " ship " << ship;
      }
    }
  }
}

}  // namespace
