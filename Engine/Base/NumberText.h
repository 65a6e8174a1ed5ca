#pragma once
// Numbers as text for files we write (settings, map dictionaries): std::to_chars, so the text is
// locale-independent and the shortest form that reads back to the same value.

#include <charconv>
#include <string>

namespace kv {

template <class T>
std::string numberText(T value) {
  char buffer[64];  // room for any double or 64-bit integer
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace kv
