/*
 * Records log lines by standing in as the log sink, with texts and levels in two vectors that
 * share an index. Each capture puts back the sink it replaced, so nested captures must end in
 * reverse order.
 */
#include "LogCapture.h"

#include "Base/Log.h"

namespace kv::test {

LogCapture::LogCapture() {
  m_previous = setLogSink([this](LogLevel level, const std::string& line) {
    m_lines.push_back(line);
    m_levels.push_back(level);
  });
}

LogCapture::~LogCapture() { setLogSink(std::move(m_previous)); }

// Counts lines, not occurrences: "ab" in the line "abab" adds one.
size_t LogCapture::count(const std::string& fragment) const {
  size_t n = 0;
  for (const std::string& line : m_lines) n += line.find(fragment) != std::string::npos;
  return n;
}

std::vector<std::string> LogCapture::linesAt(LogLevel level) const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_levels[i] == level) lines.push_back(m_lines[i]);
  return lines;
}

bool LogCapture::containsAt(LogLevel level, const std::string& fragment) const {
  for (const std::string& line : linesAt(level))
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace kv::test
