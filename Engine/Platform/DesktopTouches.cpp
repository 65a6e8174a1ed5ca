/*
 * Translates mouse buttons, motion and wheel into touch sequences appended to the caller's vector.
 * A button press opens a gesture and fixes its button; motion, release and cancel then act on that
 * gesture, using the last finite pointer position where needed.
 */
#include "Platform/DesktopTouches.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Wheel notches beyond this in one event are clamped: a runaway device must not flood the queue.
constexpr int kMaxNotchesPerEvent = 10;
bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
}  // namespace

void DesktopTouches::setWindowSize(float width, float height) {
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)) return;
  m_width = width;
  m_height = height;
}

void DesktopTouches::emitBoth(TouchPhase phase, float x, float y, std::vector<SyntheticTouch>& out) const {
  out.push_back({phase, 0, x, y});
  // Mirroring is through the window centre: in an 800 x 600 window a pointer at (300, 200) puts
  // touch 1 at (500, 400).
  if (m_button == MouseButton::Right) out.push_back({phase, 1, mirrorX(x), mirrorY(y)});
}

void DesktopTouches::buttonDown(MouseButton button, float x, float y, std::vector<SyntheticTouch>& out) {
  if (m_active || !finite(x, y)) return;
  m_active = true;
  m_button = button;
  m_lastX = x;
  m_lastY = y;
  emitBoth(TouchPhase::Began, x, y, out);
}

void DesktopTouches::buttonUp(MouseButton button, float x, float y, std::vector<SyntheticTouch>& out) {
  if (!m_active || button != m_button) return;
  // The release must still end the touches, so an unusable point is replaced by the last known
  // one.
  if (!finite(x, y)) {
    x = m_lastX;
    y = m_lastY;
  }
  m_active = false;
  emitBoth(TouchPhase::Ended, x, y, out);
}

void DesktopTouches::motion(float x, float y, std::vector<SyntheticTouch>& out) {
  if (!m_active || !finite(x, y)) return;
  if (x == m_lastX && y == m_lastY) return;
  m_lastX = x;
  m_lastY = y;
  emitBoth(TouchPhase::Moved, x, y, out);
}

// Each notch is a complete two-finger gesture. In an 800 x 600 window the fingers start 75 pixels
// either side of the centre and move to 93.75 for a positive notch or 60 for a negative one; three
// notches append 18 touches. Ids 0 and 1 are shared with the buttons, hence the m_active check.
void DesktopTouches::wheel(int notches, std::vector<SyntheticTouch>& out) {
  if (m_active || notches == 0 || m_width <= 0 || m_height <= 0) return;
  const int count = std::min(std::abs(notches), kMaxNotchesPerEvent);
  const float factor = notches > 0 ? kWheelPinchFactor : 1.0f / kWheelPinchFactor;
  const float cx = m_width / 2, cy = m_height / 2;
  const float start = std::min(m_width, m_height) / 8;
  const float end = start * factor;
  for (int i = 0; i < count; ++i) {
    out.push_back({TouchPhase::Began, 0, cx - start, cy});
    out.push_back({TouchPhase::Began, 1, cx + start, cy});
    out.push_back({TouchPhase::Moved, 0, cx - end, cy});
    out.push_back({TouchPhase::Moved, 1, cx + end, cy});
    out.push_back({TouchPhase::Ended, 0, cx - end, cy});
    out.push_back({TouchPhase::Ended, 1, cx + end, cy});
  }
}

void DesktopTouches::cancel(std::vector<SyntheticTouch>& out) {
  if (!m_active) return;
  m_active = false;
  emitBoth(TouchPhase::Cancelled, m_lastX, m_lastY, out);
}

}  // namespace kv
