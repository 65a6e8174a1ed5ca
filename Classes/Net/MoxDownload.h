#pragma once
// The download manager's front end: HTTP transfers into memory or into a file, reported to a
// MoxDownloadNotice on the main thread once per frame.
//
// Three ways to run a task:
//   0 (MoxThreadMulti): on the one shared transfer thread, through one libcurl multi handle. Tasks
//      queued within 0.2 s of each other start together.
//   1 (MoxThreadAlone): on a thread of the task's own.
//   2 (MoxThreadSync): on the calling thread; the call returns after the final event, which (like
//      the start) reaches the receiver on that thread.
// Events of modes 0 and 1 are delivered by the dispatcher (DownloadPerform, stepped every frame).
//
// A file task downloads into "<path>.part" and renames it to path when the transfer succeeds;
// beside the part, "<path>.part.validator" names the version of the file it came from (the first
// answer's strong ETag, else its Last-Modified date). A ".part" left by an earlier attempt is
// resumed with a range request and that validator in If-Range: a 206 answer for exactly that
// range, running to the end of a file of known size, is appended; a 200 answer (the server's file
// is no longer that version, or it ignores ranges) rewrites the file from the start; a 416 (the
// range cannot be served) starts the whole file again; any other status of 300 or more writes
// nothing. A part without a validator is started again. A memory task collects the body in a
// buffer of its own, at most its memory limit, and hands it over in downloadData.
//
// Everything here is main-thread API except mode 2 and removeTask(id), which other threads may use.

#include <cstddef>
#include <string>

#include "Net/DownloadSettings.h"

class MoxDownloadNotice;
class DownloadPerform;

enum MoxDownloadThread { MoxThreadMulti = 0, MoxThreadAlone = 1, MoxThreadSync = 2 };

// Extra request data. kind 1: data is appended to the URL as its query (characters that could end
// the query, such as '#', blanks or control bytes, are percent-encoded; pass the rest already
// encoded); kind 2: data is sent as the body of a POST. Any other kind sends a plain GET.
struct MoxAccessData {
  int kind = 0;
  std::string data;
};

class MoxDownload {
 public:
  // Global libcurl set-up and the queues; true when the network is ready (also when it already was).
  // Opening the net also loads the settings from the settings store (readDownloadSettings) and
  // schedules the dispatcher on the director's scheduler, so events arrive in stepFrame.
  static bool initNet();
  // Unschedules the dispatcher, stops every task, joins the transfer threads, then ends the global
  // libcurl set-up. Tasks still running get no further events. Safe to call when not
  // initialised, and from a receiver.
  static void closeNet();
  static bool isNetInitialised();

  // Each returns the new task's id, or -1 when url is empty, the net is not initialised or the
  // mode is unknown. memoryLimit 0 means the settings' memoryLimitBytes.
  static int addTask2Mem(const std::string& url, MoxDownloadNotice* notice, int mode,
                         size_t memoryLimit = 0);
  static int addAccessTask2Mem(const std::string& url, const MoxAccessData& access,
                               MoxDownloadNotice* notice, int mode, size_t memoryLimit = 0);
  // path must be non-empty; its folder must exist.
  static int addTask2File(const std::string& url, const std::string& path,
                          MoxDownloadNotice* notice, int mode);
  static int addAccessTask2File(const std::string& url, const std::string& path,
                                const MoxAccessData& access, MoxDownloadNotice* notice, int mode);

  // Stops the task with that id wherever it is. A task still waiting to start is deleted after one
  // notification step (its receiver sees the start and nothing more); a started one ends with
  // downloadCancel once its transfer has stopped.
  static void removeTask(int id);
  // Detaches notice from every task of every mode and stops those tasks; no event reaches notice
  // afterwards. The receiver's destructor does this itself.
  static void removeTask(MoxDownloadNotice* notice);
  // Gives the task with that id a new receiver (nullptr: none); false when no such task exists.
  static bool replaceTaskNotice(int id, MoxDownloadNotice* notice);
  // The id the next task will receive.
  static int nextTaskIDX();
  // Dispatches pending events now: one dispatcher step with elapsed time 0.
  static void check();

  // Pausing is not supported: these do nothing and isPause() is always false.
  static void pause() {}
  static void resume() {}
  static void stop() {}
  static bool isPause() { return false; }

  // Limits for tasks created from now on (until the net is opened again).
  static void setSettings(const DownloadSettings& settings);
  static DownloadSettings settings();

  // The per-frame dispatcher; nullptr while the net is not initialised.
  static DownloadPerform* dispatcher();
};
