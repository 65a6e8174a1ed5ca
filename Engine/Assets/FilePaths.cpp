/*
 * Path and read helpers on plain POSIX calls, with no state between calls. readRegularFile does
 * the descriptor work and reports one of three outcomes; readWholeFile narrows that to a bool
 * under the shared size cap and logs the missing case, which the lower function leaves silent.
 * makeDirectories builds a path piece by piece and lets isDirectory give the final answer.
 */
#include "Assets/FilePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  // Each pass makes a longer prefix: "/a/b" gives "/a", then "/a/b". At npos substr returns the
  // whole path and the loop ends.
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // mkdir also reports EEXIST when a plain file has the name, so the result is checked once more.
  return isDirectory(path);
}

FileRead readRegularFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& data) {
  data.clear();
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    logWarning("cannot open %s: %s", path.c_str(), std::strerror(errno));
    return FileRead::Failed;
  }
  FileRead result = FileRead::Failed;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    logWarning("not a regular file: %s", path.c_str());
  } else if (static_cast<uint64_t>(info.st_size) > maxSize) {
    logWarning("file too large (%lld bytes): %s", static_cast<long long>(info.st_size),
               path.c_str());
  } else {
    // A file that grows while it is read is taken as it was when its size was asked; one that
    // shrinks is a failed read.
    data.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < data.size()) {
      ssize_t n = read(fd, data.data() + got, data.size() - got);
      // A signal arrived before any byte was read; the same range is asked for again.
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file ended before its expected size.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got == data.size())
      result = FileRead::Done;
    else
      logWarning("cannot read %s", path.c_str());
  }
  close(fd);
  // Drops the partly filled buffer after a short read.
  if (result != FileRead::Done) data.clear();
  return result;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& data) {
  FileRead result = readRegularFile(path, FileUtils::kMaxFileSize, data);
  if (result == FileRead::Missing) logWarning("cannot open %s: no such file", path.c_str());
  return result == FileRead::Done;
}

}  // namespace kv
