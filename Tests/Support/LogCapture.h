#pragma once
// Every log line while alive; the sink that was there before is put back at the end.
//
// Test programs fail the running test on any error or assertion line it did not ask for (see
// Tests/TestMain.cpp). A test that provokes such lines on purpose says so by holding a capture
// while it does, and usually checks what was logged.

#include <string>
#include <vector>

#include "Base/Log.h"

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
  // The lines logged at `level`, in order.
  std::vector<std::string> linesAt(LogLevel level) const;
  bool containsAt(LogLevel level, const std::string& fragment) const;

 private:
  std::vector<std::string> m_lines;
  std::vector<LogLevel> m_levels;  // of each line
  LogSink m_previous;
};

}  // namespace kv::test
