#pragma once
// The game's application object and the host's launch / background / foreground protocol.
//
// The game derives from Application and implements the three callbacks. The host creates the
// one instance, gives the director a view, and calls run(): it calls
// applicationDidFinishLaunching() (false = exit with status 1) and then steps frames at the
// director's animation interval until Director::end() or the view closes. The host reports
// background/foreground through enterBackground()/enterForeground(); each callback runs once per
// real change.

#include <optional>
#include <string>

namespace kv {

enum class TargetPlatform { Other, iPhone, iPad, Android, Linux };

// "iphone", "ipad", "android", "linux", "other" (case-insensitive); nullopt for anything else.
std::optional<TargetPlatform> parseTargetPlatform(const std::string& name);
const char* targetPlatformName(TargetPlatform platform);

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The living instance, or nullptr.
  static Application* getInstance();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // 0 after a normal end; 1 when launching failed or no view is set.
  int run();
  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return m_inBackground; }

  // The build's platform unless overridden (the host's --platform flag).
  static TargetPlatform getTargetPlatform();
  static void setTargetPlatformOverride(std::optional<TargetPlatform> platform);

 private:
  bool m_inBackground = false;
};

}  // namespace kv
