// The window view turning window-system events into the engine's input, and its frame limits.
// Runs on Mesa's offscreen driver when there is no display; skips when no GL ES window can be made.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Core/Director.h"
#include "Core/Layer.h"
#include "Input/IMEDispatcher.h"
#include "Input/KeypadDispatcher.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Platform/SdlGLView.h"

namespace {

struct SeenTouch {
  kv::TouchPhase phase;
  int id;
  kv::Vec2 at;
};

class Recorder : public kv::Layer {
 public:
  bool onTouchBegan(kv::Touch* t) override { return note(kv::TouchPhase::Began, t), true; }
  void onTouchMoved(kv::Touch* t) override { note(kv::TouchPhase::Moved, t); }
  void onTouchEnded(kv::Touch* t) override { note(kv::TouchPhase::Ended, t); }
  void onTouchCancelled(kv::Touch* t) override { note(kv::TouchPhase::Cancelled, t); }
  void keyBackClicked() override { keys.push_back("back"); }
  void keyMenuClicked() override { keys.push_back("menu"); }
  std::vector<SeenTouch> touches;
  std::vector<std::string> keys;

 private:
  void note(kv::TouchPhase phase, kv::Touch* t) {
    touches.push_back({phase, t->getID(), t->getLocation()});
  }
};

class Typist : public kv::IMEDelegate {
 public:
  void insertText(const std::string& text) override { typed.push_back(text); }
  void deleteBackward() override { typed.push_back("<delete>"); }
  void keyPressed(kv::TextInputKey key) override {
    static const char* const kNames[] = {"<left>", "<right>", "<up>", "<down>", "<tab>"};
    typed.push_back(kNames[static_cast<int>(key)]);
  }
  std::vector<std::string> typed;
};

void pushMouseButton(bool down, uint8_t button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void pushMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void pushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  SDL_PushEvent(&e);
}

class SdlGLViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kv::SdlGLContext::Options options;
    options.width = 400;
    options.height = 300;
    std::string error;
    view = kv::SdlGLView::create(options, &error);
    if (!view) GTEST_SKIP() << "no GL ES window here: " << error;
    director->setOpenGLView(view.get());
    // Design 800 × 600 on a 400 × 300 frame: half a pixel per point, nothing cropped.
    view->setDesignResolutionSize(800, 600, kv::ResolutionPolicy::NoBorder);
    recorder = kv::createAutoreleased<Recorder>();
    director->getTouchDispatcher()->addTargetedDelegate(recorder.get(), 0, true);
    director->getKeypadDispatcher()->addDelegate(recorder.get());
  }
  void TearDown() override {
    if (recorder) {
      director->getTouchDispatcher()->removeDelegate(
          static_cast<kv::TargetedTouchDelegate*>(recorder.get()));
      director->getKeypadDispatcher()->removeDelegate(recorder.get());
    }
    recorder.reset();
    director->reset();
    view.reset();
    kv::AutoreleasePool::getInstance().drain();
    SDL_Quit();
  }
  void pollAndDispatch() {
    ASSERT_TRUE(view->pollEvents());
    director->getTouchDispatcher()->dispatchQueuedEvents();
    director->getKeypadDispatcher()->dispatchQueuedEvents();
    director->getIMEDispatcher()->dispatchQueuedEvents();
  }

  kv::Director* director = kv::Director::getInstance();
  kv::RefPtr<kv::SdlGLView> view;
  kv::RefPtr<Recorder> recorder;
};

TEST_F(SdlGLViewTest, MouseDragArrivesAsATouchInDesignPoints) {
  pushMouseButton(true, SDL_BUTTON_LEFT, 100, 75);
  pushMotion(200, 150);
  pushMouseButton(false, SDL_BUTTON_LEFT, 200, 150);
  pollAndDispatch();
  ASSERT_EQ(recorder->touches.size(), 3u);
  EXPECT_EQ(recorder->touches[0].phase, kv::TouchPhase::Began);
  EXPECT_EQ(recorder->touches[0].id, 0);
  // Window pixels from the top-left → points from the bottom-left.
  EXPECT_FLOAT_EQ(recorder->touches[0].at.x, 200);
  EXPECT_FLOAT_EQ(recorder->touches[0].at.y, 450);
  EXPECT_EQ(recorder->touches[1].phase, kv::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(recorder->touches[1].at.x, 400);
  EXPECT_FLOAT_EQ(recorder->touches[1].at.y, 300);
  EXPECT_EQ(recorder->touches[2].phase, kv::TouchPhase::Ended);
}

TEST_F(SdlGLViewTest, RightButtonGivesTwoTouchesForAPinch) {
  pushMouseButton(true, SDL_BUTTON_RIGHT, 100, 75);
  pollAndDispatch();
  ASSERT_EQ(recorder->touches.size(), 2u);
  EXPECT_EQ(recorder->touches[1].id, 1);
  // Mirrored around the window centre: pixel (300, 225) → points (600, 150).
  EXPECT_FLOAT_EQ(recorder->touches[1].at.x, 600);
  EXPECT_FLOAT_EQ(recorder->touches[1].at.y, 150);
  EXPECT_EQ(director->getTouchDispatcher()->activeTouchCount(), 2u);
}

TEST_F(SdlGLViewTest, EscapeIsBackAndF1OrMenuIsMenuWithoutRepeats) {
  pushKey(SDLK_ESCAPE);
  pushKey(SDLK_ESCAPE, true);
  pushKey(SDLK_F1);
  pushKey(SDLK_MENU);
  pushKey(SDLK_a);
  pollAndDispatch();
  EXPECT_EQ(recorder->keys, (std::vector<std::string>{"back", "menu", "menu"}));
}

TEST_F(SdlGLViewTest, AWheelNotchPinchesOnThePointer) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.mouseX = 100;
  e.wheel.mouseY = 60;
  SDL_PushEvent(&e);
  pollAndDispatch();
  ASSERT_EQ(recorder->touches.size(), 6u);
  // Pixel (100, 60) is point (200, 480); the fingers start 300 ÷ 8 pixels (75 points) either side.
  EXPECT_FLOAT_EQ((recorder->touches[2].at.x + recorder->touches[3].at.x) / 2, 200);
  EXPECT_FLOAT_EQ(recorder->touches[2].at.y, 480);
  EXPECT_FLOAT_EQ(recorder->touches[3].at.x - recorder->touches[2].at.x, 150 * 1.25f);
  EXPECT_EQ(recorder->touches[5].phase, kv::TouchPhase::Cancelled);
}

// What a recording sees and a replay drives: the mapped events, and input made before the frame.
TEST_F(SdlGLViewTest, TheObserverSeesWhatTheMappingTookAndLiveInputCanBeTurnedOff) {
  std::vector<kv::HostInputKind> seen;
  view->setInputObserver([&seen](const kv::HostInputEvent& event) { seen.push_back(event.kind); });
  pushMotion(10, 10);  // no button down: not mapped, not seen
  pushMouseButton(true, SDL_BUTTON_LEFT, 100, 75);
  pushMouseButton(false, SDL_BUTTON_LEFT, 100, 75);
  pushKey(SDLK_ESCAPE);
  pollAndDispatch();
  EXPECT_EQ(seen,
            (std::vector<kv::HostInputKind>{kv::HostInputKind::ButtonDown,
                                            kv::HostInputKind::ButtonUp, kv::HostInputKind::Key}));
  EXPECT_EQ(recorder->touches.size(), 2u);

  seen.clear();
  recorder->touches.clear();
  recorder->keys.clear();
  view->setLiveInput(false);
  view->setBeforeFrameHandler([this] {
    kv::HostInputEvent down;
    down.kind = kv::HostInputKind::ButtonDown;
    down.x = 200;
    down.y = 150;
    view->applyInput(down);
  });
  pushMouseButton(true, SDL_BUTTON_LEFT, 100, 75);
  pushKey(SDLK_ESCAPE);
  pollAndDispatch();
  // The window's own mouse and keys are dropped; the event applied before the frame reaches it.
  EXPECT_TRUE(recorder->keys.empty());
  ASSERT_EQ(recorder->touches.size(), 1u);
  EXPECT_FLOAT_EQ(recorder->touches[0].at.x, 400);
  EXPECT_FLOAT_EQ(recorder->touches[0].at.y, 300);
  EXPECT_EQ(seen, (std::vector<kv::HostInputKind>{kv::HostInputKind::ButtonDown}));
}

TEST_F(SdlGLViewTest, TypingReachesOnlyAnAttachedTextDelegate) {
  Typist typist;
  pushText("lost");
  pushKey(SDLK_BACKSPACE);
  pollAndDispatch();
  ASSERT_TRUE(director->getIMEDispatcher()->attachDelegateWithIME(&typist));
  pollAndDispatch();  // the view turns text input on
  EXPECT_TRUE(view->isIMEKeyboardOpen());
  pushText("ab");
  pushKey(SDLK_RETURN);
  pushKey(SDLK_BACKSPACE);
  pushKey(SDLK_BACKSPACE, true);  // holding Backspace keeps deleting
  pollAndDispatch();
  EXPECT_EQ(typist.typed, (std::vector<std::string>{"ab", "\n", "<delete>", "<delete>"}));
  director->getIMEDispatcher()->detachDelegateWithIME(&typist);
  pollAndDispatch();
  EXPECT_FALSE(view->isIMEKeyboardOpen());
}

TEST_F(SdlGLViewTest, ArrowKeysAndTabReachAnAttachedTextDelegateAsKeyEvents) {
  Typist typist;
  pushKey(SDLK_LEFT);  // nobody attached: nothing
  pollAndDispatch();
  ASSERT_TRUE(director->getIMEDispatcher()->attachDelegateWithIME(&typist));
  pollAndDispatch();
  for (SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_TAB}) pushKey(key);
  pushKey(SDLK_LEFT, true);  // held: repeats like Backspace
  pollAndDispatch();
  EXPECT_EQ(typist.typed,
            (std::vector<std::string>{"<left>", "<right>", "<up>", "<down>", "<tab>", "<left>"}));
  director->getIMEDispatcher()->detachDelegateWithIME(&typist);
  EXPECT_TRUE(recorder->keys.empty());
}

TEST_F(SdlGLViewTest, TheKeyHandlerSeesPressesFirstAndAKeyItTakesGoesNowhereElse) {
  std::vector<int32_t> seen;
  view->setKeyHandler([&seen](int32_t key) {
    seen.push_back(key);
    return key == SDLK_ESCAPE;  // takes Escape, leaves the rest
  });
  pushKey(SDLK_ESCAPE);
  pushKey(SDLK_F1);
  pushKey(SDLK_F1, true);  // repeats never reach it
  pushKey(SDLK_F12);
  pollAndDispatch();
  EXPECT_EQ(seen, (std::vector<int32_t>{SDLK_ESCAPE, SDLK_F1, SDLK_F12}));
  EXPECT_EQ(recorder->keys, (std::vector<std::string>{"menu"}));
  view->setKeyHandler(nullptr);
  pushKey(SDLK_ESCAPE);
  pollAndDispatch();
  EXPECT_EQ(recorder->keys, (std::vector<std::string>{"menu", "back"}));
}

TEST_F(SdlGLViewTest, ClosingTheWindowRunsOneLastFrame) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(view->pollEvents());
  EXPECT_TRUE(view->isLastFrame());
  EXPECT_FALSE(view->pollEvents());
}

TEST_F(SdlGLViewTest, FrameLimitEndsTheLoopAndMarksTheLastFrame) {
  view->setFrameLimit(2);
  int frameEnds = 0;
  view->setFrameEndHandler([&] { ++frameEnds; });
  EXPECT_TRUE(view->pollEvents());
  EXPECT_FALSE(view->isLastFrame());
  view->swapBuffers();
  EXPECT_TRUE(view->pollEvents());
  EXPECT_TRUE(view->isLastFrame());
  view->swapBuffers();
  EXPECT_FALSE(view->pollEvents());
  EXPECT_EQ(frameEnds, 2);
}

}  // namespace
