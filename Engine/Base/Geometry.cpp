/*
 * Maps rectangles through affine transforms, inverts them, and builds the basic matrices that
 * concat() can chain.
 */
#include "Base/Geometry.h"

#include <algorithm>

namespace kv {

// All four corners are mapped because rotation or a negative scale can make a different one the
// extreme.
Rect AffineTransform::applyToRect(const Rect& r) const {
  const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                     apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
  const float det = a * d - b * c;
  // A collapsed transform, such as scale 0 on one axis, has no inverse; the caller gets identity,
  // not an error.
  if (det == 0) return identity();
  const float k = 1.0f / det;
  return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

AffineTransform makeTranslation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

AffineTransform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform makeRotation(float degreesClockwise) {
  // Negated because y is up: 90 gives (0, -1, 1, 0), which takes (1, 0) to (0, -1).
  const float r = -degreesToRadians(degreesClockwise);
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

}  // namespace kv
