// The command menu of the selected ship: which launchers get a button and where, the buttons'
// pips and cool-down bars, pressing them (and what the ship's callback makes of each launcher
// type), the cancel button taking its own menu down, the range marker under a finger, and the
// free strip riding the slide. Ships carry their catalogue weapons, or a test ship reports
// launchers of any type the case needs.

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Data/CatalogueRecords.h"
#include "Data/StageData.h"
#include "InputTestSupport.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"

namespace kv::test {
namespace {

// Drives the command menu through touches and stepped frames, then compares its buttons, its range
// marker, the layer's menu status and the marker ring with what the selected ship's launchers call
// for. Most tests select a ship with a tap, let the menu slide in and then press a button at its
// current place on screen. Test ships expose their launcher records, so a case can change
// ammunition or reload directly; the buttons show the change after the next step. Click sounds are
// counted to tell an accepted press from a refused one.
constexpr int kClickSound = 19;
// Weapon families of the sample catalogue: 1 and 2 guns (kind 0), 3 a missile rack (kind 4),
// 4 homing missiles (kind 5), 5 a fighter wing (kind 6).
constexpr int kGunFamily = 1;
constexpr int kTwinGunFamily = 2;
constexpr int kMissileFamily = 3;
constexpr int kHomingFamily = 4;

class CommandMenuTest : public InputTest {
 protected:
  MapLayerHelper* enterCentred() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  // An armed ship of the player's at a tile, selected with a tap, its menu slid in.
  ArmedShip* selectArmed(const std::vector<LauncherMenuInfo>& launchers,
                         const kv::Vec2& tile = kv::Vec2(30, 20)) {
    ArmedShip* ship = addArmed(tile, launchers);
    tapMap(ship->getPosition());
    EXPECT_EQ(m_layer->GetSelectUnit(), ship);
    // The slide covers 300 points at 10 a frame, so 30 frames bring the menu to rest and button
    // positions are final. Clearing the sounds afterwards leaves only the test's own presses to be
    // counted.
    step(30);
    clearSounds();
    return ship;
  }
  // Looked up anew on each call, since selecting another ship replaces the menu and cancelling
  // removes it. The two helpers below go through it and so need a selected unit.
  UIUnitMenu* menu() const { return UIUnitMenu::GetMenu(m_layer); }
  std::vector<int> tags() const {
    std::vector<int> tags;
    for (UnitMenuButton* button : menu()->GetButtons()) tags.push_back(button->getTag());
    return tags;
  }
  // A button's tag is its launcher's index in the ship's list, and the cancel button has -1.
  // Returns null when no button has the tag, as for a gun.
  UnitMenuButton* buttonTagged(int tag) const {
    for (UnitMenuButton* button : menu()->GetButtons())
      if (button->getTag() == tag) return button;
    return nullptr;
  }
  kv::Color3B ring() const { return m_layer->GetSelectEffect()->GetRing()->getColor(); }
};

TEST_F(CommandMenuTest, AShipsOwnLaunchersGetTheirButtonsNamesAndPips) {
  MapLayerHelper* layer = enterCentred();
  // The destroyer: two guns (batteries, no launchers), homing missiles and a fighter wing.
  Battleship* ship = addMine({30, 20}, 103);
  ASSERT_EQ(ship->GetMenuLauncherCount(), 2);
  tapMap(ship->getPosition());
  step(30);
  EXPECT_EQ(tags(), (std::vector<int>{0, 1, -1}));
  EXPECT_EQ(buttonTagged(0)->GetNameLabel()->getString(), "Homing Missile");
  EXPECT_EQ(buttonTagged(0)->GetPips().size(), 1u);
  EXPECT_EQ(buttonTagged(1)->GetNameLabel()->getString(), "Fighter Wing");
  EXPECT_EQ(buttonTagged(1)->GetPips().size(), 3u);
  tap(centreOf(buttonTagged(0)));
  EXPECT_EQ(layer->GetUnitMenuStatus(), 2) << "homing missiles wait for an enemy";
  // Arming the second launcher while the first is armed moves the selection over, so only one
  // button stays selected.
  tap(centreOf(buttonTagged(1)));
  EXPECT_EQ(layer->GetUnitMenuStatus(), 1) << "planes wait for a point";
  EXPECT_TRUE(buttonTagged(1)->IsSelectedButton());
  EXPECT_FALSE(buttonTagged(0)->IsSelectedButton());
}

TEST_F(CommandMenuTest, GunsGetNoButtonAndTheCancelButtonSitsAtTheRightEdge) {
  enterCentred();
  // The guns take up indices 0 and 1 although they get no button, so the two shown launchers keep
  // the tags 2 and 3.
  selectArmed({menuLauncher(0, kGunFamily), menuLauncher(0, kTwinGunFamily),
               menuLauncher(0, kMissileFamily), menuLauncher(1, kHomingFamily)});
  EXPECT_EQ(tags(), (std::vector<int>{2, 3, -1}));
  const kv::Size size = menu()->GetButtons()[0]->getContentSize();
  // Positions are button centres with a margin of 5. For a button 100 wide the first centre is at
  // x = 55 and the next at 160, leaving a gap of 5 between them.
  EXPECT_EQ(buttonTagged(2)->getPosition(), kv::Vec2(size.width / 2 + 5, size.height / 2 + 5));
  EXPECT_EQ(buttonTagged(3)->getPosition(),
            kv::Vec2(size.width / 2 + 5 + size.width + 5, size.height / 2 + 5));
  const kv::Size cancel = menu()->GetCancelButton()->getContentSize();
  EXPECT_EQ(menu()->GetCancelButton()->getPosition(),
            kv::Vec2(1280 - cancel.width / 2 - 5, cancel.height / 2 + 5));
  EXPECT_EQ(menu()->GetCancelButton()->GetNameLabel()->getString(), "Cancel");
  EXPECT_NE(buttonTagged(2)->GetIcon(), nullptr) << "the family's icon is in the frame cache";
  // The free strip runs from the right edge of the last weapon button to the left edge of the
  // cancel button, which is its width plus the margin away from 1280.
  const kv::Rect strip = menu()->GetSpaceRect();
  EXPECT_EQ(strip.origin.x, buttonTagged(3)->getPosition().x + size.width / 2);
  EXPECT_EQ(strip.getMaxX(), 1280 - cancel.width - 5);
  EXPECT_EQ(strip.origin.y, 0);
}

TEST_F(CommandMenuTest, AShipWithOnlyGunsOrNoLaunchersGetsTheCancelButtonAlone) {
  MapLayerHelper* layer = enterCentred();
  selectArmed({menuLauncher(0, kGunFamily), menuLauncher(0, kTwinGunFamily)});
  EXPECT_EQ(tags(), std::vector<int>{-1});
  Battleship* plain = addMine({36, 20}, 101);  // the tanker: no weapons
  // The armed ship is still selected here, so this tap has to swap one menu for another rather
  // than open the first.
  tapMap(plain->getPosition());
  ASSERT_EQ(menu()->GetUnit(), plain);
  EXPECT_EQ(tags(), std::vector<int>{-1});
  EXPECT_EQ(layer->getChildByTag(100), menu()) << "one menu: the new one replaced the old";
}

TEST_F(CommandMenuTest, PipsShowTheShotsLeftAndAreCappedAt32) {
  enterCentred();
  LauncherMenuInfo three = menuLauncher(0, kMissileFamily, 3);
  three.ammo = 1;
  LauncherMenuInfo huge = menuLauncher(0, kMissileFamily, 1000);
  selectArmed({three, huge});
  const std::vector<kv::Sprite*>& pips = buttonTagged(0)->GetPips();
  ASSERT_EQ(pips.size(), 3u);
  EXPECT_EQ(pips[0]->getColor(), kv::Color3B(255, 255, 255));
  EXPECT_EQ(pips[1]->getColor(), kv::Color3B(100, 100, 100));
  EXPECT_EQ(pips[2]->getColor(), kv::Color3B(100, 100, 100));
  const float w = buttonTagged(0)->getContentSize().width;
  // Pips are 13 points apart and the row is centred on the button. Three of them make a row of 39,
  // so the first centre lies at w / 2 - 19.5 + 6 and the third 26 further right.
  EXPECT_FLOAT_EQ(pips[0]->getPosition().x, w / 2 - 13 * 3 / 2.0f + 6);
  EXPECT_FLOAT_EQ(pips[2]->getPosition().x, w / 2 - 13 * 3 / 2.0f + 6 + 26);
  EXPECT_EQ(buttonTagged(1)->GetPips().size(), 32u);
  EXPECT_EQ(buttonTagged(1)->GetCapacity(), 32);
}

TEST_F(CommandMenuTest, EachFrameTheButtonsShowTheirLaunchersReloadAndShots) {
  enterCentred();
  ArmedShip* ship =
      selectArmed({menuLauncher(0, kMissileFamily, 2, 300), menuLauncher(0, kMissileFamily, 2, 0)});
  UnitMenuButton* button = buttonTagged(0);
  ship->launchers[0].ammo = 0;
  // The fraction is dropped before the share is taken: 150.7 counts as 150, and 150 of 300 is 50
  // percent. Unrounded it would show about 50.23.
  ship->launchers[0].reloadLeft = 150.7f;
  ship->launchers[1].reloadLeft = 5;  // a reload total of 0: no cool-down to show
  step();
  EXPECT_FLOAT_EQ(button->GetCoolDownBar()->getPercentage(), 50) << "whole frames: 150 of 300";
  EXPECT_EQ(buttonTagged(1)->GetCoolDownBar()->getPercentage(), 0);
  EXPECT_EQ(button->GetShownShots(), 0);
  EXPECT_EQ(button->GetPips()[0]->getColor(), kv::Color3B(100, 100, 100));
  EXPECT_TRUE(button->IsCooling());
  ship->launchers[0].reloadLeft = 0;
  ship->launchers[0].ammo = 2;
  step();
  EXPECT_EQ(button->GetCoolDownBar()->getPercentage(), 0);
  EXPECT_FALSE(button->IsCooling());
  EXPECT_EQ(button->GetPips()[1]->getColor(), kv::Color3B(255, 255, 255));
}

TEST_F(CommandMenuTest, EachLauncherTypesButtonSetsTheStatusTheShipAsksFor) {
  // Status 1: aim at a point; 2: at an enemy; 0: fires at once (type 6) or nothing.
  const int point[] = {0, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 24, 25, 26, 27};
  const int none[] = {6, 12, 19, 20, 21, 22, 23};
  // Together the three groups cover types 0 to 27 without a gap or a repeat; type 1 is the only
  // one that aims at an enemy.
  std::vector<std::pair<int, int>> rows{{1, 2}};
  for (int type : point) rows.push_back({type, 1});
  for (int type : none) rows.push_back({type, 0});
  for (const auto& [type, status] : rows) {
    SCOPED_TRACE(type);
    MapLayerHelper* layer = enterCentred();
    // The family decides whether there is a button and the type decides the status. A missile
    // family for every row therefore gives each type a button to press.
    selectArmed({menuLauncher(type, kMissileFamily)});
    UnitMenuButton* button = buttonTagged(0);
    const kv::Vec2 rest = button->getPosition();
    tap(centreOf(button));
    EXPECT_EQ(layer->GetUnitMenuStatus(), status);
    EXPECT_EQ(menu()->GetLauncherIndex(), 0);
    EXPECT_TRUE(button->IsSelectedButton());
    EXPECT_EQ(button->getPosition(), rest + kv::Vec2(0, 20));
    EXPECT_TRUE(button->GetSelectFrame()->isVisible());
    EXPECT_TRUE(button->GetMark()->isVisible());
    EXPECT_EQ(ring(), kv::Color3B(255, 0, 0));
    EXPECT_EQ(soundPlays(kClickSound), 1);
    // The centre is worked out again because the selected button now sits 20 points higher. The
    // second press must undo the offset, the ring colour and the status, and it clicks as well.
    tap(centreOf(button));  // let go
    EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
    EXPECT_FALSE(button->IsSelectedButton());
    EXPECT_EQ(button->getPosition(), rest);
    EXPECT_EQ(ring(), kv::Color3B(255, 255, 255));
    EXPECT_EQ(soundPlays(kClickSound), 2);
  }
}

TEST_F(CommandMenuTest, ACoolingOrDisabledButtonDoesNothingAndPlaysNothing) {
  MapLayerHelper* layer = enterCentred();
  ArmedShip* ship = selectArmed({menuLauncher(0, kMissileFamily), menuLauncher(1, kHomingFamily)});
  ship->launchers[0].reloadLeft = 10;
  step();
  tap(centreOf(buttonTagged(0)));
  EXPECT_FALSE(buttonTagged(0)->IsSelectedButton());
  EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
  EXPECT_EQ(soundPlays(kClickSound), 0);
  // Reloading by less than a frame: the button takes the press, the ship refuses it.
  ship->launchers[0].reloadLeft = 0.5f;
  // Half a frame counts as 0 whole frames, so the button does not treat itself as cooling, while
  // the ship still sees a reload above 0. The button ends up selected with the status left at 0.
  step();
  tap(centreOf(buttonTagged(0)));
  EXPECT_TRUE(buttonTagged(0)->IsSelectedButton());
  EXPECT_EQ(layer->GetUnitMenuStatus(), 0) << "a reloading launcher is not armed";
  // Lets the button go again, so that the next part starts with nothing selected.
  tap(centreOf(buttonTagged(0)));
  clearSounds();

  menu()->SetEnableIndex(0);  // the homing button off
  tap(centreOf(buttonTagged(1)));
  EXPECT_FALSE(buttonTagged(1)->IsSelectedButton());
  EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
  EXPECT_EQ(soundPlays(kClickSound), 0);
}

TEST_F(CommandMenuTest, CancelTakesItsOwnMenuDownFromInsideItsCallback) {
  MapLayerHelper* layer = enterCentred();
  ArmedShip* ship = selectArmed({menuLauncher(0, kMissileFamily)});
  // This extra reference keeps the menu alive after the layer drops it, so its missing parent can
  // still be checked.
  kv::RefPtr<UIUnitMenu> watched(menu());
  tap(centreOf(menu()->GetCancelButton()));
  EXPECT_EQ(UIUnitMenu::GetMenu(layer), nullptr);
  EXPECT_EQ(watched->getParent(), nullptr);
  EXPECT_FALSE(ship->IsSelected());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_EQ(layer->GetSelectEffect()->GetUnit(), nullptr);
  EXPECT_TRUE(layer->GetBuyUnitMenu()->IsShown());
  EXPECT_EQ(soundPlays(kClickSound), 1);
  watched.reset();
  step();  // the menu goes with the frame's pool; nothing of it runs after
}

TEST_F(CommandMenuTest, InStatusOneAFingerOnTheMapLeavesTheRangeMarkerUntilItMovesOrLifts) {
  MapLayerHelper* layer = enterCentred();
  selectArmed({menuLauncher(0, kMissileFamily)});
  tap(centreOf(buttonTagged(0)));
  ASSERT_EQ(layer->GetUnitMenuStatus(), 1);
  // A press on a weapon button never leaves one: the buttons' menu takes the touch first.
  touch(kv::TouchPhase::Began, 2, centreOf(buttonTagged(0)));
  step();
  EXPECT_EQ(menu()->GetRangeMarker(), nullptr);
  // Cancelling instead of lifting avoids a tap, which would let the armed button go.
  touch(kv::TouchPhase::Cancelled, 2, centreOf(buttonTagged(0)));
  step();

  const kv::Vec2 at(700, 400);
  touch(kv::TouchPhase::Began, 1, at);
  step();
  ASSERT_NE(menu()->GetRangeMarker(), nullptr);
  EXPECT_EQ(menu()->GetRangeMarker()->getPosition(), at);
  // The distance is measured from where the finger came down, not from its last place. An offset
  // of (3, 4) is 5 points and the marker still follows; (4, 4) is past the limit, although it is
  // only 1 point from the previous position.
  touch(kv::TouchPhase::Moved, 1, at + kv::Vec2(3, 4));
  step();
  ASSERT_NE(menu()->GetRangeMarker(), nullptr);
  EXPECT_EQ(menu()->GetRangeMarker()->getPosition(), at + kv::Vec2(3, 4));
  touch(kv::TouchPhase::Moved, 1, at + kv::Vec2(4, 4));  // 5.66 points from where it came down
  step();
  EXPECT_EQ(menu()->GetRangeMarker(), nullptr);
  touch(kv::TouchPhase::Cancelled, 1, at + kv::Vec2(4, 4));  // no tap: the weapon stays armed
  step();

  ASSERT_EQ(layer->GetUnitMenuStatus(), 1);
  touch(kv::TouchPhase::Began, 1, at);
  step();
  EXPECT_NE(menu()->GetRangeMarker(), nullptr);
  touch(kv::TouchPhase::Ended, 1, at);
  step();
  EXPECT_EQ(menu()->GetRangeMarker(), nullptr);
}

TEST_F(CommandMenuTest, BothMenusFreeStripsRideTheirNodesCurrentYDuringASlide) {
  MapLayerHelper* layer = enterInput(TestMap(), 5000, 0);
  step();
  EXPECT_NEAR(layer->GetMenuSpaceRect().origin.y, -290, 1e-3) << "the bar slides in";
  step(30);
  EXPECT_EQ(layer->GetMenuSpaceRect().origin.y, 0);
  Battleship* ship = addMine({30, 20});
  layer->CenterMapOn(ship->getPosition());
  tapMap(ship->getPosition());
  // Selecting the ship has already run one frame of the slide, from -300 to -290. Ten more frames
  // at 10 points each give -190.
  EXPECT_NEAR(layer->GetMenuSpaceRect().origin.y, -290, 1e-3) << "the command menu's";
  EXPECT_EQ(layer->GetMenuSpaceRect().getMaxX(),
            menu()->GetCancelButton()->getPosition().x -
                menu()->GetCancelButton()->getContentSize().width / 2);
  step(10);
  EXPECT_NEAR(layer->GetMenuSpaceRect().origin.y, -190, 1e-3);
}

TEST_F(CommandMenuTest, TheAllAtOnceButtonFiresEveryShipsMissileOnThePressAndLetsGo) {
  // A weapon of type 6 (the all-at-once order) beside the missile rack, on a ship of its own.
  m_editCatalogue = [](nlohmann::ordered_json& catalogue) {
    // Kind 6 makes this the all-at-once order. Its magazine of 1 means a single press empties it
    // and starts the reload.
    catalogue["weapons"].push_back(nlohmann::ordered_json::parse(
        R"({"id": 60, "kind": 6, "family": 5, "damage": 0, "range": 600, "splash": 0,
            "speed": 0, "reload": 600, "magazine": 1, "multi_hit": 0})"));
    // The order of weapons_b sets the launcher indices: the rack, weapon 3, gets button 0 and the
    // order, weapon 60, gets button 1.
    catalogue["ships"].push_back(nlohmann::ordered_json::parse(
        R"({"id": 150, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240,
            "load": 8, "weapons_b": [3, 60]})"));
  };
  MapLayerHelper* layer = enterCentred();
  addEnemy({40, 22});
  Battleship* ship = addMine({30, 20}, 150);
  ASSERT_EQ(ship->GetMenuLauncherCount(), 2);
  tapMap(ship->getPosition());
  step(30);
  // Only the growth of the count matters, so bullets created earlier do not disturb the check.
  const size_t before = BulletManager::GetInstance()->GetCreatedCount();
  UnitMenuButton* button = buttonTagged(1);
  ASSERT_NE(button, nullptr);
  tap(centreOf(button));
  EXPECT_GT(BulletManager::GetInstance()->GetCreatedCount(), before) << "fired with no tap";
  EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
  EXPECT_FALSE(button->IsSelectedButton()) << "the order lets its button go";
  EXPECT_EQ(ring(), kv::Color3B(255, 255, 255));
  // The button learns of the empty magazine from its ship on the next frame, so the cool-down is
  // checked after a step.
  step();
  EXPECT_TRUE(button->IsCooling()) << "the order emptied its magazine";
}

}  // namespace
}  // namespace kv::test
