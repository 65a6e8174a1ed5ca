/*
 * Runs a program as a child process with a prepared environment and hands back its exit code and
 * output. runKorvane puts the program's path before the arguments and leaves the rest to
 * runProgram, whose captured text splitLines can cut up. Output goes to two files in the work
 * folder, read once the child has ended, so no pipe can fill up and block it. Runs sharing a work
 * folder share those files and must not overlap.
 */
#include "HostTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kv::test {

// mkdtemp fills in the X's in place, hence the writable string. On failure the path stays empty,
// which the fixtures test for.
ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-host-XXXXXX").string();
  if (mkdtemp(pattern.data())) m_path = pattern;
}

// The error_code form reports failure without throwing, which a destructor must not do.
ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

namespace {
// A file that cannot be opened gives an empty string.
std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

RunResult runProgram(const std::vector<std::string>& command, const std::string& workDir,
                     bool withDisplay, int timeoutSeconds) {
  RunResult result;
  const std::string outPath = workDir + "/.stdout", errPath = workDir + "/.stderr";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool display = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0;
    if (display && !withDisplay) continue;
    // Inherited values are dropped so that they cannot compete with the ones set below.
    if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
        entry.rfind("XDG_DATA_HOME=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  if (withDisplay && !std::getenv("DISPLAY")) env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("XDG_DATA_HOME=" + workDir);

  // posix_spawn wants writable char pointers. They point into these strings, so argv and env must
  // not change until the spawn is done.
  std::vector<std::string> argv = command;
  std::vector<char*> argvp, envp;
  for (std::string& a : argv) argvp.push_back(a.data());
  argvp.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncating keeps an earlier run's output in the same folder from showing up in this result.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child starts in workDir so relative paths (a screenshot name) land there.
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // A group of its own: a script and the program it starts are stopped together on a timeout.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Zero makes the child's own pid its group id, which the kill below relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argvp[0], &actions, &attributes, argvp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return result;

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pid_t waited = 0;
  // Zero means still running. waitpid comes first, so a child that has ended by the deadline is
  // not counted as timed out.
  while ((waited = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (waited == 0) {
    // The negative pid signals the whole group; the blocking wait then collects the child.
    kill(-pid, SIGKILL);
    waited = waitpid(pid, &status, 0);
    result.timedOut = true;
  }
  // A child ended by a signal keeps the default -1.
  if (waited == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = readWhole(outPath);
  result.err = readWhole(errPath);
  return result;
}

RunResult runKorvane(const std::vector<std::string>& args, const std::string& workDir) {
  std::vector<std::string> argv = {KORVANE_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, workDir, true);
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line, but blank lines inside count: "a\n\nb\n" gives three.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kv::test
