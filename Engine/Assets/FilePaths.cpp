/*
 * Path and file helpers over stat, mkdir and stdio that report failure as false and keep no state
 * between calls.
 */
#include "Assets/FilePaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {

std::string withTrailingSlash(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + '/';
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeDirectories(const std::string& path) {
  if (path.empty()) return false;
  // Starting at 1 skips a leading '/': "/a/b" makes "/a", then "/a/b" on the last round, when no
  // slash is left.
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also reported when a plain file has the name, so this last check decides.
  return isDirectory(path);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& data) {
  data.clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    logWarning("cannot open %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  struct stat info;
  // Asking the open file rather than the path ties the type and size to the very file being read.
  bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) {
    logWarning("not a regular file: %s", path.c_str());
  } else if (static_cast<uint64_t>(info.st_size) > FileUtils::kMaxFileSize) {
    logWarning("file too large (%lld bytes): %s", static_cast<long long>(info.st_size), path.c_str());
    ok = false;
  } else {
    data.resize(static_cast<size_t>(info.st_size));
    // An empty file skips the read and succeeds, so callers tell it from a failure by the return
    // value.
    size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file);
    // A file that grows while we read is taken as it was when we asked for its size; one that
    // shrinks is a failed read.
    if (got != data.size() || std::ferror(file)) {
      logWarning("cannot read %s", path.c_str());
      ok = false;
    }
  }
  std::fclose(file);
  if (!ok) data.clear();
  return ok;
}

}  // namespace kv
