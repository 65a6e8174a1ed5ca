#pragma once
// The build bar: along the bottom of the screen while no ship is selected, one BuyUnitButton per
// ship the player may buy in this battle (MapLayerHelper::GetBuyableShips, in that order; an id
// listed twice gets the first one's button only, as buttons are found by their tag). Pressing a
// button arms the placement of its ship; the battle map layer places it on the next water tap.
//
// Built when it first enters: a menu node at (0, −300) holding the k-th button at
// (w ÷ 2 + 5 + k × (w + 5), h ÷ 2 + 5), sliding to (0, 0) over 0.5 s. It observes "UpdateBuyUnit"
// (RefreshButtonEnable) from entering to leaving. Each frame every button shows the battle's
// cool-down of its ship (MapLayerHelper::GetShipCoolDown); the bar keeps none of its own, so a
// cool-down runs on while the bar is hidden and stands still while the map is paused.
//
// The battle map layer owns the bar (its child at z 50) and must outlive it: neither the layer
// nor the callback's target is retained.

#include <vector>

#include "Base/Geometry.h"
#include "Base/Selectors.h"
#include "Core/Layer.h"

class BuyUnitButton;
class MapLayerHelper;
namespace kv {
class Menu;
}

class UIBuyUnitMenu : public kv::Layer {
 public:
  static constexpr float kHiddenY = -300;
  static constexpr float kSlideSeconds = 0.5f;

  static UIBuyUnitMenu* create(MapLayerHelper* layer);
  using kv::Layer::init;
  bool init(MapLayerHelper* layer);

  // The receiver of the choices: called with the button chosen, or nullptr when the chosen one
  // is pressed again.
  void SetCallBackFunc(kv::Ref* target, kv::SEL_MenuHandler callback);
  // Each button is enabled exactly when the coins reach its cost and the ship limit leaves room.
  void RefreshButtonEnable(kv::Ref* sender);
  // Unselects every button.
  void ResetButton();
  // Shows the ship's cool-down on its button at once (the purchase's frame shows a full bar).
  void SetFreeze(int shipId);
  // Slides the menu node in from y −300 over 0.5 s.
  void Show();
  // Stops the slide, puts the node at y −300 and hides it.
  void Hide();
  bool IsShown() const;
  // The strip of the bar right of the last button: x its right edge (0 with none), as wide as the
  // rest of the screen, button height + 10 high, at the menu node's current y.
  kv::Rect GetSpaceRect() const;
  // A press, when a callback is set: a button that is enabled and not cooling down is chosen
  // (every other unselected) or, when chosen already, let go; sound 19 either way. Any other
  // press does nothing and plays nothing. In script mode only the button the script waits for
  // (its request to press the button tagged with its target id) takes a press, when it is enabled
  // and not cooling down: the script resumes, then the press goes on as above.
  void MenuCallback(kv::Ref* sender);

  BuyUnitButton* GetButton(int shipId) const;
  const std::vector<BuyUnitButton*>& GetButtons() const { return m_buttons; }
  kv::Menu* GetMenuNode() const { return m_menu; }

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  void Build();

  MapLayerHelper* m_layer = nullptr;
  kv::Ref* m_target = nullptr;
  kv::SEL_MenuHandler m_callback = nullptr;
  kv::Menu* m_menu = nullptr;             // a child
  std::vector<BuyUnitButton*> m_buttons;  // children of the menu node
  kv::Size m_buttonSize;
  bool m_built = false;
};
