/*
 * Queues key presses and passes each one to the registered delegates. Removal marks an entry, and
 * marked entries are erased only outside a dispatch, so the index loop stays valid. Each queued
 * key gets its own dispatch, so a delegate added during one key receives the next, even within the
 * same batch.
 */
#include "Input/KeypadDispatcher.h"

#include <algorithm>

#include "Base/Log.h"
#include "Base/Ref.h"

namespace kv {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (!delegate || isRegistered(delegate)) return;
  if (!dynamic_cast<Ref*>(delegate)) {
    logError("KeypadDispatcher: a delegate must be a Ref; not registered");
    return;
  }
  // Appended past the count a running dispatch captured, so it waits for the next key.
  m_delegates.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  for (Entry& e : m_delegates) {
    if (e.delegate == delegate) e.removed = true;
  }
  compact();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
  // Marked entries do not count, so a delegate removed and added again during a dispatch gets a
  // new entry.
  return std::any_of(m_delegates.begin(), m_delegates.end(),
                     [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void KeypadDispatcher::queueKey(KeypadKey key) { m_queue.push_back(key); }

void KeypadDispatcher::dispatchQueuedEvents() {
  if (m_inDispatch) return;
  std::swap(m_queue, m_delivering);
  for (KeypadKey key : m_delivering) dispatch(key);
  m_delivering.clear();
}

void KeypadDispatcher::dispatch(KeypadKey key) {
  m_inDispatch = true;
  const size_t count = m_delegates.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_delegates[i].removed) continue;
    // Copied out because a callback that adds a delegate may reallocate m_delegates.
    KeypadDelegate* delegate = m_delegates[i].delegate;
    RefPtr<Ref> keepAlive(dynamic_cast<Ref*>(delegate));
    if (key == KeypadKey::Back) {
      delegate->keyBackClicked();
    } else {
      delegate->keyMenuClicked();
    }
  }
  m_inDispatch = false;
  compact();
}

void KeypadDispatcher::compact() {
  if (m_inDispatch) return;
  std::erase_if(m_delegates, [](const Entry& e) { return e.removed; });
}

}  // namespace kv
