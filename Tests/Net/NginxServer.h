#pragma once
// A real nginx on a free 127.0.0.1 port, run from a temporary folder as a plain child process
// (no daemon, no master process, every path inside the folder). Tests and benchmarks download from
// it; nothing listens beyond loopback.
//
// Locations:
//   /files/<name>   files written with writeFile (ranges answered with 206); each answer carries
//                   an ETag and a Last-Modified date
//   /slow/<name>    the same files, sent at about 16 KiB/s
//   /dated/<name>, /dated-slow/<name>   the same two, with a Last-Modified date and no ETag
//   /error500       always 500
//   /loop           redirects to itself
//   /redirect       302 to /files/small.bin
//   /echo           200 "ok"; the access log records the query and the request body
// The access log has one line per request: method, URI, status, "Range header", "body",
// "If-Range header".

#include <sys/types.h>

#include <string>

class NginxServer {
 public:
  NginxServer() = default;
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;
  // Stops nginx and removes its folder.
  ~NginxServer();

  // false when nginx is missing or does not come up; why() tells the reason.
  bool start();
  void stop();

  const std::string& why() const { return m_why; }
  int port() const { return m_port; }
  std::string url(const std::string& path) const;
  // Writes www/files/<name> (served under /files/ and /slow/).
  void writeFile(const std::string& name, const std::string& bytes) const;
  // Writes a new version of a file: its date (and so its ETag) differs from the old version's
  // even when both are written within one second.
  void writeNewVersion(const std::string& name, const std::string& bytes) const;
  std::string accessLog() const;
  // nginx logs a request only after it has answered, so a client may finish first: waits up to
  // a few seconds for text to appear in the access log.
  bool logContains(const std::string& text) const;
  const std::string& folder() const { return m_folder; }

 private:
  bool launch();

  std::string m_folder;
  std::string m_why;
  int m_port = 0;
  pid_t m_pid = -1;
};

// Reads a whole file; empty when it cannot be read.
std::string readWholeFile(const std::string& path);
// Bytes that differ at every offset a few bytes apart, so a misplaced chunk is always seen.
std::string patternBytes(size_t size, unsigned seed);
// A fresh folder under the system's temporary folder; "" on failure.
std::string makeTempFolder(const char* tag);
// A port that was free a moment ago on 127.0.0.1.
int pickFreePort();
