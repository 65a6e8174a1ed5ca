// What the weapons put on the map: shells, missiles, the nuclear missile, lasers, sea mines,
// bombs and cluster bombs, how each flies, whom it hurts and when it goes.

#include <gtest/gtest.h>

#include <cmath>

#include "Battle/BattleStateHash.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scheduler.h"
#include "RandomDraws.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/AntiAirMissile.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/BombNode.h"
#include "Units/Bullet.h"
#include "Units/BulletManager.h"
#include "Units/ClusterBomb.h"
#include "Units/Laser.h"
#include "Units/Missile.h"
#include "Units/NuclearExplodeEffectNode.h"
#include "Units/NuclearMissile.h"
#include "Units/SmokePuffs.h"
#include "Units/TrackingMissile.h"
#include "Units/UnderWaterMine.h"
#include "WeaponTestSupport.h"

namespace kv::test {
namespace {

// Fixture for the projectile tests. Each test enters the armed sea, launches through the
// BulletManager or adds the node to the map itself, then steps frames and reads hit points,
// parents and effect counts. A second is 60 steps, so a speed of 300 covers 300 points in 60
// frames.
class WeaponProjectileTest : public WeaponTest {
 protected:
  void TearDown() override {
    // The scheduler belongs to the shared director and outlives the test. A scale of 2 left behind
    // by the laser test would run the tests after it at double speed.
    kv::Director::getInstance()->getScheduler()->setTimeScale(1);
    WeaponTest::TearDown();
  }
  static BulletManager* manager() { return BulletManager::GetInstance(); }
  // Sets these four fields and leaves the others at the defaults of LauncherParam. A laser reads
  // them differently: speed is its life in frames and multiHit its burn period, so weapon(24, 20,
  // 3, 4) lives 24 frames and takes 3 hit points every 4 frames.
  static LauncherParam weapon(int speed, int splash, int damage, int multiHit = 0) {
    LauncherParam param;
    param.projectileSpeed = speed;
    param.splashRadius = splash;
    param.damage = damage;
    param.multiHit = multiHit;
    return param;
  }
  static BatteryParam gun(int damage) {
    BatteryParam param;
    param.damage = damage;
    return param;
  }
  // Returns the frame, counted from 1, after which the node has no parent. A node that outlasts
  // the limit also gives the limit, so callers pass a limit well above the count they expect.
  int framesUntilGone(kv::Node* node, int limit) {
    // The map may hold the last reference. Without this one, getParent could be called on a freed
    // node once it removes itself.
    kv::RefPtr<kv::Node> keep(node);
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (!node->getParent()) return frame;
    }
    return limit;
  }
  // The ship is created on a fixed tile and then moved, because these tests need distances in
  // points and not in whole tiles. The newest ship stands first in the enemy list, so the order of
  // calls decides which one a single-target weapon finds first.
  Battleship* enemyAt(const kv::Vec2& position) {
    Battleship* ship = addEnemy({20, 15}, shipRecord(kCruiser));
    ship->setPosition(position);
    return ship;
  }
  // Counts by dynamic_cast, so nodes of classes derived from T are included.
  template <class T>
  size_t effectsOf() const {
    size_t n = 0;
    for (kv::Node* child : m_layer->GetEffectBatch()->getChildren())
      if (dynamic_cast<T*>(child)) ++n;
    return n;
  }
  // Puffs of smoke in the effect batch: sprites and the puffs its trail node keeps.
  size_t smokePuffs() const {
    size_t n = effectsOf<SmokeEffectNode>();
    for (kv::Node* child : m_layer->GetEffectBatch()->getChildren())
      if (auto* puffs = dynamic_cast<SmokePuffs*>(child)) n += puffs->GetPuffs().size();
    return n;
  }
};

TEST_F(WeaponProjectileTest, AShellTakesTwelveFramesAtAnyDistance) {
  enterArmedSea();
  const kv::Vec2 from = tileCentre({20, 15});
  // Distance 0 is the edge case: the shell still flies its full 12 frames and does not land at
  // once.
  for (float distance : {0.0f, 10.0f, 1000.0f}) {
    Bullet* shell =
        manager()->AddBullet(kSidePlayer, from, from + kv::Vec2(distance, 0), gun(10), nullptr);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(framesUntilGone(shell, 100), 12) << distance;
  }
}

TEST_F(WeaponProjectileTest, AShellHitsTheFirstUnitHoldingItsEndPointAndMissesOneThatMoved) {
  enterArmedSea();
  const kv::Vec2 point = tileCentre({25, 15});
  Battleship* older = enemyAt(point);
  Battleship* newer = enemyAt(point + kv::Vec2(5, 0));  // first in the list, also over the point
  Battleship* mover = enemyAt(tileCentre({25, 22}));
  manager()->AddBullet(kSidePlayer, tileCentre({20, 15}), point, gun(10), nullptr);
  manager()->AddBullet(kSidePlayer, tileCentre({20, 22}), mover->getPosition(), gun(10), nullptr);
  // Half of the 12 frames. The second shell is already on its way to the old position of mover
  // when that ship jumps 200 points aside, so the hit has to be judged on landing and not at
  // launch.
  step(6);
  mover->setPosition(mover->getPosition() + kv::Vec2(200, 0));
  step(6);
  EXPECT_EQ(newer->GetHp(), 90);
  EXPECT_EQ(older->GetHp(), 100);
  EXPECT_EQ(mover->GetHp(), 100);
  EXPECT_TRUE(projectiles<Bullet>().empty());
}

TEST_F(WeaponProjectileTest, AMissileEndsOnItsPointOnItsLastFrameAndExplodes) {
  enterArmedSea();
  const kv::Vec2 from = tileCentre({15, 15}), to = from + kv::Vec2(300, 0);
  clearSounds();
  Missile* missile =
      manager()->AddMissile(kSidePlayer, from, to, weapon(300, 10, 30), nullptr, 1, 3.0f);
  EXPECT_EQ(soundPlays(7), 1);
  // Keeps the missile alive after it leaves the map, so that its final position can still be read
  // below.
  kv::RefPtr<Missile> keep(missile);
  int frames = 0;
  while (missile->getParent() && frames < 200) {
    step();
    ++frames;
  }
  EXPECT_EQ(frames, 60);  // 300 points at 300 a second
  EXPECT_EQ(missile->getPosition(), to);
  ASSERT_GE(effectsOf<ExplodeEffectNode>(), 1u);
}

TEST_F(WeaponProjectileTest, AMissileHurtsTheFirstUnitInItsBlastOrEveryOneWithMultiHit) {
  enterArmedSea();
  // Both rounds share one sea. They use tile rows 10 and 20, so the ships left from the first
  // round are not near the second blast.
  for (int multiHit : {0, 1}) {
    const kv::Vec2 point = tileCentre({25, multiHit == 0 ? 10.0f : 20.0f});
    Battleship* a = enemyAt(point + kv::Vec2(-30, 0));
    Battleship* b = enemyAt(point + kv::Vec2(30, 0));
    Battleship* outside = enemyAt(point + kv::Vec2(0, 90));  // 90 > 20 + 0.25 x 128
    // Start and target are the same point, so there is no flight to wait for and two frames are
    // enough. The ships at 30 points lie within the reach of 20 + 32 = 52.
    manager()->AddMissile(kSidePlayer, point, point, weapon(300, 20, 30, multiHit), nullptr, 1,
                          3.0f);
    step(2);
    EXPECT_EQ(outside->GetHp(), 100) << multiHit;
    EXPECT_EQ(b->GetHp(), 70) << multiHit;  // newer: first in the list
    EXPECT_EQ(a->GetHp(), multiHit ? 70 : 100) << multiHit;
  }
}

TEST_F(WeaponProjectileTest, ASpeedOfZeroExplodesAtOnceOnThePointWithoutSmoke) {
  enterArmedSea();
  const kv::Vec2 to = tileCentre({25, 15});
  Battleship* target = enemyAt(to);
  // Counted before the launch, so that smoke already in the batch is not taken for the missile's
  // own.
  const size_t smoke = smokePuffs();
  Missile* missile = manager()->AddMissile(kSidePlayer, tileCentre({15, 15}), to, weapon(0, 10, 30),
                                           nullptr, 1, 3.0f);
  // With speed 0 a flight time of distance over speed has no value, so the missile must go on its
  // first frame, on the target point and not at its launch tile: the ship there drops from 100 to
  // 70.
  EXPECT_EQ(framesUntilGone(missile, 10), 1);
  EXPECT_EQ(target->GetHp(), 70);
  EXPECT_EQ(smokePuffs(), smoke);
  NuclearMissile* nuclear =
      manager()->AddNuclearMissile(kSidePlayer, tileCentre({15, 15}), to, weapon(0, 0, 50));
  EXPECT_EQ(framesUntilGone(nuclear, 10), 1);
  EXPECT_EQ(smokePuffs(), smoke);
}

TEST_F(WeaponProjectileTest, AMissileInFlightLeavesItsTrailAsPuffsOfTheEffectBatch) {
  enterArmedSea();
  // The number of smoke sprites must stay the same while the puffs grow in number, which shows
  // that the trail is kept inside SmokePuffs nodes and does not add a sprite for each puff.
  const size_t sprites = effectsOf<SmokeEffectNode>();
  const kv::Vec2 from = tileCentre({15, 15});
  manager()->AddMissile(kSidePlayer, from, from + kv::Vec2(300, 0), weapon(300, 10, 30), nullptr, 1,
                        3.0f);
  // The flight of 300 points lasts 60 frames, so the missile is still in the air at both counts,
  // after 20 and after 40 frames.
  step(20);
  const size_t early = smokePuffs();
  EXPECT_GT(early, 0u);
  step(20);
  EXPECT_GT(smokePuffs(), early);
  EXPECT_EQ(effectsOf<SmokeEffectNode>(), sprites);
}

TEST_F(WeaponProjectileTest, TheNuclearMissileComesFromBeyondTheRightEdgeAndHandsOnItsDamage) {
  enterArmedSea();
  const kv::Vec2 to = tileCentre({25, 15});
  // Fixes the random draw that picks the starting row: 0.5 of 30 rows gives row 15. It has to be
  // set before the launch, which uses it up.
  setUpcomingDraw(0, 0.5);
  NuclearMissile* missile =
      manager()->AddNuclearMissile(kSideEnemy, tileCentre({15, 15}), to, weapon(800, 0, 300));
  // The launch tile (15, 15) passed above plays no part in the start: the missile enters at column
  // 40 + 10 = 50.
  const kv::Vec2 start = m_layer->TilePositionFromCood(kv::Vec2(40 + 10, 0.5f * 30));
  EXPECT_EQ(missile->getPosition(), start);
  EXPECT_EQ(missile->GetPictureKind(), 3);
  const int frames = framesUntilGone(missile, 600);
  // Flight time is distance over speed, in frames. One frame of slack covers rounding in the
  // summed steps.
  EXPECT_NEAR(frames, std::ceil(start.distance(to) / 800 * 60), 1);
  NuclearExplodeEffectNode* explosion = nullptr;
  for (kv::Node* child : m_layer->GetEffectBatch()->getChildren())
    if (auto* node = dynamic_cast<NuclearExplodeEffectNode*>(child)) explosion = node;
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->getPosition(), to);
  EXPECT_EQ(explosion->getZOrder(), 1);
}

TEST_F(WeaponProjectileTest, ALaserBurnsAlongItsWholeLineEveryPeriodAndSparesBasesOnSide1) {
  enterArmedSea();
  Battleship* gun = armedEnemy({20, 15}, {});
  const kv::Vec2 at = gun->getPosition();
  Battleship* ahead = addMine({25, 15}, shipRecord(kCruiser));
  Battleship* behind = addMine({14, 15}, shipRecord(kCruiser));  // behind the gun, same line
  Battleship* aside = addMine({20, 20}, shipRecord(kCruiser));
  Battleship* home = base();  // on the line too, far behind
  ASSERT_NE(home, nullptr);
  // Makes sure the base really lies on the laser's line. Otherwise its full hit points at the end
  // would prove nothing.
  ASSERT_NEAR(home->getPosition().y, at.y, 1);
  clearSounds();
  // Life 24 frames, period 4: burns at life 24, 20, 16, 12, 8, 4.
  Laser* laser =
      manager()->AddLaser(kSideEnemy, gun, at + kv::Vec2(300, 0), weapon(24, 20, 3, 4), gun);
  EXPECT_EQ(soundPlays(14), 1);
  EXPECT_EQ(framesUntilGone(laser, 100), 24);
  // Six burns of 3 take 18, which leaves 82. The ship behind the gun loses as much as the one
  // ahead, since the line runs both ways through the gun.
  EXPECT_EQ(ahead->GetHp(), 100 - 6 * 3);
  EXPECT_EQ(behind->GetHp(), 100 - 6 * 3);
  EXPECT_EQ(aside->GetHp(), 100);
  EXPECT_EQ(home->GetHp(), home->GetMaxHp());
  EXPECT_TRUE(manager()->GetLasers().empty());
}

TEST_F(WeaponProjectileTest, ALaserOfPeriodZeroBurnsEveryOtherFrameAndItsLifeFollowsTheTimeScale) {
  enterArmedSea();
  Battleship* gun = armedMine({20, 15}, {});
  Battleship* target = addEnemy({25, 15}, shipRecord(kCruiser));
  kv::Director::getInstance()->getScheduler()->setTimeScale(2);
  // Life 20 falling 2 a frame: 10 frames, all of them even.
  Laser* laser =
      manager()->AddLaser(kSidePlayer, gun, target->getPosition(), weapon(20, 20, 1), gun);
  // A period of 0 is replaced by 2, which makes the laser burn whenever its life is even.
  EXPECT_EQ(laser->GetDamagePeriod(), 2);
  // The life runs 20, 18, 16 and so on down to 2, each value even, so each of the 10 frames burns
  // 1 hit point and the target ends at 90.
  EXPECT_EQ(framesUntilGone(laser, 100), 10);
  EXPECT_EQ(target->GetHp(), 90);
}

TEST_F(WeaponProjectileTest, ALaserGoesWithItsGunShipWhileTheListIsWalked) {
  enterArmedSea();
  Battleship* gun = armedMine({20, 15}, {});
  Battleship* other = armedMine({20, 20}, {});
  // A life of 600 frames keeps all three lasers from running out during the test. The two lasers
  // of the same gun are neighbours in the list, so a walk that steps past an entry after erasing
  // one would leave the second behind.
  Laser* first =
      manager()->AddLaser(kSidePlayer, gun, tileCentre({30, 15}), weapon(600, 20, 1), gun);
  Laser* second =
      manager()->AddLaser(kSidePlayer, gun, tileCentre({30, 10}), weapon(600, 20, 1), gun);
  Laser* kept =
      manager()->AddLaser(kSidePlayer, other, tileCentre({30, 20}), weapon(600, 20, 1), other);
  // Both lasers are dropped from the map and the list by the call below. These references keep
  // them readable for the parent checks.
  kv::RefPtr<Laser> hold1(first), hold2(second);
  ASSERT_EQ(manager()->GetLasers().size(), 3u);
  manager()->SendMsgToMissleWhenUnitDie(gun);
  ASSERT_EQ(manager()->GetLasers().size(), 1u);
  EXPECT_EQ(manager()->GetLasers()[0].get(), kept);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  // A gun ship that leaves the map takes its laser with it on the next frame.
  other->removeFromParentAndCleanup(true);
  // The ship is taken out of the unit list as well as off the map. The test sends no death message
  // this time, so the laser has to notice the loss in its own step.
  m_layer->RemoveUnitFromList(true, other);
  step();
  EXPECT_TRUE(manager()->GetLasers().empty());
}

TEST_F(WeaponProjectileTest, AMineSlowsEveryEnemyWithinItsRadiusAndHurtsNone) {
  enterArmedSea();
  // The factor multiplies the base speed: 0.5 halves it and 0 stops the ship. Each round has its
  // own tile row, 10 or 20, so the ships of one stay out of the other's radius.
  for (float factor : {0.5f, 0.0f}) {
    const kv::Vec2 at = tileCentre({25, factor > 0 ? 10.0f : 20.0f});
    Battleship* trigger = enemyAt(at);
    Battleship* near = enemyAt(at + kv::Vec2(60, 0));
    Battleship* far = enemyAt(at + kv::Vec2(0, 200));
    Battleship* friendly = addMine({20, 15}, shipRecord(kCruiser));
    friendly->setPosition(at + kv::Vec2(-30, 0));
    // Radius 80 and five seconds of slowing. The ship 60 away is caught and the one 200 away is
    // not, while the friendly ship only 30 away keeps its speed because of its side.
    UnderWaterMine* mine = UnderWaterMine::create(at, factor, 80, 5);
    ASSERT_NE(mine, nullptr);
    m_layer->AddToMainNode(mine, 0);
    EXPECT_EQ(framesUntilGone(mine, 10), 1);
    for (Battleship* ship : {trigger, near})
      EXPECT_FLOAT_EQ(ship->GetSpeed(), factor * ship->GetBaseSpeed()) << factor;
    EXPECT_FLOAT_EQ(far->GetSpeed(), far->GetBaseSpeed());
    EXPECT_FLOAT_EQ(friendly->GetSpeed(), friendly->GetBaseSpeed());
    for (Battleship* ship : {trigger, near, far, friendly}) EXPECT_EQ(ship->GetHp(), 100);
    // Five seconds are 300 frames, and one more lets the effect run out.
    step(301);  // five seconds on, the speed returns
    EXPECT_FLOAT_EQ(trigger->GetSpeed(), trigger->GetBaseSpeed());
  }
}

TEST_F(WeaponProjectileTest, BombsAndBombletsHurtEachEnemyInTheirRadiusOnce) {
  enterArmedSea();
  const kv::Vec2 at = tileCentre({25, 15});
  Battleship* hit = enemyAt(at + kv::Vec2(0, 50));  // the bomb drifts 50 up over its second
  Battleship* edge = enemyAt(at + kv::Vec2(60, 50));
  Battleship* out = enemyAt(at + kv::Vec2(200, 50));
  Battleship* friendly = addMine({20, 15}, shipRecord(kCruiser));
  friendly->setPosition(at + kv::Vec2(0, 40));
  clearSounds();
  // The blast is centred where the bomb ends, 50 points above its release. From there hit is 0
  // away, edge 60 and out 200. The friendly ship is only 10 away and must still keep all its hit
  // points.
  BombNode* bomb = BombNode::create(at, 0, 50, 70, 15);
  ASSERT_NE(bomb, nullptr);
  m_layer->AddToMainNode(bomb, 9);
  EXPECT_EQ(soundPlays(17), 1);
  // The fall lasts one second, 60 frames, at the end of which each enemy in reach loses 15 once:
  // 100 becomes 85.
  EXPECT_EQ(framesUntilGone(bomb, 100), 60);
  EXPECT_EQ(hit->GetHp(), 85);
  EXPECT_EQ(edge->GetHp(), 85);
  EXPECT_EQ(out->GetHp(), 100);
  EXPECT_EQ(friendly->GetHp(), 100);
}

TEST_F(WeaponProjectileTest, AClusterBombSplitsAtThreeTenthsReleasesFourBombletsAndLeavesNothing) {
  enterArmedSea();
  const kv::Vec2 from = tileCentre({20, 15}), target = from + kv::Vec2(0, 100);
  const size_t effects = m_layer->GetEffectBatch()->getChildrenCount();
  setUpcomingDraw(0, 0.0);  // t = 100 / 100 + 0 = 1 s
  ClusterBomb* bomb = ClusterBomb::create(from, target, 0, 100, 30, 10, 0);
  ASSERT_NE(bomb, nullptr);
  m_layer->AddToMainNode(bomb, 9);
  // The flight lasts 1 s, so the split at 0.3 falls on frame 18. The test looks at frame 17,
  // before it, and at frame 19, after it.
  step(17);
  EXPECT_EQ(m_layer->GetEffectBatch()->getChildrenCount(), effects);  // no shells before 0.3 t
  step(2);
  EXPECT_GE(m_layer->GetEffectBatch()->getChildrenCount(), effects + 2);  // the first pair
  std::vector<ClusterBombChild*> bomblets;
  // Waits for the release without fixing its exact frame, and stops on the first frame that shows
  // bomblets, before they can burst.
  for (int frame = 0; frame < 60 && bomblets.empty(); ++frame) {
    step();
    bomblets = projectiles<ClusterBombChild>();
  }
  ASSERT_EQ(bomblets.size(), 4u);
  // At rotation 180 the offsets turn half round: (40, 0) becomes (-40, 0) and so on.
  const kv::Vec2 expected[] = {{-40, 0}, {40, 0}, {0, -40}, {0, 40}};
  // Compared by index, so the order of release counts as well as the four offsets. The small
  // tolerance allows for rounding when the offsets are rotated.
  for (size_t i = 0; i < 4; ++i) {
    const kv::Vec2 offset = bomblets[i]->GetTargetPoint() - target;
    EXPECT_NEAR(offset.x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(offset.y, expected[i].y, 1e-3f) << i;
  }
  // Long enough for the bomblets to fall and for their blasts to fade, so the effect batch must be
  // back at the count taken at the start.
  step(300);
  EXPECT_TRUE(projectiles<ClusterBomb>().empty());
  EXPECT_TRUE(projectiles<ClusterBombChild>().empty());
  EXPECT_EQ(m_layer->GetEffectBatch()->getChildrenCount(), effects);  // shells and blasts gone
  // The second variant's pictures are in the atlas too (a missing frame would log an error).
  EXPECT_NE(ClusterBomb::create(from, target, 0, 100, 30, 10, 1), nullptr);
  EXPECT_NE(ClusterBombChild::create(from, target, 0, 100, 30, 10, 1), nullptr);
  // Variant 1 puts "2_" before the picture name, while variant 0 leaves the name as it is.
  EXPECT_EQ(ClusterBomb::PictureName("cluster_c.png", 1), "2_cluster_c.png");
  EXPECT_EQ(ClusterBomb::PictureName("cluster_c.png", 0), "cluster_c.png");
}

TEST_F(WeaponProjectileTest, TheBattleHashSeesEachProjectileWithItsShooterTargetAndLife) {
  enterArmedSea();
  Battleship* shooter = armedMine({15, 15}, {kMissileRack, kAntiMissile});
  // Keeps the shooter from adding missiles of its own, which would upset the count of exactly four
  // projectiles.
  shooter->SetLauncherAutoFireEnable(false);
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  manager()->AddBullet(kSidePlayer, tileCentre({15, 10}), tileCentre({20, 10}), gun(1), shooter);
  TrackingMissile* homing = manager()->AddTrackingMissile(kSideEnemy, tileCentre({30, 10}), shooter,
                                                          weapon(300, 10, 1), target);
  // This missile aims at another missile, not at a ship, which is the case that needs the special
  // target value checked below.
  AntiAirMissile* answer = manager()->AddAntiAirMissile(kSidePlayer, tileCentre({15, 20}), homing,
                                                        weapon(300, 10, 1), shooter);
  manager()->AddLaser(kSidePlayer, shooter, tileCentre({30, 20}), weapon(90, 10, 1), shooter);
  ASSERT_NE(answer, nullptr);
  BattleHashState state;
  CaptureBattleState(*m_layer, &state);
  ASSERT_EQ(state.projectiles.size(), 4u);  // in child order: the shell at z 0, then 7, then 8
  EXPECT_EQ(state.projectiles[0].kind, kHashBullet);
  EXPECT_EQ(state.projectiles[0].shooter, shooter->GetBattleSerial());
  EXPECT_EQ(state.projectiles[1].kind, kHashLaser);
  // The state is captured before any step, so the laser still has its whole life of 90.
  EXPECT_FLOAT_EQ(state.projectiles[1].life, 90);
  EXPECT_EQ(state.projectiles[2].kind, kHashTrackingMissile);
  EXPECT_EQ(state.projectiles[2].side, kSideEnemy);
  EXPECT_EQ(state.projectiles[2].target, shooter->GetBattleSerial());
  EXPECT_EQ(state.projectiles[2].shooter, target->GetBattleSerial());
  EXPECT_EQ(state.projectiles[3].kind, kHashAntiAirMissile);
  // A ship as target is recorded by its battle serial, but a weapon by its place among the map
  // node's children, joined with a flag bit that keeps the two kinds apart.
  const std::vector<kv::Node*>& children = m_layer->GetMapNode()->getChildren();
  const uint32_t place =
      uint32_t(std::find(children.begin(), children.end(), homing) - children.begin());
  EXPECT_EQ(state.projectiles[3].target, kHashTargetIsWeapon | place);
  EXPECT_EQ(state.registrySize, 2u);
  EXPECT_EQ(state.laserListSize, 1u);
  // The shooter (newest, first in the list) has a launcher and a battery; the base two guns.
  ASSERT_EQ(state.myUnits.size(), 2u);
  EXPECT_EQ(state.myUnits[0].launcherCount, 1u);
  EXPECT_EQ(state.myUnits[0].batteryCount, 1u);
  EXPECT_EQ(state.myUnits[1].batteryCount, 2u);
  EXPECT_EQ(state.launchers.size(), 1u);
  // One battery on the shooter and two on the base. The target is a plain cruiser and adds none.
  EXPECT_EQ(state.batteries.size(), 3u);
  // One step moves the projectiles and shortens the laser's life, so an equal hash would mean that
  // it misses changes which two runs must agree on.
  const uint64_t before = HashBattleState(state);
  step();
  CaptureBattleState(*m_layer, &state);
  EXPECT_NE(HashBattleState(state), before);
}

}  // namespace
}  // namespace kv::test
