/*
 * Brings up a real GL context with a GLES2 renderer on it and lends both to the shared director.
 * The context is made first because the renderer is created on it, and teardown runs in the
 * opposite order. The director owns the renderer; this object keeps only a plain pointer to
 * recognise it later.
 */
#include "GLContext.h"

#include <cstdlib>

#include "Assets/Image.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Platform/GLES2Renderer.h"
#include "Platform/SdlGLContext.h"
#include "Render/Screenshot.h"

namespace kv::test {

std::unique_ptr<GLContext> GLContext::create(int width, int height, std::string* whyNot) {
  // No X server: SDL's offscreen driver gives an EGL context on Mesa. Under xvfb-run the default
  // (X11) driver is used.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<GLContext> gl(new GLContext());
  std::string error;
  kv::SdlGLContext::Options options;
  options.width = width;
  options.height = height;
  gl->m_context = kv::SdlGLContext::create(options, &error);
  if (!gl->m_context) {
    if (whyNot) *whyNot = "no OpenGL ES 2.0 context here: " + error;
    return nullptr;
  }
  auto renderer = kv::GLES2Renderer::create(&error);
  if (!renderer) {
    if (whyNot) *whyNot = "the GLES2 renderer cannot start: " + error;
    return nullptr;
  }
  // Taken before the move below, which leaves the local pointer empty.
  gl->m_renderer = renderer.get();
  kv::Director* director = kv::Director::getInstance();
  director->setRenderer(std::move(renderer));
  director->setOpenGLView(kv::HeadlessView::create(width, height));
  return gl;
}

GLContext::~GLContext() {
  kv::Director* director = kv::Director::getInstance();
  // A director that was reset in the meantime has another renderer by now, which must stay in
  // place.
  if (m_renderer && director->getRenderer() == m_renderer) director->setRenderer(nullptr);
  m_renderer = nullptr;
  m_context.reset();
}

kv::RefPtr<kv::Image> GLContext::screenshot() const {
  kv::Image* raw = kv::captureScreen(*kv::Director::getInstance()->getRenderer());
  kv::RefPtr<kv::Image> image(raw);
  // The RefPtr keeps its own reference, so the one that came with the raw pointer is given up
  // here.
  if (raw) raw->release();
  return image;
}

}  // namespace kv::test
