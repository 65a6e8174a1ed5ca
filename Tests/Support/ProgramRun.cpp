/*
 * Sends both streams of a shell command to files, reads them back whole and removes the folder.
 */
#include "ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "FileContents.h"

namespace kv::test {

ProgramRun runCommand(const std::string& command) {
  ProgramRun r;
  std::string pattern = (std::filesystem::temp_directory_path() / "kv-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    r.err = "runCommand: no scratch folder for the output";
    return r;
  }
  const std::string out = pattern + "/stdout", err = pattern + "/stderr";
  const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
  // std::system gives a wait status: exit 3 decodes to 3, while a failed start or a shell ended by
  // a signal gives -1.
  r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(out);
  r.err = readFile(err);
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return r;
}

}  // namespace kv::test
