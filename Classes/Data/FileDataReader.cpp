/*
 * Decodes fields at a cursor that moves only after a bounds check has passed. Because m_pos never
 * exceeds m_limit, the subtraction giving the bytes left cannot wrap. After the first failure the
 * reads return zero or empty and the cursor stays put.
 */
#include "Data/FileDataReader.h"

#include <cstring>

// A null buffer gets limit 0, so it is never dereferenced.
FileDataReader::FileDataReader(const uint8_t* buffer, size_t limit)
    : m_data(buffer), m_limit(buffer ? limit : 0) {}

void FileDataReader::fail(const std::string& message) {
  // The first message wins, since later failures are only its consequences.
  if (m_failed) return;
  m_failed = true;
  m_error = message + " at byte " + std::to_string(m_pos);
}

bool FileDataReader::take(size_t n, const char* what) {
  if (m_failed) return false;
  // Compared with what is left, because m_pos + n could wrap for a huge n.
  if (n > m_limit - m_pos) {
    fail(std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
         std::to_string(m_limit - m_pos) + " left");
    return false;
  }
  return true;
}

float FileDataReader::readFloat() {
  uint32_t bits = readUnsignedInt();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int16_t FileDataReader::readShort() {
  if (!take(2, "short")) return 0;
  const uint8_t* p = m_data + m_pos;
  m_pos += 2;
  return static_cast<int16_t>(uint16_t(p[0]) | uint16_t(p[1]) << 8);
}

uint8_t FileDataReader::readByte() {
  if (!take(1, "byte")) return 0;
  return m_data[m_pos++];
}

std::string FileDataReader::readString(int n) {
  if (m_failed) return {};
  // Must precede the cast to size_t, which would turn -1 into a huge width.
  if (n < 0) {
    fail("negative text width " + std::to_string(n));
    return {};
  }
  if (!take(static_cast<size_t>(n), "text")) return {};
  const char* start = reinterpret_cast<const char*>(m_data + m_pos);
  const void* nul = std::memchr(start, 0, static_cast<size_t>(n));
  size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - start) : static_cast<size_t>(n);
  // Moves by the full width, not the text length: "ab" in a field of 8 still advances 8.
  m_pos += static_cast<size_t>(n);
  return std::string(start, length);
}

std::string FileDataReader::readStringEncode(int n, uint8_t mask) {
  std::string text = readString(n);
  for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
  return text;
}

std::string FileDataReader::readLine() {
  // The end gives "" without failing, just like a blank line; isEndOfFile tells them apart.
  if (m_failed || m_pos >= m_limit) return {};
  const char* start = reinterpret_cast<const char*>(m_data + m_pos);
  size_t left = m_limit - m_pos;
  const void* lf = std::memchr(start, '\n', left);
  size_t length = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) : left;
  m_pos += lf ? length + 1 : length;
  return std::string(start, length);
}

// With 10 bytes left after the count and elements of 4, a count of 2 passes (8) and 3 fails (12).
int FileDataReader::readCount(size_t minElementSize) {
  int32_t count = readInt();
  if (m_failed) return 0;
  if (count < 0) {
    fail("negative count " + std::to_string(count));
    return 0;
  }
  // 64-bit product: count < 2^31 and sizes are small, so it cannot wrap.
  if (static_cast<uint64_t>(count) * minElementSize > remaining()) {
    fail("count " + std::to_string(count) + " does not fit in the " + std::to_string(remaining()) +
         " bytes left");
    return 0;
  }
  return count;
}

std::vector<int> FileDataReader::readIntList() {
  int count = readCount(4);
  std::vector<int> list;
  list.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) list.push_back(readInt());
  return list;
}
