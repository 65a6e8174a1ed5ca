/*
 * Implements waiting, and running other actions in order, together or repeatedly. Sequence, Spawn
 * and Repeat compute a total duration in init(), then turn their own progress back into time or
 * runs and pass each part its share. RepeatForever has no total, so it forwards raw frame time to
 * its inner action instead. Parts are retained while the composite holds them. A part may stop its
 * composite from inside a call, which clears the target, so the update loops test getTarget()
 * after calling into a part and leave at once when it is null.
 */
#include "Actions/CompositeActions.h"

#include <algorithm>

#include "Base/Log.h"

namespace kv {

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(getDuration()); }

// --- ActionList ---

ActionList::~ActionList() {
  for (FiniteTimeAction* a : m_actions) a->release();
}

void ActionList::setActions(const std::vector<FiniteTimeAction*>& actions) {
  // Parts from an earlier call are released first, so the list holds exactly one reference for
  // each entry.
  for (FiniteTimeAction* a : m_actions) a->release();
  m_actions.clear();
  m_actions.reserve(actions.size());  // one allocation: battles make thousands of these a second
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    a->retain();
    m_actions.push_back(a);
  }
}

std::vector<FiniteTimeAction*> ActionList::reversedParts() const {
  std::vector<FiniteTimeAction*> parts;
  for (FiniteTimeAction* a : m_actions) {
    FiniteTimeAction* r = a->reverse();
    // One part without a reverse makes the whole list irreversible. Callers tell this from a list
    // that had no parts by checking m_actions as well.
    if (!r) return {};
    parts.push_back(r);
  }
  return parts;
}

std::vector<FiniteTimeAction*> ActionList::clonedParts() const {
  std::vector<FiniteTimeAction*> parts;
  for (FiniteTimeAction* a : m_actions) parts.push_back(a->clone());
  return parts;
}

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Sequence>(actions); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  setActions(actions);
  double end = 0;
  m_ends.clear();
  m_ends.reserve(m_actions.size());
  for (FiniteTimeAction* a : m_actions) {
    // Running total of durations: parts of 1 s and 2 s give ends 1 and 3, and 3 becomes the
    // sequence's duration.
    end += a->getDuration();
    m_ends.push_back(end);
  }
  return initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_current = 0;
  m_currentStarted = false;
}

void Sequence::stop() {
  // Only the current part can be running: earlier ones were stopped on completion and later ones
  // have not started. The flag is cleared before the call so that a nested stop() does not stop
  // the part twice.
  if (m_currentStarted && m_current < m_actions.size()) {
    m_currentStarted = false;
    m_actions[m_current]->stop();
  }
  ActionInterval::stop();
}

// Completes every part whose end has passed, then gives the current one its progress. With parts
// of 1 s and 2 s, t = 0.5 is time 1.5: the first part gets update(1) and stops, and the second
// starts and gets (1.5 - 1) / 2 = 0.25 in the same call.
void Sequence::update(float t) {
  const double time = static_cast<double>(t) * getDuration();
  while (m_current < m_actions.size()) {
    Node* target = getTarget();
    if (!target) return;  // a part stopped the whole sequence
    FiniteTimeAction* part = m_actions[m_current];
    if (!m_currentStarted) {
      m_currentStarted = true;
      part->startWithTarget(target);
      if (!getTarget()) return;
    }
    const double end = m_ends[m_current];
    // At t = 1 every remaining part completes whatever the rounding. A zero-length part ends where
    // the previous one did, so it completes at once and is never divided by.
    if (t < 1 && time < end - kTimeEpsilon) {
      const double start = end - part->getDuration();
      // The clamp matters because a part may start up to kTimeEpsilon early, which makes time -
      // start slightly negative.
      part->update(static_cast<float>(std::clamp((time - start) / part->getDuration(), 0.0, 1.0)));
      return;
    }
    part->update(1);
    if (!getTarget()) return;
    // The state moves on before part->stop(), so if that call stops the sequence, the finished
    // part is not stopped again.
    m_currentStarted = false;
    ++m_current;
    part->stop();
  }
}

Sequence* Sequence::clone() const { return create(clonedParts()); }

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> parts = reversedParts();
  if (parts.empty() && !m_actions.empty()) return nullptr;
  // The parts are reversed one by one above; their order must be turned round too, so that the
  // last part plays first.
  std::reverse(parts.begin(), parts.end());
  return create(parts);
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  setActions(actions);
  float longest = 0;
  for (FiniteTimeAction* a : m_actions) longest = std::max(longest, a->getDuration());
  m_running.assign(m_actions.size(), 0);
  return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(m_running.begin(), m_running.end(), 0);
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (!getTarget()) return;
    // Marked before starting, so that if the part stops the spawn while starting, stop() reaches
    // this part too. Parts after it are then never started.
    m_running[i] = 1;
    m_actions[i]->startWithTarget(target);
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (!m_running[i]) continue;
    m_running[i] = 0;
    m_actions[i]->stop();
  }
  ActionInterval::stop();
}

// Every part shares the same clock. With parts of 1 s and 3 s, t = 0.5 is time 1.5: the first
// completes and is skipped from then on, the second gets 0.5.
void Spawn::update(float t) {
  const double time = static_cast<double>(t) * getDuration();
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (!getTarget()) return;
    if (!m_running[i]) continue;
    FiniteTimeAction* part = m_actions[i];
    const double duration = part->getDuration();
    if (t < 1 && time < duration - kTimeEpsilon) {
      part->update(static_cast<float>(std::clamp(time / duration, 0.0, 1.0)));
      continue;
    }
    part->update(1);
    if (!getTarget()) return;
    m_running[i] = 0;
    part->stop();
  }
}

Spawn* Spawn::clone() const { return create(clonedParts()); }

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> parts = reversedParts();
  if (parts.empty() && !m_actions.empty()) return nullptr;
  return create(parts);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    logError("Repeat: no action to repeat");
    return false;
  }
  action->retain();
  m_inner = action;
  m_times = times;
  return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
  if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_completed = 0;
  m_innerRunning = false;
  // With zero runs the inner action is never started, so update() and stop() leave it alone too.
  if (m_times == 0) return;
  m_innerRunning = true;
  m_inner->startWithTarget(target);
}

void Repeat::stop() {
  if (m_innerRunning) {
    m_innerRunning = false;
    m_inner->stop();
  }
  ActionInterval::stop();
}

// Converts progress to a count of runs. With 4 runs of 0.5 s, t = 0.6 gives 2.4: two runs are
// completed, each followed by a restart, and the third gets 0.4. A long frame can therefore finish
// several runs in one call.
void Repeat::update(float t) {
  if (m_times == 0) return;
  // Position in runs of the inner action; a run is complete within kTimeEpsilon of its end.
  const double innerDuration = m_inner->getDuration();
  const double runs = t >= 1 ? m_times : static_cast<double>(t) * m_times;
  // kTimeEpsilon is in time units, so it is divided by the inner duration to compare with runs.
  // For an instant inner action the tolerance of 1 makes every run due in the first update.
  const double tolerance = innerDuration > 0 ? kTimeEpsilon / innerDuration : 1;
  while (m_completed < m_times && runs >= m_completed + 1 - tolerance) {
    m_inner->update(1);
    if (!getTarget()) return;
    m_innerRunning = false;
    m_inner->stop();
    ++m_completed;
    // The last run is not followed by a restart, so the inner action stays stopped.
    if (m_completed == m_times) return;
    m_innerRunning = true;
    m_inner->startWithTarget(getTarget());
    if (!getTarget()) return;
  }
  if (m_completed < m_times) m_inner->update(static_cast<float>(std::clamp(runs - m_completed, 0.0, 1.0)));
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
  FiniteTimeAction* r = m_inner->reverse();
  return r ? create(r, m_times) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
  if (!action) {
    logError("RepeatForever: no action to repeat");
    return false;
  }
  action->retain();
  m_inner = action;
  return true;
}

RepeatForever::~RepeatForever() {
  if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
  m_inner->stop();
  Action::stop();
}

// Lets the inner action keep its own elapsed time and restarts it when done. For a 1 s action, a
// first step of 2.5 completes two runs and leaves the third at 0.5.
void RepeatForever::step(float dt) {
  m_inner->step(dt);
  // An inner action shorter than the tolerance would restart endlessly; it runs once per step.
  const bool tooShort = m_inner->getDuration() <= kTimeEpsilon;
  while (getTarget() && m_inner->isDone()) {
    // Read before the restart, which sets the elapsed time back to 0. It can be slightly negative,
    // because an action counts as done up to kTimeEpsilon before its end; then there is nothing to
    // carry over.
    const double leftOver = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(getTarget());
    if (tooShort || leftOver <= 0) return;
    m_inner->step(static_cast<float>(leftOver));
  }
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* r = m_inner->reverse();
  // An inner action without a reverse gives nullptr here, rather than reaching init() and logging
  // an error.
  return r ? create(r) : nullptr;
}

}  // namespace kv
