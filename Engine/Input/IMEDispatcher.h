#pragma once
// Text input. One delegate at a time is attached to the input method (the soft keyboard on the
// phone, text-input events on the desktop); queued text goes to it at the start of the frame.
// Desktop mapping: Return → "\n", Backspace → deleteBackward, and the arrow keys and Tab as key
// events (a soft keyboard has none; fields that do not want them ignore them). A delegate that is a
// Ref is retained while it is called; a delegate that is destroyed while attached detaches itself.

#include <string>
#include <vector>

namespace kv {

class IMEDispatcher;

// The editing keys a hardware keyboard adds to text input.
enum class TextInputKey { Left, Right, Up, Down, Tab };

class IMEDelegate {
 public:
  virtual ~IMEDelegate();

  // Attaches to the process's dispatcher and opens the keyboard; false when refused.
  virtual bool attachWithIME();
  virtual bool detachWithIME();

  virtual bool canAttachWithIME() { return true; }
  virtual bool canDetachWithIME() { return true; }
  virtual void didAttachWithIME() {}
  virtual void didDetachWithIME() {}
  virtual void insertText(const std::string& text) { (void)text; }
  virtual void deleteBackward() {}
  virtual void keyPressed(TextInputKey key) { (void)key; }
  virtual std::string getContentText() { return {}; }

 private:
  friend class IMEDispatcher;
  IMEDispatcher* m_dispatcher = nullptr;  // the dispatcher this delegate is attached to
};

class IMEDispatcher {
 public:
  // The dispatcher the host's text input goes to (the director hands out the same one).
  static IMEDispatcher* getInstance();

  IMEDispatcher() = default;
  ~IMEDispatcher();
  IMEDispatcher(const IMEDispatcher&) = delete;
  IMEDispatcher& operator=(const IMEDispatcher&) = delete;

  // True when the delegate is (now) attached. Attaching detaches the previous one first.
  bool attachDelegateWithIME(IMEDelegate* delegate);
  bool detachDelegateWithIME(IMEDelegate* delegate);
  // Forgets a delegate that is going away (no callbacks).
  void removeDelegate(IMEDelegate* delegate);
  IMEDelegate* getAttachedDelegate() const { return m_attached; }
  // Whether the soft keyboard is open (the host shows it; tests read it).
  bool isKeyboardOpen() const { return m_attached != nullptr; }

  // Host side. Text must be valid UTF-8; other bytes are dropped with a log line.
  void queueInsertText(const std::string& text);
  void queueDeleteBackward();
  void queueKey(TextInputKey key);
  void dispatchQueuedEvents();

 private:
  enum class EventKind { Text, DeleteBackward, Key };
  struct Event {
    EventKind kind;
    std::string text;
    TextInputKey key;
  };

  void setAttached(IMEDelegate* delegate);

  IMEDelegate* m_attached = nullptr;
  std::vector<Event> m_queue;
  std::vector<Event> m_delivering;
};

}  // namespace kv
