/*
 * A single background thread takes connections one after another, reads the request head, sends
 * the scripted bytes, then closes the socket or parks it. start() opens the port before the thread
 * exists, so port() and url() are usable as soon as it returns true. stop() raises a flag that the
 * thread's polling loops check, joins it, and only then closes the sockets they shared.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

bool ScriptedServer::start(std::vector<Reply> replies) {
  m_replies = std::move(replies);
  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  if (m_listener < 0) return false;
  int yes = 1;
  setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the address is left at 0, so the system picks a free one and getsockname reads it
  // back.
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_listener, 16) != 0 ||
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(m_listener);
    m_listener = -1;
    return false;
  }
  m_port = ntohs(address.sin_port);
  m_thread = std::thread(&ScriptedServer::serve, this);
  return true;
}

// The join comes first because the thread still uses the listener and m_held until it ends. The
// destructor calls this again after an explicit stop, and then finds nothing left to close.
void ScriptedServer::stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
  m_listener = -1;
  for (int fd : m_held) close(fd);
  m_held.clear();
}

std::string ScriptedServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> ScriptedServer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

void ScriptedServer::serve() {
  size_t served = 0;
  while (!m_stop) {
    pollfd listener{m_listener, POLLIN, 0};
    // The 20 ms limit lets the loop notice m_stop even when no client connects.
    if (poll(&listener, 1, 20) <= 0) continue;
    const int fd = accept(m_listener, nullptr, nullptr);
    if (fd < 0) continue;
    // With two replies, connections 0, 1, 2 get replies 0, 1, 1. An empty script sends nothing and
    // closes.
    const Reply& reply = m_replies.empty() ? Reply{} : m_replies[std::min(served, m_replies.size() - 1)];
    ++served;
    answer(fd, reply);
  }
}

void ScriptedServer::answer(int fd, const Reply& reply) {
  // Read the request head (a body, if any, is left unread: no reply here depends on it).
  std::string head;
  while (!m_stop && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    pollfd client{fd, POLLIN, 0};
    if (poll(&client, 1, 20) <= 0) continue;
    char chunk[4096];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    head.append(chunk, static_cast<size_t>(n));
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(head);
  }
  size_t sent = 0;
  while (!m_stop && sent < reply.bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that hung
    // up into an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  if (reply.stall) {
    m_held.push_back(fd);  // only this thread and stop() (after the join) touch it
    return;
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}
