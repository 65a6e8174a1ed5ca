/*
 * Builds the notice URL from two stored settings, checking each before it is joined in. An empty
 * host means no server and passes silently, while a bad scheme or host is logged; all three give
 * an empty string.
 */
#include "Net/UpdateServer.h"

#include <cctype>

#include "Assets/UserDefault.h"
#include "Base/Log.h"

namespace {

bool isValidHost(const std::string& hostPort) {
  const size_t colon = hostPort.find(':');
  // Without a colon find() gives npos, and substr(0, npos) takes the whole text as the host.
  const std::string host = hostPort.substr(0, colon);
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  for (unsigned char c : host) {
    if (!std::isalnum(c) && c != '-' && c != '.') return false;
  }
  if (colon == std::string::npos) return true;
  const std::string port = hostPort.substr(colon + 1);
  // With at most five digits stoi() cannot overflow: 99999 parses and then fails the range check.
  if (port.empty() || port.size() > 5) return false;
  for (unsigned char c : port) {
    if (!std::isdigit(c)) return false;
  }
  const int value = std::stoi(port);
  return value >= 1 && value <= 65535;
}

}  // namespace

std::string updateNoticeUrl() {
  kv::UserDefault* store = kv::UserDefault::getInstance();
  const std::string host = store->getStringForKey(UpdateServerKey::kHost, "");
  if (host.empty()) return {};
  const std::string scheme = store->getStringForKey(UpdateServerKey::kScheme, "http");
  if (scheme != "http" && scheme != "https") {
    kv::logWarning("settings: update server scheme is neither http nor https");
    return {};
  }
  if (!isValidHost(host)) {
    kv::logWarning("settings: update server host is not a valid host name");
    return {};
  }
  return scheme + "://" + host + kNoticePath;
}
