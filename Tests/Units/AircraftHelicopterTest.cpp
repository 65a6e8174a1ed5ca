// Helicopters, the mine layer and vertical take-off craft: the take-off, the sortie's fire ticks
// and the way home, the mines of each extra list, a craft's one retarget, and fighter groups and
// helicopters reaching destinations all round their carrier.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "AircraftTestSupport.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "RandomDraws.h"
#include "Sprites/Sprite.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"
#include "Units/Helicopter.h"
#include "Units/Launcher.h"
#include "Units/Missile.h"
#include "Units/PlaneGroup.h"
#include "Units/UnderWaterMine.h"
#include "Units/VTOLCraft.h"

namespace kv::test {
namespace {

// Fixture for craft launched through AddHelicopter. A test enters the sea, places a carrier,
// launches, then steps frames and reads the craft's state. The launch hands back a plain pointer,
// so a test that watches a craft come home holds it in a RefPtr and can still read it after it has
// left the scene.
class AircraftHelicopterTest : public AircraftTest {
 protected:
  // Speed 120 (2 a frame), hit square 30, radar range 300, damage 20, three missiles.
  static LauncherParam rotor(int type = kLaunchHelicopter) {
    LauncherParam param = aircraft(type, 120, 30, 300, 20);
    param.multiHit = 3;
    return param;
  }
  Helicopter* launch(Battleship* carrier, const kv::Vec2& to, const LauncherParam& param) {
    return manager()->AddHelicopter(kSidePlayer, carrier->getPosition(), carrier, to, param,
                                    carrier->GetRotation() + 180);
  }
  // The battle's death of a unit, heard at once.
  static void sink(Battleship* unit) {
    // The dead mark comes first, so whoever hears the notification already finds the unit dead. No
    // frame is stepped, so a test can check the reaction on the very next line.
    unit->SetDead();
    kv::NotificationCenter::getInstance()->postNotification(kNotificationUnitDead, unit);
  }
};

TEST_F(AircraftHelicopterTest, AHelicopterFliesOnlyAfterItsTwoSecondTakeOff) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  clearSounds();
  kv::RefPtr<Helicopter> helicopter = launch(carrier, tileCentre({20, 10}), rotor());
  ASSERT_NE(helicopter, nullptr);
  EXPECT_EQ(soundPlays(28), 1);
  kv::Sprite* picture = helicopter->GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_FLOAT_EQ(picture->getScale(), 0.3f);
  EXPECT_FLOAT_EQ(picture->getRotation(), carrier->GetRotation() + 180);
  const kv::Vec2 start = helicopter->getPosition();
  // At 60 frames a second the take-off takes 120 frames. 118 stop just short of it and the 4
  // further ones make 122, just past it, so the test does not hang on the exact frame of the
  // change.
  step(118);
  EXPECT_EQ(helicopter->getPosition(), start);
  EXPECT_FALSE(helicopter->IsAirborne());
  EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);  // grown in 1.5 s
  step(4);
  EXPECT_TRUE(helicopter->IsAirborne());
  EXPECT_NE(helicopter->getPosition(), start);
  EXPECT_EQ(soundPlays(28), 1);
}

TEST_F(AircraftHelicopterTest, TheFifthEmptyTickOfASortieSendsItHomeShotsBetweenDoNotReset) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  kv::RefPtr<Helicopter> helicopter = launch(carrier, tileCentre({20, 15}), rotor());
  // stepUntil gives limit + 1 when the condition is not met in time, so comparing its result with
  // the same limit is the check for a timeout.
  ASSERT_LE(stepUntil([&] { return helicopter->IsHovering(); }, 600), 600);
  ASSERT_LE(stepUntil([&] { return helicopter->GetEmptyScans() == 2; }, 130), 130);
  Battleship* foe = addEnemy({22, 15}, shipRecord(kCruiser));
  ASSERT_LE(stepUntil([&] { return helicopter->GetMissilesLeft() == 2; }, 70), 70);
  EXPECT_EQ(helicopter->GetEmptyScans(), 2);
  // Tiles are 32 wide, so 18 columns and 13 rows from the hover point make about 710, against a
  // range of 300.
  foe->setPosition(tileCentre({38, 28}));  // out of the radar's reach
  const int frames = stepUntil([&] { return helicopter->GetFlightMode() == kFlightHoming; }, 250);
  // Ticks come about 60 frames apart, so three of them take between 120 and 185 frames. If the
  // shot had reset the count to 0, five would be needed, about 300 frames; if it had counted as an
  // empty tick, two would do, about 120.
  EXPECT_GT(frames, 120);  // three more ticks: the 3rd, 4th and 5th empty ones
  EXPECT_LE(frames, 185);
  EXPECT_EQ(helicopter->GetEmptyScans(), 5);
  EXPECT_EQ(helicopter->GetMissilesLeft(), 2);
  ASSERT_LE(stepUntil([&] { return !registered(helicopter.get()); }, 600), 600);
}

TEST_F(AircraftHelicopterTest, WithThreeMissilesItFiresAtTheLeadPointAndReturnsAfterTheThird) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  Battleship* foe = addEnemy({23, 15}, shipRecord(kCruiser));
  kv::RefPtr<Helicopter> helicopter = launch(carrier, tileCentre({20, 15}), rotor());
  ASSERT_LE(stepUntil([&] { return helicopter->IsHovering(); }, 600), 600);
  // Each missile as it appears, with its shooter then (a missile lets go of it on landing).
  std::vector<std::pair<kv::RefPtr<Missile>, Vehicle*>> missiles;
  // The predicate runs after each frame, so it also collects missiles that land before the sortie
  // ends. Holding them in a RefPtr keeps a landed missile's memory from being reused by a later
  // one, which the pointer comparison would then take for one already seen.
  ASSERT_LE(stepUntil(
                [&] {
                  for (Missile* m : projectiles<Missile>())
                    if (std::none_of(missiles.begin(), missiles.end(),
                                     [m](const auto& seen) { return seen.first == m; }))
                      missiles.emplace_back(m, m->GetShooterLink().Get());
                  return helicopter->GetFlightMode() == kFlightHoming;
                },
                250),
            250);
  EXPECT_EQ(helicopter->GetMissilesLeft(), 0);
  // No tick was empty, so it was the spent load that sent it home and not the count of five.
  EXPECT_EQ(helicopter->GetEmptyScans(), 0);
  ASSERT_EQ(missiles.size(), 3u);
  for (const auto& [m, shooter] : missiles) {
    EXPECT_EQ(m->GetParam().projectileSpeed, 400);
    EXPECT_EQ(m->GetParam().artIndex, 10);
    EXPECT_EQ(m->GetParam().magazine, 1);
    EXPECT_EQ(m->GetParam().damage, 20);
    EXPECT_EQ(m->GetParam().splashRadius, 30);
    EXPECT_EQ(m->GetPictureKind(), 0);
    EXPECT_EQ(shooter, carrier);
    EXPECT_EQ(m->GetTargetPoint(), foe->getPosition());  // it stands still: no lead
  }
  // The cruiser starts with 100, and three hits of 20 leave 40. The missiles go 400 a second over
  // roughly 96, so 60 frames are ample for the last one to land.
  step(60);
  EXPECT_EQ(foe->GetHp(), 40);
  ASSERT_LE(stepUntil([&] { return !registered(helicopter.get()); }, 600), 600);
  step(31);
  EXPECT_TRUE(projectiles<Helicopter>().empty());
}

TEST_F(AircraftHelicopterTest, TheMineLayerLaysByItsExtraListAndReturns) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  // The extra list holds the radius, then the life in frames, then an optional radius that
  // replaces the first. 300 / 60 gives 5 seconds, and 330 / 60 = 5.5 is cut to 5; with {50, 300,
  // 80} the radius is 80. With fewer than two entries no mine is laid, yet the helicopter still
  // turns home.
  const struct Case {
    std::vector<int> extra;
    bool lays;
    float radius;
    int seconds;
  } cases[] = {
      {{50, 300}, true, 50, 5},     {{50, 330}, true, 50, 5},  // whole seconds only
      {{50, 300, 80}, true, 80, 5}, {{50}, false, 0, 0},      {{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    LauncherParam param = rotor(kLaunchHelicopterOnWater);
    param.extra = c.extra;
    kv::RefPtr<Helicopter> helicopter = launch(carrier, tileCentre({20, 15}), param);
    ASSERT_LE(stepUntil([&] { return helicopter->GetFlightMode() == kFlightHoming; }, 600), 600);
    const std::vector<UnderWaterMine*> mines = projectiles<UnderWaterMine>();
    ASSERT_EQ(mines.size(), c.lays ? 1u : 0u) << c.extra.size();
    if (c.lays) {
      EXPECT_FLOAT_EQ(mines[0]->GetRadius(), c.radius);
      EXPECT_FLOAT_EQ(mines[0]->GetSpeedFactor(), 0.5f);
      EXPECT_EQ(mines[0]->GetDuration(), c.seconds);
      EXPECT_EQ(mines[0]->getZOrder(), -3);
      EXPECT_LT(mines[0]->getPosition().distance(tileCentre({20, 15})), 30);
      // The mine is taken out by hand, or the next case would count it together with its own.
      mines[0]->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(projectiles<Missile>().empty());
    helicopter->removeFromParentAndCleanup(true);
  }
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
}

TEST_F(AircraftHelicopterTest, AVerticalTakeOffCraftRetargetsOnceThenGoesHoming) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  // From the destination (21, 15) the foe in row 15 is 64 away and the other two about 91, well
  // inside the radar's 300. So a live foe is still in reach after two sinkings, and the way home
  // then comes from the one-retarget rule, not from a lack of targets.
  for (float row : {13.0f, 15.0f, 17.0f}) addEnemy({23, row}, shipRecord(kCruiser));
  Helicopter* launched =
      launch(carrier, tileCentre({21, 15}), aircraft(kLaunchVtol, 150, 30, 300, 45));
  kv::RefPtr<VTOLCraft> craft = dynamic_cast<VTOLCraft*>(launched);
  ASSERT_NE(craft, nullptr);
  ASSERT_LE(stepUntil([&] { return craft->GetAttackTarget() != nullptr; }, 600), 600);
  const UnitList& foes = m_layer->GetEnemyForce();
  EXPECT_EQ(craft->GetAttackTarget(), foes.front());  // the first in list order
  auto* first = static_cast<Battleship*>(craft->GetAttackTarget());
  sink(first);
  EXPECT_TRUE(craft->HasRetargeted());
  ASSERT_NE(craft->GetAttackTarget(), nullptr);
  EXPECT_NE(craft->GetAttackTarget(), first);
  EXPECT_EQ(craft->GetFlightMode(), kFlightSeeking);
  sink(static_cast<Battleship*>(craft->GetAttackTarget()));
  EXPECT_EQ(craft->GetAttackTarget(), nullptr);  // a third is in reach, but only one retarget
  EXPECT_EQ(craft->GetFlightMode(), kFlightHoming);
}

TEST_F(AircraftHelicopterTest, AVerticalTakeOffCraftStrikesItsTargetOnceAndLands) {
  enterArmedSea();
  Battleship* carrier = armedMine({10, 15}, {});
  Battleship* foe = addEnemy({23, 15}, shipRecord(kCruiser));
  clearSounds();
  kv::RefPtr<Helicopter> craft =
      launch(carrier, tileCentre({21, 15}), aircraft(kLaunchVtol, 150, 30, 300, 45));
  EXPECT_EQ(soundPlays(9), 1);
  EXPECT_EQ(soundPlays(28), 0);
  ASSERT_LE(stepUntil([&] { return craft->GetFlightMode() == kFlightHoming; }, 600), 600);
  // The strike itself does the harm: 100 - 45 = 55. The same value is read again after the
  // landing, so a second strike on the way back would show.
  EXPECT_EQ(foe->GetHp(), 55);
  EXPECT_TRUE(projectiles<Missile>().empty());  // it fires nothing
  ASSERT_LE(stepUntil([&] { return !registered(craft.get()); }, 600), 600);
  EXPECT_EQ(foe->GetHp(), 55);
}

TEST_F(AircraftHelicopterTest, AKillByAnAircraftWhoseCarrierSankCreditsNobody) {
  const struct Case {
    const char* what;
    bool fighters;
  } cases[] = {{"a helicopter's missile", false}, {"a fighter of a group", true}};
  for (const Case& c : cases) {
    // Each case enters the sea anew, and the kill and coin totals are read after that, so whatever
    // entering does to them is not counted.
    enterArmedSea();
    const int kills = GameData::GetInstance()->GetKillNum(kCruiserType);
    const int coins = GameData::GetInstance()->GetCoin();
    Battleship* carrier = armedMine({10, 15}, {});
    _SHIP_DATA record = shipRecord(kCruiser);
    record.coinsOnKill = 50;
    kv::RefPtr<Battleship> foe = addEnemy({23, 15}, record);  // held through its sinking
    foe->SetHp(1);
    // TrackingMissile serves as the common type of the group and the helicopter. The variable's
    // name hides the fixture's aircraft() from here on, hence this->aircraft below.
    kv::RefPtr<TrackingMissile> aircraft;
    if (c.fighters)
      aircraft = manager()->AddPlaneGroup(kSidePlayer, carrier->getPosition(), carrier,
                                          tileCentre({22, 15}),
                                          this->aircraft(kLaunchPlane, 180, 60, 200, 30));
    else
      aircraft = launch(carrier, tileCentre({20, 15}), rotor());
    step(10);  // under way
    carrier->Damage(1000, nullptr, false);
    step(2);  // sunk and gone
    ASSERT_EQ(carrier->getParent(), nullptr) << c.what;
    // A new ship on the same tile might even be given the sunk one's memory. Its ace points show
    // that the credit does not pass to whatever now stands where the carrier was.
    Battleship* bought = armedMine({10, 15}, {});
    ASSERT_LE(stepUntil([&] { return foe->IsDead(); }, 900), 900) << c.what;
    step(2);
    EXPECT_EQ(GameData::GetInstance()->GetKillNum(kCruiserType), kills) << c.what;
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins) << c.what;
    EXPECT_EQ(bought->GetAcePoints(), 0) << c.what;
  }
}

TEST_F(AircraftHelicopterTest, AFighterGroupAndAHelicopterReachADestinationInEachDirection) {
  enterArmedSea();
  Battleship* carrier = armedMine({20, 15}, {});
  const kv::Vec2 centre = carrier->getPosition();
  for (int direction = 0; direction < 8; ++direction) {
    // Direction n lies at n x 45 degrees: 1 gives (0.707, 0.707), and the destination is 250 that
    // way. A helicopter needs about 120 frames to take off and 125 to fly 250 at 2 a frame, so the
    // limit of 400 leaves a margin.
    const float a = float(direction) * 3.14159265f / 4;
    const kv::Vec2 way(std::cos(a), std::sin(a));
    const kv::Vec2 to = centre + way * 250;
    kv::RefPtr<PlaneGroup> group = manager()->AddPlaneGroup(
        kSidePlayer, centre, carrier, to, aircraft(kLaunchPlane, 180, 60, 200, 30));
    EXPECT_LE(stepUntil([&] { return group->GetFlightMode() != kFlightSeeking; }, 300), 300)
        << "fighters toward direction " << direction;
    EXPECT_LT(group->getPosition().distance(to), 60) << direction;
    group->removeFromParentAndCleanup(true);
    kv::RefPtr<Helicopter> helicopter = launch(carrier, to, rotor());
    // It takes off facing the destination and sets out toward it.
    EXPECT_GT(nose(helicopter->GetTakeOffRotation()).dot(way), 0.999f) << direction;
    // Heading and picture rotation turn opposite ways: heading 90 points along +x, while nose(90)
    // points along -x. Both must match the way within about 2.6 degrees, the angle whose cosine is
    // 0.999.
    const float h = helicopter->GetHeading() * 3.14159265f / 180;
    EXPECT_GT(kv::Vec2(std::sin(h), -std::cos(h)).dot(way), 0.999f) << direction;
    EXPECT_LE(stepUntil([&] { return helicopter->IsHovering(); }, 400), 400)
        << "helicopter toward direction " << direction;
    EXPECT_LT(helicopter->getPosition().distance(to), 30) << direction;
    helicopter->removeFromParentAndCleanup(true);
  }
  EXPECT_TRUE(manager()->GetVecTrackingMissile().empty());
}

TEST_F(AircraftHelicopterTest, TheAircraftRuleSendsAHelicopterShortOfTheFoeByTheDraws) {
  enterArmedSea();
  Battleship* deck = armedMine({10, 15}, {kHelicopterDeck});  // range 300: the foe is 256 off
  Battleship* foe = addEnemy({18, 15}, shipRecord(kCruiser));
  // Set right before the step, because index 0 is the very next draw and anything drawing in
  // between would use it up.
  setUpcomingDraw(0, 0.75);  // the pull toward the ship: 20 + (0.75 x 20 - 10) = 25
  step();
  const std::vector<Helicopter*> sent = projectiles<Helicopter>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(deck->GetLauncher(0)->GetLaunchWait(), 120);
  // The foe stands still: its lead point is where it is, then 25 back toward the ship along x
  // and the second draw's [-10, 10) along y.
  const kv::Vec2 offset = sent[0]->GetRememberedPoint() - foe->getPosition();
  EXPECT_NEAR(offset.x, -25, 1e-3f);
  EXPECT_GE(offset.y, -10);
  EXPECT_LT(offset.y, 10);
  EXPECT_EQ(sent[0]->GetTarget(), deck);  // its carrier
}

}  // namespace
}  // namespace kv::test
