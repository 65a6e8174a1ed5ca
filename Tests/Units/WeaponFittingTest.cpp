// Ships fitted with their weapons, and the batteries' volleys: what a ship's weapon lists build,
// the ranges and fire interval that follow, the AI ship's stop and resume around its fire, the
// volley's targets, the missile battery's aim, the muzzle point and its flash and sound.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/BatteryManager.h"
#include "Units/Battleship.h"
#include "Units/Bullet.h"
#include "Units/BulletManager.h"
#include "Units/Launcher.h"
#include "Units/LeadPoint.h"
#include "Units/Missile.h"
#include "WeaponTestSupport.h"

namespace kv::test {
namespace {

class WeaponFittingTest : public WeaponTest {};

std::vector<int> LauncherTypes(const Battleship* ship) {
  std::vector<int> types;
  for (const Launcher* launcher : ship->GetLaunchers()) types.push_back(launcher->GetType());
  return types;
}

std::vector<int> BatteryTypes(const std::vector<BatteryManager*>& batteries) {
  std::vector<int> types;
  for (const BatteryManager* battery : batteries) types.push_back(battery->GetParam().batteryType);
  return types;
}

TEST_F(WeaponFittingTest, WeaponsABuildBeforeBAndRecordsWithoutWeaponOrFamilyAreSkipped) {
  enterArmedSea();
  const struct Case {
    std::vector<int> a, b;
    std::vector<int> launchers, batteries;
    float antiAir;
  } cases[] = {
      {{kHomingRack}, {kMissileRack}, {1, 0}, {}, 0},
      {{kGun, -1, kUnknownWeapon, kOrphanWeapon, kMissileRack},
       {kAntiMissile, kHomingRack, kTwinGun},
       {0, 1},
       {0, 1},
       500},
      {{-5}, {kUnknownWeapon}, {}, {}, 0},
      {{kMissileBattery, kSweepRack}, {}, {19}, {2}, 0},
  };
  int column = 12;
  for (const Case& c : cases) {
    Battleship* ship = addMine({float(column), 10}, armedRecord(c.a, c.b));
    column += 3;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(LauncherTypes(ship), c.launchers);
    EXPECT_EQ(BatteryTypes(ship->GetBatteries()), c.batteries);
    EXPECT_EQ(ship->GetAntiAirRange(), c.antiAir);
    // The anti-missile battery is a child of the ship all the same, with its own timer.
    EXPECT_EQ(ship->GetAntiMissileBatteries().size(), c.antiAir > 0 ? 1u : 0u);
    for (const Launcher* launcher : ship->GetLaunchers()) {
      EXPECT_EQ(launcher->getParent(), ship);
      EXPECT_EQ(launcher->GetContainer(), ship);
    }
    for (const BatteryManager* battery : ship->GetBatteries())
      EXPECT_EQ(battery->GetContainer(), ship);
  }
}

TEST_F(WeaponFittingTest, RangesFireIntervalAndTheSelectionCircleFollowTheWeapons) {
  enterArmedSea();
  const struct Case {
    std::vector<int> weapons;
    float attackRange, range, fireInterval;
  } cases[] = {
      {{}, 0, 0, 1.0f},
      {{kGun}, 300, 300, 1.0f},
      {{kTwinGun, kGun}, 300, 300, 2.5f},
      {{kAntiMissile}, 0, 500, 1.0f},
      {{kGun, kFarMissile}, 300, 700, 1.0f},
      {{kGun, kBarrageRack, kSalvoRack}, 300, 300, 1.0f},  // types 12 and 25 do not count
      {{kPlaneWing}, 0, 600, 1.0f},
      {{kLaserGun, kHomingRack}, 0, 400, 1.0f},
  };
  int column = 12;
  for (const Case& c : cases) {
    Battleship* ship = addMine({float(column), 12}, armedRecord(c.weapons));
    column += 2;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetAttackRange(), c.attackRange);
    EXPECT_EQ(ship->GetRange(), c.range);
    EXPECT_FLOAT_EQ(ship->GetFireInterval(), c.fireInterval);
    ASSERT_NE(ship->GetRangeCircle(), nullptr);
    EXPECT_FLOAT_EQ(ship->GetRangeCircle()->getScale(),
                    2 * c.range / ship->GetRangeCircle()->getContentSize().width);
  }
}

TEST_F(WeaponFittingTest, TheSavePathFitsTheDefaultsOrTheSavedListsAndNothingWithoutARecord) {
  enterArmedSea();
  const _WEAPON_DATA* gunDefault = StageData::GetInstance()->GetWeaponDataByLv(0, 1);
  const _WEAPON_DATA* homingDefault = StageData::GetInstance()->GetWeaponDataByLv(1, 1);
  ASSERT_NE(gunDefault, nullptr);
  ASSERT_NE(homingDefault, nullptr);

  // A ship of the yard with the defaults: its first weapon A, then the two default weapons B.
  Battleship* frigate = Battleship::create(kFrigateType);
  ASSERT_NE(frigate, nullptr);
  frigate->SetUnitDataFromSave(shipRecord(102), true);
  EXPECT_EQ(frigate->GetWeaponsA(), std::vector<int>({1}));
  EXPECT_EQ(frigate->GetWeaponsB(), std::vector<int>({gunDefault->id, homingDefault->id}));
  EXPECT_EQ(BatteryTypes(frigate->GetBatteries()), std::vector<int>({1}));
  EXPECT_EQ(LauncherTypes(frigate), std::vector<int>({gunDefault->kind, homingDefault->kind}));
  // Built from the save, a launcher carries no price.
  for (const Launcher* launcher : frigate->GetLaunchers()) EXPECT_EQ(launcher->GetParam().price, 0);

  // A base keeps its catalogue list.
  Battleship* home = Battleship::create(kBaseType);
  home->SetUnitDataFromSave(shipRecord(100), true);
  EXPECT_EQ(home->GetWeaponsB(), shipRecord(100).weaponsB);
  EXPECT_EQ(home->GetBatteries().size(), 1u);

  // A ship the save knows nothing of gets no weapons without the defaults.
  ASSERT_EQ(GameData::GetInstance()->GetUnitSaveData(kCruiser), nullptr);
  Battleship* stranger = Battleship::create(kCruiserType);
  stranger->SetUnitDataFromSave(armedRecord({kGun}, {kMissileRack}), false);
  EXPECT_TRUE(stranger->GetBatteries().empty());
  EXPECT_TRUE(stranger->GetLaunchers().empty());

  // From the catalogue the launcher keeps the family's price and name.
  Battleship* listed = addMine({20, 10}, armedRecord({kMissileRack}));
  ASSERT_EQ(listed->GetLaunchers().size(), 1u);
  EXPECT_EQ(listed->GetLaunchers()[0]->GetParam().price, 200);
  EXPECT_EQ(listed->GetLaunchers()[0]->GetParam().nameTextId, 1103);
}

TEST_F(WeaponFittingTest,
       AnAiShipStopsForAFoeFiresEachIntervalAndResumesHalfAnIntervalAfterItGoes) {
  enterArmedSea();
  // A twin gun: range 250, one shot every 2.5 s.
  Battleship* raider = armedEnemy({16, 15}, {kTwinGun});
  Battleship* target = addMine({20, 15}, shipRecord(kCruiser));
  ASSERT_NE(raider, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_FLOAT_EQ(raider->GetFireInterval(), 2.5f);
  raider->MoveTo(std::vector<kv::Vec2>{{30, 15}}, true);
  step(2);
  EXPECT_EQ(raider->GetMoveState(), kMoveIdle);  // stopped for the foe at 128 points

  // The fire timer: a shot every 150 frames while the foe stays.
  std::vector<int> shotFrames;
  size_t shells = 0;
  for (int frame = 1; frame <= 320; ++frame) {
    step();
    const size_t now = projectiles<Bullet>().size();
    if (now > shells) shotFrames.push_back(frame);
    shells = now;
  }
  ASSERT_EQ(shotFrames.size(), 2u);
  EXPECT_EQ(shotFrames[1] - shotFrames[0], 150);
  EXPECT_EQ(raider->GetMoveState(), kMoveIdle);

  // The foe leaves right after the next shot: the ship sails on at the half-interval check.
  int frame = 0;
  while (projectiles<Bullet>().empty() && frame < 200) {
    step();
    ++frame;
  }
  target->setPosition(tileCentre({20, 28}));
  int resumed = 0;
  for (int f = 1; f <= 100 && !resumed; ++f) {
    step();
    if (raider->GetMoveState() == kMovePathSet || raider->GetMoveState() == kMoveMoving)
      resumed = f;
  }
  EXPECT_GE(resumed, 74);
  EXPECT_LE(resumed, 76);
}

TEST_F(WeaponFittingTest, AVolleyShootsTheLongestPresentFoesInRangeSkippingTheDeadAndTheFar) {
  enterArmedSea();
  Battleship* gunner = armedMine({20, 15}, {kGun});  // three targets a volley, range 300
  ASSERT_EQ(gunner->GetBatteries().size(), 1u);
  BatteryManager* gun = gunner->GetBatteries()[0];
  EXPECT_FALSE(gun->FireUpdate());  // nobody about
  EXPECT_FALSE(gun->FireCheckOnly());

  // Added in this order; the list keeps the newest first.
  Battleship* far = addEnemy({32, 15}, shipRecord(kCruiser));
  Battleship* dead = addEnemy({22, 13}, shipRecord(kCruiser));
  Battleship* first = addEnemy({22, 15}, shipRecord(kCruiser));
  Battleship* second = addEnemy({22, 17}, shipRecord(kCruiser));
  Battleship* third = addEnemy({18, 15}, shipRecord(kCruiser));
  Battleship* fourth = addEnemy({18, 17}, shipRecord(kCruiser));
  (void)far;
  (void)fourth;
  dead->SetDead();
  EXPECT_TRUE(gun->FireCheckOnly());
  clearSounds();
  EXPECT_TRUE(gun->FireUpdate());
  std::set<std::pair<float, float>> aimed;
  for (const Bullet* bullet : projectiles<Bullet>())
    aimed.insert({bullet->GetTargetPoint().x, bullet->GetTargetPoint().y});
  const std::set<std::pair<float, float>> expected = {
      {first->getPosition().x, first->getPosition().y},
      {second->getPosition().x, second->getPosition().y},
      {third->getPosition().x, third->getPosition().y}};
  EXPECT_EQ(aimed, expected);
  EXPECT_EQ(soundPlays(6), 3);  // once a shot
  for (const Bullet* bullet : projectiles<Bullet>()) {
    EXPECT_EQ(bullet->GetSide(), kSidePlayer);
    EXPECT_EQ(bullet->GetDamage(), 10);
  }
}

TEST_F(WeaponFittingTest, TheMissileBatteryLeadsAMovingFoeAndAimsStraightAtAStandingOne) {
  enterArmedSea();
  Battleship* mine = armedMine({15, 15}, {kMissileBattery});
  Battleship* theirs = armedEnemy({30, 8}, {kMissileBattery});  // 537 points from `mine`
  Battleship* standing = addEnemy({20, 15}, shipRecord(kCruiser));
  ASSERT_EQ(mine->GetBatteries().size(), 1u);
  ASSERT_EQ(theirs->GetBatteries().size(), 1u);

  ASSERT_TRUE(mine->GetBatteries()[0]->FireUpdate());
  std::vector<Missile*> missiles = projectiles<Missile>();
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_EQ(missiles[0]->GetParam().projectileSpeed, 250);
  EXPECT_EQ(missiles[0]->GetParam().splashRadius, 2);
  EXPECT_EQ(missiles[0]->GetParam().damage, 20);
  EXPECT_EQ(missiles[0]->GetParam().multiHit, 0);
  EXPECT_EQ(missiles[0]->GetTargetPoint(), standing->getPosition());

  // The enemy's battery: splash 5; its target is under way, so it leads it.
  Battleship* sailing = addMine({25, 8}, shipRecord(kCruiser));
  sailing->MoveTo(std::vector<kv::Vec2>{{25, 20}}, true);
  step(20);
  ASSERT_EQ(sailing->GetMoveState(), kMoveMoving);
  const kv::Vec2 lead =
      GetLaunchPositionSmart(theirs->getPosition(), 250, sailing->getPosition(),
                             sailing->GetRotation(), sailing->GetSpeed(), sailing->GetMoveState());
  ASSERT_TRUE(theirs->GetBatteries()[0]->FireUpdate());
  Missile* led = projectiles<Missile>().back();
  EXPECT_EQ(led->GetParam().splashRadius, 5);
  EXPECT_EQ(led->GetSide(), kSideEnemy);
  EXPECT_EQ(led->GetTargetPoint(), lead);
  EXPECT_LT(led->GetTargetPoint().y, sailing->getPosition().y);  // ahead of it, southward
}

TEST_F(WeaponFittingTest, TheMuzzleIsThePointOfTheShipEllipseFacingTheTarget) {
  // A ship rectangle of 40 x 100: the bow is 50 ahead, the beam 20 to a side.
  const kv::Size hull(40, 100);
  const float r = std::sqrt(0.5f);
  const struct Case {
    float rotation;
    kv::Vec2 target, muzzle;
  } cases[] = {
      {0, {0, 100}, {0, 50}},                 // ahead
      {0, {100, 0}, {20, 0}},                 // abeam to starboard
      {0, {-100, 0}, {-20, 0}},               // abeam to port
      {90, {100, 0}, {50, 0}},                // ahead, bow toward +x
      {90, {0, -100}, {0, -20}},              // abeam
      {-45, {-100, 100}, {-50 * r, 50 * r}},  // ahead, bow up and to the left
      {-45, {100, 100}, {20 * r, 20 * r}},    // abeam
  };
  for (const Case& c : cases) {
    const kv::Vec2 muzzle = BatteryManager::MuzzlePoint(kv::Vec2(0, 0), c.target, hull, c.rotation);
    EXPECT_NEAR(muzzle.x, c.muzzle.x, 0.01f) << c.rotation << " " << c.target.x;
    EXPECT_NEAR(muzzle.y, c.muzzle.y, 0.01f) << c.rotation << " " << c.target.x;
  }
  EXPECT_STREQ(BatteryManager::FireAnimationName(0), "ship_fire2");
  EXPECT_STREQ(BatteryManager::FireAnimationName(1), "ship_fire1");
  EXPECT_STREQ(BatteryManager::FireAnimationName(2), "ship_fire3");
  EXPECT_STREQ(BatteryManager::FireAnimationName(-1), "ship_fire2");
  EXPECT_STREQ(BatteryManager::FireAnimationName(7), "ship_fire2");
}

TEST_F(WeaponFittingTest, AGunShotLeavesTheMuzzleWithAFlashTurnedTowardTheTarget) {
  enterArmedSea();
  Battleship* gunner = armedMine({20, 15}, {kGun});
  Battleship* foe = addEnemy({20, 10}, shipRecord(kCruiser));  // straight above
  const size_t effects = m_layer->GetEffectBatch()->getChildrenCount();
  ASSERT_TRUE(gunner->GetBatteries()[0]->FireUpdate());
  std::vector<Bullet*> shells = projectiles<Bullet>();
  ASSERT_EQ(shells.size(), 1u);
  const kv::Vec2 muzzle = BatteryManager::MuzzlePoint(gunner->getPosition(), foe->getPosition(),
                                                      gunner->Rect().size, gunner->GetRotation());
  EXPECT_EQ(shells[0]->getPosition(), muzzle);
  EXPECT_GT(muzzle.y, gunner->getPosition().y);
  ASSERT_EQ(m_layer->GetEffectBatch()->getChildrenCount(), effects + 1);
  kv::Node* flash = m_layer->GetEffectBatch()->getChildren().back();
  EXPECT_EQ(flash->getPosition(), muzzle);
  EXPECT_EQ(flash->getAnchorPoint(), kv::Vec2(0.5f, 0.75f));
  EXPECT_FLOAT_EQ(flash->getRotation(), -180.0f);  // a -y picture turned to face up
}

}  // namespace
}  // namespace kv::test
