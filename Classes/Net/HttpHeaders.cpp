#include "Net/HttpHeaders.h"

#include <charconv>
#include <cctype>

namespace {

// prefix must be given in lower case, because only text is folded.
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

// A non-negative decimal at the front of text, which is consumed; -1 when there is none or it
// does not fit.
int64_t takeNumber(std::string_view& text) {
  int64_t value = -1;
  // from_chars accepts a minus sign, so "-5" parses and is turned away by the value < 0 test; a
  // leading blank or '+' is an error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value < 0) return -1;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

bool take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

bool parseContentRange(std::string_view line, ContentRange& range) {
  constexpr std::string_view kName = "content-range:";
  if (!startsWithNoCase(line, kName)) return false;
  line.remove_prefix(kName.size());
  skipBlanks(line);
  constexpr std::string_view kUnit = "bytes";
  if (!startsWithNoCase(line, kUnit)) return false;
  line.remove_prefix(kUnit.size());
  if (line.empty() || (line.front() != ' ' && line.front() != '\t')) return false;
  skipBlanks(line);
  ContentRange parsed;
  parsed.first = takeNumber(line);
  if (parsed.first < 0 || !take(line, '-')) return false;
  parsed.last = takeNumber(line);
  // A missing last number arrives as -1, which is below any accepted first, so one comparison
  // covers both faults.
  if (parsed.last < parsed.first || !take(line, '/')) return false;
  if (!take(line, '*')) {
    parsed.complete = takeNumber(line);
    // Positions count from 0: "0-99/100" passes, "0-99/99" does not.
    if (parsed.complete <= parsed.last) return false;
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  skipBlanks(line);
  if (!line.empty()) return false;
  range = parsed;
  return true;
}

bool isHeaderBlockEnd(std::string_view line) { return line == "\r\n" || line == "\n"; }

bool isStatusLine(std::string_view line) { return line.substr(0, 5) == "HTTP/"; }

bool headerValue(std::string_view line, std::string_view name, std::string_view& value) {
  if (!startsWithNoCase(line, name)) return false;
  line.remove_prefix(name.size());
  if (!take(line, ':')) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  skipBlanks(line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  value = line;
  return true;
}

bool isIfRangeValidator(std::string_view text) {
  if (text.empty() || text.size() > kMaxValidatorLength) return false;
  auto visible = [](char c) { return c > 0x20 && c < 0x7f; };
  if (text.front() == '"') {
    if (text.size() < 2 || text.back() != '"') return false;
    for (char c : text.substr(1, text.size() - 2)) {
      if (!visible(c) || c == '"') return false;
    }
    return true;
  }
  // A date: its first and last characters are visible, so a stored value keeps its exact form.
  if (!visible(text.front()) || !visible(text.back())) return false;
  for (char c : text) {
    if ((!visible(c) && c != ' ') || c == '"') return false;
  }
  return true;
}

std::string pickIfRangeValidator(std::string_view etag, std::string_view lastModified) {
  if (!etag.empty() && etag.front() == '"' && isIfRangeValidator(etag)) return std::string(etag);
  if (!lastModified.empty() && lastModified.front() != '"' && isIfRangeValidator(lastModified)) {
    return std::string(lastModified);
  }
  return {};
}
