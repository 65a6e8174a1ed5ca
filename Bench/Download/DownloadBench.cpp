// Downloads one large file from nginx on loopback with the curl command line, then with the
// download manager to a file (shared thread and own thread) and to memory, and prints throughput
// against curl and the memory target's peak. Goals: at least 0.9x curl's throughput; the memory
// target's peak no more than the file size plus 16 MiB.
//
// Usage: bench_download [size in MiB, default 256]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "Net/DownloadPerform.h"
#include "Net/MoxDownload.h"
#include "Net/MoxDownloadNotice.h"
#include "NginxServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// kB figures from /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// Each run starts from the same state: no earlier output, no dirty pages waiting to be written.
void startClean(const std::string& folder) {
  std::filesystem::remove(folder + "/curl.bin");
  std::filesystem::remove(folder + "/target.bin");
  sync();
}

void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

class EndNotice : public MoxDownloadNotice {
 public:
  bool ended = false;
  bool ok = false;
  size_t size = 0;
  void downloadFinish(int) override { ended = ok = true; }
  void downloadError(int, int code) override {
    ended = true;
    std::fprintf(stderr, "download failed: %s\n", errorString(code).c_str());
  }
  void downloadCancel(int) override { ended = true; }
  void downloadData(int, const char*, size_t bytes) override { size = bytes; }
};

// Seconds for one download by the manager, or -1 on failure.
double timeTask(const std::function<int(EndNotice&)>& add, EndNotice& notice) {
  const auto start = Clock::now();
  if (add(notice) < 0) return -1;
  while (!notice.ended) {
    DownloadPerform::getInstance()->perform(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return notice.ok ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const long mib = argc > 1 ? std::atol(argv[1]) : 256;
  if (mib <= 0) {
    std::fprintf(stderr, "usage: bench_download [MiB > 0]\n");
    return 2;
  }
  const size_t size = static_cast<size_t>(mib) * 1024 * 1024;
  NginxServer nginx;
  if (!nginx.start()) {
    std::fprintf(stderr, "skipped: %s\n", nginx.why().c_str());
    return 0;
  }
  {
    // Written in pieces so the benchmark's own memory stays small before the memory download.
    std::ofstream out(nginx.folder() + "/www/files/big.bin", std::ios::binary);
    const std::string piece = patternBytes(1024 * 1024, 7);
    for (long i = 0; i < mib; ++i) out << piece;
  }
  const std::string url = nginx.url("/files/big.bin");
  const std::string target = nginx.folder() + "/target.bin";
  const double mb = static_cast<double>(size) / (1024.0 * 1024.0);

  // Best of three runs each, against the same file; every run starts clean.
  constexpr int kRuns = 3;
  auto best = [&](const std::function<double()>& run) {
    double fastest = -1;
    for (int i = 0; i < kRuns; ++i) {
      startClean(nginx.folder());
      const double seconds = run();
      if (seconds < 0) return -1.0;
      if (fastest < 0 || seconds < fastest) fastest = seconds;
    }
    return fastest;
  };
  auto timeCommand = [&](const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1.0;
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  const std::string curlFile = nginx.folder() + "/curl.bin";
  const std::string curlCommand = "curl -s -o '" + curlFile + "' '" + url + "'";
  const double curlSeconds = best([&] { return timeCommand(curlCommand); });
  // A finished file task is on the disk before it is renamed into place; `sync FILE` does the
  // same for curl's output, for the like-for-like figure.
  const double curlSyncSeconds = best([&] { return timeCommand(curlCommand + " && sync '" + curlFile + "'"); });
  if (curlSeconds < 0 || curlSyncSeconds < 0) {
    std::fprintf(stderr, "curl failed\n");
    return 1;
  }
  std::printf("%lld MiB from nginx on loopback, best of %d runs\n", static_cast<long long>(mib), kRuns);
  std::printf("curl -o                   %8.1f MiB/s\n", mb / curlSeconds);
  std::printf("curl -o, then sync FILE   %8.1f MiB/s\n", mb / curlSyncSeconds);

  if (!MoxDownload::initNet()) return 1;
  int failures = 0;
  auto report = [&](const char* what, double seconds, double reference, const char* against) {
    const double ratio = reference / seconds;
    std::printf("%-25s %8.1f MiB/s  %.2fx %s  %s\n", what, mb / seconds, ratio, against,
                ratio >= 0.9 ? "goal met" : "GOAL MISSED (0.9x)");
    failures += ratio < 0.9;
  };
  for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
    const double seconds = best([&] {
      EndNotice notice;
      return timeTask([&](EndNotice& n) { return MoxDownload::addTask2File(url, target, &n, mode); }, notice);
    });
    if (seconds < 0) return 1;
    const std::string what = "file, mode " + std::to_string(mode);
    report(what.c_str(), seconds, curlSeconds, "curl -o");
    report("", seconds, curlSyncSeconds, "curl -o + sync");
  }

  const double memorySeconds = best([&] {
    EndNotice notice;
    return timeTask([&](EndNotice& n) { return MoxDownload::addTask2Mem(url, &n, MoxThreadMulti, size); }, notice);
  });
  if (memorySeconds < 0) return 1;
  report("memory, mode 0", memorySeconds, curlSeconds, "curl -o");

  startClean(nginx.folder());
  resetPeakMemory();
  const long before = statusKb("VmRSS");
  EndNotice notice;
  const double seconds = timeTask([&](EndNotice& n) { return MoxDownload::addTask2Mem(url, &n, MoxThreadMulti, size); }, notice);
  const long peak = statusKb("VmHWM");
  if (seconds < 0 || notice.size != size) return 1;
  const double extraMib = (static_cast<double>(peak - before) / 1024.0) - mb;
  std::printf("memory target peak        %8.1f MiB over the file size  %s\n", extraMib,
              extraMib <= 16 ? "goal met" : "GOAL MISSED (16 MiB)");
  failures += extraMib > 16;
  MoxDownload::closeNet();
  return failures == 0 ? 0 : 3;
}
