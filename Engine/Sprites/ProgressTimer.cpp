/*
 * Cuts the visible part out of a sprite's quad and submits it as quads of its own. The setters
 * only check and store values; the geometry is made anew by each getQuads() call, which draw()
 * also uses. rebuild() first works out the shared vertex colour, then buildBar() or buildRadial()
 * picks points in the unit square of the picture and vertexAt() maps them onto the sprite's quad.
 * The reference from getQuads() names a buffer that the next call rewrites. A sprite must be set
 * before any of this runs, which init() ensures by refusing nullptr.
 */
#include "Sprites/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"

namespace kv {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The product is computed as int, so it cannot wrap; the division truncates. 255 leaves the other
// factor unchanged, and 128 with 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Blends only x, y, u and v; the caller must fill in the colour.
V3F_C4B_T2F lerp(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, float k) {
  V3F_C4B_T2F r;
  r.x = a.x + (b.x - a.x) * k;
  r.y = a.y + (b.y - a.y) * k;
  r.u = a.u + (b.u - a.u) * k;
  r.v = a.v + (b.v - a.v) * k;
  return r;
}

// Clockwise angle from 12 o'clock of `d` (unit-square coordinates), in [0, 2π).
float clockAngle(float dx, float dy) {
  // The arguments are swapped from the usual (y, x) so that zero is straight up and angles grow
  // clockwise: (1, 0) gives π/2, and (-1, 0) gives -π/2, wrapped to 3π/2.
  float a = std::atan2(dx, dy);
  if (a < 0) a += kTwoPi;
  return a;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
  if (!sprite) {
    logError("ProgressTimer: no sprite");
    return false;
  }
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  setSprite(sprite);
  return true;
}

ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
  if (!sprite) {
    logError("ProgressTimer::setSprite: no sprite; the current one stays");
    return;
  }
  m_sprite = sprite;
  // The size is copied at this moment only, whereas the quad, colours and texture are read from
  // the sprite at each rebuild.
  setContentSize(sprite->getContentSize());
}

void ProgressTimer::setType(ProgressTimerType type) { m_type = type; }

void ProgressTimer::setPercentage(float percentage) {
  // Tested before clamping, since the clamp would quietly turn NaN into 0 and infinity into 100.
  if (!std::isfinite(percentage)) {
    logError("ProgressTimer: percentage is not a number; ignored");
    return;
  }
  m_percentage = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  if (!finite(midpoint)) {
    logError("ProgressTimer: midpoint is not finite; ignored");
    return;
  }
  m_midpoint = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  if (!finite(rate)) {
    logError("ProgressTimer: change rate is not finite; ignored");
    return;
  }
  m_barChangeRate = {clamp01(rate.x), clamp01(rate.y)};
}

void ProgressTimer::setReverseDirection(bool reverse) { m_reverse = reverse; }

// Reads m_color, so rebuild() must have set it. Texture coordinates travel with the corners, which
// is why rotated and flipped frames need no special case.
V3F_C4B_T2F ProgressTimer::vertexAt(float s, float t) const {
  const Quad& q = m_sprite->getQuad();
  V3F_C4B_T2F v = lerp(lerp(q.bl, q.br, s), lerp(q.tl, q.tr, s), t);
  v.color = m_color;
  return v;
}

void ProgressTimer::buildBar() const {
  const float alpha = m_percentage / 100;
  float lo[2], hi[2];
  const float mid[2] = {m_midpoint.x, m_midpoint.y};
  const float rate[2] = {m_barChangeRate.x, m_barChangeRate.y};
  for (int axis = 0; axis < 2; ++axis) {
    // With midpoint (0.5, 0), rate (0, 1) and 25 %, x gets extent 1 and spans 0 to 1, while y gets
    // extent 0.25 and spans 0 to 0.25.
    const float extent = rate[axis] * alpha + (1 - rate[axis]);
    // Reached only with rate 1 at 0 %; no quad is added then.
    if (extent <= 0) return;
    lo[axis] = mid[axis] * (1 - extent);
    hi[axis] = lo[axis] + extent;
  }
  Quad q;
  q.bl = vertexAt(lo[0], lo[1]);
  q.br = vertexAt(hi[0], lo[1]);
  q.tl = vertexAt(lo[0], hi[1]);
  q.tr = vertexAt(hi[0], hi[1]);
  m_quads.push_back(q);
}

void ProgressTimer::buildRadial() const {
  const float sweep = kTwoPi * m_percentage / 100;
  if (sweep <= 0) return;
  const float side = m_reverse ? -1.0f : 1.0f;  // mirrors x so the sweep runs the other way
  const Vec2 m = m_midpoint;
  // Where a ray from the midpoint at clock angle a leaves the unit square.
  auto hit = [&](float a) {
    const float dx = side * std::sin(a), dy = std::cos(a);
    // The nearest edge in the ray's direction wins. Components within 1e-6 of zero are skipped, as
    // the ray hardly moves towards those edges and the division would blow up. From the centre at
    // π/2, only the right edge counts: t = 0.5, giving (1, 0.5).
    float t = INFINITY;
    if (dx > 1e-6f) t = std::min(t, (1 - m.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -m.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - m.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -m.y / dy);
    return Vec2(clamp01(m.x + dx * t), clamp01(m.y + dy * t));
  };
  // The corners in sweep order.
  struct Corner {
    float angle;
    Vec2 p;
  };
  Corner corners[4] = {{0, {1, 1}}, {0, {1, 0}}, {0, {0, 0}}, {0, {0, 1}}};
  for (Corner& c : corners) c.angle = clockAngle(side * (c.p.x - m.x), c.p.y - m.y);
  // The order depends on the midpoint and the direction, so it cannot be fixed in the table above.
  std::sort(std::begin(corners), std::end(corners), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });

  // Outline points from 12 o'clock to the end of the sweep. At 50 % around the centre these are
  // (0.5, 1), (1, 1), (1, 0) and (0.5, 0), making three triangles.
  std::vector<Vec2> rim;
  rim.push_back(hit(0));
  for (const Corner& c : corners) {
    // Corners are needed because a straight line between two edge hits would cut them off. Angle 0
    // is left out, as hit(0) already covers that direction.
    if (c.angle > 0 && c.angle < sweep) rim.push_back(c.p);
  }
  // A full turn reuses the first point, so the outline closes without a rounding gap.
  rim.push_back(sweep >= kTwoPi ? rim.front() : hit(sweep));

  const V3F_C4B_T2F centre = vertexAt(m.x, m.y);
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    Quad q;
    q.tl = centre;
    q.bl = vertexAt(rim[i].x, rim[i].y);
    q.tr = q.br = vertexAt(rim[i + 1].x, rim[i + 1].y);
    m_quads.push_back(q);
  }
}

void ProgressTimer::rebuild() const {
  m_quads.clear();
  const Color3B own = getDisplayedColor();
  const Color3B sc = m_sprite->getColor();
  const uint8_t opacity = mul(getDisplayedOpacity(), m_sprite->getOpacity());
  Color3B c{mul(own.r, sc.r), mul(own.g, sc.g), mul(own.b, sc.b)};
  const Texture2D* texture = m_sprite->getTexture();
  // Premultiplied textures need the vertex colour scaled by opacity too: white at opacity 128
  // becomes (128, 128, 128, 128).
  if (!texture || texture->hasPremultipliedAlpha()) c = {mul(c.r, opacity), mul(c.g, opacity), mul(c.b, opacity)};
  m_color = Color4B(c, opacity);
  if (m_type == ProgressTimerType::Bar) {
    buildBar();
  } else {
    buildRadial();
  }
}

const std::vector<Quad>& ProgressTimer::getQuads() const {
  // A handful of vertices: rebuilt on every call, so changes to the sprite show at once.
  rebuild();
  return m_quads;
}

void ProgressTimer::draw(Renderer& renderer) {
  const Texture2D* texture = m_sprite->getTexture();
  if (!texture) return;
  const std::vector<Quad>& quads = getQuads();
  if (quads.empty()) return;
  DrawQuads command;
  command.texture = texture->getName();
  command.blend = m_sprite->getBlendFunc();
  command.quads = quads.data();
  command.quadCount = quads.size();
  renderer.drawQuads(command);
}

}  // namespace kv
