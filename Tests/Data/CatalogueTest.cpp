#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "Data/CatalogueFile.h"
#include "Data/StageData.h"
#include "DataTestSupport.h"
#include "LogCapture.h"

namespace {

// A small catalogue: one ship type with three HP levels (one of them missing from the table).
Catalogue smallCatalogue() {
  Catalogue c;
  _WEAPON_INFO_DATA gun;
  gun.id = 1;
  gun.level = 1;
  c.weaponInfos[1] = gun;
  _WEAPON_INFO_DATA rack;
  rack.id = 2;
  rack.kind = 4;
  rack.level = 1;
  c.weaponInfos[2] = rack;
  // Only the family id is set here; the pointer to the family record is expected to be filled in
  // by loading.
  auto addWeapon = [&](int id, int kind, int family) {
    _WEAPON_DATA w;
    w.id = id;
    w.kind = kind;
    w.familyId = family;
    c.weapons[id] = w;
  };
  addWeapon(10, 21, 1);
  addWeapon(11, 0, 2);
  addWeapon(12, 1, 2);
  addWeapon(13, 1, 99);  // unknown family
  // HP record 1 has value 200 and cost 10, record 2 has value 300 and cost 20. Both values differ
  // from the ship's own 150, so a fallback can be told from a hit.
  for (int id : {1, 2}) {
    _SHIP_PROPERTY_DATA p;
    p.id = id;
    p.value = 100 * id + 100;
    p.cost = 10 * id;
    c.properties[kPropertyHP][id] = p;
  }
  _SHIP_PROPERTY_DATA speed;
  speed.id = 5;
  speed.value = 77;
  c.properties[kPropertySpeed][5] = speed;
  _SHIP_TYPE_DATA type;
  type.id = 3;
  type.image = "frigate";
  type.isScml = true;
  type.role = 0;
  // The entries are record ids, not values, and level 1 is the first entry.
  type.levels[kPropertyHP] = {1, 2, 42};  // 42 is not in the HP table
  type.levels[kPropertySpeed] = {5};
  c.shipTypes[3] = type;
  _SHIP_TYPE_DATA base;
  base.id = 4;
  base.image = "base.png";
  base.role = 1;
  c.shipTypes[4] = base;
  _SHIP_DATA ship;
  ship.id = 100;
  ship.typeId = 3;
  ship.hp = 150;
  ship.speed = 40;
  ship.time = 90;
  c.ships[100] = ship;
  // The same object is reused, so ship 101 keeps the hp, speed and time of ship 100 and differs
  // only in id and type.
  ship.id = 101;
  ship.typeId = 4;
  c.ships[101] = ship;
  _SHOP_DATA rule;
  rule.id = 100;
  rule.conditional = 1;
  rule.requirements = {1};
  c.shipShops.push_back(rule);
  rule.requirements = {2};
  c.shipShops.push_back(rule);  // same id: the first one is found

  _STAGEDATA empty;
  empty.mapName = "map1.tmx";
  c.stages[1] = std::move(empty);
  _STAGEDATA full;
  full.easyHpPercent = 50;
  full.hardHpPercent = -20;
  full.hardExpPercent = 130;
  _WAVEDATA wave;
  wave.waitTime = 3;
  wave.entrances = {1, 2};
  wave.units.push_back(c.ships[100]);
  full.waves.push_back(wave);
  // push_back copied the first wave, so this one repeats its entrances and unit with a wait that
  // would overflow when multiplied by 60.
  wave.waitTime = std::numeric_limits<int>::max();
  full.waves.push_back(wave);
  _WAVEDATA first, second;
  // The groups hold one and two units, so the size of the result tells which group was returned.
  first.units.push_back(c.ships[101]);
  second.units.push_back(c.ships[100]);
  second.units.push_back(c.ships[100]);
  full.preBuilt = {first, second};
  c.stages[2] = std::move(full);
  return c;
}

class StageDataTest : public ::testing::Test {
 protected:
  // Going through the written bytes matters: the catalogue above holds only ids, while the tests
  // compare resolved pointers.
  void SetUp() override { ASSERT_TRUE(data->LoadFromBuffer(writeCatalogueFile(smallCatalogue()))); }
  StageData* data = StageData::GetInstance();
};

TEST_F(StageDataTest, LevelLookupsFallBackToTheBaseValue) {
  const _SHIP_DATA* ship = data->GetShipData(100);
  ASSERT_NE(ship, nullptr);
  // Level 0 is the base, levels 1 and 2 read records 1 and 2, and level 4 lies past the end of the
  // list.
  const int expected[] = {150, 200, 300, 150, 150};  // levels 0..4; level 3 names a missing record
  for (int level = 0; level < 5; ++level) EXPECT_EQ(ship->GetHP(level), expected[level]) << "level " << level;
  EXPECT_EQ(ship->GetSpeed(1), 77);
  EXPECT_EQ(ship->GetSpeed(2), 40);
  // A type has no base value to fall back on, so a level without a record gives -1, as does an
  // unknown type.
  EXPECT_EQ(data->GetShipType_HP(3, 0), -1);
  EXPECT_EQ(data->GetShipType_HP(3, 3), -1);
  EXPECT_EQ(data->GetShipType_HP(999, 1), -1);
  EXPECT_EQ(data->GetShipPropertyData(kPropertyHP, 2)->cost.getInt(), 20);
  // A property index out of range at either end gives null.
  EXPECT_EQ(data->GetShipPropertyData(5, 1), nullptr);
  EXPECT_EQ(data->GetShipPropertyData(-1, 1), nullptr);
}

TEST_F(StageDataTest, ReferencesRolesAndNames) {
  // This compares addresses: the weapon must point at the very record the table returns, not at an
  // equal copy.
  EXPECT_EQ(data->GetWeaponData(10)->family, data->GetWeaponInfoData(1));
  EXPECT_EQ(data->GetWeaponData(13)->family, nullptr);
  // The first argument matches the weapon's kind and the second the level of its family. Both
  // families are at level 1, so asking for level 2 finds nothing.
  EXPECT_EQ(data->GetWeaponDataByLv(0, 1)->id, 11);
  EXPECT_EQ(data->GetWeaponDataByLv(1, 1)->id, 12);  // 13 has no family
  EXPECT_EQ(data->GetWeaponDataByLv(1, 2), nullptr);
  const _SHIP_TYPE_DATA* type = data->GetShipTypeData(3);
  EXPECT_EQ(type->image, "frigate");
  EXPECT_TRUE(type->isScml);
  EXPECT_EQ(data->GetShipTypeData(4)->image, "base.png");
  EXPECT_FALSE(data->GetShipTypeData(4)->isScml);
  EXPECT_TRUE(data->IsShipBase(data->GetShipData(101)));
  EXPECT_FALSE(data->IsOilShip(data->GetShipData(101)));
  EXPECT_FALSE(data->IsShipBase(nullptr));
  EXPECT_EQ(data->GetShipData(100)->time, 90);  // 1.5 s
  EXPECT_EQ(data->GetShipShopData(100)->requirements, std::vector<int>{1});
  // Ship and weapon shop rules are looked up separately, so id 100 does not turn up here.
  EXPECT_EQ(data->GetWeaponShopData(100), nullptr);
}

TEST_F(StageDataTest, StagesAndWaves) {
  EXPECT_EQ(data->GetWaveNum(1), 0);
  EXPECT_EQ(data->GetPreBuildUnitData(1), nullptr);
  ASSERT_NE(data->GetPreBuildUnitData(2), nullptr);
  EXPECT_EQ(data->GetPreBuildUnitData(2)->size(), 1u);  // only the first group
  EXPECT_EQ(data->GetWaveNum(2), 2);
  // The file's wait is in seconds and the lookup answers in frames: 3 x 60 = 180.
  EXPECT_EQ(data->GetWaveWaitTime(2, 0), 180);
  EXPECT_EQ(data->GetWaveWaitTime(2, 1), std::numeric_limits<int>::max());  // clamped, no overflow
  // A wave index out of range gives a neutral result, 0 here and an empty unit list for -1 below.
  EXPECT_EQ(data->GetWaveWaitTime(2, 7), 0);
  EXPECT_EQ(data->GetWaveEntranceVec(2, 0), (std::vector<int>{1, 2}));
  EXPECT_TRUE(data->GetUnitData(2, -1).empty());
  EXPECT_EQ(data->GetUnitData(2, 0).at(0).GetShipTypeData(), data->GetShipTypeData(3));
  EXPECT_EQ(data->GetMapName(1), "map1.tmx");
  // An unknown stage reads as the default record.
  EXPECT_EQ(data->GetMapName(77), "");
  EXPECT_EQ(data->GetWaveNum(77), 0);
  float hp = 1.0f, exp = 1.0f;
  data->GetHardLvParam(1, 2, hp, exp);
  EXPECT_EQ(hp, 1.0f);
  EXPECT_EQ(exp, 1.0f);
  // Difficulty 0 applies the easy percentages, so 50 becomes 0.5; difficulty 1 above left both
  // factors at 1.
  data->GetHardLvParam(0, 2, hp, exp);
  EXPECT_FLOAT_EQ(hp, 0.5f);
  EXPECT_FLOAT_EQ(exp, 1.0f);
  data->GetHardLvParam(2, 2, hp, exp);
  EXPECT_FLOAT_EQ(hp, 0.0f);  // a negative percent counts as 0
  EXPECT_FLOAT_EQ(exp, 1.3f);
}

TEST(CatalogueFile, RepeatedIdsReplaceEarlierRecords) {
  Catalogue c;
  _WEAPON_INFO_DATA a, b;
  a.id = 1;
  a.level = 1;
  b.id = 2;
  b.level = 7;
  c.weaponInfos[1] = a;
  c.weaponInfos[2] = b;
  // With the records written in id order, the second one's id starts at byte 108; overwriting its
  // low byte turns id 2 into 1.
  std::vector<uint8_t> file = writeCatalogueFile(c);
  // The second family record starts after the version, the count and one 100-byte record.
  file[4 + 4 + 100] = 1;
  // The edit makes the old trailer stale, so it has to be renewed before the parser will accept
  // the file.
  retrailer(file, DigestKind::Plain);
  Catalogue parsed;
  std::string error;
  ASSERT_TRUE(parseCatalogueFile(file, parsed, error)) << error;
  ASSERT_EQ(parsed.weaponInfos.size(), 1u);
  EXPECT_EQ(parsed.weaponInfos.at(1).level, 7);
}

TEST(CatalogueFile, TimeValuesBecomeWholeFramesSafely) {
  struct Case {
    float seconds;
    int frames;
  };
  // Fractions of a frame are dropped: 0.999 x 60 = 59.94 gives 59. Negative and non-finite times
  // give 0, and huge ones stop at 2147483640, the largest multiple of 60 an int can hold.
  const Case cases[] = {{1.5f, 90},
                        {0.0f, 0},
                        {0.999f, 59},
                        {-2.0f, 0},
                        {std::nanf(""), 0},
                        {std::numeric_limits<float>::infinity(), 0},
                        {1e30f, std::numeric_limits<int>::max() / 60 * 60}};
  for (const Case& c : cases) EXPECT_EQ(secondsToFrames(c.seconds), c.frames) << c.seconds;
  // Every frame count the writer stores reads back unchanged, and the largest one stays finite.
  for (int frames : {0, 1, 7, 59, 61, 90, 1234567, 8388607, std::numeric_limits<int>::max() / 60 * 60})
    EXPECT_EQ(secondsToFrames(framesToSeconds(frames)), frames) << frames;
  // INT_MAX is not a multiple of 60, so it comes back 7 frames lower.
  EXPECT_EQ(secondsToFrames(framesToSeconds(std::numeric_limits<int>::max())), std::numeric_limits<int>::max() / 60 * 60);
}

TEST(CatalogueFile, DamagedFilesFailAndLeaveTablesEmpty) {
  StageData* data = StageData::GetInstance();
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
  cases.push_back({"version 1", withTrailer(DigestKind::Plain, [](FileDataWriter& w) {
                     w.writeInt(1);
                     for (int i = 0; i < 11; ++i) w.writeInt(0);
                   })});
  cases.push_back({"huge family count", withTrailer(DigestKind::Plain, [](FileDataWriter& w) {
                     w.writeInt(2);
                     w.writeInt(50000000);
                   })});
  std::vector<uint8_t> cut = writeCatalogueFile(smallCatalogue());
  cut.erase(cut.end() - 64 - 10, cut.end() - 64);
  retrailer(cut, DigestKind::Plain);
  cases.push_back({"body cut short", cut});
  for (auto& [name, file] : cases) {
    ASSERT_TRUE(data->LoadFromBuffer(writeCatalogueFile(smallCatalogue())));
    kv::test::LogCapture refusal;
    EXPECT_FALSE(data->LoadFromBuffer(file)) << name;
    EXPECT_EQ(refusal.linesAt(kv::LogLevel::Error).size(), 1u) << name;
    EXPECT_EQ(data->GetShipData(100), nullptr) << name;
    EXPECT_EQ(data->GetWaveNum(2), 0) << name;
  }
}

TEST(CatalogueFile, SampleCatalogueIsCoherent) {
  std::vector<uint8_t> file = sampleFile("data/stage.bin");
  if (file.empty()) GTEST_SKIP() << "the content build has not run";
  StageData* data = StageData::GetInstance();
  ASSERT_TRUE(data->LoadFromBuffer(file));
  const Catalogue& c = data->GetCatalogue();
  std::set<int> roles, shipRoles;
  for (const auto& [id, t] : c.shipTypes) roles.insert(t.role == 1 || t.role == 2 ? t.role : 0);
  EXPECT_EQ(roles, (std::set<int>{0, 1, 2}));
  // The tutorial's stage, the three campaign stages and the proving ground.
  EXPECT_EQ(c.stages.size(), 5u);
  for (const auto& [id, s] : c.stages) {
    for (const auto* list : {&s.preBuilt, &s.waves})
      for (const auto& w : *list)
        for (const auto& u : w.units) {
          shipRoles.insert(u.roleType);
          if (u.roleType <= 3) {
            EXPECT_NE(u.type, nullptr) << "stage " << id << " unit " << u.id;
          }
        }
  }
  EXPECT_EQ(shipRoles, (std::set<int>{0, 1, 3, 4, 5}));
  for (const auto& [id, ship] : c.ships) {
    EXPECT_NE(ship.type, nullptr) << "ship " << id;
    for (int w : ship.weaponsA) EXPECT_NE(data->GetWeaponData(w), nullptr) << "ship " << id;
    for (int w : ship.weaponsB) EXPECT_NE(data->GetWeaponData(w), nullptr) << "ship " << id;
  }
  EXPECT_NE(data->GetWeaponDataByLv(0, 1), nullptr);
  EXPECT_NE(data->GetWeaponDataByLv(1, 1), nullptr);
}

}  // namespace
