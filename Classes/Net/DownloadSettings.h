#pragma once
// Limits every transfer of the download manager runs under. The defaults suit the phone; tests
// shorten the timeouts. A task takes a copy when it is created, so a change affects later tasks only.

#include <cstddef>

struct DownloadSettings {
  // Establishing the connection (libcurl's own default is 300 s, far too long for a loading step).
  long connectTimeoutSeconds = 10;
  // The whole transfer; 0 means no limit.
  long timeoutSeconds = 600;
  // A transfer slower than lowSpeedLimitBytes per second for lowSpeedTimeSeconds fails.
  long lowSpeedLimitBytes = 1;
  long lowSpeedTimeSeconds = 10;
  // Redirects followed before the transfer fails (a redirect loop ends here).
  long maxRedirects = 5;
  // Largest body a memory task accepts when its creator names no limit of its own.
  size_t memoryLimitBytes = 16u * 1024u * 1024u;
};

// Keys of the settings store that override the defaults above (read when the net opens).
namespace DownloadSettingsKey {
constexpr const char* kConnectTimeout = "download-connect-timeout";  // seconds, 1..300
constexpr const char* kTimeout = "download-timeout";                 // seconds, 0 (none)..86400
constexpr const char* kLowSpeedLimit = "download-low-speed-limit";   // bytes per second, 0 (off)..1048576
constexpr const char* kLowSpeedTime = "download-low-speed-time";     // seconds, 1..600
constexpr const char* kMaxRedirects = "download-max-redirects";      // 0..20
constexpr const char* kMemoryLimit = "download-memory-limit";        // bytes, 1..1073741824
}  // namespace DownloadSettingsKey

// The defaults with every valid value found in the settings store applied; a value outside its
// range is logged and ignored.
DownloadSettings readDownloadSettings();
