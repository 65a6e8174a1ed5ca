// Aiming the selected ship's weapon: the command menu's button arms a launcher, the next tap on the
// map launches it by the launcher's type (a point, an enemy, or nothing to aim at), with an aim
// marker for most types; the menu lets the button go only once a launch emptied the magazine.
// A ship that records the launch calls shows which call each type makes; ships with real launchers
// show the magazine and the refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Data/CatalogueRecords.h"
#include "Data/StageData.h"
#include "InputTestSupport.h"
#include "Sprites/Sprite.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"
#include "Units/Launcher.h"

namespace kv::test {
namespace {

// The test catalogue: weapon 300 + t is a launcher of type t (of the missile rack's family) with a
// magazine of 3; ship 400 + t a destroyer carrying only that launcher.
constexpr int kWeaponBase = 300;
constexpr int kShipBase = 400;
// The catalogue loop runs up to and including this type, so it yields weapons 300 to 327 and ships
// 400 to 427. A test row with a higher type needs this raised first, or no ship is added for it.
constexpr int kLastType = 27;
const kv::Vec2 kLand(38, 24);  // a land tile of the test map
// The selected ship's ring shows the state of its weapon: red while a launcher is armed and
// waiting for a tap, white once the menu has let it go.
const kv::Color3B kRed(255, 0, 0);
const kv::Color3B kWhite(255, 255, 255);

// A ship whose launch calls are recorded and answered with `answer`, never carried out.
class RecordingShip : public Battleship {
 public:
  // One recorded launch. Only the homing call fills `target`, and that call and the all-at-once
  // call leave both points at their defaults, so a test should read just the fields its type of
  // launch sets.
  struct Call {
    std::string name;
    kv::Vec2 point;
    kv::Vec2 to;  // the bomber's end
    Vehicle* target = nullptr;
    // The launcher index the caller passed in. Each recording method overwrites the -1, so a -1
    // found in a record was really passed as an argument.
    int index = -1;
  };
  // The ship comes back autoreleased: the caller owns no reference, and it has to be put on the
  // map to live on, as addRecording does before returning.
  static RecordingShip* create() {
    auto* ship = new RecordingShip();
    ship->init();
    ship->autorelease();
    return ship;
  }
  bool LaunchMissile(const kv::Vec2& p, int i) override { return note("missile", p, i); }
  bool LaunchFullMissileAttack(const kv::Vec2& p, int i) override { return note("salvo", p, i); }
  // Recorded without note(), which has no parameter for a target and stores null there.
  bool LaunchTackingMissile(Vehicle* target, int i) override {
    calls.push_back({"homing", {}, {}, target, i});
    return answer;
  }
  bool LaunchPlane(const kv::Vec2& p, int i) override { return note("plane", p, i); }
  bool LaunchHelicopter(const kv::Vec2& p, int i) override { return note("helicopter", p, i); }
  // The one launch with two points: `from` goes into the record's `point`, `to` into its own
  // field.
  bool LaunchBomberPlane(const kv::Vec2& from, const kv::Vec2& to, int i) override {
    calls.push_back({"bomber", from, to, nullptr, i});
    return answer;
  }
  bool LaunchLaserGun(const kv::Vec2& p, int i) override { return note("laser", p, i); }
  bool LaunchSubMarine(const kv::Vec2& p, int i) override { return note("submarine", p, i); }
  bool LaunchAllFire(int i) override { return note("all", {}, i); }
  bool LaunchNuclear(const kv::Vec2& p, int i) override { return note("nuclear", p, i); }
  bool LaunchB52(const kv::Vec2& p, int i) override { return note("b52", p, i); }
  bool LaunchAirAssault(const kv::Vec2& p, int i) override { return note("assault", p, i); }

  std::vector<Call> calls;
  // What each launch call returns. True makes the menu let the weapon go, as after an emptied
  // magazine; false keeps it armed. No launcher is fired here, so this flag and not a shot count
  // decides what happens after the tap.
  bool answer = true;

 private:
  // The same 4 as the "type" of the catalogue's ships, so the object agrees with the record that
  // addRecording loads into it.
  RecordingShip() : Battleship(4) {}
  // Shared by the launches that take at most one point. The record is made whatever the answer is,
  // so a refused launch still counts as a call.
  bool note(const char* name, const kv::Vec2& p, int i) {
    calls.push_back({name, p, {}, nullptr, i});
    return answer;
  }
};

class AimingTest : public InputTest {
 protected:
  // gtest runs the constructor before SetUp, so the hook is in place before any set-up code can
  // ask for it.
  AimingTest() {
    m_editCatalogue = [](nlohmann::ordered_json& catalogue) {
      for (int type = 0; type <= kLastType; ++type) {
        // Parsed anew for each type, with only the id and the kind replaced afterwards. Range,
        // magazine and reload are therefore equal for all types, and a difference between two test
        // rows comes from the type alone.
        nlohmann::ordered_json weapon = nlohmann::ordered_json::parse(
            R"({"kind": 0, "family": 3, "damage": 80, "range": 480, "splash": 40, "speed": 260,
                "reload": 300, "magazine": 3, "multi_hit": 1})");
        weapon["id"] = kWeaponBase + type;
        weapon["kind"] = type;
        catalogue["weapons"].push_back(weapon);
        nlohmann::ordered_json ship = nlohmann::ordered_json::parse(
            R"({"type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240,
                "load": 8})");
        ship["id"] = kShipBase + type;
        // A single weapon in the list, so the launcher has index 0. The tests count on that when
        // they expect index 0 in a call and when weaponButton() looks for tag 0.
        ship["weapons_b"] = nlohmann::ordered_json::array({kWeaponBase + type});
        catalogue["ships"].push_back(ship);
      }
    };
  }

  // Starts a new battle on a map whose only added land is kLand. Tests that loop over types call
  // it once per row, so no armed weapon, marker or ship carries over from the row before.
  MapLayerHelper* enterAiming() {
    TestMap map;
    map.land.push_back(kLand);
    MapLayerHelper* layer = enterInput(map);
    // Taps travel through screen coordinates, so the view is put at a known place before any of
    // them.
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  // A recording ship with the one launcher of that type, at a tile, its automatic fire off.
  RecordingShip* addRecording(int type, const kv::Vec2& tile = kv::Vec2(30, 20)) {
    const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(kShipBase + type);
    EXPECT_NE(record, nullptr);
    RecordingShip* ship = RecordingShip::create();
    ship->SetUnitDataFromList(*record, false);
    ship->setPosition(m_layer->TilePositionFromCood(tile));
    ship->SetIsControl(true);
    ship->SetIsMyForce(true);
    m_layer->AddToMainNode(ship, 0);
    // AddMyUnit makes its own Battleship, so a recording ship has to be set up, placed on the map
    // and entered in the player's list by hand. Without the list entry a tap would not find it as
    // an own ship.
    MapLayerHelperTestAccess::Enlist(*m_layer, ship, true);
    // Automatic fire would go through the same launch methods and add calls that no tap made,
    // which would upset the exact counts in the tests.
    ship->SetLauncherAutoFireEnable(false);
    return ship;
  }
  // Selects the ship with a tap, lets its menu slide in and presses its first weapon button.
  void selectAndPress(Vehicle* ship) {
    tapMap(ship->getPosition());
    // A failed ASSERT leaves only this helper, not the test that called it. A caller's own ASSERT
    // on the menu status is what stops the test when the weapon was not armed.
    ASSERT_EQ(m_layer->GetSelectUnit(), ship);
    step(30);
    ASSERT_NE(weaponButton(), nullptr);
    tap(centreOf(weaponButton()));
  }
  UIUnitMenu* menu() const { return UIUnitMenu::GetMenu(m_layer); }
  // Finds the button by tag, not by its place in the list, and gives null when no menu is open.
  // Tests that use the result straight after a launch thereby also rely on the menu still being
  // there.
  UnitMenuButton* weaponButton() const {
    if (!menu()) return nullptr;
    for (UnitMenuButton* button : menu()->GetButtons())
      if (button->getTag() == 0) return button;
    return nullptr;
  }
  kv::Color3B ring() const { return m_layer->GetSelectEffect()->GetRing()->getColor(); }
  // Looks at the direct children of the map node only, and the cast also accepts types derived
  // from T. The list is a snapshot of plain pointers: call it again after a tap instead of keeping
  // it.
  template <typename T>
  std::vector<T*> onMap() const {
    std::vector<T*> found;
    for (kv::Node* child : m_layer->GetMapNode()->getChildren())
      if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
    return found;
  }
  // The map point a tap at the map point lands on after the trip to the screen and back.
  kv::Vec2 landed(const kv::Vec2& mapPoint) const { return mapOf(screenOf(mapPoint)); }
  // A running total, not the number of bullets in flight. Tests read it before the action and
  // compare the difference, so earlier launches do not matter.
  static size_t created() { return BulletManager::GetInstance()->GetCreatedCount(); }
};

// Allows less than a thousandth of a map point, which absorbs the float rounding of the way to the
// screen and back but not a wrong tile.
void expectNear(const kv::Vec2& actual, const kv::Vec2& expected) {
  EXPECT_LT(actual.distance(expected), 1e-3f) << "(" << actual.x << ", " << actual.y << ") for ("
                                              << expected.x << ", " << expected.y << ")";
}

TEST_F(AimingTest, EachLauncherTypeAimedAtAPointMakesItsCallWithOrWithoutAnAimMarker) {
  const struct Row {
    int type;
    const char* call;  // "" for none
    bool marker;
  } rows[] = {
      {0, "missile", true},     {13, "missile", true},    {2, "plane", true},
      {10, "plane", true},      {14, "plane", true},      {15, "plane", true},
      {16, "plane", true},      {3, "bomber", true},      {4, "laser", false},
      {5, "submarine", false},  {7, "nuclear", true},     {8, "helicopter", true},
      {9, "helicopter", true},  {17, "helicopter", true}, {18, "helicopter", true},
      {26, "helicopter", true}, {11, "b52", true},        {24, "helicopter", false},
      {25, "salvo", true},      {27, "assault", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    MapLayerHelper* layer = enterAiming();
    RecordingShip* ship = addRecording(row.type);
    selectAndPress(ship);
    ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
    ASSERT_EQ(ring(), kRed);
    // Already a point that has been to the screen and back, so the tap's own conversion brings it
    // back within expectNear's tolerance. A raw tile centre need not survive the trip unchanged.
    const kv::Vec2 p = landed(tileCentre(36, 23));
    tapMap(p);
    ASSERT_EQ(ship->calls.size(), 1u);
    const RecordingShip::Call& call = ship->calls[0];
    EXPECT_EQ(call.name, row.call);
    EXPECT_EQ(call.index, 0);
    if (row.type == 3) {  // from beyond the right edge to beyond the left, along the tap's row
      // The tile in row 0 serves only to turn a column into an x: columns 70 and -10 give the two
      // ends, and y is that of the tap for both.
      expectNear(call.point, kv::Vec2(layer->TilePositionFromCood({70, 0}).x, p.y));
      expectNear(call.to, kv::Vec2(layer->TilePositionFromCood({-10, 0}).x, p.y));
    } else {
      expectNear(call.point, p);
    }
    const std::vector<AimEffectGenerator*> markers = onMap<AimEffectGenerator>();
    ASSERT_EQ(markers.size(), row.marker ? 1u : 0u);
    if (row.marker) {
      expectNear(markers[0]->getPosition(), p);
      // Order -1 puts the marker under map children of order 0, so it does not cover the ships.
      EXPECT_EQ(markers[0]->getZOrder(), -1);
    }
    EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle) << "the launch emptied it";
    EXPECT_FALSE(weaponButton()->IsSelectedButton());
    EXPECT_EQ(ring(), kWhite);
    EXPECT_EQ(layer->GetSelectUnit(), ship) << "aiming keeps the ship selected";
    EXPECT_TRUE(ship->GetPath().empty()) << "the tap was no move order";
  }
}

TEST_F(AimingTest, SubmarinesAndWaterHelicoptersAimedAtLandAreRefusedAndKeepWaiting) {
  for (int type : {5, 24}) {
    SCOPED_TRACE(type);
    MapLayerHelper* layer = enterAiming();
    RecordingShip* ship = addRecording(type);
    selectAndPress(ship);
    // Counted after the press, so that the difference below measures the land tap alone.
    const size_t refusals = onMap<TouchDisableEffect>().size();
    tapMap(tileCentre(kLand.x, kLand.y));
    // The ground is checked before the ship is asked to launch: a tap on land leaves no call and
    // no marker, only the refusal effect.
    EXPECT_TRUE(ship->calls.empty());
    EXPECT_EQ(onMap<TouchDisableEffect>().size(), refusals + 1);
    EXPECT_TRUE(onMap<AimEffectGenerator>().empty());
    EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
    EXPECT_EQ(ring(), kRed);
    tapMap(tileCentre(36, 23));  // then the water takes it
    EXPECT_EQ(ship->calls.size(), 1u);
    EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
  }
}

TEST_F(AimingTest, ALaunchThatLeavesShotsOrIsRefusedKeepsTheWeaponArmed) {
  MapLayerHelper* layer = enterAiming();
  RecordingShip* ship = addRecording(0);
  // To the menu, false means the same whether the launch was refused or left shots in the
  // magazine: keep waiting. One flag therefore covers both cases.
  ship->answer = false;
  selectAndPress(ship);
  tapMap(tileCentre(36, 23));
  tapMap(tileCentre(37, 23));
  EXPECT_EQ(ship->calls.size(), 2u);
  // The marker does not depend on the launch's answer: both taps were answered with false and both
  // left one.
  EXPECT_EQ(onMap<AimEffectGenerator>().size(), 2u) << "a marker for every aimed tap";
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
  EXPECT_TRUE(weaponButton()->IsSelectedButton());
  EXPECT_EQ(ring(), kRed);
  // The armed launcher's index. Once the menu lets the weapon go it reads -1, as the test of the
  // all-missiles order shows.
  EXPECT_EQ(menu()->GetLauncherIndex(), 0);
  ship->answer = true;
  tapMap(tileCentre(38, 23));
  EXPECT_EQ(ship->calls.size(), 3u);
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
}

// The same rule with a real launcher, where the shot count and not a preset answer decides: three
// taps leave 2, 1 and 0 shots, and only the last one ends the aiming.
TEST_F(AimingTest, AMagazineOfThreeTakesThreeTapsAndThreeShotsBeforeTheMenuLetsGo) {
  MapLayerHelper* layer = enterAiming();
  Battleship* ship = layer->AddMyUnit(
      kv::Vec2(30, 20), *StageData::GetInstance()->GetShipData(kShipBase + kLaunchMissile));
  ASSERT_NE(ship, nullptr);
  ASSERT_EQ(ship->GetLaunchers().size(), 1u);
  selectAndPress(ship);
  ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
  const size_t before = created();
  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE(shot);
    // Aims at columns 35, 36 and 37 of row 23, all open water, a new tile for each shot.
    tapMap(tileCentre(34.0f + float(shot), 23));
    EXPECT_EQ(created() - before, size_t(shot));
    EXPECT_EQ(ship->GetLauncher(0)->GetShotsLeft(), 3 - shot);
    // The third shot empties the magazine and changes the status, so the armed state is checked
    // only after shots one and two, and the idle state after the loop.
    if (shot < 3) {
      EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
      EXPECT_EQ(ring(), kRed);
      EXPECT_TRUE(weaponButton()->IsSelectedButton());
    }
  }
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
  EXPECT_EQ(ring(), kWhite);
  EXPECT_FALSE(weaponButton()->IsSelectedButton());
  EXPECT_GT(ship->GetLauncher(0)->GetReloadLeft(), 0);
  // One update runs before the button is asked whether it is cooling, so that it can take over the
  // launcher's reload.
  step();
  EXPECT_TRUE(weaponButton()->IsCooling());
  // A reloading launcher's button does nothing.
  tap(centreOf(weaponButton()));
  EXPECT_FALSE(weaponButton()->IsSelectedButton());
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
  EXPECT_EQ(created() - before, 3u);
}

TEST_F(AimingTest, RealAircraftAndSubmarinesLaunchFromTheTapAndTheMagazineDecides) {
  // Magazines of three: aircraft take a shot a tap, a bomber formation and a submarine the whole
  // magazine at once.
  const struct Row {
    int type;
    // This number also decides the expected menu status: 2 left keeps the weapon armed, 0 lets it
    // go.
    int shotsLeft;  // after one tap on open water
  } rows[] = {
      {kLaunchPlane, 2},      {kLaunchBomber, 0},      {kLaunchSubmarine, 0},
      {kLaunchHelicopter, 2}, {kLaunchHeavyBomber, 2}, {kLaunchHelicopterOnWater, 2},
      {kLaunchVtol, 2},       {kLaunchAirAssault, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    MapLayerHelper* layer = enterAiming();
    Battleship* ship = layer->AddMyUnit(
        kv::Vec2(30, 20), *StageData::GetInstance()->GetShipData(kShipBase + row.type));
    // Without this, automatic fire could take shots of its own and the count after the tap would
    // no longer be the tap's doing.
    ship->SetLauncherAutoFireEnable(false);
    selectAndPress(ship);
    ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
    tapMap(tileCentre(36, 23));
    EXPECT_EQ(ship->GetLauncher(0)->GetShotsLeft(), row.shotsLeft);
    EXPECT_EQ(layer->GetUnitMenuStatus(),
              row.shotsLeft ? UIUnitMenu::kAimAtPoint : UIUnitMenu::kIdle);
  }
}

TEST_F(AimingTest, ALauncherThatStartedReloadingWhileArmedRefusesTheTapAndKeepsWaiting) {
  MapLayerHelper* layer = enterAiming();
  Battleship* ship = layer->AddMyUnit(
      kv::Vec2(30, 20), *StageData::GetInstance()->GetShipData(kShipBase + kLaunchMissile));
  selectAndPress(ship);
  // Emptied behind the menu's back (as its own automatic fire would).
  for (int i = 0; i < 3; ++i) ship->LaunchMissile(tileCentre(40, 10), 0);
  ASSERT_GT(ship->GetLauncher(0)->GetReloadLeft(), 0);
  // Read after the three direct launches, so their missiles are not counted against the tap.
  const size_t before = created();
  tapMap(tileCentre(36, 23));
  EXPECT_EQ(created(), before);
  // The magazine is empty, yet the button stays pressed: the menu lets go on the result of a
  // launch made through it, not on the shot count.
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
  EXPECT_EQ(ring(), kRed);
}

// A homing launcher waits in a different state from the point-aimed ones: a tap counts only if it
// hits an enemy, and the call receives that unit instead of a point.
TEST_F(AimingTest, ATrackingMissileWaitsForAnEnemyAndAMissIsRefused) {
  MapLayerHelper* layer = enterAiming();
  RecordingShip* ship = addRecording(kLaunchHoming);
  Battleship* enemy = addEnemy({40, 22});
  selectAndPress(ship);
  ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtEnemy);
  const size_t refusals = onMap<TouchDisableEffect>().size();
  tapMap(tileCentre(36, 23));  // water: no enemy there
  EXPECT_TRUE(ship->calls.empty());
  EXPECT_EQ(onMap<TouchDisableEffect>().size(), refusals + 1);
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtEnemy);
  // A tap on the map could otherwise move the selection effect to another unit; while a weapon is
  // armed it has to stay on the ship that is aiming.
  EXPECT_EQ(layer->GetSelectEffect()->GetUnit(), ship) << "the miss inspects nothing";
  tapMap(enemy->getPosition());
  ASSERT_EQ(ship->calls.size(), 1u);
  EXPECT_EQ(ship->calls[0].name, "homing");
  EXPECT_EQ(ship->calls[0].target, enemy);
  EXPECT_EQ(ship->calls[0].index, 0);
  // Homing launches get no aim marker, unlike most launches at a point.
  EXPECT_TRUE(onMap<AimEffectGenerator>().empty());
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
  EXPECT_EQ(layer->GetSelectUnit(), ship) << "the enemy tap fired, it did not inspect";
}

TEST_F(AimingTest, ARealTrackingMissileFliesAtTheTappedEnemy) {
  MapLayerHelper* layer = enterAiming();
  Battleship* ship = layer->AddMyUnit(
      kv::Vec2(30, 20), *StageData::GetInstance()->GetShipData(kShipBase + kLaunchHoming));
  ship->SetLauncherAutoFireEnable(false);
  Battleship* enemy = addEnemy({40, 22});
  selectAndPress(ship);
  const size_t before = created();
  tapMap(enemy->getPosition());
  EXPECT_EQ(created(), before + 1);
  // One missile of the magazine of 3 is gone, so the weapon stays armed for the next enemy tap.
  EXPECT_EQ(ship->GetLauncher(0)->GetShotsLeft(), 2);
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtEnemy) << "two shots left";
}

TEST_F(AimingTest, TheAllAtOnceWeaponFiresOnThePressWithNoTap) {
  MapLayerHelper* layer = enterAiming();
  RecordingShip* ship = addRecording(kLaunchAllFire);
  selectAndPress(ship);
  // The call is already there when selectAndPress returns, before any tap on the map. The
  // recording ship answers true, so nothing is left waiting.
  ASSERT_EQ(ship->calls.size(), 1u);
  EXPECT_EQ(ship->calls[0].name, "all");
  EXPECT_EQ(ship->calls[0].index, 0);
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
  tapMap(tileCentre(36, 23));
  EXPECT_EQ(ship->calls.size(), 1u) << "the next tap is a move order, not a launch";
  // With nothing armed the tap takes its ordinary meaning and gives the selected ship a path.
  EXPECT_FALSE(ship->GetPath().empty());
}

TEST_F(AimingTest, TypesThatAimAtNothingCountAsLaunchedWithAMarker) {
  // Their buttons arm nothing; a status set from outside still lets the tap through once.
  MapLayerHelper* layer = enterAiming();
  RecordingShip* ship = addRecording(20);
  selectAndPress(ship);
  ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
  // Type 20 is not armed by its button, so the waiting state has to be forced to reach the tap's
  // handling of such a type. There it makes no launch call but leaves a marker and ends the
  // waiting, just as a successful launch does.
  layer->SetUnitMenuStatus(UIUnitMenu::kAimAtPoint);
  tapMap(tileCentre(36, 23));
  EXPECT_TRUE(ship->calls.empty());
  EXPECT_EQ(onMap<AimEffectGenerator>().size(), 1u);
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
}

TEST_F(AimingTest, TheShipGoneBeforeTheTapLetsTheButtonsGoAndFiresNothing) {
  for (int status : {UIUnitMenu::kAimAtPoint, UIUnitMenu::kAimAtEnemy}) {
    SCOPED_TRACE(status);
    MapLayerHelper* layer = enterAiming();
    RecordingShip* ship =
        addRecording(status == UIUnitMenu::kAimAtPoint ? kLaunchMissile : kLaunchHoming);
    // The tap below goes to this enemy in both rounds. It is a valid target for either state, so
    // only the missing ship can explain that nothing is fired.
    Battleship* enemy = addEnemy({40, 22});
    selectAndPress(ship);
    ASSERT_EQ(layer->GetUnitMenuStatus(), status);
    // The first argument picks the player's list, the one addRecording entered the ship in. The
    // ship itself is still there, so its call list can be read afterwards.
    layer->RemoveUnitFromList(true, ship);  // out of the player's list, its menu still open
    tapMap(enemy->getPosition());
    EXPECT_TRUE(ship->calls.empty());
    EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
    EXPECT_FALSE(weaponButton()->IsSelectedButton());
    EXPECT_EQ(ring(), kWhite);
    EXPECT_TRUE(onMap<AimEffectGenerator>().empty());
  }
}

TEST_F(AimingTest, AShipLetGoBeforeTheTapFiresNothing) {
  MapLayerHelper* layer = enterAiming();
  RecordingShip* ship = addRecording(kLaunchMissile);
  selectAndPress(ship);
  // Unlike the test before, the ship stays in the player's list and only its selection goes. The
  // tap looks for a selected ship, finds none and lets the weapon go.
  ship->UnSelected();  // no ship of the list is selected any more
  tapMap(tileCentre(36, 23));
  EXPECT_TRUE(ship->calls.empty());
  EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
}

TEST_F(AimingTest, AnArmedWeaponTakesATapOnAnotherOwnShipBeforeItsSelection) {
  MapLayerHelper* layer = enterAiming();
  RecordingShip* ship = addRecording(kLaunchMissile);
  RecordingShip* hunter = addRecording(kLaunchHoming, {30, 24});
  Battleship* other = addMine({34, 20});
  selectAndPress(ship);
  tapMap(other->getPosition());
  ASSERT_EQ(ship->calls.size(), 1u);
  expectNear(ship->calls[0].point, landed(other->getPosition()));
  // The armed weapon is served before selection, so the tapped ship is just a place to aim at.
  EXPECT_FALSE(other->IsSelected());
  EXPECT_EQ(layer->GetSelectUnit(), ship);

  // Waiting for an enemy, an own ship is a miss.
  tap(centreOf(menu()->GetCancelButton()));
  // The hunter can be selected by a tap only because no weapon is armed at this point; an armed
  // one would have taken the tap as its target.
  selectAndPress(hunter);
  ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtEnemy);
  const size_t refusals = onMap<TouchDisableEffect>().size();
  tapMap(other->getPosition());
  EXPECT_TRUE(hunter->calls.empty());
  EXPECT_EQ(onMap<TouchDisableEffect>().size(), refusals + 1);
  EXPECT_FALSE(other->IsSelected());
  EXPECT_EQ(layer->GetSelectUnit(), hunter);
}

TEST_F(AimingTest, TheAllMissilesOrderLetsTheOpenMenusArmedWeaponGoWithOrWithoutTargets) {
  for (bool enemies : {false, true}) {
    SCOPED_TRACE(enemies);
    MapLayerHelper* layer = enterAiming();
    Battleship* ship = layer->AddMyUnit(
        kv::Vec2(30, 20), *StageData::GetInstance()->GetShipData(kShipBase + kLaunchMissile));
    ship->SetLauncherAutoFireEnable(false);
    if (enemies) addEnemy({40, 22});
    selectAndPress(ship);
    ASSERT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kAimAtPoint);
    const size_t before = created();
    layer->AllMissileLaunch();
    // One enemy draws one missile; with no enemy nothing is fired. The menu lets go both times,
    // even though the magazine of 3 is not empty, which is where this order differs from a launch
    // by tap.
    EXPECT_EQ(created() - before, enemies ? 1u : 0u);
    EXPECT_EQ(layer->GetUnitMenuStatus(), UIUnitMenu::kIdle);
    EXPECT_EQ(menu()->GetLauncherIndex(), -1);
    EXPECT_FALSE(weaponButton()->IsSelectedButton());
    EXPECT_EQ(ring(), kWhite);
    EXPECT_EQ(layer->GetSelectUnit(), ship) << "the ship stays selected";
  }
}

}  // namespace
}  // namespace kv::test
