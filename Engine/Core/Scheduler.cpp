/*
 * Runs timed and per-frame callbacks on retained targets. Each target has one state, holding its
 * pause flag and live entries, while global lists give the order of calls. A pass steps the action
 * manager, then the updates by priority, then the timers. During a pass new entries wait in
 * pending lists and killed ones are only marked, so the walks by index stay valid; the end of the
 * pass merges the first and frees the second.
 */
#include "Core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Base/Ref.h"
#include "Base/TimeTolerance.h"
#include "Core/ActionManager.h"
#include "Core/Node.h"

namespace kv {

namespace {
// Zero passes. A NaN would make the due test in stepTimers false and so fire the timer on each
// pass, and an infinite wait would never end.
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
  TargetState& state = it->second;
  // A state with nothing live left is a new start (its old entries only await compaction, and
  // the address may even belong to a new object by now).
  if (inserted || !state.hasLive()) {
    // The paused argument counts only on a new start; a target that already has live entries keeps
    // its current pause flag.
    state.target = target;
    state.paused = paused;
    state.node = dynamic_cast<Node*>(target);
    if (state.node) state.node->m_inScheduler = true;
  }
  return &state;
}

Scheduler::TargetState* Scheduler::findState(const Ref* target) const {
  // A state whose entries have all been killed stays in the map until compaction, so it is treated
  // here as absent.
  auto it = m_targets.find(target);
  return it == m_targets.end() || !it->second.hasLive() ? nullptr : &it->second;
}

// A dying entry hands its reference on to the pool: the target outlives the callback that
// unscheduled it. The entry object itself is freed by compact().
void Scheduler::killTimer(Timer* timer) {
  if (!timer->alive) return;
  timer->alive = false;
  auto& list = timer->state->timers;
  const auto it = std::find(list.begin(), list.end(), timer);
  KV_ASSERT(it != list.end());  // a live timer is in its target's list
  // Only the target's own list loses the timer now. The global or pending list still points to it
  // until compact() frees it.
  if (it != list.end()) list.erase(it);
  timer->state->target->autorelease();
  m_needsCompact = true;
}

void Scheduler::killUpdate(UpdateEntry* entry) {
  if (!entry->alive) return;
  entry->alive = false;
  entry->state->update = nullptr;
  entry->state->target->autorelease();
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
  TargetState* state = stateFor(target, paused);
  Timer* timer = nullptr;
  for (Timer* t : state->timers) {
    if (t->selector == selector) timer = t;
  }
  if (!timer) {
    timer = new Timer{state, selector};
    target->retain();
    // Counts entry objects not yet freed, dead ones included, so the state outlives each pointer
    // to it. Killing leaves the count alone; compact() lowers it.
    ++state->entries;
    state->timers.push_back(timer);
    (m_updating ? m_pendingTimers : m_timers).push_back(timer);
  }
  // New, or already scheduled: (re)start it in place, keeping its registration position.
  timer->interval = interval;
  timer->delay = delay;
  timer->elapsed = 0;
  timer->repeat = repeat;
  timer->timesExecuted = 0;
  // With no delay the first wait is the interval itself: interval 2 and delay 0 fire first after 2
  // seconds.
  timer->useDelay = delay > 0;
  // A timer restarted by a callback may lie further on in the running walk. Set during pass 7,
  // firstPass is 8, so pass 7 skips it; outside a pass, 0 lets the next one step it.
  timer->firstPass = m_updating ? m_pass + 1 : 0;
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
  TargetState* state = findState(target);
  if (!state || !selector) return;
  for (Timer* t : state->timers) {
    if (t->selector == selector) {
      killTimer(t);
      return;
    }
  }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
  const TargetState* state = findState(target);
  if (!state) return false;
  for (const Timer* t : state->timers) {
    if (t->selector == selector) return true;
  }
  return false;
}

void Scheduler::insertUpdate(UpdateEntry* entry) {
  // Orders only grow, so the new entry goes after everything of its priority.
  auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry->priority,
                             [](int priority, const UpdateEntry* e) { return priority < e->priority; });
  m_updates.insert(at, entry);
}

void Scheduler::scheduleUpdateSelector(SEL_SCHEDULE selector, Ref* target, int priority,
                                       bool paused) {
  if (!target || !selector) {
    logAssert("scheduleUpdate: null target or selector ignored");
    return;
  }
  TargetState* state = stateFor(target, paused);
  if (UpdateEntry* old = state->update) {
    // An identical request keeps its place among entries of equal priority.
    if (old->priority == priority && old->selector == selector) return;
    killUpdate(old);  // a new priority takes a new place in the order
  }
  auto* entry = new UpdateEntry{state, selector, priority, m_nextOrder++};
  target->retain();
  ++state->entries;
  state->update = entry;
  if (m_updating) {
    m_pendingUpdates.push_back(entry);
  } else {
    insertUpdate(entry);
  }
}

void Scheduler::unscheduleUpdateForTarget(const Ref* target) {
  if (TargetState* state = findState(target)) {
    if (state->update) killUpdate(state->update);
  }
}

bool Scheduler::hasUpdate(const Ref* target) const {
  const TargetState* state = findState(target);
  return state && state->update;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
  TargetState* state = findState(target);
  if (!state) return;
  while (!state->timers.empty()) killTimer(state->timers.back());
  if (state->update) killUpdate(state->update);
}

void Scheduler::unscheduleAll() {
  for (auto& [target, state] : m_targets) {
    while (!state.timers.empty()) killTimer(state.timers.back());
    if (state.update) killUpdate(state.update);
  }
  // Does nothing during a pass; update() then frees the killed entries at its end.
  compact();
}

void Scheduler::pauseTarget(const Ref* target) {
  if (TargetState* state = findState(target)) state->paused = true;
}

void Scheduler::resumeTarget(const Ref* target) {
  if (TargetState* state = findState(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
  const TargetState* state = findState(target);
  return state && state->paused;
}

void Scheduler::forgetTarget(const Node* target) {
  // Looks in the map directly, since a state with only dead entries still holds the node pointer.
  // Clearing it keeps compact() from writing to a destroyed node.
  auto it = m_targets.find(target);
  if (it == m_targets.end()) return;
  unscheduleAllForTarget(target);
  it->second.node = nullptr;
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (const auto& [target, state] : m_targets) n += state.timers.size();
  return n;
}

size_t Scheduler::updateCount() const {
  size_t n = 0;
  for (const auto& [target, state] : m_targets) n += state.update != nullptr;
  return n;
}

void Scheduler::update(float dt) {
  if (m_updating) {
    logAssert("Scheduler::update re-entered; ignored");
    return;
  }
  // At scale 0.5 a step of 0.02 becomes 0.01. At scale 0 the update callbacks still run, with a dt
  // of 0.
  const float scaled = dt * m_timeScale;
  ++m_pass;
  m_updating = true;
  if (m_actionManager) m_actionManager->update(scaled);
  stepUpdates(scaled);
  stepTimers(static_cast<double>(scaled));
  m_updating = false;
  // Merging comes before compacting, because an entry both added and killed in this pass sits in a
  // pending list, which compact() does not search. The updating flag must already be down, or
  // compact() would return at once.
  mergePending();
  compact();
}

void Scheduler::stepUpdates(float dt) {
  // Entries added meanwhile go to the pending list, so this vector only loses entries (marked
  // dead, never erased) during the walk.
  for (size_t i = 0; i < m_updates.size(); ++i) {
    const UpdateEntry* u = m_updates[i];
    // Tested at each entry's turn, so a callback can still stop or pause one that comes later in
    // the same pass.
    if (!u->alive || u->state->paused) continue;
    (u->state->target->*u->selector)(dt);
  }
}

void Scheduler::stepTimers(double dt) {
  for (size_t i = 0; i < m_timers.size(); ++i) {
    Timer* t = m_timers[i];
    if (!t->alive || t->state->paused || t->firstPass > m_pass) continue;
    t->elapsed += dt;
    const double due = t->useDelay ? t->delay : t->interval;
    // Summed steps can land a hair below the due time; the tolerance fires the timer now instead
    // of one pass late.
    if (t->elapsed < due - kTimeEpsilon) continue;
    // Settle the bookkeeping before the call: the callback may reschedule (restart) or
    // unschedule this very timer.
    const float fireDt = static_cast<float>(t->elapsed);
    // Time beyond the due point is not carried over: an interval of 0.5 met by a step of 0.7 fires
    // once with 0.7, then waits a full 0.5 again.
    t->elapsed = 0;
    t->useDelay = false;
    ++t->timesExecuted;
    // The count already includes this call, so repeat 2 gives three calls: 3 is the first count
    // above 2.
    const bool last = t->repeat != kRepeatForever && t->timesExecuted > t->repeat;
    Ref* target = t->state->target;
    const SEL_SCHEDULE selector = t->selector;
    // Killed before the call, so a callback that schedules the same selector again gets a new
    // timer instead of restarting one about to end.
    if (last) killTimer(t);  // the pool keeps the target alive through the call
    (target->*selector)(fireDt);
  }
}

void Scheduler::mergePending() {
  for (Timer* t : m_pendingTimers) m_timers.push_back(t);
  m_pendingTimers.clear();
  for (UpdateEntry* u : m_pendingUpdates) insertUpdate(u);
  m_pendingUpdates.clear();
}

void Scheduler::compact() {
  if (!m_needsCompact || m_updating) return;
  m_needsCompact = false;
  auto release = [this](TargetState* state) {
    KV_ASSERT(state->entries > 0);  // one for each timer and update entry not yet freed
    if (state->entries <= 0 || --state->entries > 0) return;
    // Runs when the last entry goes. The flag is cleared first, because the erase destroys the
    // state.
    if (state->node) state->node->m_inScheduler = false;
    m_targets.erase(state->target);
  };
  std::erase_if(m_timers, [&](Timer* t) {
    if (t->alive) return false;
    // The state is reached through the timer, so it must be released before the delete.
    release(t->state);
    delete t;
    return true;
  });
  std::erase_if(m_updates, [&](UpdateEntry* u) {
    if (u->alive) return false;
    release(u->state);
    delete u;
    return true;
  });
}

}  // namespace kv
