// The battle hash and the autopilot on a live battle: the hash reads the layer's units and the
// generator, replays in the same process, holds still under a pause; the autopilot's aim area,
// its cadence, whom it sends where, and the crates it touches.

#include <gtest/gtest.h>

#include <vector>

#include "Base/Random.h"
#include "Battle/AirPackage.h"
#include "Battle/BattleAutopilot.h"
#include "Battle/BattleStateHash.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "DirectorTestSupport.h"
#include "RandomDraws.h"
#include "ShipTestSupport.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

class BattleDeterminismTest : public ShipTest {
 protected:
  // A fresh open sea seeded with 1, an enemy sailing and a ship of the player's sent after it:
  // the hash after each of `frames` frames.
  std::vector<uint64_t> playedHashes(int frames) {
    kv::seedRandom(1);
    MapLayerHelper* layer = enterOpenSea();
    Battleship* enemy = addEnemy({20, 12}, shipRecord(kRaider));
    enemy->MoveTo(std::vector<kv::Vec2>{{20, 12}, {28, 12}, {28, 18}}, true);
    addMine({10, 12}, shipRecord(kCruiser))->MoveTo(kv::Vec2(26, 14), true);
    std::vector<uint64_t> hashes;
    for (int i = 0; i < frames; ++i) {
      step();
      hashes.push_back(BattleStateHash(*layer));
    }
    return hashes;
  }
};

TEST_F(BattleDeterminismTest, TheCaptureReadsTheLayerTheGeneratorAndEveryUnit) {
  MapLayerHelper* layer = enterOpenSea();
  Battleship* mine = addMine({10, 10}, shipRecord(kCruiser));
  Battleship* enemy = addEnemy({20, 12}, shipRecord(kRaider));
  mine->MoveTo(kv::Vec2(14, 10), true);
  step(2);
  BattleHashState state;
  CaptureBattleState(*layer, &state);
  EXPECT_EQ(state.fields.generatorState, kv::gameRandom().state());
  EXPECT_EQ(state.fields.myShipNum, layer->GetMyShipNum());
  EXPECT_EQ(state.fields.state, layer->GetBattleState());
  // The lists in the layer's order: the newest first, the base last.
  ASSERT_EQ(state.myUnits.size(), 2u);
  EXPECT_EQ(state.myUnits[0].serial, mine->GetBattleSerial());
  EXPECT_EQ(state.myUnits[1].serial, 1u);
  EXPECT_TRUE(state.myUnits[0].myForce && state.myUnits[0].control);
  EXPECT_EQ(state.myUnits[0].moveState, kMoveMoving);
  EXPECT_EQ(state.myUnits[0].pathLength, mine->GetPath().size());
  EXPECT_EQ(state.myUnits[0].frontWaypoint, mine->GetPath().front());
  EXPECT_EQ(state.myUnits[0].position, mine->getPosition());
  EXPECT_EQ(state.myUnits[0].speed, mine->GetSpeed());
  EXPECT_EQ(state.myUnits[0].maxHp, mine->GetMaxHp());
  ASSERT_EQ(state.enemyUnits.size(), 1u);
  EXPECT_EQ(state.enemyUnits[0].type, kRaiderType);
  EXPECT_FALSE(state.enemyUnits[0].myForce || state.enemyUnits[0].control);
  EXPECT_EQ(state.enemyUnits[0].hp, enemy->GetHp());

  // Capturing into the same state again gives the same lists, not longer ones.
  CaptureBattleState(*layer, &state);
  EXPECT_EQ(state.myUnits.size(), 2u);
  const uint64_t before = HashBattleState(state);
  kv::random01();
  EXPECT_NE(BattleStateHash(*layer), before) << "a draw of the generator changes the hash";
}

TEST_F(BattleDeterminismTest, TheSameBattleTwiceInOneProcessGivesTheSameHashesFrameByFrame) {
  const std::vector<uint64_t> first = playedHashes(240);
  const std::vector<uint64_t> second = playedHashes(240);
  EXPECT_EQ(first, second);
  // And the battle does move: the hashes are not all one.
  EXPECT_NE(first.front(), first.back());
}

TEST_F(BattleDeterminismTest, APauseHoldsTheHashAndTheBattleGoesOnFromThereAfterIt) {
  const std::vector<uint64_t> straight = playedHashes(200);
  // The same battle, paused for 300 frames after frame 100.
  kv::seedRandom(1);
  MapLayerHelper* layer = enterOpenSea();
  Battleship* enemy = addEnemy({20, 12}, shipRecord(kRaider));
  enemy->MoveTo(std::vector<kv::Vec2>{{20, 12}, {28, 12}, {28, 18}}, true);
  addMine({10, 12}, shipRecord(kCruiser))->MoveTo(kv::Vec2(26, 14), true);
  std::vector<uint64_t> paused;
  for (int i = 0; i < 100; ++i) {
    step();
    paused.push_back(BattleStateHash(*layer));
  }
  layer->MapPause();
  for (int i = 0; i < 300; ++i) {
    step();
    ASSERT_EQ(BattleStateHash(*layer), paused.back()) << "paused frame " << i + 1;
  }
  layer->MapResume();
  for (int i = 0; i < 100; ++i) {
    step();
    paused.push_back(BattleStateHash(*layer));
  }
  EXPECT_EQ(paused, straight);
}

TEST_F(BattleDeterminismTest, TheAimAreaIsTheTilesWhoseCentresAreTouchable) {
  MapLayerHelper* layer = enterOpenSea();
  const TileArea area = TouchableTiles(*layer);
  // 32-point tiles and a 240-point border: the eighth tile from each edge is the first inside.
  EXPECT_EQ(area.firstColumn, 8);
  EXPECT_EQ(area.lastColumn, 40 - 9);
  EXPECT_EQ(area.firstRow, 8);
  EXPECT_EQ(area.lastRow, 30 - 9);
  for (const kv::Vec2& inside : {kv::Vec2(8, 8), kv::Vec2(31, 21)})
    EXPECT_TRUE(layer->IsInTouchableArea(layer->TilePositionFromCood(inside)));
  for (const kv::Vec2& outside :
       {kv::Vec2(7, 8), kv::Vec2(8, 7), kv::Vec2(32, 21), kv::Vec2(31, 22)})
    EXPECT_FALSE(layer->IsInTouchableArea(layer->TilePositionFromCood(outside)));
}

TEST_F(BattleDeterminismTest, TheAutopilotSendsIdleShipsOfThePlayerAfterTheirNearestEnemies) {
  MapLayerHelper* layer = enterOpenSea();
  addEnemy({24, 10}, shipRecord(kRaider));
  addEnemy({30, 20}, shipRecord(kRaider));
  addEnemy({37, 3}, shipRecord(kRaider));  // outside the aim area
  Battleship* hunter = addMine({12, 10}, shipRecord(kCruiser));
  Battleship* flanker = addMine({31, 5}, shipRecord(kCruiser));
  Battleship* busy = addMine({12, 20}, shipRecord(kCruiser));
  busy->MoveTo(kv::Vec2(14, 20), true);
  Battleship* ally = addNpc({14, 14}, shipRecord(kCruiser));
  step(2);  // every ship idle or under way
  const std::vector<kv::Vec2> busyRoute = busy->GetPath();

  // Only on the 30th frames.
  AutopilotBeforeFrame(*layer, 29);
  EXPECT_TRUE(hunter->GetPath().empty());
  AutopilotBeforeFrame(*layer, 30);
  ASSERT_FALSE(hunter->GetPath().empty());
  EXPECT_EQ(hunter->GetPath().back(), kv::Vec2(24, 10)) << "to the enemy nearest to it";
  ASSERT_FALSE(flanker->GetPath().empty());
  EXPECT_EQ(flanker->GetPath().back(), kv::Vec2(31, 8))
      << "the enemy in the corner, through the aim area's nearest tile";
  EXPECT_EQ(busy->GetPath(), busyRoute) << "a ship with a route keeps it";
  EXPECT_TRUE(ally->GetPath().empty()) << "an allied ship is not the player's to send";
  for (Vehicle* unit : layer->GetMyForce())
    if (unit->IsBase()) {
      EXPECT_TRUE(unit->GetPath().empty()) << "the base stays";
    }

  // Paused, it does nothing.
  Battleship* late = addMine({20, 20}, shipRecord(kCruiser));
  step();
  layer->MapPause();
  AutopilotBeforeFrame(*layer, 60);
  EXPECT_TRUE(late->GetPath().empty());
  layer->MapResume();
  AutopilotBeforeFrame(*layer, 60);
  EXPECT_FALSE(late->GetPath().empty());
}

class AutopilotBattleTest : public DirectorTest {};

// What the autopilot's purchases cost so far, from the "buy" events.
int SpentOnShips(const std::vector<std::string>& buys) {
  int spent = 0;
  for (const std::string& fields : buys)
    spent += std::stoi(fields.substr(fields.find("cost=") + 5));
  return spent;
}

TEST_F(AutopilotBattleTest, ALandedCratePaysOnceOnTheAutopilotsTickAndLeavesTheListAndTheMap) {
  useMap(twoRouteMap());
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  const kv::Vec2 ground(800, 600);
  AirPackage* crate = AirPackage::create(100, 30, 0.5f);
  layer->AddPackage(crate);
  crate->FallTo(ground + kv::Vec2(0, 300), ground);
  const int coins = GameData::GetInstance()->GetCoin();

  step(29);
  AutopilotBeforeFrame(*layer, 30);  // still falling
  EXPECT_EQ(layer->GetAirPackages().size(), 1u);
  step(61);
  ASSERT_TRUE(crate->IsTouchable());
  AutopilotBeforeFrame(*layer, 59);  // no tick
  EXPECT_EQ(layer->GetAirPackages().size(), 1u);
  setUpcomingDraw(0, 0.4);  // coins
  AutopilotBeforeFrame(*layer, 60);
  EXPECT_EQ(events("crate"), std::vector<std::string>{"coins=100 exp=0"});
  EXPECT_TRUE(layer->GetAirPackages().empty());
  EXPECT_EQ(crate->getParent(), nullptr);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 100 - SpentOnShips(events("buy")));

  step(30);
  AutopilotBeforeFrame(*layer, 90);
  EXPECT_EQ(events("crate").size(), 1u) << "the next tick pays nothing";
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 100 - SpentOnShips(events("buy")));
}

TEST_F(AutopilotBattleTest, ItBuysTheFirstShipItCanAffordThatIsNotCoolingUpToTheLimit) {
  useMap(twoRouteMap());
  useStages(stage("[]"));  // 500 coins, five ships with the base
  MapLayerHelper* layer = enterBattle(1);
  const _SHIP_DATA* raider = StageData::GetInstance()->GetShipData(200);
  ASSERT_NE(raider, nullptr);
  layer->AddEnemyUnit(kv::Vec2(30, 12), *raider, false);  // nearest the base at (10, 20)
  layer->AddEnemyUnit(kv::Vec2(50, 30), *raider, false);
  ASSERT_GE(layer->GetBuyableShips().size(), 2u);
  const int first = layer->GetBuyableShips()[0].shipId;
  const int second = layer->GetBuyableShips()[1].shipId;
  auto shipOf = [](const std::string& buy) { return std::stoi(buy.substr(buy.find("ship=") + 5)); };
  int frame = 0;
  auto tick = [&] {
    step(30);
    frame += 30;
    AutopilotBeforeFrame(*layer, frame);
  };

  tick();
  ASSERT_EQ(events("buy").size(), 1u);
  EXPECT_EQ(shipOf(events("buy")[0]), first);
  const std::string buy = events("buy")[0];
  Vehicle* bought = layer->GetUnitBySerial(uint32_t(std::stoul(buy.substr(1))));
  ASSERT_NE(bought, nullptr);
  ASSERT_FALSE(bought->GetPath().empty());
  EXPECT_EQ(bought->GetPath().back(), kv::Vec2(30, 12)) << "aimed at the enemy nearest the base";

  tick();  // the first cools down: the second
  ASSERT_EQ(events("buy").size(), 2u);
  EXPECT_EQ(shipOf(events("buy")[1]), second);
  tick();  // both cooling
  EXPECT_EQ(events("buy").size(), 2u);

  GameData::GetInstance()->SetCoin(0);
  for (int i = 0; i < 12; ++i) tick();  // cooled down, but nothing is affordable
  EXPECT_EQ(events("buy").size(), 2u);

  GameData::GetInstance()->SetCoin(100000);
  for (int i = 0; i < 40; ++i) tick();
  EXPECT_TRUE(layer->IsReachMaxShips());
  const size_t bought5 = events("buy").size();
  for (int i = 0; i < 12; ++i) tick();
  EXPECT_EQ(events("buy").size(), bought5) << "nothing past the limit";
}

}  // namespace
}  // namespace kv::test
