#include "Input/IMEDispatcher.h"

#include "Base/Log.h"
#include "Base/Ref.h"
#include "Base/Singleton.h"

namespace kv {

namespace {

// Strict UTF-8 check: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUtf8(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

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
  if (m_attached && !m_attached->canDetachWithIME()) return false;
  if (!delegate->canAttachWithIME()) return false;
  IMEDelegate* previous = m_attached;
  setAttached(delegate);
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
  m_queue.push_back({false, text});
}

void IMEDispatcher::queueDeleteBackward() { m_queue.push_back({true, {}}); }

void IMEDispatcher::dispatchQueuedEvents() {
  if (!m_delivering.empty()) return;  // called from inside a delegate: wait for the next frame
  std::swap(m_queue, m_delivering);
  for (const Event& e : m_delivering) {
    // Looked up per event: a delegate may detach itself (or attach another) from its callback.
    IMEDelegate* delegate = m_attached;
    if (!delegate) continue;
    RefPtr<Ref> keepAlive(dynamic_cast<Ref*>(delegate));
    if (e.deleteBackward) {
      delegate->deleteBackward();
    } else {
      delegate->insertText(e.text);
    }
  }
  m_delivering.clear();
}

}  // namespace kv
