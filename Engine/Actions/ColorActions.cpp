/*
 * Moves a node's opacity or colour from a value read at the start to an end value.
 * startWithTarget() stores the node's current value in m_from, and update() mixes from there
 * rather than from the last frame's result, so rounding does not add up. The fades and TintTo hold
 * a fixed end; TintBy holds a signed change, which it can negate for its reverse.
 */
#include "Actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "Core/Node.h"

namespace kv {

namespace {

uint8_t lerpChannel(int from, int to, float t) {
  // From 0 to 255, t = 0.5 gives 127.5, which rounds to 128. The clamp matters for TintBy, whose
  // end can lie outside 0-255: 200 with a change of 100 reaches 255 at t = 0.55 and stays there.
  const long v = std::lround(static_cast<float>(from) + static_cast<float>(to - from) * t);
  return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
}

}  // namespace

// --- FadeTo / FadeIn / FadeOut ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  m_to = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) m_from = target->getOpacity();
}

void FadeTo::update(float t) {
  // At the end m_to is set directly, so the final opacity owes nothing to rounding.
  if (Node* target = getTarget()) target->setOpacity(t >= 1 ? m_to : lerpChannel(m_from, m_to, t));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), m_to); }

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(getDuration()); }
// Fades towards 0, not back to the opacity the node had before the fade in.
ActionInterval* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t{0}); }
FadeOut* FadeOut::clone() const { return create(getDuration()); }
ActionInterval* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

// --- TintTo / TintBy ---

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return createAutoreleased<TintTo>(duration, red, green, blue);
}

bool TintTo::init(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  m_to = {red, green, blue};
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) m_from = target->getColor();
}

void TintTo::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  target->setColor(t >= 1 ? m_to
                          : Color3B{lerpChannel(m_from.r, m_to.r, t), lerpChannel(m_from.g, m_to.g, t),
                                    lerpChannel(m_from.b, m_to.b, t)});
}

TintTo* TintTo::clone() const { return create(getDuration(), m_to.r, m_to.g, m_to.b); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  m_delta[0] = deltaRed;
  m_delta[1] = deltaGreen;
  m_delta[2] = deltaBlue;
  return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) m_from = target->getColor();
}

void TintBy::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  target->setColor({lerpChannel(m_from.r, m_from.r + m_delta[0], t), lerpChannel(m_from.g, m_from.g + m_delta[1], t),
                    lerpChannel(m_from.b, m_from.b + m_delta[2], t)});
}

TintBy* TintBy::clone() const { return create(getDuration(), m_delta[0], m_delta[1], m_delta[2]); }

// Negating the change restores the colour only if no channel was clamped: 200 + 100 stops at 255,
// and -100 then leads to 155.
TintBy* TintBy::reverse() const {
  return create(getDuration(), static_cast<int16_t>(-m_delta[0]), static_cast<int16_t>(-m_delta[1]),
                static_cast<int16_t>(-m_delta[2]));
}

}  // namespace kv
