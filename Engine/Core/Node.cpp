#include "Core/Node.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Core/ActionManager.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scheduler.h"
#include "Input/Touch.h"
#include "Render/Renderer.h"

namespace kv {

namespace {
// Arrival stamps order children of equal z; one counter for the process keeps them unique.
uint64_t g_nextArrival = 1;

uint8_t mulByte(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
  Director* director = Director::getInstance();
  m_scheduler = director->getScheduler();
  m_actionManager = director->getActionManager();
}

bool Node::init() { return true; }

Node::~Node() {
  for (Node* child : m_children) {
    child->m_parent = nullptr;
    child->release();
  }
  // Entries retain their target, so none can be live here; this only drops bookkeeping. The
  // notification centre retains its observers too, so it has nothing of ours.
  m_scheduler->unscheduleAllForTarget(this);
}

// --- Tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    logAssert("addChild: null child ignored");
    return;
  }
  if (child->m_parent) {
    logAssert("addChild: the child already has a parent; ignored");
    return;
  }
  if (child == this) {
    logAssert("addChild: a node cannot be its own child; ignored");
    return;
  }
  for (const Node* p = m_parent; p; p = p->m_parent) {
    if (p == child) {
      logAssert("addChild: the child is an ancestor of this node; ignored");
      return;
    }
  }
  child->retain();
  child->m_tag = tag;
  child->m_parent = this;
  insertChild(child, zOrder);
  child->refreshDisplayedFromParent();
  if (m_running) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
  child->m_zOrder = zOrder;
  child->m_orderOfArrival = g_nextArrival++;
  // The newest arrival goes after every child of the same or lower z.
  auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                             [](int z, const Node* n) { return z < n->m_zOrder; });
  m_children.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) {
    logAssert("removeChild: not a child of this node; ignored");
    return;
  }
  detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
  Node* child = m_children[index];
  // onExit and cleanup may run game code that changes this list; find the child again after.
  if (child->m_running) child->onExit();
  if (cleanup) child->cleanup();
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end() || child->m_parent != this) return;  // removed meanwhile
  m_children.erase(it);
  child->m_parent = nullptr;
  // The pool drops the parent's reference at the end of the frame: a node removed from inside
  // one of its own callbacks outlives that call.
  child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    logWarning("removeChildByTag: no child with tag %d", tag);
  }
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!m_children.empty()) detachChild(m_children.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  auto it = child ? std::find(m_children.begin(), m_children.end(), child) : m_children.end();
  if (it == m_children.end()) {
    logAssert("reorderChild: not a child of this node; ignored");
    return;
  }
  m_children.erase(it);
  insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : m_children) {
    if (child->m_tag == tag) return child;
  }
  return nullptr;
}

// --- Plain state ---

void Node::setPosition(const Vec2& position) {
  m_position = position;
  m_transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
  m_anchorPoint = anchor;
  m_transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
  return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
  m_contentSize = size;
  m_transformDirty = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
  m_ignoreAnchorPointForPosition = ignore;
  m_transformDirty = true;
}

void Node::setScale(float scale) {
  m_scaleX = m_scaleY = scale;
  m_transformDirty = true;
}

void Node::setScaleX(float scaleX) {
  m_scaleX = scaleX;
  m_transformDirty = true;
}

void Node::setScaleY(float scaleY) {
  m_scaleY = scaleY;
  m_transformDirty = true;
}

void Node::setRotation(float degreesClockwise) {
  if (m_rotation == degreesClockwise) return;
  m_rotation = degreesClockwise;
  // Moves change the transform far more often than turns; keep the trigonometry from here.
  const float r = degreesToRadians(degreesClockwise);
  m_rotationCos = std::cos(r);
  m_rotationSin = std::sin(r);
  m_transformDirty = true;
}

void Node::setVisible(bool visible) { m_visible = visible; }

void Node::setZOrder(int zOrder) {
  if (m_parent) {
    m_parent->reorderChild(this, zOrder);
  } else {
    m_zOrder = zOrder;
  }
}

// --- Colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
  m_realOpacity = opacity;
  updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
  m_realColor = color;
  updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor
                                                           : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (m_cascadeOpacity == enabled) return;
  m_cascadeOpacity = enabled;
  const uint8_t passOn = enabled ? m_displayedOpacity : 255;
  for (Node* child : m_children) child->updateDisplayedOpacity(passOn);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (m_cascadeColor == enabled) return;
  m_cascadeColor = enabled;
  const Color3B passOn = enabled ? m_displayedColor : Color3B::white();
  for (Node* child : m_children) child->updateDisplayedColor(passOn);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  m_displayedOpacity = mulByte(m_realOpacity, parentOpacity);
  onDisplayedColorChanged();
  if (!m_cascadeOpacity) return;
  for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  m_displayedColor = {mulByte(m_realColor.r, parentColor.r), mulByte(m_realColor.g, parentColor.g),
                      mulByte(m_realColor.b, parentColor.b)};
  onDisplayedColorChanged();
  if (!m_cascadeColor) return;
  for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::refreshDisplayedFromParent() {
  const bool fromOpacity = m_parent && m_parent->m_cascadeOpacity;
  const bool fromColor = m_parent && m_parent->m_cascadeColor;
  updateDisplayedOpacity(fromOpacity ? m_parent->m_displayedOpacity : 255);
  updateDisplayedColor(fromColor ? m_parent->m_displayedColor : Color3B::white());
}

// --- Transforms ---

const AffineTransform& Node::nodeToParentTransform() const {
  if (!m_transformDirty) return m_transform;
  const Vec2 anchor = getAnchorPointInPoints();
  float x = m_position.x, y = m_position.y;
  if (m_ignoreAnchorPointForPosition) {
    x += anchor.x;
    y += anchor.y;
  }
  const float cs = m_rotationCos, sn = m_rotationSin;
  // Scale, then rotate clockwise, about the anchor; the anchor lands on (x, y).
  AffineTransform t;
  t.a = cs * m_scaleX;
  t.b = -sn * m_scaleX;
  t.c = sn * m_scaleY;
  t.d = cs * m_scaleY;
  t.tx = x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = y - (t.b * anchor.x + t.d * anchor.y);
  m_transform = t;
  m_transformDirty = false;
  return m_transform;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  if (!touch) return {};
  return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- Lifecycle ---

void Node::onEnter() {
  m_running = true;
  resumeSchedulerAndActions();
  // A child's onEnter may remove children (itself included) or this node: walk a snapshot and
  // only enter children that are still ours while we are still running.
  const std::vector<Node*> snapshot = m_children;
  for (Node* child : snapshot) {
    if (!m_running) break;
    if (child->m_parent == this && !child->m_running) child->onEnter();
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  m_running = false;
  const std::vector<Node*> snapshot = m_children;
  for (Node* child : snapshot) {
    if (child->m_parent == this && child->m_running) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  // A registration retains its observer: ending it here lets a node removed from the tree go.
  NotificationCenter::getInstance()->removeAllObservers(this);
  const std::vector<Node*> snapshot = m_children;
  for (Node* child : snapshot) {
    if (child->m_parent == this) child->cleanup();
  }
}

// --- Frame ---

void Node::visit(Renderer& renderer) {
  if (!m_visible) return;
  renderer.pushModelView(nodeToParentTransform());
  size_t i = 0;
  // Index walk with a fresh bound each step: a draw that changes the list cannot run past it.
  for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit(renderer);
  draw(renderer);
  for (; i < m_children.size(); ++i) m_children[i]->visit(renderer);
  renderer.popModelView();
}

// --- Actions ---

Action* Node::runAction(Action* action) {
  if (!action) {
    logAssert("runAction: null action ignored");
    return nullptr;
  }
  m_actionManager->addAction(action, this, m_paused);
  return action;
}

void Node::stopAllActions() { m_actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
  if (action) m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) { m_actionManager->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return m_actionManager->getActionByTag(tag, const_cast<Node*>(this)); }

size_t Node::numberOfRunningActions() const {
  return m_actionManager->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}


// --- Timers ---

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  m_scheduler->scheduleUpdateForTarget(this, priority, m_paused);
}

void Node::unscheduleUpdate() { m_scheduler->unscheduleUpdateForTarget(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, Scheduler::kRepeatForever, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  m_scheduler->scheduleSelector(selector, this, interval, repeat, delay, m_paused);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { m_scheduler->unscheduleSelector(selector, this); }

void Node::unscheduleAllSelectors() { m_scheduler->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
  m_paused = true;
  m_scheduler->pauseTarget(this);
  m_actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  m_paused = false;
  m_scheduler->resumeTarget(this);
  m_actionManager->resumeTarget(this);
}

}  // namespace kv
