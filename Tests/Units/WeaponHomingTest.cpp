// Homing weapons and their registry: the first heading and the steering of homing missiles,
// anti-air missiles and torpedoes, what happens when a target dies or is intercepted, the
// anti-missile battery's ticks, and the registry through adds, interceptions, deaths and resets.

#include <gtest/gtest.h>

#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scheduler.h"
#include "Data/GameData.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/AntiAirMissile.h"
#include "Units/BatteryManager.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"
#include "Units/Laser.h"
#include "Units/Missile.h"
#include "Units/Torpedo.h"
#include "Units/TrackingMissile.h"
#include "WeaponTestSupport.h"

namespace kv::test {
namespace {

// A registered homing weapon that can be intercepted (as aircraft can), standing still.
class Interceptable : public TrackingMissile {
 public:
  // Builds the weapon by hand because it is a test class the manager has no method for. It needs
  // both manager calls: AddToManager puts it on the map, and AddToList enters it in the registry
  // that the anti-missile battery walks. The returned pointer is not owned by the caller, so tests
  // that read it after an interception hold a RefPtr.
  static Interceptable* Add(int side, const kv::Vec2& at) {
    auto* weapon = new Interceptable();
    LauncherParam param;
    param.splashRadius = 10;
    weapon->initWithWeapon(side, param, nullptr, 0);
    weapon->autorelease();
    weapon->setPosition(at);
    weapon->SetFlightMode(kFlightStraight);  // no speed: it stays where it is
    BulletManager::GetInstance()->AddToManager(weapon, BulletManager::kMissileZ);
    BulletManager::GetInstance()->AddToList(weapon);
    return weapon;
  }
  bool IsCanBeIntercept() const override {
    // A weapon that, asked, takes another one out of the registry in the middle of a walk.
    if (m_victim) m_victim->BeIntercept();
    return true;
  }
  // Null clears the victim, after which being asked has no side effect.
  void Sabotage(TrackingMissile* victim) { m_victim = victim; }

 private:
  // Holding a reference keeps the victim alive after it has left the map and the registry.
  kv::RefPtr<TrackingMissile> m_victim;
};

class WeaponHomingTest : public WeaponTest {
 protected:
  // The scheduler belongs to the shared director, so a changed time scale would carry over into
  // the next test and upset its frame counts.
  void TearDown() override {
    kv::Director::getInstance()->getScheduler()->setTimeScale(1);
    WeaponTest::TearDown();
  }
  static BulletManager* manager() { return BulletManager::GetInstance(); }
  // The defaults suit a cruiser of 100 hit points: one hit of 25 leaves 75. A speed of 300 a
  // second is 5 points a frame at 60 frames a second.
  static LauncherParam homing(int speed = 300, int splash = 16, int damage = 25) {
    LauncherParam param;
    param.launcherType = kLaunchHoming;
    param.projectileSpeed = speed;
    param.splashRadius = splash;
    param.damage = damage;
    return param;
  }
  // Compares addresses without reading the weapon.
  static bool registered(const TrackingMissile* weapon) {
    for (const auto& entry : manager()->GetVecTrackingMissile())
      if (entry.get() == weapon) return true;
    return false;
  }
  // Frames until the node leaves the map (at most `limit`, which means it never did).
  int framesUntilGone(kv::Node* node, int limit) {
    // Without this reference the node could be freed in the very step that removes it, and the
    // getParent call below would read freed memory.
    kv::RefPtr<kv::Node> keep(node);
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (!node->getParent()) return frame;
    }
    // A node that goes on the last frame gives the same value, so callers test for less than the
    // limit.
    return limit;
  }
};

TEST_F(WeaponHomingTest, TheFirstHeadingTurnsAwayFromTheTarget) {
  enterArmedSea();
  const kv::Vec2 from = tileCentre({20, 15});
  // Headings count from 0 straight down through 90 to the right and 180 up. For a target up and to
  // the left, at (-100, 50), the expected 45 points down and to the right; -45 is the same course
  // as 315, down and to the left.
  const struct Case {
    kv::Vec2 offset;
    float heading;
  } cases[] = {
      {{-100, 50}, 45},
      {{100, 50}, -45},
      {{-100, -50}, 135},
      {{100, -50}, -135},
  };
  for (const Case& c : cases) {
    Battleship* target = addEnemy({5, 5}, shipRecord(kCruiser));
    target->setPosition(from + c.offset);
    TrackingMissile* weapon = TrackingMissile::create(kSidePlayer, homing(), nullptr, 0);
    // Fire sets the heading at once, so no frame is stepped and the weapon need not be on the map
    // or in the registry.
    weapon->Fire(from, target);
    EXPECT_FLOAT_EQ(weapon->GetHeading(), c.heading) << c.offset.x << ", " << c.offset.y;
  }
}

TEST_F(WeaponHomingTest, SteeringTakesAnglesModuloThreeSixtyWhateverTheirSign) {
  // The shorter way round decides the sign of the turn, and the result is not brought back into 0
  // to 360. From -730, which is 350, to 90 is 100 degrees forward, so one step of 10 gives -720;
  // to 260 it is 90 back, giving -740. When the gap is within one step the wanted angle itself is
  // taken: -715 is 5, so wanting 0 gives 0 and not -720.
  const struct Case {
    float heading;
    int wanted;
    float next;
  } cases[] = {
      {0, 90, 10},      {0, 270, -10}, {350, 5, 360}, {-730, 90, -720}, {-730, 260, -740},
      {1085, 90, 1095}, {0, 5, 5},     {-715, 0, 0},  {180, 0, 0},  // half a turn away: straight
                                                                    // onto the course
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(TrackingMissile::SteerHeading(c.heading, c.wanted, 10), c.next)
        << c.heading << " toward " << c.wanted;
  // The steering's pi is 3.14159, and int() cuts toward zero: straight up is 179.
  EXPECT_EQ(TrackingMissile::WantedHeading({0, 0}, {0, 100}), 179);
  EXPECT_EQ(TrackingMissile::WantedHeading({0, 0}, {100, 0}), 90);
  EXPECT_EQ(TrackingMissile::WantedHeading({0, 0}, {0, -100}), 0);
  EXPECT_EQ(TrackingMissile::WantedHeading({0, 0}, {-100, 0}), 270);
  EXPECT_EQ(TrackingMissile::WantedHeading({0, 0}, {1, -100}), 0);  // 360 is 0
}

TEST_F(WeaponHomingTest, EveryHomingKindHitsItsTargetFromEveryDirectionAndStartingHeading) {
  enterArmedSea();
  const kv::Vec2 centre = tileCentre({20, 15});
  // The last two are more than a full turn: 765 is the same course as 45, and -810 the same as
  // 270.
  const float startHeadings[] = {0, 90, 180, 270, 765, -810};
  int kind = 0;
  for (const char* name : {"homing missile", "torpedo", "anti-air missile"}) {
    for (int direction = 0; direction < 8; ++direction) {
      const float a = float(direction) * 3.14159265f / 4;
      const kv::Vec2 from = centre + kv::Vec2(std::cos(a), std::sin(a)) * 220;
      for (float start : startHeadings) {
        Battleship* ship = addEnemy({20, 15}, shipRecord(kCruiser));
        // The anti-air missile gets a weapon to hunt instead of a ship. It sits at the same spot
        // as the cruiser, so the check of 100 hit points further down shows that the missile
        // spares ships even at the point of impact.
        kv::RefPtr<Interceptable> aim(kind == 2 ? Interceptable::Add(kSideEnemy, centre) : nullptr);
        TrackingMissile* weapon = nullptr;
        if (kind == 0)
          weapon = manager()->AddTrackingMissile(kSidePlayer, from, ship, homing(), nullptr);
        if (kind == 1) weapon = manager()->AddTorpedo(kSidePlayer, from, ship, homing());
        if (kind == 2)
          weapon = manager()->AddAntiAirMissile(kSidePlayer, from, aim.get(), homing(), nullptr);
        ASSERT_NE(weapon, nullptr);
        // Replaces the heading chosen at launch, so that the flight starts on the course under
        // test.
        weapon->SetHeading(start);
        // Covering 220 points at 5 a frame takes 44 frames in a straight line; 240 leaves room for
        // turning round while still catching a weapon that circles its target for good.
        const int frames = framesUntilGone(weapon, 240);
        EXPECT_LT(frames, 240) << name << " from direction " << direction << " heading " << start;
        if (kind == 2) {
          EXPECT_EQ(aim->getParent(), nullptr) << name;  // intercepted
          EXPECT_EQ(ship->GetHp(), 100);
        } else {
          // Exactly one hit of 25 from 100, so a weapon that struck twice would fail too.
          EXPECT_EQ(ship->GetHp(), 75) << name;
        }
        ship->removeFromParentAndCleanup(true);
        // Taking the ship off the map does not clear it from the enemy list, so both are done. The
        // next flight then meets one fresh cruiser with full hit points.
        m_layer->RemoveUnitFromList(false, ship);
      }
    }
    ++kind;
  }
  // Over the 144 flights, the weapons and the intercepted targets must have left the registry by
  // themselves.
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
}

TEST_F(WeaponHomingTest, ASpeedOf30MovesHalfAPointAFrameAlongTheHeading) {
  enterArmedSea();
  kv::RefPtr<TrackingMissile> weapon = manager()->AddTrackingMissile(
      kSidePlayer, tileCentre({20, 15}), nullptr, homing(30), nullptr);
  // There is no target, and straight flight keeps the weapon on the heading set next.
  weapon->SetFlightMode(kFlightStraight);
  weapon->SetHeading(90);
  const kv::Vec2 start = weapon->getPosition();
  step(10);
  // 30 a second over 60 frames is 0.5 a frame, so 10 frames give 5 points; heading 90 puts them
  // all on x.
  EXPECT_NEAR(weapon->getPosition().x - start.x, 5.0f, 1e-3f);
  EXPECT_NEAR(weapon->getPosition().y - start.y, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(weapon->GetSpeedPerFrame(), 0.5f);
}

TEST_F(WeaponHomingTest, AWeaponWhoseTargetDiesSeeksAtItsLastPositionThenFliesOnAndExpires) {
  enterArmedSea();
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  Battleship* dying = addEnemy({30, 25}, shipRecord(kCruiser));
  // Stands 9 tiles, or 288 points, from the target. That is beyond the 200 within which a seeking
  // weapon takes a new foe, so the weapon must not turn to it on reaching the remembered point.
  Battleship* nearer = addEnemy({30, 24}, shipRecord(kCruiser));
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, tileCentre({15, 15}), target, homing(), nullptr);
  step(5);
  const kv::Vec2 last = target->getPosition();
  manager()->SendMsgToMissleWhenUnitDie(dying);  // not its target: nothing
  EXPECT_EQ(weapon->GetFlightMode(), kFlightHoming);
  // The message is sent by hand while the ship is still on the map, because the weapon has to copy
  // its position before letting go of it.
  manager()->SendMsgToMissleWhenUnitDie(target);
  EXPECT_EQ(weapon->GetFlightMode(), kFlightSeeking);
  EXPECT_EQ(weapon->GetRememberedPoint(), last);
  EXPECT_EQ(weapon->GetTarget(), nullptr);
  // Nobody else within 200: it reaches the point and flies straight on, off the map.
  target->removeFromParentAndCleanup(true);
  // Left on the list, the ship would stand exactly at the remembered point, where the seeking
  // weapon could take it as a new target.
  m_layer->RemoveUnitFromList(false, target);
  int frames = 0;
  while (weapon->GetFlightMode() == kFlightSeeking && frames < 300) {
    step();
    ++frames;
  }
  EXPECT_EQ(weapon->GetFlightMode(), kFlightStraight);
  // The frame count runs on from the first loop, so 1000 bounds both stages together.
  while (weapon->getParent() && frames < 1000) {
    step();
    ++frames;
  }
  EXPECT_EQ(weapon->getParent(), nullptr);
  EXPECT_FALSE(registered(weapon.get()));
  (void)nearer;
}

TEST_F(WeaponHomingTest, ASeekingWeaponTakesTheLastFoeWithin200ThatIsNotDead) {
  enterArmedSea();
  // The target is 480 points away at launch. It stays on the list after the message, but after 5
  // frames of flight it is still far outside 200, so it cannot win the search.
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, tileCentre({15, 15}), target, homing(), nullptr);
  step(5);
  manager()->SendMsgToMissleWhenUnitDie(target);
  // Three foes near the weapon: the list holds the newest first.
  const kv::Vec2 here = weapon->getPosition();
  // The foes are set down on a spare tile and then moved to 150 points from the weapon. With equal
  // distances, list order and the Dead state are what decide the choice.
  Battleship* older = addEnemy({5, 5}, shipRecord(kCruiser));
  older->setPosition(here + kv::Vec2(0, 150));
  Battleship* sinking = addEnemy({5, 5}, shipRecord(kCruiser));
  sinking->setPosition(here + kv::Vec2(0, -150));
  Battleship* newer = addEnemy({5, 5}, shipRecord(kCruiser));
  newer->setPosition(here + kv::Vec2(150, 0));
  sinking->SetDead();
  // The list runs newer, sinking, older, target: the last one within 200 and not Dead wins.
  step();
  // One step is enough for the seeking weapon to find the foe and go back to homing.
  EXPECT_EQ(weapon->GetFlightMode(), kFlightHoming);
  EXPECT_EQ(weapon->GetTarget(), older);
}

TEST_F(WeaponHomingTest, ATorpedoGoesStraightWhenItsTargetDiesAndBubblesEveryTwoFrames) {
  enterArmedSea();
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  // The torpedo's bubbles are counted as growth over this number, so whatever the batch already
  // holds does not matter.
  const size_t bubbles = m_layer->GetUnderWaterEffectBatch()->getChildrenCount();
  clearSounds();
  kv::RefPtr<Torpedo> torpedo =
      manager()->AddTorpedo(kSidePlayer, tileCentre({15, 15}), target, homing());
  EXPECT_EQ(soundPlays(11), 1);
  step(20);
  // 20 frames at one bubble every two frames make 10, none of which may have expired yet.
  EXPECT_EQ(m_layer->GetUnderWaterEffectBatch()->getChildrenCount() - bubbles, 10u);
  manager()->SendMsgToMissleWhenUnitDie(target);
  // Here it differs from the homing missile, which would go seeking toward the last position.
  EXPECT_EQ(torpedo->GetFlightMode(), kFlightStraight);
  EXPECT_EQ(torpedo->GetTarget(), nullptr);
  const float heading = torpedo->GetHeading();
  step(10);
  EXPECT_FLOAT_EQ(torpedo->GetHeading(), heading);
}

TEST_F(WeaponHomingTest, AnAntiAirMissileWhoseTargetIsInterceptedByAnotherFliesStraightOff) {
  enterArmedSea();
  kv::RefPtr<Interceptable> target = Interceptable::Add(kSideEnemy, tileCentre({20, 15}));
  // One missile starts 32 points from the target and the other 320, so the near one strikes while
  // the far one is still on its way.
  kv::RefPtr<AntiAirMissile> near = manager()->AddAntiAirMissile(kSidePlayer, tileCentre({21, 15}),
                                                                 target.get(), homing(), nullptr);
  kv::RefPtr<AntiAirMissile> far = manager()->AddAntiAirMissile(kSidePlayer, tileCentre({30, 15}),
                                                                target.get(), homing(), nullptr);
  // The target counts as well, being a registered weapon itself.
  EXPECT_EQ(manager()->GetVecTrackingMissile().size(), 3u);
  const int frames = framesUntilGone(near.get(), 100);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(target->getParent(), nullptr);
  EXPECT_EQ(far->GetFlightMode(), kFlightStraight);
  EXPECT_EQ(far->GetTargetWeapon(), nullptr);
  // The target and the missile that hit it are both gone, leaving the far one.
  ASSERT_EQ(manager()->GetVecTrackingMissile().size(), 1u);
  EXPECT_LT(framesUntilGone(far.get(), 600), 600);
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
}

TEST_F(WeaponHomingTest, TheAntiMissileBatteryChargesTwoTicksThenAnswersTwoAVolley) {
  enterArmedSea();
  Battleship* guard = armedMine({20, 15}, {kAntiMissile});  // range 500, 2 a volley, interval 60
  ASSERT_EQ(guard->GetAntiMissileBatteries().size(), 1u);
  BatteryManager* battery = guard->GetAntiMissileBatteries()[0];
  const kv::Vec2 here = guard->getPosition();
  // Three that it answers, and four it leaves: its own side's, a plain homing missile, one out of
  // range, and a plain homing missile of the enemy.
  Interceptable* a = Interceptable::Add(kSideEnemy, here + kv::Vec2(300, 0));
  Interceptable* b = Interceptable::Add(kSideEnemy, here + kv::Vec2(0, 300));
  Interceptable* c = Interceptable::Add(kSideEnemy, here + kv::Vec2(-300, 0));
  Interceptable::Add(kSidePlayer, here + kv::Vec2(0, -300));
  Interceptable::Add(kSideEnemy, here + kv::Vec2(600, 0));
  // This one is an enemy and about 283 points away, within range, so what spares it is being a
  // plain homing missile. Speed 0 and straight flight hold it in place.
  TrackingMissile* plain = manager()->AddTrackingMissile(kSideEnemy, here + kv::Vec2(200, 200),
                                                         nullptr, homing(0), nullptr);
  plain->SetFlightMode(kFlightStraight);
  const size_t before = manager()->GetVecTrackingMissile().size();
  step(60);  // two ticks: charging only
  // A tick comes every 30 frames and adds 30. The charge has reached the interval of 60 on the
  // second tick, yet the shots come on the third.
  EXPECT_FLOAT_EQ(battery->GetChargeFrames(), 60);
  EXPECT_TRUE(projectiles<AntiAirMissile>().empty());
  step(30);  // the third tick, 1.5 s after entering
  std::vector<AntiAirMissile*> answers = projectiles<AntiAirMissile>();
  // Two answers fill the volley, so the third weapon in range gets none. They go out in registry
  // order, which is the order of adding.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]->GetTargetWeapon(), a);
  EXPECT_EQ(answers[1]->GetTargetWeapon(), b);
  EXPECT_EQ(answers[0]->GetSide(), kSidePlayer);
  EXPECT_EQ(answers[0]->GetParam().projectileSpeed, 300);
  EXPECT_EQ(answers[0]->GetParam().splashRadius, 10);
  EXPECT_EQ(answers[0]->GetParam().reload, 60);
  EXPECT_EQ(manager()->GetVecTrackingMissile().size(), before + 2);
  // A full volley sets both the charge and the count back to zero, so the battery must charge
  // anew.
  EXPECT_FLOAT_EQ(battery->GetChargeFrames(), 0);
  EXPECT_EQ(battery->GetInterceptCount(), 0);
  step(30);  // charging again: c waits
  // The first two are still in the air: 30 frames at 5 points cover 150 of the 300 to their
  // targets.
  EXPECT_EQ(projectiles<AntiAirMissile>().size(), 2u);
  EXPECT_FLOAT_EQ(battery->GetChargeFrames(), 30);
  (void)c;
}

TEST_F(WeaponHomingTest, AVolleyAnswersEachWeaponOnceATickWhileTheRegistryChangesUnderIt) {
  enterArmedSea();
  Battleship* guard = armedMine({20, 15}, {kAntiMissile});
  const kv::Vec2 here = guard->getPosition();
  // Added before the victim, so the volley reaches it first. At 450 points the answer needs about
  // 90 frames to arrive, so this weapon is still there for the second tick.
  Interceptable* first = Interceptable::Add(kSideEnemy, here + kv::Vec2(450, 0));
  kv::RefPtr<Interceptable> victim = Interceptable::Add(kSideEnemy, here + kv::Vec2(0, 450));
  // Asked first, `first` takes `victim` out of the registry while the volley walks it.
  first->Sabotage(victim.get());
  // The third tick falls on frame 90, so one frame earlier nothing may have been fired.
  step(89);
  EXPECT_TRUE(projectiles<AntiAirMissile>().empty());
  step();
  std::vector<AntiAirMissile*> answers = projectiles<AntiAirMissile>();
  ASSERT_EQ(answers.size(), 1u);  // `victim` left before its turn; `first` once only
  EXPECT_EQ(answers[0]->GetTargetWeapon(), first);
  EXPECT_EQ(victim->getParent(), nullptr);
  EXPECT_FALSE(registered(victim.get()));
  // One answer out of two leaves the volley open. The count is kept and the battery stays charged,
  // unlike after a full volley.
  EXPECT_EQ(guard->GetAntiMissileBatteries()[0]->GetInterceptCount(), 1);
  // Clears the victim before the weapon is asked again, so the next tick meets a registry that
  // holds still.
  first->Sabotage(nullptr);
  step(30);  // still charged: the next tick answers `first` again and the volley is full
  EXPECT_EQ(projectiles<AntiAirMissile>().size(), 2u);
  EXPECT_EQ(guard->GetAntiMissileBatteries()[0]->GetInterceptCount(), 0);
}

TEST_F(WeaponHomingTest, TheRegistryThroughAnAddAnInterceptionADeathAndAReset) {
  enterArmedSea();
  Battleship* shooter = armedMine({15, 15}, {});
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  // References are held through this test so that the weapons can still be examined once the
  // registry and the map have let them go.
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, tileCentre({15, 15}), target, homing(), shooter);
  kv::RefPtr<Interceptable> raid = Interceptable::Add(kSideEnemy, tileCentre({25, 20}));
  EXPECT_TRUE(registered(weapon.get()));
  EXPECT_TRUE(registered(raid.get()));
  raid->BeIntercept();
  EXPECT_FALSE(registered(raid.get()));
  EXPECT_EQ(raid->getParent(), nullptr);
  // Removing what is not there changes nothing.
  manager()->RemoveTrackingMissileFormList(raid.get());
  // Created but not handed to the manager, so it was at no time in the registry.
  TrackingMissile* loose = TrackingMissile::create(kSidePlayer, homing(), nullptr, 0);
  manager()->RemoveTrackingMissileFormList(loose);
  // The one left is the homing missile: neither of the two removals may touch an entry other than
  // the one asked for.
  EXPECT_EQ(manager()->GetVecTrackingMissile().size(), 1u);
  manager()->SendMsgToMissleWhenUnitDie(target);
  EXPECT_TRUE(registered(weapon.get()));
  EXPECT_EQ(weapon->GetFlightMode(), kFlightSeeking);

  // Launched after the death message, so it still holds its target when Reset comes. The first
  // weapon has already lost its own and could not show that Reset clears it.
  kv::RefPtr<TrackingMissile> second =
      manager()->AddTrackingMissile(kSidePlayer, tileCentre({15, 20}), target, homing(), shooter);
  kv::RefPtr<Missile> missile = manager()->AddMissile(
      kSidePlayer, tileCentre({15, 10}), tileCentre({30, 10}), homing(), shooter, 1, 3.0f);
  manager()->Reset();
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
  EXPECT_TRUE(manager()->GetLasers().empty());
  EXPECT_EQ(manager()->GetBossNode(), nullptr);
  EXPECT_EQ(second->GetTarget(), nullptr);
  EXPECT_EQ(second->GetShooterLink().Get(), nullptr);
  // Reset has to reach plain missiles too, though these are not in the homing registry.
  EXPECT_EQ(missile->GetShooterLink().Get(), nullptr);
  EXPECT_EQ(manager()->AddMissile(kSidePlayer, {0, 0}, {10, 10}, homing(), nullptr, 1, 3.0f),
            nullptr);  // no projectile layer, nothing made
}

TEST_F(WeaponHomingTest, AShipThatSinksSendsItsHuntersSeekingAndTakesItsLasersWithIt) {
  enterArmedSea();
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  Battleship* gunner = addEnemy({30, 20}, shipRecord(kCruiser));
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, tileCentre({15, 15}), target, homing(), nullptr);
  LauncherParam beam = homing(600, 20, 1);
  kv::RefPtr<Laser> laser =
      manager()->AddLaser(kSideEnemy, gunner, tileCentre({10, 20}), beam, gunner);
  // The battle passes the death on as it hears of it, while the ship is still on the map.
  const kv::Vec2 last = target->getPosition();
  // Marking the ship Dead and posting the notice by hand, without a step between, keeps it on the
  // map while the weapon reads its position.
  target->SetDead();
  kv::NotificationCenter::getInstance()->postNotification(kNotificationUnitDead, target);
  EXPECT_EQ(weapon->GetFlightMode(), kFlightSeeking);
  EXPECT_EQ(weapon->GetRememberedPoint(), last);
  // The damage far exceeds the cruiser's 100 hit points, so this ship sinks by the ordinary route,
  // in contrast to the target above.
  gunner->Damage(1000, nullptr, false);
  step(2);  // the sinking frame: "UnitDead" reaches the battle again for both
  // The repeated notice for the first target must not disturb a weapon that has already let go of
  // it.
  EXPECT_EQ(weapon->GetFlightMode(), kFlightSeeking);
  EXPECT_EQ(weapon->GetTarget(), nullptr);
  // The beam was fired by the sunken ship, so it leaves the map and the manager's list with it.
  EXPECT_EQ(laser->getParent(), nullptr);
  EXPECT_TRUE(manager()->GetLasers().empty());
}

TEST_F(WeaponHomingTest, LeavingTheBattleEmptiesTheListsAndLetsGoOfEveryUnit) {
  enterArmedSea();
  Battleship* shooter = armedMine({15, 15}, {});
  Battleship* target = addEnemy({30, 15}, shipRecord(kCruiser));
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, shooter->getPosition(), target, homing(), shooter);
  kv::RefPtr<Laser> laser =
      manager()->AddLaser(kSidePlayer, shooter, target->getPosition(), homing(600, 20, 1), shooter);
  step();
  // No Reset is called here: taking the map layer off and purging the helper must between them
  // clear the manager's lists and the links to units.
  m_layer->removeFromParentAndCleanup(true);
  MapLayerHelper::PurgeInstance();
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
  EXPECT_TRUE(manager()->GetLasers().empty());
  EXPECT_EQ(manager()->GetBossNode(), nullptr);
  // These reads rely on the references held above, since the map no longer keeps the weapons.
  EXPECT_EQ(weapon->GetTarget(), nullptr);
  EXPECT_EQ(weapon->GetShooterLink().Get(), nullptr);
  EXPECT_EQ(laser->GetGunShip(), nullptr);
  // The layer may have been freed by now, so the fixture must not keep pointing at it.
  m_layer = nullptr;
}

TEST_F(WeaponHomingTest, AKillByAWeaponWhoseShooterSankCreditsNobody) {
  enterArmedSea();
  // The game data is a singleton that outlives a test, so the checks compare with the values at
  // the start rather than with zero.
  const int kills = GameData::GetInstance()->GetKillNum(kCruiserType);
  const int coins = GameData::GetInstance()->GetCoin();
  Battleship* shooter = armedMine({15, 15}, {});
  _SHIP_DATA record = shipRecord(kCruiser);
  // Gives the kill a price, so that a wrongly paid reward would show in the coins.
  record.coinsOnKill = 50;
  Battleship* target = addEnemy({28, 15}, record);
  // With 1 hit point left, the single hit of 25 is sure to sink it.
  target->SetHp(1);
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, shooter->getPosition(), target, homing(), shooter);
  shooter->SetDead();
  step(2);  // sunk and gone from the list
  ASSERT_EQ(shooter->getParent(), nullptr);
  // A new ship on the old shooter's tile would collect the credit if the weapon identified its
  // shooter by place or by a stale pointer. Its ace points are checked for that at the end.
  Battleship* bought = armedMine({15, 15}, {});
  EXPECT_LT(framesUntilGone(weapon.get(), 300), 300);
  EXPECT_TRUE(target->IsDead());
  // Lets the sinking run its course first, so that credit given late would be caught too.
  step(2);
  EXPECT_EQ(GameData::GetInstance()->GetKillNum(kCruiserType), kills);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins);
  EXPECT_EQ(bought->GetAcePoints(), 0);
}

TEST_F(WeaponHomingTest, AKillByAWeaponWhoseShooterIsStillThereIsCredited) {
  enterArmedSea();
  const int kills = GameData::GetInstance()->GetKillNum(kCruiserType);
  Battleship* shooter = armedMine({15, 15}, {});
  Battleship* target = addEnemy({28, 15}, shipRecord(kCruiser));
  target->SetHp(1);
  kv::RefPtr<TrackingMissile> weapon =
      manager()->AddTrackingMissile(kSidePlayer, shooter->getPosition(), target, homing(), shooter);
  EXPECT_LT(framesUntilGone(weapon.get(), 300), 300);
  // Read without a further step: the kill is booked by the time the weapon has left the map.
  EXPECT_EQ(GameData::GetInstance()->GetKillNum(kCruiserType), kills + 1);
  // The living shooter earns 5 ace points for this kill, the counterpart of the 0 in the test
  // before.
  EXPECT_EQ(shooter->GetAcePoints(), 5);
}

}  // namespace
}  // namespace kv::test
