#pragma once
// Test receiver: records every event, checks the per-task order rules as events arrive, and can
// run a test's own reaction to an event.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Net/MoxDownloadNotice.h"

struct NoticeEvent {
  enum Kind { Start, Progress, Data, Finish, Error, Cancel };
  Kind kind;
  int id;
  int code = 0;
  double received = 0;
  double total = 0;
  std::string data{};
};

class RecordingNotice : public MoxDownloadNotice {
 public:
  std::function<void(const NoticeEvent&)> react;

  void downloadError(int id, int code) override { record({NoticeEvent::Error, id, code}); }
  void downloadStart(int id) override { record({NoticeEvent::Start, id}); }
  void downloadFinish(int id) override { record({NoticeEvent::Finish, id}); }
  void downloadCancel(int id) override { record({NoticeEvent::Cancel, id}); }
  void downloadProgress(int id, double received, double total) override {
    record({NoticeEvent::Progress, id, 0, received, total});
  }
  void downloadData(int id, const char* buffer, size_t size) override {
    record({NoticeEvent::Data, id, 0, 0, 0, std::string(buffer, size)});
  }

  std::vector<NoticeEvent> events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  std::vector<NoticeEvent> eventsOf(int id) const;
  int count(int id, NoticeEvent::Kind kind) const;
  // True once the task has had its final event (finish, error or cancel).
  bool ended(int id) const;
  // The task's final event; Start when there is none yet.
  NoticeEvent final(int id) const;
  // Broken order rules seen so far (empty when every task kept them).
  std::vector<std::string> violations() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_violations;
  }

 private:
  void record(NoticeEvent event);

  mutable std::mutex m_mutex;
  std::vector<NoticeEvent> m_events;
  std::vector<std::string> m_violations;
};
