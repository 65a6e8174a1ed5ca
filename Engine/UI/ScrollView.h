#pragma once
// A window (the view) onto a larger node (the container) that the finger drags around.
//
// Geometry. The view is the rectangle (0, 0, view size) of this node, placed like a layer by
// its bottom-left corner. The container is a child whose position is the content offset; its
// content size (setContentSize on the scroll view) times the zoom scale is what scrolls. Offsets
// run from the minimum (view − content, per axis) to the maximum (0, 0). An axis on which the
// content fits inside the view never scrolls: x stays 0 and y keeps the content's top at the
// view's top (lists fill from the top).
//
// Touch. A targeted handler at the touch priority (0 until set), claiming touches that begin
// inside the view (and inside any clipping scroll view it sits in) while it and its ancestors
// are visible, without swallowing them, so a handler behind it still sees the touch. One finger
// drags along the allowed direction once it has moved more than kMoveThreshold points (the first
// move past it is absorbed, so the content never jumps); two fingers pinch the zoom between the
// minimum and maximum scale.
//
// Motion. On release after a drag the content keeps gliding with the last move, slowing by
// kDecelerationPerFrame each 1/60 s; when it is slow, or has run a fifth of the view past an
// edge, it stops and, if it is outside the bounds, bounces back over kBounceDuration seconds.
// Without bounce the offset is always kept inside the bounds. setContentOffset(p, true) glides
// there over kBounceDuration (linear). All motion runs in a scheduled timer on the scaled dt, so
// it is deterministic frame by frame and pauses with the node.
//
// Clipping. When on (the default) everything the view draws is clipped to its rectangle in
// world space through the renderer's nested scissor.
//
// The delegate is not retained: it must outlive the view or be cleared first.

#include <vector>

#include "Core/Layer.h"

namespace kv {

class ScrollView;
class Renderer;

enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
 public:
  static constexpr float kMoveThreshold = 7;
  static constexpr float kDecelerationPerFrame = 0.95f;
  static constexpr float kStopSpeed = 1;  // points per 1/60 s
  static constexpr float kBounceDuration = 0.15f;

  static ScrollView* create();
  // A null container gets an empty one of the view's size.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  bool init() override { return initWithViewSize(Size(200, 200), nullptr); }
  bool initWithViewSize(const Size& viewSize, Node* container);
  ~ScrollView() override;

  // --- Geometry ---
  void setViewSize(const Size& size);
  const Size& getViewSize() const { return m_viewSize; }
  // Replaces the container (a null one is ignored); the offset resets to (0, 0).
  void setContainer(Node* container);
  Node* getContainer() const { return m_container; }
  // The container's (unzoomed) size.
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const;
  virtual void setDirection(ScrollViewDirection direction) { m_direction = direction; }
  ScrollViewDirection getDirection() const { return m_direction; }

  // --- Offset ---
  void setContentOffset(const Vec2& offset, bool animated = false);
  void setContentOffsetInDuration(const Vec2& offset, float seconds);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  void setBounceable(bool bounceable) { m_bounceable = bounceable; }
  bool isBounceable() const { return m_bounceable; }

  // --- Zoom ---
  // Clamped to the scale limits; the point at the view's centre stays put.
  void setZoomScale(float scale);
  float getZoomScale() const;
  // Limits (1 and 1 to begin with) must be positive and finite. Whichever is set last wins: a
  // minimum above the maximum raises the maximum too, and the other way round, so the order
  // of the two calls does not matter.
  void setMinScale(float scale);
  void setMaxScale(float scale);
  float getMinScale() const { return m_minScale; }
  float getMaxScale() const { return m_maxScale; }

  // --- State ---
  bool isDragging() const { return m_dragging; }
  bool isTouchMoved() const { return m_touchMoved; }
  bool isDecelerating() const { return m_decelerating; }
  bool isAnimating() const { return m_animating; }
  void setClippingToBounds(bool clipping) { m_clipping = clipping; }
  bool isClippingToBounds() const { return m_clipping; }
  // The view's rectangle in world points as the scissor sees it.
  Rect getViewRectInWorld() const;
  void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
  ScrollViewDelegate* getDelegate() const { return m_delegate; }

  void visit(Renderer& renderer) override;
  void registerWithTouchDispatcher() override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  // After every change of offset or zoom (table views lay out their cells here).
  virtual void onScrolled() {}
  bool canScrollX() const;
  bool canScrollY() const;
  size_t touchCount() const { return m_touches.size(); }

 private:
  Size scaledContentSize() const;
  // The offset moved inside the bounds (fitting axes pinned).
  Vec2 clampedOffset(const Vec2& offset) const;
  // Fitting axes pinned only.
  Vec2 pinnedOffset(const Vec2& offset) const;
  void applyOffset(const Vec2& offset);
  void startMotion();
  void stopMotion();
  void tick(float dt);
  void decelerate(float dt);
  void relocateContainer(bool animated);
  void forgetTouch(Touch* touch);

  Node* m_container = nullptr;  // child
  Size m_viewSize;
  ScrollViewDirection m_direction = ScrollViewDirection::Both;
  ScrollViewDelegate* m_delegate = nullptr;
  bool m_bounceable = true;
  bool m_clipping = true;
  float m_minScale = 1, m_maxScale = 1;

  std::vector<RefPtr<Touch>> m_touches;
  Vec2 m_touchPoint;       // last drag point, this node's space
  Vec2 m_scrollDistance;   // last drag step
  float m_touchLength = 0;
  float m_zoomStart = 1;
  bool m_dragging = false;
  bool m_touchMoved = false;

  bool m_decelerating = false;
  bool m_animating = false;
  Vec2 m_animFrom, m_animTo;
  double m_animElapsed = 0;
  float m_animDuration = 0;
};

}  // namespace kv
