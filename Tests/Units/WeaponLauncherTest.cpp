// Launchers: the launch family's refusals and its "emptied" answer, the magazine and reload, the
// automatic fire of each type and the switches, the barrage, the sweep, the salvo, the
// all-missiles order and the lead point.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "Battle/BattleAutopilot.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scheduler.h"
#include "Units/BatteryManager.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"
#include "Units/Laser.h"
#include "Units/LaunchAt.h"
#include "Units/Launcher.h"
#include "Units/LeadPoint.h"
#include "Units/Missile.h"
#include "Units/TrackingMissile.h"
#include "WeaponTestSupport.h"

namespace kv::test {
namespace {

// Fixture shared by the tests below. Ships, foes and frame stepping come from the base class; this
// class adds the time scale reset and the projectile counter.
class WeaponLauncherTest : public WeaponTest {
 protected:
  // The scheduler belongs to the Director singleton, so a time scale of 2 left by the reload test
  // would carry over into later tests and halve their frame counts.
  void TearDown() override {
    kv::Director::getInstance()->getScheduler()->setTimeScale(1);
    WeaponTest::TearDown();
  }
  // Tests take the difference of this count around a call or a step, so projectiles made earlier
  // in the same test do not matter.
  static size_t created() { return BulletManager::GetInstance()->GetCreatedCount(); }
};

// The open sea with fire point group 2: three points due at 0, 5 and 5 frames.
std::string FirePointMap() {
  // The points stand in the file as 5, 0, 5, out of time order, so a barrage that simply followed
  // the file would start at x=700 instead of x=600. The two equal times also pin how a tie is
  // ordered.
  std::string map = openSeaMap();
  const std::string group =
      " <objectgroup id=\"2\" name=\"fp2\">\n"
      "  <object id=\"1\" x=\"700\" y=\"300\"><properties><property name=\"time\" "
      "value=\"5\"/></properties><point/></object>\n"
      "  <object id=\"2\" x=\"600\" y=\"300\"><properties><property name=\"time\" "
      "value=\"0\"/></properties><point/></object>\n"
      "  <object id=\"3\" x=\"800\" y=\"300\"><properties><property name=\"time\" "
      "value=\"5\"/></properties><point/></object>\n"
      " </objectgroup>\n";
  // The group has to go inside the root element, hence the insertion just before the last closing
  // tag. A map text without that tag would make insert throw, since rfind would return npos.
  map.insert(map.rfind("</map>"), group);
  return map;
}

// The cases run in order on one ship and share its magazines, so their order is part of the test:
// "one of two", "the last" and "reloading" are the same call made three times on launcher 0.
TEST_F(WeaponLauncherTest, TheLaunchFamilyRefusesOrTellsWhetherTheLaunchEmptiedTheMagazine) {
  enterArmedSea();
  // The position in this list is the launcher index used by the cases, 0 to 7. With eight
  // launchers, index 8 is the first one past the end.
  Battleship* ship = armedMine({12, 15}, {kMissileRack, kHomingRack, kLaserGun, kNuclearRack,
                                          kSalvoRack, kAllFireOrder, kPlaneWing, kNoReloadRack});
  Battleship* foe = addEnemy({35, 15}, shipRecord(kCruiser));
  // With automatic fire off, every projectile counted below comes from the launch call of its case
  // and not from the ship shooting at the foe by itself.
  ship->SetLauncherAutoFireEnable(false);
  const kv::Vec2 p = tileCentre({30, 10});
  const struct Case {
    const char* what;
    std::function<bool()> launch;
    // False has two meanings here: the launch was refused, or it fired and left shots in the
    // magazine. The projectile count tells them apart, as in "index -1" (false, 0) against "one of
    // two" (false, 1).
    bool emptied;
    size_t made;
  } cases[] = {
      {"index -1", [&] { return ship->LaunchMissile(p, -1); }, false, 0},
      {"past the end", [&] { return ship->LaunchMissile(p, 8); }, false, 0},
      {"wrong type", [&] { return ship->LaunchMissile(p, 1); }, false, 0},
      {"wrong type", [&] { return ship->LaunchTackingMissile(foe, 0); }, false, 0},
      {"one of two", [&] { return ship->LaunchMissile(p, 0); }, false, 1},
      {"the last", [&] { return ship->LaunchMissile(p, 0); }, true, 1},
      {"reloading", [&] { return ship->LaunchMissile(p, 0); }, false, 0},
      {"homing", [&] { return ship->LaunchTackingMissile(foe, 1); }, true, 1},
      {"laser", [&] { return ship->LaunchLaserGun(p, 2); }, true, 1},
      {"nuclear", [&] { return ship->LaunchNuclear(p, 3); }, true, 1},
      {"salvo (its missiles come later)", [&] { return ship->LaunchFullMissileAttack(p, 4); }, true,
       0},
      {"all missiles: this ship's free missile", [&] { return ship->LaunchAllFire(5); }, true, 1},
      {"a fighter group and its three escorts", [&] { return ship->LaunchPlane(p, 6); }, true, 4},
      {"wrong type", [&] { return ship->LaunchHelicopter(p, 6); }, false, 0},
      {"no reload: emptied", [&] { return ship->LaunchMissile(p, 7); }, true, 1},
      {"empty", [&] { return ship->LaunchMissile(p, 7); }, false, 0},
  };
  ASSERT_EQ(ship->GetLaunchers().size(), 8u);
  // No frame is stepped between the cases, so no reload advances. That is why launcher 0 still
  // shows its full 120 after the loop, and why the salvo has made nothing yet.
  for (const Case& c : cases) {
    const size_t before = created();
    EXPECT_EQ(c.launch(), c.emptied) << c.what;
    EXPECT_EQ(created() - before, c.made) << c.what;
  }
  // The all-missiles order's shot came free.
  EXPECT_EQ(ship->GetLauncher(0)->GetShotsLeft(), 0);
  EXPECT_FLOAT_EQ(ship->GetLauncher(0)->GetReloadLeft(), 120);
  EXPECT_EQ(ship->GetLauncher(6)->GetShotsLeft(), 0);  // the group took the one shot
}

// One call has to reach the right launch method for each launcher type. The result follows the
// launch family's rule, so a missile rack holding two answers false although it fired.
TEST_F(WeaponLauncherTest, LaunchAtMakesTheCallOfTheLauncherType) {
  enterArmedSea();
  Battleship* ship =
      armedMine({12, 15}, {kMissileRack, kHeavyRack, kLaserGun, kNuclearRack, kSalvoRack,
                           kHomingRack, kAllFireOrder, kBarrageRack, kSweepRack, kPlaneWing});
  Battleship* foe = addEnemy({35, 15}, shipRecord(kCruiser));
  ship->SetLauncherAutoFireEnable(false);
  const kv::Vec2 p = tileCentre({30, 10});
  const struct Case {
    int index;
    // The homing launcher is the one case that needs a unit. It is tried first without one, which
    // must leave its single shot unspent, or the next case could not launch.
    Vehicle* target;
    bool result;
    size_t made;
  } cases[] = {
      {0, nullptr, false, 1},   // a missile, one of two
      {1, nullptr, false, 1},   // a heavy missile, one of two
      {2, nullptr, true, 1},    // a laser
      {3, nullptr, true, 1},    // the nuclear missile
      {4, nullptr, true, 0},    // a salvo, its missiles later
      {5, nullptr, false, 0},   // homing without a unit
      {5, foe, true, 1},        // homing at the unit
      {6, nullptr, true, 1},    // all missiles: this ship's free missile
      {7, nullptr, true, 0},    // a barrage is not aimed: counts as launched
      {8, nullptr, true, 0},    // nor is a sweep
      {9, nullptr, true, 4},    // a fighter group and its three escorts, the only shot
      {10, nullptr, false, 0},  // no such launcher
      {-1, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    const size_t before = created();
    EXPECT_EQ(LaunchAt(*ship, c.index, p, c.target), c.result) << c.index;
    EXPECT_EQ(created() - before, c.made) << c.index;
  }
  // The list is in launch order, so the first two entries are the shots of launchers 0 and 1, the
  // first two cases.
  std::vector<Missile*> missiles = projectiles<Missile>();
  ASSERT_GE(missiles.size(), 2u);
  EXPECT_EQ(missiles[0]->GetTargetPoint(), p);
  EXPECT_EQ(missiles[1]->GetPictureKind(), 4);  // the heavy missile's picture
}

// Launcher 2 is the expected choice because the barrage at 0 and the rack at 1 are passed over.
// The second ship has nothing to offer, so its answer is -1 and it must add no launch report.
TEST_F(WeaponLauncherTest, TheAutopilotFiresTheFirstOfferedLauncherAtTheNearestEnemy) {
  enterArmedSea();
  std::vector<std::string> launches;
  // The listener writes into a local vector by reference, so it has to be taken off again before
  // the test ends.
  MapLayerHelper::SetEventListener([&](const std::string& kind, const std::string& fields) {
    if (kind == "launch") launches.push_back(fields);
  });
  Battleship* ship = armedMine({15, 15}, {kBarrageRack, kUnofferedRack, kMissileRack});
  Battleship* quiet = armedMine({15, 20}, {kUnofferedRack, kSweepRack});
  ship->SetLauncherAutoFireEnable(false);
  quiet->SetLauncherAutoFireEnable(false);
  // This foe is 15 columns from the ship in the same row; the other is 20 columns and 10 rows
  // away, so the distances leave no doubt which is nearest.
  Battleship* near = addEnemy({30, 15}, shipRecord(kCruiser));
  addEnemy({35, 25}, shipRecord(kCruiser));
  EXPECT_EQ(FirstOfferedLauncher(*ship), 2);
  EXPECT_EQ(FirstOfferedLauncher(*quiet), -1);
  RunAutopilot(*m_layer);
  // Exactly one report for two player ships shows that the ship without an offered launcher stayed
  // silent. In the report, fired=1 with emptied=0 is a rack of two that has one shot left.
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0],
            "#" + std::to_string(ship->GetBattleSerial()) + " index=2 type=0 fired=1 emptied=0");
  std::vector<Missile*> missiles = projectiles<Missile>();
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_EQ(missiles[0]->GetTargetPoint(), near->getPosition());

  // A launch at a launcher that is not there is refused and still reported.
  EXPECT_FALSE(ReportedLaunch(*m_layer, *ship, 7, near->getPosition(), nullptr));
  EXPECT_EQ(launches.back(),
            "#" + std::to_string(ship->GetBattleSerial()) + " index=7 type=-1 fired=0 emptied=0");
  MapLayerHelper::SetEventListener(nullptr);
}

TEST_F(WeaponLauncherTest, EveryShotIsReportedWithItsLauncherAndWhetherItWasAutomatic) {
  enterArmedSea();
  std::vector<std::string> shots;
  MapLayerHelper::SetEventListener([&](const std::string& kind, const std::string& fields) {
    if (kind == "fire") shots.push_back(fields);
  });
  Battleship* ship = armedMine({15, 15}, {kHomingRack, kSalvoRack, kMissileRack});
  const std::string me = "#" + std::to_string(ship->GetBattleSerial());
  ship->SetLauncherAutoFireEnable(false);
  // This takes one of the rack's two shots by command, so the automatic part below finds a single
  // missile left and reports index 2 once more.
  ship->LaunchMissile(tileCentre({25, 10}), 2);
  EXPECT_EQ(shots, std::vector<std::string>({me + " index=2 type=0 auto=0"}));
  shots.clear();
  ship->SetLauncherAutoFireEnable(true);
  addEnemy({20, 15}, shipRecord(kCruiser));
  // The first frame fires the homing missile and the rack and starts the salvo. Its missiles
  // follow 30, 60 and 90 frames later, which makes 1 + 90 = 91 frames.
  step(
      91);  // a homing missile, the rack's last missile, and the salvo's three, half a second apart
  // The order of the entries matters: launcher 1 is started in the same frame as 0 and 2, but its
  // reports come last because a report is made per missile and not per salvo.
  EXPECT_EQ(shots, std::vector<std::string>(
                       {me + " index=0 type=1 auto=1", me + " index=2 type=0 auto=1",
                        me + " index=1 type=25 auto=1", me + " index=1 type=25 auto=1",
                        me + " index=1 type=25 auto=1"}));
  MapLayerHelper::SetEventListener(nullptr);
}

TEST_F(WeaponLauncherTest, AReloadCountsFramesTimesTheTimeScale) {
  enterArmedSea();
  for (float scale : {1.0f, 2.0f}) {
    // The scale is set before the ship is armed and stays on while the reload runs. At 1 the 120
    // units take 120 frames; at 2 each frame counts double and 60 are enough.
    kv::Director::getInstance()->getScheduler()->setTimeScale(scale);
    Battleship* ship = armedMine({12, 10}, {kMissileRack});
    ship->SetLauncherAutoFireEnable(false);
    Launcher* rack = ship->GetLauncher(0);
    // The first launch leaves one shot and starts no wait. The second empties the magazine and so
    // begins the reload that is timed below.
    ship->LaunchMissile(tileCentre({20, 10}), 0);
    ASSERT_TRUE(ship->LaunchMissile(tileCentre({20, 10}), 0));
    int frames = 0;
    // The limit of 500 keeps a rack that does not become ready from hanging the test; the frame
    // count below then fails instead.
    while (!rack->IsReady() && frames < 500) {
      step();
      ++frames;
    }
    EXPECT_EQ(frames, int(120 / scale)) << scale;
    EXPECT_EQ(rack->GetShotsLeft(), 2);
  }
}

// One foe in range gets one missile, yet the magazine of two drops to 0. Automatic fire spends the
// whole magazine once it has shot at anything, unlike a launch by command, which takes a single
// shot.
TEST_F(WeaponLauncherTest, AutomaticFireShootsEachFoeInRangeAndEmptiesTheMagazineAfterAny) {
  enterArmedSea();
  Battleship* ship = armedMine({15, 15}, {kMissileRack});  // magazine 2
  Launcher* rack = ship->GetLauncher(0);
  step(3);
  EXPECT_TRUE(projectiles<Missile>().empty());  // no foe
  addEnemy({20, 15}, shipRecord(kCruiser));
  addEnemy({35, 15}, shipRecord(kCruiser));  // out of range
  step();
  ASSERT_EQ(projectiles<Missile>().size(), 1u);
  EXPECT_EQ(rack->GetShotsLeft(), 0);
  EXPECT_FLOAT_EQ(rack->GetReloadLeft(), 120);
  const size_t made = created();
  // The reload of 120 ends and the next missile leaves in the same frame: after 119 steps nothing
  // new exists, and the 120th step makes the second shot.
  step(119);
  EXPECT_EQ(created(), made);  // reloading
  step();
  EXPECT_EQ(created(), made + 1);
}

// The two switches differ. The fire system stops both the shooting and the reload, while the
// automatic fire switch leaves launches by command working.
TEST_F(WeaponLauncherTest, TheSwitchesStopAutomaticFireAndTheFireSystemStopsTheReload) {
  enterArmedSea();
  Battleship* ship = armedMine({15, 15}, {kMissileRack});
  Launcher* rack = ship->GetLauncher(0);
  ship->SetFireSystemEnable(false);
  EXPECT_FALSE(rack->IsFireSystemOn());
  addEnemy({20, 15}, shipRecord(kCruiser));
  step(10);
  EXPECT_TRUE(projectiles<Missile>().empty());
  ship->SetFireSystemEnable(true);
  ship->SetLauncherAutoFireEnable(false);
  EXPECT_TRUE(rack->IsFireSystemOn());
  EXPECT_FALSE(rack->IsAutoFireOn());
  step(10);
  EXPECT_TRUE(projectiles<Missile>().empty());
  // False here is not a refusal: one of the two shots is gone and one remains, which the missile
  // count on the next line confirms.
  EXPECT_FALSE(ship->LaunchMissile(tileCentre({20, 15}), 0));  // commands still fire
  EXPECT_EQ(projectiles<Missile>().size(), 1u);
  ship->SetLauncherAutoFireEnable(true);
  step();
  EXPECT_EQ(projectiles<Missile>().size(), 2u);  // the second shot
  // A ship whose fire system is off when its weapons are built builds them off.
  Battleship* silent = Battleship::create(kCruiserType);
  // The order is the point of this step: the switch is set while the ship has no launchers yet,
  // and the launchers built by the next call must take it over.
  silent->SetFireSystemEnable(false);
  silent->SetUnitDataFromList(armedRecord({kMissileRack}), false);
  ASSERT_EQ(silent->GetLaunchers().size(), 1u);
  EXPECT_FALSE(silent->GetLauncher(0)->IsFireSystemOn());
  // With the fire system off the reload stands still.
  ship->SetFireSystemEnable(false);
  // The rack was emptied by the automatic shot above, so a reload is pending here. Without one, an
  // unchanged value would prove nothing.
  const float left = rack->GetReloadLeft();
  step(30);
  EXPECT_FLOAT_EQ(rack->GetReloadLeft(), left);
}

TEST_F(WeaponLauncherTest, TheAircraftRuleWaits120FramesAndSkipsBasesAndUnitsOffTheMap) {
  enterArmedSea();
  Battleship* carrier = armedMine({12, 15}, {kFighterWing});  // range 600, three sorties
  Launcher* wing = carrier->GetLauncher(0);
  addEnemy({20, 15}, shipRecord(100));  // an enemy base
  Battleship* away = addEnemy({14, 15}, shipRecord(kCruiser));
  away->setPosition(kv::Vec2(100, 464));  // left of the playable map
  // Both enemies on the map are ones the rule has to skip, so the wait must still be 0 after five
  // frames. A carrier that counted either would have started its wait.
  step(5);
  EXPECT_EQ(wing->GetLaunchWait(), 0);
  addEnemy({20, 12}, shipRecord(kCruiser));
  step();
  EXPECT_EQ(wing->GetLaunchWait(), 120);
  // The wait goes down by one a frame, from 120 to 1 in 119 steps. The next step ends it, launches
  // again and sets it back to 120 within the same frame.
  step(119);
  EXPECT_EQ(wing->GetLaunchWait(), 1);
  step();
  EXPECT_EQ(wing->GetLaunchWait(), 120);  // the next sortie, 120 frames after the first
}

TEST_F(WeaponLauncherTest, TheBarrageFiresItsGroupInTimeOrderAndReloadsAfterTheLast) {
  enterArmedSea(1, FirePointMap());
  Battleship* fort = armedEnemy({20, 20}, {kBarrageRack});
  Battleship* listless = armedEnemy({22, 20}, {kBarrageNoList});
  Battleship* mine = armedMine({24, 20}, {kBarrageRack});
  ASSERT_EQ(fort->GetLauncher(0)->GetFirePointGroupId(), 2);
  EXPECT_EQ(listless->GetLauncher(0)->GetFirePointGroupId(), 1);
  std::vector<std::pair<int, kv::Vec2>> shots;
  // Two volleys fit into 300 frames: one at 120, 125 and 125, the next at 245, 250 and 250. A
  // third could not start before 370.
  for (int frame = 1; frame <= 300; ++frame) {
    const size_t before = created();
    step();
    std::vector<Missile*> missiles = projectiles<Missile>();  // the newest last
    // The projectiles made in this step are the tail of the list. With 5 missiles listed and 2 of
    // them new, the loop starts at index 3.
    for (size_t i = missiles.size() - (created() - before); i < missiles.size(); ++i) {
      shots.push_back({frame, missiles[i]->GetTargetPoint()});
      EXPECT_EQ(missiles[i]->GetStartPoint(), fort->getPosition());
    }
  }
  // Reloading 120 frames, then points 0, 5 and 5 frames on; again after the next reload.
  ASSERT_EQ(shots.size(), 6u);
  // Tiled's y runs down from the top of the 960-point map.
  const kv::Vec2 points[] = {{600, 660}, {700, 660}, {800, 660}};
  // Both volleys must visit the points as 600, 700, 800: the one due at 0 first, then the two due
  // at 5 in the order they have in the map.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(shots[i].second, points[i % 3]) << i;
  EXPECT_EQ(shots[0].first, 120);
  EXPECT_EQ(shots[1].first - shots[0].first, 5);
  EXPECT_EQ(shots[2].first, shots[1].first);
  // The reload is counted from the last shot of the volley and not from the first, so the second
  // volley begins 125 frames after the first one began.
  EXPECT_EQ(shots[3].first - shots[2].first, 120);
  // Group 1 does not exist and the player's barrage never fires: both stay idle.
  (void)mine;
}

TEST_F(WeaponLauncherTest, TheSweepFiresItsBeamsAPeriodApartAroundTheShip) {
  enterArmedSea();
  // Both racks must produce the same eight beams, so the second one shows what a launcher does
  // when its record gives no usable beam count.
  for (int weapon : {kSweepRack, kSweepZeroBeams}) {
    Battleship* fort = armedEnemy({20, 15}, {weapon});
    Launcher* sweep = fort->GetLauncher(0);
    std::vector<std::pair<int, float>> beams;  // frame, angle in degrees
    // The span covers the initial reload of 600, eight periods of 60 and ten spare frames. The
    // last beam is due at 600 + 7 * 60 = 1020, so a ninth would be due at 1080 and would be
    // caught.
    for (int frame = 1; frame <= 600 + 8 * 60 + 10; ++frame) {
      const size_t before = created();
      step();
      if (created() > before) {
        const Laser* laser = BulletManager::GetInstance()->GetLasers().back().get();
        EXPECT_EQ(laser->GetGunShip(), fort);
        const kv::Vec2 d = laser->GetAimPoint() - fort->getPosition();
        EXPECT_NEAR(d.length(), 1000, 0.1f);
        float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        // atan2 answers between -180 and 180 degrees, while the expected angles run from 1 to 316.
        // The sixth beam, due at 226, comes back as -134 and is turned into 226 here.
        if (degrees < 0) degrees += 360;
        beams.push_back({frame, degrees});
      }
    }
    ASSERT_EQ(beams.size(), 8u) << weapon;
    EXPECT_EQ(beams[0].first, 600);  // it starts reloading
    for (size_t k = 0; k < 8; ++k) {
      EXPECT_NEAR(beams[k].second, 1 + 45.0f * float(k), 0.01f) << weapon << " beam " << k;
      if (k > 0) {
        EXPECT_EQ(beams[k].first - beams[k - 1].first, 60) << weapon << " beam " << k;
      }
    }
    // At the end of the loop, frame 1090, at most 70 frames have passed since the last beam at
    // 1020, so about 530 of the 600 must still be left.
    EXPECT_GT(sweep->GetReloadLeft(), 500);
    // The projectile count covers all ships, so this one has to leave the scene and the layer's
    // list before the next fort is measured.
    fort->removeFromParentAndCleanup(true);
    m_layer->RemoveUnitFromList(false, fort);
  }
}

TEST_F(WeaponLauncherTest, ASalvoFiresItsMissilesHalfASecondApartAroundThePointForOneShot) {
  enterArmedSea();
  const kv::Vec2 point = tileCentre({30, 10});
  // The second rack gives the count used when a launcher does not set its own: five missiles
  // instead of three.
  for (auto [weapon, expected] : {std::pair{kSalvoRack, 3}, std::pair{kSalvoDefault, 5}}) {
    Battleship* ship = armedMine({12, 20}, {weapon});
    ship->SetLauncherAutoFireEnable(false);
    ASSERT_TRUE(ship->LaunchFullMissileAttack(point, 0));
    EXPECT_EQ(ship->GetLauncher(0)->GetShotsLeft(), 0);  // the one shot of the magazine
    std::vector<int> frames;
    // Five missiles are finished by frame 150. The remaining frames show that nothing follows,
    // neither a sixth missile nor a second salvo.
    for (int frame = 1; frame <= 400; ++frame) {
      const size_t before = created();
      step();
      if (created() == before) continue;
      ASSERT_EQ(created(), before + 1);
      frames.push_back(frame);
      const Missile* missile = projectiles<Missile>().back();
      // The spread is checked per axis, so a missile may land anywhere in a square of 60 by 60
      // points around the target, corners included.
      EXPECT_LE(std::fabs(missile->GetTargetPoint().x - point.x), 30);
      EXPECT_LE(std::fabs(missile->GetTargetPoint().y - point.y), 30);
    }
    ASSERT_EQ(int(frames.size()), expected) << weapon;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 30 * int(i + 1));
  }
}

// With ships and enemies numbered from 0 in list order, ship k takes enemy k mod 2: s3 gets e2, s2
// gets e1, and s1, as number 2, wraps round to e2.
TEST_F(WeaponLauncherTest, TheAllMissilesOrderSendsShipKAtEnemyKModTheirCountForFree) {
  enterArmedSea();
  Battleship* s1 = armedMine({12, 8}, {kMissileRack});
  Battleship* s2 = armedMine({12, 12}, {kMissileRack});
  Battleship* s3 = armedMine({12, 16}, {kMissileRack});
  for (Battleship* s : {s1, s2, s3}) s->SetLauncherAutoFireEnable(false);
  Battleship* e1 = addEnemy({30, 8}, shipRecord(kCruiser));
  Battleship* e2 = addEnemy({30, 16}, shipRecord(kCruiser));
  // One enemy must be under way when the order is given. With both at rest, the lead point would
  // equal the position and the aim would not be tested.
  e1->MoveTo(std::vector<kv::Vec2>{{30, 25}}, true);
  step(10);
  ASSERT_EQ(e1->GetMoveState(), kMoveMoving);
  // All three ships carry the same rack, so the projectile speed of one serves for the expected
  // points of all.
  const float speed = float(s1->GetLauncher(0)->GetParam().projectileSpeed);
  m_layer->AllMissileLaunch();
  std::vector<Missile*> missiles = projectiles<Missile>();
  ASSERT_EQ(missiles.size(), 3u);
  // The player's list runs newest first (s3, s2, s1, the base), the enemies' too (e2, e1).
  const struct {
    Battleship* ship;
    Battleship* target;
  } expected[] = {{s3, e2}, {s2, e1}, {s1, e2}};
  // No frame passes between the order and these checks, so ships and enemies still stand where
  // they were when the missiles were aimed, and the points can be compared exactly.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(missiles[i]->GetStartPoint(), expected[i].ship->getPosition()) << i;
    const Battleship* t = expected[i].target;
    EXPECT_EQ(missiles[i]->GetTargetPoint(),
              GetLaunchPositionSmart(expected[i].ship->getPosition(), speed, t->getPosition(),
                                     t->GetRotation(), t->GetSpeed(), t->GetMoveState()))
        << i;
  }
  EXPECT_NE(missiles[1]->GetTargetPoint(), e1->getPosition());  // led
  for (Battleship* s : {s1, s2, s3}) EXPECT_EQ(s->GetLauncher(0)->GetShotsLeft(), 2);

  // A homing launcher answers the order only at a target that is not Dead.
  Battleship* hunter = armedMine({12, 24}, {kHomingRack});
  hunter->SetLauncherAutoFireEnable(false);
  e2->SetDead();
  // A refused order must create nothing. The target is marked Dead both on the unit and in the
  // state passed along, so this does not tell which of the two is consulted.
  hunter->CommandLaunchMissile(e2->getPosition(), 0, 0, kMoveDead, e2);
  EXPECT_TRUE(projectiles<TrackingMissile>().empty());
  hunter->CommandLaunchMissile(e1->getPosition(), 0, 0, kMoveIdle, e1);
  EXPECT_EQ(projectiles<TrackingMissile>().size(), 1u);
  EXPECT_EQ(hunter->GetLauncher(0)->GetShotsLeft(), 1);
}

// The flight time is the distance to where the target is now, divided by the projectile speed. At
// speed 50 that is 100 / 50 = 2 s, and 2 s at 50 points a second shift the point by 100 to (100,
// 100). The longer path to the shifted point is not worked in.
TEST_F(WeaponLauncherTest, TheLeadPointAimsAheadOfAMoverAndAtAnythingElse) {
  const kv::Vec2 from(0, 0), target(0, 100);
  const struct Case {
    float speed;
    int state;
    kv::Vec2 expected;
  } cases[] = {
      {100, kMoveMoving, {50, 100}},  // t = 1 s at 50 points a second toward +x
      {100, kMovePathSet, {50, 100}}, {50, kMoveMoving, {100, 100}}, {100, kMoveIdle, target},
      {100, kMoveArrived, target},    {0, kMoveMoving, target},      {-20, kMoveMoving, target},
  };
  // A projectile speed of zero or below has no flight time, so those cases expect the target's own
  // position, as do the states other than moving and path set.
  for (const Case& c : cases) {
    const kv::Vec2 lead = GetLaunchPositionSmart(from, c.speed, target, 90, 50, c.state);
    EXPECT_NEAR(lead.x, c.expected.x, 1e-3f) << c.speed << " " << c.state;
    EXPECT_NEAR(lead.y, c.expected.y, 1e-3f) << c.speed << " " << c.state;
  }
}

TEST_F(WeaponLauncherTest, AMissileBatteryShotAtAShipOnAStraightLegHitsIt) {
  enterArmedSea();
  Battleship* gunner = armedMine({12, 10}, {kMissileBattery});
  gunner->SetFireSystemEnable(false);  // one shot, by hand
  Battleship* sailing = addEnemy({20, 6}, shipRecord(kCruiser));
  // The course keeps one column from row 6 to row 26, so the heading does not change during the
  // flight and a straight lead is enough to hit.
  sailing->MoveTo(std::vector<kv::Vec2>{{20, 26}}, true);
  step(30);
  ASSERT_EQ(sailing->GetMoveState(), kMoveMoving);
  // The direct call fires even though the ship's fire system is off, and with it off no further
  // shots follow in the 120 frames, so the hit points below reflect this one missile.
  ASSERT_TRUE(gunner->GetBatteries()[0]->FireUpdate());
  step(120);
  EXPECT_EQ(sailing->GetHp(), 80);
}

}  // namespace
}  // namespace kv::test
