/*
 * Checks a little-endian byte reader against hand-written buffers and a bounded writer against its
 * limits, then feeds the writer's output to the reader. Both sides carry a sticky failed state:
 * after the first read or write that does not fit, later calls move nothing, and reads give zero
 * or an empty string. The bytes carry no field tags, so reads must repeat the order and the widths
 * of the writes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(FileDataReader, LittleEndianFieldsAtAnyOffset) {
  // After the leading 0xAA, 78 56 34 12 is the int 0x12345678, FE FF the short -2 and 00 00 C0 3F
  // the float 1.5 (bits 0x3FC00000). The odd start puts the int at an unaligned address.
  const uint8_t data[] = {0xAA, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x80};
  FileDataReader r(data, sizeof data);
  EXPECT_EQ(r.readByte(), 0xAA);
  EXPECT_EQ(r.readInt(), 0x12345678);  // at offset 1
  EXPECT_EQ(r.readShort(), -2);
  EXPECT_EQ(r.readFloat(), 1.5f);
  EXPECT_EQ(r.readByte(), 0x80);
  EXPECT_TRUE(r.isEndOfFile());
  EXPECT_FALSE(r.failed());
}

TEST(FileDataReader, ReadPastTheLimitGivesZeroAndStaysFailed) {
  const uint8_t data[] = {1, 2, 3, 4, 5, 6};
  // The limit stands in for the trailer: bytes 4 and 5 must never be read.
  FileDataReader r(data, 4);
  EXPECT_EQ(r.readShort(), 0x0201);
  // Two of the four readable bytes are used, so a 4-byte int does not fit. The failed read
  // consumes nothing, which is why the position is still 2 at the end.
  EXPECT_EQ(r.readInt(), 0);
  EXPECT_TRUE(r.failed());
  EXPECT_NE(r.error().find("truncated"), std::string::npos);
  // Sticky: even a read that would fit now gives zero.
  EXPECT_EQ(r.readByte(), 0);
  EXPECT_EQ(r.readString(1), "");
  EXPECT_EQ(r.position(), 2u);
}

TEST(FileDataReader, FixedWidthText) {
  struct Case {
    const char* name;
    std::string bytes;
    int width;
    std::string text;
    size_t position;
    bool failed;
  };
  // A successful read moves on by the whole width, wherever the NUL stands, while a failed one
  // stays at 0. Strings with an inner NUL need an explicit length: the plain literal "abc\0" turns
  // into just three bytes, which is enough for the width 0 case.
  const Case cases[] = {
      {"abc and 29 NULs", std::string("abc") + std::string(29, '\0') + "next", 32, "abc", 32, false},
      {"width 0 is empty and stays put", "abc\0", 0, "", 0, false},
      {"no NUL in the field stops at its end", "abcdefgh", 4, "abcd", 4, false},
      {"NUL right at the start", std::string("\0xyz", 4), 4, "", 4, false},
      {"field longer than the buffer", "abc", 8, "", 0, true},
      {"negative width", "abc", -1, "", 0, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data = bytesOf(c.bytes);
    FileDataReader r(data.data(), data.size());
    EXPECT_EQ(r.readString(c.width), c.text) << c.name;
    EXPECT_EQ(r.position(), c.position) << c.name;
    EXPECT_EQ(r.failed(), c.failed) << c.name;
  }
}

TEST(FileDataReader, ScrambledTextUnmasksEveryCharacter) {
  // The zeros are stored unmasked. The text ends at the raw NUL, so the mask must not be applied
  // before looking for it.
  const uint8_t data[] = {'A' ^ 0xA7, 'b' ^ 0xA7, 0, 0};
  FileDataReader r(data, sizeof data);
  EXPECT_EQ(r.readStringEncode(4, 0xA7), "Ab");
}

TEST(FileDataReader, LinesKeepCarriageReturnAndConsumeLineFeed) {
  std::vector<uint8_t> data = bytesOf("ab\r\ncd");
  FileDataReader r(data.data(), data.size());
  EXPECT_EQ(r.readLine(), "ab\r");
  // The last line has no line feed and ends with the data. Reading again at the end gives an empty
  // line without setting the failed state.
  EXPECT_EQ(r.readLine(), "cd");
  EXPECT_TRUE(r.isEndOfFile());
  EXPECT_EQ(r.readLine(), "");
  EXPECT_FALSE(r.failed());
}

TEST(FileDataReader, CountsAreCheckedAgainstWhatIsLeft) {
  struct Case {
    int32_t count;
    size_t elementSize;
    size_t bytesAfter;
    bool ok;
  };
  // A count passes when count times element size fits in the bytes left: 3 x 4 fits in 12, 4 x 4
  // does not. Elements of size 0 need no room, so the check must not divide by the size.
  const Case cases[] = {
      {0, 4, 0, true},         {3, 4, 12, true},  {4, 4, 12, false},        {-1, 4, 100, false},
      {INT32_MAX, 1, 64, false}, {INT32_MAX, 1u << 30, 8, false}, {2, 0, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data;
    FileDataWriter w(data, 1 << 20);
    w.writeInt(c.count);
    data.resize(data.size() + c.bytesAfter);
    FileDataReader r(data.data(), data.size());
    int count = r.readCount(c.elementSize);
    EXPECT_EQ(!r.failed(), c.ok) << "count " << c.count << " of " << c.elementSize << "-byte elements in "
                                 << c.bytesAfter << " bytes";
    EXPECT_EQ(count, c.ok ? c.count : 0);
  }
}

TEST(FileDataWriter, StringsStayInsideTheirField) {
  struct Case {
    std::string text;
    int width;
    std::string stored;  // the bytes before the NUL
  };
  // For the accented case, width 4 leaves 3 bytes for text: 'a', 'b' and 0xC3, the first half of a
  // two-byte character. That half is dropped too, leaving "ab".
  const Case cases[] = {
      {"abc", 8, "abc"},
      {"abcdefgh", 8, "abcdefg"},                   // cut to n - 1 so the NUL fits
      {"ab\xC3\xA9", 4, "ab"},                     // never half a UTF-8 character
      {"", 4, ""},
      {std::string("a\0b", 3), 4, "a"},            // an inner NUL ends the text
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    FileDataWriter w(out, 64);
    w.writeString(c.text, c.width);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.width));
    FileDataReader r(out.data(), out.size());
    EXPECT_EQ(r.readString(c.width), c.stored);
    for (size_t i = c.stored.size(); i < out.size(); ++i) EXPECT_EQ(out[i], 0) << "padding of \"" << c.stored << "\"";
  }
}

TEST(FileDataWriter, CapacityIsNeverPassed) {
  std::vector<uint8_t> out;
  FileDataWriter w(out, 6);
  w.writeInt(1);
  w.writeInt(2);  // would end at 8
  EXPECT_TRUE(w.failed());
  w.writeByte(3);  // sticky
  EXPECT_EQ(w.getLength(), 4u);
  std::vector<uint8_t> field;
  FileDataWriter small(field, 10);
  // The width counts, not the text: nine characters and a NUL would fit in 10 bytes, but the field
  // needs 16. Nothing is written, not even a part.
  small.writeString("long text", 16);
  EXPECT_TRUE(small.failed());
  EXPECT_TRUE(field.empty());
}

TEST(FileDataWriter, WhatTheWriterWritesTheReaderReads) {
  std::vector<uint8_t> out;
  FileDataWriter w(out, 1024);
  w.writeInt(-7);
  w.writeUnsignedInt(0xDEADBEEF);
  w.writeFloat(-0.25f);
  w.writeShort(-300);
  w.writeByte(255);
  w.writeStringEncode("key", 5, 0xA7);
  w.writeIntList({1, -2, 3});
  // Every field is read back with the same width and mask it was written with; one mismatch would
  // shift all the fields after it.
  FileDataReader r(out.data(), out.size());
  EXPECT_EQ(r.readInt(), -7);
  EXPECT_EQ(r.readUnsignedInt(), 0xDEADBEEFu);
  EXPECT_EQ(r.readFloat(), -0.25f);
  EXPECT_EQ(r.readShort(), -300);
  EXPECT_EQ(r.readByte(), 255);
  EXPECT_EQ(r.readStringEncode(5, 0xA7), "key");
  EXPECT_EQ(r.readIntList(), (std::vector<int>{1, -2, 3}));
  EXPECT_TRUE(r.isEndOfFile());
  EXPECT_FALSE(r.failed());
}

}  // namespace
