// The build bar and the command menu drawn through a real OpenGL ES context on a 1136 × 640
// frame, as their reference pictures (Tests/Battle/reference/menus_*.png) show them.
//
// KV_BATTLE_SHOTS=<folder> keeps each frame as <folder>/<name>.png for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "App/ContentLoading.h"
#include "Assets/Image.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Data/GameData.h"
#include "GLContext.h"
#include "InputTestSupport.h"
#include "Platform/GLES2Renderer.h"
#include "ReferenceImage.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace kv::test {
namespace {

constexpr int kMissileFamily = 3;
constexpr int kHomingFamily = 4;

// Each test builds its battle with the InputTest helpers, steps it to the state wanted and ends in
// compare(), which reads the frame back from m_gl. The fixture's 1136 × 640 and the context's size
// have to agree, since the screenshot's width is checked against 1136.
class MenusRenderTest : public InputTest {
 protected:
  MenusRenderTest() : InputTest(1136, 640) {}
  // Without a context the test is skipped, not failed. The skip leaves m_gl null and the test body
  // does not run, but TearDown still does.
  void SetUp() override {
    InputTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1136, 640, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
  }
  // The base goes first, while the context still exists, so that whatever it releases can still
  // delete its GL objects. After a skip the reset of a null pointer does nothing.
  void TearDown() override {
    InputTest::TearDown();
    m_gl.reset();
  }
  void compare(const std::string& name) {
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->getWidth(), 1136);
    // Kept before the comparison, so a frame that fails to match is on disk as well.
    if (const char* folder = std::getenv("KV_BATTLE_SHOTS")) {
      std::filesystem::create_directories(folder);
      shot->saveToFile(std::string(folder) + "/" + name + ".png");
    }
    expectMatchesReference(KV_FIXTURE_DIR, name, *shot, ImageTolerance{8, 0.005});
  }

  std::unique_ptr<GLContext> m_gl;
};

TEST_F(MenusRenderTest, TheBuildBarWithAnEnabledADisabledACoolingAndAChosenButton) {
  // Only stored here and called during enterInput, so both hooks and the selection have to be set
  // before it.
  m_editCatalogue = [](nlohmann::ordered_json& catalogue) {
    catalogue["ships"].push_back(nlohmann::ordered_json::parse(
        R"({"id": 104, "type": 4, "hp": 500, "speed": 45, "build_money": 120, "freeze": 240,
            "load": 8})"));
  };
  GameData::GetInstance()->SetVecSelectShipID({100, 101, 102, 103, 104});
  m_beforeEnter = [](MapLayerHelper&) {  // the catalogue with ship 104 is loaded by then
    GameData::GetInstance()->AddUnitSaveData(103);
    GameData::GetInstance()->AddUnitSaveData(104);
  };
  MapLayerHelper* layer = enterInput(TestMap(), 300);
  ASSERT_EQ(layer->GetBuyUnitMenu()->GetButtons().size(), 4u);
  // The 300 coins drop to 200, which still covers ship 104 at 120, while button 103 is expected to
  // be disabled.
  ASSERT_EQ(layer->BuyShip(102, tileCentre(20, 20)), PurchaseOutcome::kBought);  // 200 left
  step(60);
  tap(centreOf(layer->GetBuyUnitMenu()->GetButton(101)));
  ASSERT_TRUE(layer->IsPlacing());
  EXPECT_NEAR(layer->GetBuyUnitMenu()->GetButton(102)->GetCoolDownBar()->getPercentage(), 50, 1e-3);
  EXPECT_FALSE(layer->GetBuyUnitMenu()->GetButton(103)->IsEnable());
  compare("menus_build_bar");
}

TEST_F(MenusRenderTest, TheCommandMenuWithOneWeaponArmedAndTheMarkerAt45Percent) {
  MapLayerHelper* layer = enterInput();
  // Two unlike weapons for one picture: the first has a round and can be armed, the second is
  // empty with reload time left, so its button must show as cooling.
  LauncherMenuInfo rack = menuLauncher(0, kMissileFamily, 3);
  rack.ammo = 1;
  rack.nameTextId = 1103;
  LauncherMenuInfo homing = menuLauncher(1, kHomingFamily, 1, 300);
  homing.nameTextId = 1104;
  homing.ammo = 0;
  homing.reloadLeft = 150;
  ArmedShip* ship = addArmed({30, 20}, {rack, homing});
  // Brings the ship into view, so that the tap on its map position lands on the screen.
  layer->CenterMapOn(ship->getPosition());
  tapMap(ship->getPosition());
  ship->Damage(330, nullptr, false);  // 270 of 600: 45 %
  step(30);
  UIUnitMenu* menu = UIUnitMenu::GetMenu(layer);
  ASSERT_NE(menu, nullptr);
  tap(centreOf(menu->GetButtons()[0]));
  ASSERT_EQ(layer->GetUnitMenuStatus(), 1);
  EXPECT_TRUE(menu->GetButtons()[1]->IsCooling());
  step(5);
  compare("menus_command_menu");
}

}  // namespace
}  // namespace kv::test
