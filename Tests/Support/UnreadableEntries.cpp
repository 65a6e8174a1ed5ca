/*
 * Supplies paths that exist but cannot be read as ordinary files, each paired with a function that
 * creates it, and a guard for code that might hang on a FIFO. The makers return false when the
 * system refuses, leaving the caller to decide what that means.
 */
#include "UnreadableEntries.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace kv::test {
namespace {

bool makeSocket(const std::string& path) {
  sockaddr_un address{};
  // The path must fit with its terminating zero, so a length equal to the array size is already
  // too long.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // The socket file outlives the descriptor; nobody listens on it.
  bool made = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return made;
}

bool makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool makeLinkLoop(const std::string& path) {
  // The target is the link's own last name, resolved in its own folder: /tmp/x/loop points to
  // "loop", which is itself again.
  std::string name = path.substr(path.find_last_of('/') + 1);
  return symlink(name.c_str(), path.c_str()) == 0;
}

}  // namespace

const std::vector<UnreadableEntry>& unreadableEntries() {
  static const std::vector<UnreadableEntry> entries = {
      {"a socket", makeSocket},
      {"a FIFO", makeFifo},
      {"a folder", makeFolder},
      {"a link to itself", makeLinkLoop},
  };
  return entries;
}

// Runs the callback on the calling thread while a second thread waits. If the callback is not done
// after five seconds, that thread tries to free a reader stuck on the FIFO; true means a writing
// end could be opened, so a reader was there.
bool blockedOnFifo(const std::string& path, const std::function<void()>& run) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool rescued = false;
  std::thread watch([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (finished.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
    // Opening the writing end fails (ENXIO) until a reader waits; once it succeeds the reader's
    // open() returns, and closing at once gives it an empty file.
    while (!done) {
      // The lock is dropped around open() so that the caller can set the flag meanwhile.
      lock.unlock();
      int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      lock.lock();
      if (fd >= 0) {
        close(fd);
        rescued = true;
      }
      // Keeps retrying every 50 ms until the callback returns, since it may open the FIFO more
      // than once.
      finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
    }
  });
  run();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  finished.notify_all();
  // After the join no other thread touches the result, so it is read without the lock.
  watch.join();
  return rescued;
}

}  // namespace kv::test
