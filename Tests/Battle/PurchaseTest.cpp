// Buying a ship: the refusals, the cost, where the ship comes from, the ship limit and the
// cool-downs; and the ships the player may buy.

#include <gtest/gtest.h>

#include <cmath>

#include "Base/Random.h"
#include "Base/Ref.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "DirectorTestSupport.h"
#include "RandomDraws.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

// Buys ships through BuyShip on a running battle layer and checks the outcome it returns against
// what it left behind: coins, units, cool-downs, refusal markers and logged "buy" events. The
// fixture loads a stage without waves, so apart from the base the player's list holds just what a
// test bought. A test sets up the map and the save, enters the battle and then taps the centre of
// a tile. The counter listens for the purchase notice and is unregistered before the director is
// torn down.
class Counter : public kv::Ref {
 public:
  // The parameter is what the notification selector calls for; the sender is ignored, so notices
  // from different senders add to one total.
  void Count(kv::Ref*) { m_count += 1; }
  int m_count = 0;
};

class PurchaseTest : public DirectorTest {
 protected:
  // The empty wave list keeps enemies and allies out, which is why the tests can expect exactly
  // one unit, the base, before a purchase.
  void SetUp() override {
    DirectorTest::SetUp();
    useStages(stage("[]"));
  }
  // The counter is a member of the fixture and dies with it, so its registration must go first.
  // Tests that registered nothing pass through here too.
  void TearDown() override {
    kv::NotificationCenter::getInstance()->removeAllObservers(&m_counter);
    DirectorTest::TearDown();
  }

  // The coins are set after the battle is entered, so a test starts from this amount whatever
  // entering left in the save. The default of 5000 covers every purchase a single test makes.
  MapLayerHelper* enter(const TestMap& map, int coins = 5000) {
    useMap(map);
    MapLayerHelper* layer = enterBattle(1);
    GameData::GetInstance()->SetCoin(coins);
    return layer;
  }
  // The centre of a tile, where a player would tap it.
  static kv::Vec2 at(const MapLayerHelper* layer, int column, int row) {
    return layer->TilePositionFromCood(kv::Vec2(float(column), float(row)));
  }

  // The refused-touch markers on the map, and where they stand.
  static std::vector<kv::Vec2> refusalMarkers(const MapLayerHelper* layer) {
    std::vector<kv::Vec2> at;
    // Markers are direct children of the map node and are told apart by type. They come in child
    // order, so a test finds the newest one at the back.
    for (kv::Node* child : layer->GetMapNode()->getChildren())
      if (dynamic_cast<TouchDisableEffect*>(child)) at.push_back(child->getPosition());
    return at;
  }

  Counter m_counter;
};

TEST_F(PurchaseTest, ATapOutsideTheTouchableAreaOrOnLandIsRefusedAndChangesNothing) {
  TestMap map;
  map.land = {kv::Vec2(25, 20)};
  MapLayerHelper* layer = enter(map);
  struct Case {
    const char* name;
    kv::Vec2 point;
    PurchaseOutcome outcome;
  };
  // Both border points lie exactly 240 from an edge, so the border itself counts as outside. The
  // land tile is well inside the area, which leaves its terrain as the one ground for refusal.
  const Case cases[] = {
      {"left border", kv::Vec2(240, 640), PurchaseOutcome::kArea},
      {"top border", kv::Vec2(800, 1280 - 240), PurchaseOutcome::kArea},
      {"off the map", kv::Vec2(-50, 640), PurchaseOutcome::kArea},
      {"land", at(layer, 25, 20), PurchaseOutcome::kLand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one layer and no frame runs between them, so earlier markers are still there
    // and the count is compared with the one before the tap.
    const size_t markers = refusalMarkers(layer).size();
    EXPECT_EQ(layer->BuyShip(102, c.point), c.outcome);
    ASSERT_EQ(refusalMarkers(layer).size(), markers + 1);
    EXPECT_EQ(refusalMarkers(layer).back(), c.point);
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), 5000);
    EXPECT_EQ(layer->GetMyForce().size(), 1u);
    EXPECT_EQ(layer->GetShipCoolDown(102), 0);
  }
  EXPECT_TRUE(events("buy").empty());
}

// Ship 102 costs 100: 99 coins are refused, while exactly 100 buy it and leave 0.
TEST_F(PurchaseTest, CoinsOneShortOfTheCostAreRefusedAndTheCostBuys) {
  MapLayerHelper* layer = enter(TestMap(), 99);
  EXPECT_EQ(layer->BuyShip(102, at(layer, 30, 20)), PurchaseOutcome::kCost);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 99);
  EXPECT_TRUE(refusalMarkers(layer).empty()) << "a purchase the coins do not cover ends silently";
  // The same layer, ship and tile are used again, so this also shows that the refusal started no
  // cool-down.
  GameData::GetInstance()->SetCoin(100);
  EXPECT_EQ(layer->BuyShip(102, at(layer, 30, 20)), PurchaseOutcome::kBought);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 0);
}

TEST_F(PurchaseTest, TheCostIsTheCataloguesAtTheSavedLevelAndOnlyAShipWithoutOneIsRefused) {
  struct Case {
    const char* name;
    int shipId;
    // Because -1 is taken as the mark for no record, the negative level in the cases is -3.
    int buildMoneyLevel;  // -1: the save holds no record of the ship
    PurchaseOutcome outcome;
    int cost;
  };
  // Ship 200 has a catalogue record with a cost of 0 and is refused like the unknown 999, even
  // with 5000 coins in hand.
  const Case cases[] = {
      {"level 0", 102, 0, PurchaseOutcome::kBought, 100},
      {"level 1 of the type's table", 102, 1, PurchaseOutcome::kBought, 90},
      {"a negative level counts as 0", 102, -3, PurchaseOutcome::kBought, 100},
      {"no save record: level 0", 103, -1, PurchaseOutcome::kBought, 250},
      {"no catalogue record", 999, -1, PurchaseOutcome::kCost, 0},
      {"a cost of 0", 200, -1, PurchaseOutcome::kCost, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The event list is compared as a whole, so purchases of earlier cases have to be cleared out.
    m_events.clear();
    // Resets the save, or the level written for ship 102 in one case would carry over into the
    // next.
    GameData::GetInstance()->Init();
    if (c.buildMoneyLevel != -1)
      GameData::GetInstance()->GetUnitSaveData(c.shipId)->buildMoneyLevel = c.buildMoneyLevel;
    MapLayerHelper* layer = enter(TestMap());
    EXPECT_EQ(layer->BuyShip(c.shipId, at(layer, 30, 20)), c.outcome);
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), 5000 - c.cost);
    if (c.outcome == PurchaseOutcome::kBought) {
      // The base is unit #1, so the first ship bought in each fresh battle is #2.
      EXPECT_EQ(events("buy"), std::vector<std::string>{"#2 ship=" + std::to_string(c.shipId) +
                                                        " cost=" + std::to_string(c.cost)});
    }
  }
}

TEST_F(PurchaseTest, ABoughtShipIsThePlayersSailsToTheTapAndIsAnnounced) {
  MapLayerHelper* layer = enter(TestMap());
  // Registered after enter, so notices sent while the battle and its coins were being set up are
  // not counted.
  kv::NotificationCenter::getInstance()->addObserver(
      &m_counter, notification_selector(Counter::Count), kNotificationUpdateBuyUnit, nullptr);
  ASSERT_EQ(layer->BuyShip(102, at(layer, 30, 20)), PurchaseOutcome::kBought);
  ASSERT_EQ(layer->GetMyForce().size(), 2u);
  // New units go to the front of the list; the base is now behind the ship.
  const Vehicle* ship = layer->GetMyForce().front();
  EXPECT_TRUE(ship->IsMyForce());
  EXPECT_TRUE(ship->IsControl());
  ASSERT_FALSE(ship->GetPath().empty());
  EXPECT_EQ(ship->GetPath().back(), kv::Vec2(30, 20));
  EXPECT_EQ(layer->GetMyShipNum(), 2);
  EXPECT_EQ(Access::ShipNumLabel(*layer)->getString(), "2/5");
  // The coins' own notice and the purchase's.
  EXPECT_EQ(m_counter.m_count, 2);
  EXPECT_EQ(events("buy"), std::vector<std::string>{"#2 ship=102 cost=100"});
}

TEST_F(PurchaseTest, TheLaunchTileIsTheDrawnOneOfTheMapsLaunchTiles) {
  TestMap map;
  map.launch = {kv::Vec2(50, 5), kv::Vec2(50, 20), kv::Vec2(50, 35)};
  struct Case {
    double draw;
    size_t tile;
  };
  // The tile index is the draw times the number of tiles, rounded down: 0.3333 × 3 = 0.9999 gives
  // 0, 0.34 × 3 = 1.02 gives 1, and 0.999 × 3 = 2.997 still gives 2.
  const Case cases[] = {{0.0, 0}, {0.3333, 0}, {0.34, 1}, {0.67, 2}, {0.999, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    MapLayerHelper* layer = enter(map);
    // Set once the battle is running, so that entering it cannot use up the prepared draw.
    setUpcomingDraw(0, c.draw);
    ASSERT_EQ(layer->BuyShip(102, at(layer, 30, 20)), PurchaseOutcome::kBought);
    const Vehicle* ship = layer->GetMyForce().front();
    EXPECT_EQ(ship->getPosition(), layer->TilePositionFromCood(map.launch[c.tile]));
    EXPECT_EQ(ship->GetPath().back(), kv::Vec2(30, 20));
  }
}

TEST_F(PurchaseTest, WithoutLaunchTilesTheShipSailsInFromBeyondTheRightEdge) {
  // The last column is land but for rows 5 and 30.
  TestMap map;
  for (int row = 0; row < map.rows; ++row)
    if (row != 5 && row != 30) map.land.push_back(kv::Vec2(59, float(row)));
  // The search goes down the last column from the tapped row. A tap on row 20 passes land up to 29
  // and takes 30; row 8 also gets 30 although row 5 is nearer; row 31 runs to the bottom, wraps to
  // row 0 and stops at 5.
  struct Case {
    int tappedRow;
    int startRow;
  };
  // Rows 8 to 31 lie in the touchable area; from 31 the search wraps to the top.
  const Case cases[] = {{20, 30}, {30, 30}, {8, 30}, {31, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tappedRow);
    MapLayerHelper* layer = enter(map);
    const uint64_t generator = kv::gameRandom().state();
    ASSERT_EQ(layer->BuyShip(102, at(layer, 40, c.tappedRow)), PurchaseOutcome::kBought);
    EXPECT_EQ(kv::gameRandom().state(), generator) << "no draw without launch tiles";
    const Vehicle* ship = layer->GetMyForce().front();
    // The ship appears eleven columns beyond the last one and in the tapped row, not in the row
    // where its route starts.
    EXPECT_EQ(ship->getPosition(), layer->TilePositionFromCood(kv::Vec2(70, float(c.tappedRow))));
    ASSERT_FALSE(ship->GetPath().empty());
    const kv::Vec2 first = ship->GetPath().front();
    // The route's first step leaves the start tile in the last column.
    EXPECT_LE(std::fabs(first.x - 59), 1) << first.x << "," << first.y;
    // With a tolerance of one row the check still tells the two openings apart, as they are 25
    // rows away from each other.
    EXPECT_LE(std::fabs(first.y - float(c.startRow)), 1) << first.x << "," << first.y;
    EXPECT_EQ(ship->GetPath().back(), kv::Vec2(40, float(c.tappedRow)));
  }
}

// The tap is on open water inside the area, so the refusal comes from the start search. It must
// end after one round of the column, and before coins or the cool-down are touched.
TEST_F(PurchaseTest, ALastColumnOfLandRefusesAfterOnePass) {
  TestMap map;
  for (int row = 0; row < map.rows; ++row) map.land.push_back(kv::Vec2(59, float(row)));
  MapLayerHelper* layer = enter(map);
  EXPECT_EQ(layer->BuyShip(102, at(layer, 40, 20)), PurchaseOutcome::kPath);
  EXPECT_EQ(refusalMarkers(layer).size(), 1u);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 5000);
  EXPECT_EQ(layer->GetMyForce().size(), 1u);
  EXPECT_EQ(layer->GetShipCoolDown(102), 0);
}

TEST_F(PurchaseTest, TheShipLimitCountsTheBaseAndTurnsTheCountRed) {
  MapLayerHelper* layer = enter(TestMap());
  kv::LabelTTF* count = Access::ShipNumLabel(*layer);
  EXPECT_EQ(count->getString(), "1/5");
  // Three different ships, because each has its own cool-down and can be bought without waiting
  // for the others.
  const int ships[] = {101, 102, 103};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(layer->BuyShip(ships[i], at(layer, 30, 10 + i)), PurchaseOutcome::kBought);
  EXPECT_EQ(count->getString(), "4/5");
  EXPECT_EQ(count->getColor(), kv::Color3B(255, 255, 255));
  step(120);  // ship 102 cools down
  ASSERT_EQ(layer->BuyShip(102, at(layer, 30, 25)), PurchaseOutcome::kBought);
  EXPECT_EQ(count->getString(), "5/5");
  EXPECT_EQ(count->getColor(), kv::Color3B(255, 0, 0));
  EXPECT_TRUE(layer->IsReachMaxShips());
  // Long enough for ship 102 to be ready again, so the limit is the one reason left to refuse it.
  step(600);
  EXPECT_EQ(layer->BuyShip(102, at(layer, 30, 26)), PurchaseOutcome::kLimit);
  EXPECT_EQ(layer->GetMyForce().size(), 5u);
}

// A freeze of 120 frames is 2 seconds. 60 frames leave 1 second, the 300 paused frames take
// nothing off, 59 more leave one frame, and the last one frees the ship.
TEST_F(PurchaseTest, ACoolDownLastsTheFreezeValueInSecondsAndHoldsWhileTheMapIsPaused) {
  MapLayerHelper* layer = enter(TestMap());
  ASSERT_EQ(layer->BuyShip(102, at(layer, 30, 20)), PurchaseOutcome::kBought);
  EXPECT_FLOAT_EQ(layer->GetShipCoolDown(102), 120 / kFreezeFramesPerSecond);
  EXPECT_EQ(layer->GetShipCoolDown(101), 0);
  step(60);
  layer->MapPause();
  step(300);
  EXPECT_NEAR(layer->GetShipCoolDown(102), 1.0f, 1e-4f);
  layer->MapResume();
  step(59);
  EXPECT_EQ(layer->BuyShip(102, at(layer, 30, 21)), PurchaseOutcome::kCooling);
  step();
  // An exact comparison: the count must end on 0 and not on a small remainder of the frame times.
  EXPECT_EQ(layer->GetShipCoolDown(102), 0);
  EXPECT_EQ(layer->BuyShip(102, at(layer, 30, 21)), PurchaseOutcome::kBought);
}

TEST_F(PurchaseTest, CoolDownsRunOnStagesWithoutADirector) {
  TestMap map;
  map.base = kv::Vec2(-1, -1);
  useMap(map, "mapTuto.tmx");
  // Entered directly, since enter opens stage 1. The coins are those the tutorial stage hands out.
  MapLayerHelper* layer = enterBattle(-1);
  ASSERT_EQ(layer->BuyShip(102, at(layer, 30, 20)), PurchaseOutcome::kBought);
  step(60);
  EXPECT_NEAR(layer->GetShipCoolDown(102), 1.0f, 1e-4f);
  step(60);
  EXPECT_EQ(layer->GetShipCoolDown(102), 0);
}

TEST_F(PurchaseTest, TheBuyableShipsAreTheSavedSelectionLessBasesAndShipsWithoutRecords) {
  GameData* save = GameData::GetInstance();
  save->AddUnitSaveData(200);
  save->AddUnitSaveData(201);  // a fort: a base type
  save->GetUnitSaveData(102)->freezeLevel = 1;
  save->GetUnitSaveData(102)->buildMoneyLevel = 2;
  // Dropped are 100 and 201 as bases, 999 without a catalogue record and 103 without a save
  // record. BuyShip itself would sell 103 at level 0, so this list is stricter than the purchase.
  save->SetVecSelectShipID({100, 101, 999, 103, 201, 102, 200});
  MapLayerHelper* layer = enter(TestMap());
  const std::vector<BuyableShip> ships = layer->GetBuyableShips();
  ASSERT_EQ(ships.size(), 3u);
  EXPECT_EQ(ships[0].shipId, 101);
  EXPECT_EQ(ships[0].cost, 150);
  EXPECT_FLOAT_EQ(ships[0].coolDownSeconds, 5.0f);
  EXPECT_EQ(ships[1].shipId, 102);
  EXPECT_EQ(ships[1].cost, 80);                            // build money level 2: 80
  EXPECT_FLOAT_EQ(ships[1].coolDownSeconds, 100 / 60.0f);  // freeze level 1: 100 frames
  // A ship with a cost of 0 stays in the list even though BuyShip answers it with kCost.
  EXPECT_EQ(ships[2].shipId, 200);
  EXPECT_EQ(ships[2].cost, 0);
}

}  // namespace
}  // namespace kv::test
