// The writing side of FileUtils: atomic replacement, the temporaries it may leave, tree removal.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {
namespace {

// A temporary is the target's name, this, and the six letters or digits mkstemp puts for "XXXXXX".
constexpr char kTemporaryInfix[] = ".tmp.";
constexpr size_t kTemporaryRandomChars = 6;

bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = name + kTemporaryInfix;
  if (entry.size() != prefix.size() + kTemporaryRandomChars ||
      entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The folder part of a path, ending with '/'; "./" for a bare name.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder.
void syncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Deep enough for any real tree; bounded so a hostile one cannot exhaust descriptors or stack.
constexpr int kMaxTreeDepth = 128;

// Empties the folder open as `fd` (which it closes). Entries are examined with
// AT_SYMLINK_NOFOLLOW and folders opened with O_NOFOLLOW, so a link is unlinked, never entered.
bool removeContents(int fd, int depth) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  bool ok = true;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat info;
    if (fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      int child = depth < kMaxTreeDepth ? openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
      if (child < 0 || !removeContents(child, depth + 1) || unlinkat(fd, name, AT_REMOVEDIR) != 0) ok = false;
    } else if (unlinkat(fd, name, 0) != 0) {
      ok = false;
    }
  }
  closedir(dir);
  return ok;
}

}  // namespace

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* data, size_t size) const {
  if (fullPath.empty() || fullPath.back() == '/' || (size > 0 && !data)) {
    logError("atomic write refused: bad arguments for '%s'", fullPath.c_str());
    return false;
  }
  const std::string folder = folderOf(fullPath);
  std::string temp = fullPath + kTemporaryInfix + std::string(kTemporaryRandomChars, 'X');
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    logError("cannot create a temporary file for %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  int savedErrno = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && rename(temp.c_str(), fullPath.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    logError("cannot write %s: %s", fullPath.c_str(), std::strerror(savedErrno));
    return false;
  }
  syncFolder(folder);
  return true;
}

void FileUtils::removeStaleTemporaries(const std::string& fullPath) const {
  const std::string folder = folderOf(fullPath);
  const std::string name = fullPath.substr(fullPath.find_last_of('/') + 1);  // npos + 1 is 0
  if (name.empty()) return;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  while (dirent* entry = readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    // unlinkat never follows a link, so even an entry swapped for one after the check is safe.
    struct stat info;
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    if (unlinkat(fd, entry->d_name, 0) == 0)
      log("removed a stale temporary: %s%s", folder.c_str(), entry->d_name);
  }
  closedir(dir);
}

bool FileUtils::removeDirectory(const std::string& given) const {
  // "link/" would make the system resolve the link; the tree's own name is taken without it.
  std::string path = given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path == "/") {
    logError("refused to remove '%s'", given.c_str());
    return false;
  }
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISLNK(info.st_mode)) return unlink(path.c_str()) == 0;
  if (!S_ISDIR(info.st_mode)) {
    logWarning("not a folder, not removed: %s", path.c_str());
    return false;
  }
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  bool ok = fd >= 0 && removeContents(fd, 1) && rmdir(path.c_str()) == 0;
  if (!ok) logWarning("could not remove all of %s", path.c_str());
  return ok;
}

}  // namespace kv
