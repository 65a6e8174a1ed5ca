/*
 * Converts between bytes and padded Base64 text, four characters for every three bytes. Decoding
 * skips whitespace anywhere but otherwise is strict: a foreign character, misplaced padding or an
 * incomplete last group gives nullopt and no partial result. Encoding writes one unbroken line.
 */
#include "Base/Base64.h"

namespace kv {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for alphabet characters, -1 for anything else.
int sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  // Enough for any valid input, since whitespace and padding only make the result shorter.
  out.reserve(text.size() / 4 * 3);
  int group[4];
  int filled = 0;
  int padding = 0;
  for (unsigned char c : text) {
    if (isSpace(c)) continue;
    if (padding > 0 && c != '=') return std::nullopt;  // data after padding
    if (c == '=') {
      // Padding may only fill the last one or two places of a group.
      if (filled < 2) return std::nullopt;
      ++padding;
      // Padding takes up places in the group too, so a group may end here. After that filled is 0,
      // and a further '=' is refused by the test above.
      if (++filled == 4) {
        out.push_back(static_cast<uint8_t>(group[0] << 2 | group[1] >> 4));
        // With two padding characters group[2] was not set for this group, so it is read only when
        // there is one. "TQ==" (19, 16) gives the byte 77; "TWE=" (19, 22, 4) gives 77 and 97.
        if (padding == 1) out.push_back(static_cast<uint8_t>((group[1] & 15) << 4 | group[2] >> 2));
        filled = 0;
      }
      continue;
    }
    int v = sextet(c);
    if (v < 0) return std::nullopt;
    group[filled++] = v;
    if (filled == 4) {
      // "TWFu" is 19, 22, 5, 46 and becomes 77, 97, 110, the bytes of "Man".
      out.push_back(static_cast<uint8_t>(group[0] << 2 | group[1] >> 4));
      out.push_back(static_cast<uint8_t>((group[1] & 15) << 4 | group[2] >> 2));
      out.push_back(static_cast<uint8_t>((group[2] & 3) << 6 | group[3]));
      filled = 0;
    }
  }
  if (filled != 0) return std::nullopt;  // truncated group
  return out;
}

std::string encodeBase64(const uint8_t* data, size_t size) {
  std::string out;
  // The exact output length: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (size - i == 1) {
    // The missing bytes count as zero bits. A single 77 gives the indexes 19 and 16, so "TQ==".
    uint32_t v = uint32_t(data[i]) << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace kv
