#pragma once
// What a desktop host reads from the mouse and the keyboard, as plain events, and the one mapping
// that turns them into the game's touches and keys. A window (SdlGLView) makes these events from
// the window system's; a recorded session (the desktop program's --input) makes the same events
// from its file, so both reach the game through the same code.
//
// Coordinates are window pixels, origin at the top-left. The mapping:
// - mouse buttons, motion and the wheel become touches as DesktopTouches describes, queued on the
//   view (which turns pixels into design points through the frame size and the no-border crop);
// - Escape or the Back key becomes the back key, F1 or the Menu key the menu key.

#include <vector>

#include "Platform/DesktopTouches.h"

namespace kv {

class GLView;

enum class HostInputKind { ButtonDown, ButtonUp, Motion, Wheel, Key, Cancel };
enum class HostKey { Escape, Back, F1, Menu };

struct HostInputEvent {
  HostInputKind kind = HostInputKind::Motion;
  float x = 0, y = 0;                      // ButtonDown, ButtonUp, Motion, Wheel
  MouseButton button = MouseButton::Left;  // ButtonDown, ButtonUp
  int notches = 0;                         // Wheel: positive = away from the user
  HostKey key = HostKey::Escape;           // Key
};

class DesktopInput {
 public:
  // The window's size in pixels (the mirror centre and the clamp of the touches).
  void setWindowSize(float width, float height) { m_touches.setWindowSize(width, height); }

  // Maps one event onto `view` (touches) and the director's keypad dispatcher (keys); both are
  // delivered at the start of the next frame. True when the event became touches or a key; false
  // for one the state ignores (motion with no button down, the other button mid-gesture, ...),
  // which a recording may leave out.
  bool apply(const HostInputEvent& event, GLView& view);

  bool isGestureActive() const { return m_touches.isGestureActive(); }

 private:
  DesktopTouches m_touches;
  std::vector<SyntheticTouch> m_out;
};

}  // namespace kv
