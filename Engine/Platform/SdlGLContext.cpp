/*
 * Builds an SDL window and its OpenGL ES 2.0 context in stages: video subsystem, attributes,
 * window, context. Each stage is stored in the object as soon as it succeeds, so a later failure
 * simply drops the object and the destructor undoes what was made. The context can be replaced
 * while the window stays open.
 */
#include "Platform/SdlGLContext.h"

#include <SDL.h>

#include "Base/Log.h"

namespace kv {

namespace {

void setError(std::string* error, const std::string& text) {
  logError("SdlGLContext: %s", text.c_str());
  if (error) *error = text;
}

// SDL reads these attributes when it makes the window and the context, so they must be set before
// both.
void requestGLES2() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

std::unique_ptr<SdlGLContext> SdlGLContext::create(const Options& options, std::string* error) {
  if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
    setError(error, "window size out of range");
    return nullptr;
  }
  std::unique_ptr<SdlGLContext> ctx(new SdlGLContext());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      setError(error, std::string("no video driver: ") + SDL_GetError());
      return nullptr;
    }
    // Remembers that the video subsystem was started here; if something else had started it, the
    // destructor leaves it running.
    ctx->m_ownsVideo = true;
  }
  requestGLES2();
  Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  ctx->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!ctx->m_window) {
    setError(error, std::string("cannot create a window: ") + SDL_GetError());
    return nullptr;
  }
  ctx->m_context = SDL_GL_CreateContext(ctx->m_window);
  if (!ctx->m_context) {
    setError(error, std::string("no OpenGL ES 2.0 context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(ctx->m_window, ctx->m_context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return ctx;
}

// Tears down in reverse order: the context needs its window, and the window needs the video
// subsystem.
SdlGLContext::~SdlGLContext() {
  if (m_context) SDL_GL_DeleteContext(m_context);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlGLContext::makeCurrent() {
  if (m_window && m_context) SDL_GL_MakeCurrent(m_window, m_context);
}

void SdlGLContext::swapBuffers() {
  if (m_window) SDL_GL_SwapWindow(m_window);
}

// Without a window both sizes are 0; either pointer may be null.
void SdlGLContext::drawableSize(int* width, int* height) const {
  int w = 0, h = 0;
  if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

bool SdlGLContext::recreateContext(std::string* error) {
  if (!m_window) {
    setError(error, "no window");
    return false;
  }
  if (m_context) SDL_GL_DeleteContext(m_context);
  // Cleared first, so a failed creation leaves null and the destructor does not delete the old
  // context twice.
  m_context = nullptr;
  requestGLES2();
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    setError(error, std::string("no OpenGL ES 2.0 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(m_window, m_context);
  return true;
}

}  // namespace kv
