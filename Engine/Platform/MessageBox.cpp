/*
 * Logs and records each player message, then passes it to the hook if one is set, so an empty hook
 * still leaves a record.
 */
#include "Platform/MessageBox.h"

#include "Base/Log.h"

namespace kv {
namespace {

MessageBoxHook& hook() {
  static MessageBoxHook h;
  return h;
}

std::vector<MessageBoxCall>& records() {
  static std::vector<MessageBoxCall> r;
  return r;
}

}  // namespace

void messageBox(const std::string& text, const std::string& title) {
  log("message box [%s] %s", title.c_str(), text.c_str());
  records().push_back({text, title});
  // An empty std::function tests false; calling it would throw.
  if (hook()) hook()(text, title);
}

void setMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

const std::vector<MessageBoxCall>& recordedMessageBoxes() { return records(); }

void clearRecordedMessageBoxes() { records().clear(); }

}  // namespace kv
