#pragma once
// The command line of the desktop program `korvane`.
//
// parseCommandLine() only reads the words (no file system); resolvePaths() then fills in and
// checks the folders. Both report a bad argument as a one-line reason; the program prints it with
// the usage text and exits with status 2. Options take their value as the next word or after '='
// ("--frames 60", "--frames=60"); each option may be given once. --hard, --free and --autopilot
// go with --stage; whether the stage exists is known only once the catalogue has loaded (see
// BattleLaunch.h). --input takes the size, seed, platform, stage, hard level and free flag from
// its file (InputSession.h), so it refuses those options; --record needs a battle (--stage or
// --input).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Assets/Image.h"
#include "ConsoleHost.h"
#include "Platform/Application.h"

namespace kvhost {

struct HostOptions {
  bool help = false;
  bool headless = false;         // no window: null renderer, null audio
  uint64_t frames = 0;           // quit after this many frames; 0 = run until the game ends
  std::string screenshot;        // PNG (JPEG for .jpg/.jpeg, any case) of the last frame; "" = none
  int width = 1136, height = 640;
  std::string resources;         // the folder holding "iphone"; "" = the default
  std::string writable;          // "" = the file utilities' default
  std::optional<uint32_t> seed;  // seeds the game's and the engine's random sources
  bool trace = false;            // "scene: <class>" and "message: <title>: <text>" on stdout
  bool noAudio = false;
  std::optional<kv::TargetPlatform> platform;
  // --stage: after the logo and the loading, this battle instead of the title scene.
  std::optional<int> stage;
  int hardLevel = 1;       // --hard, 0 to 2
  bool freeMode = false;   // --free
  bool autopilot = false;  // --autopilot: the battle played by the autopilot
  // --report: after the logo and the loading, the service record as its own screen.
  bool report = false;
  std::string record;  // --record: the input session written here; "" = none
  std::string input;   // --input: the input session replayed from here; "" = none
  // --script: after the logo and the loading, a cinema scene playing this script (for authors).
  std::string script;
  ConsoleOptions console;  // --console, --exec (ConsoleHost.h; --exec may be repeated)
};

struct ParseResult {
  bool ok = false;
  HostOptions options;
  std::string error;  // when !ok
};

// The words after the program name.
ParseResult parseCommandLine(const std::vector<std::string>& args);

// Largest frame count and window side accepted, and the largest side a screenshot can have (the
// largest image the engine makes).
constexpr uint64_t kMaxFrames = 1'000'000'000;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxScreenshotSide = kv::Image::kMaxSide;

// The default resource root: "../../Resources" from the program's folder, which is the build
// tree's packaged Resources folder (build/Host/Desktop/korvane → build/Resources).
std::string defaultResourceRoot(const std::string& programDir);

// Fills in the default resource root and checks that it is a folder, checks that the screenshot's
// and the recording's folders exist (and that the recording is not the --input file), and creates
// the writable folder when it is missing; then makes both roots absolute from the working folder.
// False with a reason when any of them is unusable.
bool resolvePaths(HostOptions& options, const std::string& programDir, std::string* error);

std::string usageText(const std::string& defaultResources);

// The value forms of the options, for what else reads them (an input session's header).
bool parseSizeValue(const std::string& text, int* width, int* height);  // "WxH", as --size
std::optional<uint32_t> parseSeedValue(const std::string& text);        // as --seed
std::optional<int> parseIntValue(const std::string& text);              // a whole int, as --stage
std::optional<kv::TargetPlatform> parsePlatformValue(const std::string& text);  // as --platform
// The --platform word for a platform ("desktop" for the desktop and anything unnamed).
std::string platformValueName(kv::TargetPlatform platform);

}  // namespace kvhost
