/*
 * Implements actions whose whole effect is one update() call, which ignores its progress argument.
 * Each stores its parameters at init and applies them to the node from getTarget(), or calls a
 * stored member function on a separately retained object. The three callback classes share that
 * object through CallFunc, while each keeps its own selector with a different signature. Node
 * actions do nothing without a target.
 */
#include "Actions/InstantActions.h"

#include "Base/Log.h"
#include "Core/Node.h"

namespace kv {

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
  if (Node* t = getTarget()) t->setVisible(true);
}
Show* Show::clone() const { return create(); }
// Gives the opposite action, not a restore: running it hides the node even if it was already
// visible before Show ran.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
  if (Node* t = getTarget()) t->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
bool Place::init(const Vec2& position) {
  m_position = position;
  return true;
}
void Place::update(float) {
  if (Node* t = getTarget()) t->setPosition(m_position);
}
Place* Place::clone() const { return create(m_position); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
  m_cleanup = cleanup;
  return true;
}
void RemoveSelf::update(float) {
  // The node stays valid: this action holds a reference until it is stopped.
  if (Node* t = getTarget()) t->removeFromParentAndCleanup(m_cleanup);
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }

namespace {

// One place for the member-function call. (Written out inside the member functions, GCC 12's
// vptr sanitizer instruments the call wrongly and reports a stack read that never happens.)
template <class Selector, class... Args>
void invoke(Ref* target, Selector selector, Args... args) {
  (target->*selector)(args...);
}

// FlipTarget is unrelated to Node by type, so dynamic_cast looks for it on the actual object. A
// missing node yields null silently; a node that lacks the interface yields null with a warning.
FlipTarget* flipTargetOf(Node* node) {
  if (!node) return nullptr;
  auto* flip = dynamic_cast<FlipTarget*>(node);
  if (!flip) logWarning("FlipX/FlipY: the target cannot be flipped; skipped");
  return flip;
}

}  // namespace

FlipX* FlipX::create(bool flipped) { return createAutoreleased<FlipX>(flipped); }
bool FlipX::init(bool flipped) {
  m_flipped = flipped;
  return true;
}
void FlipX::update(float) {
  if (FlipTarget* f = flipTargetOf(getTarget())) f->setFlipX(m_flipped);
}
FlipX* FlipX::clone() const { return create(m_flipped); }
// The reverse sets the opposite flag without looking at the node's earlier state: after
// create(true), it sets false even on a node that was flipped beforehand.
FlipX* FlipX::reverse() const { return create(!m_flipped); }

FlipY* FlipY::create(bool flipped) { return createAutoreleased<FlipY>(flipped); }
bool FlipY::init(bool flipped) {
  m_flipped = flipped;
  return true;
}
void FlipY::update(float) {
  if (FlipTarget* f = flipTargetOf(getTarget())) f->setFlipY(m_flipped);
}
FlipY* FlipY::clone() const { return create(m_flipped); }
FlipY* FlipY::reverse() const { return create(!m_flipped); }

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
  return createAutoreleased<CallFunc>(selectorTarget, selector);
}
bool CallFunc::init(Ref* selectorTarget, SEL_CallFunc selector) {
  setSelectorTarget(selectorTarget);
  m_selector = selector;
  return true;
}
// Drops the reference here for the derived callback classes as well, since they store their object
// through the same setter.
CallFunc::~CallFunc() { setSelectorTarget(nullptr); }
void CallFunc::setSelectorTarget(Ref* target) {
  // Retaining the new object before releasing the old one matters when both are the same:
  // releasing first could destroy it while it is being stored again.
  if (target) target->retain();
  if (m_selectorTarget) m_selectorTarget->release();
  m_selectorTarget = target;
}
void CallFunc::update(float) {
  if (m_selectorTarget && m_selector) invoke(m_selectorTarget, m_selector);
}
CallFunc* CallFunc::clone() const { return create(m_selectorTarget, m_selector); }

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
  return createAutoreleased<CallFuncN>(selectorTarget, selector);
}
bool CallFuncN::init(Ref* selectorTarget, SEL_CallFuncN selector) {
  setSelectorTarget(selectorTarget);
  // Kept apart from the base's selector, which stays null here, because the signature differs.
  // That is why update() and clone() are overridden too.
  m_selectorN = selector;
  return true;
}
void CallFuncN::update(float) {
  // The node argument is whatever getTarget() returns, including null; only the object and the
  // selector are checked.
  if (m_selectorTarget && m_selectorN) invoke(m_selectorTarget, m_selectorN, getTarget());
}
CallFuncN* CallFuncN::clone() const { return create(m_selectorTarget, m_selectorN); }

CallFuncND* CallFuncND::create(Ref* selectorTarget, SEL_CallFuncND selector, void* data) {
  return createAutoreleased<CallFuncND>(selectorTarget, selector, data);
}
bool CallFuncND::init(Ref* selectorTarget, SEL_CallFuncND selector, void* data) {
  setSelectorTarget(selectorTarget);
  m_selectorND = selector;
  // Held as a raw pointer without ownership, and clones share it. Whoever supplies it must keep it
  // valid for as long as this action or a copy may still call the selector.
  m_data = data;
  return true;
}
void CallFuncND::update(float) {
  if (m_selectorTarget && m_selectorND) invoke(m_selectorTarget, m_selectorND, getTarget(), m_data);
}
CallFuncND* CallFuncND::clone() const { return create(m_selectorTarget, m_selectorND, m_data); }

}  // namespace kv
