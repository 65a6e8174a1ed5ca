// The desktop's console in process: made once the loading is done, F12 and Escape through a real
// (offscreen) window, and --exec lines typed one a frame. The Escape rule is shown over a screen of
// the test's own whose back-key listener counts the presses that reach the game.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "App/LoadingScene.h"
#include "BattleSceneSupport.h"
#include "Console/ConsoleControllerBase.h"
#include "Console/ConsoleDataManager.h"
#include "Console/ConsoleOverlayLayer.h"
#include "Console/StringSimilarHelper.h"
#include "ConsoleHost.h"
#include "Core/Director.h"
#include "Core/Layer.h"
#include "Data/GameData.h"
#include "Platform/SdlGLView.h"

namespace {

using kvhost::ConsoleHost;
using kvhost::ConsoleOptions;

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

class BackListener : public kv::Layer {
 public:
  void keyBackClicked() override { ++backs; }
  int backs = 0;
};

class ConsoleHostTest : public kv::test::BattleTest {
 protected:
  void SetUp() override {
    ConsoleLib::ConsoleDataManager::Release();
    kv::test::BattleTest::SetUp();
  }
  void TearDown() override {
    host.reset();
    kv::test::BattleTest::TearDown();
    window.reset();
    SDL_Quit();
    ConsoleLib::ConsoleDataManager::Release();
    ConsoleLib::StringSimilarHelper::Release();
  }
  // A screen with a back-key listener running, after a frame on the loading scene.
  void launch(const ConsoleOptions& options) {
    host = std::make_unique<ConsoleHost>(options, nullptr);
    runScene(LoadingScene::scene());
    host->FrameEnded();
    EXPECT_FALSE(host->HasOverlay());  // still loading
    kv::Scene* screen = kv::Scene::create();
    listener = kv::createAutoreleased<BackListener>();
    listener->setKeypadEnabled(true);
    screen->addChild(listener);
    director()->replaceScene(screen);
    step();
    host->FrameEnded();
  }
  // An offscreen window whose keys reach the host as main() wires them.
  bool openWindow() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kv::SdlGLContext::Options options;
    options.width = 320;
    options.height = 180;
    std::string error;
    window = kv::SdlGLView::create(options, &error);
    if (!window) return false;
    host->AttachTo(window.get());
    return true;
  }
  void pressAndStep(SDL_Keycode key) {
    pushKey(key);
    ASSERT_TRUE(window->pollEvents());
    step();
  }
  ConsoleLib::ConsoleOverlayLayer* overlay() const {
    return dynamic_cast<ConsoleLib::ConsoleOverlayLayer*>(director()->getOverlayNode());
  }

  std::unique_ptr<ConsoleHost> host;
  kv::RefPtr<kv::SdlGLView> window;
  BackListener* listener = nullptr;
};

TEST_F(ConsoleHostTest, WithoutConsoleF12MakesNoConsoleAndEscapeIsTheBackKey) {
  launch(ConsoleOptions{});
  if (!openWindow()) GTEST_SKIP() << "no window here";
  pressAndStep(SDLK_F12);
  host->FrameEnded();
  EXPECT_FALSE(host->HasOverlay());
  EXPECT_EQ(director()->getOverlayNode(), nullptr);
  pressAndStep(SDLK_ESCAPE);
  EXPECT_EQ(listener->backs, 1);
}

TEST_F(ConsoleHostTest, F12TogglesTheBandAndEscapeClosesItWithoutReachingTheGame) {
  ConsoleOptions options;
  options.console = true;
  launch(options);
  ASSERT_TRUE(host->HasOverlay());
  ASSERT_NE(overlay(), nullptr);
  if (!openWindow()) GTEST_SKIP() << "no window here";
  EXPECT_FALSE(overlay()->IsOpen());
  pressAndStep(SDLK_F12);
  EXPECT_TRUE(overlay()->IsOpen());
  pressAndStep(SDLK_F12);
  EXPECT_FALSE(overlay()->IsOpen());
  pressAndStep(SDLK_F12);
  ASSERT_TRUE(overlay()->IsOpen());
  pressAndStep(SDLK_ESCAPE);  // open: Escape closes the band, and only that
  EXPECT_FALSE(overlay()->IsOpen());
  EXPECT_EQ(listener->backs, 0);
  pressAndStep(SDLK_ESCAPE);  // closed: the game's back key
  EXPECT_EQ(listener->backs, 1);
  EXPECT_FALSE(overlay()->IsOpen());
}

TEST_F(ConsoleHostTest, ExecLinesAreTypedOneAFrameAndTracedAsTheConsolePrintsThem) {
  ConsoleOptions options;
  options.exec = {"coin 500", "nosuch", "EXIT"};
  options.console = true;
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  host = std::make_unique<ConsoleHost>(options, trace);
  runScene(kv::Scene::create());
  const int coins = GameData::GetInstance()->GetCoin();
  host->FrameEnded();  // makes the overlay and types the first line
  EXPECT_EQ(host->PendingLines(), 2u);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 500);
  host->FrameEnded();
  EXPECT_EQ(host->PendingLines(), 1u);
  EXPECT_FALSE(director()->hasEnded());
  step();
  host->FrameEnded();
  EXPECT_EQ(host->PendingLines(), 0u);
  EXPECT_TRUE(director()->hasEnded());
  const auto* controller = overlay()->GetController();
  EXPECT_EQ(controller->GetHistory(), (std::vector<std::string>{"coin 500", "nosuch", "EXIT"}));

  std::rewind(trace);
  std::string text;
  for (int c = std::fgetc(trace); c != EOF; c = std::fgetc(trace)) text += static_cast<char>(c);
  std::fclose(trace);
  const std::string frames = std::to_string(director()->getTotalFrames());
  EXPECT_EQ(text,
            "console: coin = 500 ( Show me the money ) \n"
            "console: EXIT at frame " +
                frames +
                "\n"
                "console: EXIT ( Command to exit game ) \n");
}

}  // namespace
