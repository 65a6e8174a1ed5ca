// Bomber formations, heavy bombers, the supply transport and submarines; and what every aircraft
// shares: the launch family's magazine rules for them, their sounds, their noses leading their
// motion, and their place in the battle hash.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "AircraftTestSupport.h"
#include "Battle/AirPackage.h"
#include "Battle/BattleStateHash.h"
#include "RandomDraws.h"
#include "Sprites/Sprite.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/AirAssault.h"
#include "Units/AirPackageDropper.h"
#include "Units/Battleship.h"
#include "Units/BombNode.h"
#include "Units/BomberB52.h"
#include "Units/BomberPlane.h"
#include "Units/BulletManager.h"
#include "Units/ClusterBomb.h"
#include "Units/Helicopter.h"
#include "Units/LaunchAt.h"
#include "Units/Launcher.h"
#include "Units/Plane.h"
#include "Units/PlaneGroup.h"
#include "Units/Submarine.h"
#include "Units/Torpedo.h"
#include "Units/VTOLCraft.h"

namespace kv::test {
namespace {

// Builds the launch records and the transport that the tests put on the sea set up by
// enterArmedSea(). A test creates an aircraft through the bullet manager or a ship's launch
// methods, advances the battle with step() or stepUntil(), then reads the live nodes back with
// projectiles<T>(). Speeds are in points a second at 60 frames a second, so 120 moves 2 points a
// frame. An aircraft is held in a RefPtr where a test still has to read it after it has left the
// map.
class AircraftBomberTest : public AircraftTest {
 protected:
  // A bomber formation of speed 120 (2 a frame), bomb radius 50, damage 15.
  static LauncherParam bombers(int count) {
    LauncherParam param = aircraft(kLaunchBomber, 120, 50, 0, 15);
    // The magazine doubles as the size of the formation: a magazine of 3 makes three bombers in
    // one launch, not three launches.
    param.magazine = count;
    return param;
  }
  // The default speed of 150 is 2.5 points a frame. multiHit is the number of bombs: 0 still gives
  // one, and a count above 4 gives four. The default artIndex of -1 selects no picture, which
  // leaves the bomber and its bombs at variant 0.
  static LauncherParam heavy(int multiHit, int artIndex = -1, int speed = 150) {
    LauncherParam param = aircraft(kLaunchHeavyBomber, speed, 30, 0, 40);
    param.multiHit = multiHit;
    param.artIndex = artIndex;
    return param;
  }
  static LauncherParam submarine(int range, int frames) {
    LauncherParam param = aircraft(kLaunchSubmarine, 120, 16, range, 35);
    // reload carries the time the boat stays up, in frames, rather than a wait between shots. It
    // starts to run once the boat has surfaced, and firing a torpedo ends the stay early.
    param.reload = frames;
    return param;
  }
  // Adds the transport to the map node directly instead of going through the bullet manager. The
  // map node keeps the dropper alive, so the returned pointer is only borrowed; a caller that
  // reads it after the flight has ended needs a RefPtr.
  AirPackageDropper* addTransport(int coins, int exp, float chance, const kv::Vec2& point) {
    AirPackageDropper* dropper = AirPackageDropper::create(coins, exp, chance);
    m_layer->GetMapNode()->addChild(dropper, AirPackageDropper::kZ);
    dropper->Fire(kv::Vec2(0, 0), point);
    return dropper;
  }
};

// Each bomber stands 50 to the left of and 50 behind the one before it, starting at y = -20. With
// three, x0 = (50 x 3 - 50) / 2 = 50, which gives (50, -20), (0, -70) and (-50, -120). The
// positions are read before any step, so they are the layout as created.
TEST_F(AircraftBomberTest, ABomberFormationPutsOneBomberAShotAtItsOffsetsAtMost32) {
  enterArmedSea();
  const struct Case {
    int magazine;
    std::vector<kv::Vec2> offsets;  // the first and the last bomber
    size_t count;
  } cases[] = {
      {3, {{50, -20}, {-50, -120}}, 3},
      {1, {{0, -20}, {0, -20}}, 1},
      {40, {{775, -20}, {-775, -1570}}, 32},  // laid out as 32: x0 = (50 x 32 - 50) / 2
      {0, {}, 0},
  };
  for (const Case& c : cases) {
    kv::RefPtr<BomberPlane> formation = manager()->AddBomberPlane(
        kSidePlayer, tileCentre({35, 15}), tileCentre({2, 15}), bombers(c.magazine));
    // An empty magazine still yields a formation, just one with no bombers in it.
    ASSERT_NE(formation, nullptr);
    const std::vector<kv::Node*>& planes = formation->GetBombers();
    ASSERT_EQ(planes.size(), c.count) << c.magazine;
    // front() and back() are undefined on an empty vector, and the case for an empty magazine has
    // no offsets to compare with either.
    if (c.count) {
      EXPECT_EQ(planes.front()->getPosition(), c.offsets[0]) << c.magazine;
      EXPECT_EQ(planes.back()->getPosition(), c.offsets[1]) << c.magazine;
    }
    // A bomber formation stays out of the tracking registry, unlike a fighter group or an air
    // raid.
    EXPECT_FALSE(registered(formation.get()));
    formation->removeFromParentAndCleanup(true);
  }
}

// The comparison is strict. At time scale 2 the first frame has 10 x 2 = 20, which is not enough,
// and the second has 11 x 2 = 22, which drops. After a drop the count starts again from nothing,
// hence the even gaps of 21 and 11 frames.
TEST_F(AircraftBomberTest, ABomberDropsWhenItsCounterTimesTheTimeScaleExceeds20) {
  enterArmedSea();
  const struct Case {
    float scale;
    std::vector<int> frames;
  } cases[] = {
      {1, {12, 33, 54}},     // counter 10: 21 > 20 on frame 12, then every 21 frames
      {2, {2, 13, 24, 35}},  // 11 x 2 > 20 on frame 2, then every 11
  };
  for (const Case& c : cases) {
    setTimeScale(c.scale);
    // This has to come before AddBomberPlane, because the draw is used up while the formation is
    // being created; the assertion below already reads the counter of 10.
    setUpcomingDraw(0, 0.5);  // the bomber's counter starts at 10
    kv::RefPtr<BomberPlane> formation = manager()->AddBomberPlane(kSidePlayer, tileCentre({35, 15}),
                                                                  tileCentre({-5, 15}), bombers(1));
    ASSERT_EQ(formation->GetDropCounters(), std::vector<int>{10});
    std::vector<kv::RefPtr<BombNode>> seen;  // held, so no later bomb takes a gone one's address
    std::vector<int> drops;
    // Three frames past the last expected drop, so that a bomb released too soon afterwards would
    // show up in the list.
    for (int frame = 1; frame <= c.frames.back() + 3; ++frame) {
      step();
      for (BombNode* bomb : projectiles<BombNode>()) {
        if (std::find(seen.begin(), seen.end(), bomb) != seen.end()) continue;
        seen.emplace_back(bomb);
        // One entry for each new bomb, so two bombs on the same frame would appear as a repeated
        // number and fail the comparison with the expected frames.
        drops.push_back(frame);
        // From the bomber at (0, -20) turned with the formation: 20 ahead, toward -x.
        const kv::Vec2 offset = bomb->getPosition() - formation->getPosition();
        EXPECT_NEAR(offset.x, -20, 3) << frame;
        EXPECT_NEAR(offset.y, 0, 3) << frame;
        EXPECT_FLOAT_EQ(bomb->GetHeading(), 270);
      }
    }
    EXPECT_EQ(drops, c.frames) << "time scale " << c.scale;
    formation->removeFromParentAndCleanup(true);
    // Bombs left on the map would be new to the next case's empty `seen` list and would be counted
    // there as drops on its first frame.
    for (BombNode* bomb : projectiles<BombNode>()) bomb->removeFromParentAndCleanup(true);
  }
}

// The start point passed in, tile (5, 5), does not decide where the bomber appears: it enters at
// column 50, on a row taken from the random draw. One bomb falls on the target itself, while
// several are spread 30 points around it.
TEST_F(AircraftBomberTest, AHeavyBomberComesFromBeyondTheRightEdgeAndDropsItsLoadTurned) {
  enterArmedSea();
  const kv::Vec2 to = tileCentre({20, 15});
  const struct Case {
    int multiHit;
    std::vector<kv::Vec2> offsets;  // from `to`, turned with the picture (facing -x)
  } cases[] = {
      {3, {{0, 30}, {0, -30}, {30, 0}}},  // (30, 0), (-30, 0), (0, -30) a quarter turned
      {0, {{0, 0}}},
      {9, {{0, 30}, {0, -30}, {30, 0}, {-30, 0}}},  // at most four
  };
  for (const Case& c : cases) {
    // A draw of 0.5 gives row 15, which is also the target's row. The flight is therefore level
    // and the course is exactly 270, toward -x.
    setUpcomingDraw(0, 0.5);  // r: half way down the map
    kv::RefPtr<BomberB52> bomber =
        manager()->AddB52(kSidePlayer, tileCentre({5, 5}), to, heavy(c.multiHit));
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(bomber->getPosition(), m_layer->TilePositionFromCood(kv::Vec2(50, 15)));
    EXPECT_FLOAT_EQ(bomber->GetCourse(), 270);
    ASSERT_LE(stepUntil([&] { return bomber->HasDropped(); }, 600), 600);
    // The release happens near the target, not exactly over it, so the plane's own position is
    // only held to within 80 points. The bombs' target points are checked to a thousandth.
    EXPECT_LE(bomber->getPosition().distance(to), 80);
    const std::vector<ClusterBomb*> bombs = projectiles<ClusterBomb>();
    ASSERT_EQ(bombs.size(), c.offsets.size()) << c.multiHit;
    // Bombs are matched to offsets by index, so this also fixes the order in which they are
    // released.
    for (size_t i = 0; i < bombs.size(); ++i) {
      const kv::Vec2 offset = bombs[i]->GetTargetPoint() - to;
      EXPECT_NEAR(offset.x, c.offsets[i].x, 1e-3f) << c.multiHit << " bomb " << i;
      EXPECT_NEAR(offset.y, c.offsets[i].y, 1e-3f) << c.multiHit << " bomb " << i;
      EXPECT_EQ(bombs[i]->GetVariant(), 0);  // no picture for art index -1
    }
    ASSERT_LE(stepUntil([&] { return bomber->getParent() == nullptr; }, 600), 600);
    // The next case counts all cluster bombs on the map, so those of this case must have gone
    // first.
    step(400);  // the bombs and bomblets fall and go
    EXPECT_TRUE(projectiles<ClusterBomb>().empty());
  }
}

// Of the four art indices tried only 15 selects variant 1. Both -1 and the 99 give variant 0
// instead of failing.
TEST_F(AircraftBomberTest, AHeavyBombersVariantFollowsItsPictureAndASpeedOfZeroDropsAtOnce) {
  enterArmedSea();
  const kv::Vec2 to = tileCentre({20, 15});
  const struct Case {
    int artIndex;
    int variant;
  } cases[] = {{15, 1}, {16, 0}, {-1, 0}, {99, 0}};
  for (const Case& c : cases) {
    kv::RefPtr<BomberB52> bomber = manager()->AddB52(kSidePlayer, to, to, heavy(1, c.artIndex));
    EXPECT_EQ(bomber->GetVariant(), c.variant) << c.artIndex;
    // Removed before any step, so none of these bombers gets to drop, and the single bomb counted
    // further down belongs to the bomber of speed 0.
    bomber->removeFromParentAndCleanup(true);
  }
  // With speed 0 there is no flight to wait for: within one step the bomber has dropped its bomb
  // and left its parent. The RefPtr is what allows it to be read after that.
  kv::RefPtr<BomberB52> still = manager()->AddB52(kSidePlayer, to, to, heavy(1, -1, 0));
  step();
  EXPECT_TRUE(still->HasDropped());
  EXPECT_EQ(still->getParent(), nullptr);
  const std::vector<ClusterBomb*> bombs = projectiles<ClusterBomb>();
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_EQ(bombs[0]->GetTargetPoint(), to);
}

// The crate starts at the plane and reaches the point after 90 frames, 1.5 seconds at 60 a second.
// The test brackets that number: not landed after 88 frames, landed after 92.
TEST_F(AircraftBomberTest, TheTransportDropsItsCrateWhichLandsOnThePointOneAndAHalfSecondsLater) {
  enterArmedSea();
  const kv::Vec2 point = tileCentre({20, 12});
  kv::RefPtr<AirPackageDropper> transport = addTransport(100, 7, 0.25f, point);
  EXPECT_EQ(transport->GetParam().projectileSpeed, 130);
  ASSERT_LE(stepUntil([&] { return transport->HasDropped(); }, 900), 900);
  // The size is asserted first, since the next line indexes the list.
  ASSERT_EQ(m_layer->GetAirPackages().size(), 1u);
  AirPackage* crate = m_layer->GetAirPackages()[0];
  EXPECT_EQ(crate->GetCoins(), 100);
  EXPECT_EQ(crate->GetExp(), 7);
  EXPECT_FLOAT_EQ(crate->GetCoinChance(), 0.25f);
  EXPECT_LT(crate->getPosition().distance(transport->getPosition()), 1);  // released at the plane
  step(88);
  EXPECT_FALSE(crate->HasLanded());
  step(4);
  EXPECT_TRUE(crate->HasLanded());
  EXPECT_EQ(crate->getPosition(), point);
  ASSERT_LE(stepUntil([&] { return transport->getParent() == nullptr; }, 900), 900);
  // No coins, no crate, though it carries experience.
  kv::RefPtr<AirPackageDropper> empty = addTransport(0, 7, 1.0f, point);
  // HasDropped becomes true even when there is nothing to release, so it marks the moment of the
  // drop and does not prove that a crate exists.
  ASSERT_LE(stepUntil([&] { return empty->HasDropped(); }, 900), 900);
  // Longer than the 90 frames a fall takes. The landed crate of the first flight is still listed,
  // so the count stays at one.
  step(100);
  EXPECT_EQ(m_layer->GetAirPackages().size(), 1u);  // the first crate only
}

// Range is measured from the ship that launched the boat, not from the boat. The enemy is 20 tiles
// of 16 points from the ship, 320 in all, but only 160 from the boat, and still no torpedo is
// fired.
TEST_F(AircraftBomberTest, ASubmarineWithNoFoeInRangeDivesWhenItsTimeRunsOutWithoutFiring) {
  enterArmedSea();
  Battleship* ship = armedMine({10, 15}, {});
  addEnemy({30, 15}, shipRecord(kCruiser));  // 320 points off, beyond the range of 300
  // Cleared after the ships are in place and before the launch, so that only sounds from the
  // boat's own life are counted.
  clearSounds();
  kv::RefPtr<Submarine> boat =
      manager()->AddSubmarine(kSidePlayer, tileCentre({20, 15}), submarine(300, 120), ship);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(soundPlays(16), 1);
  EXPECT_EQ(boat->getZOrder(), -1);
  ASSERT_NE(boat->GetPicture(), nullptr);
  EXPECT_EQ(boat->GetPicture()->getOpacity(), 0);
  EXPECT_FLOAT_EQ(boat->GetPicture()->getRotation(), 270);
  // The picture fades in from opacity 0 while the boat surfaces, and is fully opaque after these
  // 38 frames.
  step(38);
  EXPECT_EQ(boat->GetPicture()->getOpacity(), 255);
  // If the time ran from creation, only about 120 - 38 = 82 frames would be left here. The lower
  // bound of 115 tells the two apart.
  const int frames = stepUntil([&] { return boat->IsDiving(); }, 200);
  EXPECT_GE(frames, 115);  // the 120 frames of its time, counted once it has surfaced
  EXPECT_LE(frames, 125);
  EXPECT_TRUE(projectiles<Torpedo>().empty());
  ASSERT_LE(stepUntil([&] { return boat->getParent() == nullptr; }, 120), 120);
  // The boat has already left the map; the RefPtr keeps it and its ripple readable.
  EXPECT_FALSE(boat->GetRipple()->isVisible());
  EXPECT_TRUE(projectiles<Torpedo>().empty());
  // Still one play, so diving repeats neither the sound nor any part of it.
  EXPECT_EQ(soundPlays(16), 1);
}

// Here the foe is 16 tiles, or 256 points, from the ship and so within the range of 300. The boat
// has 600 frames to spend, so a dive within 100 can only come from having fired.
TEST_F(AircraftBomberTest, ASubmarineFiresOneTorpedoAtAFoeInRangeDivesAndTakesNoHarm) {
  enterArmedSea();
  Battleship* ship = armedMine({10, 15}, {});
  Battleship* foe = addEnemy({26, 15}, shipRecord(kCruiser));
  foe->SetLockHp(true);
  kv::RefPtr<Submarine> boat =
      manager()->AddSubmarine(kSidePlayer, tileCentre({20, 15}), submarine(300, 600), ship);
  // Nothing can aim at it or hurt it: it is in no force list, and a bomb going off on it leaves
  // it where it is.
  for (const UnitList* list : {&m_layer->GetMyForce(), &m_layer->GetEnemyForce()})
    for (const Vehicle* unit : *list) EXPECT_NE(static_cast<const kv::Node*>(unit), boat.get());
  m_layer->AddToMainNode(BombNode::create(boat->getPosition(), 0, 0, 100, 500), 9);
  // A set, because the same torpedo is seen again on each frame it flies and must count once.
  std::set<Torpedo*> torpedoes;
  ASSERT_LE(stepUntil(
                [&] {
                  for (Torpedo* t : projectiles<Torpedo>()) torpedoes.insert(t);
                  return boat->IsDiving();
                },
                100),
            100);
  ASSERT_EQ(torpedoes.size(), 1u);
  EXPECT_EQ((*torpedoes.begin())->GetTarget(), foe);
  EXPECT_EQ((*torpedoes.begin())->GetParam().damage, 35);
  EXPECT_NE(boat->getParent(), nullptr);
  // Collecting goes on during the dive, to show that no second torpedo leaves before the boat is
  // gone.
  ASSERT_LE(stepUntil(
                [&] {
                  for (Torpedo* t : projectiles<Torpedo>()) torpedoes.insert(t);
                  return boat->getParent() == nullptr;
                },
                120),
            120);
  EXPECT_EQ(torpedoes.size(), 1u);
}

// The launch methods return whether the launch emptied the magazine, not whether it succeeded: the
// first fighter launch makes its aircraft and still returns false. The cases share one ship and
// run in order, so the second helicopter launch meets the deck that the first one emptied.
TEST_F(AircraftBomberTest, TheLaunchFamilyDrawsOnTheMagazineAsEachAircraftLaunchShould) {
  enterArmedSea();
  Battleship* ship =
      armedMine({12, 15}, {kFighterWing, kHelicopterDeck, kBomberWing, kSubmarineDock, kHeavyBomber,
                           kAirRaid, kVtolDeck, kMineLayer});
  // Otherwise the launchers could spend their own shots, and the magazine counts would no longer
  // follow from the cases alone.
  ship->SetLauncherAutoFireEnable(false);
  const kv::Vec2 p = tileCentre({25, 10});
  const struct Case {
    const char* what;
    std::function<bool()> launch;
    bool emptied;
    size_t made;
  } cases[] = {
      {"fighters, one of three", [&] { return ship->LaunchPlane(p, 0); }, false, 4},
      {"a helicopter, the only one", [&] { return ship->LaunchHelicopter(p, 1); }, true, 1},
      {"the helicopter deck reloads", [&] { return ship->LaunchHelicopter(p, 1); }, false, 0},
      {"bombers empty the magazine of 3",
       [&] {
         return ship->LaunchBomberPlane(tileCentre({42, 10}), tileCentre({-2, 10}), 2);
       },
       true, 1},
      {"a submarine", [&] { return ship->LaunchSubMarine(p, 3); }, true, 1},
      {"a heavy bomber", [&] { return ship->LaunchB52(p, 4); }, true, 1},
      {"the air raid and its nine escorts", [&] { return ship->LaunchAirAssault(p, 5); }, true, 10},
      {"a vertical take-off craft", [&] { return ship->LaunchHelicopter(p, 6); }, true, 1},
      {"a mine layer", [&] { return ship->LaunchHelicopter(p, 7); }, true, 1},
      {"wrong type", [&] { return ship->LaunchPlane(p, 1); }, false, 0},
      {"wrong type", [&] { return ship->LaunchB52(p, 5); }, false, 0},
  };
  for (const Case& c : cases) {
    // Only the difference counts, as creations add up over the cases. A fighter launch makes the
    // group and three escorts, 4; an air raid makes itself and nine, 10; a bomber formation counts
    // as 1 however many bombers it has.
    const size_t before = manager()->GetCreatedCount();
    EXPECT_EQ(c.launch(), c.emptied) << c.what;
    EXPECT_EQ(manager()->GetCreatedCount() - before, c.made) << c.what;
  }
  EXPECT_EQ(ship->GetLauncher(0)->GetShotsLeft(), 2);
  EXPECT_EQ(ship->GetLauncher(2)->GetShotsLeft(), 0);
  // No frame has been stepped since the launch, so the full reload time is still to run.
  EXPECT_FLOAT_EQ(ship->GetLauncher(2)->GetReloadLeft(), 600);
  EXPECT_EQ(projectiles<VTOLCraft>().size(), 1u);
  EXPECT_EQ(projectiles<Helicopter>().size(), 3u);  // the craft is a helicopter too
  EXPECT_EQ(projectiles<BomberPlane>()[0]->GetBombers().size(), 3u);
  // The helicopter takes off facing away from the ship's bow.
  EXPECT_FLOAT_EQ(projectiles<Helicopter>()[0]->GetStartHeading(), ship->GetRotation() + 180);
}

// Shooter and foe are 12 tiles apart, 192 points, on either side, and the friend stands two tiles
// from the foe. A weapon that hits by area or picks the wrong list would hurt the friend.
TEST_F(AircraftBomberTest, EachAircraftLaunchedAtAFoeBesideAFriendHurtsTheFoeAlone) {
  const struct Case {
    int weapon;
    int type;
    bool enemySide;  // bombs hurt the enemy list whoever drops them: those fly for the player
    int frames;      // the foe is hurt within this many
  } cases[] = {
      {kFighterWing, 2, false, 200},       {kFighterWing, 2, true, 200},
      {kBomberWing, 3, false, 600},        {kSubmarineDock, 5, false, 60},
      {kSubmarineDock, 5, true, 60},       {kHelicopterDeck, 8, false, 450},
      {kHelicopterDeck, 8, true, 450},     {kHelicopterDeck9, 9, false, 450},
      {kFighterWing10, 10, true, 200},     {kHeavyBomber, 11, false, 600},
      {kFighterWing14, 14, false, 200},    {kFighterWing15, 15, true, 200},
      {kFighterWing16, 16, false, 200},    {kHelicopterDeck17, 17, true, 450},
      {kHelicopterDeck18, 18, false, 450}, {kVtolDeck, 26, false, 350},
      {kVtolDeck, 26, true, 350},          {kAirRaid, 27, false, 250},
      {kAirRaid, 27, true, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.enemySide ? " from an enemy ship" : " from mine"));
    // The sea is set up again for each case, so aircraft and damage from one weapon do not reach
    // the next.
    enterArmedSea();
    Battleship* shooter =
        c.enemySide ? armedEnemy({32, 15}, {c.weapon}) : armedMine({10, 15}, {c.weapon});
    shooter->SetLauncherAutoFireEnable(false);
    const _SHIP_DATA cruiser = shipRecord(kCruiser);
    // Held, because hit points are read after every frame and a sunk ship leaves the map.
    kv::RefPtr<Battleship> foe =
        c.enemySide ? addMine({20, 15}, cruiser) : addEnemy({22, 15}, cruiser);
    kv::RefPtr<Battleship> friendly =
        c.enemySide ? addEnemy({20, 17}, cruiser) : addMine({22, 17}, cruiser);
    ASSERT_EQ(shooter->GetLaunchers().size(), 1u);
    // Ties the weapon record to its launcher type, so a changed record fails here and not as a
    // puzzling miss later.
    ASSERT_EQ(shooter->GetLauncher(0)->GetType(), c.type);
    LaunchAt(*shooter, 0, foe->getPosition(), foe.get());
    EXPECT_LE(stepUntil([&] { return foe->GetHp() < 100; }, c.frames), c.frames);
    // The first hit ends the wait above, while bombs or other fighters may still be on their way
    // to the friend.
    step(120);  // whatever else falls or lands
    EXPECT_EQ(friendly->GetHp(), 100);
    EXPECT_EQ(shooter->GetHp(), 100);
    EXPECT_EQ(base()->GetHp(), base()->GetMaxHp());
  }
}

// A formation or a raid sounds once as a whole, not once for each plane in it. The ship carries no
// weapons, so it adds no shots of its own.
TEST_F(AircraftBomberTest, EachAircraftAndTheSubmarinePlayTheirSoundOnce) {
  enterArmedSea();
  Battleship* ship = armedMine({12, 15}, {});
  const kv::Vec2 p = tileCentre({25, 10});
  const struct Case {
    const char* what;
    std::function<void()> launch;
    int sound;
  } cases[] = {
      {"fighter group",
       [&] {
         manager()->AddPlaneGroup(kSidePlayer, ship->getPosition(), ship, p,
                                  aircraft(kLaunchPlane, 180, 60, 200, 30));
       },
       9},
      {"helicopter",
       [&] {
         manager()->AddHelicopter(kSidePlayer, ship->getPosition(), ship, p,
                                  aircraft(kLaunchHelicopter, 120, 30, 300, 20), 0);
       },
       28},
      {"air raid",
       [&] {
         manager()->AddAirAssault(kSidePlayer, p, p, aircraft(kLaunchAirAssault, 240, 40, 0, 60));
       },
       9},
      {"bombers", [&] { manager()->AddBomberPlane(kSidePlayer, p, p, bombers(3)); }, 9},
      {"heavy bomber", [&] { manager()->AddB52(kSidePlayer, p, p, heavy(3)); }, 9},
      {"transport", [&] { addTransport(10, 0, 1, p); }, 9},
      {"submarine", [&] { manager()->AddSubmarine(kSidePlayer, p, submarine(10, 600), ship); }, 16},
      {"bomb", [&] { m_layer->AddToMainNode(BombNode::create(p, 270, 10, 10, 1), 8); }, 17},
  };
  for (const Case& c : cases) {
    // Several aircraft share sound 9, so the plays of the case before must be forgotten first.
    clearSounds();
    c.launch();
    step(3);
    EXPECT_EQ(soundPlays(c.sound), 1) << c.what;
  }
}

// Motion is measured on the node that moves, while the facing is read from a picture that may
// belong to something it carries, such as an escort. This catches a picture turned the wrong way
// even when the flight path is right.
TEST_F(AircraftBomberTest, EveryAircraftsNoseLeadsItsMotion) {
  enterArmedSea();
  Battleship* ship = armedMine({10, 15}, {});
  // Locked so that it outlives all the cases; the fighter on its attack needs it as a target.
  addEnemy({30, 15}, shipRecord(kCruiser))->SetLockHp(true);
  const kv::Vec2 p = tileCentre({25, 8});
  // Each case: the node whose motion counts and the picture that must face it, after a lead-in.
  struct Flight {
    kv::RefPtr<kv::Node> node;
    kv::Sprite* picture;
  };
  const struct Case {
    const char* what;
    std::function<Flight()> launch;
    // Frames to let pass before measuring: 125 for the craft that first have to take off, a few
    // for those already in flight.
    int leadIn;
  } cases[] = {
      {"fighter group (its escorts)",
       [&] {
         PlaneGroup* g = manager()->AddPlaneGroup(kSidePlayer, ship->getPosition(), ship, p,
                                                  aircraft(kLaunchPlane, 180, 60, 200, 30));
         return Flight{g, g->GetEscorts()[0]->GetPicture()};
       },
       2},
      {"helicopter",
       [&] {
         Helicopter* h = manager()->AddHelicopter(kSidePlayer, ship->getPosition(), ship, p,
                                                  aircraft(kLaunchHelicopter, 120, 30, 300, 20), 0);
         return Flight{h, h->GetPicture()};
       },
       125},
      {"vertical take-off craft",
       [&] {
         Helicopter* h = manager()->AddHelicopter(kSidePlayer, ship->getPosition(), ship, p,
                                                  aircraft(kLaunchVtol, 150, 30, 300, 20), 90);
         return Flight{h, h->GetPicture()};
       },
       125},
      {"air raid",
       [&] {
         AirAssault* a = manager()->AddAirAssault(kSideEnemy, p, p,
                                                  aircraft(kLaunchAirAssault, 240, 40, 0, 60));
         return Flight{a, a->GetPicture()};
       },
       2},
      {"air raid escort",
       [&] {
         AirAssault* a = manager()->AddAirAssault(kSideEnemy, p, p,
                                                  aircraft(kLaunchAirAssault, 240, 40, 0, 60));
         return Flight{a, a->GetEscorts()[0]->GetPicture()};
       },
       2},
      {"fighter on its attack",
       [&] {
         AirAssault* a = manager()->AddAirAssault(kSidePlayer, p, p,
                                                  aircraft(kLaunchAirAssault, 240, 40, 0, 60));
         kv::RefPtr<Plane> first = a->GetEscorts()[0];
         step(60);  // within 500 of the enemy by now: the first escort is on its way
         EXPECT_NE(first->GetAttackTarget(), nullptr);
         return Flight{first.get(), first->GetPicture()};
       },
       5},
      {"bomber formation",
       [&] {
         BomberPlane* b = manager()->AddBomberPlane(kSidePlayer, tileCentre({35, 10}),
                                                    tileCentre({-5, 10}), bombers(3));
         return Flight{b, b->GetBomberPicture(2)};
       },
       2},
      {"heavy bomber",
       [&] {
         BomberB52* b = manager()->AddB52(kSidePlayer, p, tileCentre({20, 25}), heavy(1));
         return Flight{b, b->GetPicture()};
       },
       2},
      {"transport",
       [&] {
         AirPackageDropper* d = addTransport(10, 0, 1, tileCentre({10, 3}));
         return Flight{d, d->GetPicture()};
       },
       2},
  };
  for (const Case& c : cases) {
    Flight flight = c.launch();
    ASSERT_NE(flight.picture, nullptr) << c.what;
    step(c.leadIn);
    int moving = 0;
    for (int frame = 0; frame < 20 && flight.node->getParent(); ++frame) {
      const kv::Vec2 before = flight.node->getPosition();
      step();
      const kv::Vec2 delta = flight.node->getPosition() - before;
      // Skips frames in which the node hovers, which also keeps the division below away from a
      // length of zero.
      if (delta.length() < 0.1f) continue;
      ++moving;
      // Both vectors have length 1, so the product is the cosine of the angle between them; above
      // 0.99 means within about 8 degrees.
      EXPECT_GT(nose(mapRotation(flight.picture)).dot(delta / delta.length()), 0.99f)
          << c.what << " frame " << frame;
    }
    // Without this a node that stood still or left the map early would pass with nothing compared.
    EXPECT_GT(moving, 10) << c.what;
    flight.node->removeFromParentAndCleanup(true);
  }
}

TEST_F(AircraftBomberTest, TheBattleHashSeesEveryAircraftAndSubmarine) {
  enterArmedSea();
  Battleship* ship = armedMine({10, 15}, {});
  const kv::Vec2 p = tileCentre({25, 10});
  manager()->AddPlaneGroup(kSidePlayer, ship->getPosition(), ship, p,
                           aircraft(kLaunchPlane, 180, 60, 200, 30));
  // Launched for the enemy from a ship of mine, so the hash must take the side from the aircraft
  // and not from its carrier.
  manager()->AddHelicopter(kSideEnemy, ship->getPosition(), ship, p,
                           aircraft(kLaunchHelicopter, 120, 30, 300, 20), 0);
  manager()->AddHelicopter(kSidePlayer, ship->getPosition(), ship, p,
                           aircraft(kLaunchVtol, 120, 30, 300, 20), 0);
  manager()->AddAirAssault(kSidePlayer, p, p, aircraft(kLaunchAirAssault, 240, 40, 0, 60));
  manager()->AddBomberPlane(kSidePlayer, p, p, bombers(2));
  BomberB52* bomber = manager()->AddB52(kSidePlayer, p, p, heavy(1));
  addTransport(10, 0, 1, p);
  manager()->AddSubmarine(kSidePlayer, p, submarine(10, 600), ship);
  BattleHashState state;
  // Captured before the first step, while the group is still seeking and the submarine has its
  // full 600 frames.
  CaptureBattleState(*m_layer, &state);
  std::map<int, std::vector<BattleHashProjectile>> byKind;
  for (const BattleHashProjectile& entry : state.projectiles) byKind[entry.kind].push_back(entry);
  const struct Case {
    int kind;
    size_t count;
    int side;
  } cases[] = {
      {kHashPlaneGroup, 1, kSidePlayer},  {kHashPlane, 12, kSidePlayer},
      {kHashHelicopter, 1, kSideEnemy},   {kHashVtol, 1, kSidePlayer},
      {kHashAirAssault, 1, kSidePlayer},  {kHashBomberPlane, 1, kSidePlayer},
      {kHashHeavyBomber, 1, kSidePlayer}, {kHashTransport, 1, kSidePlayer},
      {kHashSubmarine, 1, kSidePlayer},
  };
  for (const Case& c : cases) {
    // A kind that was never captured gets an empty list from operator[], so it fails this check
    // before its first entry is read.
    ASSERT_EQ(byKind[c.kind].size(), c.count) << c.kind;
    EXPECT_EQ(byKind[c.kind][0].side, c.side) << c.kind;
  }
  EXPECT_EQ(byKind[kHashPlaneGroup][0].target, ship->GetBattleSerial());  // its carrier
  EXPECT_EQ(byKind[kHashPlaneGroup][0].flightMode, kFlightSeeking);
  EXPECT_EQ(byKind[kHashAirAssault][0].flightMode, kFlightStraight);
  EXPECT_FLOAT_EQ(byKind[kHashHeavyBomber][0].heading, bomber->GetCourse());
  EXPECT_EQ(byKind[kHashSubmarine][0].shooter, ship->GetBattleSerial());
  EXPECT_FLOAT_EQ(byKind[kHashSubmarine][0].life, 600);
  // The group, the helicopter, the craft, the raid and its escorts are registered.
  EXPECT_EQ(state.registrySize, 13u);
  const uint64_t before = HashBattleState(state);
  step(40);
  CaptureBattleState(*m_layer, &state);
  EXPECT_NE(HashBattleState(state), before);
}

}  // namespace
}  // namespace kv::test
