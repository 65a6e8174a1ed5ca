// The sample game's files agree with each other: every id one file names exists in the file that
// defines it, so the battle, shipyard and campaign screens never meet a missing record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "Common/CommonHelper.h"
#include "Data/ConfigFile.h"
#include "Data/GameConfigData.h"
#include "Data/ScriptFile.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "DataTestSupport.h"

namespace {

// Loads four compiled files into their singletons before each test. An absent file skips the test
// and a file that is present but rejected fails it; in both cases the test body does not run.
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

  // An id passes only if its string has at least one character, so an entry left blank in the text
  // file fails too.
  static bool hasText(int id) { return !TextData::GetString(id).empty(); }

  StageData* data = StageData::GetInstance();
  // Bound when the fixture is constructed, before SetUp loads anything, so it relies on StageData
  // keeping one Catalogue object and refilling it in place.
  const Catalogue& c = StageData::GetInstance()->GetCatalogue();
};

TEST_F(SampleContent, ConfigurationNamesShipsOfTheCatalogue) {
  const GameConfigData* config = GameConfigData::GetInstance();
  ASSERT_FALSE(config->GetDefaultShipsID().empty());
  // Becomes true once one default ship is a base. The null check in the loop must stay ahead of
  // IsBase(), which reads through the pointer.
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
  // Tables are indexed by property, and a ship type's levels[p] holds ids looked up in table p. An
  // id 3 in levels[0] must exist for property 0; having it under property 1 does not help.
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
  // Filled from both shop lists and compared with exactly {0, 1}, so the sample must use each kind
  // at least once and a third kind fails.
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
        // The rule kind decides what a requirement is: for kind 1 it must be a stage id, otherwise
        // it may be either a ship id or a weapon id.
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
    // Both lists get the same checks, though only waves has to be non-empty. Equal entry times
    // count as sorted: 15, 15, 30 passes and 30, 15 fails.
    for (const auto* list : {&stage.preBuilt, &stage.waves})
      for (const auto& wave : *list) {
        // The battle spawns a wave's units in their order: their entry times must not go back.
        EXPECT_TRUE(std::is_sorted(wave.units.begin(), wave.units.end(),
                                   [](const _SHIP_DATA& a, const _SHIP_DATA& b) { return a.time < b.time; }))
            << "stage " << id;
        for (const auto& unit : wave.units) {
          for (const auto* weapons : {&unit.weaponsA, &unit.weaponsB})
            for (int w : *weapons) EXPECT_NE(data->GetWeaponData(w), nullptr) << "stage " << id << " unit " << unit.id;
          // Only for role type 5 is the first extra value taken as a text id. An empty list is
          // allowed there, so it is tested before extra[0] is read.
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
        // The required stages above are checked for every pot, but targetId and the two texts are
        // held to these rules only for battle pots.
        if (!pot.IsBattle()) continue;
        EXPECT_TRUE(data->HasStage(pot.targetId)) << "battle pot " << pot.positionId;
        EXPECT_TRUE(hasText(pot.nameTextId)) << "battle pot " << pot.positionId << " name";
        EXPECT_TRUE(hasText(pot.descTextId)) << "battle pot " << pot.positionId << " description";
      }
  }
}

TEST_F(SampleContent, ScriptNamesShipsAndTextsThatExist) {
  std::vector<uint8_t> bytes = sampleFile("data/script/script1.bin");
  // SetUp does not look for the script file, so its absence fails here instead of skipping the
  // test.
  ASSERT_FALSE(bytes.empty());
  ScriptFile script;
  std::string error;
  ASSERT_TRUE(parseScriptFile(bytes, script, error)) << error;
  for (const ScriptRecord& record : script.records) {
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    // Without a command description there are no argument names or kinds to check the record
    // against.
    if (!info) continue;
    // The description and the record are walked in parallel, so this relies on the parser storing
    // one value per described argument, in the same order.
    for (size_t a = 0; a < info->args.size(); ++a) {
      const std::string& name = info->args[a].name;
      const ScriptValue& v = record.args[a];
      // What an id refers to is decided by the argument's name. If an argument is renamed in the
      // command table, the names here must follow, or its ids go unchecked.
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

// The catalogue's arsenal: every weapon the battle can build is in it, each picture of the art
// tables is worn by some family (and the defaults by one with no art), the menu offers what only
// an order can fire, and no weapon is built to misbehave.
namespace {

// The launcher types whose projectile or aircraft takes its picture from each art table.
enum class ArtTable { Missile, Laser, Plane, None };
ArtTable TableOf(int launcherType) {
  switch (launcherType) {
    case 0:
    case 1:
    case 7:
    case 12:
    case 13:
    case 25: return ArtTable::Missile;
    case 4:
    case 19: return ArtTable::Laser;
    case 2:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 24:
    case 26: return ArtTable::Plane;
    default: return ArtTable::None;
  }
}

// The rows a table holds: the indices its picture function names.
std::set<int> Rows(std::string (*name)(int)) {
  std::set<int> rows{-1};
  for (int i = 0; i < 64; ++i)
    if (!name(i).empty()) rows.insert(i);
  return rows;
}

// Turn rates in degrees a frame of what each aircraft launcher sends out: the fighter group, the
// helicopter or jump jet, the bomber formation.
int TurnRateOf(int launcherType) {
  switch (launcherType) {
    case 2:
    case 10:
    case 14:
    case 15:
    case 16: return 6;
    case 8:
    case 9:
    case 17:
    case 18:
    case 24:
    case 26: return 10;
    case 3: return 5;
    default: return 0;
  }
}

}  // namespace

TEST_F(SampleContent, TheArsenalHoldsEveryTypeWithItsPicturesMenusAndSettings) {
  std::set<int> launcherTypes, batteryKinds;
  std::map<ArtTable, std::set<int>> worn;
  std::set<int> muzzles;
  for (const auto& [id, weapon] : c.weapons) {
    SCOPED_TRACE("weapon " + std::to_string(id));
    ASSERT_NE(weapon.family, nullptr);
    EXPECT_GT(weapon.reload, 0) << "a reload of 0 would fire every frame";
    const int familyKind = weapon.family->kind;
    if (familyKind == 0) {
      batteryKinds.insert(weapon.kind == 21 || weapon.kind == 22 || weapon.kind == 23 ? weapon.kind
                                                                                      : 0);
      muzzles.insert(weapon.family->artIndex);
      continue;
    }
    const int type = weapon.kind;
    launcherTypes.insert(type);
    worn[TableOf(type)].insert(weapon.family->artIndex);
    const bool automatic = type == 0 || type == 1 || type == 2 || type == 4 || type == 8 ||
                           type == 9 || type == 10 || type == 12 || type == 13 || type == 19 ||
                           type == 25 || type == 26;
    // What fires only on an order needs its menu button; the enemy's own batteries of missiles
    // and lasers have none.
    if (!automatic) {
      EXPECT_GE(familyKind, 4) << "type " << type << " is fired only from the menu";
    }
    if (type == 12 || type == 13 || type == 19) {
      EXPECT_LE(familyKind, 3) << "type " << type;
    }
    // The lists these types read: the barrage's fire point group; the sweep's period, start and
    // beams (at least one); the mine's factor and time (and radius); the salvo's missiles.
    const struct {
      int type;
      size_t least, most;
    } kLists[] = {{12, 1, 1}, {19, 3, 3}, {24, 2, 3}, {25, 1, 1}};
    for (const auto& list : kLists) {
      if (type != list.type) continue;
      EXPECT_GE(weapon.extra.size(), list.least) << "type " << type;
      EXPECT_LE(weapon.extra.size(), list.most) << "type " << type;
    }
    if (type == 19 && weapon.extra.size() == 3) {
      EXPECT_GE(weapon.extra[2], 1) << "beams";
    }
    // An aircraft's hit square must hold the circle it turns in, or it circles its point forever.
    if (const int turn = TurnRateOf(type)) {
      const double diameter =
          2.0 * weapon.projectileSpeed / 60.0 / (turn * 3.14159265358979 / 180.0);
      EXPECT_GE(weapon.splashRadius, diameter) << "type " << type;
    }
    // The air raid's escorts dive at one and a half times its speed and turn like fighters.
    if (type == 27) {
      const double escortSpeed = int(1.5 * weapon.projectileSpeed) / 60.0;
      EXPECT_GE(weapon.splashRadius, 2 * escortSpeed / (10 * 3.14159265358979 / 180.0));
    }
    if (type != 6) {
      EXPECT_GT(weapon.projectileSpeed, 0) << "type " << type;
    }
  }
  std::set<int> expectedTypes;
  for (int t = 0; t <= 19; ++t) expectedTypes.insert(t);
  for (int t = 24; t <= 27; ++t) expectedTypes.insert(t);
  EXPECT_EQ(launcherTypes, expectedTypes);
  EXPECT_EQ(batteryKinds, (std::set<int>{0, 21, 22, 23}));
  EXPECT_EQ(worn[ArtTable::Missile], Rows(&CommonHelper::GetMissileImageName));
  EXPECT_EQ(worn[ArtTable::Laser], Rows(&CommonHelper::GetLaserAnimName));
  EXPECT_EQ(worn[ArtTable::Plane], Rows(&CommonHelper::GetPlaneImageName));
  // Muzzle flashes: art 0, 1 and 2 have one each, any other index the default.
  for (int art : {-1, 0, 1, 2}) EXPECT_EQ(muzzles.count(art), 1u) << "muzzle " << art;
  // The proving ground stands outside the campaign: no battle pot leads to it.
  EXPECT_TRUE(data->HasStage(90));
  for (const ChapterData& chapter : StoryData::GetInstance()->GetChapterVecData())
    for (const RoundData& round : chapter.rounds)
      for (const MapPotData& pot : round.pots) EXPECT_FALSE(pot.IsBattle() && pot.targetId == 90);
}

TEST_F(SampleContent, TheProvingGroundsEnemiesCarryEveryAutomaticTypeAndBatteryKind) {
  ASSERT_TRUE(data->HasStage(90));
  const _STAGEDATA& stage = c.stages.at(90);
  std::set<int> types, batteries;
  for (const auto* list : {&stage.preBuilt, &stage.waves})
    for (const auto& wave : *list)
      for (const auto& unit : wave.units) {
        if (unit.roleType > 1) continue;  // enemies only
        for (const auto* weapons : {&unit.weaponsA, &unit.weaponsB})
          for (int id : *weapons) {
            const _WEAPON_DATA* weapon = data->GetWeaponData(id);
            ASSERT_NE(weapon, nullptr);
            if (weapon->family->kind == 0)
              batteries.insert(weapon->kind >= 21 && weapon->kind <= 23 ? weapon->kind : 0);
            else
              types.insert(weapon->kind);
          }
      }
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 4, 8, 9, 10, 12, 13, 19, 25, 26}));
  EXPECT_EQ(batteries, (std::set<int>{0, 21, 22, 23}));
  // The barrage's fire point group is one of the stage map's.
  EXPECT_EQ(stage.mapName, "map3.tmx");
}
