/*
 * Ties a node's running state to the touch and keypad dispatchers. The setters store what is
 * wanted, and while the layer is not running they do no more; onEnter turns the stored settings
 * into registrations and onExit takes them back. While the layer runs, a change acts at once: a
 * new mode, priority or swallowing removes the layer from the dispatcher and adds it again.
 * Separate registered flags record what was handed over, apart from what was asked for.
 */
#include "Core/Layer.h"

#include "Core/Director.h"
#include "Input/KeypadDispatcher.h"
#include "Input/TouchDispatcher.h"

namespace kv {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

Layer::~Layer() {
  // onExit normally unregisters; a layer destroyed while registered must not stay behind.
  if (m_touchEnabled || m_touchRegistered) unregisterTouch();
  if (m_keypadRegistered) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
  // Before the children enter (Node::onEnter), so children at the same priority are asked first.
  if (m_touchEnabled) registerWithTouchDispatcher();
  if (m_keypadEnabled && !m_keypadRegistered) {
    Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    m_keypadRegistered = true;
  }
  Node::onEnter();
}

void Layer::onExit() {
  // Games override registerWithTouchDispatcher and register themselves: remove whatever is there.
  if (m_touchEnabled || m_touchRegistered) unregisterTouch();
  if (m_keypadRegistered) {
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    m_keypadRegistered = false;
  }
  Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
  // Drops an earlier registration first, so calling this twice does not add the layer twice.
  unregisterTouch();
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  if (m_touchMode == TouchMode::OneByOne) {
    dispatcher->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
  } else {
    dispatcher->addStandardDelegate(this, m_touchPriority);
  }
  m_touchRegistered = true;
}

void Layer::unregisterTouch() {
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  // Both roles are removed without looking at m_touchMode, because setTouchMode has already stored
  // the new mode by the time this runs. The casts pick which delegate base is meant, as Layer
  // derives from both.
  dispatcher->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
  dispatcher->removeDelegate(static_cast<StandardTouchDelegate*>(this));
  m_touchRegistered = false;
}

void Layer::setTouchEnabled(bool enabled) {
  if (m_touchEnabled == enabled) return;
  m_touchEnabled = enabled;
  if (!isRunning()) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    unregisterTouch();
  }
}

void Layer::setTouchMode(TouchMode mode) {
  if (m_touchMode == mode) return;
  m_touchMode = mode;
  reregister();
}

void Layer::setTouchPriority(int priority) {
  if (m_touchPriority == priority) return;
  m_touchPriority = priority;
  reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (m_swallowsTouches == swallows) return;
  m_swallowsTouches = swallows;
  reregister();
}

void Layer::reregister() {
  if (m_touchEnabled && isRunning()) {
    // An override of registerWithTouchDispatcher need not clear the old entry itself, so it is
    // cleared here.
    unregisterTouch();
    registerWithTouchDispatcher();
  }
}

void Layer::setKeypadEnabled(bool enabled) {
  if (m_keypadEnabled == enabled) return;
  m_keypadEnabled = enabled;
  if (!isRunning()) return;
  KeypadDispatcher* dispatcher = Director::getInstance()->getKeypadDispatcher();
  if (enabled) {
    dispatcher->addDelegate(this);
  } else {
    dispatcher->removeDelegate(this);
  }
  // Kept in step with the dispatcher so that onExit and the destructor know whether there is an
  // entry to remove.
  m_keypadRegistered = enabled;
}

}  // namespace kv
