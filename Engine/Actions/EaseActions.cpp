/*
 * Warps the progress of a wrapped interval action: the wrapper takes its duration from the inner
 * action, starts and stops it together with itself, and passes a reshaped t to its update(). The
 * inner action does the visible work, so it has to be started through startWithTarget() before
 * updates reach it.
 */
#include "Actions/EaseActions.h"

#include <cmath>

#include "Base/Log.h"

namespace kv {

EaseRateAction::~EaseRateAction() {
  if (m_inner) m_inner->release();
}

bool EaseRateAction::init(ActionInterval* inner, float rate) {
  if (!inner) {
    logError("ease: no action to ease");
    return false;
  }
  if (!std::isfinite(rate) || rate <= 0) {
    logWarning("ease: rate %f is not a positive number; 1 is used", static_cast<double>(rate));
    rate = 1;
  }
  inner->retain();
  m_inner = inner;
  m_rate = rate;
  return initWithDuration(inner->getDuration());
}

void EaseRateAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void EaseRateAction::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) { return createAutoreleased<EaseIn>(inner, rate); }
void EaseIn::update(float t) { m_inner->update(std::pow(t, m_rate)); }
// The inner action is cloned too, so the copy does not share running state with this one.
EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }
EaseIn* EaseIn::reverse() const {
  ActionInterval* r = m_inner->reverse();
  return r ? create(r, 1 / m_rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) { return createAutoreleased<EaseOut>(inner, rate); }
void EaseOut::update(float t) { m_inner->update(std::pow(t, 1 / m_rate)); }
EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }
EaseOut* EaseOut::reverse() const {
  ActionInterval* r = m_inner->reverse();
  return r ? create(r, 1 / m_rate) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) { return createAutoreleased<EaseInOut>(inner, rate); }
void EaseInOut::update(float t) {
  const float u = t * 2;
  // The halves meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 -
  // 0.125 = 0.875.
  m_inner->update(u < 1 ? 0.5f * std::pow(u, m_rate) : 1 - 0.5f * std::pow(2 - u, m_rate));
}
EaseInOut* EaseInOut::clone() const { return create(m_inner->clone(), m_rate); }
EaseInOut* EaseInOut::reverse() const {
  ActionInterval* r = m_inner->reverse();
  // The rate stays as it is because the curve is symmetric about its midpoint.
  return r ? create(r, m_rate) : nullptr;
}

}  // namespace kv
