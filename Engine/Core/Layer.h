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

// Until the input dispatchers land on this branch (removed at the merge).
#if __has_include("Input/TouchDelegate.h")
#include "Input/KeypadDispatcher.h"
#include "Input/TouchDelegate.h"
#define KV_LAYER_BASES , public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate
#else
#define KV_LAYER_BASES
#endif

namespace kv {

enum class TouchMode {
  AllAtOnce,  // standard handler: every touch of an event together
  OneByOne,   // targeted handler: began claims a touch; only claimants see the rest
};

class Layer : public Node KV_LAYER_BASES {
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
  virtual bool onTouchBegan(Touch* touch) { return false; }
  virtual void onTouchMoved(Touch* touch) {}
  virtual void onTouchEnded(Touch* touch) {}
  virtual void onTouchCancelled(Touch* touch) {}
  // Standard handlers (all at once).
  virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
  virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
  virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}

  // --- Keypad ---
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return m_keypadEnabled; }
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}

 private:
  void unregisterTouch();

  TouchMode m_touchMode = TouchMode::AllAtOnce;
  int m_touchPriority = 0;
  bool m_swallowsTouches = true;
  bool m_touchEnabled = false;
  bool m_touchRegistered = false;
  bool m_keypadEnabled = false;
  bool m_keypadRegistered = false;
};

}  // namespace kv
