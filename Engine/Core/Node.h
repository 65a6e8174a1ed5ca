#pragma once
// The scene-graph node: a place in a tree, a transform, a colour, and a lifecycle.
//
// Tree. A parent retains its children. Children are kept ordered by z, then by arrival (the order
// in which they were added or last reordered); children with z < 0 are visited before the parent's
// own draw, the rest after it. A removed child is handed to the autorelease pool, so a node may
// remove itself (or its parent) from inside any of its callbacks and stay alive until the frame
// ends. Removing a child, and adding one at the highest z among its siblings, cost the same
// whatever the number of siblings; adding below costs in proportion to the siblings drawn above it.
// onEnter, onExit and cleanup walk the children as they were when the walk began, less any that
// left meanwhile, and allocate nothing.
//
// Transform. Position is where the anchor point sits in the parent's space; the anchor is
// normalised (0..1) over the content size; rotation is in degrees, clockwise on screen; scale is
// per axis. Nodes that ignore their anchor for positioning (layers, scenes) are placed by their
// bottom-left corner and still rotate and scale about the anchor.
//
// Colour. Every node has a colour and an opacity. A node with cascading enabled passes its
// displayed value on: a child's displayed value = its own × the parent's displayed ÷ 255
// (per channel for colour). Without cascading children show their own values.
//
// Lifecycle. A node is running between onEnter and onExit. Its timers and actions are paused
// while it is not running; onEnter resumes them, onExit pauses them, cleanup removes them and the
// node's notification registrations for the whole subtree (they never fire again). A child added
// to a running parent enters at once and starts unpaused even when the parent is paused; pausing
// is per node.

#include <cstdint>
#include <vector>

#include "Base/Color.h"
#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Selectors.h"

namespace kv {

class Action;
class ActionManager;
struct ActionTargetEntry;
class Renderer;
class Scheduler;
class Touch;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  Node();
  ~Node() override;
  virtual bool init();

  // --- Tree ---
  // Adding nullptr or a node that already has a parent is logged and ignored.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  // Not a child of this node: logged and ignored.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren();
  void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  // Moves the child to its new z; it becomes the latest arrival among equal z.
  virtual void reorderChild(Node* child, int zOrder);
  // First child in draw order with that tag, or nullptr.
  Node* getChildByTag(int tag) const;
  // In draw order (z, then arrival). Valid until the children change.
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const { return m_children.size() - m_deadChildren; }
  Node* getParent() const { return m_parent; }

  // --- Plain state ---
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return m_position; }
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return m_anchorPoint; }
  // The anchor in points (anchor × content size).
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return m_contentSize; }
  void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
  virtual void setScale(float scale);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // The x scale; meaningful when both axes are equal.
  float getScale() const { return m_scaleX; }
  virtual void setRotation(float degreesClockwise);
  float getRotation() const { return m_rotation; }
  virtual void setVisible(bool visible);
  bool isVisible() const { return m_visible; }
  // Same as reorderChild on the parent when there is one.
  virtual void setZOrder(int zOrder);
  int getZOrder() const { return m_zOrder; }
  void setTag(int tag) { m_tag = tag; }
  int getTag() const { return m_tag; }
  void setUserData(void* data) { m_userData = data; }
  void* getUserData() const { return m_userData; }

  // --- Colour and opacity ---
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return m_realOpacity; }
  uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return m_realColor; }
  const Color3B& getDisplayedColor() const { return m_displayedColor; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return m_cascadeColor; }

  // --- Transforms ---
  // Content rectangle carried into the parent's space (axis-aligned bounds).
  Rect boundingBox() const;
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Touch location (design points) in this node's space.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // --- Lifecycle ---
  bool isRunning() const { return m_running; }
  // Overrides must call the base version (which enters the children after this node).
  virtual void onEnter();
  virtual void onExit();
  // Stops the actions, timers and notification registrations of this node and its whole subtree.
  virtual void cleanup();

  // --- Frame ---
  virtual void update(float dt) {}
  // Pushes this node's transform, visits z < 0 children, draws, visits the rest. Invisible → nothing.
  virtual void visit(Renderer& renderer);
  // Draws this node's own content with the renderer's current transform. Plain nodes draw nothing.
  virtual void draw(Renderer& renderer) {}

  // --- Actions (through the director's action manager) ---
  // Returns the action; it starts paused when this node is paused or not running.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // --- Timers (through the director's scheduler) ---
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  // Interval 0 = every frame (in the timer phase). Scheduling again replaces and restarts it.
  void schedule(SEL_SCHEDULE selector);
  void schedule(SEL_SCHEDULE selector, float interval);
  // Fires 1 + repeat times (kRepeatForever: until unscheduled), the first after `delay`.
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  // Fires once after `delay` (0 = in the next timer phase).
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  // Every timer and the per-frame update.
  void unscheduleAllSelectors();
  // This node only (not its children).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();
  bool isSchedulerAndActionsPaused() const { return m_paused; }

  Scheduler* getScheduler() const { return m_scheduler; }
  ActionManager* getActionManager() const { return m_actionManager; }

 protected:
  // Called when the displayed colour or opacity changed (sprites refresh their vertex colours).
  virtual void onDisplayedColorChanged() {}
  // Called when the transform changed.
  void markTransformDirty() { m_transformDirty = true; }

 private:
  class ChildWalk;
  friend class ActionManager;       // keeps m_actionEntry
  friend class Scheduler;           // keeps m_inScheduler
  friend class NotificationCenter;  // keeps m_observing

  void insertChild(Node* child, int zOrder);
  void detachChild(Node* child, bool cleanup);
  // Leaves a hole where the child was; holes go when they outnumber the children.
  void vacateSlot(Node* child);
  void compactChildren() const;
  void updateDisplayedOpacity(uint8_t parentOpacity);
  void updateDisplayedColor(const Color3B& parentColor);
  void refreshDisplayedFromParent();

  Node* m_parent = nullptr;
  // Draw order, with nullptr holes where children left (never one at the end); each child knows
  // its index, so a removal costs no search.
  mutable std::vector<Node*> m_children;
  mutable size_t m_deadChildren = 0;
  size_t m_indexInParent = 0;

  Vec2 m_position;
  Vec2 m_anchorPoint;
  Size m_contentSize;
  float m_scaleX = 1, m_scaleY = 1;
  float m_rotation = 0;
  float m_rotationCos = 1, m_rotationSin = 0;
  int m_zOrder = 0;
  uint64_t m_orderOfArrival = 0;
  int m_tag = kInvalidTag;
  void* m_userData = nullptr;
  bool m_visible = true;
  bool m_ignoreAnchorPointForPosition = false;
  bool m_running = false;
  bool m_paused = true;  // not running yet

  uint8_t m_realOpacity = 255, m_displayedOpacity = 255;
  Color3B m_realColor, m_displayedColor;
  bool m_cascadeOpacity = false, m_cascadeColor = false;

  mutable AffineTransform m_transform;
  mutable bool m_transformDirty = true;

  Scheduler* m_scheduler = nullptr;
  ActionManager* m_actionManager = nullptr;
  ActionTargetEntry* m_actionEntry = nullptr;  // this node's entry in the action manager, if any
  bool m_inScheduler = false;                  // the scheduler keeps a state for this node
  bool m_observing = false;                    // the notification centre holds registrations of it
};

}  // namespace kv
