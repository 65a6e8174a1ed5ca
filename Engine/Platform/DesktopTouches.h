#pragma once
// Mouse input turned into touches, for a desktop window. Coordinates are window pixels with the
// origin at the top-left (what the window system reports); GLView turns them into design points.
// A pointer outside the window (a drag that left it) counts as being on the window's edge, as a
// finger cannot leave the screen.
//
// - Left button: touch 0 follows the pointer while the button is down, and lifts with it.
// - Right button: touch 0 at the pointer and touch 1 mirrored around the window centre, so a drag
//   pinches (towards or away from the centre) or rotates two fingers.
// - Wheel: one two-finger pinch per notch, centred on the pointer: the fingers start an eighth of
//   the window's shorter side either side of it and spread to kWheelPinchIn times that distance
//   (a notch away from the user) or close to kWheelPinchOut times it (towards).
// Both two-finger gestures end as a cancel, never as a lift: a pinch made with the mouse never
// presses a button or taps the map, wherever its fingers lie.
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
  // The finger distance of one wheel notch at its end ÷ at its start. The battle map zooms by
  // (ratio − 1) × 0.2, so a notch is ±0.05 of zoom.
  static constexpr float kWheelPinchIn = 1.25f;
  static constexpr float kWheelPinchOut = 0.75f;
  // Notches beyond this in one event are dropped: a runaway device must not flood the queue.
  static constexpr int kMaxNotchesPerEvent = 10;

  // Non-positive or non-finite sizes are ignored (the mirror centre stays where it was).
  void setWindowSize(float width, float height);

  // Each call appends the touches it produces to `out`, in order, and returns whether it made
  // any (false for a call the state ignores).
  bool buttonDown(MouseButton button, float x, float y, std::vector<SyntheticTouch>& out);
  bool buttonUp(MouseButton button, float x, float y, std::vector<SyntheticTouch>& out);
  bool motion(float x, float y, std::vector<SyntheticTouch>& out);
  // Positive = notches away from the user; (x, y) is the pointer.
  bool wheel(int notches, float x, float y, std::vector<SyntheticTouch>& out);
  bool cancel(std::vector<SyntheticTouch>& out);

  bool isGestureActive() const { return m_active; }

 private:
  float mirrorX(float x) const { return m_width - x; }
  float mirrorY(float y) const { return m_height - y; }
  void clampToWindow(float& x, float& y) const;
  void emitBoth(TouchPhase phase, float x, float y, std::vector<SyntheticTouch>& out) const;

  float m_width = 0, m_height = 0;
  bool m_active = false;
  MouseButton m_button = MouseButton::Left;
  float m_lastX = 0, m_lastY = 0;
};

}  // namespace kv
