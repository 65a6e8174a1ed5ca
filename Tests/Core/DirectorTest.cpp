/*
 * Drives a headless director one frame at a time and checks how it fits a design area to a frame,
 * when it changes scenes, in which order a frame's phases run and how it counts time. Requests
 * such as scene changes, touches and keys are queued first and take effect in the next step, so
 * the tests check state on both sides of it. Small scene, layer and action classes append to a log
 * vector owned by the test, and comparing that log with an expected list proves the order of
 * calls. The log has to outlive whatever still writes to it, which is why some tests reset the
 * director before returning.
 */
#include <cmath>
#include <functional>

#include "Core/Action.h"
#include "Core/Layer.h"
#include "CoreTestSupport.h"
#include "Input/KeypadDispatcher.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "LogCapture.h"
#include "Platform/MessageBox.h"

namespace {

using kv::test::CoreTest;

// One table row: the frame size in pixels and the design size go in; the visible size and its
// lower-left origin, both in design points, are expected out.
struct FitCase {
  float frameW, frameH, designW, designH;
  float visibleW, visibleH, originX, originY;
};

// No border: the design area covers the frame and the overflow is cropped, centred.
TEST_F(CoreTest, DesignResolutionNoBorderTable) {
  // The larger of the two axis ratios is the scale. For 800 × 480 on 1136 × 640 the ratios are
  // 0.704 and 0.75, so 800 / 0.75 = 1066.67 points of width stay visible, and half of the 69.33
  // cropped points gives the origin x of 34.67.
  const FitCase cases[] = {
      // frame          design        visible size          visible origin
      {1920, 1080, 1136, 640, 1136, 639, 0, 0.5f},
      {1920, 1080, 960, 640, 960, 540, 0, 50},
      {1920, 1080, 1024, 768, 1024, 576, 0, 96},
      {800, 480, 1136, 640, 1066.6667f, 640, 34.6667f, 0},
      {800, 480, 960, 640, 960, 576, 0, 32},
      {800, 480, 1024, 768, 1024, 614.4f, 0, 76.8f},
      {1280, 800, 1136, 640, 1024, 640, 56, 0},
      {1280, 800, 960, 640, 960, 600, 0, 20},
      {1280, 800, 1024, 768, 1024, 640, 0, 64},
      {480, 320, 1136, 640, 960, 640, 88, 0},
      {480, 320, 960, 640, 960, 640, 0, 0},
      {480, 320, 1024, 768, 1024, 682.6667f, 0, 42.6667f},
      {1024, 768, 1136, 640, 853.3333f, 640, 141.3333f, 0},
      {1024, 768, 960, 640, 853.3333f, 640, 53.3333f, 0},
      {1024, 768, 1024, 768, 1024, 768, 0, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " on " << c.designW << "x"
                                    << c.designH);
    // A new view for each row starts without a design resolution, which the checks before
    // setDesignResolutionSize depend on.
    kv::HeadlessView* view = kv::HeadlessView::create(c.frameW, c.frameH);
    director()->setOpenGLView(view);
    // Before a design resolution is set, every size is the frame size.
    EXPECT_EQ(director()->getVisibleSize(), kv::Size(c.frameW, c.frameH));
    EXPECT_EQ(director()->getWinSize(), kv::Size(c.frameW, c.frameH));
    view->setDesignResolutionSize(c.designW, c.designH, kv::ResolutionPolicy::NoBorder);
    const kv::Size visible = director()->getVisibleSize();
    const kv::Vec2 origin = director()->getVisibleOrigin();
    EXPECT_NEAR(visible.width, c.visibleW, 1e-3);
    EXPECT_NEAR(visible.height, c.visibleH, 1e-3);
    EXPECT_NEAR(origin.x, c.originX, 1e-3);
    EXPECT_NEAR(origin.y, c.originY, 1e-3);
    // The window size stays the design size.
    EXPECT_EQ(director()->getWinSize(), kv::Size(c.designW, c.designH));
    // The visible rectangle's corners are the frame's corners.
    const kv::Vec2 topLeft = view->pixelsToPoints(0, 0);
    // Pixel y grows downwards and point y upwards, so pixel row 0 maps to the top of the visible
    // area, originY + visibleH.
    EXPECT_NEAR(topLeft.x, c.originX, 1e-2);
    EXPECT_NEAR(topLeft.y, c.originY + c.visibleH, 1e-2);
    const kv::Vec2 bottomRight = view->pixelsToPoints(c.frameW, c.frameH);
    EXPECT_NEAR(bottomRight.x, c.originX + c.visibleW, 1e-2);
    EXPECT_NEAR(bottomRight.y, c.originY, 1e-2);
  }
}

TEST_F(CoreTest, BadSizesAreRefused) {
  // The capture has to exist before the first bad call, because the refusals are counted at the
  // end: two views, a frame size, a design size, two scale factors and an interval make 7.
  kv::test::LogCapture refusals;
  EXPECT_EQ(kv::HeadlessView::create(0, 100), nullptr);
  EXPECT_EQ(kv::HeadlessView::create(NAN, 100), nullptr);
  kv::GLView* view = director()->getOpenGLView();
  view->setFrameSize(-5, 10);
  view->setDesignResolutionSize(INFINITY, 640, kv::ResolutionPolicy::NoBorder);
  // A refused value leaves the earlier one in place, here the fixture's 1024 × 768 frame.
  EXPECT_EQ(view->getFrameSize(), kv::Size(1024, 768));
  EXPECT_FALSE(view->hasDesignResolution());
  director()->setContentScaleFactor(0);
  director()->setContentScaleFactor(NAN);
  director()->setAnimationInterval(-1);
  EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(refusals.lines().size(), 7u) << "each bad size is refused aloud";
  director()->setContentScaleFactor(1.5f);
  EXPECT_EQ(director()->getContentScaleFactor(), 1.5f);
  // With no design resolution the window size is the frame size, so the pixels are 1024 × 1.5 =
  // 1536 and 768 × 1.5 = 1152.
  EXPECT_EQ(director()->getWinSizeInPixels(), kv::Size(1536, 1152));
}

// Logs enter after the base class has done its work, but exit and cleanup before it. The log is
// held as a plain pointer and must outlive the scene.
class LoggingScene : public kv::Scene {
 public:
  static LoggingScene* create(std::vector<std::string>* log, std::string name) {
    auto* s = kv::createAutoreleased<LoggingScene>();
    s->m_log = log;
    s->m_name = std::move(name);
    return s;
  }
  // Optional; an empty function is skipped. It runs inside onEnter, after the entry is logged, so
  // a test can make requests in the middle of a scene change.
  std::function<void()> enterHook;
  void onEnter() override {
    kv::Scene::onEnter();
    m_log->push_back(m_name + " enter");
    if (enterHook) enterHook();
  }
  void onExit() override {
    m_log->push_back(m_name + " exit");
    kv::Scene::onExit();
  }
  void cleanup() override {
    m_log->push_back(m_name + " cleanup");
    kv::Scene::cleanup();
  }

 private:
  std::vector<std::string>* m_log = nullptr;
  std::string m_name;
};

TEST_F(CoreTest, SceneChangesAreDeferredAndTheLastRequestWins) {
  std::vector<std::string> log;
  auto* a = LoggingScene::create(&log, "a");
  director()->runWithScene(a);
  // Even the first scene waits for a step; until then nothing is running.
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  step();
  EXPECT_EQ(director()->getRunningScene(), a);

  auto* b = LoggingScene::create(&log, "b");
  auto* c = LoggingScene::create(&log, "c");
  director()->replaceScene(b);
  director()->replaceScene(c);
  EXPECT_EQ(director()->getRunningScene(), a);  // keeps running until the frame's change phase
  // A request made while the new scene enters waits for the next frame.
  auto* d = LoggingScene::create(&log, "d");
  c->enterHook = [d] { kv::Director::getInstance()->replaceScene(d); };
  step();
  EXPECT_EQ(director()->getRunningScene(), c);
  step();
  EXPECT_EQ(director()->getRunningScene(), d);
  // Scene b appears nowhere: the request for c replaced it before the change phase, so it never
  // entered and had nothing to exit. The old scene is also cleaned up before the new one enters.
  const std::vector<std::string> expected = {"a enter", "a exit", "a cleanup", "c enter",
                                             "c exit", "c cleanup", "d enter"};
  EXPECT_EQ(log, expected);
  director()->reset();  // while `log` still exists: the scenes write to it on exit
}

TEST_F(CoreTest, PushAndPopKeepTheSceneBelow) {
  std::vector<std::string> log;
  auto* a = LoggingScene::create(&log, "a");
  director()->runWithScene(a);
  step();
  auto* b = LoggingScene::create(&log, "b");
  director()->pushScene(b);
  step();
  EXPECT_EQ(director()->getRunningScene(), b);
  director()->popScene();
  step();
  EXPECT_EQ(director()->getRunningScene(), a);
  EXPECT_TRUE(a->isRunning());
  // A push makes a exit without cleanup, so it can enter again after the pop. The popped scene b
  // is not coming back and gets both.
  const std::vector<std::string> expected = {"a enter", "a exit", "b enter", "b exit",
                                             "b cleanup", "a enter"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(director()->hasEnded());
  director()->popScene();
  step();
  EXPECT_TRUE(director()->hasEnded());  // popping the last scene ends the director
  {
    kv::test::LogCapture refusals;
    director()->replaceScene(nullptr);  // logged and ignored
    EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Assert, "null scene ignored"));
  }
  // The refused null request must not count as a pending change either.
  EXPECT_FALSE(director()->hasPendingSceneChange());
  director()->reset();
}

// Notes which scene the director calls running while this one exits and is cleaned up.
class ExitWitnessScene : public kv::Scene {
 public:
  static ExitWitnessScene* create() { return kv::createAutoreleased<ExitWitnessScene>(); }
  // The director is asked before the base class runs, so the answer is the one that exit code in a
  // derived scene would get.
  void onExit() override {
    runningAtExit = kv::Director::getInstance()->getRunningScene();
    kv::Scene::onExit();
  }
  void cleanup() override {
    runningAtCleanup = kv::Director::getInstance()->getRunningScene();
    kv::Scene::cleanup();
  }
  kv::Scene* runningAtExit = nullptr;
  // Stays null if cleanup has not run, which is how the push case tells that the covered scene was
  // kept intact.
  kv::Scene* runningAtCleanup = nullptr;
};

enum class Leave { Replace, Push, Pop, Reset };

// Exit code that reaches the running scene finds the scene that is leaving, not nothing.
TEST_F(CoreTest, TheLeavingSceneIsStillRunningWhileItExits) {
  const struct {
    const char* name;
    Leave how;
    bool cleanedUp;
  } cases[] = {
      {"replace", Leave::Replace, true},
      {"push", Leave::Push, false},
      {"pop", Leave::Pop, true},
      {"reset", Leave::Reset, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty director, so scenes left on the stack by the case before
    // cannot affect it. The view is set again for the new start.
    director()->reset();
    director()->setOpenGLView(kv::HeadlessView::create(1024, 768));
    kv::Scene* below = runScene();
    // This reference keeps the scene alive after the director drops it; its recorded fields are
    // read at the end of the case.
    kv::RefPtr<ExitWitnessScene> leaving(ExitWitnessScene::create());
    director()->pushScene(leaving.get());
    step();
    ASSERT_EQ(director()->getRunningScene(), leaving.get());
    // These calls just queue a change, which the step below carries out. Reset queues nothing,
    // because it takes the scene down at once and is called on its own.
    switch (c.how) {
      case Leave::Replace: director()->replaceScene(kv::Scene::create()); break;
      case Leave::Push: director()->pushScene(kv::Scene::create()); break;
      case Leave::Pop: director()->popScene(); break;
      case Leave::Reset: break;
    }
    if (c.how == Leave::Reset) {
      director()->reset();
    } else {
      step();
      EXPECT_NE(director()->getRunningScene(), leaving.get());
      if (c.how == Leave::Pop) {
        EXPECT_EQ(director()->getRunningScene(), below);
      }
    }
    EXPECT_EQ(leaving->runningAtExit, leaving.get());
    // Only the push case expects null here; in the others the leaving scene must still be the
    // running one during its cleanup.
    EXPECT_EQ(leaving->runningAtCleanup, c.cleanedUp ? leaving.get() : nullptr);
  }
}

// A layer that notes the phase of the frame each callback runs in.
class PhaseLayer : public kv::Layer {
 public:
  static PhaseLayer* create(std::vector<std::string>* log) {
    auto* l = kv::createAutoreleased<PhaseLayer>();
    l->m_log = log;
    return l;
  }
  bool onTouchBegan(kv::Touch* t) override {
    m_log->push_back("touch");
    // Kept in design points, so a test can check the conversion from frame pixels.
    location = t->getLocation();
    return true;
  }
  void keyBackClicked() override { m_log->push_back("back"); }
  void update(float) override { m_log->push_back("update"); }
  void tick(float) { m_log->push_back("timer"); }
  void draw(kv::Renderer&) override { m_log->push_back("draw"); }
  kv::Vec2 location;

 private:
  std::vector<std::string>* m_log = nullptr;
};

// An instant action that logs when it is applied. The new object is handed to the autorelease
// pool, so the caller owns no reference, and a clone writes to the same log.
class LogAction : public kv::ActionInstant {
 public:
  static LogAction* create(std::vector<std::string>* log) {
    auto* a = new LogAction();
    a->m_log = log;
    a->autorelease();
    return a;
  }
  void update(float) override { m_log->push_back("action"); }
  LogAction* clone() const override { return create(m_log); }

 private:
  std::vector<std::string>* m_log = nullptr;
};

TEST_F(CoreTest, StepFrameRunsItsPhasesInOrder) {
  kv::Scene* scene = runScene();
  std::vector<std::string> log;
  kv::RefPtr<PhaseLayer> layer(PhaseLayer::create(&log));  // outlives the scene it is in
  layer->setTouchMode(kv::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  scene->addChild(layer.get());
  layer->scheduleUpdate();
  // A delay of 0 makes the timer due in the very next step, so its place in the frame can be
  // compared with the others.
  layer->scheduleOnce(schedule_selector(PhaseLayer::tick), 0);
  layer->runAction(LogAction::create(&log));
  director()->getOpenGLView()->setDesignResolutionSize(960, 640, kv::ResolutionPolicy::NoBorder);
  // 1024 × 768 frame on 960 × 640: scale 1.2, visible 853.33 × 640 from x 53.33.
  director()->getOpenGLView()->handleTouchBegan(3, 512, 0);
  director()->getKeypadDispatcher()->queueKey(kv::KeypadKey::Back);
  kv::Scene* next = kv::Scene::create();
  // Queued before the step, so input, actions and timers still run for the old scene within the
  // frame that replaces it.
  director()->replaceScene(next);
  EXPECT_TRUE(log.empty());  // everything waits for the frame
  step();
  const std::vector<std::string> expected = {"touch", "back", "action", "update", "timer"};
  EXPECT_EQ(log, expected);  // no "draw": the scene changed before drawing
  // The touch at pixel (512, 0) becomes 512 / 1.2 + 53.33 = 480 across, and the top pixel row
  // becomes y = 640.
  EXPECT_NEAR(layer->location.x, 480, 1e-3);
  EXPECT_NEAR(layer->location.y, 640, 1e-3);
  EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(CoreTest, PausedDirectorStillDispatchesAndDrawsButRunsNoTimers) {
  kv::Scene* scene = runScene();
  std::vector<std::string> log;
  PhaseLayer* layer = PhaseLayer::create(&log);
  scene->addChild(layer);
  layer->scheduleUpdate();
  director()->pause();
  step(2);
  // Two paused steps give two draws and no update, although scheduleUpdate was called before the
  // pause.
  EXPECT_EQ(log, (std::vector<std::string>{"draw", "draw"}));
  director()->resume();
  step();
  // The resumed frame adds one update and one draw to the two draws already logged.
  EXPECT_EQ(log.size(), 4u);
}

// The frame clock counts the stepped frames' own dt: the frame being stepped is in it before its
// input runs, neither the time scale nor a pause changes it, and an hour of frames at 60 fps adds
// up to the hour to the millisecond (a float sum would be off by seconds).
TEST_F(CoreTest, TheFrameClockSumsTheSteppedTimeUnscaled) {
  runScene();
  const int64_t start = director()->getFrameTimeMillis();
  // One frame is 16.67 ms, reported as 17.
  EXPECT_EQ(start, 17) << "running the scene stepped one frame";
  struct ClockLayer : kv::Layer {
    bool onTouchBegan(kv::Touch*) override {
      seen = kv::Director::getInstance()->getFrameTimeMillis();
      return true;
    }
    // Starts at -1, a value the clock does not give here, so a touch that never arrived would fail
    // the check instead of passing for a time.
    int64_t seen = -1;
  };
  kv::RefPtr<ClockLayer> layer(kv::createAutoreleased<ClockLayer>());
  layer->setTouchMode(kv::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  director()->getRunningScene()->addChild(layer.get());
  // With the frame stepped by runScene this makes 23; the touch is queued for the 24th, and 24 /
  // 60 s is 400 ms.
  step(22);
  director()->getTouchDispatcher()->queueTouchEvent(kv::TouchPhase::Began, 1, {5, 5});
  step();
  EXPECT_EQ(layer->seen, 400) << "24 frames of 1/60 s, the touch's own frame counted";

  director()->getScheduler()->setTimeScale(0.25f);
  director()->pause();
  step(60);
  // Sixty paused frames at quarter speed still add a full second to the 400 ms.
  EXPECT_EQ(director()->getFrameTimeMillis(), 1400);
  director()->resume();
  director()->getScheduler()->setTimeScale(1);
  // 60 × 60 × 60 = 216,000 frames of 1/60 s, which is 3600 s.
  for (int i = 0; i < 60 * 60 * 60; ++i) director()->stepFrame(kv::test::kFrame);
  EXPECT_EQ(director()->getFrameTimeMillis(), 1400 + 3600 * 1000);
  director()->reset();
  EXPECT_EQ(director()->getFrameTimeMillis(), 0);
}

TEST_F(CoreTest, MessageBoxesAreRecordedHeadless) {
  // The recorded boxes are kept outside the fixture, so earlier ones are cleared before counting.
  kv::clearRecordedMessageBoxes();
  kv::messageBox("script error!", "Error");
  // Stops the test here if the count is wrong, since the next line reads element 0.
  ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u);
  EXPECT_EQ(kv::recordedMessageBoxes()[0].text, "script error!");
}

}  // namespace
