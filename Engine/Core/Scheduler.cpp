#include "Core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Base/Ref.h"
#include "Core/ActionManager.h"

namespace kv {

namespace {
// Completion tolerance: summing 1/60 thirty times may land a hair below 0.5.
constexpr double kTolerance = 1e-4;

bool validSeconds(float s) { return std::isfinite(s) && s >= 0; }
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

void Scheduler::setTimeScale(float timeScale) {
  if (!validSeconds(timeScale)) {
    logAssert("setTimeScale: %f is not a valid time scale; ignored", static_cast<double>(timeScale));
    return;
  }
  m_timeScale = timeScale;
}

Scheduler::TargetState* Scheduler::stateFor(Ref* target, bool paused) {
  auto [it, inserted] = m_targets.try_emplace(target);
  if (inserted) {
    it->second.target = target;
    it->second.paused = paused;
  }
  return &it->second;
}

const Scheduler::TargetState* Scheduler::findState(const Ref* target) const {
  auto it = m_targets.find(target);
  return it == m_targets.end() ? nullptr : &it->second;
}

// A dying entry hands its reference on to the pool: the target outlives the callback that
// unscheduled it. The entry itself is dropped by compact().
void Scheduler::kill(TargetState* state, bool& alive) {
  if (!alive) return;
  alive = false;
  state->target->autorelease();
  m_needsCompact = true;
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval,
                                 unsigned int repeat, float delay, bool paused) {
  if (!target || !selector) {
    logAssert("scheduleSelector: null target or selector ignored");
    return;
  }
  if (!validSeconds(interval) || !validSeconds(delay)) {
    logAssert("scheduleSelector: invalid interval %f or delay %f; ignored",
              static_cast<double>(interval), static_cast<double>(delay));
    return;
  }
  auto restart = [&](Timer& t) {
    t.interval = interval;
    t.delay = delay;
    t.elapsed = 0;
    t.repeat = repeat;
    t.timesExecuted = 0;
    t.useDelay = delay > 0;
  };
  // Already scheduled: replace and restart in place, keeping its registration position.
  for (auto* list : {&m_timers, &m_pendingTimers}) {
    for (Timer& t : *list) {
      if (t.alive && t.selector == selector && t.state->target == target) {
        restart(t);
        return;
      }
    }
  }
  TargetState* state = stateFor(target, paused);
  target->retain();
  ++state->entries;
  Timer t{state, selector, 0, 0, 0, 0, 0, false, true};
  restart(t);
  (m_updating ? m_pendingTimers : m_timers).push_back(t);
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
  if (!target || !selector) return;
  for (auto* list : {&m_timers, &m_pendingTimers}) {
    for (Timer& t : *list) {
      if (t.alive && t.selector == selector && t.state->target == target) {
        kill(t.state, t.alive);
        break;
      }
    }
  }
  if (!m_updating) compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
  for (const auto* list : {&m_timers, &m_pendingTimers}) {
    for (const Timer& t : *list) {
      if (t.alive && t.selector == selector && t.state->target == target) return true;
    }
  }
  return false;
}

void Scheduler::scheduleUpdateSelector(SEL_SCHEDULE selector, Ref* target, int priority,
                                       bool paused) {
  if (!target || !selector) {
    logAssert("scheduleUpdate: null target or selector ignored");
    return;
  }
  for (auto* list : {&m_updates, &m_pendingUpdates}) {
    for (UpdateEntry& u : *list) {
      if (!u.alive || u.state->target != target) continue;
      if (u.priority == priority && u.selector == selector) return;
      kill(u.state, u.alive);  // a new priority takes a new place in the order
    }
  }
  TargetState* state = stateFor(target, paused);
  target->retain();
  ++state->entries;
  UpdateEntry entry{state, selector, priority, m_nextOrder++, true};
  if (m_updating) {
    m_pendingUpdates.push_back(entry);
  } else {
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                               [](const UpdateEntry& a, const UpdateEntry& b) {
                                 return a.priority < b.priority;
                               });
    m_updates.insert(at, entry);
  }
  if (!m_updating) compact();
}

void Scheduler::unscheduleUpdateForTarget(const Ref* target) {
  if (!findState(target)) return;
  for (auto* list : {&m_updates, &m_pendingUpdates}) {
    for (UpdateEntry& u : *list) {
      if (u.alive && u.state->target == target) kill(u.state, u.alive);
    }
  }
  if (!m_updating) compact();
}

bool Scheduler::hasUpdate(const Ref* target) const {
  if (!findState(target)) return false;
  for (const auto* list : {&m_updates, &m_pendingUpdates}) {
    for (const UpdateEntry& u : *list) {
      if (u.alive && u.state->target == target) return true;
    }
  }
  return false;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
  // Most nodes never schedule anything; they cost one lookup here.
  if (!findState(target)) return;
  for (auto* list : {&m_timers, &m_pendingTimers}) {
    for (Timer& t : *list) {
      if (t.state->target == target) kill(t.state, t.alive);
    }
  }
  for (auto* list : {&m_updates, &m_pendingUpdates}) {
    for (UpdateEntry& u : *list) {
      if (u.state->target == target) kill(u.state, u.alive);
    }
  }
  if (!m_updating) compact();
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&m_timers, &m_pendingTimers}) {
    for (Timer& t : *list) kill(t.state, t.alive);
  }
  for (auto* list : {&m_updates, &m_pendingUpdates}) {
    for (UpdateEntry& u : *list) kill(u.state, u.alive);
  }
  if (!m_updating) compact();
}

void Scheduler::pauseTarget(const Ref* target) {
  auto it = m_targets.find(target);
  if (it != m_targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(const Ref* target) {
  auto it = m_targets.find(target);
  if (it != m_targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
  const TargetState* state = findState(target);
  return state && state->paused;
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (const auto* list : {&m_timers, &m_pendingTimers}) {
    for (const Timer& t : *list) n += t.alive;
  }
  return n;
}

size_t Scheduler::updateCount() const {
  size_t n = 0;
  for (const auto* list : {&m_updates, &m_pendingUpdates}) {
    for (const UpdateEntry& u : *list) n += u.alive;
  }
  return n;
}

void Scheduler::update(float dt) {
  if (m_updating) {
    logAssert("Scheduler::update re-entered; ignored");
    return;
  }
  const float scaled = dt * m_timeScale;
  m_updating = true;
  if (m_actionManager) m_actionManager->update(scaled);
  stepUpdates(scaled);
  stepTimers(static_cast<double>(scaled));
  m_updating = false;
  mergePending();
  compact();
}

void Scheduler::stepUpdates(float dt) {
  // Entries added meanwhile go to the pending list, so this vector only loses entries (marked
  // dead, never erased) during the walk.
  for (size_t i = 0; i < m_updates.size(); ++i) {
    const UpdateEntry& u = m_updates[i];
    if (!u.alive || u.state->paused) continue;
    Ref* target = u.state->target;
    (target->*u.selector)(dt);
  }
}

void Scheduler::stepTimers(double dt) {
  for (size_t i = 0; i < m_timers.size(); ++i) {
    Timer& t = m_timers[i];
    if (!t.alive || t.state->paused) continue;
    t.elapsed += dt;
    const double due = t.useDelay ? t.delay : t.interval;
    if (t.elapsed < due - kTolerance) continue;
    // Settle the bookkeeping before the call: the callback may reschedule (restart) or
    // unschedule this very timer.
    const float fireDt = static_cast<float>(t.elapsed);
    t.elapsed = 0;
    t.useDelay = false;
    ++t.timesExecuted;
    const bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
    Ref* target = t.state->target;
    const SEL_SCHEDULE selector = t.selector;
    if (last) kill(t.state, t.alive);  // the pool keeps the target alive through the call
    (target->*selector)(fireDt);
  }
}

void Scheduler::mergePending() {
  for (const Timer& t : m_pendingTimers) m_timers.push_back(t);
  m_pendingTimers.clear();
  for (const UpdateEntry& entry : m_pendingUpdates) {
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                               [](const UpdateEntry& a, const UpdateEntry& b) {
                                 return a.priority < b.priority;
                               });
    m_updates.insert(at, entry);
  }
  m_pendingUpdates.clear();
}

void Scheduler::compact() {
  if (!m_needsCompact || m_updating) return;
  m_needsCompact = false;
  auto dropState = [this](TargetState* state) {
    if (--state->entries == 0) m_targets.erase(state->target);
  };
  auto t = std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& x) {
    if (x.alive) return false;
    dropState(x.state);
    return true;
  });
  m_timers.erase(t, m_timers.end());
  auto u = std::remove_if(m_updates.begin(), m_updates.end(), [&](const UpdateEntry& x) {
    if (x.alive) return false;
    dropState(x.state);
    return true;
  });
  m_updates.erase(u, m_updates.end());
}

}  // namespace kv
