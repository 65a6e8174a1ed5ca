// Ten thousand frames of seeded random fingers (four seeds) over a running battle (taps, drags,
// pinches, a third finger, cancels, events for touches never begun, presses on the build bar and
// the command menu, the map paused and resumed) keep the selection, the zoom, the camera and the
// menus sound.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "InputTestSupport.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

class RandomTouchesTest : public InputTest, public testing::WithParamInterface<unsigned> {
 protected:
  // The frames the run spent with a ship selected, placing a ship, zoomed out: to see that the
  // fingers reached each state.
  int m_selections = 0;
  int m_placings = 0;
  int m_zooms = 0;
};

TEST_P(RandomTouchesTest, TenThousandFramesOfRandomFingersKeepTheInvariants) {
  MapLayerHelper* layer = enterInput();
  layer->CenterMapOn(kv::Vec2(960, 640));
  addMine({30, 20});
  addMine({33, 22}, 101);
  addEnemy({36, 20});
  addNpc({28, 24});
  addArmed({31, 17}, {menuLauncher(0, 3, 3), menuLauncher(1, 4, 1), menuLauncher(6, 5, 1)});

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
    if (chance(0.003)) {
      if (layer->IsMapPaused()) {
        layer->MapResume();
      } else {
        layer->MapPause();
      }
    }
    step();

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
  }
  if (layer->IsMapPaused()) layer->MapResume();
  RecordProperty("selected_frames", m_selections);
  RecordProperty("placing_frames", m_placings);
  RecordProperty("zoomed_frames", m_zooms);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTouchesTest, testing::Values(1u, 2u, 3u, 20240611u));

}  // namespace
}  // namespace kv::test
