/*
 * Moves and scales one container child behind a fixed view rectangle; the container's position is
 * the content offset. Drags, glides, timed animations and zooms all go through applyOffset, which
 * limits the offset, moves the container and then tells the delegate. One scheduled tick drives
 * either a timed animation or the glide after a drag. The touch list holds one finger for a drag
 * or two for a pinch, and lifting the last one starts a glide or brings the content back within
 * its limits.
 */
#include "UI/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Render/Renderer.h"
#include "UI/Enablable.h"

namespace kv {

namespace {

// Zero is accepted; negative, infinite and NaN sizes are not, as they would spoil the offset
// limits.
bool validSize(const Size& s) {
  return std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 && s.height >= 0;
}

float length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  if (!container) {
    container = Layer::create();
    container->setContentSize(viewSize);
  }
  setTouchMode(TouchMode::OneByOne);
  setSwallowsTouches(false);
  setTouchEnabled(true);
  // The view size has to be set before the container, because setContainer applies an offset whose
  // limits depend on it.
  setViewSize(viewSize);
  setContainer(container);
  // setContainer refuses a container that already has a parent, which leaves the member null and
  // makes the initialisation fail.
  return m_container != nullptr;
}

ScrollView::~ScrollView() = default;

// --- Geometry ---

void ScrollView::setViewSize(const Size& size) {
  if (!validSize(size)) {
    logError("ScrollView: view size %g x %g refused", size.width, size.height);
    return;
  }
  m_viewSize = size;
  // The call is qualified because this class's own setContentSize resizes the container, not the
  // view.
  Node::setContentSize(size);
  // The limits follow the view size, so the current offset is put through them again.
  if (m_container) applyOffset(getContentOffset());
}

void ScrollView::setContainer(Node* container) {
  if (!container) {
    logError("ScrollView: no container; the current one stays");
    return;
  }
  if (container == m_container) return;
  if (container->getParent()) {
    logError("ScrollView: the container already has a parent; ignored");
    return;
  }
  // A running animation or glide was worked out for the old container and must not move the new
  // one.
  stopMotion();
  if (m_container) removeChild(m_container, true);
  m_container = container;
  // Layers ignore their anchor for positioning by default. With that off and the anchor at the
  // corner, the position is the container's bottom-left corner, which the offset arithmetic relies
  // on.
  container->ignoreAnchorPointForPosition(false);
  container->setAnchorPoint({0, 0});
  addChild(container);
  applyOffset(Vec2());
}

void ScrollView::setContentSize(const Size& size) {
  if (!m_container) return;  // during init: the view size comes next
  if (!validSize(size)) {
    logError("ScrollView: content size %g x %g refused", size.width, size.height);
    return;
  }
  m_container->setContentSize(size);
  applyOffset(getContentOffset());
}

// Gives the container's unscaled size, not that of the visible area; code here that needs the
// visible area uses m_viewSize.
const Size& ScrollView::getContentSize() const {
  return m_container ? m_container->getContentSize() : Node::getContentSize();
}

Size ScrollView::scaledContentSize() const {
  const Size& s = m_container->getContentSize();
  return {s.width * m_container->getScaleX(), s.height * m_container->getScaleY()};
}

bool ScrollView::canScrollX() const {
  const bool allowed = m_direction == ScrollViewDirection::Horizontal || m_direction == ScrollViewDirection::Both;
  return allowed && scaledContentSize().width > m_viewSize.width;
}

bool ScrollView::canScrollY() const {
  const bool allowed = m_direction == ScrollViewDirection::Vertical || m_direction == ScrollViewDirection::Both;
  return allowed && scaledContentSize().height > m_viewSize.height;
}

// --- Offset ---

Vec2 ScrollView::minContainerOffset() const {
  // Content 300 wide in a view 100 wide gives −200, so x runs from −200 (right edge showing) to 0
  // (left edge showing). Content 60 wide gives +40; a result of zero or more is how pinnedOffset
  // knows that the content fits.
  const Size s = scaledContentSize();
  return {m_viewSize.width - s.width, m_viewSize.height - s.height};
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(); }

Vec2 ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Vec2(); }

Vec2 ScrollView::pinnedOffset(const Vec2& offset) const {
  // Only an axis on which the content fits is fixed; the other passes through, even beyond its
  // limits. Content 60 high in a view 100 high is held at y = 40, leaving the gap below it.
  const Vec2 lo = minContainerOffset();
  Vec2 p = offset;
  if (lo.x >= 0) p.x = 0;     // fits across: left edge at the view's left
  if (lo.y >= 0) p.y = lo.y;  // fits vertically: top edge at the view's top
  return p;
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
  const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  Vec2 p = offset;
  // Applied only while the limits are in order, that is, when the content is larger than the view.
  // With limits −200 and 0, an x of −250 becomes −200 and 30 becomes 0.
  if (lo.x < hi.x) p.x = std::min(hi.x, std::max(lo.x, p.x));
  if (lo.y < hi.y) p.y = std::min(hi.y, std::max(lo.y, p.y));
  return pinnedOffset(p);
}

void ScrollView::applyOffset(const Vec2& offset) {
  // A bounceable view may be pulled past its edges and is brought back later by relocateContainer;
  // otherwise the offset stops at the edge.
  const Vec2 p = m_bounceable ? pinnedOffset(offset) : clampedOffset(offset);
  // The container moves before the notification, so a delegate that asks for the offset gets the
  // new one.
  m_container->setPosition(p);
  onScrolled();
  if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    logError("ScrollView: offset is not finite; ignored");
    return;
  }
  if (animated) {
    setContentOffsetInDuration(offset, kBounceDuration);
    return;
  }
  // Without this the next tick would overwrite the offset set here.
  stopMotion();
  applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(seconds)) {
    logError("ScrollView: animated offset is not finite; ignored");
    return;
  }
  stopMotion();
  // The target is limited before the animation starts, so the motion runs towards a place where
  // the content can actually rest.
  const Vec2 to = m_bounceable ? pinnedOffset(offset) : clampedOffset(offset);
  if (seconds <= 0) {
    applyOffset(to);
    return;
  }
  m_animating = true;
  m_animFrom = getContentOffset();
  m_animTo = to;
  m_animElapsed = 0;
  m_animDuration = seconds;
  startMotion();
}

// --- Zoom ---

float ScrollView::getZoomScale() const { return m_container->getScaleX(); }

void ScrollView::setZoomScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    logError("ScrollView: zoom scale %g refused", scale);
    return;
  }
  // Clamped before the comparison, so pinching on at a scale limit neither moves the content nor
  // calls the delegate.
  scale = std::min(m_maxScale, std::max(m_minScale, scale));
  if (scale == getZoomScale()) return;
  // Keep the container point under the view's centre where it is.
  const Vec2 centre(m_viewSize.width / 2, m_viewSize.height / 2);
  const float old = getZoomScale();
  const Vec2 offset = getContentOffset();
  // With a view 100 wide, x offset −50 and scale 1, the centre at 50 lies over container point
  // 100. At scale 2 the offset becomes 50 − 200 = −150, and point 100 is again drawn at 50.
  const Vec2 inContainer((centre.x - offset.x) / old, (centre.y - offset.y) / old);
  // The scale has to change before applyOffset, because the offset limits come from the scaled
  // size.
  m_container->setScale(scale);
  applyOffset({centre.x - inContainer.x * scale, centre.y - inContainer.y * scale});
  if (m_delegate) m_delegate->scrollViewDidZoom(this);
}

void ScrollView::setMinScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    logError("ScrollView: minimum scale %g refused", scale);
    return;
  }
  m_minScale = scale;
  // Raising the minimum above the maximum takes the maximum with it, so the clamp in setZoomScale
  // keeps an ordered range: 2 on a range of 0.5 to 1 gives 2 to 2. The current zoom is not changed
  // here.
  m_maxScale = std::max(m_maxScale, scale);
}

void ScrollView::setMaxScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    logError("ScrollView: maximum scale %g refused", scale);
    return;
  }
  m_maxScale = scale;
  m_minScale = std::min(m_minScale, scale);
}

// --- Motion ---

void ScrollView::startMotion() { schedule(schedule_selector(ScrollView::tick)); }

void ScrollView::stopMotion() {
  // The flags tell whether tick is scheduled, so code that starts a motion sets its flag along
  // with calling startMotion.
  if (m_decelerating || m_animating) unschedule(schedule_selector(ScrollView::tick));
  m_decelerating = m_animating = false;
}

void ScrollView::tick(float dt) {
  if (m_animating) {
    m_animElapsed += dt;
    // The small tolerance stops rounding in the summed frame times from costing one more frame.
    const bool done = m_animElapsed >= m_animDuration - 1e-4;
    const float t = done ? 1.0f : static_cast<float>(m_animElapsed / m_animDuration);
    applyOffset(m_animFrom + (m_animTo - m_animFrom) * t);
    if (done) stopMotion();
    return;
  }
  if (m_decelerating) decelerate(dt);
}

void ScrollView::decelerate(float dt) {
  // The glide is defined per 1/60 s; other frame times step the same curve.
  const float frames = dt * 60;
  // The distance is per 1/60 s. After a frame of 1/30 s, a distance of 10 moves the content by 20,
  // and the decay factor below is applied twice.
  Vec2 step = m_scrollDistance * frames;
  if (!canScrollX()) step.x = 0;
  if (!canScrollY()) step.y = 0;
  applyOffset(getContentOffset() + step);
  m_scrollDistance = m_scrollDistance * std::pow(kDecelerationPerFrame, frames);

  const Vec2 offset = getContentOffset();
  const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  const float slackX = m_viewSize.width * 0.2f, slackY = m_viewSize.height * 0.2f;
  const bool farOut = offset.x < lo.x - slackX || offset.x > hi.x + slackX || offset.y < lo.y - slackY ||
                      offset.y > hi.y + slackY;
  const bool slow = std::fabs(m_scrollDistance.x) <= kStopSpeed && std::fabs(m_scrollDistance.y) <= kStopSpeed;
  if (slow || farOut) {
    // The glide must be stopped here, because relocateContainer returns at once when the content
    // is already within its limits and tick would go on running.
    stopMotion();
    relocateContainer(true);
  }
}

void ScrollView::relocateContainer(bool animated) {
  // Clamps even in a bounceable view; this is what brings content pulled past an edge back to it.
  const Vec2 target = clampedOffset(getContentOffset());
  if (target == getContentOffset()) return;
  if (animated) {
    setContentOffsetInDuration(target, kBounceDuration);
  } else {
    setContentOffset(target);
  }
}

// --- Drawing ---

Rect ScrollView::getViewRectInWorld() const {
  const Vec2 origin = convertToWorldSpace(Vec2());
  float sx = 1, sy = 1;
  // Scales multiply up the chain: a 100 x 50 view under a parent scaled by 2 covers 200 x 100 in
  // the world.
  for (const Node* n = this; n; n = n->getParent()) sx *= n->getScaleX(), sy *= n->getScaleY();
  Rect r(origin, Size(m_viewSize.width * sx, m_viewSize.height * sy));
  // A mirrored chain: the origin is the other corner; the size stays positive.
  if (r.size.width < 0) r.origin.x += r.size.width, r.size.width = -r.size.width;
  // With a vertical scale of −1, an origin at y = 300 and a height of −50 become an origin at 250
  // and a height of 50.
  if (r.size.height < 0) r.origin.y += r.size.height, r.size.height = -r.size.height;
  return r;
}

void ScrollView::visit(Renderer& renderer) {
  if (!isVisible()) return;
  if (!m_clipping) {
    Layer::visit(renderer);
    return;
  }
  // Each push needs its pop, or the clip would also apply to what is drawn after this view.
  renderer.pushScissor(getViewRectInWorld());
  Layer::visit(renderer);
  renderer.popScissor();
}

// --- Touch ---

void ScrollView::registerWithTouchDispatcher() {
  Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (!acceptsTouches(this) || m_touches.size() >= 2) return false;
  const Vec2 p = convertTouchToNodeSpace(touch);
  // Tested against the view size, since getContentSize would give the container's size and accept
  // touches on content outside the view.
  if (!Rect(Vec2(), m_viewSize).containsPoint(p) || !touchIsUnclipped(this, touch)) return false;
  m_touches.emplace_back(touch);
  if (m_touches.size() == 1) {
    // A finger put down catches a glide or an animation in progress.
    stopMotion();
    m_touchPoint = p;
    m_dragging = true;
    m_touchMoved = false;
    m_scrollDistance = Vec2();
  } else {
    // Second finger: the drag turns into a pinch.
    m_dragging = false;
    m_touchMoved = true;
    m_zoomStart = getZoomScale();
    // The finger distance at the start is the pinch's reference; onTouchMoved scales from it and
    // not from the previous move, so errors do not add up.
    m_touchLength = length(m_touches[0]->getLocation() - m_touches[1]->getLocation());
  }
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (m_touches.size() == 1 && m_dragging && m_touches[0].get() == touch) {
    // Measured in the view's space, which does not shift when the container moves under the
    // finger.
    const Vec2 p = convertTouchToNodeSpace(touch);
    Vec2 move = p - m_touchPoint;
    if (!canScrollX()) move.x = 0;
    if (!canScrollY()) move.y = 0;
    if (!m_touchMoved) {
      // Movement on a blocked axis was zeroed above and does not count. m_touchPoint is left
      // alone, so several small moves add up from the point where the finger came down.
      if (length(move) < kMoveThreshold) return;
      // Crossing the threshold only starts the drag; the content does not jump.
      move = Vec2();
      m_touchMoved = true;
    }
    m_touchPoint = p;
    // The last move's distance becomes the starting speed of the glide.
    m_scrollDistance = move;
    applyOffset(getContentOffset() + move);
  } else if (m_touches.size() == 2 && m_touchLength > 0) {
    const float len = length(m_touches[0]->getLocation() - m_touches[1]->getLocation());
    // Fingers that start 100 apart at zoom 1 and spread to 150 ask for zoom 1.5.
    setZoomScale(m_zoomStart * len / m_touchLength);
  }
}

void ScrollView::forgetTouch(Touch* touch) {
  m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                 [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                  m_touches.end());
}

void ScrollView::onTouchEnded(Touch* touch) {
  // Has to be read before forgetTouch, which changes the touch count it depends on.
  const bool wasDrag = m_touches.size() == 1 && m_dragging && m_touchMoved;
  forgetTouch(touch);
  if (!m_touches.empty()) {
    // The pinch ended with one finger left: it drags from here.
    m_touchPoint = convertTouchToNodeSpace(m_touches[0].get());
    // m_touchMoved is still true from the pinch, so the remaining finger drags at once without
    // crossing the threshold again.
    m_dragging = true;
    return;
  }
  m_dragging = false;
  if (wasDrag && (m_scrollDistance.x != 0 || m_scrollDistance.y != 0)) {
    m_decelerating = true;
    startMotion();
  } else {
    // Also covers a tap that caught a glide beyond an edge: with no drag to continue, the content
    // returns to its limits.
    relocateContainer(true);
  }
  m_touchMoved = false;
}

void ScrollView::onTouchCancelled(Touch* touch) {
  forgetTouch(touch);
  if (!m_touches.empty()) return;
  m_dragging = m_touchMoved = false;
  // A cancelled drag does not glide; the content only goes back within its limits.
  relocateContainer(true);
}

void ScrollView::onExit() {
  // Entries left behind would count towards the limit of two and block touches once the view is
  // shown again.
  m_touches.clear();
  m_dragging = m_touchMoved = false;
  stopMotion();
  Layer::onExit();
}

}  // namespace kv
