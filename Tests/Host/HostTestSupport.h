#pragma once
// Running the built `korvane` program from tests, and a scratch folder per test process.

#include <string>
#include <vector>

namespace hosttest {

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit normally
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

// Runs the program with `args` in `workDir`, with SDL_VIDEODRIVER=offscreen (unless a display is
// set) and SDL_AUDIODRIVER=dummy. Standard output and error are captured whole.
RunResult runKorvane(const std::vector<std::string>& args, const std::string& workDir);

std::vector<std::string> splitLines(const std::string& text);

}  // namespace hosttest
