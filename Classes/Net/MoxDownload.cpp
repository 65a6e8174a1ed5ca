#include "Net/MoxDownload.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Core/Director.h"
#include "Core/Scheduler.h"
#include "Net/DownloadMulti.h"
#include "Net/DownloadPerform.h"
#include "Net/DownloadQueue.h"
#include "Net/DownloadTask.h"

namespace {

using TaskPtr = std::shared_ptr<DownloadTask>;

// Everything the open network holds. Destroying it stops and joins every transfer thread before
// the global libcurl clean-up, which runs last.
struct NetState {
  // Records that the global set-up succeeded, so the destructor calls the matching clean-up only
  // then.
  bool curlReady = false;
  std::unique_ptr<Download_Multi> multi;
  std::unique_ptr<Download_Alone> alone;
  std::mutex syncMutex;  // mode-2 tasks run on any thread
  std::vector<TaskPtr> sync;

  bool init() {
    curlReady = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    if (!curlReady) return false;
    multi = std::make_unique<Download_Multi>();
    alone = std::make_unique<Download_Alone>();
    return multi->isRunning();
  }

  // The null checks matter after a failed init, when the destructor runs with no queues made.
  // Synchronous tasks are only told to stop; the thread running each one removes it from the list.
  void detachAndStopAll() {
    {
      std::lock_guard<std::mutex> lock(syncMutex);
      // The receiver is cleared before the stop, so the cancel event that follows finds nobody to
      // call.
      for (const TaskPtr& task : sync) {
        task->setNotice(nullptr);
        task->stop();
      }
    }
    if (alone) alone->detachAndStopAll();
    if (multi) multi->detachAndStopAll();
  }

  ~NetState() {
    detachAndStopAll();
    // Reset by hand because members are destroyed after the destructor body, which would be after
    // the libcurl clean-up.
    alone.reset();
    multi.reset();
    if (curlReady) curl_global_cleanup();
  }
};

// A step or a synchronous transfer holds its own reference to the state, so closeNet from inside
// one (a receiver calling it) destroys the state only when that step is over.
struct Globals {
  std::mutex mutex;  // guards state and settings
  std::shared_ptr<NetState> state;
  DownloadSettings settings;
  // Lives outside NetState, so ids keep counting across a close and reopen. Atomic because
  // synchronous tasks may be added on any thread.
  std::atomic<int> nextId{0};
};

// Never destroyed: receivers with static storage detach themselves during exit, after other
// statics may already be gone.
Globals& globals() { return *kv::Singleton<Globals>::getInstance(); }

std::shared_ptr<NetState> currentState() {
  std::lock_guard<std::mutex> lock(globals().mutex);
  return globals().state;
}

// Characters that may stand in a query as they are; everything else (blanks, '#', control and
// non-ASCII bytes) is percent-encoded so the data can neither end the query nor break the request.
bool isQueryChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // '%' is in the list so that data already encoded is not encoded twice.
  for (const char* p = "-._~!$&'()*+,;=:@/?%"; *p; ++p) {
    if (c == static_cast<unsigned char>(*p)) return true;
  }
  return false;
}

std::string appendQuery(const std::string& url, const std::string& data) {
  if (data.empty()) return url;
  std::string result = url;
  // "a?x=1" with "b=2" becomes "a?x=1&b=2"; "a" with "b=2" becomes "a?b=2".
  result += url.find('?') == std::string::npos ? '?' : '&';
  for (unsigned char c : data) {
    if (isQueryChar(c)) {
      result += static_cast<char>(c);
    } else {
      // Room for '%', two hex digits and the terminator. The unsigned loop variable keeps bytes
      // above 0x7F at two digits: a blank gives "%20", byte 0xC3 gives "%C3".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      result += escaped;
    }
  }
  return result;
}

// The task is listed so that removal, receiver changes and closing can reach it while this call
// blocks. The list lock is never held during a callback, so a receiver may call those functions
// without deadlock.
void runSynchronously(NetState& state, const TaskPtr& task) {
  {
    std::lock_guard<std::mutex> lock(state.syncMutex);
    state.sync.push_back(task);
  }
  std::vector<DownloadEvent> events;
  const bool prepared = task->prepare();
  // Collected before the blocking transfer so the start is reported first. If prepare failed, the
  // task has already ended, and finishTransfer must not run.
  task->collectEvents(events);
  deliverEvents(events);
  if (prepared) task->finishTransfer(task->perform());
  // Without this the events of the first step would be delivered again.
  events.clear();
  task->collectEvents(events);
  deliverEvents(events);
  std::lock_guard<std::mutex> lock(state.syncMutex);
  std::erase(state.sync, task);
}

int addTask(DownloadRequest request, MoxDownloadNotice* notice) {
  std::shared_ptr<NetState> state = currentState();
  if (!state) {
    kv::logWarning("download: the network is not initialised");
    return -1;
  }
  if (request.url.empty() || request.mode < MoxThreadMulti || request.mode > MoxThreadSync) return -1;
  if (!request.toMemory && request.filePath.empty()) return -1;
  {
    std::lock_guard<std::mutex> lock(globals().mutex);
    // Each task keeps its own copy, so a later setSettings does not alter it.
    request.settings = globals().settings;
  }
  if (request.toMemory && request.memoryLimit == 0) request.memoryLimit = request.settings.memoryLimitBytes;
  // Taken after the checks, so a refused request uses up no id.
  const int id = globals().nextId++;
  auto task = std::make_shared<DownloadTask>(id, std::move(request), notice);
  switch (task->request().mode) {
    case MoxThreadMulti: state->multi->pushTask(task); break;
    case MoxThreadAlone: state->alone->pushTask(task); break;
    // The mode was range-checked above, so only MoxThreadSync arrives here.
    default: runSynchronously(*state, task); break;
  }
  return id;
}

DownloadRequest makeRequest(const std::string& url, const MoxAccessData& access, int mode) {
  DownloadRequest request;
  request.url = access.kind == 1 ? appendQuery(url, access.data) : url;
  request.accessKind = access.kind;
  if (access.kind == 2) request.accessData = access.data;
  request.mode = mode;
  return request;
}

}  // namespace

bool MoxDownload::initNet() {
  {
    Globals& g = globals();
    std::lock_guard<std::mutex> lock(g.mutex);
    // The lock is held through the whole set-up, so two callers cannot both open the network, and
    // the state is published only once init succeeded.
    if (!g.state) {
      auto state = std::make_shared<NetState>();
      if (!state->init()) {
        kv::logError("download: the network could not be initialised");
        return false;
      }
      g.state = std::move(state);
      g.settings = readDownloadSettings();
    }
  }
  // Also when already open: a director reset may have cleared the schedule (scheduling again
  // replaces the entry, never duplicates it).
  kv::Director::getInstance()->getScheduler()->scheduleUpdateForTarget(DownloadPerform::getInstance(), 0, false);
  return true;
}

void MoxDownload::closeNet() {
  std::shared_ptr<NetState> state;
  {
    std::lock_guard<std::mutex> lock(globals().mutex);
    // Swapped out under the lock, then torn down without it: new calls at once find no network,
    // and the non-recursive mutex is free if one arrives during the joins.
    state.swap(globals().state);
  }
  if (!state) return;
  kv::Director::getInstance()->getScheduler()->unscheduleUpdateForTarget(DownloadPerform::getInstance());
  state->detachAndStopAll();
  // The last reference joins the threads and ends the libcurl set-up: here, unless a step or a
  // synchronous transfer still holds one.
  state.reset();
}

bool MoxDownload::isNetInitialised() { return currentState() != nullptr; }

int MoxDownload::addTask2Mem(const std::string& url, MoxDownloadNotice* notice, int mode,
                             size_t memoryLimit) {
  return addAccessTask2Mem(url, MoxAccessData{}, notice, mode, memoryLimit);
}

int MoxDownload::addAccessTask2Mem(const std::string& url, const MoxAccessData& access,
                                   MoxDownloadNotice* notice, int mode, size_t memoryLimit) {
  DownloadRequest request = makeRequest(url, access, mode);
  request.toMemory = true;
  request.memoryLimit = memoryLimit;
  return addTask(std::move(request), notice);
}

int MoxDownload::addTask2File(const std::string& url, const std::string& path,
                              MoxDownloadNotice* notice, int mode) {
  return addAccessTask2File(url, path, MoxAccessData{}, notice, mode);
}

int MoxDownload::addAccessTask2File(const std::string& url, const std::string& path,
                                    const MoxAccessData& access, MoxDownloadNotice* notice, int mode) {
  DownloadRequest request = makeRequest(url, access, mode);
  request.filePath = path;
  return addTask(std::move(request), notice);
}

void MoxDownload::removeTask(int id) {
  std::shared_ptr<NetState> state = currentState();
  if (!state) return;
  {
    std::lock_guard<std::mutex> lock(state->syncMutex);
    for (const TaskPtr& task : state->sync) {
      if (task->id() == id) task->stop();
    }
  }
  // An id does not tell its mode, so the synchronous list and both queues are all searched.
  auto byId = [id](const DownloadTask& task) { return task.id() == id; };
  state->alone->removeTask(byId, true, false);
  state->multi->removeTask(byId, true, false);
}

void MoxDownload::removeTask(MoxDownloadNotice* notice) {
  // A null notice would otherwise match every task that has no receiver and stop it.
  if (!notice) return;
  std::shared_ptr<NetState> state = currentState();
  if (!state) return;
  {
    std::lock_guard<std::mutex> lock(state->syncMutex);
    for (const TaskPtr& task : state->sync) {
      // No early exit, because one receiver may serve several tasks.
      if (task->notice() != notice) continue;
      task->setNotice(nullptr);
      task->stop();
    }
  }
  auto byNotice = [notice](const DownloadTask& task) { return task.notice() == notice; };
  state->alone->removeTask(byNotice, false, true);
  state->multi->removeTask(byNotice, false, true);
}

bool MoxDownload::replaceTaskNotice(int id, MoxDownloadNotice* notice) {
  std::shared_ptr<NetState> state = currentState();
  if (!state) return false;
  {
    std::lock_guard<std::mutex> lock(state->syncMutex);
    for (const TaskPtr& task : state->sync) {
      if (task->id() != id) continue;
      task->setNotice(notice);
      return true;
    }
  }
  // The multi queue is asked only when the own-thread queue does not know the id.
  return state->alone->replaceTaskNotice(id, notice) || state->multi->replaceTaskNotice(id, notice);
}

// Only a peek: a task added on another thread may take this id first.
int MoxDownload::nextTaskIDX() { return globals().nextId; }

void MoxDownload::check() { DownloadPerform::getInstance()->perform(0); }

void MoxDownload::setSettings(const DownloadSettings& settings) {
  std::lock_guard<std::mutex> lock(globals().mutex);
  globals().settings = settings;
}

DownloadSettings MoxDownload::settings() {
  std::lock_guard<std::mutex> lock(globals().mutex);
  return globals().settings;
}

DownloadPerform* MoxDownload::dispatcher() {
  return isNetInitialised() ? DownloadPerform::getInstance() : nullptr;
}

DownloadPerform* DownloadPerform::getInstance() {
  // Never released or destroyed: the scheduler may still hold it while the process exits.
  return kv::Singleton<DownloadPerform>::getInstance();
}

void DownloadPerform::perform(float elapsed) {
  // This reference keeps both queues alive for the whole step, even if a receiver called from the
  // first one closes the network.
  std::shared_ptr<NetState> state = currentState();
  if (!state) return;
  state->multi->eventLauncher(elapsed);
  state->alone->eventLauncher(elapsed);
}
