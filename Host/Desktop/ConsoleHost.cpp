/*
 * Reads the console options and, where KORVANE_CONSOLE is defined, runs the console from two entry
 * points: FrameEnded and KeyPressed. Both work on one State. FrameEnded waits for a scene that is
 * neither logo nor loading, makes the overlay and then types one pending line per call; until that
 * overlay exists, KeyPressed lets its keys pass. Without the macro the same class is built from
 * stubs, so callers need no conditional code.
 */
#include "ConsoleHost.h"

#include <SDL_keycode.h>

#include "App/LoadingScene.h"
#include "App/LogoScene.h"
#include "Core/Director.h"
#include "Platform/SdlGLView.h"

#ifdef KORVANE_CONSOLE
#include "Console/ConsoleDataManager.h"
#include "Console/ConsoleOverlayLayer.h"
#include "Console/ConsoleScreenView.h"
#endif

namespace kvhost {

// The result is how far the caller should step through args: `--exec "coin 500"` gives 2,
// `"--exec=coin 500"` gives 1. *options changes only on success and *error only with -1.
int parseConsoleOption(const std::vector<std::string>& args, size_t at, ConsoleOptions* options,
                       std::string* error) {
  const std::string& word = args[at];
  if (word == "--console") {
    options->console = true;
    return 1;
  }
  // Caught here, or it would fall through to 0 and count as no console option at all.
  if (word.rfind("--console=", 0) == 0) {
    *error = "--console takes no value";
    return -1;
  }
  std::string line;
  int used = 0;
  if (word == "--exec") {
    if (at + 1 >= args.size()) {
      *error = "--exec needs a value";
      return -1;
    }
    // The next word is taken whatever it looks like, so `--exec --console` types "--console".
    line = args[at + 1];
    used = 2;
  } else if (word.rfind("--exec=", 0) == 0) {
    line = word.substr(7);
    used = 1;
  } else {
    return 0;
  }
  // A line is typed as one line: a line break inside would run a second one unseen.
  if (line.find_first_of("\r\n") != std::string::npos) {
    *error = "--exec wants one console line, without line breaks";
    return -1;
  }
  options->console = true;
  options->exec.push_back(line);
  return used;
}

std::string consoleUsageText() {
  return "  --console           the developer console over every screen after the loading: F12 "
         "or\n"
         "                      its button opens the band, Escape closes it (builds with\n"
         "                      KORVANE_CONSOLE only)\n"
         "  --exec LINE         type LINE into the console after the loading, one line a frame\n"
         "                      (repeatable; implies --console): --exec \"stage 2\"\n";
}

#ifdef KORVANE_CONSOLE

bool consoleBuilt() { return true; }

struct ConsoleHost::State {
  ConsoleOptions options;
  std::FILE* trace = nullptr;
  kv::RefPtr<ConsoleLib::ConsoleOverlayLayer> overlay;
  size_t nextLine = 0;

  void makeOverlay() {
    overlay = ConsoleLib::ConsoleOverlayLayer::create();
    if (!overlay) {
      std::fprintf(stderr,
                   "korvane: the console could not be made (its font or images are "
                   "missing); --console is ignored\n");
      // Clearing the flag makes FrameEnded return at its first check from now on, so the making is
      // not tried again and the message appears once.
      options.console = false;
      return;
    }
    kv::Director::getInstance()->setOverlayNode(overlay.get());
    if (!trace) return;
    // The lambdas below capture the file pointer, not this State, because the director may keep
    // the overlay longer than this object lives. The file has to stay open for as long as they can
    // be called.
    std::FILE* out = trace;
    overlay->GetView()->SetOutputListener([out](const std::string& text) {
      std::fprintf(out, "console: %s\n", text.c_str());
      std::fflush(out);
    });
    // The exit is traced with the frame it came on, before the loop ends.
    if (ConsoleLib::ConsoleCommand* exit =
            ConsoleLib::ConsoleDataManager::GetSingleton()->GetCCmd("EXIT")) {
      // The command's own callback is kept and runs last, after the trace line is flushed.
      ConsoleLib::ConsoleCommandCallback ends = exit->callback;
      exit->callback = [out, ends](const ConsoleLib::ConsoleCmdArgs* args) {
        std::fprintf(
            out, "console: EXIT at frame %llu\n",
            static_cast<unsigned long long>(kv::Director::getInstance()->getTotalFrames()));
        std::fflush(out);
        if (ends) ends(args);
      };
    }
  }
};

ConsoleHost::ConsoleHost(const ConsoleOptions& options, std::FILE* trace)
    : m_state(std::make_unique<State>()) {
  m_state->options = options;
  m_state->trace = trace;
}

ConsoleHost::~ConsoleHost() {
  // The overlay goes with the director (its reset or a new overlay); this only lets go of it.
  m_state->overlay.reset();
}

void ConsoleHost::FrameEnded() {
  State& s = *m_state;
  if (!s.options.console) return;
  if (!s.overlay) {
    kv::Scene* running = kv::Director::getInstance()->getRunningScene();
    // No running scene counts as still loading.
    if (!running || dynamic_cast<LogoScene*>(running) || dynamic_cast<LoadingScene*>(running)) {
      return;
    }
    s.makeOverlay();
    if (!s.overlay) return;
  }
  // Reached in the same call that made the overlay: with two lines, the first is typed at that
  // frame's end and the second one frame later.
  if (s.nextLine < s.options.exec.size()) {
    s.overlay->GetView()->insertText(s.options.exec[s.nextLine++] + "\n");
  }
}

bool ConsoleHost::KeyPressed(int32_t sdlKey) {
  State& s = *m_state;
  if (!s.overlay) return false;
  if (sdlKey == SDLK_F12) {
    s.overlay->onConsoleButtonClick(nullptr);
    return true;
  }
  // With the band closed, Escape falls through to false and stays the game's.
  if (sdlKey == SDLK_ESCAPE && s.overlay->IsOpen()) {
    s.overlay->onConsoleButtonClick(nullptr);
    return true;
  }
  return false;
}

bool ConsoleHost::HasOverlay() const { return m_state->overlay.get() != nullptr; }

void ConsoleHost::AttachTo(kv::SdlGLView* window) {
  if (!window || !m_state->options.console) return;
  window->setKeyHandler([this](int32_t key) { return KeyPressed(key); });
}

#else  // no console in this build

bool consoleBuilt() { return false; }

struct ConsoleHost::State {
  ConsoleOptions options;
};

ConsoleHost::ConsoleHost(const ConsoleOptions& options, std::FILE*)
    : m_state(std::make_unique<State>()) {
  m_state->options = options;
  // --exec sets this flag too, so one check covers both options.
  if (options.console) {
    std::fprintf(stderr,
                 "korvane: this build has no console (KORVANE_CONSOLE is off); "
                 "--console and --exec are ignored\n");
  }
}

ConsoleHost::~ConsoleHost() = default;
void ConsoleHost::FrameEnded() {}
bool ConsoleHost::KeyPressed(int32_t) { return false; }
void ConsoleHost::AttachTo(kv::SdlGLView*) {}
bool ConsoleHost::HasOverlay() const { return false; }

#endif

size_t ConsoleHost::PendingLines() const {
#ifdef KORVANE_CONSOLE
  // Cannot wrap below zero, since nextLine grows only while it is less than the size. If the
  // overlay could not be made, the count stays at the full number.
  return m_state->options.exec.size() - m_state->nextLine;
#else
  return 0;
#endif
}

}  // namespace kvhost
