#pragma once
// A non-blocking message box for the player ("The save data is corrupt. ...").
// The desktop window draws it over the game (UI/MessageBoxLayer.h), the phone shows it through its
// host; every call is also recorded, so headless runs and tests can check what the player would
// have been told.

#include <functional>
#include <string>
#include <vector>

namespace kv {

struct MessageBoxCall {
  std::string text;
  std::string title;
};

void messageBox(const std::string& text, const std::string& title);

// The platform's way of showing it; empty = only record (headless).
using MessageBoxHook = std::function<void(const std::string& text, const std::string& title)>;
void setMessageBoxHook(MessageBoxHook hook);

// Every call so far, oldest first (kept in every mode).
const std::vector<MessageBoxCall>& recordedMessageBoxes();
void clearRecordedMessageBoxes();

}  // namespace kv
