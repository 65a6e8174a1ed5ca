// Ten thousand frames of seeded random fingers (four seeds) over a running battle (taps, drags,
// pinches, a third finger, cancels, events for touches never begun, presses on the build bar and
// the command menu, weapons armed, aimed and fired, the map paused and resumed) keep the
// selection, the zoom, the camera and the menus sound; on the battle scene the fingers also press
// the pause button and the pause menu's continue button.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "Battle/BuyUnitButton.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIPauseMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "InputTestSupport.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/ControlButton.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

class RandomTouchesTest : public InputTest, public testing::WithParamInterface<unsigned> {
 protected:
  RandomTouchesTest() {
    // A ship of real launchers of three kinds: a missile rack (aimed at a point, two shots),
    // homing missiles (at an enemy) and the all-at-once order (fired on its press).
    m_editCatalogue = [](nlohmann::ordered_json& catalogue) {
      catalogue["weapons"].push_back(nlohmann::ordered_json::parse(
          R"({"id": 60, "kind": 6, "family": 5, "damage": 0, "range": 600, "splash": 0,
              "speed": 0, "reload": 600, "magazine": 1, "multi_hit": 0})"));
      catalogue["ships"].push_back(nlohmann::ordered_json::parse(
          R"({"id": 150, "type": 4, "hp": 600, "speed": 45, "build_money": 250,
              "freeze": 240, "load": 8, "weapons_b": [3, 4, 60]})"));
    };
  }
  // The fingers over the layer; with the battle scene, over its pause button and menu too.
  void runFingers(GameScene* game);

  // The frames the run spent with a ship selected, placing a ship, zoomed out, aiming, paused by
  // the menu, and whether a quit ended it: recorded (--gtest_output=xml) to see that the fingers
  // reached each state.
  int m_selections = 0;
  int m_placings = 0;
  int m_zooms = 0;
  int m_aims = 0;
  int m_pauseMenus = 0;
  bool m_quit = false;
};

TEST_P(RandomTouchesTest, TenThousandFramesOfRandomFingersKeepTheInvariants) {
  enterInput();
  runFingers(nullptr);
}

TEST_P(RandomTouchesTest, OnTheBattleSceneThePauseMenuJoinsIn) {
  GameScene* game = enterInputScene();
  ASSERT_NE(game, nullptr);
  runFingers(game);
}

void RandomTouchesTest::runFingers(GameScene* game) {
  MapLayerHelper* layer = m_layer;
  ASSERT_NE(layer, nullptr);
  layer->CenterMapOn(kv::Vec2(960, 640));
  addMine({30, 20});
  addMine({33, 22}, 101);
  addMine({27, 18}, 150);
  addEnemy({36, 20});
  addEnemy({38, 17});
  addNpc({28, 24});
  addArmed({31, 17}, {menuLauncher(0, 3, 3), menuLauncher(1, 4, 1), menuLauncher(6, 5, 1)});
  const kv::RefPtr<GameScene> keep(game);  // past a quit that replaces its scene
  auto pauseMenu = [game]() -> UIPauseMenu* {
    return game ? dynamic_cast<UIPauseMenu*>(game->getChildByTag(GameScene::kPauseMenuTag))
                : nullptr;
  };

  std::mt19937 rng(GetParam());
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto anywhere = [&] {
    return kv::Vec2(std::uniform_real_distribution<float>(-60, 1340)(rng),
                    std::uniform_real_distribution<float>(-60, 780)(rng));
  };
  auto near = [&](const kv::Vec2& p, float by) {
    return p + kv::Vec2(std::uniform_real_distribution<float>(-by, by)(rng),
                        std::uniform_real_distribution<float>(-by, by)(rng));
  };
  // Where the fingers 1 to 3 are, while they are down.
  std::array<bool, 4> down{};
  std::array<kv::Vec2, 4> at{};
  // A point worth touching: a unit, a button, or anywhere.
  auto target = [&]() -> kv::Vec2 {
    const int pick = std::uniform_int_distribution<int>(0, 5)(rng);
    if (pick <= 1 && !layer->GetMyForce().empty()) {
      const UnitList& mine = layer->GetMyForce();
      Vehicle* unit = mine[std::uniform_int_distribution<size_t>(0, mine.size() - 1)(rng)];
      return near(screenOf(unit->getPosition()), 10);
    }
    if (pick == 2 && !layer->GetEnemyForce().empty())
      return screenOf(layer->GetEnemyForce().front()->getPosition());
    if (pick == 4) {
      if (game && chance(0.2)) {
        if (UIPauseMenu* menu = pauseMenu()) {
          for (kv::ControlButton* button : menu->GetButtons())
            if (button->getTag() == UIPauseMenu::kContinueTag) return centreOf(button);
        }
        return centreOf(game->GetPauseButton());
      }
      // A weapon's button: armed, let go, fired at once or refused while it reloads.
      if (UIUnitMenu* menu = UIUnitMenu::GetMenu(layer)) {
        const std::vector<UnitMenuButton*>& buttons = menu->GetButtons();
        if (buttons.size() > 1)
          return centreOf(
              buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 2)(rng)]);
      }
    }
    if (pick == 3) {
      if (UIUnitMenu* menu = UIUnitMenu::GetMenu(layer)) {
        const std::vector<UnitMenuButton*>& buttons = menu->GetButtons();
        return centreOf(buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng)]);
      }
      const std::vector<BuyUnitButton*>& buttons = layer->GetBuyUnitMenu()->GetButtons();
      if (!buttons.empty())
        return centreOf(buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng)]);
    }
    return anywhere();
  };

  for (int frame = 0; frame < 10000; ++frame) {
    SCOPED_TRACE(frame);
    for (int id = 1; id <= 3; ++id) {
      const size_t i = size_t(id);
      if (!down[i]) {
        // The second and third fingers come down mostly beside the first: pinches and crowds
        // happen, taps and drags most.
        if (chance(id == 1 ? 0.08 : (down[1] ? 0.06 : 0.01))) {
          down[i] = true;
          at[i] = target();
          touch(kv::TouchPhase::Began, id, at[i]);
        }
      } else if (chance(0.3)) {
        const bool cancel = chance(0.1);
        touch(cancel ? kv::TouchPhase::Cancelled : kv::TouchPhase::Ended, id, at[i]);
        down[i] = false;
      } else if (chance(0.5)) {
        at[i] = near(at[i], chance(0.2) ? 60 : 6);
        touch(kv::TouchPhase::Moved, id, at[i]);
      }
    }
    if (chance(0.005)) touch(kv::TouchPhase::Moved, 9, anywhere());  // a touch never begun
    if (!game && chance(0.003)) {
      if (layer->IsMapPaused()) {
        layer->MapResume();
      } else {
        layer->MapPause();
      }
    }
    step();
    if (game) {
      // A restart confirmed by chance gives a fresh layer; a quit confirmed ends the battle.
      if (kv::Director::getInstance()->getRunningScene() != game->getParent()) {
        m_quit = true;
        break;
      }
      layer = m_layer = game->GetMapLayer();
      ASSERT_NE(layer, nullptr);
    }

    m_selections += layer->GetSelectUnit() ? 1 : 0;
    m_placings += layer->IsPlacing() ? 1 : 0;
    m_zooms += layer->GetMapScale() < 1.2f ? 1 : 0;
    int selected = 0;
    for (Vehicle* unit : layer->GetMyForce()) selected += unit->IsSelected() ? 1 : 0;
    ASSERT_LE(selected, 1);
    if (Vehicle* unit = layer->GetSelectUnit()) {
      ASSERT_TRUE(unit->IsSelected());
    }
    if (layer->IsPlacing()) {
      ASSERT_EQ(selected, 0);
      ASSERT_EQ(layer->GetSelectUnit(), nullptr);
    }
    const float zoom = layer->GetMapScale();
    ASSERT_GE(zoom, 1.0f);
    ASSERT_LE(zoom, 1.2f);
    kv::Vec2 position = layer->GetMapNode()->getPosition();
    const kv::Vec2 before = position;
    layer->CheckMapPosValid(position);
    ASSERT_EQ(position, before) << "the map stays within its scroll window";
    int bars = 0;
    int menus = 0;
    for (kv::Node* child : layer->getChildren()) {
      bars += dynamic_cast<UIBuyUnitMenu*>(child) ? 1 : 0;
      menus += child->getTag() == UIUnitMenu::kTag ? 1 : 0;
    }
    ASSERT_EQ(bars, 1);
    ASSERT_LE(menus, 1);
    // A weapon waits for its target only while its button is the one chosen.
    if (UIUnitMenu* menu = UIUnitMenu::GetMenu(layer)) {
      const int status = menu->GetStatus();
      ASSERT_GE(status, UIUnitMenu::kIdle);
      ASSERT_LE(status, UIUnitMenu::kAimAtEnemy);
      int chosen = 0;
      for (UnitMenuButton* button : menu->GetButtons()) {
        if (!button->IsSelectedButton()) continue;
        ++chosen;
        ASSERT_EQ(button->getTag(), menu->GetLauncherIndex());
      }
      ASSERT_LE(chosen, 1);
      if (status != UIUnitMenu::kIdle) {
        ASSERT_EQ(chosen, 1);
      }
      m_aims += status != UIUnitMenu::kIdle ? 1 : 0;
    }
    if (game) {
      int pauseMenus = 0;
      for (kv::Node* child : game->getChildren())
        pauseMenus += child->getTag() == GameScene::kPauseMenuTag ? 1 : 0;
      ASSERT_LE(pauseMenus, 1);
      if (pauseMenus) {
        ASSERT_TRUE(layer->IsMapPaused());
      }
      m_pauseMenus += pauseMenus;
    }
  }
  if (!game && layer->IsMapPaused()) layer->MapResume();
  RecordProperty("selected_frames", m_selections);
  RecordProperty("placing_frames", m_placings);
  RecordProperty("zoomed_frames", m_zooms);
  RecordProperty("aiming_frames", m_aims);
  RecordProperty("pause_menu_frames", m_pauseMenus);
  RecordProperty("quit", m_quit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTouchesTest, testing::Values(1u, 2u, 3u, 20240611u));

}  // namespace
}  // namespace kv::test
