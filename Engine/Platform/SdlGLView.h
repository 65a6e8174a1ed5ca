#pragma once
// The desktop window as the engine's view: an SDL2 window with an OpenGL ES 2.0 context.
//
// pollEvents() carries the window system's events into the engine, queued for the next frame:
// - the mouse and the keys as host input events, through DesktopInput (left button = touch 0,
//   right-button drag = a second, mirrored touch for pinching, wheel = a pinch on the pointer;
//   Escape = the back key, F1 or the Menu key = the menu key; key repeats are ignored);
// - while a text-input delegate is attached: typed text, Return = "\n", Backspace = delete
//   backward, Left, Right, Up, Down and Tab as the delegate's key events (repeats allowed);
// - before all of these, a key press (not a repeat) goes to the program's key handler, when one
//   is set; a key it takes goes nowhere else;
// - a resized window refits the design resolution; minimising / restoring sends the application
//   to the background / foreground; losing focus cancels a mouse gesture.
// Closing the window lets one more frame run (the view's last frame), then pollEvents() is false.
//
// Frames are paced by sleeping until the next one is due; a host that fell behind restarts the
// pace instead of rushing to catch up (dt stays fixed either way).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Core/GLView.h"
#include "Platform/DesktopInput.h"
#include "Platform/SdlGLContext.h"

union SDL_Event;

namespace kv {

class SdlGLView : public GLView {
 public:
  // nullptr (reason in *error) when no window or GL ES 2.0 context can be made.
  static SdlGLView* create(const SdlGLContext::Options& options, std::string* error = nullptr);

  // 0 = no limit. The frame-th poll is the last frame; the next poll returns false.
  void setFrameLimit(uint64_t frames) { m_frameLimit = frames; }
  uint64_t getPolledFrames() const { return m_polled; }
  // True while the frame that is running is the last one (frame limit reached or window closed).
  bool isLastFrame() const;

  // Sees each key press (not repeats) first, by its SDL key code; true takes the key. Empty: none.
  void setKeyHandler(std::function<bool(int32_t sdlKey)> handler) {
    m_keyHandler = std::move(handler);
  }

  // Called after every frame is drawn and before it is shown (screenshots read it here).
  void setFrameEndHandler(std::function<void()> handler) { m_frameEnd = std::move(handler); }

  SdlGLContext& context() { return *m_context; }

  // Maps one host input event as if the window system had sent it, and shows it to the observer.
  void applyInput(const HostInputEvent& event);
  // Sees every event the mapping took (a recorder).
  void setInputObserver(std::function<void(const HostInputEvent&)> observer) {
    m_observer = std::move(observer);
  }
  // While off, the window system's mouse and keys are dropped (a recorded session plays instead);
  // closing, resizing and typing still work.
  void setLiveInput(bool live) { m_liveInput = live; }
  // Called in pollEvents() after the window system's events, before the frame steps: input
  // applied here reaches that frame.
  void setBeforeFrameHandler(std::function<void()> handler) { m_beforeFrame = std::move(handler); }

  bool pollEvents() override;
  void swapBuffers() override;
  void waitForNextFrame(double intervalSeconds) override;

 private:
  bool init(std::unique_ptr<SdlGLContext> context);
  void handleEvent(const SDL_Event& event);
  void syncFrameSize();
  void syncTextInput();
  // Window coordinates → drawable pixels (they differ on high-density screens).
  void toPixels(float& x, float& y) const;

  std::unique_ptr<SdlGLContext> m_context;
  void liveInput(const HostInputEvent& event);

  DesktopInput m_input;
  std::function<void(const HostInputEvent&)> m_observer;
  std::function<void()> m_beforeFrame;
  std::function<void()> m_frameEnd;
  bool m_liveInput = true;
  std::function<bool(int32_t)> m_keyHandler;
  uint64_t m_frameLimit = 0;
  uint64_t m_polled = 0;
  bool m_closeRequested = false;
  bool m_lastFrameRun = false;
  bool m_textInput = false;
  std::chrono::steady_clock::time_point m_nextFrame{};
};

}  // namespace kv
