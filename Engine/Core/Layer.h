#pragma once
// A full-window node that can take touches and the back/menu keys.
//
// Placed by its bottom-left corner (it ignores its anchor for positioning), sized to the window.
// Touch: while touch is enabled the layer is registered with the touch dispatcher from its onEnter
// (before its children enter, so children registering at the same priority are asked first) until
// its onExit; toggling it while running registers or unregisters at once. registration goes
// through the virtual registerWithTouchDispatcher(), which games override to choose priority and
// swallowing themselves. Keypad: the same for the back and menu keys.

#include <vector>

#include "Core/Node.h"
#include "Input/KeypadDispatcher.h"
#include "Input/TouchDelegate.h"

namespace kv {

enum class TouchMode {
  AllAtOnce,  // standard handler: every touch of an event together
  OneByOne,   // targeted handler: began claims a touch; only claimants see the rest
};

class Layer : public Node,
              public TargetedTouchDelegate,
              public StandardTouchDelegate,
              public KeypadDelegate {
 public:
  static Layer* create();
  bool init() override;
  ~Layer() override;

  void onEnter() override;
  void onExit() override;

  // --- Touch ---
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  // Changing the mode, priority or swallowing of a registered layer re-registers it.
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return m_touchMode; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return m_touchPriority; }
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return m_swallowsTouches; }
  // Registers this layer in its mode with its priority and swallowing.
  virtual void registerWithTouchDispatcher();

  // Targeted handlers (one-by-one). Returning true from began claims the touch.
  bool onTouchBegan(Touch* touch) override { return false; }
  void onTouchMoved(Touch* touch) override {}
  void onTouchEnded(Touch* touch) override {}
  void onTouchCancelled(Touch* touch) override {}
  // Standard handlers (all at once).
  void onTouchesBegan(const std::vector<Touch*>& touches) override {}
  void onTouchesMoved(const std::vector<Touch*>& touches) override {}
  void onTouchesEnded(const std::vector<Touch*>& touches) override {}
  void onTouchesCancelled(const std::vector<Touch*>& touches) override {}

  // --- Keypad ---
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return m_keypadEnabled; }
  void keyBackClicked() override {}
  void keyMenuClicked() override {}

 private:
  void unregisterTouch();
  void reregister();

  TouchMode m_touchMode = TouchMode::AllAtOnce;
  int m_touchPriority = 0;
  bool m_swallowsTouches = true;
  bool m_touchEnabled = false;
  bool m_touchRegistered = false;
  bool m_keypadEnabled = false;
  bool m_keypadRegistered = false;
};

}  // namespace kv
