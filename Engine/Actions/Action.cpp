/*
 * Holds the base life cycle of actions: starting stores the target, step() turns frame time into
 * progress for update(), and stop() clears the target, which composite actions read as the sign
 * that they were stopped.
 */
#include "Actions/Action.h"

namespace kv {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
  m_target = target;
  m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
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
  // isDone() is tested first, so a zero duration yields 1 and never reaches the division.
  update(isDone() ? 1.0f : static_cast<float>(m_elapsed / getDuration()));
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
