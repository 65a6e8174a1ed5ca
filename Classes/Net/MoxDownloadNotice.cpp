#include "Net/MoxDownloadNotice.h"

#include <curl/curl.h>

#include <cstdio>

#include "Net/HttpStatus.h"
#include "Net/MoxDownload.h"

MoxDownloadNotice::~MoxDownloadNotice() { MoxDownload::removeTask(this); }

std::string MoxDownloadNotice::errorString(int code) {
  // A negative code is no libcurl result; CURL_LAST gives libcurl's "unknown error" text.
  if (code < 0) return curl_easy_strerror(CURL_LAST);
  if (code < 92) return curl_easy_strerror(static_cast<CURLcode>(code));
  char text[160];
  std::snprintf(text, sizeof text, "http %d ,%s", code, httpReasonPhrase(code));
  return text;
}
