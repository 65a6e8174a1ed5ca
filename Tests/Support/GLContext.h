#pragma once
// A real OpenGL ES 2.0 context for the pixel tests: SDL's offscreen driver (Mesa's EGL) when there
// is no display, a hidden window under xvfb-run or a real X server otherwise. The GLES2 renderer
// on it becomes the director's, with a headless view of the same size.
//
//   m_gl = kv::test::GLContext::create(480, 320, &whyNot);
//   if (!m_gl) GTEST_SKIP() << whyNot;
//   ...
//   kv::RefPtr<kv::Image> shot = m_gl->screenshot();
//
// Destroying it gives the director back its null renderer first, so the GLES2 renderer goes
// while its context lives; whatever else holds GL objects (caches, scenes) goes before that.

#include <memory>
#include <string>

#include "Base/Ref.h"

namespace kv {
class GLES2Renderer;
class Image;
class SdlGLContext;
}  // namespace kv

namespace kv::test {

class GLContext {
 public:
  // nullptr when no context or renderer can be made here; *whyNot says why (for GTEST_SKIP).
  static std::unique_ptr<GLContext> create(int width, int height, std::string* whyNot);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  kv::GLES2Renderer* renderer() const { return m_renderer; }
  kv::SdlGLContext& context() const { return *m_context; }
  // The screen as the last frame left it, rows top-down; empty on failure.
  kv::RefPtr<kv::Image> screenshot() const;

 private:
  GLContext() = default;

  std::unique_ptr<kv::SdlGLContext> m_context;
  kv::GLES2Renderer* m_renderer = nullptr;  // owned by the director
};

}  // namespace kv::test
