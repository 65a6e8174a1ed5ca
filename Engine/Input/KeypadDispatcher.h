#pragma once
// The phone's Back and Menu keys (Escape and F1 on the desktop). The host queues key presses;
// dispatchQueuedEvents() calls every registered delegate in registration order.
// Changes during a dispatch take effect after it; a removed delegate is not called again.
// Every delegate must also be a Ref; it is retained while it is being called.

#include <vector>

namespace kv {

class Ref;

enum class KeypadKey { Back, Menu };

class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
 public:
  KeypadDispatcher() = default;
  KeypadDispatcher(const KeypadDispatcher&) = delete;
  KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  bool isRegistered(const KeypadDelegate* delegate) const;

  void queueKey(KeypadKey key);
  void dispatchQueuedEvents();

 private:
  struct Entry {
    KeypadDelegate* delegate;
    bool removed;
  };
  void dispatch(KeypadKey key);
  void compact();

  std::vector<Entry> m_delegates;  // registration order
  std::vector<KeypadKey> m_queue;
  std::vector<KeypadKey> m_delivering;
  bool m_inDispatch = false;
};

}  // namespace kv
