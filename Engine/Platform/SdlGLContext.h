#pragma once
// An SDL2 window with an OpenGL ES 2.0 context, current on the creating thread.
//
// Headless machines: under SDL_VIDEODRIVER=offscreen (EGL on Mesa, no X server) or xvfb-run the
// window is never shown and rendering goes to its back buffer, which glReadPixels reads. create()
// fails with a reason (no video driver, no GL ES 2.0) instead of aborting; tests skip on that.

#include <memory>
#include <string>

struct SDL_Window;

namespace kv {

class SdlGLContext {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    bool visible = false;
    bool resizable = false;
    bool vsync = false;
    std::string title = "Korvane";
  };

  // nullptr when no window or GL ES 2.0 context can be made; *error says why.
  static std::unique_ptr<SdlGLContext> create(const Options& options, std::string* error = nullptr);
  ~SdlGLContext();
  SdlGLContext(const SdlGLContext&) = delete;
  SdlGLContext& operator=(const SdlGLContext&) = delete;

  SDL_Window* window() const { return m_window; }
  void makeCurrent();
  void swapBuffers();
  // The drawable size in pixels.
  void drawableSize(int* width, int* height) const;

  // Destroys the GL context and makes a fresh one current (what the phone does when the app
  // returns from the background); every GL object of the old context is gone. False on failure.
  bool recreateContext(std::string* error = nullptr);

 private:
  SdlGLContext() = default;

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;  // SDL_GLContext
  bool m_ownsVideo = false;
};

}  // namespace kv
