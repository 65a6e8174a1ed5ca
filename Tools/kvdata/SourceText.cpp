/*
 * Converts bytes to escaped source text and back, and floats to and from their bit pattern.
 * escapeText advances by whole UTF-8 characters and unescapeText reverses it; the functions share
 * no state.
 */
#include "SourceText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Base/Utf8.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendByte(std::string& out, uint8_t byte) {
  char buffer[5];
  // Four characters and the terminating NUL fill the buffer exactly.
  std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
  out += buffer;
}

bool breaksAWord(uint8_t c) { return c <= ' ' || c == 0x7F || c == '#'; }

}  // namespace

std::string escapeText(std::string_view bytes, TextForm form) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t length = kv::utf8WellFormedLength(bytes, pos);
    const uint8_t c = static_cast<uint8_t>(bytes[pos]);
    // A malformed byte is escaped alone and the scan resumes at the next one. In the Word form "a
    // b" becomes "a\x20b".
    if (length == 0 || (form == TextForm::Word && breaksAWord(c))) {
      appendByte(out, c);
      ++pos;
    } else if (c == '\\') {
      out += "\\\\";
      ++pos;
    } else {
      out.append(bytes.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

bool unescapeText(std::string_view text, std::string& bytes, std::string& problem) {
  bytes.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      bytes += '\\';
      // Both digits must lie inside the text: "\x41" gives 'A', while "\x4" falls through to the
      // error.
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) >= 0 &&
               hexValue(text[i + 3]) >= 0) {
      bytes += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
      i += 3;
    } else {
      problem = "a backslash starts \"\\\\\" (a backslash) or \"\\xHH\" (a byte), at byte " +
                std::to_string(i);
      return false;
    }
  }
  return true;
}

bool parseFloatBits(std::string_view text, float& value) {
  if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  uint32_t bits = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return false;
    // Eight digits of four bits fill the 32 bits exactly, so none is shifted out. value is written
    // only after all digits pass.
    bits = bits << 4 | static_cast<uint32_t>(digit);
  }
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

std::string formatFloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char buffer[11];
  std::snprintf(buffer, sizeof buffer, "0x%08X", bits);
  return buffer;
}
