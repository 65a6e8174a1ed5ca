#pragma once
// The shared transfer thread: one libcurl multi handle runs every mode-0 task.
//
// New tasks wait in the waiting list until the start delay (0.2 s after the last one was queued,
// counted by the dispatcher's steps) has passed; the thread then takes all of them at once, so
// tasks queued close together start together. Tasks launched while others run join the running
// transfers. The multi handle belongs to the transfer thread alone; the main thread only wakes it.

#include <curl/curl.h>

#include <atomic>
#include <semaphore>
#include <thread>

#include "Net/DownloadQueue.h"

class Download_Multi : public Download_t {
 public:
  static constexpr float kStartDelay = 0.2f;

  // Creates the multi handle and starts the thread; isRunning() tells whether both worked.
  Download_Multi();
  // Stops every task, wakes the thread and joins it, then releases the multi handle.
  ~Download_Multi() override;
  bool isRunning() const { return m_thread.joinable(); }

  void pushTask(TaskPtr task) override;
  // The common step, then the start delay: when it runs out the thread is woken once.
  void eventLauncher(float elapsed) override;

 private:
  void threadMain();
  void startLaunchedTasks(std::vector<TaskPtr>& running);
  void collectFinished(std::vector<TaskPtr>& running);
  void endAll(std::vector<TaskPtr>& running, CURLcode result);
  void wake();

  CURLM* m_multi = nullptr;
  std::thread m_thread;
  std::counting_semaphore<> m_wakeUp{0};
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_launch{false};
  float m_startDelay = 0;  // main thread only
};
