/*
 * Formats numbers into a console variable's text and parses them back with the C library, afresh
 * at each reading, since only the text is kept.
 */
#include "Console/ConsoleValue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ConsoleLib {

void ConsoleValue::Set(int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  m_text = buffer;
}

void ConsoleValue::Set(float value) {
  // FLT_MAX prints 39 digits, six decimals and a sign: 48 characters at most.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  m_text = buffer;
}

int ConsoleValue::GetInt() const {
  const char* begin = m_text.c_str();
  char* end = nullptr;
  // strtol leaves errno alone on success, so an ERANGE from earlier would reject a good number.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // Where long has 64 bits, 2147483648 parses without ERANGE and only the range tests catch it.
  if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return kNoInt;
  return static_cast<int>(value);
}

float ConsoleValue::GetFloat() const {
  const char* begin = m_text.c_str();
  char* end = nullptr;
  const float value = std::strtof(begin, &end);
  if (end == begin) return kNoFloat;
  return value;
}

}  // namespace ConsoleLib
