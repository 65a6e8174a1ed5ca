#include "App/CChaosNumber.h"

#include <cstring>

namespace {

// A fresh mask for every store, from a private generator: never the game's random source, whose
// sequence must not depend on how often numbers are written.
uint32_t nextKey() {
  // The seed must not be zero: these shifts and XORs turn zero into zero, and nothing would be
  // masked.
  static uint32_t state = 0x9E3779B9u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

void CChaosNumber::store(uint32_t bits) {
  key_ = nextKey();
  masked_ = bits ^ key_;
}

void CChaosNumber::set(int value) {
  isFloat_ = false;
  store(static_cast<uint32_t>(value));
}

void CChaosNumber::set(float value) {
  isFloat_ = true;
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  store(bits);
}

int CChaosNumber::getInt() const {
  if (!isFloat_) return static_cast<int>(load());
  float f = getFloat();
  // Out-of-range floats would make the conversion undefined; saturate instead.
  if (!(f == f)) return 0;
  // As a float this limit is 2147483648; the largest float below it, 2147483520, still converts.
  if (f >= 2147483647.0f) return 2147483647;
  if (f <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(f);
}

float CChaosNumber::getFloat() const {
  uint32_t bits = load();
  if (!isFloat_) return static_cast<float>(static_cast<int>(bits));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void CChaosNumber::copyFrom(const CChaosNumber& other) {
  isFloat_ = other.isFloat_;
  store(other.load());
}
