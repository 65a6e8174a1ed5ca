#pragma once
// The MD5 message digest (RFC 1321), used only as the integrity check of the data files: it shows
// that a file is whole, not who made it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
 public:
  MD5();
  MD5(const void* bytes, size_t length);
  explicit MD5(const std::string& text);

  void update(const void* bytes, size_t length);
  void update(const std::string& text);
  // Finishes on the first call (later updates are ignored) and returns the 16 digest bytes.
  const std::array<uint8_t, 16>& digest();
  // The digest as 32 lowercase hexadecimal characters.
  std::string toString();

 private:
  void transform(const uint8_t block[64]);
  void finish();

  uint32_t m_state[4];
  uint64_t m_bitCount = 0;
  uint8_t m_buffer[64] = {};
  std::array<uint8_t, 16> m_result = {};
  bool m_finished = false;
};

// Lowercase hexadecimal text of any byte run, most significant nibble first.
std::string bytesToHexString(const void* bytes, size_t length);
