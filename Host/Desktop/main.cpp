// The desktop program `korvane`: the game in a window (SDL2 + OpenGL ES 2.0) or headless.
// See CommandLine.h for the options and Platform/SdlGLView.h for the input mapping.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "BattleLaunch.h"
#include "CommandLine.h"
#include "ConsoleHost.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "DesktopHostBridge.h"
#include "FrameHooks.h"
#include "Platform/GLES2Renderer.h"
#include "Platform/GameApplication.h"
#include "Platform/MessageBox.h"
#include "Platform/SdlGLView.h"
#include "Render/NullRenderer.h"
#include "Render/Screenshot.h"
#include "SessionRun.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "UI/MessageBoxLayer.h"

namespace {

using kvhost::HostOptions;

// A headless view that reports the start and the end of each frame like the window does, and
// maps host input events (a replayed session's) as the window would.
class HostHeadlessView : public kv::HeadlessView {
 public:
  std::function<void()> onBeforeFrame;
  std::function<void()> onFrameEnd;
  std::function<void(const kv::HostInputEvent&)> observer;
  kv::DesktopInput input;
  bool pollEvents() override {
    if (!kv::HeadlessView::pollEvents()) return false;
    if (onBeforeFrame) onBeforeFrame();
    return true;
  }
  void swapBuffers() override {
    if (onFrameEnd) onFrameEnd();
  }
  void applyInput(const kv::HostInputEvent& event) {
    if (input.apply(event, *this) && observer) observer(event);
  }
};

std::string programDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : "korvane", ec);
  return exe.parent_path().string();
}

int badArguments(const std::string& reason, const std::string& programFolder) {
  std::fprintf(stderr, "korvane: %s\n\n%s", reason.c_str(),
               kvhost::usageText(kvhost::defaultResourceRoot(programFolder)).c_str());
  return 2;
}

void setUpServices(const HostOptions& options) {
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setResourceRoot(options.resources);
  if (!options.writable.empty()) files->setWritablePath(options.writable);
  kv::Application::setTargetPlatformOverride(options.platform);
  if (options.seed) {
    // The launch seeds the game's generator itself; this makes it take our seed.
    kv::setLaunchSeedOverride(*options.seed);
    kv::gameRandom().seed48(*options.seed);
    kv::engineRandom().seed48(*options.seed);
  }
  const bool trace = options.trace;
  const bool headless = options.headless;
  kv::setMessageBoxHook([trace, headless](const std::string& text, const std::string& title) {
    if (trace) {
      std::printf("%s\n", kvhost::messageLine(title, text).c_str());
      std::fflush(stdout);
    } else if (!headless) {
      std::fprintf(stderr, "%s\n", kvhost::messageLine(title, text).c_str());
    }
    // The window system's dialogs block the frame loop while open: the box is drawn over the game.
    if (!headless) kv::MessageBoxLayer::show(text, title);
  });
  kv::AudioEngine* audio = kv::AudioEngine::getInstance();
  if (options.headless || options.noAudio || !audio->openDevice()) audio->useNullBackend();
}

// Lets go of every GL resource while the context still exists (the view owns it), then of the
// view and the services.
void shutDown(kv::RefPtr<kv::GLView>& view) {
  kv::AnimationCache::getInstance()->removeAllAnimations();
  kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
  kv::TextureCache::getInstance()->removeAllTextures();
  kv::ShaderCache::getInstance()->purge();
  kv::Director::getInstance()->reset();
  view.reset();
  kv::AutoreleasePool::getInstance().drain();
  kv::AudioEngine::getInstance()->end();
  kv::setMessageBoxHook(nullptr);
  SDL_Quit();
}

// What the end of each frame does: the trace, the autopilot's turn, the session's screenshots and
// end and, on the last frame, the screenshot.
struct FrameEnd {
  const HostOptions& options;
  kvhost::SessionRun& session;
  kvhost::ConsoleHost& console;
  kvhost::SceneTracer tracer{stdout};
  kvhost::AutopilotDriver autopilot{};
  bool screenshotWritten = false;
  bool screenshotFailed = false;

  void run(bool lastFrame) {
    kv::Director* director = kv::Director::getInstance();
    if (options.trace) tracer.check(director->getRunningScene());
    if (options.autopilot) autopilot.FrameEnded();
    session.frameEnded();
    console.FrameEnded();
    if (options.screenshot.empty() || screenshotWritten) return;
    if (!lastFrame && !director->hasEnded()) return;
    screenshotWritten = kv::saveScreenshot(*director->getRenderer(), options.screenshot);
    screenshotFailed = !screenshotWritten;
  }
};

kv::GLView* makeHeadlessView(const HostOptions& options, FrameEnd& frameEnd) {
  auto* view = kv::createAutoreleased<HostHeadlessView>(static_cast<float>(options.width),
                                                        static_cast<float>(options.height));
  if (!view) return nullptr;
  // Nothing in the program reads what a frame drew, and recording copies every quad of every
  // frame: keep only the counts. Tests that read the draws build their own scene on a null
  // renderer, which records unless told otherwise.
  if (auto* renderer =
          dynamic_cast<kv::NullRenderer*>(kv::Director::getInstance()->getRenderer())) {
    renderer->setRecording(false);
  }
  view->setFrameLimit(options.frames);
  view->onFrameEnd = [&frameEnd, view] { frameEnd.run(view->getPolledFrames() == frameEnd.options.frames); };
  kvhost::SessionRun& session = frameEnd.session;
  view->input.setWindowSize(static_cast<float>(options.width), static_cast<float>(options.height));
  if (session.active()) {
    session.setMapping([view](const kv::HostInputEvent& event) { view->applyInput(event); }, {});
    view->onBeforeFrame = [&session] { session.beforeFrame(); };
    view->observer = [&session](const kv::HostInputEvent& event) { session.observed(event); };
  }
  return view;
}

// The window and its GL renderer (set on the director); nullptr with a message when either fails.
kv::GLView* makeWindowView(const HostOptions& options, FrameEnd& frameEnd) {
  kv::SdlGLContext::Options window;
  window.width = options.width;
  window.height = options.height;
  window.visible = true;
  // A session's pixels hold for the size it names only.
  window.resizable = !frameEnd.session.active();
  std::string error;
  kv::SdlGLView* view = kv::SdlGLView::create(window, &error);
  if (!view) {
    std::fprintf(stderr, "korvane: no window (%s); --headless runs without one\n", error.c_str());
    return nullptr;
  }
  std::unique_ptr<kv::GLES2Renderer> renderer = kv::GLES2Renderer::create(&error);
  if (!renderer) {
    std::fprintf(stderr, "korvane: no OpenGL ES 2.0 renderer (%s)\n", error.c_str());
    return nullptr;  // the autoreleased view goes with the pool
  }
  kv::Director::getInstance()->setRenderer(std::move(renderer));
  view->setFrameLimit(options.frames);
  view->setFrameEndHandler([&frameEnd, view] { frameEnd.run(view->isLastFrame()); });
  kvhost::SessionRun& session = frameEnd.session;
  if (session.active()) {
    session.setMapping([view](const kv::HostInputEvent& event) { view->applyInput(event); },
                       [view](bool live) { view->setLiveInput(live); });
    // Replaying, the session is the only input; recording, the mouse counts from the battle on.
    view->setLiveInput(false);
    view->setBeforeFrameHandler([&session] { session.beforeFrame(); });
    view->setInputObserver(
        [&session](const kv::HostInputEvent& event) { session.observed(event); });
  }
  frameEnd.console.AttachTo(view);
  return view;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = programDir(argc > 0 ? argv[0] : nullptr);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  kvhost::ParseResult parsed = kvhost::parseCommandLine(args);
  if (!parsed.ok) return badArguments(parsed.error, folder);
  HostOptions options = parsed.options;
  if (options.help) {
    std::printf("%s", kvhost::usageText(kvhost::defaultResourceRoot(folder)).c_str());
    return 0;
  }
  std::string error;
  if (!kvhost::resolvePaths(options, folder, &error)) return badArguments(error, folder);
  kvhost::SessionRun session;
  if (!session.prepare(options, &error)) {
    std::fprintf(stderr, "korvane: %s\n", error.c_str());
    return 2;
  }

  setUpServices(options);
  kvhost::BattleLaunchStatus launch;
  kvhost::InstallBattleLaunch(options, stdout, &launch);
  // The phone host's tip dialog, drawn in the game (the back key's quit question).
  auto bridge = std::make_unique<kvhost::DesktopHostBridge>(
      options.trace ? std::function<void(const std::string&)>([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      })
                    : nullptr);
  SetHostBridge(bridge.get());
  auto console =
      std::make_unique<kvhost::ConsoleHost>(options.console, options.trace ? stdout : nullptr);
  FrameEnd frameEnd{options, session, *console};
  kv::RefPtr<kv::GLView> view(options.headless ? makeHeadlessView(options, frameEnd)
                                               : makeWindowView(options, frameEnd));
  if (!view) {
    SetHostBridge(nullptr);
    bridge.reset();
    shutDown(view);
    return 1;
  }
  kv::Director::getInstance()->setOpenGLView(view.get());

  int status = 1;
  std::unique_ptr<kv::Application> app(kv::createGameApplication());
  if (!app) {
    std::fprintf(stderr, "korvane: the game made no application object\n");
  } else {
    status = app->run();
  }
  if (!options.screenshot.empty() && !frameEnd.screenshotWritten) {
    std::fprintf(stderr, frameEnd.screenshotFailed ? "korvane: cannot write the screenshot %s\n"
                                                   : "korvane: no frame was drawn for the screenshot %s\n",
                 options.screenshot.c_str());
    if (status == 0) status = 1;
  }
  if (launch.unknownStage) status = 2;
  if (session.screenshotFailed() && status == 0) status = 1;
  if (!session.finish()) {
    std::fprintf(stderr, "korvane: the --record file %s could not be written whole\n",
                 options.record.c_str());
    if (status == 0) status = 1;
  }
  app.reset();
  SetHostBridge(nullptr);
  bridge.reset();  // its dialog, while the GL context still exists
  frameEnd.tracer.check(nullptr);
  console.reset();  // lets go of the overlay while its textures' renderer still exists
  shutDown(view);
  kvhost::RemoveBattleLaunch();
  return status;
}
