/*
 * Combines a title node and one background sprite per state into a pressable button. Accepted
 * changes to its parts, sizes or state end in needsLayout, the one place that works out the size,
 * centres the children, picks the visible background and colours the title. The touch handlers
 * follow a single finger from onTouchBegan to its lift or cancel, updating the highlight before
 * they send the matching event.
 */
#include "UI/ControlButton.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Input/Touch.h"
#include "Sprites/Scale9Sprite.h"
#include "Text/LabelTTF.h"

namespace kv {

namespace {

constexpr int kBackgroundZ = -1;
constexpr int kTitleZ = 1;

}  // namespace

ControlButton* ControlButton::create() { return createAutoreleased<ControlButton>(); }

ControlButton* ControlButton::create(Scale9Sprite* background) { return create(nullptr, background); }

ControlButton* ControlButton::create(Node* title, Scale9Sprite* background) {
  ControlButton* b = createAutoreleased<ControlButton>();
  if (b && !b->initWithTitleAndBackground(title, background)) return nullptr;
  return b;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
  return create(LabelTTF::create(title, fontName, fontSize), nullptr);
}

bool ControlButton::initWithTitleAndBackground(Node* title, Scale9Sprite* background) {
  if (!Control::init()) return false;
  if (title) setTitleLabel(title);
  if (background) setBackgroundSpriteForState(background, ControlState::Normal);
  // With neither part given, no setter has laid the button out yet.
  needsLayout();
  return true;
}

ControlButton::~ControlButton() = default;

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* background, ControlState state) {
  // Checked before the old sprite is removed, so a refused call leaves the state as it was. It
  // also means one sprite cannot serve two states.
  if (background && background->getParent()) {
    logError("ControlButton: background already has a parent; ignored");
    return;
  }
  auto it = m_backgrounds.find(state);
  if (it != m_backgrounds.end()) {
    // The map holds plain pointers to children, so the child and its entry must go together or the
    // entry could dangle.
    removeChild(it->second, true);
    m_backgrounds.erase(it);
  }
  if (background) {
    m_backgrounds[state] = background;
    addChild(background, kBackgroundZ);
  }
  needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
  auto it = m_backgrounds.find(state);
  return it == m_backgrounds.end() ? nullptr : it->second;
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
  Scale9Sprite* s = getBackgroundSpriteForState(getState());
  return s ? s : getBackgroundSpriteForState(ControlState::Normal);
}

void ControlButton::setTitleLabel(Node* title) {
  if (title == m_title) return;
  if (title && title->getParent()) {
    logError("ControlButton: title already has a parent; ignored");
    return;
  }
  if (m_title) removeChild(m_title, true);
  m_title = title;
  if (title) addChild(title, kTitleZ);
  needsLayout();
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
  m_titleColors[state] = color;
  needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
  // NaN compares false with everything, so only isfinite stops it. Zero is accepted: if either
  // side is 0, needsLayout ignores the preferred size.
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) {
    logError("ControlButton: preferred size %g x %g refused", size.width, size.height);
    return;
  }
  m_preferredSize = size;
  needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
  m_adjustBackground = adjust;
  needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
  if (!std::isfinite(horizontal) || !std::isfinite(vertical) || horizontal < 0 || vertical < 0) {
    logError("ControlButton: margins %g, %g refused", horizontal, vertical);
    return;
  }
  m_marginH = horizontal, m_marginV = vertical;
  needsLayout();
}

void ControlButton::needsLayout() {
  Size titleSize;
  if (m_title) {
    const Size s = m_title->getContentSize();
    // A negative scale mirrors the title but it still takes up room, hence fabs.
    titleSize = {s.width * std::fabs(m_title->getScaleX()), s.height * std::fabs(m_title->getScaleY())};
  }
  Size size;
  // The normal background is measured whichever one is on show, so a change of state alone does
  // not switch the size to another sprite's.
  Scale9Sprite* normal = getBackgroundSpriteForState(ControlState::Normal);
  if (m_preferredSize.width > 0 && m_preferredSize.height > 0) {
    size = m_preferredSize;
  } else if (m_adjustBackground || !normal) {
    // A 100 x 20 title with the default margins gives 148 x 44.
    size = {titleSize.width + 2 * m_marginH, titleSize.height + 2 * m_marginV};
  } else {
    size = normal->getContentSize();
  }
  setContentSize(size);
  const Vec2 centre(size.width / 2, size.height / 2);

  Scale9Sprite* shown = getBackgroundSprite();
  for (auto& [state, bg] : m_backgrounds) {
    bg->setPreferredSize(size);
    bg->setPosition(centre);
    bg->setVisible(bg == shown);
  }
  if (m_title) {
    m_title->setPosition(centre);
    auto it = m_titleColors.find(getState());
    // A state without a colour borrows the normal one; with neither, the title keeps its current
    // colour.
    if (it == m_titleColors.end()) it = m_titleColors.find(ControlState::Normal);
    if (it != m_titleColors.end()) m_title->setColor(it->second);
  }
}

bool ControlButton::onTouchBegan(Touch* touch) {
  // While one finger holds the button, a second touch is refused.
  if (m_pushed || !acceptsTouches(this) || !isTouchInside(touch)) return false;
  // Set before the event goes out: a handler may remove the button, and onExit then resets the
  // press. Setting it afterwards would leave the button pushed and refusing touches.
  m_pushed = true;
  m_touchId = touch->getID();
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
  return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
  if (!m_pushed || touch->getID() != m_touchId) return;
  // The finger stays tracked but sends nothing. If the button is enabled and visible again before
  // the lift, the next move inside sends TouchDragEnter.
  if (!isEnabled() || !isVisible()) {
    setHighlighted(false);
    return;
  }
  const bool inside = isTouchInside(touch);
  // The highlight doubles as the memory of whether the finger was inside at the last move, which
  // tells an enter or exit from a plain drag.
  if (inside && !isHighlighted()) {
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDragEnter);
  } else if (inside) {
    sendActionsForControlEvents(ControlEvent::TouchDragInside);
  } else if (isHighlighted()) {
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchDragExit);
  } else {
    sendActionsForControlEvents(ControlEvent::TouchDragOutside);
  }
}

void ControlButton::onTouchEnded(Touch* touch) {
  if (!m_pushed || touch->getID() != m_touchId) return;
  // The press is released before the check below, so a button disabled under the finger does not
  // stay pushed or highlighted.
  m_pushed = false;
  setHighlighted(false);
  // Disabled or hidden while the finger was down: the press does not count.
  if (!acceptsTouches(this)) return;
  sendActionsForControlEvents(isTouchInside(touch) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch* touch) {
  if (!m_pushed || touch->getID() != m_touchId) return;
  m_pushed = false;
  setHighlighted(false);
  // Unlike a lift, a cancel is reported even when the button no longer accepts touches.
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void ControlButton::onExit() {
  // Leaving in mid-press sends no event. Without this reset onTouchBegan would refuse touches
  // after the button comes back.
  m_pushed = false;
  setHighlighted(false);
  Control::onExit();
}

}  // namespace kv
