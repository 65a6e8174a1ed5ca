/*
 * Shakes a node by writing its position afresh on each step as the saved start plus a random
 * offset, so offsets don't add up and other moves made meanwhile are overwritten.
 */
#include "Units/ShakeAction.h"

#include "Base/Random.h"
#include "Core/Node.h"

CShakeAction* CShakeAction::create(float duration, float strength) {
  return createWithStrength(duration, strength, strength);
}

CShakeAction* CShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
  return kv::createAutoreleased<CShakeAction>(duration, strengthX, strengthY);
}

bool CShakeAction::init(float duration, float strengthX, float strengthY) {
  m_strengthX = strengthX;
  m_strengthY = strengthY;
  return initWithDuration(duration);
}

void CShakeAction::startWithTarget(kv::Node* target) {
  kv::ActionInterval::startWithTarget(target);
  if (target) m_start = target->getPosition();
}

void CShakeAction::update(float t) {
  kv::Node* target = getTarget();
  if (!target) return;
  // Separate statements fix the order of the two draws, which function arguments would leave open.
  const float u = static_cast<float>(kv::random01());
  const float v = static_cast<float>(kv::random01());
  // Maps a draw from 0..1 to -strength..strength, then scales by progress: u 0.75, strength 10 and
  // t 0.5 give 2.5.
  const float dx = (u * 2 * m_strengthX - m_strengthX) * t;
  const float dy = (v * 2 * m_strengthY - m_strengthY) * t;
  target->setPosition(m_start + kv::Vec2(dx, dy));
}

void CShakeAction::stop() {
  if (kv::Node* target = getTarget()) target->setPosition(m_start);
  kv::ActionInterval::stop();
}

CShakeAction* CShakeAction::clone() const {
  return createWithStrength(getDuration(), m_strengthX, m_strengthY);
}
