// The script commands on units and the camera, run on the open sea with the test catalogue's armed
// cruisers.

#include <cmath>
#include <set>
#include <sstream>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Battle/CameraManager.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/GameData.h"
#include "Script/ScriptCmd_Camera.h"
#include "Script/ScriptCmd_Effects.h"
#include "Script/ScriptCmd_Tutorial.h"
#include "Script/ScriptCmd_Units.h"
#include "Script/ScriptEffectSpawners.h"
#include "Script/ScriptManager.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/Laser.h"
#include "Units/Missile.h"
#include "Units/NuclearMissile.h"
#include "Units/PlaneGroup.h"
#include "Units/TrackingMissile.h"
#include "WeaponTestSupport.h"

namespace {

using kv::test::kCruiser;

// Open water but for the land tiles listed (column, row).
std::string SeaWithLand(const std::set<std::pair<int, int>>& land, int columns = 40,
                        int rows = 30) {
  // Builds the map as TMX text with one CSV layer. The tileset starts at gid 1, so the numbers
  // written below are the tileset's own tiles counted from 1.
  std::ostringstream map;
  map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << columns << "\" height=\"" << rows
      << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" source=\"map_blocks.tsx\"/>\n"
      << " <layer id=\"1\" name=\"layer1\" width=\"" << columns << "\" height=\"" << rows
      << "\">\n  <data encoding=\"csv\">\n";
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Land is looked up as (column, row), the reverse of how the loops nest. A pair outside the
      // grid is never looked up and has no effect.
      int gid = land.count({column, row}) ? 2 : 1;
      // Set after the land choice, so the base site wins even if (5, 15) is listed as land. A map
      // of fewer than 6 columns or 16 rows gets no site.
      if (column == 5 && row == 15) gid = 4;  // the base site
      // CSV wants a comma between rows too, so it is left out after the very last cell alone.
      map << gid << (row == rows - 1 && column == columns - 1 ? "" : ",");
    }
    map << "\n";
  }
  map << "</data>\n </layer>\n</map>\n";
  return map.str();
}

class UnitCommandsTest : public kv::test::WeaponTest {
 protected:
  // Runs one command on the battle as the manager would, returning what Excute returned.
  bool run(ScriptCmd& command, int type) {
    // Type and layer have to be set before Excute: one class serves several type numbers
    // (ScriptCmd_Camera runs here as 0, 1, 2, 3, 44 and 45), and the number picks what it does. A
    // result of true means that the script waits for the command.
    command.SetType(type);
    command.SetHostLayer(m_layer);
    return command.Excute();
  }
  // Builds the ship through the script command itself and then looks it up by id, so the result is
  // null when no unit has that id or it is no Battleship. Callers assert on it before use.
  Battleship* build(int id, const kv::Vec2& tile, bool player, const _SHIP_DATA& record) {
    ScriptCmd_BuildShip command(id, tile, 0, player, record);
    EXPECT_FALSE(run(command, 4));
    return dynamic_cast<Battleship*>(m_layer->GetUnitByID(id));
  }
};

TEST_F(UnitCommandsTest, ABuiltEnemyIsFoundByItsIdAndItsHitPointCapAppliesOnlyBelowItsHitPoints) {
  enterArmedSea();
  struct Case {
    int cap;
    int expectedHp;
  };
  // A cap counts when it is above 0 and below the cruiser's 100 hit points: 40 gives 40, while 0,
  // -5, 100 and 500 leave 100.
  const std::vector<Case> cases = {{0, 100}, {100, 100}, {500, 100}, {40, 40}, {-5, 100}};
  int id = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    _SHIP_DATA record = shipRecord(kCruiser);
    // The cap travels as the first entry of the record's extra values.
    record.extra = {c.cap};
    // The ships of earlier cases stay on the layer, so each case takes a fresh id, 71 to 75.
    // Reusing one would let the lookup find an older ship.
    Battleship* ship = build(++id, {20, 15}, false, record);
    ASSERT_NE(ship, nullptr);
    EXPECT_FALSE(ship->IsMyForce());
    EXPECT_TRUE(ship->IsControl());
    EXPECT_EQ(ship->GetHp(), c.expectedHp);
    // A later command finds it.
    ScriptCmd_ShipDamage damage(id, 10);
    // Damage reaches the ship through its id alone, so the loss of 10 (40 to 30 for the capped
    // ship) proves the lookup.
    run(damage, 42);
    EXPECT_EQ(ship->GetHp(), c.expectedHp - 10);
  }
}

TEST_F(UnitCommandsTest, DamageOfZeroDoesNothing) {
  enterArmedSea();
  Battleship* ship = build(7, {20, 15}, true, shipRecord(kCruiser));
  ASSERT_NE(ship, nullptr);
  ScriptCmd_ShipDamage none(7, 0);
  run(none, 42);
  EXPECT_EQ(ship->GetHp(), 100);
}

// The entry column is the ship's own, pulled onto the map: -3 becomes 1 and 40 becomes 39. From
// the ship's row the search goes to higher rows until it meets open water, and after the last row
// it goes on at row 1.
TEST_F(UnitCommandsTest, AShipOutsideTheTouchableAreaStartsItsRouteOnTheFirstOpenTileItFinds) {
  std::set<std::pair<int, int>> land;
  for (int row = 2; row <= 4; ++row) land.insert({1, row});     // column 1: rows 2–4 blocked
  for (int row = 2; row <= 4; ++row) land.insert({39, row});    // the last column likewise
  for (int row = 27; row <= 29; ++row) land.insert({38, row});  // down to the last row
  enterArmedSea(1, SeaWithLand(land));
  struct Case {
    const char* what;
    kv::Vec2 from;
    bool straight;
    std::vector<kv::Vec2> firstPoints;  // the route's first point (and all of it when straight)
    size_t size;                        // 99: any
  };
  const kv::Vec2 target(20, 12);
  // Traced: from (-3, 2) column 1 is land in rows 2 to 4, so the route enters at row 5. From (38,
  // 27) rows 27 to 29 are land, so it wraps to row 1.
  const std::vector<Case> cases = {
      {"straight from left of the map", {-3, 10}, true, {{1, 10}, target}, 2},
      {"left of the map, blocked", {-3, 2}, false, {{1, 5}}, 99},
      {"at column = size, blocked", {40, 3}, false, {{39, 5}}, 99},
      {"blocked to the last row, wraps to row 1", {38, 27}, false, {{38, 1}}, 99},
      {"row 0 reads as blocked", {38, 0}, false, {{38, 1}}, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<kv::Vec2> route =
        ScriptCmd_MoveShip::OutsideRoute(*m_layer, c.from, target, c.straight);
    ASSERT_FALSE(route.empty());
    // A straight route is exactly the entry tile and the target. The others are planned around
    // land, so their length is left open and just the two ends are checked.
    if (c.size != 99) {
      EXPECT_EQ(route.size(), c.size);
    }
    for (size_t i = 0; i < c.firstPoints.size(); ++i) EXPECT_EQ(route[i], c.firstPoints[i]);
    EXPECT_EQ(route.back(), target) << route.back().x << "," << route.back().y;
  }
}

TEST_F(UnitCommandsTest, AShipLeftOfAColumnWithoutOpenWaterGetsNoMove) {
  std::set<std::pair<int, int>> land;
  // 30 is the default row count of SeaWithLand, so column 1, where a ship from the left enters,
  // has no open tile and the search has to end without a result.
  for (int row = 0; row < 30; ++row) land.insert({1, row});
  enterArmedSea(1, SeaWithLand(land));
  EXPECT_TRUE(ScriptCmd_MoveShip::OutsideRoute(*m_layer, {-3, 10}, {20, 12}, false).empty());
  Battleship* ship = build(8, {-2, 10}, true, shipRecord(kCruiser));
  ASSERT_NE(ship, nullptr);
  ScriptCmd_MoveShip move(8, {20, 12}, false);
  // With no route the command still returns false, so the script goes on and the ship simply keeps
  // an empty path.
  EXPECT_FALSE(run(move, 5));
  EXPECT_TRUE(ship->GetPath().empty());
}

TEST_F(UnitCommandsTest, MoveShipSendsAShipBuiltOffTheMapInAndOneInsidePlansItsOwnRoute) {
  std::set<std::pair<int, int>> land;
  // The ship at (-2, 2) enters by column 1, where rows 2 to 4 are land, which makes (1, 5) the
  // first point expected below.
  for (int row = 1; row <= 4; ++row) land.insert({1, row});
  enterArmedSea(1, SeaWithLand(land));
  Battleship* outside = build(8, {-2, 2}, true, shipRecord(kCruiser));
  Battleship* inside = build(9, {20, 15}, true, shipRecord(kCruiser));
  ASSERT_TRUE(outside && inside);
  // Guards the premise: the entry search is for ships outside this area, and a ship that counted
  // as inside would plan its own route instead.
  ASSERT_FALSE(m_layer->IsInTouchableArea(outside->getPosition()));
  ScriptCmd_MoveShip moveOutside(8, {20, 12}, false);
  EXPECT_FALSE(run(moveOutside, 5));
  ASSERT_FALSE(outside->GetPath().empty());
  // No frame has been stepped since the command ran, so the first point has not been used up by
  // sailing.
  EXPECT_EQ(outside->GetPath().front(), kv::Vec2(1, 5));
  ScriptCmd_MoveShip moveInside(9, {24, 15}, true);  // the straight flag is for ships outside
  run(moveInside, 5);
  ASSERT_FALSE(inside->GetPath().empty());
  EXPECT_EQ(inside->GetPath().back(), kv::Vec2(24, 15));
  // No unit has id 77; the command must let the script go on rather than wait for a ship that
  // cannot arrive.
  ScriptCmd_MoveShip missing(77, {24, 15}, false);
  EXPECT_FALSE(run(missing, 5));
}

TEST_F(UnitCommandsTest, ScriptedFireLaunchesEachMatchingLauncherOnceAtTheTileOrTheTarget) {
  enterArmedSea();
  // The foe carries no weapons, so it adds no projectiles to the counts.
  Battleship* foe = armedEnemy({24, 15}, {});
  foe->SetID(40);
  struct Case {
    int weapon;
    int target;  // −1: at the tile
    std::function<size_t()> count;
    size_t expected;
  };
  auto missiles = [this] { return projectiles<Missile>().size(); };
  auto homing = [this] { return projectiles<TrackingMissile>().size(); };
  auto lasers = [this] { return projectiles<Laser>().size(); };
  auto nuclear = [this] { return projectiles<NuclearMissile>().size(); };
  auto planes = [this] {  // groups, not the fighters flying in them
    size_t n = 0;
    // Comparing typeid matches the exact class, so an object of a class derived from PlaneGroup
    // adds 0 to the sum.
    for (PlaneGroup* group : projectiles<PlaneGroup>()) n += typeid(*group) == typeid(PlaneGroup);
    return n;
  };
  const std::vector<Case> cases = {
      {kv::test::kMissileRack, -1, missiles, 1}, {kv::test::kMissileRack, 40, missiles, 1},
      {kv::test::kMissileRack, 77, missiles, 0},  // a missing target: nothing fires
      {kv::test::kHeavyRack, -1, missiles, 1},   {kv::test::kHomingRack, 40, homing, 1},
      {kv::test::kHomingRack, -1, homing, 0},  // a homing missile needs a unit
      {kv::test::kLaserGun, -1, lasers, 1},      {kv::test::kNuclearRack, -1, nuclear, 1},
      {kv::test::kPlaneWing, -1, planes, 1},     {kv::test::kPlaneWing, 40, planes, 1},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // The gun is never the weapon asked for, so the command has to pick the launcher by its weapon
    // id and not just take what is mounted.
    Battleship* ship = armedMine({12, 15}, {c.weapon, kv::test::kGun});
    ship->SetID(++id);
    // Projectiles of earlier cases may still be on the map, so the case is judged by the
    // difference. No frame runs in between, so none can vanish and spoil it.
    const size_t before = c.count();
    ScriptCmd_ShipAttack attack(id, c.target, c.weapon, {24, 12});
    EXPECT_FALSE(run(attack, 6));
    EXPECT_EQ(c.count() - before, c.expected);
    // The layer's list lets go of the ship first, while the pointer is certainly still good;
    // leaving the parent may release the last reference. It also clears (12, 15) for the next
    // case's ship.
    m_layer->RemoveUnitFromList(true, ship);
    ship->removeFromParentAndCleanup(true);
  }
  // An attacker that does not exist, or an id below 0, fires nothing.
  ScriptCmd_ShipAttack nobody(-1, -1, kv::test::kMissileRack, {24, 12});
  EXPECT_FALSE(run(nobody, 6));
}

class CameraCommandsTest : public UnitCommandsTest {
 protected:
  // A sea larger than the screen every way, so the camera has room.
  void enterBigSea() { enterArmedSea(1, SeaWithLand({}, 60, 45)); }
  kv::Vec2 mapPosition() const { return m_layer->GetMapNode()->getPosition(); }
  // Where centring the map position puts the map node.
  kv::Vec2 centring(const kv::Vec2& mapPoint) const {
    // The map node moves opposite to the camera. At scale 1 on a screen 480 wide, map x 960 gives
    // -(960 - 240) = -720, which puts that point at screen x 240.
    const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
    const float scale = m_layer->GetMapScale();
    kv::Vec2 at(-(mapPoint.x * scale - visible.width / 2),
                -(mapPoint.y * scale - visible.height / 2));
    // Changes the point in place, pulling it back to where the map still covers the screen, so
    // expected values obey the same limits as the camera.
    m_layer->CheckMapPosValid(at);
    return at;
  }
};

TEST_F(CameraCommandsTest, AJumpCentresTheTileClampedToTheMap) {
  enterBigSea();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // An inner tile lands on the screen's centre; tiles past the map stop at its edge.
  ASSERT_EQ(m_layer->GetMapTileCount(), kv::Size(60, 45));
  ScriptCmd_Camera inner({30, 22}, -1, 0);
  EXPECT_FALSE(run(inner, 0));
  // Goes through the map node's real transform, so scale and position are both checked,
  // independently of the formula in centring.
  const kv::Vec2 onScreen =
      m_layer->GetMapNode()->convertToWorldSpace(m_layer->TilePositionFromCood(kv::Vec2(30, 22)));
  EXPECT_NEAR(onScreen.x, visible.width / 2, 0.5f);
  EXPECT_NEAR(onScreen.y, visible.height / 2, 0.5f);
  for (const kv::Vec2& tile : {kv::Vec2(0, 0), kv::Vec2(-100, 400), kv::Vec2(1000, -50)}) {
    ScriptCmd_Camera jump(tile, -1, 0);
    run(jump, 0);
    // A position already within the limits is left as it is by the check, so clamping a copy and
    // finding no change proves that the jump stopped at the edge.
    kv::Vec2 clamped = mapPosition();
    m_layer->CheckMapPosValid(clamped);
    EXPECT_EQ(clamped, mapPosition());
  }
}

TEST_F(CameraCommandsTest, GlidesThatCannotStartLetTheScriptGoOnAndAJumpTakesTheirPlace) {
  enterBigSea();
  Battleship* ship = build(5, {30, 20}, true, shipRecord(kCruiser));
  ASSERT_NE(ship, nullptr);
  struct Case {
    const char* what;
    int type;
    kv::Vec2 tile;
    int unit;
    int speed;
    bool waits;
    bool moved;  // the camera went to the target at once
  };
  const std::vector<Case> cases = {
      {"to a tile at speed 0", 1, {30, 20}, -1, 0, false, true},
      {"to a tile at speed -5", 1, {30, 20}, -1, -5, false, true},
      {"to a unit at speed 0", 2, {}, 5, 0, false, true},
      {"to a missing unit", 2, {}, 77, 300, false, false},
      {"to a tile, no wait", 44, {30, 20}, -1, 300, false, false},
      {"to a unit, no wait", 45, {}, 5, 300, false, false},
      {"to a tile", 1, {30, 20}, -1, 300, true, false},
      {"to a unit", 2, {}, 5, 300, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Jumps back to the corner so that each case starts from the same place and a target differs
    // from the start.
    ScriptCmd_Camera home({0, 0}, -1, 0);
    run(home, 0);
    const kv::Vec2 start = mapPosition();
    ScriptCmd_Camera glide(c.tile, c.unit, c.speed);
    EXPECT_EQ(run(glide, c.type), c.waits);
    // The unit's id decides which target counts, as the unit cases leave the tile at its default.
    const kv::Vec2 target = c.unit >= 0
                                ? centring(m_layer->TilePositionFromCood(ship->GetTilePos()))
                                : centring(m_layer->TilePositionFromCood(c.tile));
    // No frame has run yet, so a glide that did start is still at its starting point; just a jump
    // shows at once.
    EXPECT_EQ(mapPosition(), c.moved ? target : start);
  }
}

TEST_F(CameraCommandsTest, FollowingKeepsAMovingShipInViewAtMostSpeedOverSixtyPointsAFrame) {
  enterBigSea();
  Battleship* ship = build(6, {10, 10}, true, shipRecord(kCruiser));
  ASSERT_NE(ship, nullptr);
  ship->MoveTo(kv::Vec2(30, 20), true);
  ScriptCmd_Camera follow({}, 6, 90);  // 1.5 points a frame
  EXPECT_FALSE(run(follow, 3));
  kv::Vec2 last = mapPosition();
  float travelled = 0;
  for (int frame = 0; frame < 300; ++frame) {
    step();
    const kv::Vec2 now = mapPosition();
    // The limit holds for each axis by itself, so a diagonal move may be longer than 1.5. The
    // small addition allows for float rounding.
    EXPECT_LE(std::fabs(now.x - last.x), 1.5f + 1e-3f);
    EXPECT_LE(std::fabs(now.y - last.y), 1.5f + 1e-3f);
    travelled += std::fabs(now.x - last.x) + std::fabs(now.y - last.y);
    last = now;
  }
  // Without this a camera that never moved would pass the per-frame limits.
  EXPECT_GT(travelled, 50);
}

TEST_F(CameraCommandsTest, AShakeLeavesTheMapWhereItStarted) {
  enterBigSea();
  ScriptCmd_Camera jump({20, 15}, -1, 0);
  run(jump, 0);
  const kv::Vec2 start = mapPosition();
  ScriptCmd_CameraShake shake(30, {8, 5});
  EXPECT_FALSE(run(shake, 40));
  bool moved = false;
  for (int frame = 0; frame < 40; ++frame) {
    step();
    // Remembers whether any frame was displaced, since a shake that did nothing would also end
    // where it started.
    moved = moved || !(mapPosition() == start);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(mapPosition(), start);
}

TEST_F(UnitCommandsTest, ExplosionsAndSmokeStartOnTheMapAfterTheirDelayAndTheirSpawnersGo) {
  enterArmedSea();
  ScriptManager* manager = ScriptManager::create();
  MapLayerHelperTestAccess::SetScriptManager(*m_layer, manager);
  // Explosions are looked for in the effect batch and smoke directly under the map node, while the
  // spawners that wait out the delay hang on the manager.
  auto explosions = [&] {
    size_t n = 0;
    for (kv::Node* child : m_layer->GetEffectBatch()->getChildren())
      n += dynamic_cast<ExplodeEffectNode*>(child) != nullptr;
    return n;
  };
  auto smokes = [&] {
    std::vector<kv::ParticleSmoke*> found;
    for (kv::Node* child : m_layer->GetMapNode()->getChildren())
      if (auto* smoke = dynamic_cast<kv::ParticleSmoke*>(child)) found.push_back(smoke);
    return found;
  };
  const size_t smokeBefore = smokes().size();
  auto spawn = [&](ScriptCmd& command, int type) {
    // The manager has to be known before the command runs, because that is where the delayed
    // effect's spawner is hung.
    command.SetManager(manager);
    EXPECT_FALSE(run(command, type));
  };
  ScriptCmd_ExplodeEffect now(0, 1, {20, 15});  // below 1 frame: at once, inside its entering
  spawn(now, 41);
  EXPECT_EQ(explosions(), 1u);
  ScriptCmd_ExplodeEffect later(30, 2, {22, 15});
  spawn(later, 41);
  ScriptCmd_SmokeEffect smoke(10, 45, {21, 16});
  spawn(smoke, 43);
  auto spawners = [&] {
    size_t n = 0;
    for (kv::Node* child : manager->getChildren())
      n += dynamic_cast<Script_AddExplode*>(child) || dynamic_cast<Script_AddSmoke*>(child);
    return n;
  };
  // Two, not three: the effect without delay has already done its work and its spawner is gone.
  EXPECT_EQ(spawners(), 2u);
  // The smoke's delay is 10 frames, so nothing may show after 9 and it must be there after the
  // next one.
  step(9);
  EXPECT_EQ(smokes().size(), smokeBefore);
  step(1);
  ASSERT_EQ(smokes().size(), smokeBefore + 1);
  kv::ParticleSmoke* fire = smokes().back();
  EXPECT_EQ(fire->getPosition(), m_layer->TilePositionFromCood({21, 16}));
  EXPECT_EQ(fire->getRotation(), 45);
  EXPECT_EQ(fire->getScale(), 0.25f);
  EXPECT_EQ(fire->getZOrder(), 1);
  step(19);  // frame 29: the first explosion has played out, the second not yet started
  EXPECT_EQ(explosions(), 0u);
  EXPECT_EQ(spawners(), 1u);
  // Frame 30 (9 + 1 + 19 + 1) is the second explosion's delay exactly; its spawner must go in the
  // same frame.
  step(1);
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(spawners(), 0u);
  // Takes the test's manager off the layer again, so that nothing run after the test body finds it
  // there.
  MapLayerHelperTestAccess::SetScriptManager(*m_layer, nullptr);
}

TEST_F(UnitCommandsTest, MoneyBelowZeroSetsNoCoins) {
  enterArmedSea();
  // The order matters: -50 follows 500, so a result of 0 shows that the command sets the balance.
  // Ignoring it would leave 500 and adding it would give 450.
  for (const auto& [coins, expected] : std::vector<std::pair<int, int>>{{500, 500}, {-50, 0}}) {
    ScriptCmd_SetMoney money(coins);
    EXPECT_FALSE(run(money, 34));
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), expected);
  }
}

}  // namespace
