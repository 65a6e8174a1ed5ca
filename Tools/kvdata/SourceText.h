#pragma once
// How kvdata's sources write what plain text cannot hold: bytes that are not UTF-8, and floats that
// are not numbers. Both forms are what `dump` writes, so every text and float a file can hold
// builds back to the same bytes.
//
// Texts: a backslash starts an escape: "\\" is a backslash, "\xHH" the byte of two hex digits HH;
// any other backslash is an error. The dump escapes only what needs it: backslashes, bytes that are
// not part of a well-formed UTF-8 character and, in the words of the script form, the bytes that
// would end or break the word (control characters, space, '#').
//
// Floats: a number, or the text "0x" and 8 hex digits, the float's bits. The dump writes that form
// only for the NaNs and infinities, which no number can spell.

#include <string>
#include <string_view>

enum class TextForm {
  Json,  // inside a JSON string, which escapes control characters itself
  Word,  // a value of the script form, a word of its own
};

std::string escapeText(std::string_view bytes, TextForm form);
// False, with the problem, for a backslash that starts no escape.
bool unescapeText(std::string_view text, std::string& bytes, std::string& problem);

// True when text is the bits form; the float is then in value.
bool parseFloatBits(std::string_view text, float& value);
std::string formatFloatBits(float value);
