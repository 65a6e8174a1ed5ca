#pragma once
// The receiver of download events. Every callback runs on the main thread from the per-frame
// dispatcher (tasks of the synchronous mode call back on the thread that created them).
//
// Per task a receiver sees exactly one downloadStart and then exactly one final event: downloadData
// followed by downloadFinish (memory tasks; file tasks get only downloadFinish), downloadError or
// downloadCancel. The one exception is a task removed by id before it left the queue: it sees its
// start and nothing more. A receiver that is destroyed detaches itself from every task first, so no
// event ever reaches a dead receiver.

#include <cstddef>
#include <string>

class MoxDownloadNotice {
 public:
  MoxDownloadNotice() = default;
  MoxDownloadNotice(const MoxDownloadNotice&) = delete;
  MoxDownloadNotice& operator=(const MoxDownloadNotice&) = delete;
  virtual ~MoxDownloadNotice();

  // code: an HTTP status of 300 or more, or a libcurl result code (see errorString).
  virtual void downloadError(int id, int code) {}
  virtual void downloadStart(int id) {}
  virtual void downloadFinish(int id) {}
  virtual void downloadCancel(int id) {}
  virtual void downloadPause(int id) {}
  virtual void downloadResume(int id) {}
  // total is 0 until the server announces the size; both include a resumed file's existing bytes.
  virtual void downloadProgress(int id, double received, double total) {}
  // The whole body of a memory task. The bytes belong to the task and stay valid only during the
  // call: copy what you keep.
  virtual void downloadData(int id, const char* buffer, size_t size) {}

  // Text of an error code: libcurl's text below 92, else "http <code> ,<reason phrase>".
  static std::string errorString(int code);
};
