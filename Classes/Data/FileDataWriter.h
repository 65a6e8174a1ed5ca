#pragma once
// Writes little-endian packed fields into a byte vector, up to a fixed capacity. Bounded like the
// reader: a write that would pass the capacity writes nothing and sets a sticky failure flag.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileDataWriter {
 public:
  // Appends to out (which should start empty); never lets it grow past capacity bytes.
  FileDataWriter(std::vector<uint8_t>& out, size_t capacity);

  void writeInt(int32_t v);
  void writeUnsignedInt(uint32_t v);
  void writeFloat(float v);
  void writeShort(int16_t v);
  void writeByte(uint8_t v);
  // A field of exactly n bytes: the text, a NUL, zero padding. A text of n or more bytes is cut to
  // n - 1 bytes (at a UTF-8 character boundary) so the NUL always fits.
  void writeString(const std::string& text, int n);
  // As writeString, each character XORed with mask; a character that would be stored as NUL
  // ends the text there (a reader could not see past it).
  void writeStringEncode(const std::string& text, int n, uint8_t mask);
  // "list": the count, then the ints.
  void writeIntList(const std::vector<int>& list);

  size_t getLength() const { return m_out.size(); }
  bool isEndOfFile() const { return false; }
  bool failed() const { return m_failed; }

 private:
  bool room(size_t n);

  std::vector<uint8_t>& m_out;
  size_t m_capacity;
  bool m_failed = false;
};
