// Ships under orders on an open sea: routes, legs and turns, the move states frame by frame,
// refused orders, speed changes, and AI ships stopping for foes and resuming on their fire tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "ShipTestSupport.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

// Fixture for ships under orders, with times counted in frames of 1/60 s. An order moves a ship
// from idle to path set; the next frame starts the leg and its turn, and the position changes from
// the frame after. Arrival or a speed change brings it back to idle. Cases that reuse a tile kill
// their ship and step once, which clears the tile.
class ShipMovementTest : public ShipTest {};

// Brings an angle into 0 up to 360. fmod keeps the sign, so -90 stays -90 and needs the added turn
// to become 270; the same heading can then be compared whichever way the ship turned.
float normalisedDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

// Counts direct children and does not look further down the tree.
int countChildren(kv::Node* parent, bool (*match)(kv::Node*)) {
  int n = 0;
  for (kv::Node* child : parent->getChildren()) n += match(child) ? 1 : 0;
  return n;
}

bool isNoRouteMarker(kv::Node* node) { return dynamic_cast<TouchDisableEffect*>(node) != nullptr; }
bool isMoveMarker(kv::Node* node) { return dynamic_cast<TouchEffect*>(node) != nullptr; }

// Two tiles are 64 points, which at 40 points a second take 1.6 s, or 96 frames. The frame that
// starts the leg is not among them.
TEST_F(ShipMovementTest,
       SixtyFourPointsAtSpeedFortyTakeNinetySixFramesAndStatesTurnOnTheNextFrame) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->GetMoveState(), kMoveArrived);
  step();
  EXPECT_EQ(ship->GetMoveState(), kMoveIdle);

  const kv::Vec2 start = ship->getPosition();
  const kv::Vec2 target = tileCentre({12, 10});
  ASSERT_FLOAT_EQ(target.x - start.x, 64);
  ASSERT_TRUE(ship->MoveTo(kv::Vec2(12, 10), true));
  EXPECT_EQ(ship->GetMoveState(), kMovePathSet);
  step();
  EXPECT_EQ(ship->GetMoveState(), kMoveMoving);
  EXPECT_TRUE(ship->IsMoving());
  // This frame starts the leg without advancing it, so the ship has not moved yet.
  EXPECT_EQ(ship->getPosition(), start);

  // 95 frames cover about 63.3 of the 64 points, so the ship must still be short of the target;
  // the next frame lands on it.
  step(95);
  EXPECT_EQ(ship->GetMoveState(), kMoveMoving);
  EXPECT_LT(ship->getPosition().x, target.x);
  step();
  EXPECT_FLOAT_EQ(ship->getPosition().x, target.x);
  EXPECT_FLOAT_EQ(ship->getPosition().y, target.y);
  EXPECT_TRUE(ship->GetPath().empty());
  EXPECT_EQ(ship->GetMoveState(), kMoveIdle);
  EXPECT_FALSE(ship->IsMoving());
}

// At speed 40 the turn takes 0.4 s, or 24 frames; at 80, 12. Tile rows count downward, so a target
// two rows further on means a heading of 180.
TEST_F(ShipMovementTest, ThePictureTurnsToFaceTheWaypointInSixteenOverSpeedSeconds) {
  struct Case {
    int speed;
    kv::Vec2 target;
    int frames;     // 16 / speed seconds
    float heading;  // bow up is 0, clockwise
  };
  const Case cases[] = {
      {40, {12, 10}, 24, 90},  {80, {12, 10}, 12, 90},  {40, {8, 10}, 24, 270},
      {40, {10, 12}, 24, 180}, {40, {12, 12}, 24, 135},
  };
  enterOpenSea();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "speed " << c.speed << " to " << c.target.x << "," << c.target.y);
    _SHIP_DATA record = shipRecord(kCruiser);
    record.speed = c.speed;
    Battleship* ship = addMine({10, 10}, record);
    step();
    ASSERT_TRUE(ship->MoveTo(c.target, true));
    step();  // the leg and the turn start
    // Stops one frame short, so the pair of checks fixes the length of the turn from both sides.
    step(c.frames - 1);
    EXPECT_NE(normalisedDegrees(ship->GetRotation()), c.heading);
    step();
    EXPECT_NEAR(normalisedDegrees(ship->GetRotation()), c.heading, 1e-3);
    EXPECT_FLOAT_EQ(ship->GetWaterWave()->getRotation(), ship->GetRotation());
    // Clears the tile, as the next case starts its ship on the same one.
    ship->SetDead();
    step();
  }
}

TEST_F(ShipMovementTest, ARefusedMoveKeepsTheStateAndTheRouteOfAShipUnderWay) {
  enterOpenSea();
  for (bool enemy : {false, true}) {
    SCOPED_TRACE(enemy ? "enemy" : "player's ship");
    Battleship* ship =
        enemy ? addEnemy({10, 10}, shipRecord(kCruiser)) : addMine({10, 10}, shipRecord(kCruiser));
    step();
    ASSERT_TRUE(ship->MoveTo(kv::Vec2(20, 10), true));
    step(10);
    ASSERT_EQ(ship->GetMoveState(), kMoveMoving);
    // A copy, so the later comparison is with the route as it was before the refused order.
    const std::vector<kv::Vec2> route = ship->GetPath();
    const float x = ship->getPosition().x;

    // The ship's own tile: the search never leaves the start.
    EXPECT_FALSE(ship->MoveTo(ship->GetTilePos(), false));
    EXPECT_EQ(ship->GetMoveState(), kMoveMoving);
    EXPECT_EQ(ship->GetPath(), route);
    step();
    EXPECT_GT(ship->getPosition().x, x) << "the leg under way goes on";
    ship->SetDead();
    step();
  }
}

// Both forms of the order are tried: a search for the ship's own tile, which is refused, and a
// ready-made route with nothing in it. Neither may leave the ship waiting in a moving state.
TEST_F(ShipMovementTest, ARouteOfNoPointsLeavesTheShipWhereItIs) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  step();
  const kv::Vec2 start = ship->getPosition();
  EXPECT_FALSE(ship->MoveTo(ship->GetTilePos(), true));
  ship->MoveTo(std::vector<kv::Vec2>{}, false);
  step(60);
  EXPECT_EQ(ship->GetMoveState(), kMoveIdle);
  EXPECT_TRUE(ship->GetPath().empty());
  EXPECT_EQ(ship->getPosition(), start);
}

TEST_F(ShipMovementTest, MoveOrdersShowTheirMarkerOnlyForThePlayersSideAndWhenNotQuiet) {
  if (!TouchDisableEffect::create(kv::Vec2()) || !TouchEffect::create(kv::Vec2()))
    GTEST_SKIP() << "the touch markers are not built yet";
  struct Case {
    bool enemy;
    bool quiet;
    bool reachable;
    int moveMarkers;
    int noRouteMarkers;
  };
  const Case cases[] = {
      {false, false, true, 1, 0}, {false, false, false, 0, 1}, {false, true, true, 0, 0},
      {false, true, false, 0, 0}, {true, false, true, 0, 0},   {true, false, false, 0, 0},
  };
  enterOpenSea();
  kv::Node* map = m_layer->GetMapNode();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "enemy " << c.enemy << " quiet " << c.quiet << " reachable " << c.reachable);
    Battleship* ship = c.enemy ? addEnemy({10, 10}, shipRecord(kCruiser))
                               : addMine({10, 10}, shipRecord(kCruiser));
    step();
    // Markers from earlier cases may still be on the map, so just the difference counts. It is
    // taken straight after the order, without a step, as the marker appears within the call.
    const int moves = countChildren(map, isMoveMarker);
    const int refusals = countChildren(map, isNoRouteMarker);
    ship->MoveTo(c.reachable ? kv::Vec2(14, 10) : ship->GetTilePos(), c.quiet);
    EXPECT_EQ(countChildren(map, isMoveMarker) - moves, c.moveMarkers);
    EXPECT_EQ(countChildren(map, isNoRouteMarker) - refusals, c.noRouteMarkers);
    ship->SetDead();
    step();
  }
}

TEST_F(ShipMovementTest, TheWakePeriodNeverDividesByZeroAndSpeedZeroHoldsPosition) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  step();
  EXPECT_EQ(ship->GetWakePeriod(), 13);  // int(550 / 40)

  struct Case {
    float factor;
    int wakePeriod;
  };
  // The period is 550 over the speed, cut to a whole number: at 600 it would be 0 and is raised to
  // 1, and with no forward speed it is 100. The last case gives 13 again, so factors apply to the
  // base speed and not to the current one.
  for (const Case& c : {Case{15, 1}, Case{0, 100}, Case{-1, 100}, Case{1, 13}}) {
    ship->ChangeSpeedTo(c.factor, 0);
    EXPECT_EQ(ship->GetWakePeriod(), c.wakePeriod) << "factor " << c.factor;
  }

  // At 600 points a second the ship lays a wake mark every frame and still arrives.
  ship->ChangeSpeedTo(15, 0);
  ASSERT_TRUE(ship->MoveTo(kv::Vec2(12, 10), true));
  // 64 points at 600 a second need about 6.4 frames, so 14 leave room for the start and the stop.
  step(14);
  EXPECT_EQ(ship->getPosition(), tileCentre({12, 10}));
  EXPECT_EQ(ship->GetMoveState(), kMoveIdle);

  // At 0 it takes the order, starts no leg and keeps its route.
  ship->ChangeSpeedTo(0, 0);
  ASSERT_TRUE(ship->MoveTo(kv::Vec2(16, 10), true));
  step(120);
  EXPECT_EQ(ship->getPosition(), tileCentre({12, 10}));
  EXPECT_FALSE(ship->GetPath().empty());
  EXPECT_EQ(ship->GetMoveState(), kMoveIdle);
  EXPECT_FALSE(ship->IsMoving());
}

TEST_F(ShipMovementTest, ASpeedChangeEndsTheMoveAndTheBaseSpeedReturnsAfterItsTime) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  step();
  ASSERT_TRUE(ship->MoveTo(kv::Vec2(14, 10), true));
  step(5);
  // Half of 40 is 20, and 550 / 20 = 27.5 gives a period of 27. The move ends within the call,
  // before any frame runs.
  ship->ChangeSpeedTo(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(ship->GetSpeed(), 20);
  EXPECT_EQ(ship->GetWakePeriod(), 27);
  EXPECT_EQ(ship->GetMoveState(), kMoveArrived);
  step();
  EXPECT_EQ(ship->GetMoveState(), kMoveIdle);
  // With the step above this makes 59 frames of the one second; the 60th brings the base speed
  // back.
  step(58);
  EXPECT_FLOAT_EQ(ship->GetSpeed(), 20);
  step();
  EXPECT_FLOAT_EQ(ship->GetSpeed(), 40);
  EXPECT_EQ(ship->GetWakePeriod(), 13);
}

// The two legs total 256 points, 12.8 s at the halved speed, so 1200 frames leave time for the
// stop and the resumption. The eastward maximum must equal the corner's x: less would mean the
// corner was cut, more that it was overrun.
TEST_F(ShipMovementTest, AnAiShipSlowedUnderWayResumesItsRouteAtTheNewSpeedWithoutSkippingAPoint) {
  enterOpenSea();
  Battleship* enemy = addEnemy({10, 20}, shipRecord(kCruiser));
  enemy->MoveTo(std::vector<kv::Vec2>{{14, 20}, {14, 24}}, true);
  step(10);
  enemy->ChangeSpeedTo(0.5f, 0);
  float farthest = 0;
  float longestStep = 0;  // one leg at a time: never more than the old speed's frame
  for (int frame = 0; frame < 1200; ++frame) {
    const kv::Vec2 before = enemy->getPosition();
    step();
    const kv::Vec2 d = enemy->getPosition() - before;
    longestStep = std::max(longestStep, std::sqrt(d.x * d.x + d.y * d.y));
    farthest = std::max(farthest, enemy->getPosition().x);
  }
  EXPECT_LE(longestStep, 40.0f / 60 + 1e-3f);
  EXPECT_FLOAT_EQ(farthest, tileCentre({14, 20}).x);
  EXPECT_EQ(enemy->getPosition(), tileCentre({14, 24}));
  EXPECT_TRUE(enemy->GetPath().empty());
}

// An enemy sailing west toward the player's ship at (10, 10).
class AiStopTest : public ShipMovementTest {
 protected:
  // The enemy starts 320 points from its foe and its route ends 64 points away, inside the range
  // of 100. A ship that looks for foes stops on the way, and one that does not reaches (12, 10),
  // so the final position tells the two apart.
  Battleship* sendEnemy() {
    enterOpenSea();
    addMine({10, 10}, shipRecord(kCruiser));
    Battleship* enemy = addEnemy({20, 10}, shipRecord(kCruiser));
    enemy->MoveTo(std::vector<kv::Vec2>{{12, 10}}, true);
    enemy->SetAttackRange(100);
    return enemy;
  }
  // Steps to the frame on which the enemy stops for its foe; its fire timer restarts on the next.
  void stepUntilStopped(Battleship* enemy) {
    // The arrived state lasts a single frame, so it is looked for after each step. The limit of
    // 600 makes a ship that never stops a failed check and not an endless loop.
    for (int frame = 0; frame < 600 && enemy->GetMoveState() != kMoveArrived; ++frame) step();
    ASSERT_EQ(enemy->GetMoveState(), kMoveArrived);
  }
  float distanceToFoe(const Battleship* enemy) const {
    // The x difference is the whole distance, because both ships are on row 10.
    return enemy->getPosition().x - tileCentre({10, 10}).x;
  }
};

TEST_F(AiStopTest, AnAiShipStopsForAFoeWithinItsAttackRange) {
  Battleship* enemy = sendEnemy();
  stepUntilStopped(enemy);
  EXPECT_LT(distanceToFoe(enemy), 100);
  step(600);
  EXPECT_EQ(enemy->GetMoveState(), kMoveIdle);
  // The rest of the route is kept, which is what lets a stopped ship sail on later.
  EXPECT_FALSE(enemy->GetPath().empty());
  EXPECT_LT(distanceToFoe(enemy), 100);
  // At two thirds of a point a frame, a ship that stops on the first frame inside 100 is still
  // beyond 99.
  EXPECT_GT(distanceToFoe(enemy), 99);
}

TEST_F(AiStopTest, AnAiShipWithItsFireOffNeverStops) {
  Battleship* enemy = sendEnemy();
  enemy->SetFireSystemEnable(false);
  // The 256 points take 384 frames, so 600 are enough for the whole route.
  step(600);
  EXPECT_TRUE(enemy->GetPath().empty());
  EXPECT_EQ(enemy->getPosition(), tileCentre({12, 10}));
}

TEST_F(AiStopTest, AFireTickThatFiredNothingResumesTheRoute) {
  Battleship* enemy = sendEnemy();
  stepUntilStopped(enemy);
  const kv::Vec2 stopped = enemy->getPosition();
  // Shrunk after the stop, so the foe is out of range and the next fire tick has nothing to shoot
  // at.
  enemy->SetAttackRange(0);
  step();
  ASSERT_EQ(enemy->GetMoveState(), kMoveIdle);  // the fire timer starts again now
  step(59);
  EXPECT_EQ(enemy->GetMoveState(), kMoveIdle);
  EXPECT_EQ(enemy->getPosition(), stopped);
  step();
  EXPECT_EQ(enemy->GetMoveState(), kMovePathSet) << "the tick one second on";
  step();
  EXPECT_EQ(enemy->GetMoveState(), kMoveMoving);
  // About 36 points remain, some 54 frames, so the ship has ample time to finish.
  step(300);
  EXPECT_EQ(enemy->getPosition(), tileCentre({12, 10}));
}

TEST_F(AiStopTest, APausedMapHoldsTheFireTickBack) {
  Battleship* enemy = sendEnemy();
  stepUntilStopped(enemy);
  enemy->SetAttackRange(0);
  step();
  step(30);
  m_layer->MapPause();
  step(120);
  EXPECT_EQ(enemy->GetMoveState(), kMoveIdle);
  m_layer->MapResume();
  // 30 frames before the pause and 29 after make 59 of the tick's 60; had the 120 paused frames
  // counted, the ship would already have resumed.
  step(29);
  EXPECT_EQ(enemy->GetMoveState(), kMoveIdle);
  step();
  EXPECT_EQ(enemy->GetMoveState(), kMovePathSet);
}

// The sides are swapped with the same distances and range, so what differs is who commands the
// ship: it passes the 100-point mark and completes its order.
TEST_F(AiStopTest, APlayerCommandedShipNeverStopsForFoes) {
  enterOpenSea();
  addEnemy({10, 10}, shipRecord(kCruiser));
  Battleship* mine = addMine({20, 10}, shipRecord(kCruiser));
  mine->SetAttackRange(100);
  ASSERT_TRUE(mine->MoveTo(kv::Vec2(12, 10), true));
  step(600);
  EXPECT_EQ(mine->getPosition(), tileCentre({12, 10}));
}

}  // namespace
}  // namespace kv::test
