/*
 * Holds the state flags and event registrations that concrete controls build on. Each flag setter
 * calls needsLayout, where a subclass refreshes its look from getState. Whoever detects an event
 * calls sendActionsForControlEvents, which runs the matching handlers before it returns.
 */
#include "UI/Control.h"

#include "Core/Director.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"

namespace kv {

bool Control::init() {
  if (!Layer::init()) return false;
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Size());
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kDefaultTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  return true;
}

Control::~Control() = default;

void Control::setEnabled(bool enabled) {
  m_enabled = enabled;
  needsLayout();
}

void Control::setHighlighted(bool highlighted) {
  m_highlighted = highlighted;
  needsLayout();
}

void Control::setSelected(bool selected) {
  m_selected = selected;
  needsLayout();
}

ControlState Control::getState() const {
  // Several flags can be set at once and the first match wins: a selected control that is
  // highlighted reads Highlighted, and Selected again once the highlight ends.
  if (!m_enabled) return ControlState::Disabled;
  if (m_highlighted) return ControlState::Highlighted;
  if (m_selected) return ControlState::Selected;
  return ControlState::Normal;
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_CCControlHandler action, uint32_t events) {
  if (!target || !action || !events) return;
  // One entry per target and action pair: a repeated registration only widens its mask, so the
  // handler still runs once for each event bit.
  for (Invocation& inv : m_invocations) {
    if (inv.target.get() == target && inv.action == action) {
      inv.events |= events;
      return;
    }
  }
  m_invocations.push_back({RefPtr<Ref>(target), action, events});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_CCControlHandler action, uint32_t events) {
  for (size_t i = 0; i < m_invocations.size();) {
    Invocation& inv = m_invocations[i];
    const bool match = (!target || inv.target.get() == target) && (!action || inv.action == action);
    if (match) inv.events &= ~events;
    // erase moves the next entry into slot i, so i advances only when the entry stays. Removing
    // TouchUpInside from a mask of 0x21 leaves 0x01, and the entry is kept.
    if (inv.events == 0) {
      m_invocations.erase(m_invocations.begin() + static_cast<ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void Control::sendActionsForControlEvents(uint32_t events) {
  RefPtr<Control> self(this);
  // A copy: handlers may change the registrations (or remove this control) while it runs.
  const std::vector<Invocation> invocations = m_invocations;
  // Handlers get one bit at a time, lowest first. Shifting past bit 31 gives 0, which would pass
  // bit <= events, so the first test is what ends the loop for a mask with the top bit set.
  for (uint32_t bit = 1; bit != 0 && bit <= events; bit <<= 1) {
    if (!(events & bit)) continue;
    for (const Invocation& inv : invocations) {
      if (inv.events & bit) (inv.target.get()->*inv.action)(this, bit);
    }
  }
}

void Control::registerWithTouchDispatcher() {
  Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool Control::isTouchInside(Touch* touch) const {
  return Rect(Vec2(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch)) && touchIsUnclipped(this, touch);
}

void Control::cleanup() {
  m_invocations.clear();
  Layer::cleanup();
}

}  // namespace kv
