#pragma once
// Mouse input turned into touches, for a desktop window. Coordinates are window pixels with the
// origin at the top-left (what the window system reports); GLView turns them into design points.
//
// - Left button: touch 0 follows the pointer while the button is down.
// - Right button: touch 0 at the pointer and touch 1 mirrored around the window centre, so a drag
//   pinches (towards or away from the centre) or rotates two fingers.
// - Wheel: one short pinch per notch around the window centre, spreading (zoom in) for a notch
//   away from the user and closing (zoom out) for a notch towards.
// One gesture at a time: while a button gesture is down, the other button and the wheel are
// ignored. cancel() ends whatever is down (focus lost, window hidden).

#include <vector>

#include "Input/Touch.h"

namespace kv {

struct SyntheticTouch {
  TouchPhase phase;
  int id;
  float x, y;
};

enum class MouseButton { Left, Right };

class DesktopTouches {
 public:
  // How much one wheel notch multiplies the distance between the two fingers (they start an
  // eighth of the window's shorter side either side of the centre).
  static constexpr float kWheelPinchFactor = 1.25f;

  // Non-positive or non-finite sizes are ignored (the mirror centre stays where it was).
  void setWindowSize(float width, float height);

  // Each call appends the touches it produces to `out`, in order.
  void buttonDown(MouseButton button, float x, float y, std::vector<SyntheticTouch>& out);
  void buttonUp(MouseButton button, float x, float y, std::vector<SyntheticTouch>& out);
  void motion(float x, float y, std::vector<SyntheticTouch>& out);
  // Positive = notches away from the user.
  void wheel(int notches, std::vector<SyntheticTouch>& out);
  void cancel(std::vector<SyntheticTouch>& out);

  bool isGestureActive() const { return m_active; }

 private:
  float mirrorX(float x) const { return m_width - x; }
  float mirrorY(float y) const { return m_height - y; }
  void emitBoth(TouchPhase phase, float x, float y, std::vector<SyntheticTouch>& out) const;

  float m_width = 0, m_height = 0;
  bool m_active = false;
  MouseButton m_button = MouseButton::Left;
  float m_lastX = 0, m_lastY = 0;
};

}  // namespace kv
