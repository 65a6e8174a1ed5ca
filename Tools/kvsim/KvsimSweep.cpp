/*
 * Plays a range of seeds in parallel, one forked process per seed, and merges their results in
 * seed order. RunSweep starts workers up to the job limit, collects their two pipes with poll and
 * Drain, and reaps a worker once both pipes have ended. Each end line is parsed into a SeedResult
 * that waits in a map until all lower seeds are printed. The parent never loads the game itself; a
 * worker gets the prepared inputs through the memory it inherits from fork.
 */
#include "KvsimSweep.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>

namespace kvsim {

namespace {

// A word must start with the key and "=", so in "frames=900 coins=50" the key "coins" gives "50".
// The first match wins.
bool FieldValue(const std::string& fields, const std::string& key, std::string* value) {
  std::istringstream words(fields);
  for (std::string word; words >> word;)
    if (word.rfind(key + "=", 0) == 0) {
      *value = word.substr(key.size() + 1);
      return true;
    }
  return false;
}

// The bounds leave ample room in int64_t for the sum of two values that Median forms.
bool IntegerField(const std::string& fields, const std::string& key, int64_t* value) {
  std::string text;
  return FieldValue(fields, key, &text) &&
         ParseInteger(text, -999'999'999'999, 999'999'999'999, value);
}

// One worker: its process and what it has written so far.
struct Worker {
  pid_t pid = -1;
  uint32_t seed = 0;
  // Both descriptors turn -1 when their stream ends; RunSweep waits for the process only then.
  int endFd = -1;  // the end line
  int errFd = -1;  // standard error
  std::string end;
  std::string err;
};

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Reads what is there; false at the end of the stream (the descriptor is then closed).
bool Drain(int* fd, std::string* into) {
  // Reads until the pipe is empty for now, so the descriptor has to be non-blocking or this would
  // stall the other workers. A read error other than EINTR or EAGAIN is treated as the end of the
  // stream.
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(*fd, buffer, sizeof buffer);
    if (n > 0) {
      into->append(buffer, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    CloseFd(fd);
    return false;
  }
}

// A write may take only part of the text, so the rest is offered again; an error gives up
// silently.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// In the worker: the battle of one seed, its own lines thrown away but for the end line.
[[noreturn]] void PlaySeed(Options options, const RunInputs& inputs, uint32_t seed, int endFd,
                           int errFd) {
  dup2(errFd, STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDOUT_FILENO);
  options.sweep = false;
  options.seed = seed;
  RunSummary summary;
  const int status = PlayRun(options, inputs, &summary);
  std::fflush(stdout);
  // Sent only after a completed run, so a failed worker leaves the end pipe empty.
  if (status == kExitRan) WriteAll(endFd, summary.endLine + "\n");
  std::fflush(stderr);
  // _exit skips the exit handlers and stdio buffers copied from the parent, which is why both
  // streams are flushed by hand. PlayRun has returned by now, so its temporary folder has been
  // cleaned up.
  _exit(status);
}

bool Start(const Options& options, const RunInputs& inputs, uint32_t seed, Worker* worker) {
  int endPipe[2], errPipe[2];
  if (pipe2(endPipe, O_CLOEXEC) != 0) return false;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(endPipe[0]);
    close(endPipe[1]);
    return false;
  }
  // Text still buffered at the fork would exist in both processes and could be written twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) PlaySeed(options, inputs, seed, endPipe[1], errPipe[1]);
  // The parent must drop its write ends: while one stays open, the pipe never reports its end and
  // the worker is never reaped. It also keeps later workers from inheriting them.
  close(endPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(endPipe[0]);
    close(errPipe[0]);
    return false;
  }
  fcntl(endPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
  *worker = Worker{pid, seed, endPipe[0], errPipe[0], "", ""};
  return true;
}

// The worker's standard error, each line led by its seed.
void PassOnErrors(const Worker& worker) {
  std::istringstream lines(worker.err);
  for (std::string line; std::getline(lines, line);)
    std::fprintf(stderr, "seed %u: %s\n", worker.seed, line.c_str());
}

// A worker killed by a signal has no exit code and counts as kExitFailed.
int ExitStatus(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : kExitFailed;
}

}  // namespace

// The line carries no seed, so the caller sets result->seed beforehand and it is kept. On failure
// the result is left untouched.
bool ReadEndLine(const std::string& line, SeedResult* result) {
  if (line.rfind("end ", 0) != 0) return false;
  SeedResult r;
  r.seed = result->seed;
  r.fields = line.substr(4);
  while (!r.fields.empty() && (r.fields.back() == '\n' || r.fields.back() == '\r'))
    r.fields.pop_back();
  if (!IntegerField(r.fields, "frames", &r.frames) || !IntegerField(r.fields, "coins", &r.coins) ||
      !IntegerField(r.fields, "lost", &r.lost) || !FieldValue(r.fields, "outcome", &r.outcome))
    return false;
  *result = r;
  return true;
}

std::string Median(std::vector<int64_t> values) {
  if (values.empty()) return "0";
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  if (values.size() % 2) return std::to_string(values[mid]);
  const int64_t sum = values[mid - 1] + values[mid];
  if (sum % 2 == 0) return std::to_string(sum / 2);
  // The sign is written separately because integer division drops it: a sum of -1 gives "-0.5",
  // where -1 / 2 would print as 0. A sum of 7 gives "3.5".
  return (sum < 0 ? "-" : "") + std::to_string((sum < 0 ? -sum : sum) / 2) + ".5";
}

std::string SeedLine(const SeedResult& result) {
  return "end seed=" + std::to_string(result.seed) + " " + result.fields;
}

std::string SweepLine(const Options& options, const std::vector<SeedResult>& results) {
  int victories = 0, defeats = 0, timeouts = 0;
  std::vector<int64_t> frames, coins, lost;
  for (const SeedResult& r : results) {
    victories += r.outcome == "victory";
    defeats += r.outcome == "defeat";
    timeouts += r.outcome == "timeout";
    frames.push_back(r.frames);
    coins.push_back(r.coins);
    lost.push_back(r.lost);
  }
  return "sweep stage=" + std::to_string(options.stage) +
         " hard=" + std::to_string(options.hardLevel) +
         " seeds=" + std::to_string(options.seedFirst) + ".." + std::to_string(options.seedLast) +
         " victories=" + std::to_string(victories) + " defeats=" + std::to_string(defeats) +
         " timeouts=" + std::to_string(timeouts) + " median_frames=" + Median(frames) +
         " median_coins=" + Median(coins) + " median_lost=" + Median(lost);
}

int SweepJobs(const Options& options) {
  // Counted in 64 bits, so a range over all 32-bit seeds does not wrap to 0.
  const int64_t seeds = int64_t(options.seedLast) - int64_t(options.seedFirst) + 1;
  int64_t jobs = options.jobs;
  // sysconf returns -1 when it cannot tell, which the max turns into one worker.
  if (jobs < 1) jobs = std::max<long>(1, sysconf(_SC_NPROCESSORS_ONLN));
  return int(std::max<int64_t>(1, std::min(jobs, seeds)));
}

int RunSweep(const Options& options, const RunInputs& inputs) {
  const int jobs = SweepJobs(options);
  std::vector<Worker> running;
  std::map<uint32_t, SeedResult> done;  // finished, not yet printed
  std::vector<SeedResult> results;      // printed, in seed order
  // Wider than a seed, so it can step past the largest 32-bit seed and end the loop.
  int64_t next = options.seedFirst;     // the next seed to start
  int64_t nextPrint = options.seedFirst;
  uint32_t failedSeed = 0;
  int failedStatus = kExitRan;

  for (;;) {
    while (failedStatus == kExitRan && next <= int64_t(options.seedLast) &&
           int(running.size()) < jobs) {
      Worker worker;
      if (!Start(options, inputs, uint32_t(next), &worker)) {
        std::fprintf(stderr, "kvsim: no worker could be started for seed %lld\n",
                     static_cast<long long>(next));
        failedSeed = uint32_t(next);
        failedStatus = kExitFailed;
        break;
      }
      running.push_back(worker);
      ++next;
    }
    // The normal way out: nothing runs, and nothing more may start because the seeds are used up
    // or one failed.
    if (running.empty()) break;

    std::vector<pollfd> fds;
    for (const Worker& w : running) {
      if (w.endFd >= 0) fds.push_back(pollfd{w.endFd, POLLIN, 0});
      if (w.errFd >= 0) fds.push_back(pollfd{w.errFd, POLLIN, 0});
    }
    if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    // Every worker is drained whatever poll reported; an idle pipe just returns at once.
    for (size_t i = 0; i < running.size();) {
      Worker& w = running[i];
      if (w.endFd >= 0) Drain(&w.endFd, &w.end);
      if (w.errFd >= 0) Drain(&w.errFd, &w.err);
      if (w.endFd >= 0 || w.errFd >= 0) {
        ++i;
        continue;
      }
      int waitStatus = 0;
      while (waitpid(w.pid, &waitStatus, 0) < 0 && errno == EINTR) {
      }
      PassOnErrors(w);
      SeedResult result;
      result.seed = w.seed;
      const int status = ExitStatus(waitStatus);
      if (status == kExitRan && ReadEndLine(w.end, &result)) {
        done[w.seed] = result;
      } else if (failedStatus == kExitRan || w.seed < failedSeed) {
        std::fprintf(stderr, "kvsim: seed %u: the battle ended with status %d\n", w.seed, status);
        failedSeed = w.seed;
        failedStatus = status == kExitRan ? kExitFailed : status;
      }
      // The next worker moves into slot i, so i is not advanced, and w must not be used after
      // this.
      running.erase(running.begin() + long(i));
    }
    // The lines of the seeds that follow in order, as soon as they are there.
    for (auto it = done.find(uint32_t(nextPrint)); it != done.end() && it->first == nextPrint;
         it = done.find(uint32_t(nextPrint))) {
      if (failedStatus != kExitRan && it->first > failedSeed) break;
      std::printf("%s\n", SeedLine(it->second).c_str());
      std::fflush(stdout);
      results.push_back(it->second);
      done.erase(it);
      ++nextPrint;
    }
  }
  if (failedStatus != kExitRan) return failedStatus;
  std::printf("%s\n", SweepLine(options, results).c_str());
  std::fflush(stdout);
  return kExitRan;
}

}  // namespace kvsim
