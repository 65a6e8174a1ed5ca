#pragma once
// What nodes draw into.
//
// A node's draw() submits quads (four vertices in its own space, stride 24 bytes) with a texture,
// a blend function, a shader program and optional uniforms. The renderer carries them through the
// current model-view transform (which visit() maintains with push/popModelView) into design
// points, and merges consecutive submissions that share texture, blend, program, uniforms and
// scissor into one batch; every batch handed to the backend is one draw call, and a batch holds
// at most Batch::kMaxQuads quads (what 16-bit indices address): a longer run goes out as several.
// Custom draws that bypass batching add to the counter themselves (addDrawCalls).
//
// Scissor rectangles are in design points and nest: a push intersects with the current rectangle,
// a pop restores it. Render targets nest the same way (a push flushes, a pop restores the previous
// target and its viewport).
//
// This class holds every drawing decision (transform, batching, scissor, counting); a backend only
// turns finished batches into pixels: the GLES2 renderer with GL calls, the null renderer by
// recording them. Resource ids (textures, programs, render targets) are plain numbers; 0 = none.
// A backend keeps ids valid across a GL context loss by rebuilding what they refer to.

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Color.h"
#include "Base/Geometry.h"

namespace kv {

using TextureId = uint32_t;
using ProgramId = uint32_t;
using RenderTargetId = uint32_t;

// Blend factors keep OpenGL's numbering so stored and game values pass through unchanged.
namespace BlendFactor {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
// True for the factors above; anything else is refused where it enters.
bool isValid(uint32_t factor);
}  // namespace BlendFactor

struct BlendFunc {
  uint32_t src = BlendFactor::ONE;
  uint32_t dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
  static constexpr BlendFunc premultiplied() { return {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}; }
  static constexpr BlendFunc alphaNonPremultiplied() {
    return {BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
  }
  static constexpr BlendFunc additive() { return {BlendFactor::SRC_ALPHA, BlendFactor::ONE}; }
};

// One vertex: position (3 floats @0), colour (4 bytes @12), texture coordinates (2 floats @16).
struct V3F_C4B_T2F {
  float x = 0, y = 0, z = 0;
  Color4B color;
  float u = 0, v = 0;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "the quad vertex layout is 24 bytes");

// Corner order tl, bl, tr, br: drawable as one triangle strip.
struct Quad {
  V3F_C4B_T2F tl, bl, tr, br;
};

// The standard programs every backend provides; custom programs get ids above these.
enum class StandardProgram : ProgramId {
  PositionTextureColor = 1,  // a_position 0, a_color 1, a_texCoord 2; texture × vertex colour
  PositionColor = 2,         // untextured: vertex colour only
  Greyscale = 3,             // grey = dot(rgb, (0.299, 0.587, 0.114)), texture alpha
};
constexpr ProgramId programId(StandardProgram p) { return static_cast<ProgramId>(p); }

// A uniform value set for one draw (1–4 floats).
struct Uniform {
  int location = -1;
  uint8_t count = 0;
  float values[4] = {0, 0, 0, 0};
  bool operator==(const Uniform& o) const;
};

struct DrawQuads {
  TextureId texture = 0;  // 0 = untextured
  BlendFunc blend;
  ProgramId program = programId(StandardProgram::PositionTextureColor);
  const Uniform* uniforms = nullptr;
  uint8_t uniformCount = 0;  // at most kMaxUniforms
  const Quad* quads = nullptr;
  size_t quadCount = 0;
  // The quads are in design points already (the node carried them through getModelView()
  // itself, folding that into transforms of its own): the model-view is not applied again.
  bool inDesignPoints = false;
};

// One draw call as the backend receives it: vertices already in design points.
struct Batch {
  static constexpr int kMaxUniforms = 4;
  static constexpr size_t kMaxQuads = 16384;  // 65,536 vertices: the reach of 16-bit indices
  TextureId texture = 0;
  BlendFunc blend;
  ProgramId program = 0;
  Uniform uniforms[kMaxUniforms];
  uint8_t uniformCount = 0;
  bool scissorEnabled = false;
  Rect scissor;  // design points
  const Quad* quads = nullptr;
  size_t quadCount = 0;
};

// How design points map onto the target's pixels (the GL view's no-border fit).
struct Viewport {
  Size designSize;     // points
  Size targetPixels;   // the frame or render-target size
  Vec2 originPixels;   // where design (0, 0) lands, bottom-left origin
  float scaleX = 1, scaleY = 1;  // pixels per point
  Vec2 pointsToPixels(const Vec2& p) const {
    return {originPixels.x + p.x * scaleX, originPixels.y + p.y * scaleY};
  }
};

struct TextureParams {
  bool linearFilter = true;
  bool repeat = false;  // false = clamp to edge
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A number no other renderer of this process has had. Resource ids belong to the renderer that
  // made them; holders keep this number to know whether the director's renderer is still that
  // one (an address does not tell: a new renderer may be built where a destroyed one was).
  uint64_t serial() const { return m_serial; }

  // --- Frame ---
  // Resets the transform, scissor and draw counter; clears to the clear colour.
  void beginFrame(const Viewport& viewport);
  // Flushes the last batch.
  void endFrame();
  void setClearColor(const Color4F& color) { m_clearColor = color; }
  uint32_t getDrawCalls() const { return m_drawCalls; }
  // Draw calls of the last finished frame.
  uint32_t getLastFrameDrawCalls() const { return m_lastFrameDrawCalls; }
  void addDrawCalls(uint32_t n) { m_drawCalls += n; }
  const Viewport& getViewport() const { return m_viewport; }
  // The viewport of the target draws go to now: the innermost pushed render target's, else the
  // frame's (what a node culling to the visible area needs).
  const Viewport& getTargetViewport() const { return m_targets.empty() ? m_viewport : m_targets.back().viewport; }

  // --- Transform ---
  // Concatenates `local` onto the current transform.
  void pushModelView(const AffineTransform& local);
  void popModelView();
  const AffineTransform& getModelView() const { return m_modelView.back(); }

  // --- Drawing ---
  // Quads in the current node's space; an invalid blend factor or a count above the batch's
  // uniform capacity is logged and the draw dropped.
  void drawQuads(const DrawQuads& command);
  // Ends the current batch (a custom draw about to touch the backend directly calls it first).
  void flush();

  // --- Scissor (design points) ---
  // Intersects with the current rectangle; a rectangle with a negative size is normalised first.
  void pushScissor(const Rect& rect);
  void popScissor();
  // Replaces the current rectangle without nesting (the GL view's setScissorInPoints).
  void setScissor(const Rect& rect);
  void disableScissor();
  bool isScissorEnabled() const;
  Rect getScissorRect() const;

  // --- Resources ---
  // RGBA8 pixels, rows bottom-up; null pixels = uninitialised. 0 on failure (logged).
  virtual TextureId createTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual void updateTexture(TextureId texture, int width, int height, const uint8_t* rgba) = 0;
  virtual void setTextureParams(TextureId texture, const TextureParams& params) = 0;
  virtual void deleteTexture(TextureId texture) = 0;
  // Vertex and fragment source; attributes a_position 0, a_color 1, a_texCoord 2. 0 on failure.
  virtual ProgramId createProgram(const std::string& vertexSource,
                                  const std::string& fragmentSource) = 0;
  // -1 when the program has no such uniform.
  virtual int getUniformLocation(ProgramId program, const std::string& name) = 0;
  virtual void deleteProgram(ProgramId program) = 0;
  // A render target with its own colour texture (returned through `texture`). 0 on failure.
  virtual RenderTargetId createRenderTarget(int width, int height, TextureId* texture) = 0;
  virtual void deleteRenderTarget(RenderTargetId target) = 0;

  // --- Render targets ---
  // Draws go to `target` (design points mapped by `viewport`) until the matching pop.
  void pushRenderTarget(RenderTargetId target, const Viewport& viewport, const Color4F* clear);
  void popRenderTarget();
  // RGBA8 pixels of the current target, rows bottom-up; empty on failure.
  virtual std::vector<uint8_t> readPixels(int x, int y, int width, int height) = 0;

 protected:
  // Backend hooks. Batches arrive in draw order; `batch.quads` is valid only during the call.
  virtual void submitBatch(const Batch& batch) = 0;
  virtual void clearTarget(const Color4F& color) = 0;
  virtual void bindRenderTarget(RenderTargetId target, const Viewport& viewport) = 0;

 private:
  struct ScissorState {
    bool enabled = false;
    Rect rect;
  };
  struct TargetState {
    RenderTargetId target;
    Viewport viewport;
  };

  bool canJoinBatch(const DrawQuads& command) const;

  const uint64_t m_serial;
  Viewport m_viewport;
  Color4F m_clearColor{0, 0, 0, 1};
  std::vector<AffineTransform> m_modelView;
  std::vector<ScissorState> m_scissor;
  std::vector<TargetState> m_targets;
  std::vector<Quad> m_batchQuads;
  Batch m_batch;
  bool m_batchOpen = false;
  uint32_t m_drawCalls = 0;
  uint32_t m_lastFrameDrawCalls = 0;
};

}  // namespace kv
