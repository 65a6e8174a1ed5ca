#pragma once
// The credits screen: the roll (CreditAutoScrollLayer) over a dimmed screen, with a button
// that goes back to the main menu.
//
// Built when it enters (once), on the visible area: a black layer at alpha 128; the roll of
// (visible width, visible height × 0.8) at (0, visible height × 0.2); a dark button (192 × 70,
// text 2096 at size 24, tag kBackTag) at (visible width / 2, visible height × 0.1). The button
// clicks and opens the main menu, told that a save exists unless the options reset the game
// before coming here.

#include "Core/Layer.h"
#include "UI/Control.h"

namespace kv {
class ControlButton;
class Scene;
}  // namespace kv
class CreditAutoScrollLayer;

class UICreditMenu : public kv::Layer {
 public:
  static constexpr int kBackTag = 0;
  static constexpr int kBackText = 2096;

  // A scene holding the credits; resetDone: the options reset the progress on the way here.
  static kv::Scene* scene(bool resetDone);
  // The same under the name the system uses.
  static kv::Scene* secne(bool resetDone) { return scene(resetDone); }
  static UICreditMenu* create(bool resetDone);
  using kv::Layer::init;
  bool init(bool resetDone);
  void onEnter() override;

  void menuCallback(kv::Ref* sender, uint32_t controlEvent);

  bool IsResetDone() const { return m_resetDone; }
  CreditAutoScrollLayer* GetRoll() const { return m_roll; }
  kv::ControlButton* GetBackButton() const { return m_back; }

 private:
  bool m_resetDone = false;
  bool m_built = false;
  CreditAutoScrollLayer* m_roll = nullptr;  // children
  kv::ControlButton* m_back = nullptr;
};
