// Control requests made by scripts (records 29–32) and answered by touches on the battle's own
// buttons, ships and map: the matching action resumes the script exactly once and then proceeds as
// it always does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Battle/BattleTrace.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "InputTestSupport.h"
#include "Script/ScriptManager.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

// Two of the player's destroyers, units 5 and 7, then the request and a marker command.
const std::string kShips =
    "build_ship unit=5 x=20 y=14 rotation=0 player=1 ship.id=103 ship.type=4 ship.hp=500 "
    "ship.speed=60\n"
    "build_ship unit=7 x=20 y=26 rotation=0 player=1 ship.id=103 ship.type=4 ship.hp=500 "
    "ship.speed=60\n"
    "enable_touch enable=1\n";

class ScriptControlTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    SetBattleTraceHook([this](const std::string& line) {
      if (line.find(" camera_shake") != std::string::npos) m_markers += 1;
    });
  }
  void TearDown() override {
    SetBattleTraceHook(nullptr);
    InputTest::TearDown();
  }
  // The open test map in script mode playing the source; touches then reach the layer.
  MapLayerHelper* enterScript(const std::string& source) {
    addScript("c.bin", "map file=director.tmx\n" + source);
    m_beforeEnter = [](MapLayerHelper& layer) { layer.SetScriptMode(true, "c.bin"); };
    MapLayerHelper* layer = enterInput();
    m_beforeEnter = nullptr;
    return layer;
  }
  ScriptManager* manager() const { return m_layer->GetScriptManager(); }
  Vehicle* unit(int id) const { return m_layer->GetUnitByID(id); }
  int m_markers = 0;  // how often the command after the request ran
};

constexpr const char* kMarker = "camera_shake frames=1 x=0 y=0\n";

TEST_F(ScriptControlTest, ARequestForUnitSevenRefusesUnitFiveAndResumesOnceOnSeven) {
  ASSERT_NE(enterScript(kShips + "control_unit target=7\n" + kMarker), nullptr);
  ASSERT_NE(manager(), nullptr);
  ASSERT_NE(unit(5), nullptr);
  ASSERT_NE(unit(7), nullptr);
  EXPECT_EQ(manager()->GetControl().controlType, 3);
  tapMap(unit(5)->getPosition());
  step();
  EXPECT_NE(m_layer->GetSelectUnit(), unit(5));
  EXPECT_EQ(m_markers, 0);
  EXPECT_TRUE(manager()->IsWaiting());
  tapMap(unit(7)->getPosition());
  step();
  EXPECT_EQ(m_layer->GetSelectUnit(), unit(7));
  EXPECT_EQ(m_markers, 1);
  EXPECT_EQ(manager()->GetControl().controlType, 0);
  tapMap(unit(7)->getPosition());
  step();
  EXPECT_EQ(m_markers, 1);
}

TEST_F(ScriptControlTest, ATouchNearTheTileResumesOnceAndOrdersTheSelectedShipThere) {
  ASSERT_NE(enterScript(kShips + "control_unit target=7\ncontrol_tile x=30 y=26\n" + kMarker),
            nullptr);
  tapMap(unit(7)->getPosition());
  step();
  ASSERT_EQ(m_layer->GetSelectUnit(), unit(7));
  EXPECT_EQ(manager()->GetControl().controlType, 2);
  // Farther than two tiles: nothing.
  tapMap(tileCentre(36, 26));
  step();
  EXPECT_EQ(m_markers, 0);
  tapMap(tileCentre(31, 27));
  step();
  EXPECT_EQ(m_markers, 1);
  step(600);
  const kv::Vec2 at = m_layer->TileCoordFromPosition(unit(7)->getPosition());
  EXPECT_NEAR(at.x, 30, 1);
  EXPECT_NEAR(at.y, 26, 1);
}

TEST_F(ScriptControlTest, TappingTheRequestedBuyButtonResumesOnceAndTheShipIsBought) {
  ASSERT_NE(enterScript("tutorial_ships ships=101,102\nshow_play_view show=1\n"
                        "enable_touch enable=1\ncontrol_buy target=102\ncontrol_tile x=30 y=20\n" +
                        std::string(kMarker)),
            nullptr);
  step(30);
  UIBuyUnitMenu* bar = m_layer->GetBuyUnitMenu();
  ASSERT_NE(bar, nullptr);
  const kv::Node* other = nullptr;
  const kv::Node* asked = nullptr;
  for (const BuyUnitButton* button : bar->GetButtons()) {
    if (button->getTag() == 102) asked = button;
    if (button->getTag() == 101) other = button;
  }
  ASSERT_NE(asked, nullptr);
  ASSERT_NE(other, nullptr);
  tap(centreOf(other));
  step();
  EXPECT_EQ(m_markers, 0);
  EXPECT_FALSE(m_layer->IsPlacing());
  tap(centreOf(asked));
  step();
  EXPECT_TRUE(m_layer->IsPlacing());
  EXPECT_EQ(m_layer->GetPlacingShipID(), 102);
  EXPECT_EQ(manager()->GetControl().controlType, 2);
  tap(centreOf(asked));
  step();
  EXPECT_EQ(manager()->GetControl().controlType, 2);
  // The purchase goes on as always: the script's next request places the ship.
  const size_t ships = m_layer->GetMyForce().size();
  tapMap(tileCentre(31, 20));
  step();
  EXPECT_EQ(m_markers, 1);
  EXPECT_EQ(m_layer->GetMyForce().size(), ships + 1);
  EXPECT_FALSE(m_layer->IsPlacing());
}

TEST_F(ScriptControlTest, TheRequestedCancelButtonResumesOnceWithEveryWeaponReloading) {
  ASSERT_NE(
      enterScript("enable_touch enable=1\ncontrol_unit target=9\ncontrol_command target=-1\n" +
                  std::string(kMarker)),
      nullptr);
  LauncherMenuInfo reloading = menuLauncher(1, 4);  // a homing launcher: a button of its own
  reloading.ammo = 0;
  reloading.reloadLeft = 200;
  ArmedShip* ship = addArmed(kv::Vec2(25, 20), {reloading, reloading});
  ASSERT_NE(ship, nullptr);
  ship->SetID(9);
  tapMap(ship->getPosition());
  step(30);
  ASSERT_EQ(m_layer->GetSelectUnit(), ship);
  EXPECT_EQ(manager()->GetControl().controlType, 4);
  UIUnitMenu* menu = UIUnitMenu::GetMenu(m_layer);
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->GetButtons().size(), 2u);
  ASSERT_NE(menu->GetButtons()[0], menu->GetCancelButton());
  // A weapon that is reloading answers nothing.
  tap(centreOf(menu->GetButtons()[0]));
  step();
  EXPECT_EQ(m_markers, 0);
  ASSERT_NE(menu->GetCancelButton(), nullptr);
  tap(centreOf(menu->GetCancelButton()));
  step();
  EXPECT_EQ(m_markers, 1);
  EXPECT_EQ(manager()->GetControl().controlType, 0);
}

}  // namespace
}  // namespace kv::test
