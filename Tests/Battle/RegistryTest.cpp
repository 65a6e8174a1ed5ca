// The unit registry and the start of a battle: lookups, routes of the records, pre-built units,
// the tutorial stages' placements and the first camera.

#include <gtest/gtest.h>

#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "DirectorTestSupport.h"
#include "Sprites/Sprite.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

// Starts battles from small maps and stage records and checks which units the layer holds, where
// they stand and what the event log says. Units come from wave records after a few frames, from
// pre-built records while the battle is being entered, or from the tutorial stages' own
// placements. Maps, stages and save changes are therefore set before enterBattle, which reads
// them. New units stand at the front of their list, so the base, placed first, ends up at the
// back.
class RegistryTest : public DirectorTest {
 protected:
  // Turns the position back into a tile, so a test can compare a unit's place with the tile
  // coordinates of its route.
  kv::Vec2 tileOf(const MapLayerHelper* layer, const Vehicle* unit) const {
    return layer->TileCoordFromPosition(unit->getPosition());
  }
  // The result is in map coordinates, the space in which the tests work out tile centres.
  kv::Vec2 visibleCentre(const MapLayerHelper* layer) const {
    const kv::Rect view = layer->GetVisibleRect();
    return kv::Vec2(view.getMidX(), view.getMidY());
  }
};

// An id of -1 means that none was given. The enemy carries it, yet looking up -1 must find
// nothing, or a unit without an id would be returned by chance.
TEST_F(RegistryTest, UnitIdsBelowZeroFindNoneAndTheEnemyListIsSearchedFirst) {
  useMap(twoRouteMap());
  useStages(stage(R"([{"wait": 0, "entrances": [], "units": [)" + raider(0) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  step(3);
  ASSERT_EQ(layer->GetEnemyForce().size(), 1u);
  Vehicle* enemy = layer->GetEnemyForce().front();
  Vehicle* base = layer->GetMyForce().front();
  EXPECT_EQ(enemy->GetID(), -1);
  EXPECT_EQ(layer->GetUnitByID(-1), nullptr);
  base->SetID(7);
  EXPECT_EQ(layer->GetUnitByID(7), base);
  // Both units now have id 7 and the enemy wins. The battle serial still tells them apart, so the
  // lookup by serial finds the base.
  enemy->SetID(7);
  EXPECT_EQ(layer->GetUnitByID(7), enemy);
  EXPECT_EQ(layer->GetUnitBySerial(base->GetBattleSerial()), base);
}

TEST_F(RegistryTest, ARecordOnAnUnknownRouteTakesTheFirstRoute) {
  useMap(twoRouteMap());
  // The record asks for route 9 where the map has two. The unit starts and ends on route 1, and
  // the event names the route taken, not the one asked for.
  useStages(stage(R"([{"wait": 0, "entrances": [], "units": [)" + raider(0, 9) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  step(3);  // a wait of 0: the wave begins on the 2nd update and spawns on the 3rd
  ASSERT_EQ(layer->GetEnemyForce().size(), 1u);
  const Vehicle* enemy = layer->GetEnemyForce().front();
  EXPECT_EQ(tileOf(layer, enemy), kv::Vec2(0, 12));
  EXPECT_EQ(enemy->GetPath().back(), kv::Vec2(30, 12));
  EXPECT_EQ(events("spawn"), std::vector<std::string>{"#2 type=5 role=0 route=1 side=enemy"});
}

TEST_F(RegistryTest, OnAMapWithoutRoutesARecordIsSkippedAndTheNextOneStillComes) {
  TestMap map;
  useMap(map);
  // Two enemies, an ally and a message, all due at time 0. The three units have no route to start
  // on, but the index must move past them or the message would never be reached.
  useStages(stage(R"([{"wait": 0, "entrances": [], "units": [)" + raider(0) + "," + raider(0) +
                  "," + raider(0, 1, 3) + R"(, {"id": 0, "time": 0, "role": 5, "extra": [9]}]}])"));
  MapLayerHelper* layer = enterBattle(1);
  step(3);
  // Skipped records count as handled: three units and the message make 4.
  EXPECT_EQ(layer->GetSpawnIndex(), 4);
  EXPECT_TRUE(layer->GetEnemyForce().empty());
  EXPECT_EQ(layer->GetMyForce().size(), 1u);  // the base alone
  EXPECT_TRUE(events("spawn").empty());
  EXPECT_EQ(events("assistant"), std::vector<std::string>{"text=9"});
}

// The single tile is both start and end, so the ally is placed there with nothing left to sail. It
// belongs to the player's force but does not take orders.
TEST_F(RegistryTest, AnAllyOnAOneTileRouteStaysWhereItStarts) {
  TestMap map;
  map.routes.push_back({kv::Vec2(5, 5)});
  useMap(map);
  useStages(stage(R"([{"wait": 0, "entrances": [], "units": [)" + raider(0, 1, 3) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  step(3);
  ASSERT_EQ(layer->GetMyForce().size(), 2u);
  const Vehicle* ally = layer->GetMyForce().front();
  EXPECT_EQ(tileOf(layer, ally), kv::Vec2(5, 5));
  EXPECT_TRUE(ally->GetPath().empty());
  EXPECT_FALSE(ally->IsControl());
  EXPECT_TRUE(ally->IsMyForce());
  EXPECT_EQ(layer->GetMyShipNum(), 1);  // allies do not count toward the ship limit
  EXPECT_EQ(events("spawn"), std::vector<std::string>{"#2 type=5 role=3 route=1 side=npc"});
}

TEST_F(RegistryTest, AnEnemysExtraListGivesItsStealthInFramesAndItsHeadingAndAnAllysItsHeading) {
  // The two lists are read differently: an enemy's first number is its time in view and its third
  // the heading, while an ally's first number is already the heading.
  useMap(twoRouteMap());
  const std::string stealthy = R"({"id": 200, "type": 5, "hp": 100, "speed": 40, "time": 0,
                                   "route": 1, "extra": [30, 90, 45]})";
  const std::string ally = R"({"id": 200, "type": 5, "hp": 100, "speed": 40, "time": 0,
                               "route": 2, "role": 3, "extra": [135]})";
  useStages(stage(R"([{"wait": 0, "entrances": [], "units": [)" + stealthy + "," + ally + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  step(3);
  ASSERT_EQ(layer->GetEnemyForce().size(), 1u);
  auto* enemy = static_cast<Battleship*>(layer->GetEnemyForce().front());
  EXPECT_FLOAT_EQ(enemy->GetRotation(), 45);
  EXPECT_FLOAT_EQ(layer->GetMyForce().front()->GetRotation(), 135);
  // Shown for 30 frames (half a second, not a truncated 0), then the bow wave goes and it fades.
  ASSERT_NE(enemy->GetWaterWave(), nullptr);
  // The update that spawned the enemy takes nothing off its 30 frames: after 29 more the wave is
  // still fully visible, and the next one clears it.
  step(29);
  EXPECT_EQ(enemy->GetWaterWave()->getOpacity(), 255);
  step();
  EXPECT_EQ(enemy->GetWaterWave()->getOpacity(), 0);
}

TEST_F(RegistryTest, PreBuiltRecordsOfEnemiesTargetsAndAlliesArePlacedAndTheRestSkipped) {
  useMap(twoRouteMap());
  const std::string drop = R"({"id": 0, "time": 0, "role": 4, "coins": 5, "extra": [50, 60]})";
  const std::string message = R"({"id": 0, "time": 0, "role": 5, "extra": [1]})";
  // The wave list is empty, so whatever stands on the map comes from the pre-built records.
  useStages(stage("[]", R"(, "prebuilt": [{"wait": 0, "entrances": [], "units": [)" +
                            raider(0, 1, 0) + "," + raider(0, 2, 1) + "," + raider(0, 1, 3) + "," +
                            drop + "," + message + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  // Checked before any frame has run, because pre-built units are placed while the battle is
  // entered.
  ASSERT_EQ(layer->GetEnemyForce().size(), 2u);
  for (Vehicle* unit : layer->GetEnemyForce())
    EXPECT_TRUE(static_cast<Battleship*>(unit)->IsPreBuilt());
  EXPECT_EQ(layer->GetMyForce().size(), 2u);
  EXPECT_EQ(layer->GetMyShipNum(), 1);
  // The base is #1 and the placed units follow as #2 to #4 in record order.
  EXPECT_EQ(events("spawn"), (std::vector<std::string>{"#2 type=5 role=0 route=1 side=enemy",
                                                       "#3 type=5 role=1 route=2 side=enemy",
                                                       "#4 type=5 role=3 route=1 side=npc"}));
  EXPECT_TRUE(events("assistant").empty());
  // The coin drop among the records was passed over as well, so nothing has been added to the
  // charge.
  EXPECT_FLOAT_EQ(layer->GetAirDropCharge(), 0);
}

TEST_F(RegistryTest, TheFirstTutorialStagePlacesItsLockedTargetAndGives2000Coins) {
  TestMap map;
  // 41 rows put the target on row 20, and the map is 41 × 32 = 1312 high, which puts the camera's
  // centre at 656.
  map.rows = 41;  // rows ÷ 2 rounds down
  map.base = kv::Vec2(-1, -1);
  useMap(map, "mapTuto.tmx");
  MapLayerHelper* layer = enterBattle(-1);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->GetEnemyForce().size(), 1u);
  const Vehicle* target = layer->GetEnemyForce().front();
  EXPECT_EQ(tileOf(layer, target), kv::Vec2(25, 20));
  EXPECT_TRUE(target->IsLockHp());
  EXPECT_FLOAT_EQ(target->GetRotation(), 90);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 2000);
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  EXPECT_EQ(layer->GetMaxShips(), 10);
  EXPECT_EQ(visibleCentre(layer), kv::Vec2(960, 656));
  // A second of frames would be enough for a stage with a director to count toward its first wave;
  // here the counter and the state stay as they were.
  step(60);  // negative stages run no director
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  EXPECT_EQ(layer->GetWaveFrameCounter(), 0);
  EXPECT_FALSE(Access::WaveMenu(*layer)->isVisible());
}

TEST_F(RegistryTest, TheSecondTutorialStageFieldsTheSavedShipsFiveRowsApartAlternately) {
  TestMap map;
  map.base = kv::Vec2(-1, -1);
  useMap(map, "mapTuto.tmx");
  useStages("[]", R"([{"id": 104, "type": 3, "hp": 300, "speed": 60, "build_money": 100},
                      {"id": 105, "type": 3, "hp": 300, "speed": 60, "build_money": 100},
                      {"id": 106, "type": 3, "hp": 300, "speed": 60, "build_money": 100}])");
  GameData* save = GameData::GetInstance();
  // Starts the save afresh, so the ships added below follow the default ones in a known order.
  save->Init();
  save->AddUnitSaveData(103);
  UnitSaveData unknown;
  unknown.shipId = 999;  // no catalogue ship: skipped
  // Put between 103 and 104 so that the skipped entry must not use up a place: 104 is still k = 3
  // and stands 10 rows above the middle.
  save->GetVecUnitSaveDData().push_back(unknown);
  for (int id : {104, 105, 106}) save->AddUnitSaveData(id);
  MapLayerHelper* layer = enterBattle(-2);
  ASSERT_NE(layer, nullptr);
  // 100 is the base; 101 … 106 are the k = 0 … 5 ships, newest first in the list.
  ASSERT_EQ(layer->GetMyForce().size(), 6u);
  // Ships alternate around the middle row 20, odd k above and even k below, moving out by 5 rows
  // for each pair: k = 3 gives row 10, k = 4 row 30 and k = 5 row 5.
  const int offsets[] = {0, -5, 5, -10, 10, -15};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // The newest ship is at index 0, so the k-th one placed is found at 5 - k.
    const Vehicle* ship = layer->GetMyForce()[size_t(5 - k)];
    EXPECT_EQ(tileOf(layer, ship), kv::Vec2(40, float(20 + offsets[k])));
    EXPECT_TRUE(ship->IsLockHp());
    EXPECT_TRUE(ship->IsControl());
    EXPECT_FLOAT_EQ(ship->GetRotation(), -90);
  }
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 0);
  EXPECT_EQ(layer->GetMyShipNum(), 6);
}

TEST_F(RegistryTest, TheCameraStartsOnTheBaseClampedOrOnTheMapCentreWithoutOne) {
  struct Case {
    const char* name;
    kv::Vec2 baseTile;
    bool selectBase;
    kv::Vec2 centre;  // of the visible rectangle
  };
  // Visible at zoom 1.2: 1066.7 × 600 of the 1920 × 1280 map.
  const float halfWidth = 1280 / 1.2f / 2;
  // Tile (30, 20) has its centre at 30 × 32 + 16 = 976 and 1280 - 20 × 32 - 16 = 624. The base in
  // column 3 is at x = 112, but the view's left edge stops at 160, so its centre stays at about
  // 693.3.
  const Case cases[] = {
      {"mid-map base", kv::Vec2(30, 20), true, kv::Vec2(976, 624)},
      {"base near the left edge", kv::Vec2(3, 20), true, kv::Vec2(160 + halfWidth, 624)},
      {"no base tile", kv::Vec2(-1, -1), true, kv::Vec2(960, 640)},
      {"no base selected", kv::Vec2(30, 20), false, kv::Vec2(960, 640)},
  };
  useStages(stage("[]"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMap map;
    map.base = c.baseTile;
    useMap(map);
    // Restores the default selection, which includes the base, so a case does not depend on the
    // one before it.
    GameData::GetInstance()->Init();
    // Ship 100 is the base; leaving it out means no base is placed although the map has a tile for
    // it.
    if (!c.selectBase) GameData::GetInstance()->SetVecSelectShipID({101, 102});
    MapLayerHelper* layer = enterBattle(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->GetMapScale(), 1.2f);
    const kv::Vec2 centre = visibleCentre(layer);
    EXPECT_NEAR(centre.x, c.centre.x, 0.01f);
    EXPECT_NEAR(centre.y, c.centre.y, 0.01f);
  }
}

}  // namespace
}  // namespace kv::test
