#pragma once
// A tiny HTTP peer on 127.0.0.1 that answers each connection with bytes given by the test: for
// replies no real server sends (lying lengths, unasked ranges, broken chunking) and for a server
// that accepts and then goes silent. It records every request head it reads.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedServer {
 public:
  struct Reply {
    std::string bytes;
    // Keep the connection open and silent after the bytes (a stalled server) instead of closing.
    bool stall = false;
  };

  ScriptedServer() = default;
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  ~ScriptedServer() { stop(); }

  // Connection i gets replies[i]; later connections get the last one. false when no port opens.
  bool start(std::vector<Reply> replies);
  void stop();

  int port() const { return m_port; }
  std::string url(const std::string& path) const;
  std::vector<std::string> requests() const;

 private:
  void serve();
  void answer(int fd, const Reply& reply);

  std::vector<Reply> m_replies;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_requests;
  std::vector<int> m_held;  // stalled connections, closed by stop()
};
