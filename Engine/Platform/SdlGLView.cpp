/*
 * Feeds SDL's events to the engine and paces its frames. Each pollEvents() call drains SDL's queue
 * through handleEvent(), runs the before-frame handler, then brings SDL's text input in line with
 * the engine's keyboard state and counts the frame. Mouse and host-key events go through
 * liveInput(), which m_liveInput can shut, to applyInput(), where m_input maps them. Typed text
 * and editing keys go to the Director's IME dispatcher instead. swapBuffers() and
 * waitForNextFrame() close the frame.
 */
#include "Platform/SdlGLView.h"

#include <SDL.h>

#include <thread>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Input/IMEDispatcher.h"
#include "Platform/Application.h"

namespace kv {

// When no context can be made, no view exists yet and *error keeps what SdlGLContext::create() was
// given to fill. The reason is written here only when init() fails.
SdlGLView* SdlGLView::create(const SdlGLContext::Options& options, std::string* error) {
  std::unique_ptr<SdlGLContext> context = SdlGLContext::create(options, error);
  if (!context) return nullptr;
  auto* view = new SdlGLView();
  if (!view->init(std::move(context))) {
    view->release();
    if (error) *error = "the window has no usable size";
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool SdlGLView::init(std::unique_ptr<SdlGLContext> context) {
  m_context = std::move(context);
  syncFrameSize();
  if (getFrameSize().width <= 0 || getFrameSize().height <= 0) return false;
  // SDL starts text input with the video subsystem; the view turns it on only while a delegate is
  // attached, so typing never reaches the game otherwise.
  SDL_StopTextInput();
  return true;
}

// An empty drawable is ignored, so the last usable size stays in force. The frame size is set only
// on a real change, while m_input is told the size each time.
void SdlGLView::syncFrameSize() {
  int w = 0, h = 0;
  m_context->drawableSize(&w, &h);
  if (w <= 0 || h <= 0) return;
  if (w != static_cast<int>(getFrameSize().width) || h != static_cast<int>(getFrameSize().height)) {
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
  }
  m_input.setWindowSize(static_cast<float>(w), static_cast<float>(h));
}

// Scales by the ratio of drawable to window size: with an 800x600 window and a 1600x1200 drawable,
// (100, 50) becomes (200, 100). A window without size leaves the point as it is, which also avoids
// dividing by zero.
void SdlGLView::toPixels(float& x, float& y) const {
  int winW = 0, winH = 0;
  SDL_GetWindowSize(m_context->window(), &winW, &winH);
  if (winW <= 0 || winH <= 0) return;
  x *= getFrameSize().width / static_cast<float>(winW);
  y *= getFrameSize().height / static_cast<float>(winH);
}

// m_polled already includes the running frame. With a limit of 3, the third poll raises it to 3,
// so this is true during the third frame and the fourth poll returns false.
bool SdlGLView::isLastFrame() const {
  return m_lastFrameRun || (m_frameLimit != 0 && m_polled >= m_frameLimit);
}

bool SdlGLView::pollEvents() {
  if (isClosed() || m_lastFrameRun) return false;
  if (m_frameLimit != 0 && m_polled >= m_frameLimit) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  if (m_beforeFrame) m_beforeFrame();
  // Comes after the handler so that a keyboard it opens or closes is noticed in this poll. The
  // events above were still judged by the previous state.
  syncTextInput();
  // A close request seen in this poll still returns true, which gives the game its last frame; the
  // next call stops at the top.
  if (m_closeRequested) m_lastFrameRun = true;
  ++m_polled;
  return true;
}

// Does not look at m_liveInput, so a played-back session can enter here while the window's own
// input is off. The observer is told only of events the mapping accepted.
void SdlGLView::applyInput(const HostInputEvent& event) {
  if (m_input.apply(event, *this) && m_observer) m_observer(event);
}

void SdlGLView::liveInput(const HostInputEvent& event) {
  if (m_liveInput) applyInput(event);
}

// Acts only when the state flips. m_textInput is also what handleEvent() checks before it passes
// text or editing keys on.
void SdlGLView::syncTextInput() {
  const bool wanted = Director::getInstance()->getIMEDispatcher()->isKeyboardOpen();
  if (wanted == m_textInput) return;
  m_textInput = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  GLView::setIMEKeyboardState(wanted);
}

void SdlGLView::handleEvent(const SDL_Event& event) {
  Director* director = Director::getInstance();
  switch (event.type) {
    case SDL_QUIT: m_closeRequested = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncFrameSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: liveInput({HostInputKind::Cancel}); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The gesture is cancelled before the application goes to the background, so no touch
          // stays held while it is there.
          liveInput({HostInputKind::Cancel});
          if (Application* app = Application::getInstance()) app->enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (Application* app = Application::getInstance()) app->enterForeground();
          break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
      HostInputEvent input;
      input.kind =
          event.type == SDL_MOUSEBUTTONDOWN ? HostInputKind::ButtonDown : HostInputKind::ButtonUp;
      input.button =
          event.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
      input.x = static_cast<float>(event.button.x);
      input.y = static_cast<float>(event.button.y);
      toPixels(input.x, input.y);
      // Must run before the capture call, which asks whether a gesture is active after this press
      // or release has been mapped.
      liveInput(input);
      // Keep receiving motion and the release when the pointer leaves the window mid-drag.
      SDL_CaptureMouse(m_input.isGestureActive() ? SDL_TRUE : SDL_FALSE);
      break;
    }
    case SDL_MOUSEMOTION: {
      HostInputEvent input;
      input.kind = HostInputKind::Motion;
      input.x = static_cast<float>(event.motion.x);
      input.y = static_cast<float>(event.motion.y);
      toPixels(input.x, input.y);
      liveInput(input);
      break;
    }
    case SDL_MOUSEWHEEL: {
      HostInputEvent input;
      input.kind = HostInputKind::Wheel;
      input.notches = event.wheel.y;
      // SDL reverses the sign when the system scrolls in the flipped direction; negating restores
      // it, so a flipped -1 counts as 1 notch.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) input.notches = -input.notches;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      input.x = static_cast<float>(event.wheel.mouseX);
      input.y = static_cast<float>(event.wheel.mouseY);
#else
      // Before SDL 2.26 the wheel event carries no pointer position, so SDL's current mouse state
      // stands in for it.
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      input.x = static_cast<float>(mx);
      input.y = static_cast<float>(my);
#endif
      toPixels(input.x, input.y);
      liveInput(input);
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool repeat = event.key.repeat != 0;
      // Runs before any other use of the key: when the handler returns true, the break keeps this
      // press from both the host keys and the text field.
      if (!repeat && m_keyHandler && m_keyHandler(static_cast<int32_t>(key))) break;
      HostInputEvent input;
      input.kind = HostInputKind::Key;
      // The host keys are tested before the text branches, so Escape and the menu keys keep their
      // meaning while the player types. Their repeats end here too.
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        input.key = key == SDLK_ESCAPE ? HostKey::Escape : HostKey::Back;
        if (!repeat) liveInput(input);
      } else if (key == SDLK_F1 || key == SDLK_MENU || key == SDLK_APPLICATION) {
        input.key = key == SDLK_F1 ? HostKey::F1 : HostKey::Menu;
        if (!repeat) liveInput(input);
      } else if (m_textInput && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        // SDL sends no text event for Return, so the newline has to be queued from the key press.
        director->getIMEDispatcher()->queueInsertText("\n");
      } else if (m_textInput && key == SDLK_BACKSPACE) {
        director->getIMEDispatcher()->queueDeleteBackward();
      } else if (m_textInput) {
        // Keys that type a character fall to the default case, because their text arrives as
        // SDL_TEXTINPUT and would otherwise be entered twice.
        switch (key) {
          case SDLK_LEFT: director->getIMEDispatcher()->queueKey(TextInputKey::Left); break;
          case SDLK_RIGHT: director->getIMEDispatcher()->queueKey(TextInputKey::Right); break;
          case SDLK_UP: director->getIMEDispatcher()->queueKey(TextInputKey::Up); break;
          case SDLK_DOWN: director->getIMEDispatcher()->queueKey(TextInputKey::Down); break;
          case SDLK_TAB: director->getIMEDispatcher()->queueKey(TextInputKey::Tab); break;
          default: break;
        }
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (m_textInput) director->getIMEDispatcher()->queueInsertText(event.text.text);
      break;
    default: break;
  }
}

// The handler must run before the swap, since the back buffer's contents are no longer guaranteed
// afterwards.
void SdlGLView::swapBuffers() {
  if (m_frameEnd) m_frameEnd();
  m_context->swapBuffers();
}

void SdlGLView::waitForNextFrame(double intervalSeconds) {
  using Clock = std::chrono::steady_clock;
  // Written as a negated comparison so that NaN returns here as well as zero and negative
  // intervals.
  if (!(intervalSeconds > 0)) return;
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
  const Clock::time_point now = Clock::now();
  // A default time point means no frame has been paced yet. Later due times build on the previous
  // one, not on now, so small oversleeps do not add up.
  m_nextFrame = m_nextFrame == Clock::time_point{} ? now + interval : m_nextFrame + interval;
  // With a 16 ms interval and a frame due at 100, arriving at 110 does not sleep and the next is
  // due at 116. Arriving at 120 is 20 late, so the pace restarts and the next is due at 136.
  if (now - m_nextFrame > interval) {
    m_nextFrame = now;  // fell behind by more than a frame: restart the pace, no burst
    return;
  }
  std::this_thread::sleep_until(m_nextFrame);
}

}  // namespace kv
