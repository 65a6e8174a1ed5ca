#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Core/Scheduler.h"
#include "LogCapture.h"
#include "Platform/Application.h"
#include "SceneFixture.h"

namespace {

class ApplicationTest : public kv::test::SceneTest {};

class TestApp : public kv::Application {
 public:
  bool launchResult = true;
  int launches = 0, backgrounds = 0, foregrounds = 0;
  bool applicationDidFinishLaunching() override {
    ++launches;
    kv::Director::getInstance()->runWithScene(kv::Scene::create());
    return launchResult;
  }
  void applicationDidEnterBackground() override {
    ++backgrounds;
    kv::Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    ++foregrounds;
    kv::Director::getInstance()->startAnimation();
  }
};

TEST_F(ApplicationTest, RunLaunchesAndStepsUntilTheViewStops) {
  TestApp app;
  EXPECT_EQ(kv::Application::getInstance(), &app);
  auto* view = static_cast<kv::HeadlessView*>(director()->getOpenGLView());
  view->setFrameLimit(25);
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.launches, 1);
  EXPECT_EQ(director()->getTotalFrames(), 25u);
  EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(ApplicationTest, RunEndsOnDirectorEndAndFailsWhenLaunchFails) {
  TestApp app;
  struct Ender : kv::Ref {
    void tick(float) { kv::Director::getInstance()->end(); }
  };
  auto* ender = new Ender();
  director()->getScheduler()->scheduleSelector(schedule_selector(Ender::tick), ender, 0.5f, false);
  ender->release();
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(director()->getTotalFrames(), 30u);

  director()->reset();
  director()->setOpenGLView(kv::HeadlessView::create(480, 320));
  app.launchResult = false;
  kv::test::LogCapture refusals;
  EXPECT_EQ(app.run(), 1);
  EXPECT_EQ(director()->getTotalFrames(), 0u);
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "launching failed"));

  director()->reset();  // no view at all
  app.launchResult = true;
  EXPECT_EQ(app.run(), 1);
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "no view was given"));
}

TEST_F(ApplicationTest, BackgroundAndForegroundRunOncePerChange) {
  TestApp app;
  app.enterForeground();  // already in the foreground
  app.enterBackground();
  app.enterBackground();
  EXPECT_FALSE(director()->isAnimating());
  // A stopped director steps no frames while the host keeps polling.
  auto* view = static_cast<kv::HeadlessView*>(director()->getOpenGLView());
  view->setFrameLimit(5);
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(director()->getTotalFrames(), 0u);
  app.enterForeground();
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_EQ(app.foregrounds, 1);
  EXPECT_TRUE(director()->isAnimating());
}

TEST(TargetPlatform, ParsesHostNamesAndHonoursTheOverride) {
  struct Case {
    const char* text;
    std::optional<kv::TargetPlatform> expected;
  };
  const Case cases[] = {
      {"android", kv::TargetPlatform::Android},
      {"iPad", kv::TargetPlatform::iPad},
      {"IPHONE", kv::TargetPlatform::iPhone},
      {"linux", kv::TargetPlatform::Linux},
      {"other", kv::TargetPlatform::Other},
      {"", std::nullopt},
      {"android ", std::nullopt},
      {"windows", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kv::parseTargetPlatform(c.text), c.expected) << '"' << c.text << '"';
  }
  struct App : kv::Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
  } app;
  kv::Application::setTargetPlatformOverride(kv::TargetPlatform::iPad);
  EXPECT_EQ(app.getTargetPlatform(), kv::TargetPlatform::iPad);
  kv::Application::setTargetPlatformOverride(std::nullopt);
  EXPECT_EQ(app.getTargetPlatform(), kv::TargetPlatform::Linux);
  EXPECT_STREQ(kv::targetPlatformName(kv::TargetPlatform::Android), "android");
}

}  // namespace
