#pragma once
// The OpenGL ES 2.0 backend of Renderer. Needs a current GL ES 2.0 context (SdlGLContext makes
// one) for its whole life and every call.
//
// Each batch is one glDrawElements over a shared index buffer (two triangles per quad), with the
// batch's texture, blend function, program, uniforms and scissor. Render targets are framebuffer
// objects with a colour texture.
//
// Context loss: the renderer keeps what it needs to rebuild every resource under the same id —
// each texture's pixels and parameters, each program's sources, each render target's size. After
// the host has made a new context current, onContextRecreated() rebuilds them all (render-target
// contents come back blank; they are redrawn by their users). Ids never change.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Renderer.h"

namespace kv {

class GLES2Renderer : public Renderer {
 public:
  // nullptr (logged, reason in *error) when the context is missing or the standard programs do
  // not build.
  static std::unique_ptr<GLES2Renderer> create(std::string* error = nullptr);
  ~GLES2Renderer() override;

  TextureId createTexture(int width, int height, const uint8_t* rgba) override;
  void updateTexture(TextureId texture, int width, int height, const uint8_t* rgba) override;
  void setTextureParams(TextureId texture, const TextureParams& params) override;
  void deleteTexture(TextureId texture) override;
  ProgramId createProgram(const std::string& vertexSource,
                          const std::string& fragmentSource) override;
  int getUniformLocation(ProgramId program, const std::string& name) override;
  void deleteProgram(ProgramId program) override;
  RenderTargetId createRenderTarget(int width, int height, TextureId* texture) override;
  void deleteRenderTarget(RenderTargetId target) override;
  std::vector<uint8_t> readPixels(int x, int y, int width, int height) override;

  // The old context is gone: forget every GL name without deleting it.
  void onContextLost();
  // A new context is current: rebuild every texture, program and render target. False when
  // something could not be rebuilt (logged; that resource then draws as missing).
  bool onContextRecreated();

  // The whole return-from-background path for the engine: onContextRecreated(), then the
  // "event_come_to_foreground" notification (observers rebuild what they drew themselves).
  // Call with the new context current. False when something could not be rebuilt.
  bool recoverFromContextLoss();

  // The last GL error drained by the renderer's checks (0 = none), for tests.
  uint32_t takeLastGLError();

 protected:
  void submitBatch(const Batch& batch) override;
  void clearTarget(const Color4F& color) override;
  void bindRenderTarget(RenderTargetId target, const Viewport& viewport) override;

 private:
  struct TextureRecord;
  struct ProgramRecord;
  struct TargetRecord;
  struct GLState;

  GLES2Renderer();
  bool initGL(std::string* error);

  std::unique_ptr<GLState> m_gl;
  std::map<TextureId, TextureRecord> m_textures;
  std::map<ProgramId, ProgramRecord> m_programs;
  std::map<RenderTargetId, TargetRecord> m_targets;
  uint32_t m_nextId = 100;
};

}  // namespace kv
