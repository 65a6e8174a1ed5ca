#include "Net/HttpHeaders.h"

#include <charconv>
#include <cctype>

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void skipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

}  // namespace

int64_t parseContentRangeStart(std::string_view line) {
  constexpr std::string_view kName = "content-range:";
  if (!startsWithNoCase(line, kName)) return -1;
  line.remove_prefix(kName.size());
  skipBlanks(line);
  constexpr std::string_view kUnit = "bytes";
  if (!startsWithNoCase(line, kUnit)) return -1;
  line.remove_prefix(kUnit.size());
  if (line.empty() || (line.front() != ' ' && line.front() != '\t')) return -1;
  skipBlanks(line);
  int64_t first = -1;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), first);
  if (error != std::errc() || first < 0) return -1;
  if (end == line.data() + line.size() || *end != '-') return -1;
  return first;
}

bool isHeaderBlockEnd(std::string_view line) { return line == "\r\n" || line == "\n"; }

bool isStatusLine(std::string_view line) { return line.substr(0, 5) == "HTTP/"; }
