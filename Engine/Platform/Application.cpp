/*
 * Keeps the process-wide application pointer, translates platform names and drives the frame loop.
 * run() needs a view before launching, then polls, steps, swaps and waits until the director ends
 * or the view stops. Background and foreground reports share one flag that filters out repeats.
 */
#include "Platform/Application.h"

#include <algorithm>
#include <cctype>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Core/GLView.h"

namespace kv {

namespace {
Application* g_instance = nullptr;
std::optional<TargetPlatform> g_platformOverride;

struct PlatformName {
  TargetPlatform platform;
  const char* name;
};
constexpr PlatformName kPlatformNames[] = {
    {TargetPlatform::Other, "other"},     {TargetPlatform::iPhone, "iphone"},
    {TargetPlatform::iPad, "ipad"},       {TargetPlatform::Android, "android"},
    {TargetPlatform::Linux, "linux"},
};
}  // namespace

std::optional<TargetPlatform> parseTargetPlatform(const std::string& name) {
  std::string lower = name;
  // The unsigned char parameter keeps bytes above 127 non-negative, which std::tolower requires.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const PlatformName& p : kPlatformNames) {
    if (lower == p.name) return p.platform;
  }
  return std::nullopt;
}

const char* targetPlatformName(TargetPlatform platform) {
  for (const PlatformName& p : kPlatformNames) {
    if (p.platform == platform) return p.name;
  }
  return "other";
}

Application::Application() {
  if (g_instance) logAssert("Application: a second instance replaces the first");
  g_instance = this;
}

Application::~Application() {
  // When a newer instance has taken over, destroying the older one must leave the pointer alone.
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

TargetPlatform Application::getTargetPlatform() {
  // The override wins over the build; iPhone and iPad can only come from it.
  if (g_platformOverride) return *g_platformOverride;
#if defined(__ANDROID__)
  // Tested before __linux__, which Android compilers define as well.
  return TargetPlatform::Android;
#elif defined(__linux__)
  return TargetPlatform::Linux;
#else
  return TargetPlatform::Other;
#endif
}

void Application::setTargetPlatformOverride(std::optional<TargetPlatform> platform) {
  g_platformOverride = platform;
}

int Application::run() {
  Director* director = Director::getInstance();
  if (!director->getOpenGLView()) {
    logError("Application::run: no view was given to the director");
    return 1;
  }
  if (!applicationDidFinishLaunching()) {
    logError("Application::run: launching failed");
    return 1;
  }
  GLView* view = director->getOpenGLView();
  while (!director->hasEnded()) {
    // The game may swap views while launching or running; always take the current one.
    view = director->getOpenGLView();
    if (!view || !view->pollEvents()) break;
    if (director->isAnimating()) {
      // The step is the nominal interval, not measured time: at 1/60 s, a frame that took 50 ms
      // still advances the game by about 16.7 ms.
      director->stepFrame(static_cast<float>(director->getAnimationInterval()));
      view->swapBuffers();
    }
    // Reached even when not animating, so a paused game keeps polling events.
    view->waitForNextFrame(director->getAnimationInterval());
  }
  return 0;
}

void Application::enterBackground() {
  if (m_inBackground) return;
  // Set before the callback, so a repeated report from inside it returns at once.
  m_inBackground = true;
  applicationDidEnterBackground();
}

void Application::enterForeground() {
  if (!m_inBackground) return;
  m_inBackground = false;
  applicationWillEnterForeground();
}

}  // namespace kv
