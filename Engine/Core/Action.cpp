/*
 * Drives a node's actions from start to finish. Starting takes a reference to the target and
 * rewinds the progress, each step turns elapsed time into a call of update(), and stop() gives the
 * reference back. Interval actions spread their progress over a duration, while instant ones apply
 * it whole on their first step.
 */
#include "Core/Action.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Log.h"
#include "Core/Node.h"

namespace kv {

Action::~Action() {
  if (m_target) m_target->release();
}

void Action::startWithTarget(Node* target) {
  if (target) target->retain();  // before the release: restarting on the same node is safe
  if (m_target) m_target->release();
  m_target = target;
  m_originalTarget = target;
}

void Action::stop() {
  // Cleared first: releasing may destroy the node, whose cleanup may look at this action again.
  if (Node* target = std::exchange(m_target, nullptr)) target->release();
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
  if (!std::isfinite(duration) || duration < 0) {
    logWarning("action duration %f is not a finite, non-negative number; 0 is used",
               static_cast<double>(duration));
    duration = 0;
  }
  setDuration(duration);
  m_elapsed = 0;
  return true;
}

bool ActionInterval::isDone() const { return m_elapsed >= getDuration() - kTimeEpsilon; }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_elapsed = 0;
}

void ActionInterval::step(float dt) {
  m_elapsed += dt;
  if (isDone()) {
    update(1);
    return;
  }
  // A zero duration counts as done on a first step with dt >= 0 and returns above, so it does not
  // reach this division.
  update(static_cast<float>(std::clamp(m_elapsed / getDuration(), 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_done = false;
}

void ActionInstant::step(float) {
  m_done = true;
  update(1);
}

}  // namespace kv
