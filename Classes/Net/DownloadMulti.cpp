/*
 * Drives many transfers from one background thread. The dispatcher's countdown sets m_launch and
 * wakes the thread, which takes the waiting tasks into a running list, performs them and passes
 * each result to finishTransfer. The running list is local to threadMain and needs no lock; the
 * waiting list is shared and does.
 */
#include "Net/DownloadMulti.h"

#include <algorithm>
#include <system_error>

#include "Base/Log.h"

Download_Multi::Download_Multi() {
  m_multi = curl_multi_init();
  if (!m_multi) {
    kv::logError("download: no multi handle");
    return;
  }
  try {
    m_thread = std::thread(&Download_Multi::threadMain, this);
  } catch (const std::system_error&) {
    kv::logError("download: cannot start the transfer thread");
  }
}

Download_Multi::~Download_Multi() {
  detachAndStopAll();
  // Set before the wake-up; otherwise the thread could wake, still see false and block again.
  m_quit = true;
  if (m_thread.joinable()) {
    wake();
    m_thread.join();
  }
  if (m_multi) curl_multi_cleanup(m_multi);
}

void Download_Multi::pushTask(TaskPtr task) {
  {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    m_waiting.push_back(std::move(task));
  }
  // Every push restarts the wait: a second task queued 0.15 s after the first moves the launch to
  // about 0.35 s after the first.
  m_startDelay = kStartDelay;
}

void Download_Multi::eventLauncher(float elapsed) {
  Download_t::eventLauncher(elapsed);
  if (m_startDelay <= 0) return;
  m_startDelay -= elapsed;
  if (m_startDelay > 0) return;
  // Once per crossing; the delay stays 0 until the next task is queued.
  m_startDelay = 0;
  m_launch = true;
  wake();
}

void Download_Multi::wake() {
  // The thread sleeps on the semaphore when idle and in curl_multi_poll when busy, so both are
  // signalled. A surplus permit only costs an extra pass of the loop.
  m_wakeUp.release();
  // The one multi call meant for other threads: it only interrupts a curl_multi_poll.
  if (m_multi) curl_multi_wakeup(m_multi);
}

void Download_Multi::threadMain() {
  std::vector<TaskPtr> running;
  while (!m_quit) {
    // Reading and clearing in one step keeps a launch requested during the start for the next
    // pass.
    if (m_launch.exchange(false)) startLaunchedTasks(running);
    if (running.empty()) {
      m_wakeUp.acquire();
      continue;
    }
    int stillRunning = 0;
    CURLMcode code = curl_multi_perform(m_multi, &stillRunning);
    if (code == CURLM_OK) {
      collectFinished(running);
      if (!running.empty()) code = curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    if (code != CURLM_OK) {
      kv::logError("download: the transfer loop failed: %s", curl_multi_strerror(code));
      // Emptying the list sends the loop back to the semaphore, so the thread survives the failure
      // and can take later tasks.
      endAll(running, CURLE_FAILED_INIT);
    }
  }
  endAll(running, CURLE_ABORTED_BY_CALLBACK);
}

void Download_Multi::startLaunchedTasks(std::vector<TaskPtr>& running) {
  for (TaskPtr& task : moveWaitingToActive()) {
    if (!task->prepare()) continue;  // already ended with its error
    if (curl_multi_add_handle(m_multi, task->handle()) != CURLM_OK) {
      kv::logError("download %d: cannot join the transfer", task->id());
      task->finishTransfer(CURLE_FAILED_INIT);
      continue;
    }
    running.push_back(std::move(task));
  }
}

void Download_Multi::collectFinished(std::vector<TaskPtr>& running) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* handle = message->easy_handle;
    CURLcode end = message->data.result;  // read now: removing the handle ends the message
    auto it = std::find_if(running.begin(), running.end(),
                           [handle](const TaskPtr& task) { return task->handle() == handle; });
    if (it == running.end()) continue;
    curl_multi_remove_handle(m_multi, handle);
    // A finished handle runs again only after being removed and added back. On success the task
    // stays in running and is not reported as ended.
    if ((*it)->restartFresh(end)) {
      if (curl_multi_add_handle(m_multi, handle) == CURLM_OK) continue;
      end = CURLE_FAILED_INIT;
    }
    (*it)->finishTransfer(end);
    running.erase(it);
  }
}

void Download_Multi::endAll(std::vector<TaskPtr>& running, CURLcode result) {
  for (const TaskPtr& task : running) {
    // Removed first, because finishTransfer cleans up the easy handle and clears it.
    curl_multi_remove_handle(m_multi, task->handle());
    task->finishTransfer(result);
  }
  running.clear();
}
