#pragma once
// Walking UTF-8 text that came from outside (text tables, scripts, downloads) without trusting it.
//
// A well-formed sequence is one code point. Anything else — a stray continuation byte, a lead
// byte without its continuation bytes, an overlong form, a surrogate, a value above U+10FFFF — is
// taken one byte at a time and decodes to U+FFFD. So stepping never splits a valid code point,
// always moves forward, and never reads past the end.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kv {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Bytes taken by the code point starting at `pos` (1 for a malformed byte, 0 at or past the end).
size_t utf8SequenceLength(std::string_view text, size_t pos);

// Decodes the code point at `pos` and moves `pos` past it. At the end: returns 0, `pos` unchanged.
uint32_t utf8Decode(std::string_view text, size_t& pos);

}  // namespace kv
