/*
 * Moves a percentage from one value to another over the action's duration. Starting the action
 * finds the target's ProgressTarget side once and keeps the pointer, through which updates then
 * write. ProgressTo changes just the start value, taking it from the target at that moment.
 */
#include "Actions/ProgressActions.h"

#include "Base/Log.h"
#include "Core/Node.h"

namespace kv {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
  m_from = fromPercentage;
  m_to = toPercentage;
  return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_progress = dynamic_cast<ProgressTarget*>(target);
  if (target && !m_progress) logWarning("progress action on a node that shows no progress; skipped");
}

void ProgressFromTo::update(float t) {
  // The end is written directly, so rounding cannot miss it; 20 to 80 at t = 0.5 gives 50.
  if (m_progress && getTarget()) m_progress->setPercentage(t >= 1 ? m_to : m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), m_from, m_to); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), m_to, m_from); }

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
  return createAutoreleased<ProgressTo>(duration, 0.0f, toPercentage);
}

void ProgressTo::startWithTarget(Node* target) {
  ProgressFromTo::startWithTarget(target);
  // Replaces the 0 passed by create; the base call must come first because it sets m_progress.
  if (m_progress) m_from = m_progress->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), m_to); }

}  // namespace kv
