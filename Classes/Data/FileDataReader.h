#pragma once
// Cursor over a byte buffer of little-endian packed fields (see docs/content-formats.md).
// Bounded: a read past the limit returns 0 or "" and sets a sticky failure flag, so a loader can
// parse straight through and check failed() once. The reader never owns the buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


class FileDataReader {
 public:
  // limit: how many bytes may be read (a loader of a trailer-carrying file passes size - 64).
  FileDataReader(const uint8_t* buffer, size_t limit);

  // The hot path of every loader, so inline: 4 bytes assembled little-endian (no unaligned loads).
  uint32_t readUnsignedInt() {
    if (m_failed || m_limit - m_pos < 4) return readPastEnd(4, "int");
    const uint8_t* p = m_data + m_pos;
    m_pos += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  int32_t readInt() { return static_cast<int32_t>(readUnsignedInt()); }
  float readFloat();
  int16_t readShort();
  uint8_t readByte();
  // Fixed-width text of width n: the characters before the first NUL inside the field (or the
  // whole field when it holds none); the cursor advances by n. Width 0 gives "" and stays put;
  // a negative width or one past the end fails.
  std::string readString(int n);
  // As readString, every character then XORed with mask.
  std::string readStringEncode(int n, uint8_t mask);
  // Bytes up to a line feed or the end; the line feed is consumed, a carriage return kept.
  std::string readLine();

  // An element count followed by elements of at least minElementSize bytes each. A negative count,
  // or one whose elements could not fit in what is left, fails the reader and gives 0, so the
  // caller can reserve the result safely.
  int readCount(size_t minElementSize);
  // "list": a count and that many ints.
  std::vector<int> readIntList();

  bool isEndOfFile() const { return m_pos >= m_limit; }
  bool failed() const { return m_failed; }
  size_t position() const { return m_pos; }
  size_t remaining() const { return m_limit - m_pos; }
  // What went wrong first, with the byte offset ("" while not failed).
  const std::string& error() const { return m_error; }
  // Marks the reader failed with a message of the caller's (a value out of its range).
  void fail(const std::string& message);

 private:
  bool take(size_t n, const char* what);
  uint32_t readPastEnd(size_t n, const char* what) {
    take(n, what);
    return 0;
  }

  const uint8_t* m_data;
  size_t m_limit;
  size_t m_pos = 0;
  bool m_failed = false;
  std::string m_error;
};
