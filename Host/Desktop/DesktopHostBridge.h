#pragma once
// The desktop's stand-in for the phone host's device services (App/HostBridge.h).
//
// The tip dialog is drawn in the game as the phone draws its own: with no title it is the quit
// question the back key asks (OK ends the program, cancel closes it), with a title a notice (OK
// closes it). It is added over the running scene (z kDialogZ, so above the battle's menus and
// dialogs), one at a time: a second request while one is open is dropped. Under --trace each
// request is also a line, "tip: <title>: <text>". Mail and links are not opened on the desktop;
// the identifier is empty and the language is not simplified Chinese.

#include <functional>
#include <string>

#include "App/HostBridge.h"
#include "Base/Ref.h"

class UIConfirmMenu;

namespace kvhost {

class DesktopHostBridge : public HostBridge {
 public:
  static constexpr int kDialogZ = 1000;

  // `trace` gets the "tip: ..." lines; none without --trace.
  explicit DesktopHostBridge(std::function<void(const std::string&)> trace);
  ~DesktopHostBridge() override;

  void ShowTipDialog(const std::string& title, const std::string& text) override;
  void SendMail(const std::string&, const std::string&, const std::string&) override {}
  void OpenUrl(const std::string&) override {}
  bool IsSimpleChinese() override { return false; }
  std::string GetUDID() override { return ""; }

 private:
  class Receiver;
  std::function<void(const std::string&)> m_trace;
  kv::RefPtr<Receiver> m_receiver;
  kv::RefPtr<UIConfirmMenu> m_open;  // the dialog last shown, while it has a parent
};

}  // namespace kvhost
