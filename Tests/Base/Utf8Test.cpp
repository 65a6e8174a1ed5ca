/*
 * Checks the UTF-8 helpers on strings given as raw bytes. The first test walks each string step by
 * step, comparing the decoded codes and the reported lengths with each other and with the verdict
 * on the whole string. The second cuts strings at a byte limit and expects the cut to fall between
 * such steps. Both rest on one rule: a byte that starts no well-formed character is a step of its
 * own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Utf8.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string text;
  // A malformed byte yields 0xFFFD by itself, so a character cut after three of its four bytes
  // gives three of them.
  std::vector<uint32_t> codes;  // what stepping through the text yields
  bool valid;
};

TEST(Utf8, DecodesWellFormedAndReplacesEveryMalformedByte) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\x82"
  // directly followed by "a" would be read as one escape.
  const DecodeCase cases[] = {
      {"ascii", "a1 ", {'a', '1', ' '}, true},
      {"two, three, four bytes",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       {0xE9, 0x20AC, 0x1F600},
       true},
      {"stray continuation",
       "\x80"
       "a",
       {0xFFFD, 'a'},
       false},
      {"lead without its continuation",
       "\xE2\x82"
       "a",
       {0xFFFD, 0xFFFD, 'a'},
       false},
      {"truncated at the end", "a\xF0\x9F\x98", {'a', 0xFFFD, 0xFFFD, 0xFFFD}, false},
      {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}, false},
      {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
      {"a replacement character itself", "\xEF\xBF\xBD", {0xFFFD}, true},
      {"invalid lead bytes", "\xFF\xFE", {0xFFFD, 0xFFFD}, false},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> got;
    size_t pos = 0;
    bool wellFormed = true;
    while (pos < c.text.size()) {
      const size_t before = pos;
      const size_t length = kv::utf8SequenceLength(c.text, pos);
      const size_t wellFormedLength = kv::utf8WellFormedLength(c.text, pos);
      EXPECT_TRUE(wellFormedLength == length || wellFormedLength == 0);
      // The decoded code cannot tell bad input, as 0xFFFD may also be genuinely present in the
      // text; only a well-formed length of 0 marks a bad step.
      wellFormed = wellFormed && wellFormedLength != 0;
      got.push_back(kv::utf8Decode(c.text, pos));
      EXPECT_EQ(pos - before, length) << "length and decoding agree";
      ASSERT_GT(pos, before) << "always moves forward";
    }
    EXPECT_EQ(got, c.codes);
    EXPECT_EQ(kv::isValidUtf8(c.text), c.valid);
    EXPECT_EQ(wellFormed, c.valid) << "valid means every step is well-formed";
  }
  // At or past the end, decoding gives 0 and leaves the position alone, so callers must check the
  // bound themselves or loop forever.
  size_t end = 3;
  EXPECT_EQ(kv::utf8Decode("abc", end), 0u);
  EXPECT_EQ(end, 3u);
  EXPECT_EQ(kv::utf8SequenceLength("abc", 7), 0u);
  EXPECT_EQ(kv::utf8WellFormedLength("abc", 3), 0u);
  EXPECT_TRUE(kv::isValidUtf8(""));
}

TEST(Utf8, APrefixEndsBetweenSteps) {
  const struct {
    std::string text;
    size_t maxBytes;
    // The longest run of whole steps within maxBytes. In "ab\xC3\xA9" steps end at 1, 2 and 4, so
    // a limit of 3 gives 2.
    size_t expected;
  } cases[] = {
      {"abc", 5, 3},  // fits whole
      {"abc", 0, 0},
      {"ab\xC3\xA9", 3, 2},          // inside a two-byte character
      {"ab\xC3\xA9", 4, 4},          // right after it
      {"a\xF0\x9F\x98\x80z", 4, 1},  // inside a four-byte character
      {"a\xF0\x9F\x98\x80z", 5, 5},
      {"ab\x80\x80\x80", 4, 4},  // stray continuation bytes are steps of their own
      {"\xE2\x82"
       "abc",
       3, 3},  // so is a lead byte that starts no character
  };
  for (const auto& c : cases)
    EXPECT_EQ(kv::utf8PrefixLength(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
}

}  // namespace
