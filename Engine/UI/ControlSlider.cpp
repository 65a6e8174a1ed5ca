/*
 * Turns a touch position or a value set in code into one stored number, shown as a cropped fill
 * and a moved thumb. Both routes meet in setValue, which clamps, stores and lays out before it
 * sends ValueChanged, so a handler sees sprites that already match the value. One finger is
 * followed by its id from begin to end or cancel, and other touches are ignored meanwhile.
 * initWithSprites has to succeed before the touch methods run, because they use the three sprites
 * without a null check.
 */
#include "UI/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Input/Touch.h"
#include "Sprites/Sprite.h"

namespace kv {

namespace {

// The file is tried first, so it wins over a sprite frame of the same name.
Sprite* spriteNamed(const std::string& name) {
  if (Sprite* s = Sprite::create(name)) return s;
  return Sprite::createWithSpriteFrameName(name);
}

}  // namespace

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
  return create(spriteNamed(backgroundFile), spriteNamed(progressFile), spriteNamed(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
  auto* slider = new ControlSlider();
  if (!slider->initWithSprites(background, progress, thumb)) {
    delete slider;
    return nullptr;
  }
  slider->autorelease();
  return slider;
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
  if (!background || !progress || !thumb) {
    logError("ControlSlider: track, fill and thumb are all needed");
    return false;
  }
  // Parents are checked before a member is stored or a child added, so a refused sprite stays
  // where it was.
  if (background->getParent() || progress->getParent() || thumb->getParent()) {
    logError("ControlSlider: an image already has a parent");
    return false;
  }
  if (!Control::init()) return false;
  m_background = background;
  m_progress = progress;
  m_thumb = thumb;
  // needsLayout overwrites the sprite's own texture rectangle, so the full one is kept here.
  // Cropping the already cropped one would shrink the fill further at each layout.
  m_progressRect = progress->getTextureRect();
  m_progressRotated = progress->isTextureRectRotated();
  const Size track = background->getContentSize();
  const Size thumbSize = thumb->getContentSize();
  // A 200 x 10 track with a 30 x 30 thumb gives 200 x 30. The thumb's width is left out, so at
  // either end half of it lies outside the content rectangle.
  setContentSize({track.width, std::max(track.height, thumbSize.height)});
  addChild(background, 0);
  addChild(progress, 1);
  addChild(thumb, 2);
  background->setAnchorPoint({0.5f, 0.5f});
  progress->setAnchorPoint({0, 0.5f});
  thumb->setAnchorPoint({0.5f, 0.5f});
  needsLayout();
  return true;
}

ControlSlider::~ControlSlider() = default;

void ControlSlider::setValue(float value) {
  if (!std::isfinite(value)) {
    logError("ControlSlider: value is not a number; ignored");
    return;
  }
  // Clamping comes before the comparison, so pushing past an end already reached sends nothing: in
  // 0 to 1 with the value at 1, a 5 becomes 1 and returns.
  value = std::min(m_maximum, std::max(m_minimum, value));
  if (value == m_value) return;
  m_value = value;
  needsLayout();
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void ControlSlider::setMinimumValue(float minimum) {
  if (!std::isfinite(minimum) || minimum >= m_maximum) {
    logError("ControlSlider: minimum %g refused (maximum %g)", minimum, m_maximum);
    return;
  }
  // The new minimum must be stored first, because setValue clamps against it.
  m_minimum = minimum;
  if (m_value < m_minimum) setValue(m_minimum);
  // Needed even when the value stays, since its share of the range changes: 0.5 in 0 to 1 is half
  // way, but in 0.25 to 1 it is a third.
  needsLayout();
}

void ControlSlider::setMaximumValue(float maximum) {
  if (!std::isfinite(maximum) || maximum <= m_minimum) {
    logError("ControlSlider: maximum %g refused (minimum %g)", maximum, m_minimum);
    return;
  }
  m_maximum = maximum;
  if (m_value > m_maximum) setValue(m_maximum);
  needsLayout();
}

void ControlSlider::needsLayout() {
  if (!m_background) return;
  const Size size = getContentSize();
  // The range setters keep the maximum above the minimum, so the divisor is not zero. A value of
  // 2.5 in 0 to 10 gives 0.25: a 200 wide fill is cropped to 50 and the thumb sits 50 along a 200
  // wide track.
  const float fraction = (m_value - m_minimum) / (m_maximum - m_minimum);
  const float trackWidth = m_background->getContentSize().width;
  const float left = (size.width - trackWidth) / 2;
  m_background->setPosition(size.width / 2, size.height / 2);
  const Size fill(m_progressRect.size.width * fraction, m_progressRect.size.height);
  m_progress->setTextureRect(Rect(m_progressRect.origin, fill), m_progressRotated, fill);
  m_progress->setPosition(left, size.height / 2);
  m_thumb->setPosition(left + trackWidth * fraction, size.height / 2);
  const uint8_t shade = isEnabled() ? 255 : 128;
  m_thumb->setColor({shade, shade, shade});
}

float ControlSlider::valueForTouch(Touch* touch) const {
  const float width = m_background->getContentSize().width;
  const float left = (getContentSize().width - width) / 2;
  const float x = convertTouchToNodeSpace(touch).x - left;
  // The reverse of the thumb placement in needsLayout, held to the track's ends; a track without
  // width yields the minimum instead of dividing by zero.
  const float fraction = width > 0 ? std::min(1.0f, std::max(0.0f, x / width)) : 0;
  return m_minimum + fraction * (m_maximum - m_minimum);
}

bool ControlSlider::onTouchBegan(Touch* touch) {
  if (m_tracking || !acceptsTouches(this)) return false;
  const Vec2 p = convertTouchToNodeSpace(touch);
  const float halfThumb = m_thumb->getContentSize().width / 2;
  // Widened by half a thumb on both sides, so the thumb can still be grabbed at the minimum and
  // maximum.
  const Rect area(-halfThumb, 0, getContentSize().width + 2 * halfThumb, getContentSize().height);
  if (!area.containsPoint(p) || !touchIsUnclipped(this, touch)) return false;
  m_tracking = true;
  m_touchId = touch->getID();
  setHighlighted(true);
  setValue(valueForTouch(touch));
  return true;
}

void ControlSlider::onTouchMoved(Touch* touch) {
  if (!m_tracking || touch->getID() != m_touchId || !acceptsTouches(this)) return;
  setValue(valueForTouch(touch));
}

void ControlSlider::onTouchEnded(Touch* touch) {
  if (!m_tracking || touch->getID() != m_touchId) return;
  // Tracking ends even if the slider was disabled during the drag; only the final value is then
  // skipped.
  m_tracking = false;
  setHighlighted(false);
  if (acceptsTouches(this)) setValue(valueForTouch(touch));
}

void ControlSlider::onTouchCancelled(Touch* touch) {
  if (!m_tracking || touch->getID() != m_touchId) return;
  // The value stays where the last move put it; a cancel does not restore the one from before the
  // touch.
  m_tracking = false;
  setHighlighted(false);
}

void ControlSlider::onExit() {
  // A flag left set would make onTouchBegan refuse touches after the slider returns to a scene.
  m_tracking = false;
  Control::onExit();
}

}  // namespace kv
