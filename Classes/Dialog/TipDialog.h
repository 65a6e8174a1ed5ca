#pragma once
// The platform's tip dialog: the phone host's own prompt (the exit question the back key asks in
// a battle and on the round map). The shell passes it to the installed host bridge
// (App/HostBridge.h); with none installed (tests) nothing is shown. The desktop program installs
// one that draws the dialog in the game (Host/Desktop/DesktopHostBridge.h). Declared here so
// the screens that ask it need not include the shell; the body lives in App/CUtility.cpp.

#include <string>

void showTipDialog(const std::string& title, const std::string& text);
