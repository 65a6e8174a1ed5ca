#pragma once
// UTF-8 text that came from outside (text tables, scripts, downloads, text input, data files),
// walked without trusting it. The one place that knows the encoding: labels step through it, text
// input checks it, the data writer and the notice cut it.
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

// Bytes of the well-formed sequence starting at `pos`; 0 when the byte there starts none (or at
// or past the end).
size_t utf8WellFormedLength(std::string_view text, size_t pos);

// Bytes taken by the code point starting at `pos` (1 for a malformed byte, 0 at or past the end).
size_t utf8SequenceLength(std::string_view text, size_t pos);

// Decodes the code point at `pos` and moves `pos` past it. At the end: returns 0, `pos` unchanged.
uint32_t utf8Decode(std::string_view text, size_t& pos);

// True when the whole text is well-formed (strict: no overlong forms, surrogates or code points
// past U+10FFFF).
bool isValidUtf8(std::string_view text);

// The longest prefix of at most maxBytes that ends between two steps, so a cut there never leaves
// half a well-formed character behind (a malformed byte is a step of its own).
size_t utf8PrefixLength(std::string_view text, size_t maxBytes);

}  // namespace kv
