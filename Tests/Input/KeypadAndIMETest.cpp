/*
 * Checks that keys and typed text queued on the keypad and IME dispatchers wait for
 * dispatchQueuedEvents and then arrive in queue order. Recording delegates append what they
 * receive to a log or a string, which the tests compare with an expected sequence. The keypad test
 * edits the delegate list from inside a callback. The IME tests move the single attachment between
 * fields and follow text that is malformed or has no receiver.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/Ref.h"
#include "Input/IMEDispatcher.h"
#include "Input/KeypadDispatcher.h"

namespace {

// The log is held by reference, so several delegates write one common sequence that shows the
// order between them. It must outlive them.
struct Keys : kv::Ref, kv::KeypadDelegate {
  Keys(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void keyBackClicked() override {
    log.push_back(name + ":back");
    if (onBack) onBack();
  }
  void keyMenuClicked() override { log.push_back(name + ":menu"); }
  std::vector<std::string>& log;
  std::string name;
  std::function<void()> onBack;
};

TEST(KeypadDispatcher, QueuedKeysReachEveryDelegateInOrderAndChangesWait) {
  std::vector<std::string> log;
  kv::KeypadDispatcher d;
  Keys a(log, "a"), b(log, "b"), c(log, "c");
  d.addDelegate(&a);
  d.addDelegate(&b);
  d.addDelegate(&a);  // twice: still once
  a.onBack = [&] {
    d.removeDelegate(&b);  // not called for this key any more
    d.addDelegate(&c);     // joins for the next key
  };
  d.queueKey(kv::KeypadKey::Back);
  EXPECT_TRUE(log.empty());
  d.dispatchQueuedEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a:back"}));
  log.clear();
  // Without the hook the list stays as the first key left it: b gone, c added after a. Each key
  // reaches both delegates before the next key starts.
  a.onBack = nullptr;
  d.queueKey(kv::KeypadKey::Menu);
  d.queueKey(kv::KeypadKey::Back);
  d.dispatchQueuedEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a:menu", "c:menu", "a:back", "c:back"}));
  EXPECT_FALSE(d.isRegistered(&b));
}

struct Field : kv::Ref, kv::IMEDelegate {
  bool canAttachWithIME() override { return allowAttach; }
  bool canDetachWithIME() override { return allowDetach; }
  void didAttachWithIME() override { ++attached; }
  void didDetachWithIME() override { ++detached; }
  void insertText(const std::string& t) override { text += t; }
  void deleteBackward() override {
    // Removes one byte, not one character, which is enough for the ASCII text deleted here.
    // pop_back on an empty string would be undefined.
    if (!text.empty()) text.pop_back();
  }
  std::string getContentText() override { return text; }
  // Keys go into the same string as the text, so one comparison covers their relative order. Left,
  // with value 0, becomes "<0>".
  void keyPressed(kv::TextInputKey key) override { text += "<" + std::to_string(int(key)) + ">"; }
  bool allowAttach = true;
  bool allowDetach = true;
  int attached = 0;
  int detached = 0;
  std::string text;
};

TEST(IMEDispatcher, OnlyTheAttachedDelegateGetsQueuedText) {
  kv::IMEDispatcher ime;
  Field first, second;
  EXPECT_TRUE(ime.attachDelegateWithIME(&first));
  EXPECT_TRUE(ime.isKeyboardOpen());
  ime.queueInsertText("ab");
  ime.queueDeleteBackward();
  ime.queueInsertText("\n");
  EXPECT_EQ(first.text, "");  // waits for the dispatch
  ime.dispatchQueuedEvents();
  EXPECT_EQ(first.text, "a\n");

  EXPECT_TRUE(ime.attachDelegateWithIME(&second));  // takes over: the first is told
  EXPECT_EQ(first.detached, 1);
  ime.queueInsertText("z");
  ime.dispatchQueuedEvents();
  EXPECT_EQ(second.text, "z");
  EXPECT_EQ(first.text, "a\n");

  second.allowDetach = false;
  // A delegate that refuses to detach blocks a takeover as well as a direct detach, so second is
  // still attached when it agrees below.
  EXPECT_FALSE(ime.attachDelegateWithIME(&first));
  EXPECT_FALSE(ime.detachDelegateWithIME(&second));
  second.allowDetach = true;
  EXPECT_TRUE(second.detachWithIME());
  EXPECT_FALSE(ime.isKeyboardOpen());
  ime.queueInsertText("lost");
  ime.dispatchQueuedEvents();  // nobody attached: dropped
  EXPECT_EQ(second.text, "z");
}

TEST(IMEDispatcher, KeyEventsArriveInQueueOrderAmongTheText) {
  kv::IMEDispatcher ime;
  Field field;
  ime.queueKey(kv::TextInputKey::Tab);  // nobody attached: dropped
  ime.dispatchQueuedEvents();
  ASSERT_TRUE(ime.attachDelegateWithIME(&field));
  ime.queueInsertText("a");
  ime.queueKey(kv::TextInputKey::Left);
  ime.queueInsertText("b");
  ime.queueKey(kv::TextInputKey::Right);
  ime.queueKey(kv::TextInputKey::Up);
  ime.queueKey(kv::TextInputKey::Down);
  ime.queueKey(kv::TextInputKey::Tab);
  ime.dispatchQueuedEvents();
  // Also pins the enumerator values: Left, Right, Up, Down and Tab are 0 to 4.
  EXPECT_EQ(field.text, "a<0>b<1><2><3><4>");
}

TEST(IMEDispatcher, RefusalsAndBadTextAndDyingDelegates) {
  kv::IMEDispatcher ime;
  Field shy;
  shy.allowAttach = false;
  EXPECT_FALSE(ime.attachDelegateWithIME(&shy));
  EXPECT_FALSE(ime.attachDelegateWithIME(nullptr));

  Field field;
  ime.attachDelegateWithIME(&field);
  // Each string is malformed UTF-8 and is dropped whole: the fourth starts with a valid "a", yet
  // no "a" reaches the field.
  for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "a\xe2\x82", "\xf4\x90\x80\x80"}) ime.queueInsertText(bad);
  ime.queueInsertText("\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\xa2");  // é € ship
  ime.dispatchQueuedEvents();
  EXPECT_EQ(field.text, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\xa2");

  {
    // Takes the attachment over from field, then dies with "x" still queued. The dispatch must not
    // call the dead object.
    Field gone;
    ime.attachDelegateWithIME(&gone);
    ime.queueInsertText("x");
  }  // destroyed while attached
  ime.dispatchQueuedEvents();
  EXPECT_EQ(ime.getAttachedDelegate(), nullptr);
}

}  // namespace
