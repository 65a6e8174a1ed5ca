/*
 * Fits a design area to a frame and carries coordinates between the two. Setting either size ends
 * in refit(), which settles the design size and scale that the visible area, the viewport and both
 * point conversions are then computed from on demand. Host touches pass through pixelsToPoints()
 * into the director's touch dispatcher, and scissor calls go straight to the director's renderer.
 * The headless view adds a count of polls that can end the host loop.
 */
#include "Core/GLView.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Input/TouchDispatcher.h"
#include "Render/Renderer.h"

namespace kv {

namespace {
// NaN already fails the comparison; isfinite is needed for infinity, which would pass it.
bool validSide(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

void GLView::setFrameSize(float width, float height) {
  if (!validSide(width) || !validSide(height)) {
    logError("GLView::setFrameSize: bad size %f x %f ignored", static_cast<double>(width),
             static_cast<double>(height));
    return;
  }
  m_frameSize = {width, height};
  refit();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (!validSide(width) || !validSide(height)) {
    logError("GLView::setDesignResolutionSize: bad size %f x %f ignored",
             static_cast<double>(width), static_cast<double>(height));
    return;
  }
  m_designSize = {width, height};
  // Nothing clears this flag, so later frame sizes change the scale but no longer the design size.
  m_hasDesignResolution = true;
  refit();
}

void GLView::refit() {
  if (!m_hasDesignResolution) {
    m_designSize = m_frameSize;
    m_scaleX = m_scaleY = 1;
    return;
  }
  // A design size can arrive before any frame size. A scale of 0 here would make the conversions
  // divide by zero; the next accepted setFrameSize() refits.
  if (m_frameSize.width <= 0 || m_frameSize.height <= 0) {
    m_scaleX = m_scaleY = 1;
    return;
  }
  // No border: one uniform scale that covers the frame; the overflow is cropped.
  const float scale =
      std::max(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
  m_scaleX = m_scaleY = scale;
}

Size GLView::getVisibleSize() const {
  if (!m_hasDesignResolution) return m_frameSize;
  return {m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
}

Vec2 GLView::getVisibleOrigin() const {
  if (!m_hasDesignResolution) return {};
  const Size visible = getVisibleSize();
  return {(m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2};
}

// Frame 1920 x 1080 with design 960 x 640 gives scale 2 and the rectangle (0, -100, 1920, 1280):
// 100 pixels are cropped at the top and at the bottom.
Rect GLView::getViewportRect() const {
  const float w = m_designSize.width * m_scaleX;
  const float h = m_designSize.height * m_scaleY;
  return {(m_frameSize.width - w) / 2, (m_frameSize.height - h) / 2, w, h};
}

// With those sizes, the bottom-left pixel corner (0, 1080) has fromBottom 0 and maps to (0, (0 +
// 100) / 2) = (0, 50), which is the visible origin.
Vec2 GLView::pixelsToPoints(float pixelX, float pixelY) const {
  const Rect vp = getViewportRect();
  const float fromBottom = m_frameSize.height - pixelY;
  return {(pixelX - vp.origin.x) / m_scaleX, (fromBottom - vp.origin.y) / m_scaleY};
}

Vec2 GLView::pointsToPixels(const Vec2& points) const {
  const Rect vp = getViewportRect();
  return {vp.origin.x + points.x * m_scaleX,
          m_frameSize.height - (vp.origin.y + points.y * m_scaleY)};
}

namespace {
void queueTouch(const GLView& view, TouchPhase phase, int id, float pixelX, float pixelY) {
  if (!std::isfinite(pixelX) || !std::isfinite(pixelY)) {
    logError("GLView: touch %d with non-finite coordinates dropped", id);
    return;
  }
  // Converted when queued, so a resize before delivery does not move the touch.
  Director::getInstance()->getTouchDispatcher()->queueTouchEvent(
      phase, id, view.pixelsToPoints(pixelX, pixelY));
}
}  // namespace

void GLView::handleTouchBegan(int id, float x, float y) {
  queueTouch(*this, TouchPhase::Began, id, x, y);
}
void GLView::handleTouchMoved(int id, float x, float y) {
  queueTouch(*this, TouchPhase::Moved, id, x, y);
}
void GLView::handleTouchEnded(int id, float x, float y) {
  queueTouch(*this, TouchPhase::Ended, id, x, y);
}
void GLView::handleTouchCancelled(int id, float x, float y) {
  queueTouch(*this, TouchPhase::Cancelled, id, x, y);
}

bool GLView::isScissorEnabled() const {
  return Director::getInstance()->getRenderer()->isScissorEnabled();
}

Rect GLView::getScissorRect() const {
  return Director::getInstance()->getRenderer()->getScissorRect();
}

void GLView::setScissorInPoints(float x, float y, float width, float height) {
  Director::getInstance()->getRenderer()->setScissor(Rect(x, y, width, height));
}

void GLView::disableScissor() { Director::getInstance()->getRenderer()->disableScissor(); }

HeadlessView* HeadlessView::create(float frameWidth, float frameHeight) {
  return createAutoreleased<HeadlessView>(frameWidth, frameHeight);
}

bool HeadlessView::init(float frameWidth, float frameHeight) {
  // setFrameSize() returns nothing, so the sizes are checked here to let init report failure.
  if (!validSide(frameWidth) || !validSide(frameHeight)) {
    logError("HeadlessView: bad frame size %f x %f", static_cast<double>(frameWidth),
             static_cast<double>(frameHeight));
    return false;
  }
  setFrameSize(frameWidth, frameHeight);
  return true;
}

bool HeadlessView::pollEvents() {
  if (isClosed()) return false;
  // With a limit of 3, three polls return true and the fourth returns false without being counted.
  if (m_frameLimit != 0 && m_polled >= m_frameLimit) return false;
  ++m_polled;
  return true;
}

}  // namespace kv
