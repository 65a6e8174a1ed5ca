#pragma once
// The base of touch controls (buttons, sliders): state, touch registration and events.
//
// A control registers a swallowing targeted handler at its touch priority (−128 until changed)
// while it is running, and takes a touch only while it and every ancestor are visible and
// enabled (acceptsTouches). Anchor (0.5, 0.5), positioned by the anchor like any node.
//
// Events are sent to every (target, action) registered for them, in registration order. Targets
// are retained while registered; the control and the targets stay alive through the calls, and
// a handler may remove the control or change the registrations (changes apply from the next
// event). Cleanup (removal with cleanup) drops every registration, so a layer that handles its
// own buttons is not kept alive by them.

#include <cstdint>
#include <vector>

#include "Core/Layer.h"
#include "UI/Enablable.h"

namespace kv {

class Control;

namespace ControlEvent {
constexpr uint32_t TouchDown = 1 << 0;         // a touch began inside
constexpr uint32_t TouchDragInside = 1 << 1;   // moved while inside
constexpr uint32_t TouchDragOutside = 1 << 2;  // moved while outside
constexpr uint32_t TouchDragEnter = 1 << 3;    // moved from outside to inside
constexpr uint32_t TouchDragExit = 1 << 4;     // moved from inside to outside
constexpr uint32_t TouchUpInside = 1 << 5;     // lifted inside
constexpr uint32_t TouchUpOutside = 1 << 6;    // lifted outside
constexpr uint32_t TouchCancel = 1 << 7;       // the system cancelled the touch
constexpr uint32_t ValueChanged = 1 << 8;      // a slider's value changed
}  // namespace ControlEvent

using SEL_CCControlHandler = void (Ref::*)(Ref* sender, uint32_t controlEvent);

}  // namespace kv

#define cccontrol_selector(_SELECTOR) static_cast<kv::SEL_CCControlHandler>(&_SELECTOR)

namespace kv {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Control : public Layer, public Enablable {
 public:
  static constexpr int kDefaultTouchPriority = -128;

  bool init() override;
  ~Control() override;

  virtual void setEnabled(bool enabled);
  bool isEnabled() const override { return m_enabled; }
  virtual void setHighlighted(bool highlighted);
  bool isHighlighted() const { return m_highlighted; }
  virtual void setSelected(bool selected);
  bool isSelected() const { return m_selected; }
  ControlState getState() const;

  void addTargetWithActionForControlEvents(Ref* target, SEL_CCControlHandler action, uint32_t events);
  void removeTargetWithActionForControlEvents(Ref* target, SEL_CCControlHandler action, uint32_t events);
  void sendActionsForControlEvents(uint32_t events);

  void registerWithTouchDispatcher() override;
  // The touch lies inside the control's content rectangle, where no clipping scroll view hides it.
  bool isTouchInside(Touch* touch) const;
  void cleanup() override;

 protected:
  // State changed: subclasses refresh their look.
  virtual void needsLayout() {}

 private:
  struct Invocation {
    RefPtr<Ref> target;
    SEL_CCControlHandler action;
    uint32_t events;
  };
  std::vector<Invocation> m_invocations;
  bool m_enabled = true;
  bool m_highlighted = false;
  bool m_selected = false;
};

}  // namespace kv
