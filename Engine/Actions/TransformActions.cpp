/*
 * Interpolates a node's scale and rotation from values captured when the action starts, so
 * starting must precede updating. ScaleBy reuses ScaleTo's update by turning its factors into end
 * values at start. The rotation actions keep a start and a change instead and write start + change
 * * t.
 */
#include "Actions/TransformActions.h"

#include <cmath>

#include "Core/Node.h"

namespace kv {

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  m_endX = scaleX;
  m_endY = scaleY;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  // Writing the stored ends avoids the rounding of start + (end - start), and a t above 1 stops
  // here too.
  if (t >= 1) {
    target->setScaleX(m_endX);
    target->setScaleY(m_endY);
    return;
  }
  target->setScaleX(m_startX + (m_endX - m_startX) * t);
  target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), m_endX, m_endY); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* action = new ScaleBy();
  // The inherited init takes the factors as end scales; these are provisional until
  // startWithTarget computes the real ones.
  action->init(duration, factorX, factorY);
  action->m_factorX = factorX;
  action->m_factorY = factorY;
  action->autorelease();
  return action;
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Needs the start scale read by the base call: scale 2 with factor 3 ends at 6.
  m_endX = m_startX * m_factorX;
  m_endY = m_startY * m_factorY;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), m_factorX, m_factorY); }

ScaleBy* ScaleBy::reverse() const {
  // A zero factor has no inverse, so callers must be ready for null.
  if (m_factorX == 0 || m_factorY == 0) return nullptr;
  return create(getDuration(), 1 / m_factorX, 1 / m_factorY);
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float angle) { return createAutoreleased<RotateTo>(duration, angle); }

bool RotateTo::init(float duration, float angle) {
  m_angle = angle;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  m_start = std::fmod(target->getRotation(), 360.0f);
  // From 350 to 10 the difference is -340, which becomes +20, so the node turns forward and ends
  // on 370.
  m_change = std::remainder(m_angle - m_start, 360.0f);  // in [-180, 180]
  // An infinite or NaN angle makes these results NaN; zeroing both keeps NaN out of the node's
  // rotation.
  if (!std::isfinite(m_start) || !std::isfinite(m_change)) m_start = m_change = 0;
}

void RotateTo::update(float t) {
  if (Node* target = getTarget()) target->setRotation(m_start + m_change * t);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), m_angle); }

RotateBy* RotateBy::create(float duration, float angle) { return createAutoreleased<RotateBy>(duration, angle); }

bool RotateBy::init(float duration, float angle) {
  m_angle = angle;
  return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) m_start = target->getRotation();
}

void RotateBy::update(float t) {
  // The change is not reduced modulo 360, so 720 makes two full turns.
  if (Node* target = getTarget()) target->setRotation(m_start + m_angle * t);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), m_angle); }
RotateBy* RotateBy::reverse() const { return create(getDuration(), -m_angle); }

}  // namespace kv
