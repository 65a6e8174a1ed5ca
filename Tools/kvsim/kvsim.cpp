// kvsim: plays a battle headless from a seed, the content and timed inputs, and prints the
// battle's hash, its events and its outcome (docs/kvsim.md). See KvsimOptions.h for the command
// line and KvsimRun.h for the output.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "KvsimOptions.h"
#include "KvsimRun.h"
#include "KvsimSweep.h"

namespace {

std::string ProgramDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : "kvsim", ec);
  return exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const kvsim::ParseResult parsed = kvsim::ParseCommandLine(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "kvsim: %s\n\n%s", parsed.error.c_str(), kvsim::UsageText().c_str());
    return kvsim::kExitBadArguments;
  }
  if (parsed.options.help) {
    std::printf("%s", kvsim::UsageText().c_str());
    return 0;
  }
  const std::string programDir = ProgramDir(argc > 0 ? argv[0] : nullptr);
  if (!parsed.options.sweep) return kvsim::Run(parsed.options, programDir);
  kvsim::RunInputs inputs;
  if (const int status = kvsim::PrepareRun(parsed.options, programDir, &inputs);
      status != kvsim::kExitRan)
    return status;
  return kvsim::RunSweep(parsed.options, inputs);
}
