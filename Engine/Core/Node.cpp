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

// The children of every lifecycle walk under way (enter, exit, cleanup), innermost last. A walk
// takes its snapshot here rather than copying the list, so once the stack has grown to the
// deepest walk nothing allocates. Never destroyed: nodes may still be walked during static
// destruction.
std::vector<Node*>& walkStack() {
  static auto* stack = new std::vector<Node*>();
  return *stack;
}
}  // namespace

// The children of a node as they were when the walk began, minus any that left it meanwhile: a
// callback may change the list in any way (remove, add, reorder) and the walk stays sound.
class Node::ChildWalk {
 public:
  explicit ChildWalk(const Node& node)
      : m_node(node), m_stack(walkStack()), m_begin(m_stack.size()) {
    for (Node* child : node.m_children) {
      if (child) m_stack.push_back(child);
    }
    m_end = m_stack.size();
    m_next = m_begin;
  }
  ~ChildWalk() { m_stack.resize(m_begin); }
  ChildWalk(const ChildWalk&) = delete;
  ChildWalk& operator=(const ChildWalk&) = delete;

  // The next child that is still ours; nullptr at the end.
  Node* take() {
    while (m_next < m_end) {
      Node* child = m_stack[m_next++];
      if (child->m_parent == &m_node) return child;
    }
    return nullptr;
  }

 private:
  const Node& m_node;
  std::vector<Node*>& m_stack;
  size_t m_begin, m_end, m_next;  // indices, not pointers: nested walks may grow the stack
};

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
  Director* director = Director::getInstance();
  // Cached once and used without a null check from then on, even in the destructor, so both
  // managers must outlive the node.
  m_scheduler = director->getScheduler();
  m_actionManager = director->getActionManager();
}

bool Node::init() { return true; }

Node::~Node() {
  for (Node* child : m_children) {
    if (!child) continue;
    child->m_parent = nullptr;
    child->release();
  }
  // Live actions retain their node, so only finished ones can still point here.
  if (m_actionEntry) m_actionManager->forgetTarget(this);
  // Entries retain their target, so none can be live here; this only drops bookkeeping. The
  // notification centre retains its observers too, so it has nothing of ours.
  if (m_inScheduler) m_scheduler->forgetTarget(this);
}

// --- Tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }

// A null child is passed on rather than handled here, so that the three-argument version logs it.
// The shorter overloads both lead there, which makes it the one place to override.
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
  // Guards against a cycle, which would make the parent walks and the recursive visits endless.
  // The child has no parent at this point, so it can only match the root of this tree.
  for (const Node* p = m_parent; p; p = p->m_parent) {
    if (p == child) {
      logAssert("addChild: the child is an ancestor of this node; ignored");
      return;
    }
  }
  // Nothing on the child is touched until the checks have passed, so a refused child keeps its
  // tag, z and parent.
  child->retain();
  child->m_tag = tag;
  child->m_parent = this;
  insertChild(child, zOrder);
  child->refreshDisplayedFromParent();
  // Entering comes last: the child's onEnter may already rely on its parent, its place in the list
  // and its displayed colours.
  if (m_running) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
  child->m_zOrder = zOrder;
  child->m_orderOfArrival = g_nextArrival++;
  // The newest arrival goes after every child of the same or lower z: look back from the end
  // over the children drawn above it (usually none).
  size_t at = m_children.size();
  while (at > 0 && (!m_children[at - 1] || m_children[at - 1]->m_zOrder > zOrder)) --at;
  child->m_indexInParent = at;
  if (at == m_children.size()) {
    m_children.push_back(child);
    return;
  }
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), child);
  for (size_t i = at + 1; i < m_children.size(); ++i) {
    if (m_children[i]) m_children[i]->m_indexInParent = i;
  }
}

void Node::vacateSlot(Node* child) {
  m_children[child->m_indexInParent] = nullptr;
  ++m_deadChildren;
  while (!m_children.empty() && !m_children.back()) {
    m_children.pop_back();
    --m_deadChildren;
  }
  // Each compaction is paid for by the removals that made the holes.
  if (m_deadChildren * 2 > m_children.size()) compactChildren();
}

void Node::compactChildren() const {
  size_t kept = 0;
  for (size_t i = 0; i < m_children.size(); ++i) {
    Node* child = m_children[i];
    if (!child) continue;
    if (kept != i) {
      child->m_indexInParent = kept;
      m_children[kept] = child;
    }
    ++kept;
  }
  m_children.resize(kept);
  m_deadChildren = 0;
}

const std::vector<Node*>& Node::getChildren() const {
  if (m_deadChildren > 0) compactChildren();
  return m_children;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  if (child->m_parent != this) {
    logAssert("removeChild: not a child of this node; ignored");
    return;
  }
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  // onExit and cleanup may run game code that changes this list.
  if (child->m_running) child->onExit();
  if (cleanup) child->cleanup();
  if (child->m_parent != this) return;  // removed meanwhile
  vacateSlot(child);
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
  // The list never ends in a hole, so its last entry is the last child in draw order.
  while (!m_children.empty()) detachChild(m_children.back(), cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->m_parent != this) {
    logAssert("reorderChild: not a child of this node; ignored");
    return;
  }
  vacateSlot(child);
  insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : m_children) {
    if (child && child->m_tag == tag) return child;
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
  // The anchor is a fraction of the size, so a resize moves it in points and changes the transform
  // even when the position stays put.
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
  // The initial cosine 1 and sine 0 match the initial rotation 0, so returning early is correct
  // from the start.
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
  // Writing m_zOrder directly would leave the parent's list unsorted. Even an unchanged z moves
  // the node behind its equals.
  if (m_parent) {
    m_parent->reorderChild(this, zOrder);
  } else {
    m_zOrder = zOrder;
  }
}

// --- Colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
  m_realOpacity = opacity;
  // The own value is kept apart from the displayed one, so a parent's fade never overwrites it.
  // Own 128 under a cascading parent displayed at 100 shows 128 * 100 / 255 = 50.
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
  for (Node* child : m_children) {
    if (child) child->updateDisplayedOpacity(passOn);
  }
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (m_cascadeColor == enabled) return;
  m_cascadeColor = enabled;
  const Color3B passOn = enabled ? m_displayedColor : Color3B::white();
  for (Node* child : m_children) {
    if (child) child->updateDisplayedColor(passOn);
  }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  m_displayedOpacity = mulByte(m_realOpacity, parentOpacity);
  onDisplayedColorChanged();
  if (!m_cascadeOpacity) return;
  for (Node* child : m_children) {
    if (child) child->updateDisplayedOpacity(m_displayedOpacity);
  }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  m_displayedColor = {mulByte(m_realColor.r, parentColor.r), mulByte(m_realColor.g, parentColor.g),
                      mulByte(m_realColor.b, parentColor.b)};
  onDisplayedColorChanged();
  if (!m_cascadeColor) return;
  for (Node* child : m_children) {
    if (child) child->updateDisplayedColor(m_displayedColor);
  }
}

// Brings a newly added child in line with its parent. Both updates run, so onDisplayedColorChanged
// is called twice.
void Node::refreshDisplayedFromParent() {
  const bool fromOpacity = m_parent && m_parent->m_cascadeOpacity;
  const bool fromColor = m_parent && m_parent->m_cascadeColor;
  updateDisplayedOpacity(fromOpacity ? m_parent->m_displayedOpacity : 255);
  updateDisplayedColor(fromColor ? m_parent->m_displayedColor : Color3B::white());
}

// --- Transforms ---

const AffineTransform& Node::nodeToParentTransform() const {
  // The returned reference is to the cached member, so a later rebuild changes what it shows; copy
  // it to keep a value.
  if (!m_transformDirty) return m_transform;
  const Vec2 anchor = getAnchorPointInPoints();
  float x = m_position.x, y = m_position.y;
  // Shifting by the unscaled anchor puts the bottom-left corner on the position when there is no
  // scale or rotation, while the anchor stays the pivot.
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
  // For size 100 x 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the anchor
  // is (50, 25) and the offset is (200 - 100, 100 - 50) = (100, 50). Ignoring the anchor for
  // positioning starts from (250, 125) and gives (150, 75).
  t.tx = x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = y - (t.b * anchor.x + t.d * anchor.y);
  m_transform = t;
  m_transformDirty = false;
  return m_transform;
}

// The determinant is the product of the two scales, so a node scaled to 0 on either axis has no
// true inverse.
AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Works from the node up to the root, so the node's own transform applies first. Only the single
  // steps are cached; the product is formed anew on each call.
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

// Covers this node's own content size; children reaching beyond it do not count.
Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- Lifecycle ---

void Node::onEnter() {
  m_running = true;
  resumeSchedulerAndActions();
  // A child's onEnter may remove children (itself included) or this node: stop entering once
  // this node has left.
  ChildWalk walk(*this);
  while (Node* child = m_running ? walk.take() : nullptr) {
    if (!child->m_running) child->onEnter();
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  m_running = false;
  ChildWalk walk(*this);
  while (Node* child = walk.take()) {
    if (child->m_running) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  // A registration retains its observer: ending it here lets a node removed from the tree go.
  if (m_observing) NotificationCenter::getInstance()->removeAllObservers(this);
  ChildWalk walk(*this);
  while (Node* child = walk.take()) child->cleanup();
}

// --- Frame ---

namespace {
constexpr size_t kVisitAhead = 4;  // children
constexpr size_t kVisitLines = 8;  // a sprite's cache lines: its draw reads its end

// Asks for the first `lines` cache lines at the node (a prefetch never faults, also past the
// node's end); nothing for none.
void prefetchNode(const Node* node, size_t lines) {
  if (!node) return;
  const uintptr_t at = reinterpret_cast<uintptr_t>(node);
  for (size_t line = 0; line < lines; ++line)
    __builtin_prefetch(reinterpret_cast<const void*>(at + 64 * line));
}
}  // namespace

void Node::visit(Renderer& renderer) {
  if (!m_visible) return;
  renderer.pushModelView(nodeToParentTransform());
  // Index walk with a fresh bound each step (a draw that changes the list cannot run past it),
  // stepping over the holes that removals leave.
  size_t i = 0;
  for (; i < m_children.size(); ++i) {
    Node* child = m_children[i];
    if (!child) continue;
    if (child->m_zOrder >= 0) break;
    child->visit(renderer);
  }
  draw(renderer);
  for (; i < m_children.size(); ++i) {
    // A batch of thousands of effects waits on memory: ask for the nodes a few places ahead.
    if (i + kVisitAhead < m_children.size()) prefetchNode(m_children[i + kVisitAhead], kVisitLines);
    if (Node* child = m_children[i]) child->visit(renderer);
  }
  renderer.popModelView();
}

// --- Actions ---

Action* Node::runAction(Action* action) {
  if (!action) {
    logAssert("runAction: null action ignored");
    return nullptr;
  }
  // Passing m_paused makes an action started before onEnter wait until the node runs.
  m_actionManager->addAction(action, this, m_paused);
  return action;
}

void Node::stopAllActions() { m_actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
  if (action) m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) { m_actionManager->removeActionByTag(tag, this); }

// The const_cast only serves the manager's non-const target parameter.
Action* Node::getActionByTag(int tag) const { return m_actionManager->getActionByTag(tag, const_cast<Node*>(this)); }

size_t Node::numberOfRunningActions() const {
  return m_actionManager->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}


// --- Timers ---

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  // As with actions, an update scheduled on a paused node waits for the resume.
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

// A repeat count of 0 means one call, as the timer fires 1 + repeat times.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { m_scheduler->unscheduleSelector(selector, this); }

void Node::unscheduleAllSelectors() {
  if (m_inScheduler) m_scheduler->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
  m_paused = true;
  if (m_inScheduler) m_scheduler->pauseTarget(this);
  m_actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  m_paused = false;
  if (m_inScheduler) m_scheduler->resumeTarget(this);
  m_actionManager->resumeTarget(this);
}

}  // namespace kv
