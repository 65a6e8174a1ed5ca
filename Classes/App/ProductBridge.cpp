// The bodies of the menus' calls into the host (Menu/ProductSettings.h).
#include <string>

#include "App/CUtility.h"
#include "Base/Log.h"
#include "Battle/BattleTrace.h"
#include "Menu/ProductSettings.h"

// Logs and traces the address before handing over to CUtility, so the request is on record
// whatever the host then does with it; the body itself is left out of both.
void SendProductMail(const std::string& body) {
  kv::log("bridge: mail %s", kSupportMailAddress);
  BattleTrace(std::string("bridge: mail ") + kSupportMailAddress);
  CUtility::ShowMailSendView(kSupportMailAddress, kSupportMailSubject, "", body);
}

void OpenProductPage(const std::string& url) {
  kv::log("bridge: open-url %s", url.c_str());
  BattleTrace("bridge: open-url " + url);
  CUtility::OpenUrl(url);
}
