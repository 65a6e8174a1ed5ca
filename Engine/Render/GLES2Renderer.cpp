/*
 * Answers with constants and makes no GL calls: create() returns nullptr with a reason, the calls
 * that make resources return id 0, and the rest do nothing or return a fixed value.
 */
#include "Render/GLES2Renderer.h"

namespace kv {

// These four types are completed ahead of the constructor and destructor, which need the full
// definitions for the maps and the unique_ptr that hold them.
struct GLES2Renderer::TextureRecord {};
struct GLES2Renderer::ProgramRecord {};
struct GLES2Renderer::TargetRecord {};
struct GLES2Renderer::GLState {};

std::unique_ptr<GLES2Renderer> GLES2Renderer::create(std::string* error) {
  // The error pointer is optional, so it is tested before the write.
  if (error) *error = "not implemented yet";
  return nullptr;
}
GLES2Renderer::GLES2Renderer() = default;
GLES2Renderer::~GLES2Renderer() = default;
bool GLES2Renderer::initGL(std::string*) { return false; }
TextureId GLES2Renderer::createTexture(int, int, const uint8_t*) { return 0; }
void GLES2Renderer::updateTexture(TextureId, int, int, const uint8_t*) {}
void GLES2Renderer::setTextureParams(TextureId, const TextureParams&) {}
void GLES2Renderer::deleteTexture(TextureId) {}
ProgramId GLES2Renderer::createProgram(const std::string&, const std::string&) { return 0; }
// The answer is -1 and not 0 because 0 is a valid uniform location in GL.
int GLES2Renderer::getUniformLocation(ProgramId, const std::string&) { return -1; }
void GLES2Renderer::deleteProgram(ProgramId) {}
RenderTargetId GLES2Renderer::createRenderTarget(int, int, TextureId*) { return 0; }
void GLES2Renderer::deleteRenderTarget(RenderTargetId) {}
std::vector<uint8_t> GLES2Renderer::readPixels(int, int, int, int) { return {}; }
void GLES2Renderer::onContextLost() {}
bool GLES2Renderer::onContextRecreated() { return false; }
uint32_t GLES2Renderer::takeLastGLError() { return 0; }
void GLES2Renderer::submitBatch(const Batch&) {}
void GLES2Renderer::clearTarget(const Color4F&) {}
void GLES2Renderer::bindRenderTarget(RenderTargetId, const Viewport&) {}

}  // namespace kv
