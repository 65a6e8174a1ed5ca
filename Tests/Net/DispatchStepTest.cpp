// The dispatcher step without a server: a task whose transfer ended before its first step has its
// start and its final events delivered in one batch, and what a receiver does in its start
// callback decides where the rest of that batch goes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Net/DownloadQueue.h"
#include "RecordingNotice.h"

namespace {

// A queue whose tasks are active at once and run no transfer: the test ends them itself.
class StepOnlyQueue : public Download_t {
 public:
  void pushTask(TaskPtr task) override {
    std::lock_guard<std::mutex> lock(m_activeMutex);
    m_active.push_back(std::move(task));
  }
};

// A memory task whose transfer has already succeeded: its first step collects start, data and
// finish together.
std::shared_ptr<DownloadTask> endedMemoryTask(int id, MoxDownloadNotice* notice) {
  DownloadRequest request;
  request.url = "http://127.0.0.1/unused";
  request.toMemory = true;
  request.memoryLimit = 1;
  auto task = std::make_shared<DownloadTask>(id, std::move(request), notice);
  task->finishTransfer(CURLE_OK);
  return task;
}

std::vector<NoticeEvent::Kind> kindsOf(const RecordingNotice& notice, int id) {
  std::vector<NoticeEvent::Kind> kinds;
  for (const NoticeEvent& event : notice.eventsOf(id)) kinds.push_back(event.kind);
  return kinds;
}

}  // namespace

TEST(DispatchStep, StartCallbackDecidesWhereTheRestOfItsBatchGoes) {
  using K = NoticeEvent::Kind;
  constexpr int kId = 7;
  const struct {
    const char* name;
    std::function<void(StepOnlyQueue&, RecordingNotice& own, RecordingNotice& other)> onStart;
    std::vector<K> own;
    std::vector<K> other;
  } cases[] = {
      {"the receiver detaches itself",
       [](StepOnlyQueue& queue, RecordingNotice& own, RecordingNotice&) {
         const MoxDownloadNotice* self = &own;
         EXPECT_TRUE(queue.removeTask(
             [self](const DownloadTask& task) { return task.notice() == self; }, false, true));
       },
       {K::Start},
       {}},
      {"the receiver hands the task to another",
       [](StepOnlyQueue& queue, RecordingNotice&, RecordingNotice& other) {
         EXPECT_TRUE(queue.replaceTaskNotice(kId, &other));
       },
       {K::Start},
       {K::Data, K::Finish}},
      {"the receiver runs a nested step",
       [](StepOnlyQueue& queue, RecordingNotice&, RecordingNotice&) { queue.eventLauncher(0); },
       {K::Start, K::Data, K::Finish},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StepOnlyQueue queue;
    RecordingNotice own;
    RecordingNotice other;
    bool reacted = false;
    own.react = [&](const NoticeEvent& event) {
      if (event.kind != NoticeEvent::Start || reacted) return;
      reacted = true;
      c.onStart(queue, own, other);
    };
    queue.pushTask(endedMemoryTask(kId, &own));
    queue.eventLauncher(0);
    EXPECT_EQ(kindsOf(own, kId), c.own);
    EXPECT_EQ(kindsOf(other, kId), c.other);
    EXPECT_EQ(own.violations(), std::vector<std::string>{});
    // Delivered once and dropped: a later step sends nothing and the task is gone.
    queue.eventLauncher(0);
    EXPECT_EQ(own.eventsOf(kId).size(), c.own.size());
    EXPECT_EQ(other.eventsOf(kId).size(), c.other.size());
    EXPECT_FALSE(queue.replaceTaskNotice(kId, &own));
  }
}
