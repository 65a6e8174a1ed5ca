#pragma once
// The developer console on the desktop: `--console` and `--exec LINE`.
//
// --console makes one console overlay (ConsoleOverlayLayer) the director's overlay node once the
// loading has finished (the first frame that ends on a scene other than the logo and the loading
// scene), so it stays over every screen after. F12 then opens and closes the band as its button
// does, and Escape closes an open band (the game does not see that Escape as its back key).
// Without --console neither key does anything and no console object exists.
//
// --exec LINE (repeatable, implies --console) types each line into the band's text input once
// the overlay exists, one line per frame, its bytes then a line feed: it runs exactly as if typed
// ("--exec 'stage 2'", "--exec 'coin 500'").
//
// With --trace every line the console prints is also printed as "console: <text>", and "EXIT"
// prints "console: EXIT at frame <n>" (n: the director's frames so far) before the program
// returns 0.
//
// All of it exists only in a build with KORVANE_CONSOLE on; in a build without it the two options
// are still read, and the program says on standard error that it ignores them.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kv {
class SdlGLView;
}

namespace kvhost {

struct ConsoleOptions {
  bool console = false;           // --console, or any --exec
  std::vector<std::string> exec;  // --exec lines, in order
};

// Reads a console option at args[at]: 0 when args[at] is not one; otherwise the number of words
// it took (1 or 2), or -1 with the reason in *error.
int parseConsoleOption(const std::vector<std::string>& args, size_t at, ConsoleOptions* options,
                       std::string* error);
// The options' lines of the usage text.
std::string consoleUsageText();
// Whether this build has the console (KORVANE_CONSOLE).
bool consoleBuilt();

class ConsoleHost {
 public:
  // `trace` is where the "console: ..." lines go, nullptr for none. In a build without the
  // console, asking for it prints why it is ignored on standard error.
  ConsoleHost(const ConsoleOptions& options, std::FILE* trace);
  ~ConsoleHost();
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  // At the end of every frame: makes the overlay once the loading is done, then types the next
  // --exec line.
  void FrameEnded();
  // A key press of the window, by SDL key code: true when the console took it.
  bool KeyPressed(int32_t sdlKey);
  // Makes the window's key presses come here first (only with --console; the view must not
  // outlive this object's use of it).
  void AttachTo(kv::SdlGLView* window);

  bool HasOverlay() const;
  // Lines of --exec not typed yet.
  size_t PendingLines() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace kvhost
