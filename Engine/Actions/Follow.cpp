/*
 * Scrolls the target against the followed node's movement: each step computes a position from the
 * window size and the followed node's current position, limits it when a boundary was given, and
 * assigns it outright.
 */
#include "Actions/Follow.h"

#include <algorithm>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Core/Node.h"

namespace kv {

Follow* Follow::create(Node* followed, const Rect& worldBoundary) {
  return createAutoreleased<Follow>(followed, worldBoundary);
}

bool Follow::init(Node* followed, const Rect& worldBoundary) {
  if (!followed) {
    logError("Follow: no node to follow");
    return false;
  }
  m_followed = followed;
  m_keepFollowed.reset(followed);
  m_boundary = worldBoundary;
  // A default Rect means no boundary, so clamping is skipped.
  m_bounded = worldBoundary != Rect();
  return true;
}

bool Follow::isDone() const { return !m_followed->isRunning(); }

void Follow::step(float) {
  Node* target = getTarget();
  if (!target) return;
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 half(win.width * 0.5f, win.height * 0.5f);
  Vec2 p = half - m_followed->getPosition();
  if (m_bounded) {
    // Allowed target positions: the boundary's right/top edge at the screen's, down to its
    // left/bottom edge at the screen's.
    const float minX = win.width - m_boundary.getMaxX();
    const float maxX = -m_boundary.getMinX();
    const float minY = win.height - m_boundary.getMaxY();
    const float maxY = -m_boundary.getMinY();
    // std::clamp needs min <= max, hence the separate case for a small boundary. With a window 480
    // wide and a boundary from 0 to 1000 the range is -520..0, so a followed x of 900 gives -660,
    // clamped to -520.
    p.x = minX <= maxX ? std::clamp(p.x, minX, maxX) : (minX + maxX) * 0.5f;
    p.y = minY <= maxY ? std::clamp(p.y, minY, maxY) : (minY + maxY) * 0.5f;
  }
  target->setPosition(p);
}

Follow* Follow::clone() const { return create(m_followed, m_boundary); }

}  // namespace kv
