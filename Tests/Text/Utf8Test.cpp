/*
 * Steps through short byte strings with utf8Decode and compares the code points with a table. At
 * each step utf8SequenceLength must predict how far the position moves. A malformed byte costs one
 * step and yields U+FFFD, so a bad sequence of three bytes gives three of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Text/Utf8.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string text;
  std::vector<uint32_t> codes;  // what stepping through the text yields
};

TEST(Utf8, DecodesWellFormedAndReplacesEveryMalformedByte) {
  const DecodeCase cases[] = {
      {"ascii", "a1 ", {'a', '1', ' '}},
      {"two, three, four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
      {"stray continuation", "\x80" "a", {0xFFFD, 'a'}},
      {"lead without its continuation", "\xE2\x82" "a", {0xFFFD, 0xFFFD, 'a'}},
      {"truncated at the end", "a\xF0\x9F\x98", {'a', 0xFFFD, 0xFFFD, 0xFFFD}},
      {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"invalid lead bytes", "\xFF\xFE", {0xFFFD, 0xFFFD}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> got;
    size_t pos = 0;
    while (pos < c.text.size()) {
      const size_t before = pos;
      // Asked before decoding, because utf8Decode moves pos.
      const size_t length = kv::utf8SequenceLength(c.text, pos);
      got.push_back(kv::utf8Decode(c.text, pos));
      EXPECT_EQ(pos - before, length) << "length and decoding agree";
      ASSERT_GT(pos, before) << "always moves forward";
    }
    EXPECT_EQ(got, c.codes);
  }
  // At the end of the text decoding returns 0 and leaves the position alone; past the end the
  // length is 0.
  size_t end = 3;
  EXPECT_EQ(kv::utf8Decode("abc", end), 0u);
  EXPECT_EQ(end, 3u);
  EXPECT_EQ(kv::utf8SequenceLength("abc", 7), 0u);
}

}  // namespace
