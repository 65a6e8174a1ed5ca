#pragma once
// Running a built program from a test, as a user would from a shell.

#include <string>

namespace kv::test {

struct ProgramRun {
  int status = -1;  // the exit code; -1 when the program did not exit normally
  std::string out;  // standard output, whole
  std::string err;  // standard error, whole
};

// Runs `command` through /bin/sh, so arguments are quoted as on a command line. The captured
// streams go through a scratch folder of this call's own, so parallel test processes never share
// one.
ProgramRun runCommand(const std::string& command);

}  // namespace kv::test
