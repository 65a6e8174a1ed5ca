/*
 * Holds a number as 32 bits XORed with a key that changes at every store; ints and floats share
 * that storage, and a flag tells which kind the bits are. Arithmetic unmasks both operands,
 * computes on plain values and stores the result under a new key.
 */
#include "Data/CChaosNumber.h"

#include <cmath>
#include <cstring>

namespace {

// A fresh mask for every store, from a private generator: never the game's random source, whose
// sequence must not depend on how often numbers are written.
uint32_t nextKey() {
  // The three shift-XOR steps never turn a non-zero state into zero, so a mask is never 0 and the
  // stored word differs from the plain bits.
  static uint32_t state = 0x9E3779B9u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

void CChaosNumber::store(uint32_t bits) {
  m_key = nextKey();
  m_masked = bits ^ m_key;
}

void CChaosNumber::set(int value) {
  m_isFloat = false;
  store(static_cast<uint32_t>(value));
}

void CChaosNumber::set(float value) {
  m_isFloat = true;
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  store(bits);
}

int CChaosNumber::getInt() const {
  if (!m_isFloat) return static_cast<int>(load());
  float f = getFloat();
  // Out-of-range floats would make the conversion undefined; saturate instead.
  if (!(f == f)) return 0;
  // 2147483647 has no float of its own and rounds to 2147483648, so this test catches exactly the
  // floats too large for an int.
  if (f >= 2147483647.0f) return 2147483647;
  if (f <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(f);
}

float CChaosNumber::getFloat() const {
  uint32_t bits = load();
  if (!m_isFloat) return static_cast<float>(static_cast<int>(bits));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void CChaosNumber::copyFrom(const CChaosNumber& other) {
  m_isFloat = other.m_isFloat;
  store(other.load());
}

CChaosNumber::Plain CChaosNumber::plain() const {
  if (m_isFloat) return {true, 0, static_cast<double>(getFloat())};
  int v = getInt();
  return {false, v, static_cast<double>(v)};
}

// With a float on either side both compare as doubles, which hold every 32-bit int exactly: int
// 16777217 is greater than float 16777216. A NaN is unordered.
std::partial_ordering CChaosNumber::compare(const Plain& a, const Plain& b) {
  if (!a.isFloat && !b.isFloat) return a.i <=> b.i;
  return a.d <=> b.d;
}

CChaosNumber& CChaosNumber::apply(char op, const CChaosNumber& rhs) {
  if (m_isFloat || rhs.m_isFloat) {
    float a = getFloat(), b = rhs.getFloat();
    switch (op) {
      case '+': set(a + b); break;
      case '-': set(a - b); break;
      case '*': set(a * b); break;
      case '/': set(a / b); break;
      default: set(std::fmod(a, b)); break;
    }
    return *this;
  }
  // 64 bits hold any sum or product of two ints, and also -2147483648 / -1 = 2147483648, which
  // then saturates to 2147483647.
  int64_t a = getInt(), b = rhs.getInt();
  switch (op) {
    case '+': set(saturate(a + b)); break;
    case '-': set(saturate(a - b)); break;
    case '*': set(saturate(a * b)); break;
    case '/': set(b == 0 ? 0 : saturate(a / b)); break;
    default: set(b == 0 ? 0 : static_cast<int>(a % b)); break;
  }
  return *this;
}
