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
