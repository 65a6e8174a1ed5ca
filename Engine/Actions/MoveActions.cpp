/*
 * Computes a position from progress t and writes it to the target. startWithTarget() captures the
 * node's position as the base of the path, so it must run before update(). Relative moves also
 * remember the last position they wrote; the difference from the node's present position is
 * movement by others, which is added to the base. MoveTo and BezierTo skip that step and write
 * positions from their fixed start. The absolute variants turn their end into offsets at each
 * start, so one action can be run again from a different place.
 */
#include "Actions/MoveActions.h"

#include <cmath>

#include "Base/Log.h"
#include "Core/Node.h"

namespace kv {

namespace {

// Follows the node when something else moved it since the last step (see the header).
Vec2 carriedStart(Node* target, Vec2& start, const Vec2& previous) {
  // If the last written x was 30 and the node now stands at 35, the start shifts by 5 and the rest
  // of the path shifts with it. With no outside movement the difference is zero.
  start += target->getPosition() - previous;
  return start;
}

// Cubic Bézier for one coordinate: a at t = 0, d at t = 1, with b and c as control values. Callers
// pass 0 for a to get an offset from the start.
float bezier(float a, float b, float c, float d, float t) {
  const float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- MoveBy ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
  m_delta = delta;
  return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = m_previous = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  const Vec2 p = carriedStart(target, m_start, m_previous) + m_delta * t;
  target->setPosition(p);
  // Must record exactly what was just written; otherwise the next update would take this action's
  // own movement for someone else's and add it again.
  m_previous = p;
}

MoveBy* MoveBy::clone() const { return create(getDuration(), m_delta); }
MoveBy* MoveBy::reverse() const { return create(getDuration(), -m_delta); }

// --- MoveTo ---

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
  m_end = position;
  return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target ? target->getPosition() : Vec2();
  m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
  // At the end the stored point is used directly, because m_start + m_delta can differ from it by
  // float rounding. Movement by other code is overwritten on the next update.
  if (Node* target = getTarget()) target->setPosition(t >= 1 ? m_end : m_start + m_delta * t);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), m_end); }

// --- JumpBy / JumpTo ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
  m_delta = delta;
  m_height = height;
  if (jumps < 1) {
    logWarning("JumpBy: %d jumps; 1 is used", jumps);
    jumps = 1;
  }
  m_jumps = jumps;
  return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = m_previous = target ? target->getPosition() : Vec2();
}

void JumpBy::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  // Each jump is one run of phase from 0 to 1, and 4 * phase * (1 - phase) is a parabola peaking
  // at 1. With 2 jumps, t = 0.25 gives phase 0.5 and full height; t = 1 wraps to phase 0, so the
  // lift ends at zero.
  const float phase = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
  const float lift = m_height * 4 * phase * (1 - phase);
  const Vec2 p = carriedStart(target, m_start, m_previous) + Vec2(m_delta.x * t, m_delta.y * t + lift);
  target->setPosition(p);
  m_previous = p;
}

JumpBy* JumpBy::clone() const { return create(getDuration(), m_delta, m_height, m_jumps); }
JumpBy* JumpBy::reverse() const { return create(getDuration(), -m_delta, m_height, m_jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  auto* action = new JumpTo();
  // The point passed as delta is only provisional: startWithTarget() replaces it with the real
  // distance, using m_end.
  action->init(duration, position, height, jumps);
  action->m_end = position;
  action->autorelease();
  return action;
}

void JumpTo::startWithTarget(Node* target) {
  // The base call has to come first, since it records the m_start that the distance is measured
  // from.
  JumpBy::startWithTarget(target);
  m_delta = m_end - m_start;
}

// Copies from m_end, because m_delta depends on where this action last started.
JumpTo* JumpTo::clone() const { return create(getDuration(), m_end, m_height, m_jumps); }

// --- BezierBy / BezierTo ---

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
  m_config = config;
  return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = m_previous = target ? target->getPosition() : Vec2();
}

void BezierBy::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  const BezierConfig& c = m_config;
  const Vec2 offset(bezier(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                    bezier(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
  const Vec2 p = carriedStart(target, m_start, m_previous) + offset;
  target->setPosition(p);
  m_previous = p;
}

BezierBy* BezierBy::clone() const { return create(getDuration(), m_config); }

BezierBy* BezierBy::reverse() const {
  // The same curve walked backwards from its end.
  const BezierConfig& c = m_config;
  // The control points swap and are measured from the old end. Controls (0,100) and (100,100) with
  // end (100,0) become (0,100) and (-100,100) with end (-100,0).
  return create(getDuration(), {c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition, -c.endPosition});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  auto* action = new BezierTo();
  action->init(duration, config);
  action->m_absolute = config;
  action->autorelease();
  return action;
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // Derived afresh from m_absolute on each start; subtracting from m_config itself would shift the
  // curve again on every rerun.
  m_config = {m_absolute.controlPoint1 - m_start, m_absolute.controlPoint2 - m_start, m_absolute.endPosition - m_start};
}

void BezierTo::update(float t) {
  // Absolute: ends exactly on its end point; the curve is not carried along by other movers.
  Node* target = getTarget();
  if (!target) return;
  if (t >= 1) {
    target->setPosition(m_absolute.endPosition);
    return;
  }
  const BezierConfig& c = m_config;
  target->setPosition(m_start + Vec2(bezier(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                                     bezier(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)));
}

BezierTo* BezierTo::clone() const { return create(getDuration(), m_absolute); }

}  // namespace kv
