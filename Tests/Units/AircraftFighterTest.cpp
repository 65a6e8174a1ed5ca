// Fighter groups and their escorts, and the air raid: how a group splits its targets, comes home
// and lands, what a sunk carrier does to its fighters, interception (of a group, its escorts, the
// raid's escorts but not the raid), the formation's offsets, and the raid's escorts by hit points.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AircraftTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/AirAssault.h"
#include "Units/AntiAirMissile.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"
#include "Units/Plane.h"
#include "Units/PlaneGroup.h"

namespace kv::test {
namespace {

// Turns owned planes into plain pointers in the same order, so that a whole formation can be
// compared with one ==. The result owns nothing and is valid only while the planes are held
// elsewhere.
std::vector<Plane*> raw(const std::vector<kv::RefPtr<Plane>>& planes) {
  std::vector<Plane*> out;
  for (const auto& plane : planes) out.push_back(plane.get());
  return out;
}

// Launches fighter groups from a carrier; the raids are created by the tests themselves. Most
// checks turn on the tracking registry: a group stands in it for its escorts until they split up,
// while a raid's escorts are in it from the start.
class AircraftFighterTest : public AircraftTest {
 protected:
  // A fighter group of speed 180 (3 a frame), hit square 60, radar range 200, damage 30.
  static LauncherParam wing() { return aircraft(kLaunchPlane, 180, 60, 200, 30); }
  // The group starts at the carrier's position and flies to the given tile. The pointer is
  // borrowed, so tests that follow a group to its end wrap it in a RefPtr.
  PlaneGroup* launchGroup(Battleship* carrier, const kv::Vec2& tile, int side = kSidePlayer) {
    return manager()->AddPlaneGroup(side, carrier->getPosition(), carrier, tileCentre(tile),
                                    wing());
  }
};

TEST_F(AircraftFighterTest, WithTwoTargetsFightersZeroAndTwoTakeTheFirstAndOneTheSecond) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  addEnemy({25, 14}, shipRecord(kCruiser));
  addEnemy({25, 16}, shipRecord(kCruiser));
  addEnemy({25, 25}, shipRecord(kCruiser));  // beyond the radar
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {25, 15});
  ASSERT_NE(group, nullptr);
  // A copy, not a reference: the group empties its own list when it splits, and these three
  // pointers are then the only way to follow the fighters by number.
  const std::vector<kv::RefPtr<Plane>> escorts = group->GetEscorts();
  ASSERT_EQ(escorts.size(), 3u);
  EXPECT_TRUE(registered(group.get()));
  for (const auto& escort : escorts) EXPECT_FALSE(registered(escort.get()));
  ASSERT_LE(stepUntil([&] { return group->GetFlightMode() != kFlightSeeking; }, 400), 400);
  // The radar found the two near ships, in list order.
  const UnitList& foes = m_layer->GetEnemyForce();
  Vehicle* first = nullptr;
  Vehicle* second = nullptr;
  // The expected order comes from the force list itself and not from the order in which the ships
  // were added. The first ship in reach fills `first`, a later one fills `second`.
  for (Vehicle* unit : foes) {
    if (unit->getPosition().distance(tileCentre({25, 15})) > 200) continue;
    (first ? second : first) = unit;
  }
  ASSERT_NE(second, nullptr);
  // Fighters take the targets in turn, by index modulo the number found: 0, 1, 2 become 0, 1, 0.
  EXPECT_EQ(escorts[0]->GetAttackTarget(), first);
  EXPECT_EQ(escorts[1]->GetAttackTarget(), second);
  EXPECT_EQ(escorts[2]->GetAttackTarget(), first);
  EXPECT_TRUE(group->GetEscorts().empty());
  EXPECT_EQ(group->GetFlightMode(), kFlightExpired);
  // On splitting, the escorts enter the registry in their own right. The group has only expired at
  // this point and is taken out on the next step.
  for (const auto& escort : escorts) EXPECT_TRUE(registered(escort.get()));
  step();
  EXPECT_FALSE(registered(group.get()));
  EXPECT_EQ(group->getParent(), nullptr);
  // Each hits its unit once and turns home to land.
  ASSERT_LE(stepUntil(
                [&] {
                  return std::all_of(escorts.begin(), escorts.end(), [](const auto& e) {
                    return e->GetFlightMode() == kFlightHoming;
                  });
                },
                300),
            300);
  // Each hit costs 30: two fighters leave 100 - 60 = 40, and one leaves 100 - 30 = 70.
  EXPECT_EQ(first->GetHp(), 40);
  EXPECT_EQ(second->GetHp(), 70);
  ASSERT_LE(stepUntil([&] { return manager()->GetVecTrackingMissile().empty(); }, 600), 600);
  // The registry is empty as soon as the fighters land, but their nodes stay on the map until the
  // fade has run.
  step(31);  // the landing fade
  EXPECT_TRUE(projectiles<Plane>().empty());
  // Homing fighters end their flight on the carrier without damaging it.
  EXPECT_EQ(carrier->GetHp(), 100);
}

// With no enemy on the map the group turns back whole: it takes the carrier's position as its
// target, and its escorts neither split off nor register.
TEST_F(AircraftFighterTest, AGroupThatFindsNoTargetFliesBackLandsAndLeavesTheRegistry) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {25, 20});
  ASSERT_LE(stepUntil([&] { return group->GetFlightMode() != kFlightSeeking; }, 400), 400);
  EXPECT_EQ(group->GetFlightMode(), kFlightHoming);
  EXPECT_EQ(group->GetEscorts().size(), 3u);  // still in formation
  EXPECT_EQ(group->GetTargetPos(), carrier->getPosition());
  ASSERT_LE(stepUntil([&] { return !registered(group.get()); }, 600), 600);
  EXPECT_EQ(group->getParent(), nullptr);
  // The group lands by touching the carrier's rectangle, not by reaching its centre. Its own
  // rectangle can still be read because the RefPtr holds it.
  EXPECT_TRUE(group->Rect().intersectsRect(carrier->Rect()));
  step(31);
  EXPECT_TRUE(projectiles<Plane>().empty());
  EXPECT_TRUE(projectiles<PlaneGroup>().empty());
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
}

TEST_F(AircraftFighterTest, ASunkCarrierSendsItsReturningFightersStraightThenTheyExpire) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  Battleship* foe = addEnemy({25, 15}, shipRecord(kCruiser));
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {24, 15});
  ASSERT_LE(stepUntil([&] { return group->GetEscorts().empty(); }, 400), 400);
  std::vector<kv::RefPtr<Plane>> fighters;
  // Collected from the map, since the group has already given up its list.
  for (Plane* plane : projectiles<Plane>()) fighters.emplace_back(plane);
  ASSERT_EQ(fighters.size(), 3u);
  ASSERT_LE(stepUntil(
                [&] {
                  return std::all_of(fighters.begin(), fighters.end(), [](const auto& f) {
                    return f->GetFlightMode() == kFlightHoming;
                  });
                },
                300),
            300);
  // With a single target all three fighters go for it: 100 - 3 x 30 = 10.
  EXPECT_EQ(foe->GetHp(), 10);
  carrier->Damage(1000, nullptr, false);
  step(2);  // sunk and gone
  ASSERT_EQ(carrier->getParent(), nullptr);
  // The fighters must let go of a carrier that has left the map, so they change from homing to
  // straight flight.
  for (const auto& f : fighters) EXPECT_EQ(f->GetFlightMode(), kFlightStraight);
  std::set<const Plane*> expired;
  ASSERT_LE(stepUntil(
                [&] {
                  // Expiry is noted on each frame before the registry is looked at, so the last
                  // fighter to go is also recorded on the frame that ends the wait.
                  for (const auto& f : fighters)
                    if (f->GetFlightMode() == kFlightExpired) expired.insert(f.get());
                  return manager()->GetVecTrackingMissile().empty();
                },
                900),
            900);
  EXPECT_EQ(expired.size(), 3u);  // each went off the map
}

// Each interception of the group costs it the escort at the front of its list. The third takes the
// last escort and the group together.
TEST_F(AircraftFighterTest, InterceptionTakesTheEscortsOneByOneThenTheGroupWithAnExplosion) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {30, 15});
  step(5);
  const std::vector<kv::RefPtr<Plane>> escorts = group->GetEscorts();
  ASSERT_EQ(escorts.size(), 3u);
  // An escort in formation was never registered: taking it out of the registry does nothing.
  manager()->RemoveTrackingMissileFormList(escorts[0].get());
  // Only the group is registered, which is why interceptions are aimed at it and passed on to the
  // escorts.
  ASSERT_EQ(manager()->GetVecTrackingMissile().size(), 1u);
  EXPECT_TRUE(group->IsCanBeIntercept());
  // Taken as a baseline, so that other effects already in the batch do not matter.
  const size_t effects = m_layer->GetEffectBatch()->getChildrenCount();
  group->BeIntercept();
  EXPECT_EQ(raw(group->GetEscorts()), (std::vector<Plane*>{escorts[1].get(), escorts[2].get()}));
  EXPECT_TRUE(registered(group.get()));
  group->BeIntercept();
  EXPECT_EQ(raw(group->GetEscorts()), std::vector<Plane*>{escorts[2].get()});
  group->BeIntercept();
  EXPECT_TRUE(group->GetEscorts().empty());
  EXPECT_FALSE(registered(group.get()));
  EXPECT_EQ(group->getParent(), nullptr);
  // An explosion for each escort and one for the group.
  EXPECT_EQ(m_layer->GetEffectBatch()->getChildrenCount(), effects + 4);
  step(31);
  EXPECT_TRUE(projectiles<Plane>().empty());
}

// Both weapons belong to the enemy and fly at the same time, so the battery has the choice. The
// group is answered and the homing missile is not.
TEST_F(AircraftFighterTest, AnAntiMissileBatteryAnswersAFighterGroupButNotAPlainHomingMissile) {
  enterArmedSea();
  Battleship* guard = armedMine({20, 15}, {kAntiMissile});  // range 500, two a volley
  guard->SetLockHp(true);
  Battleship* carrier = armedEnemy({36, 15}, {});
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {24, 15}, kSideEnemy);
  // At 60 a second it covers 1 point a frame, so at most 150 points during the test.
  LauncherParam slow = aircraft(kLaunchHoming, 60, 16, 400, 1);
  kv::RefPtr<TrackingMissile> missile =
      manager()->AddTrackingMissile(kSideEnemy, tileCentre({28, 10}), guard, slow, carrier);
  // Answers come and go, so their targets are gathered frame by frame. The group and the missile
  // are held, which keeps their addresses from being reused by another weapon.
  std::set<const TrackingMissile*> answered;
  for (int frame = 0; frame < 150; ++frame) {
    step();
    for (AntiAirMissile* answer : projectiles<AntiAirMissile>())
      answered.insert(answer->GetTargetWeapon());
  }
  EXPECT_TRUE(answered.count(group.get()));
  EXPECT_FALSE(answered.count(missile.get()));
}

// A quarter turn clockwise maps (x, y) to (y, -x), so the escort at (20, 13) moves to (13, -20).
TEST_F(AircraftFighterTest, TheEscortsStandAtTheirOffsetsCarriedThroughTheGroupsTransform) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {30, 15});
  step(3);
  const struct Case {
    float rotation;
    kv::Vec2 offsets[3];
  } cases[] = {
      {0, {{0, -13}, {20, 13}, {-20, 13}}},
      {90, {{-13, 0}, {13, -20}, {13, 20}}},  // a quarter turn clockwise
  };
  for (const Case& c : cases) {
    // No step follows, so turning the group must place its escorts at once and not on the next
    // frame.
    group->SetSpriteRotaton(c.rotation);
    const std::vector<kv::RefPtr<Plane>>& escorts = group->GetEscorts();
    ASSERT_EQ(escorts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const kv::Vec2 offset = escorts[i]->getPosition() - group->getPosition();
      EXPECT_NEAR(offset.x, c.offsets[i].x, 1e-3f) << c.rotation << " escort " << i;
      EXPECT_NEAR(offset.y, c.offsets[i].y, 1e-3f) << c.rotation << " escort " << i;
      EXPECT_FLOAT_EQ(mapRotation(escorts[i]->GetPicture()), c.rotation) << i;
    }
  }
}

// The number sent is q = hit points / escort damage in whole numbers, plus one if hit points - q
// is above 0. So 120 / 60 = 2 sends three although the division is exact, and 30 / 60 = 0 still
// sends one.
TEST_F(AircraftFighterTest, TheAirRaidSendsEscortsAtAUnitByItsHitPointsAndTheEscortDamage) {
  enterArmedSea();
  const struct Case {
    int hp;
    int damage;
    size_t sent;
  } cases[] = {
      {100, 60, 2},  // q = 1, 100 - 1 > 0
      {120, 60, 3},  // q = 2, and 120 - 2 > 0 too
      {100, 0, 1},   // no damage to divide by: one
      {30, 60, 1},   // q = 0
  };
  for (const Case& c : cases) {
    Battleship* foe = addEnemy({30, 15}, shipRecord(kCruiser));
    foe->SetHp(c.hp);
    foe->SetLockHp(true);
    kv::RefPtr<AirAssault> raid = manager()->AddAirAssault(
        kSidePlayer, kv::Vec2(), kv::Vec2(), aircraft(kLaunchAirAssault, 240, 40, 0, c.damage));
    ASSERT_NE(raid, nullptr);
    ASSERT_LE(stepUntil([&] { return !raid->GetAttacked().empty(); }, 300), 300);
    size_t sent = 0;
    for (Plane* plane : projectiles<Plane>())
      if (plane->GetAttackTarget() == foe) ++sent;
    EXPECT_EQ(sent, c.sent) << c.hp << " against " << c.damage;
    EXPECT_EQ(raid->GetEscorts().size(), 9 - c.sent);
    // Units already attacked are remembered by battle serial, not by pointer, with one entry for
    // the whole batch of escorts.
    EXPECT_EQ(raid->GetAttacked(), std::vector<uint32_t>{foe->GetBattleSerial()});
    raid->removeFromParentAndCleanup(true);
    for (Plane* plane : projectiles<Plane>()) plane->removeFromParentAndCleanup(true);
    // The force list and the node tree are separate, so the ship has to be taken out of both
    // before the next case adds its own.
    m_layer->RemoveUnitFromList(false, foe);
    foe->removeFromParentAndCleanup(true);
    // Removing the raid must also take its remaining escorts out of the registry.
    EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
  }
}

// The raid is registered like its escorts but refuses interception. With damage 1000 the guard
// draws 100 / 1000 = 0, plus one, and the base 2000 / 1000 = 2, plus one, which makes the 4
// detached.
TEST_F(AircraftFighterTest, TheRaidsEscortsCanBeInterceptedAndTheRaidCannot) {
  enterArmedSea();
  Battleship* guard = armedMine({30, 12}, {kAntiMissile});
  guard->SetLockHp(true);
  base()->SetLockHp(true);
  // The escorts sent follow the hit points, so the base gets its own rather than the sample's.
  base()->SetHp(2000);
  // Escorts of damage 1000: one at the guard (100 hit points), three at the base (2000).
  kv::RefPtr<AirAssault> raid = manager()->AddAirAssault(
      kSideEnemy, kv::Vec2(), kv::Vec2(), aircraft(kLaunchAirAssault, 240, 40, 0, 1000));
  EXPECT_TRUE(registered(raid.get()));
  EXPECT_FALSE(raid->IsCanBeIntercept());
  // Copied, so that all nine can still be checked after some have left the formation.
  std::vector<kv::RefPtr<Plane>> escorts = raid->GetEscorts();
  ASSERT_EQ(escorts.size(), 9u);
  for (size_t i = 0; i < escorts.size(); ++i) {
    EXPECT_TRUE(registered(escorts[i].get()));
    EXPECT_TRUE(escorts[i]->IsCanBeIntercept());
    EXPECT_EQ(escorts[i]->getTag(), int(i));
  }
  // An escort taken out of the registry leaves the formation.
  escorts.back()->BeIntercept();
  EXPECT_EQ(raid->GetEscorts().size(), 8u);
  std::set<const TrackingMissile*> answered;
  std::set<const Plane*> detached;
  ASSERT_LE(stepUntil(
                [&] {
                  for (AntiAirMissile* answer : projectiles<AntiAirMissile>())
                    answered.insert(answer->GetTargetWeapon());
                  // Noted on each frame, so an escort counts as detached from the moment it is
                  // seen with a target, whatever happens to it later.
                  for (const auto& escort : escorts)
                    if (escort->GetAttackTarget()) detached.insert(escort.get());
                  return raid->getParent() == nullptr;
                },
                1200),
            1200);
  EXPECT_FALSE(answered.count(raid.get()));
  EXPECT_FALSE(answered.empty());
  for (const TrackingMissile* target : answered) {  // nullptr: an answer whose target went first
    if (target) {
      EXPECT_NE(dynamic_cast<const Plane*>(target), nullptr);
    }
  }
  // Gone across the map: the escorts still in its formation left the registry with it.
  EXPECT_EQ(detached.size(), 4u);
  // The escort intercepted at the start is also among those that must be unregistered here.
  for (const auto& escort : escorts) {
    if (!detached.count(escort.get())) {
      EXPECT_FALSE(registered(escort.get()));
    }
  }
}

// The RefPtrs outlast the layer, so a carrier or target pointer left in an aircraft would point at
// a ship that is gone. Leaving the battle must therefore clear those pointers as well as empty the
// registry.
TEST_F(AircraftFighterTest, LeavingTheBattleLetsEveryAircraftGoOfItsCarrierAndItsTarget) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  addEnemy({30, 15}, shipRecord(kCruiser))->SetLockHp(true);
  kv::RefPtr<PlaneGroup> group = launchGroup(carrier, {20, 10});
  kv::RefPtr<AirAssault> raid = manager()->AddAirAssault(
      kSidePlayer, kv::Vec2(), kv::Vec2(), aircraft(kLaunchAirAssault, 240, 40, 0, 10));
  // Taken while it is still in the formation, because an escort leaves the raid's list when it is
  // sent at a target.
  kv::RefPtr<Plane> fighter = raid->GetEscorts()[0];
  ASSERT_LE(stepUntil([&] { return fighter->GetAttackTarget() != nullptr; }, 200), 200);
  m_layer->removeFromParentAndCleanup(true);
  MapLayerHelper::PurgeInstance();
  m_layer = nullptr;
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
  EXPECT_EQ(group->GetTarget(), nullptr);
  EXPECT_EQ(fighter->GetAttackTarget(), nullptr);
  for (const auto& escort : raid->GetEscorts()) EXPECT_EQ(escort->GetTarget(), nullptr);
}

}  // namespace
}  // namespace kv::test
