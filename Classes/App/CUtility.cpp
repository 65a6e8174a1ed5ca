/*
 * Hands each request to the host bridge, which is looked up again on every call and never kept
 * here. A bridge installed later is therefore picked up at once, while requests made before that
 * are dropped, not queued.
 */
#include "App/CUtility.h"

#include "App/HostBridge.h"

void CUtility::ShowMailSendView(const std::string& address, const std::string& subject, const std::string& cc,
                                const std::string& /*body*/) {
  if (HostBridge* bridge = GetHostBridge()) bridge->SendMail(address, subject, cc);
}

void CUtility::OpenUrl(const std::string& url) {
  if (HostBridge* bridge = GetHostBridge()) bridge->OpenUrl(url);
}

bool CUtility::IsSimpleChinese() {
  HostBridge* bridge = GetHostBridge();
  return bridge && bridge->IsSimpleChinese();
}

std::string CUtility::GetUDID() {
  HostBridge* bridge = GetHostBridge();
  return bridge ? bridge->GetUDID() : std::string();
}

void showTipDialog(const std::string& title, const std::string& text) {
  if (HostBridge* bridge = GetHostBridge()) bridge->ShowTipDialog(title, text);
}
