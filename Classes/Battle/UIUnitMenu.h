#pragma once
// The command menu of the selected ship, in place of the build bar: one UnitMenuButton per
// launcher whose weapon family is of kind 4 or more (tag = the launcher's index), and the cancel
// button (tag -1) at the right edge. At most one exists: the battle map layer's child tagged 100.
//
// Built when it enters: a menu node at (0, −300) sliding to (0, 0) over 0.5 s, the k-th shown
// weapon at (w ÷ 2 + 5 + k × (w + 5), h ÷ 2 + 5), the cancel button at (visible width − w ÷ 2 −
// 5, h ÷ 2 + 5). While the ship has launchers, each frame every weapon button shows its
// launcher's reload (whole frames) and shots left.
//
// Status: 0 idle, 1 waiting for a point to aim at, 2 for an enemy; the ship's callback sets it
// (Battleship::UnitMenuCB), the map's taps read it. A press (MenuCallback) on a disabled or
// cooling weapon button does nothing and plays nothing. Otherwise a button not chosen yet is
// chosen (the others let go), the marker's ring turns red, its tag becomes the chosen launcher
// and the ship is called with it; the chosen one pressed again is let go, the ring turns white
// and the ship is called with none. Sound 19 either way. In script mode a press counts only
// when the script waits for the button with that tag: the cancel button whatever its state, a
// weapon button when it is enabled and not cooling down; the script resumes first, then the
// press is handled as above (a disabled cancel button then does nothing more).
//
// Touches: one by one at priority −(its z order), never swallowed (the buttons' own menu, at
// −128, takes theirs first). While the status is 1 a finger that comes down leaves
// "range_blue.png" under it, which follows it until it has moved more than 5 points from where it
// came down, or lifts.
//
// The ship is not retained: the battle map layer closes the menu in the frame the ship dies.

#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Core/Layer.h"

class Battleship;
class MapLayerHelper;
class UnitMenuButton;
class Vehicle;
namespace kv {
class Menu;
class Sprite;
class Touch;
}  // namespace kv

class UIUnitMenu : public kv::Layer {
 public:
  static constexpr int kTag = 100;
  static constexpr int kZ = 100;
  static constexpr float kHiddenY = -300;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr int kIdle = 0;
  static constexpr int kAimAtPoint = 1;
  static constexpr int kAimAtEnemy = 2;

  // A menu for the unit (its buttons call unit->*callback) on the layer at z 100, tag 100,
  // replacing the one there. nullptr without a layer or a unit.
  static UIUnitMenu* ShowMenu(MapLayerHelper* layer, Vehicle* unit, kv::SEL_MenuHandler callback);
  static void HideMenu(MapLayerHelper* layer);
  static UIUnitMenu* GetMenu(const MapLayerHelper* layer);

  static UIUnitMenu* create(Vehicle* unit, kv::SEL_MenuHandler callback);
  using kv::Layer::init;
  bool init(Vehicle* unit, kv::SEL_MenuHandler callback);

  Vehicle* GetUnit() const { return m_unit; }
  int GetStatus() const { return m_status; }
  void SetStatus(int status) { m_status = status; }
  // The launcher index of the chosen button, -1 for none.
  int GetLauncherIndex() const { return m_launcherIndex; }
  // Status 0, every button let go, no launcher chosen, the marker's ring white.
  void ResetButtonStatus();
  // Enables the button at that list position and disables the others.
  void SetEnableIndex(int index);
  // The strip between the last weapon button (the left edge with none) and the cancel button,
  // button height + 10 high, at the menu node's current y.
  kv::Rect GetSpaceRect() const;
  void MenuCallback(kv::Ref* sender);
  void CloseCallback(kv::Ref* sender) {}

  const std::vector<UnitMenuButton*>& GetButtons() const { return m_buttons; }
  UnitMenuButton* GetCancelButton() const { return m_cancel; }
  kv::Menu* GetMenuNode() const { return m_menu; }
  kv::Sprite* GetRangeMarker() const { return m_rangeMarker; }

  void onEnter() override;
  void update(float dt) override;
  void registerWithTouchDispatcher() override;
  bool onTouchBegan(kv::Touch* touch) override;
  void onTouchMoved(kv::Touch* touch) override;
  void onTouchEnded(kv::Touch* touch) override;
  void onTouchCancelled(kv::Touch* touch) override;

 private:
  void Build();
  void DropRangeMarker();

  Vehicle* m_unit = nullptr;
  Battleship* m_ship = nullptr;  // the unit as a ship, nullptr for another kind of unit
  kv::SEL_MenuHandler m_callback = nullptr;
  int m_status = kIdle;
  int m_launcherIndex = -1;
  kv::Menu* m_menu = nullptr;              // a child
  std::vector<UnitMenuButton*> m_buttons;  // the weapons, then cancel; children of m_menu
  UnitMenuButton* m_cancel = nullptr;
  kv::Sprite* m_rangeMarker = nullptr;  // a child while shown
  kv::Vec2 m_touchStart;
  kv::Size m_buttonSize;
  bool m_built = false;
};
