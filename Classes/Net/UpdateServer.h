#pragma once
// Where the news notice comes from: the update server named by the settings store.

#include <string>

namespace UpdateServerKey {
constexpr const char* kScheme = "update-server-scheme";  // "http" (default) or "https"
constexpr const char* kHost = "update-server-host";      // host[:port]; default "": no server
}  // namespace UpdateServerKey

constexpr const char* kNoticePath = "/upload/korvane2_notice_gpen.doc";

// The notice URL, or "" when no valid server is set (the notice step is then skipped). The host
// must be a name or IPv4 address ([A-Za-z0-9.-], not starting with '-' or '.') with an optional
// port 1-65535; the scheme must be http or https. Anything else is logged and gives "".
std::string updateNoticeUrl();
