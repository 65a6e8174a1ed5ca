/*
 * Keeps properties in a flat list searched from the front, so lookups are linear and set leaves at
 * most one entry per name. The numeric getters pass what find returns to the free parsers, which
 * hold the rules for bad text.
 */
#include "Tmx/TmxProperties.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kv {

void TmxProperties::set(std::string name, std::string value, std::string type) {
  for (TmxProperty& p : m_items) {
    if (p.name == name) {
      // A repeated name keeps its first place in the list.
      p.value = std::move(value);
      p.type = std::move(type);
      return;
    }
  }
  // The braces follow the struct's field order, which differs from the parameter order.
  m_items.push_back({std::move(name), std::move(type), std::move(value)});
}

const std::string* TmxProperties::find(std::string_view name) const {
  for (const TmxProperty& p : m_items) {
    if (p.name == name) return &p.value;
  }
  return nullptr;
}

std::string TmxProperties::valueOr(std::string_view name, std::string_view fallback) const {
  const std::string* v = find(name);
  return v ? *v : std::string(fallback);
}

std::optional<int> TmxProperties::intValue(std::string_view name) const {
  const std::string* v = find(name);
  return v ? parseLeadingInt(*v) : std::nullopt;
}

std::optional<float> TmxProperties::floatValue(std::string_view name) const {
  const std::string* v = find(name);
  return v ? parseLeadingFloat(*v) : std::nullopt;
}

std::optional<int> parseLeadingInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string s(text);  // strtol needs a terminated string
  // strtol never clears errno, so a stale ERANGE would reject a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str()) return 0;  // no digits: atoi gives 0
  // Where long has 64 bits, 3000000000 parses without ERANGE, hence the int limits.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> parseLeadingFloat(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string s(text);
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return 0.0f;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace kv
