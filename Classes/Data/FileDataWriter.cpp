/*
 * Appends encoded fields to a vector the caller owns. Each field asks room for its whole size
 * first, so it is written complete or not at all, and after one refusal nothing more is added. The
 * caller can therefore write straight through and check failed() at the end.
 */
#include "Data/FileDataWriter.h"

#include <cstring>

#include "Base/Utf8.h"

FileDataWriter::FileDataWriter(std::vector<uint8_t>& out, size_t capacity)
    : m_out(out), m_capacity(capacity) {}

bool FileDataWriter::room(size_t n) {
  // The size test comes first so that the subtraction cannot wrap.
  if (m_failed || m_out.size() > m_capacity || n > m_capacity - m_out.size()) {
    m_failed = true;
    return false;
  }
  return true;
}

void FileDataWriter::writeUnsignedInt(uint32_t v) {
  if (!room(4)) return;
  const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  m_out.insert(m_out.end(), bytes, bytes + 4);
}

void FileDataWriter::writeInt(int32_t v) { writeUnsignedInt(static_cast<uint32_t>(v)); }

void FileDataWriter::writeFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  writeUnsignedInt(bits);
}

void FileDataWriter::writeShort(int16_t v) {
  if (!room(2)) return;
  uint16_t u = static_cast<uint16_t>(v);
  m_out.push_back(uint8_t(u));
  m_out.push_back(uint8_t(u >> 8));
}

void FileDataWriter::writeByte(uint8_t v) {
  if (room(1)) m_out.push_back(v);
}

void FileDataWriter::writeStringEncode(const std::string& text, int n, uint8_t mask) {
  if (n <= 0) return;
  if (!room(static_cast<size_t>(n))) return;
  // One byte is held back for the NUL: "abcdef" in a width of 4 is stored as "abc" and a NUL.
  const size_t length = kv::utf8PrefixLength(text, static_cast<size_t>(n) - 1);
  size_t start = m_out.size();
  m_out.resize(start + static_cast<size_t>(n), 0);
  // A character that is stored as NUL ends the text, as a reader will see it.
  for (size_t i = 0; i < length; ++i) {
    uint8_t stored = static_cast<uint8_t>(text[i]) ^ mask;
    if (stored == 0) break;
    m_out[start + i] = stored;
  }
}

void FileDataWriter::writeString(const std::string& text, int n) { writeStringEncode(text, n, 0); }

// Room is checked per int, so a list that does not fit may be left partly written.
void FileDataWriter::writeIntList(const std::vector<int>& list) {
  writeInt(static_cast<int32_t>(list.size()));
  for (int v : list) writeInt(v);
}
