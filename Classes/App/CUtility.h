#pragma once
// The core's calls into the host (mail, links, script detection, device identifier). Each one is
// a thin pass-through to the installed HostBridge; with none installed, nothing happens and the
// results are "" and false.

#include <string>

#include "Dialog/TipDialog.h"  // showTipDialog, the host's tip or exit prompt

class CUtility {
 public:
  // The body is not passed: the host composes its own.
  static void ShowMailSendView(const std::string& address, const std::string& subject, const std::string& cc,
                               const std::string& body);
  static void OpenUrl(const std::string& url);
  static bool IsSimpleChinese();
  static std::string GetUDID();
};
