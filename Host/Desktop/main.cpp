// The desktop program `korvane`: the game in a window (SDL2 + OpenGL ES 2.0) or headless.
// See CommandLine.h for the options and Platform/SdlGLView.h for the input mapping.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "BattleLaunch.h"
#include "CommandLine.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "FrameHooks.h"
#include "InputSession.h"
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

// The run's input session: the battle's frame count, the replay (--input) and the recording
// (--record).
struct Session {
  kvhost::BattleFrameClock clock;
  std::optional<kvhost::SessionPlayer> player;
  kvhost::SessionRecorder recorder;
  std::function<void(const kv::HostInputEvent&)> apply;  // the view's mapping
  std::function<void(bool)> setLiveInput;                // the window's; unset headless
  bool headless = false;
  bool liveInputOn = false;
  bool screenshotNoted = false;
  bool screenshotFailed = false;

  bool active() const { return player || recorder.isOpen(); }

  void beforeFrame() {
    const std::optional<uint64_t> frame = clock.beforeFrame();
    if (!frame) return;
    // A recording takes the mouse from the battle's first frame on: clicks on the logo or the
    // loading would be missing from the file.
    if (recorder.isOpen() && !player && setLiveInput && !liveInputOn) {
      setLiveInput(true);
      liveInputOn = true;
    }
    if (player) player->beforeFrame(*frame, apply);
  }

  void observed(const kv::HostInputEvent& event) {
    if (const std::optional<uint64_t> frame = clock.current()) recorder.input(*frame, event);
  }

  void frameEnded() {
    const std::optional<uint64_t> frame = clock.frameEnded();
    if (!frame || !player) return;
    kv::Director* director = kv::Director::getInstance();
    for (const std::string& name : player->screenshotsAfter(*frame)) {
      recorder.screenshot(*frame, name);
      if (headless) {
        if (!screenshotNoted)
          std::fprintf(stderr, "korvane: headless: the session's screenshots are not taken\n");
        screenshotNoted = true;
      } else if (!kv::saveScreenshot(*director->getRenderer(), name)) {
        std::fprintf(stderr, "korvane: cannot write the session's screenshot %s\n", name.c_str());
        screenshotFailed = true;
      }
    }
    if (player->endsAfter(*frame)) director->end();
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
  Session& session;
  kvhost::SceneTracer tracer{stdout};
  kvhost::AutopilotDriver autopilot{};
  bool screenshotWritten = false;
  bool screenshotFailed = false;

  void run(bool lastFrame) {
    kv::Director* director = kv::Director::getInstance();
    if (options.trace) tracer.check(director->getRunningScene());
    if (options.autopilot) autopilot.FrameEnded();
    session.frameEnded();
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
  Session& session = frameEnd.session;
  view->input.setWindowSize(static_cast<float>(options.width), static_cast<float>(options.height));
  if (session.active()) {
    session.headless = true;
    session.apply = [view](const kv::HostInputEvent& event) { view->applyInput(event); };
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
  Session& session = frameEnd.session;
  if (session.active()) {
    session.apply = [view](const kv::HostInputEvent& event) { view->applyInput(event); };
    session.setLiveInput = [view](bool live) { view->setLiveInput(live); };
    // Replaying, the session is the only input; recording, the mouse counts from the battle on.
    view->setLiveInput(false);
    view->setBeforeFrameHandler([&session] { session.beforeFrame(); });
    view->setInputObserver(
        [&session](const kv::HostInputEvent& event) { session.observed(event); });
  }
  return view;
}

// Reads the --input session (its settings become the run's) and opens the --record file (with a
// seed picked now when none is given, so the file can name it). False with the reason, before
// anything has run.
bool prepareSession(HostOptions& options, Session& session, std::string* error) {
  if (!options.input.empty()) {
    kvhost::SessionReadResult read = kvhost::readInputSession(options.input);
    if (!read.ok) {
      *error = read.error;
      return false;
    }
    const kvhost::SessionSettings& s = read.session.settings;
    options.width = s.width;
    options.height = s.height;
    options.seed = s.seed;
    options.platform = s.platform;
    options.stage = s.stage;
    options.hardLevel = s.hardLevel;
    options.freeMode = s.freeMode;
    bool shots = !options.screenshot.empty();
    for (const kvhost::SessionLine& line : read.session.lines) {
      shots = shots || line.kind == kvhost::SessionLine::Kind::Screenshot;
    }
    if (shots && (s.width > kvhost::kMaxScreenshotSide || s.height > kvhost::kMaxScreenshotSide)) {
      *error = options.input + ": screenshots are at most " +
               std::to_string(kvhost::kMaxScreenshotSide) + " pixels a side, not the session's " +
               std::to_string(s.width) + "x" + std::to_string(s.height);
      return false;
    }
    session.player.emplace(std::move(read.session.lines));
  }
  if (!options.record.empty()) {
    if (!options.seed) options.seed = std::random_device{}();
    kvhost::SessionSettings s;
    s.width = options.width;
    s.height = options.height;
    s.seed = *options.seed;
    s.platform = options.platform.value_or(kv::Application::getTargetPlatform());
    s.stage = options.stage.value_or(0);
    s.hardLevel = options.hardLevel;
    s.freeMode = options.freeMode;
    if (!session.recorder.open(options.record, s, error)) return false;
  }
  return true;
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
  Session session;
  if (!prepareSession(options, session, &error)) {
    std::fprintf(stderr, "korvane: %s\n", error.c_str());
    return 2;
  }

  setUpServices(options);
  kvhost::BattleLaunchStatus launch;
  kvhost::InstallBattleLaunch(options, stdout, &launch);
  FrameEnd frameEnd{options, session};
  kv::RefPtr<kv::GLView> view(options.headless ? makeHeadlessView(options, frameEnd)
                                               : makeWindowView(options, frameEnd));
  if (!view) {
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
  if (session.screenshotFailed && status == 0) status = 1;
  if (!session.recorder.finish(session.clock.frameEnded())) {
    std::fprintf(stderr, "korvane: the --record file %s could not be written whole\n",
                 options.record.c_str());
    if (status == 0) status = 1;
  }
  app.reset();
  frameEnd.tracer.check(nullptr);
  shutDown(view);
  kvhost::RemoveBattleLaunch();
  return status;
}
