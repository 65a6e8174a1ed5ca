/*
 * Gathers quads into batches and passes them to the backend hooks. drawQuads() extends the open
 * batch or flushes it and starts another, and flush() stamps the current scissor on the batch and
 * submits it. Scissor and target changes therefore flush before they touch their stacks, while
 * transform changes need not, because vertices are transformed as they are gathered. The transform
 * and scissor stacks keep a bottom entry, so back() can be read at any time.
 */
#include "Render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Base/Log.h"

namespace kv {

bool BlendFactor::isValid(uint32_t f) {
  // The factors from SRC_COLOR to ONE_MINUS_DST_COLOR are consecutive, 0x0300 to 0x0307, so a
  // range test covers all eight.
  return f == ZERO || f == ONE || (f >= SRC_COLOR && f <= ONE_MINUS_DST_COLOR);
}

bool Uniform::operator==(const Uniform& o) const {
  return location == o.location && count == o.count &&
         std::memcmp(values, o.values, sizeof(values)) == 0;
}

namespace {
// Scissor rectangles come from node transforms (a zero or NaN scale somewhere up the tree): a
// rectangle that is not finite clips everything away instead of reaching the backend.
Rect normalised(const Rect& r) {
  if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
      !std::isfinite(r.size.height)) {
    return {};
  }
  Rect n = r;
  // A negative size is turned round without moving the area: x 10 with width -4 becomes x 6 with
  // width 4.
  if (n.size.width < 0) {
    n.origin.x += n.size.width;
    n.size.width = -n.size.width;
  }
  if (n.size.height < 0) {
    n.origin.y += n.size.height;
    n.size.height = -n.size.height;
  }
  return n;
}

Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.getMinX(), b.getMinX());
  const float y0 = std::max(a.getMinY(), b.getMinY());
  const float x1 = std::min(a.getMaxX(), b.getMaxX());
  const float y1 = std::min(a.getMaxY(), b.getMaxY());
  // Rectangles that do not meet give an empty one: for spans 0 to 10 and 20 to 30, x1 - x0 is -10
  // and the width becomes 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Atomic, so renderers built on different threads still get different serials.
std::atomic<uint64_t> g_nextSerial{1};

V3F_C4B_T2F transformed(const V3F_C4B_T2F& v, const AffineTransform& t) {
  V3F_C4B_T2F out = v;
  const Vec2 p = t.apply({v.x, v.y});
  out.x = p.x;
  out.y = p.y;
  return out;
}
}  // namespace

Renderer::Renderer() : m_serial(g_nextSerial++) {
  m_modelView.reserve(32);
  m_modelView.push_back(AffineTransform::identity());
  m_scissor.reserve(8);
  m_scissor.push_back({});
}

Renderer::~Renderer() = default;

// Quads left from an unfinished frame are dropped, not drawn. The frame's own target is bound
// before the clear, so the clear cannot land on a render target left bound earlier.
void Renderer::beginFrame(const Viewport& viewport) {
  m_viewport = viewport;
  m_modelView.resize(1);
  m_modelView[0] = AffineTransform::identity();
  m_scissor.resize(1);
  m_scissor[0] = {};
  m_targets.clear();
  m_batchOpen = false;
  m_batchQuads.clear();
  m_drawCalls = 0;
  bindRenderTarget(0, m_viewport);
  clearTarget(m_clearColor);
}

// The flush comes first so that waiting quads reach the target they were drawn for. Targets still
// pushed are then popped, which binds the frame's target again, and the count is saved last.
void Renderer::endFrame() {
  flush();
  while (!m_targets.empty()) {
    logAssert("Renderer: a render target was still pushed at the end of the frame");
    popRenderTarget();
  }
  m_lastFrameDrawCalls = m_drawCalls;
}

void Renderer::pushModelView(const AffineTransform& local) {
  m_modelView.push_back(local.concat(m_modelView.back()));
}

void Renderer::popModelView() {
  if (m_modelView.size() <= 1) {
    logAssert("Renderer::popModelView without a matching push");
    return;
  }
  m_modelView.pop_back();
}

// Uniforms have to match in order as well as value. The scissor is not compared, because each
// change to it flushes and so closes the batch.
bool Renderer::canJoinBatch(const DrawQuads& c) const {
  if (!m_batchOpen || m_batch.texture != c.texture || m_batch.blend != c.blend ||
      m_batch.program != c.program || m_batch.uniformCount != c.uniformCount) {
    return false;
  }
  for (uint8_t i = 0; i < c.uniformCount; ++i) {
    if (!(m_batch.uniforms[i] == c.uniforms[i])) return false;
  }
  return true;
}

void Renderer::drawQuads(const DrawQuads& c) {
  if (c.quadCount == 0) return;
  // Checked before the open batch is touched, so a refused draw does not break up the batch around
  // it. The uniform limit also protects the fixed array filled below.
  if (!c.quads || !BlendFactor::isValid(c.blend.src) || !BlendFactor::isValid(c.blend.dst) ||
      c.uniformCount > Batch::kMaxUniforms || (c.uniformCount > 0 && !c.uniforms)) {
    logAssert("Renderer::drawQuads: malformed draw dropped");
    return;
  }
  if (!canJoinBatch(c)) {
    flush();
    m_batch.texture = c.texture;
    m_batch.blend = c.blend;
    m_batch.program = c.program;
    m_batch.uniformCount = c.uniformCount;
    // Copied by value because the batch can be submitted long after this call, when the caller's
    // array may be gone.
    for (uint8_t i = 0; i < c.uniformCount; ++i) m_batch.uniforms[i] = c.uniforms[i];
    m_batchOpen = true;
  }
  // These quads can share a batch with transformed ones, since everything in m_batchQuads is in
  // design points.
  if (c.inDesignPoints) {
    m_batchQuads.insert(m_batchQuads.end(), c.quads, c.quads + c.quadCount);
    return;
  }
  const AffineTransform& t = m_modelView.back();
  for (size_t i = 0; i < c.quadCount; ++i) {
    const Quad& q = c.quads[i];
    m_batchQuads.push_back({transformed(q.tl, t), transformed(q.bl, t), transformed(q.tr, t),
                            transformed(q.br, t)});
  }
}

void Renderer::flush() {
  if (!m_batchOpen) return;
  m_batchOpen = false;
  if (m_batchQuads.empty()) return;
  const ScissorState& s = m_scissor.back();
  m_batch.scissorEnabled = s.enabled;
  m_batch.scissor = s.rect;
  // A long run is cut into pieces: 40,000 quads go out as 16,384, 16,384 and 7,232, which counts
  // as three draw calls. The pointers stay valid because the vector is not changed until the loop
  // ends.
  for (size_t first = 0; first < m_batchQuads.size(); first += Batch::kMaxQuads) {
    m_batch.quads = m_batchQuads.data() + first;
    m_batch.quadCount = std::min(Batch::kMaxQuads, m_batchQuads.size() - first);
    ++m_drawCalls;
    submitBatch(m_batch);
  }
  m_batchQuads.clear();
  m_batch.quads = nullptr;
  m_batch.quadCount = 0;
}

// --- Scissor ---

void Renderer::pushScissor(const Rect& rect) {
  flush();
  const ScissorState& current = m_scissor.back();
  const Rect r = normalised(rect);
  m_scissor.push_back({true, current.enabled ? intersection(current.rect, r) : r});
}

void Renderer::popScissor() {
  if (m_scissor.size() <= 1) {
    logAssert("Renderer::popScissor without a matching push");
    return;
  }
  // The waiting quads were drawn under the rectangle about to go, and flush() reads the top of the
  // stack, so it must run before the pop.
  flush();
  m_scissor.pop_back();
}

void Renderer::setScissor(const Rect& rect) {
  flush();
  // Only the top entry is replaced, without intersecting it with the one below; a later pop still
  // brings back the outer rectangle.
  m_scissor.back() = {true, normalised(rect)};
}

void Renderer::disableScissor() {
  flush();
  m_scissor.back() = {};
}

bool Renderer::isScissorEnabled() const { return m_scissor.back().enabled; }

Rect Renderer::getScissorRect() const { return m_scissor.back().rect; }

// --- Render targets ---

void Renderer::pushRenderTarget(RenderTargetId target, const Viewport& viewport,
                                const Color4F* clear) {
  flush();
  m_targets.push_back({target, viewport});
  // A target starts with its own transform and no scissor; both come back on pop.
  m_modelView.push_back(AffineTransform::identity());
  m_scissor.push_back({});
  // Bound before the optional clear, so the clear affects the new target and not the one before
  // it.
  bindRenderTarget(target, viewport);
  if (clear) clearTarget(*clear);
}

void Renderer::popRenderTarget() {
  if (m_targets.empty()) {
    logAssert("Renderer::popRenderTarget without a matching push");
    return;
  }
  // Submits the target's last quads while it is still bound and its own scissor is still on the
  // stack.
  flush();
  m_targets.pop_back();
  // The size checks keep the bottom entries even when the caller popped too much inside the
  // target.
  if (m_modelView.size() > 1) m_modelView.pop_back();
  if (m_scissor.size() > 1) m_scissor.pop_back();
  // The frame's target is not stored in m_targets, so an empty stack means going back to target 0
  // with the frame's viewport.
  if (m_targets.empty()) {
    bindRenderTarget(0, m_viewport);
  } else {
    bindRenderTarget(m_targets.back().target, m_targets.back().viewport);
  }
}

}  // namespace kv
