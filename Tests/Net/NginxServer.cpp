/*
 * Runs a private nginx for the tests and provides the small file and port helpers around it.
 * Starting creates a temporary folder, writes a configuration for a free port, spawns the process
 * and waits until the port accepts a connection. The process id is the shared state: it is
 * positive only while there is a child to stop, and each path that reaps the child resets it to
 * -1. Files are written straight into the served folder, so they can change while nginx runs, but
 * only after a start has created that folder.
 */
#include "NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

bool canConnect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A linear congruential generator, so the same size and seed give the same bytes on each run and
// tests can compare downloads with a locally made copy.
std::string patternBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps at 2^32, which is intended here. The byte is taken from the top 8
    // bits because the low bits of such a generator repeat after short cycles.
    state = state * 1664525u + 1013904223u;
    bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string makeTempFolder(const char* tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string("kv-") + tag + "-XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so after success the pattern itself is the name of
  // the new folder.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Binding to port 0 makes the system choose. The socket is closed again before returning, so
// another process can take the port in the meantime; callers need to be ready to retry. Returns 0
// on failure.
int pickFreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

std::string NginxServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void NginxServer::writeFile(const std::string& name, const std::string& bytes) const {
  writeText(m_folder + "/www/files/" + name, bytes);
}

void NginxServer::writeNewVersion(const std::string& name, const std::string& bytes) const {
  namespace fs = std::filesystem;
  const std::string path = m_folder + "/www/files/" + name;
  // The old date has to be read before the write replaces it, and the file must already exist,
  // since this call throws otherwise.
  const fs::file_time_type before = fs::last_write_time(path);
  writeFile(name, bytes);
  // Dates the new version one day before the old one. An old file of 10:00 on the 2nd gives 10:00
  // on the 1st, and a third version goes back another day, so the dates differ however quickly the
  // writes follow.
  fs::last_write_time(path, before - std::chrono::hours(24));
}

std::string NginxServer::accessLog() const { return readWholeFile(m_folder + "/access.log"); }

bool NginxServer::logContains(const std::string& text) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (accessLog().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool NginxServer::start() {
  if (access(kNginx, X_OK) != 0) {
    m_why = "nginx is not installed at /usr/sbin/nginx";
    return false;
  }
  m_folder = makeTempFolder("nginx");
  if (m_folder.empty()) {
    m_why = "no temporary folder";
    return false;
  }
  std::filesystem::create_directories(m_folder + "/www/files");
  std::filesystem::create_directories(m_folder + "/tmp");
  // The links show one set of files under several URL prefixes, so the locations can differ in
  // speed and headers while a file is written only once.
  for (const char* alias : {"slow", "dated", "dated-slow"}) {
    std::filesystem::create_directory_symlink(m_folder + "/www/files", m_folder + "/www/" + alias);
  }
  // The port may be taken between picking and listening; a few tries make that harmless.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (launch()) return true;
  }
  return false;
}

// One attempt with a newly picked port. On failure no child is left running and the reason is
// stored, so it can simply be called again in the same folder.
bool NginxServer::launch() {
  m_port = pickFreePort();
  const std::string& d = m_folder;
  // With daemon and master process off, the spawned process is the server itself, so its id is the
  // right one to signal and wait for. "/echo" passes the request on to "/ok" on the same server
  // because nginx reads the body when it proxies, and only then can the log show it.
  const std::string conf =
      "daemon off;\n"
      "master_process off;\n"
      "worker_processes 1;\n"
      "pid " +
      d +
      "/nginx.pid;\n"
      "error_log " +
      d +
      "/error.log warn;\n"
      "events { worker_connections 512; }\n"
      "http {\n"
      "  log_format korvane '$request_method $request_uri $status \"$http_range\" "
      "\"$request_body\" \"$http_if_range\"';\n"
      "  access_log " +
      d +
      "/access.log korvane;\n"
      "  client_body_temp_path " +
      d +
      "/tmp/body;\n"
      "  proxy_temp_path " +
      d +
      "/tmp/proxy;\n"
      "  fastcgi_temp_path " +
      d +
      "/tmp/fastcgi;\n"
      "  uwsgi_temp_path " +
      d +
      "/tmp/uwsgi;\n"
      "  scgi_temp_path " +
      d +
      "/tmp/scgi;\n"
      "  default_type application/octet-stream;\n"
      "  sendfile on;\n"
      "  server {\n"
      "    listen 127.0.0.1:" +
      std::to_string(m_port) +
      ";\n"
      "    root " +
      d +
      "/www;\n"
      "    disable_symlinks off;\n"
      "    location /slow/ { limit_rate 16k; }\n"
      "    location /dated/ { etag off; }\n"
      "    location /dated-slow/ { etag off; limit_rate 16k; }\n"
      "    location = /error500 { return 500; }\n"
      "    location = /loop { return 302 /loop; }\n"
      "    location = /redirect { return 302 /files/small.bin; }\n"
      "    location = /echo { proxy_pass http://127.0.0.1:" +
      std::to_string(m_port) +
      "/ok; }\n"
      "    location = /ok { return 200 \"ok\"; }\n"
      "  }\n"
      "}\n";
  writeText(d + "/nginx.conf", conf);
  // Clears the log of an earlier attempt, so that a failure message quotes only the present one.
  std::remove((d + "/error.log").c_str());

  const std::string confPath = d + "/nginx.conf";
  const std::string errorPath = d + "/error.log";
  std::string prefix = d + "/";
  // The array only points into the strings above, which therefore have to stay alive until the
  // spawn call returns.
  const char* argv[] = {"nginx", "-p", prefix.c_str(), "-c", confPath.c_str(), "-e", errorPath.c_str(), nullptr};
  if (posix_spawn(&m_pid, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    m_pid = -1;
    m_why = "cannot start nginx";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (canConnect(m_port)) return true;
    int status = 0;
    // Notices an early exit, for example when the port was taken, without waiting for the full 10
    // s. The child is reaped by this call, so its id is dropped at once: the system may give it to
    // another process.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      m_why = "nginx exited: " + readWholeFile(errorPath);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Here the child still runs but does not answer, so it has to be ended before the next attempt
  // overwrites its id.
  stop();
  m_why = "nginx did not answer on its port";
  return false;
}

// nginx goes first, because its logs and temporary files lie in the folder that is removed next.
NginxServer::~NginxServer() {
  stop();
  std::error_code ignored;
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

void NginxServer::stop() {
  // Makes a second call harmless. It also keeps 0 and -1 away from kill, which would take them as
  // a whole group of processes.
  if (m_pid <= 0) return;
  // nginx can take SIGTERM before its event loop is set up and then wait forever: give it a few
  // seconds to go, then kill it, so a test never hangs on the server's shut-down.
  kill(m_pid, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(m_pid, SIGKILL);
      // This wait may block, since SIGKILL cannot be ignored. It is needed to reap the child,
      // which would otherwise remain as a zombie.
      waitpid(m_pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  m_pid = -1;
}
