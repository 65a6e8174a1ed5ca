// Simulated battle frames per second of each golden battle (Tests/Golden/*.golden), played in
// this process as kvsim plays them, its output thrown away. One line per battle:
//
//   stage1-autopilot  frames=3184  seconds=0.068  frames/s=46787  (victory)
//
// The seconds are those of the battle frames alone (and the hash after each), not the loading.
//
// usage: bench_kvsim [NAME...]   NAME: only these golden files (without .golden)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KvsimOptions.h"
#include "KvsimRun.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Args(const fs::path& golden) {
  std::ifstream in(golden);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# args:", 0) == 0) return line.substr(7);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = KV_GOLDEN_DIR;
  std::vector<std::string> names(argv + 1, argv + argc);
  if (names.empty()) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".golden") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
  }
  const std::string programDir = fs::canonical("/proc/self/exe").parent_path().string();
  fs::current_path(folder);  // the orders files are named from here
  int status = 0;
  for (const std::string& name : names) {
    const kvsim::ParseResult parsed =
        kvsim::ParseCommandLine(Words(Args(folder / (name + ".golden"))));
    if (!parsed.ok) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), parsed.error.c_str());
      status = 1;
      continue;
    }
    // The battle's lines go nowhere; this program's own go to the real standard output.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    kvsim::RunSummary summary;
    const int ran = kvsim::Run(parsed.options, programDir, &summary);
    const double seconds = summary.frameSeconds;
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    if (ran != kvsim::kExitRan) {
      std::fprintf(stderr, "%s: kvsim ended with status %d\n", name.c_str(), ran);
      status = 1;
      continue;
    }
    std::printf("%-20s frames=%-7lld seconds=%.3f  frames/s=%.0f  (%s)\n", name.c_str(),
                static_cast<long long>(summary.frames), seconds, summary.frames / seconds,
                summary.outcome.c_str());
  }
  return status;
}
