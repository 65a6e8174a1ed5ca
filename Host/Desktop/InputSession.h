#pragma once
// An input session: what `korvane --record FILE` writes and `korvane --input FILE` replays. A text
// file, one item a line (docs/input-sessions.md):
//
//   korvane-session 1          the format and its version
//   size 1136x640              the window, in pixels
//   seed 7                     the random sources' seed
//   platform desktop           android, iphone, ipad or desktop
//   stage 1                    the battle, its hard level and free-mode flag
//   hard 1
//   free 0
//   120 down left 560 300      then lines "FRAME WHAT ...", frames never going backwards:
//   121 move 565 302             down/up left|right X Y, move X Y, wheel NOTCHES X Y,
//   124 up left 565 302          key escape|back|f1|menu, cancel (the window lost the mouse),
//   124 screenshot paused.png    screenshot NAME (after that frame, into the working folder),
//   300 end                      end (the session stopped after that frame; the last line)
//
// FRAME counts the battle's frames: 0 is the first frame the battle scene runs from its start
// (the first whose input reaches it), so loading time does not matter. Input lines reach the
// frame they name; screenshot and end lines act after it is drawn. X and Y are window pixels
// (origin top-left, any finite number: the mapping clamps them to the window's edge). Lines
// starting with '#' and blank lines are skipped.
//
// Reading checks everything before anything plays: a bad line, frames going backwards (an input
// line after a screenshot of its own frame counts as going back) or a foreign header is reported as
// "FILE:LINE: reason". Writing gives the same text for the same session, so a replay recorded again
// writes its file back.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Application.h"
#include "Platform/DesktopInput.h"

namespace kvhost {

// What a session was recorded with, and what its replay uses.
struct SessionSettings {
  int width = 1136, height = 640;
  uint32_t seed = 0;
  kv::TargetPlatform platform = kv::TargetPlatform::Linux;
  int stage = 1;
  int hardLevel = 1;
  bool freeMode = false;
};

struct SessionLine {
  enum class Kind { Input, Screenshot, End };
  uint64_t frame = 0;
  Kind kind = Kind::Input;
  kv::HostInputEvent input;  // Kind::Input
  std::string screenshot;    // Kind::Screenshot: a plain file name (no folder)
};

struct InputSession {
  SessionSettings settings;
  std::vector<SessionLine> lines;  // frames never going backwards; an End line only last
};

struct SessionReadResult {
  bool ok = false;
  InputSession session;
  std::string error;  // "NAME:LINE: reason" (or "NAME: reason" for the file as a whole)
};

// Files above this size are refused unread.
constexpr uint64_t kMaxSessionBytes = 64ull << 20;

SessionReadResult parseInputSession(const std::string& text, const std::string& name);
SessionReadResult readInputSession(const std::string& path);

std::string formatSessionHeader(const SessionSettings& settings);
std::string formatSessionLine(const SessionLine& line);  // with its line break

// Whether a screenshot name is a plain file name the session may ask for: letters, digits, '-',
// '_' and '.', not starting with '.', ending in .png, .jpg or .jpeg, at most 64 characters.
bool isSessionScreenshotName(const std::string& name);

}  // namespace kvhost
