/*
 * Walks UTF-8 text by byte offset and keeps no state between calls. One strict decoder does the
 * checking and reports a malformed sequence as length 0. The public functions differ in what they
 * make of that 0: they pass it on, step over a single byte, substitute the replacement character
 * or reject the whole text.
 */
#include "Base/Utf8.h"

namespace kv {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length and value of the sequence at pos; length 0 when it is malformed.
size_t decodeSequence(std::string_view text, size_t pos, uint32_t* value) {
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  size_t length;
  uint32_t cp;
  uint32_t minimum;
  if (lead < 0x80) {
    *value = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    // Reached by a stray continuation byte (0x80 to 0xBF) and by 0xF8 and above.
    return 0;
  }
  // Callers have checked pos < text.size(), so this subtraction cannot wrap.
  if (text.size() - pos < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(c)) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The minimum catches overlong forms: C1 BF decodes to 0x7F, below 0x80, so it is refused.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *value = cp;
  return length;
}

}  // namespace

size_t utf8WellFormedLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  uint32_t value;
  return decodeSequence(text, pos, &value);
}

size_t utf8SequenceLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  const size_t length = utf8WellFormedLength(text, pos);
  return length == 0 ? 1 : length;
}

uint32_t utf8Decode(std::string_view text, size_t& pos) {
  if (pos >= text.size()) return 0;
  uint32_t value;
  const size_t length = decodeSequence(text, pos, &value);
  if (length == 0) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

bool isValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = utf8WellFormedLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

size_t utf8PrefixLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  // Stepped from the start: only there is it certain where the characters begin.
  size_t end = 0;
  // With the bytes 61 C3 A9 and maxBytes 2, end reaches 1; the next step would make it 3, so the
  // result is 1.
  for (size_t step; (step = utf8SequenceLength(text, end)) != 0 && end + step <= maxBytes;)
    end += step;
  return end;
}

}  // namespace kv
