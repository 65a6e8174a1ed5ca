#pragma once
// One download: what was asked for, the transfer's progress and result, and the events still due
// to its receiver.
//
// Two sides touch a task. The transfer side (the thread running the transfer) owns the libcurl
// handle and the target file; the main side (the dispatcher) reads the progress and sends the
// events. Everything both sides use is guarded by the task's mutex, and the transfer side ends
// with finishTransfer(), which publishes the result as its last access: a task whose transfer has
// ended (isEnded) is never touched by a transfer thread again and may be deleted.

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Net/DownloadSettings.h"
#include "Net/HttpHeaders.h"

class MoxDownloadNotice;
class DownloadTask;

struct DownloadRequest {
  std::string url;       // with the query of access kind 1 already appended
  std::string filePath;  // file tasks: the final target
  bool toMemory = false;
  int accessKind = 0;    // 2: accessData is a POST body
  std::string accessData;
  int mode = 0;          // MoxDownloadThread
  size_t memoryLimit = 0;
  DownloadSettings settings;
};

// One event for a receiver, collected under the task's lock and delivered after every lock has
// been released.
struct DownloadEvent {
  enum Kind { Start, Progress, Data, Finish, Error, Cancel };
  std::shared_ptr<DownloadTask> task;
  Kind kind = Start;
  int code = 0;
  double received = 0;
  double total = 0;
};

// Calls the receivers in order. Each event goes to the notice its task has at the moment of the
// call, so a receiver detached by an earlier callback of the same batch gets nothing more.
void deliverEvents(const std::vector<DownloadEvent>& events);

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
 public:
  DownloadTask(int id, DownloadRequest request, MoxDownloadNotice* notice);
  // Joins the task's own thread (mode 1), which has ended or is about to.
  ~DownloadTask() { joinOwnThread(); }
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  int id() const { return m_id; }
  const DownloadRequest& request() const { return m_request; }

  // ---- transfer side ----
  // Creates the easy handle and opens the target. false: the transfer cannot run, and the task
  // has already ended with an error (downloadError(2) when no handle could be made).
  bool prepare();
  CURL* handle() const { return m_curl; }
  // Closes the target (renaming a complete file into place), releases the handle and publishes
  // result and status together. The last thing the transfer side does with the task.
  void finishTransfer(CURLcode result);
  // Runs the transfer on the calling thread (modes 1 and 2); its result.
  CURLcode perform();
  // After a transfer ended: when it was a resume the server refused (416), drops the part and
  // readies the handle to download the whole file again (once). true: run the handle again.
  bool restartFresh(CURLcode result);
  // Body of a mode-1 thread: prepare, perform, finish.
  void runTransfer();
  // Starts the mode-1 thread; false (and the task ended with downloadError(2)) when that fails.
  bool startOwnThread();
  // Waits for the mode-1 thread to end (nothing when there is none or when called on it).
  void joinOwnThread();

  // ---- main side ----
  // Asks the transfer to end: no further data is accepted once this returns, and a transfer
  // blocked waiting for data ends within about a second. The receiver gets downloadCancel.
  void stop();
  bool isStopping() const;
  bool isEnded() const;
  MoxDownloadNotice* notice() const;
  void setNotice(MoxDownloadNotice* notice);
  // One dispatcher step: appends the events now due. true once the final event has been
  // collected; the task is then done and can be dropped.
  bool collectEvents(std::vector<DownloadEvent>& events);
  // A stopped task that was never handed to a transfer: it has ended, and its steps deliver only
  // a still pending start (no cancel).
  void abandon();
  bool isAbandoned() const;
  // The body of a memory task; read only after the transfer has ended.
  const std::string& data() const { return m_buffer; }

 private:
  enum State { Running = 0, Stopping = 2, Done = 3 };
  enum class Sink { Undecided, Discard, Keep };

  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  static size_t onWrite(char* data, size_t size, size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  bool beginBodyLocked();
  // Appends body bytes to the target; false (with m_failure set when it says more) on failure.
  bool storeLocked(const char* data, size_t n);
  bool openTarget();
  bool setOptions();
  CURLcode closeTarget(CURLcode result, long status);
  std::string partPath() const { return m_request.filePath + ".part"; }
  std::string validatorPath() const { return m_request.filePath + ".part.validator"; }

  const int m_id;
  const DownloadRequest m_request;

  mutable std::mutex m_mutex;
  // Guarded by m_mutex.
  MoxDownloadNotice* m_notice;
  State m_state = Running;
  bool m_startPending = true;
  bool m_ended = false;
  bool m_abandoned = false;
  int m_result = -1;
  long m_responseCode = 0;
  int64_t m_received = 0;
  int64_t m_total = 0;
  std::string m_buffer;
  Sink m_sink = Sink::Undecided;
  CURLcode m_failure = CURLE_OK;  // why a callback aborted the transfer
  // Of the current response: its entity tag and Last-Modified date, "" when it has none.
  std::string m_etag;
  std::string m_lastModified;

  // Transfer side only.
  CURL* m_curl = nullptr;
  int m_file = -1;  // the open ".part" file
  int64_t m_resumeOffset = 0;
  curl_slist* m_requestHeaders = nullptr;  // a resume's If-Range
  ContentRange m_range;  // of the current response; first -1 when it has none
  std::thread m_thread;
};
