/*
 * Turns one host event into calls on the view or the keypad queue. Mouse events go through
 * m_touches, which appends touches to m_out, and the loop at the end hands them to the view in
 * that order. Keys skip the touch path and return early.
 */
#include "Platform/DesktopInput.h"

#include "Core/Director.h"
#include "Core/GLView.h"
#include "Input/KeypadDispatcher.h"

namespace kv {

bool DesktopInput::apply(const HostInputEvent& event, GLView& view) {
  // m_out is a member reused between events, so without this clear the previous event's touches
  // would be sent again.
  m_out.clear();
  bool mapped = false;
  switch (event.kind) {
    case HostInputKind::ButtonDown:
      mapped = m_touches.buttonDown(event.button, event.x, event.y, m_out);
      break;
    case HostInputKind::ButtonUp:
      mapped = m_touches.buttonUp(event.button, event.x, event.y, m_out);
      break;
    case HostInputKind::Motion: mapped = m_touches.motion(event.x, event.y, m_out); break;
    case HostInputKind::Wheel:
      mapped = m_touches.wheel(event.notches, event.x, event.y, m_out);
      break;
    case HostInputKind::Cancel: mapped = m_touches.cancel(m_out); break;
    case HostInputKind::Key: {
      // Two keys map to each side: F1 and Menu both fall through to Menu.
      const bool back = event.key == HostKey::Escape || event.key == HostKey::Back;
      Director::getInstance()->getKeypadDispatcher()->queueKey(back ? KeypadKey::Back
                                                                    : KeypadKey::Menu);
      return true;
    }
  }
  for (const SyntheticTouch& t : m_out) {
    switch (t.phase) {
      case TouchPhase::Began: view.handleTouchBegan(t.id, t.x, t.y); break;
      case TouchPhase::Moved: view.handleTouchMoved(t.id, t.x, t.y); break;
      case TouchPhase::Ended: view.handleTouchEnded(t.id, t.x, t.y); break;
      case TouchPhase::Cancelled: view.handleTouchCancelled(t.id, t.x, t.y); break;
    }
  }
  return mapped;
}

}  // namespace kv
