/*
 * Judges each new event against the stored events of the same task id and keeps a text for each
 * rule it breaks, so a test can let the transfer run and look at the outcome afterwards. Events
 * may come from another thread, so both lists are guarded by one mutex; count, ended and final go
 * through the copy made by eventsOf and take no lock themselves.
 */
#include "RecordingNotice.h"

namespace {

bool isFinal(NoticeEvent::Kind kind) {
  return kind == NoticeEvent::Finish || kind == NoticeEvent::Error || kind == NoticeEvent::Cancel;
}

}  // namespace

void RecordingNotice::record(NoticeEvent event) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool started = false;
    bool ended = false;
    bool hadData = false;
    for (const NoticeEvent& earlier : m_events) {
      if (earlier.id != event.id) continue;
      started = started || earlier.kind == NoticeEvent::Start;
      ended = ended || isFinal(earlier.kind);
      hadData = hadData || earlier.kind == NoticeEvent::Data;
    }
    const std::string where = "task " + std::to_string(event.id) + ": ";
    if (event.kind == NoticeEvent::Start && started) m_violations.push_back(where + "second start");
    if (event.kind != NoticeEvent::Start && !started) m_violations.push_back(where + "event before start");
    if (ended) m_violations.push_back(where + "event after the final one");
    if (event.kind == NoticeEvent::Data && hadData) m_violations.push_back(where + "second data");
    // Data may be followed by Finish alone: Start, Data, Progress is a violation, and a second
    // Data adds two texts, this one and the one above.
    if (hadData && event.kind != NoticeEvent::Finish) m_violations.push_back(where + "data not followed by finish");
    m_events.push_back(event);
  }
  // Called after the lock is released, because the mutex is not recursive and a reaction that
  // calls count or eventsOf would otherwise deadlock.
  if (react) react(event);
}

std::vector<NoticeEvent> RecordingNotice::eventsOf(int id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<NoticeEvent> result;
  for (const NoticeEvent& event : m_events) {
    if (event.id == id) result.push_back(event);
  }
  return result;
}

int RecordingNotice::count(int id, NoticeEvent::Kind kind) const {
  int n = 0;
  for (const NoticeEvent& event : eventsOf(id)) n += event.kind == kind;
  return n;
}

bool RecordingNotice::ended(int id) const { return final(id).kind != NoticeEvent::Start; }

NoticeEvent RecordingNotice::final(int id) const {
  for (const NoticeEvent& event : eventsOf(id)) {
    if (isFinal(event.kind)) return event;
  }
  return {NoticeEvent::Start, id};
}
