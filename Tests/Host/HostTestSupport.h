#pragma once
// Running the built `korvane` program from tests, and a scratch folder per test process.

#include <string>
#include <vector>

namespace kv::test {

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  bool timedOut = false;
  std::string out;
  std::string err;
};

// A fresh folder under the system's temporary folder, removed when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Runs `argv` (argv[0] a full path) in `workDir` with SDL_AUDIODRIVER=dummy and XDG_DATA_HOME =
// workDir, so nothing reaches the user's data folder. `withDisplay` false removes DISPLAY,
// WAYLAND_DISPLAY and SDL_VIDEODRIVER; true keeps a display or else picks SDL's offscreen
// driver. Standard output and error are captured whole. A program still running after
// `timeoutSeconds` is killed (with its process group) and reported as exit code -1 with
// `timedOut` set, so a run that never ends fails its test instead of hanging it.
RunResult runProgram(const std::vector<std::string>& argv, const std::string& workDir,
                     bool withDisplay, int timeoutSeconds = 120);

// The built `korvane` with `args`, with a display (a real or an offscreen one).
RunResult runKorvane(const std::vector<std::string>& args, const std::string& workDir);

std::vector<std::string> splitLines(const std::string& text);

}  // namespace kv::test
