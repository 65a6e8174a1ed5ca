#include "Net/PartFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Net/HttpHeaders.h"

namespace {

// O_NONBLOCK: opening a FIFO fails or returns at once instead of waiting for its other end; the
// flag changes nothing for the regular file that is then required.
int openRegular(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int openPart(const std::string& partPath) {
  return openRegular(partPath, O_WRONLY | O_CREAT | O_APPEND);
}

std::string readPartValidator(const std::string& path) {
  const int fd = openRegular(path, O_RDONLY);
  if (fd < 0) return {};
  // The validator, its line end, and one byte more to tell a longer file.
  char text[kMaxValidatorLength + 2];
  size_t size = 0;
  while (size < sizeof text) {
    const ssize_t n = read(fd, text + size, sizeof text - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  std::string_view value(text, size);
  if (value.empty() || value.back() != '\n') return {};  // cut short, or longer than any validator
  value.remove_suffix(1);
  return isIfRangeValidator(value) ? std::string(value) : std::string();
}

bool keepPartValidator(const std::string& path, const std::string& validator) {
  // Always a new file: whatever had the name (a link too) is removed, never written through.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  if (validator.empty()) return true;
  const int fd = openRegular(path, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return false;
  const std::string line = validator + "\n";
  bool ok = true;
  for (size_t done = 0; ok && done < line.size();) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // Before any byte of the new part: a part on the disk never sits beside an older validator.
  ok = ok && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}
