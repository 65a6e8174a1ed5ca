#include "LogCapture.h"

#include "Base/Log.h"

namespace kv::test {

LogCapture::LogCapture() {
  setLogSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(nullptr); }

size_t LogCapture::count(const std::string& fragment) const {
  size_t n = 0;
  for (const std::string& line : m_lines) n += line.find(fragment) != std::string::npos;
  return n;
}

}  // namespace kv::test
