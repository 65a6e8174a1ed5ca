#pragma once
// Every log line while alive (the log sink is put back to the default at the end).

#include <string>
#include <vector>

namespace kv::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool contains(const std::string& fragment) const { return count(fragment) > 0; }
  // How many lines hold `fragment`.
  size_t count(const std::string& fragment) const;
  const std::vector<std::string>& lines() const { return m_lines; }

 private:
  std::vector<std::string> m_lines;
};

}  // namespace kv::test
