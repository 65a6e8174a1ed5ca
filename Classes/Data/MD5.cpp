/*
 * Computes an MD5 digest over data that may arrive in pieces of any length. update collects bytes
 * into 64-byte blocks and passes each full block to transform, which folds it into the four state
 * words. The first call of digest or toString pads the message through finish and freezes the
 * result, so all updates have to come before it.
 */
#include "Data/MD5.h"

#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation of each step, four values repeated within a round. All lie in 4..23, which rotl relies
// on: a count of 0 would shift a 32-bit value by 32, which is undefined.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

MD5::MD5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

MD5::MD5(const void* bytes, size_t length) : MD5() { update(bytes, length); }

MD5::MD5(const std::string& text) : MD5() { update(text); }

void MD5::update(const std::string& text) { update(text.data(), text.size()); }

void MD5::update(const void* bytes, size_t length) {
  if (m_finished || length == 0) return;
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  // Bytes already waiting in m_buffer, taken from the bit count before this call's length is added
  // to it.
  size_t used = static_cast<size_t>((m_bitCount >> 3) & 63);
  m_bitCount += static_cast<uint64_t>(length) << 3;
  if (used) {
    size_t fill = 64 - used;
    if (length < fill) {
      std::memcpy(m_buffer + used, in, length);
      return;
    }
    std::memcpy(m_buffer + used, in, fill);
    transform(m_buffer);
    in += fill;
    length -= fill;
  }
  // Full blocks are hashed straight from the input and only the rest is stored. With 10 bytes
  // waiting and 100 arriving, 54 complete the first block and the other 46 stay in the buffer.
  for (; length >= 64; in += 64, length -= 64) transform(in);
  std::memcpy(m_buffer, in, length);
}

void MD5::transform(const uint8_t block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
           uint32_t(block[i * 4 + 3]) << 24;
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
  // One loop per round with its own function, fully unrolled: the message index, constant and
  // shift of every step become constants, which is most of MD5's speed.
  auto step = [&](uint32_t f, int i, int g) {
    uint32_t next = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  };
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) step(d ^ (b & (c ^ d)), i, i);
#pragma GCC unroll 16
  // The & 15 keeps the message index within the 16 words: step 16 reads word 1 and step 17 reads
  // word 6.
  for (int i = 16; i < 32; ++i) step(c ^ (d & (b ^ c)), i, (5 * i + 1) & 15);
#pragma GCC unroll 16
  for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) & 15);
#pragma GCC unroll 16
  for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) & 15);
  // Adding to the old state instead of replacing it chains each block to all those before it.
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
}

void MD5::finish() {
  // Taken before the padding goes through update, which would count the padding as message bits.
  uint64_t bits = m_bitCount;
  uint8_t tail[72] = {0x80};
  size_t used = static_cast<size_t>((bits >> 3) & 63);
  // Padding ends 8 bytes short of a block, leaving room for the length. With 3 bytes used, pad is
  // 53 and 3 + 53 + 8 = 64. With 56 used the length no longer fits, so pad is 64 and a second
  // block is filled; that is the largest case and gives tail its 72 bytes.
  size_t pad = used < 56 ? 56 - used : 120 - used;
  for (int i = 0; i < 8; ++i) tail[pad + i] = static_cast<uint8_t>(bits >> (8 * i));
  update(tail, pad + 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m_result[i * 4 + j] = static_cast<uint8_t>(m_state[i] >> (8 * j));
  // Set only after the padding, since update ignores its input once this is true.
  m_finished = true;
}

const std::array<uint8_t, 16>& MD5::digest() {
  if (!m_finished) finish();
  return m_result;
}

std::string MD5::toString() {
  const auto& d = digest();
  return bytesToHexString(d.data(), d.size());
}

std::string bytesToHexString(const void* bytes, size_t length) {
  static const char kHex[] = "0123456789abcdef";
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  std::string text(length * 2, '0');
  for (size_t i = 0; i < length; ++i) {
    text[i * 2] = kHex[in[i] >> 4];
    text[i * 2 + 1] = kHex[in[i] & 15];
  }
  return text;
}
