#include "Net/DownloadQueue.h"

#include <algorithm>

void Download_t::eventLauncher(float) {
  std::vector<DownloadEvent> events;
  std::vector<TaskPtr> finished;
  {
    std::lock_guard<std::mutex> lock(m_activeMutex);
    for (const TaskPtr& task : m_active) {
      if (task->collectEvents(events)) finished.push_back(task);
    }
  }
  // A finished task stays in the active list while its last events are delivered, so a receiver
  // that detaches itself, is destroyed or hands the task to another receiver in an earlier
  // callback of this batch still finds it, and its final event goes where the task now points.
  deliverEvents(events);
  if (finished.empty()) return;
  // A nested step (a receiver calling check) may have dropped some already.
  std::lock_guard<std::mutex> lock(m_activeMutex);
  std::erase_if(m_active, [&finished](const TaskPtr& task) {
    return std::find(finished.begin(), finished.end(), task) != finished.end();
  });
}

bool Download_t::removeTask(const Match& match, bool firstOnly, bool detach) {
  // Both locks (active, then waiting, as everywhere), so a task is in exactly one list throughout.
  std::lock_guard<std::mutex> activeLock(m_activeMutex);
  std::lock_guard<std::mutex> waitingLock(m_waitingMutex);
  std::vector<TaskPtr> abandoned;
  auto stopMatch = [detach](const TaskPtr& task) {
    if (detach) task->setNotice(nullptr);
    task->stop();
  };
  for (auto it = m_waiting.begin(); it != m_waiting.end();) {
    if (!match(**it)) {
      ++it;
      continue;
    }
    stopMatch(*it);
    (*it)->abandon();
    abandoned.push_back(std::move(*it));
    it = m_waiting.erase(it);
    if (firstOnly) break;
  }
  bool found = !abandoned.empty();
  if (!(firstOnly && found)) {
    for (const TaskPtr& task : m_active) {
      if (!match(*task)) continue;
      stopMatch(task);
      found = true;
      if (firstOnly) break;
    }
  }
  // Never handed to a transfer: the next step delivers their pending start (to a notice they
  // still have) and drops them. Not delivered here, as the caller may be on another thread.
  m_active.insert(m_active.end(), abandoned.begin(), abandoned.end());
  return found;
}

bool Download_t::replaceTaskNotice(int id, MoxDownloadNotice* notice) {
  {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    for (const TaskPtr& task : m_waiting) {
      if (task->id() != id) continue;
      task->setNotice(notice);
      return true;
    }
  }
  std::lock_guard<std::mutex> lock(m_activeMutex);
  for (const TaskPtr& task : m_active) {
    if (task->id() != id || task->isAbandoned()) continue;  // an abandoned task is already removed
    task->setNotice(notice);
    return true;
  }
  return false;
}

void Download_t::detachAndStopAll() {
  auto stopAll = [](auto& list) {
    for (const TaskPtr& task : list) {
      task->setNotice(nullptr);
      task->stop();
    }
  };
  {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    stopAll(m_waiting);
  }
  std::lock_guard<std::mutex> lock(m_activeMutex);
  stopAll(m_active);
}

std::vector<Download_t::TaskPtr> Download_t::moveWaitingToActive() {
  // Both locks at once (active, then waiting; nothing takes them the other way round), so a task
  // is always in one of the lists and removeTask finds it.
  std::lock_guard<std::mutex> activeLock(m_activeMutex);
  std::lock_guard<std::mutex> waitingLock(m_waitingMutex);
  std::vector<TaskPtr> moved(m_waiting.begin(), m_waiting.end());
  m_waiting.clear();
  m_active.insert(m_active.end(), moved.begin(), moved.end());
  return moved;
}

// ---- Download_Alone ----

Download_Alone::~Download_Alone() {
  detachAndStopAll();
  std::vector<TaskPtr> tasks;
  {
    std::lock_guard<std::mutex> lock(m_activeMutex);
    tasks.swap(m_active);
  }
  // A stopped transfer ends within about a second. Joined here, not when the last holder lets
  // go, so that no thread is inside libcurl when the global clean-up follows.
  for (const TaskPtr& task : tasks) task->joinOwnThread();
}

void Download_Alone::pushTask(TaskPtr task) {
  std::lock_guard<std::mutex> lock(m_activeMutex);
  m_active.push_back(task);
  task->startOwnThread();
}
