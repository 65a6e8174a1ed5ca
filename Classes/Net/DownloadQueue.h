#pragma once
// The task queues. Download_t keeps the waiting list (tasks not yet handed to a transfer) and the
// active list (tasks started and not yet finally reported), each under its own mutex, and runs
// the dispatcher step over the active list. Download_Alone starts a thread per task;
// Download_Multi (DownloadMulti.h) feeds the shared transfer thread.
//
// Receivers are never called with a list mutex held: a step collects the events under the locks,
// releases them, delivers, and only then drops the finished tasks (so removeTask and
// replaceTaskNotice still reach a task whose last events are being delivered). A receiver may
// therefore call any MoxDownload operation, closeNet included.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Net/DownloadTask.h"

class Download_t {
 public:
  using TaskPtr = std::shared_ptr<DownloadTask>;
  using Match = std::function<bool(const DownloadTask&)>;

  Download_t() = default;
  Download_t(const Download_t&) = delete;
  Download_t& operator=(const Download_t&) = delete;
  virtual ~Download_t() = default;

  virtual void pushTask(TaskPtr task) = 0;
  // One dispatcher step: delivers the due events of every active task and drops the finished ones.
  virtual void eventLauncher(float elapsed);

  // Stops the matching tasks. Waiting ones never start: the next step sends their pending start
  // and nothing more, and drops them; active ones end with a cancel through later steps. With
  // detach the matches also lose their notice first. firstOnly ends the search at the first
  // match. true when any matched. Any thread; no receiver is called.
  bool removeTask(const Match& match, bool firstOnly, bool detach);
  // The first task with that id (waiting first, then active) gets notice.
  bool replaceTaskNotice(int id, MoxDownloadNotice* notice);
  // Shutdown: every task loses its notice and is asked to stop.
  void detachAndStopAll();

 protected:
  // Moves every waiting task to the active list and returns them.
  std::vector<TaskPtr> moveWaitingToActive();

  std::mutex m_waitingMutex;
  std::deque<TaskPtr> m_waiting;
  std::mutex m_activeMutex;
  std::vector<TaskPtr> m_active;
};

// A thread per task. Shutting down (the destructor) stops every task and joins every thread.
class Download_Alone : public Download_t {
 public:
  ~Download_Alone() override;
  void pushTask(TaskPtr task) override;
};
