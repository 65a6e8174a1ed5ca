/*
 * Supplies the small float types used to compute positions, sizes and hit tests, mostly as inline
 * constexpr arithmetic. A Rect is a Vec2 corner plus a Size, and its far edges and middle are
 * derived on demand rather than stored. AffineTransform carries points, sizes and rectangles from
 * one space to another: concat() chains a child's transform into its parent's space, and
 * inverted() leads back. Equality throughout is exact, with no tolerance for rounding.
 */
#pragma once
// Plain value types of 2D geometry, in points: origin bottom-left, y up.

#include <cmath>

namespace kv {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  // Spares the square root; compare it with a squared distance, for example 25 against 5 * 5 for
  // (3, 4).
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // Positive when `o` lies counter-clockwise of this vector: (1, 0) with (0, 1) gives 1, the
  // reverse gives -1, and parallel vectors give 0.
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  // The zero vector has no direction, so it comes back as zero instead of being divided by 0 into
  // NaN.
  Vec2 normalized() const { float l = length(); return l > 0 ? *this / l : Vec2(); }
  // Angle of the vector in radians, counter-clockwise from +x.
  float angle() const { return std::atan2(y, x); }
};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  // Min and max keep their meaning only while the size is not negative: width -4 at x 10 puts
  // getMaxX() at 6, and containsPoint() then accepts no point.
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  // Edges included, as touch hit tests expect.
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Tests for a gap on either axis and negates it, so touching counts: x ranges 0 to 10 and 10 to
  // 15 intersect.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  // These defaults form the identity matrix, which identity() relies on when it returns {}.
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }

  constexpr Vec2 apply(const Vec2& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  // Leaves out tx and ty, since a size has no position. Rotation can turn a side negative: 90
  // degrees clockwise takes 4 x 2 to 2 x -4. Use applyToRect() for a bounding box.
  constexpr Size applyToSize(const Size& s) const {
    return {a * s.width + c * s.height, b * s.width + d * s.height};
  }
  // Bounding box of the transformed rectangle.
  Rect applyToRect(const Rect& r) const;
  // Order matters: scale 2 then translation 10 takes x = 3 to 16, while the reverse takes it to
  // 26.
  constexpr AffineTransform concat(const AffineTransform& other) const {
    // Applies `this` first, then `other` (the parent), matching child-to-world composition:
    // world = child.concat(parent).
    return {a * other.a + b * other.c,          a * other.b + b * other.d,
            c * other.a + d * other.c,          c * other.b + d * other.d,
            tx * other.a + ty * other.c + other.tx, tx * other.b + ty * other.d + other.ty};
  }
  AffineTransform inverted() const;
  constexpr bool operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

AffineTransform makeTranslation(float tx, float ty);
AffineTransform makeScale(float sx, float sy);
// Degrees, positive = clockwise on screen.
AffineTransform makeRotation(float degreesClockwise);

constexpr float degreesToRadians(float d) { return d * 0.01745329252f; }
constexpr float radiansToDegrees(float r) { return r * 57.29577951f; }

}  // namespace kv
