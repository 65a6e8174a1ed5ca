/*
 * Carries text, backspace and key events from the host to the one attached delegate. Host calls
 * append to m_queue, and dispatchQueuedEvents() hands each event to whichever delegate is attached
 * at that moment. The link runs both ways through setAttached(), so whichever side is destroyed
 * first clears the other's pointer.
 */
#include "Input/IMEDispatcher.h"

#include "Base/Log.h"
#include "Base/Ref.h"
#include "Base/Singleton.h"
#include "Base/Utf8.h"

namespace kv {

IMEDelegate::~IMEDelegate() {
  if (m_dispatcher) m_dispatcher->removeDelegate(this);
}

bool IMEDelegate::attachWithIME() {
  return IMEDispatcher::getInstance()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME() { return m_dispatcher && m_dispatcher->detachDelegateWithIME(this); }

IMEDispatcher* IMEDispatcher::getInstance() { return Singleton<IMEDispatcher>::getInstance(); }

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
  if (!delegate) return false;
  if (m_attached == delegate) return true;
  // Both vetoes are asked before this method changes anything, so a refusal from either side
  // leaves the current delegate attached.
  if (m_attached && !m_attached->canDetachWithIME()) return false;
  if (!delegate->canAttachWithIME()) return false;
  IMEDelegate* previous = m_attached;
  setAttached(delegate);
  // The callbacks run after the switch, so the previous delegate already finds the new one
  // attached.
  if (previous) previous->didDetachWithIME();
  delegate->didAttachWithIME();
  return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
  if (!delegate || m_attached != delegate) return false;
  if (!delegate->canDetachWithIME()) return false;
  setAttached(nullptr);
  delegate->didDetachWithIME();
  return true;
}

IMEDispatcher::~IMEDispatcher() { setAttached(nullptr); }

void IMEDispatcher::setAttached(IMEDelegate* delegate) {
  if (m_attached) m_attached->m_dispatcher = nullptr;
  m_attached = delegate;
  if (m_attached) m_attached->m_dispatcher = this;
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
  if (delegate && m_attached == delegate) setAttached(nullptr);
}

void IMEDispatcher::queueInsertText(const std::string& text) {
  if (text.empty()) return;
  if (!isValidUtf8(text)) {
    logWarning("IMEDispatcher: text input that is not valid UTF-8 was dropped");
    return;
  }
  m_queue.push_back({EventKind::Text, text, TextInputKey::Left});
}

void IMEDispatcher::queueDeleteBackward() {
  m_queue.push_back({EventKind::DeleteBackward, {}, TextInputKey::Left});
}

void IMEDispatcher::queueKey(TextInputKey key) { m_queue.push_back({EventKind::Key, {}, key}); }

void IMEDispatcher::dispatchQueuedEvents() {
  if (!m_delivering.empty()) return;  // called from inside a delegate: wait for the next frame
  // m_delivering is empty here, so the swap empties m_queue. Events queued from a callback land
  // there and wait for the next call, without disturbing this loop.
  std::swap(m_queue, m_delivering);
  for (const Event& e : m_delivering) {
    // Looked up per event: a delegate may detach itself (or attach another) from its callback.
    IMEDelegate* delegate = m_attached;
    // With nobody attached the event is dropped, not kept for a later delegate.
    if (!delegate) continue;
    RefPtr<Ref> keepAlive(dynamic_cast<Ref*>(delegate));
    switch (e.kind) {
      case EventKind::Text: delegate->insertText(e.text); break;
      case EventKind::DeleteBackward: delegate->deleteBackward(); break;
      case EventKind::Key: delegate->keyPressed(e.key); break;
    }
  }
  // Clearing also lifts the re-entry check at the top.
  m_delivering.clear();
}

}  // namespace kv
