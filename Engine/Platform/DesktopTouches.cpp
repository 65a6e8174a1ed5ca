/*
 * Keeps a small state machine for one mouse gesture and appends the touches it implies to the
 * caller's list. buttonDown() opens the gesture and records its button and position, motion()
 * moves it, and buttonUp() or cancel() closes it. All four emit through emitBoth(), which adds the
 * second finger for the right button. wheel() stands apart: it emits whole pinches at once and
 * leaves the gesture state untouched.
 */
#include "Platform/DesktopTouches.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
}  // namespace

void DesktopTouches::setWindowSize(float width, float height) {
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)) return;
  m_width = width;
  m_height = height;
}

void DesktopTouches::clampToWindow(float& x, float& y) const {
  if (m_width <= 0 || m_height <= 0) return;  // no size yet: nothing to clamp to
  x = std::clamp(x, 0.0f, m_width);
  y = std::clamp(y, 0.0f, m_height);
}

void DesktopTouches::emitBoth(TouchPhase phase, float x, float y,
                              std::vector<SyntheticTouch>& out) const {
  // The phase changes before either push, so both fingers end the same way.
  if (m_button == MouseButton::Right && phase == TouchPhase::Ended) phase = TouchPhase::Cancelled;
  out.push_back({phase, 0, x, y});
  if (m_button == MouseButton::Right) out.push_back({phase, 1, mirrorX(x), mirrorY(y)});
}

bool DesktopTouches::buttonDown(MouseButton button, float x, float y,
                                std::vector<SyntheticTouch>& out) {
  if (m_active || !finite(x, y)) return false;
  clampToWindow(x, y);
  m_active = true;
  m_button = button;
  m_lastX = x;
  m_lastY = y;
  emitBoth(TouchPhase::Began, x, y, out);
  return true;
}

bool DesktopTouches::buttonUp(MouseButton button, float x, float y,
                              std::vector<SyntheticTouch>& out) {
  if (!m_active || button != m_button) return false;
  if (finite(x, y)) {
    clampToWindow(x, y);
  } else {
    // A release with an unusable position must still end the gesture, so it lifts at the last
    // known point.
    x = m_lastX;
    y = m_lastY;
  }
  m_active = false;
  emitBoth(TouchPhase::Ended, x, y, out);
  return true;
}

bool DesktopTouches::motion(float x, float y, std::vector<SyntheticTouch>& out) {
  if (!m_active || !finite(x, y)) return false;
  clampToWindow(x, y);
  // Compared after clamping, so a pointer moving further outside the same edge emits nothing.
  if (x == m_lastX && y == m_lastY) return false;
  m_lastX = x;
  m_lastY = y;
  emitBoth(TouchPhase::Moved, x, y, out);
  return true;
}

bool DesktopTouches::wheel(int notches, float x, float y, std::vector<SyntheticTouch>& out) {
  if (m_active || notches == 0 || m_width <= 0 || m_height <= 0 || !finite(x, y)) return false;
  clampToWindow(x, y);
  const int count = std::min(std::abs(notches), kMaxNotchesPerEvent);
  const float ratio = notches > 0 ? kWheelPinchIn : kWheelPinchOut;
  // In an 800x600 window start is 75; a notch away ends at 93.75, a notch towards at 56.25.
  const float start = std::min(m_width, m_height) / 8;
  const float end = start * ratio;
  for (int i = 0; i < count; ++i) {
    out.push_back({TouchPhase::Began, 0, x - start, y});
    out.push_back({TouchPhase::Began, 1, x + start, y});
    out.push_back({TouchPhase::Moved, 0, x - end, y});
    out.push_back({TouchPhase::Moved, 1, x + end, y});
    out.push_back({TouchPhase::Cancelled, 0, x - end, y});
    out.push_back({TouchPhase::Cancelled, 1, x + end, y});
  }
  return true;
}

bool DesktopTouches::cancel(std::vector<SyntheticTouch>& out) {
  if (!m_active) return false;
  m_active = false;
  emitBoth(TouchPhase::Cancelled, m_lastX, m_lastY, out);
  return true;
}

}  // namespace kv
