#pragma once
// A protected number: an int or a float kept in memory only in masked form, so a memory scanner
// looking for the player's coin or experience value does not find it. It behaves like the plain
// value it holds; the masking is invisible to callers and never changes a result.

#include <compare>
#include <cstdint>

class CChaosNumber {
 public:
  CChaosNumber() : CChaosNumber(0) {}
  CChaosNumber(int value) { set(value); }
  CChaosNumber(float value) { set(value); }
  CChaosNumber(const CChaosNumber& other) { copyFrom(other); }
  CChaosNumber& operator=(const CChaosNumber& other) {
    if (this != &other) copyFrom(other);
    return *this;
  }

  void set(int value);
  void set(float value);
  int getInt() const;      // a float held is truncated toward zero
  float getFloat() const;  // an int held is converted
  bool isFloat() const { return isFloat_; }

  operator int() const { return getInt(); }
  CChaosNumber& operator=(int value) { set(value); return *this; }
  CChaosNumber& operator=(float value) { set(value); return *this; }

  // Arithmetic keeps the kind held: a float stays a float.
  // Int arithmetic saturates at the int range instead of wrapping.
  CChaosNumber& operator+=(int v) { return isFloat_ ? assign(getFloat() + v) : assign(saturate(int64_t(getInt()) + v)); }
  CChaosNumber& operator-=(int v) { return isFloat_ ? assign(getFloat() - v) : assign(saturate(int64_t(getInt()) - v)); }
  CChaosNumber& operator*=(int v) { return isFloat_ ? assign(getFloat() * v) : assign(saturate(int64_t(getInt()) * v)); }
  CChaosNumber& operator+=(float v) { return assign(getFloat() + v); }
  CChaosNumber& operator-=(float v) { return assign(getFloat() - v); }
  CChaosNumber& operator*=(float v) { return assign(getFloat() * v); }
  CChaosNumber& operator++() { return *this += 1; }
  CChaosNumber& operator--() { return *this -= 1; }

  // Comparisons see the value held: an int against an int exactly, anything with a float as a
  // double, so 2.5 is above 2 (the int conversion alone would truncate it first).
  friend std::partial_ordering operator<=>(const CChaosNumber& a, const CChaosNumber& b) {
    if (!a.isFloat_ && !b.isFloat_) return a.getInt() <=> b.getInt();
    return a.asDouble() <=> b.asDouble();
  }
  friend std::partial_ordering operator<=>(const CChaosNumber& a, int b) {
    return a.isFloat_ ? a.asDouble() <=> double(b) : a.getInt() <=> b;
  }
  friend std::partial_ordering operator<=>(const CChaosNumber& a, float b) { return a.asDouble() <=> double(b); }
  friend std::partial_ordering operator<=>(const CChaosNumber& a, double b) { return a.asDouble() <=> b; }
  friend bool operator==(const CChaosNumber& a, const CChaosNumber& b) { return (a <=> b) == 0; }
  friend bool operator==(const CChaosNumber& a, int b) { return (a <=> b) == 0; }
  friend bool operator==(const CChaosNumber& a, float b) { return (a <=> b) == 0; }
  friend bool operator==(const CChaosNumber& a, double b) { return (a <=> b) == 0; }

 private:
  // Exact for every int held (a float could not hold the large ones).
  double asDouble() const { return isFloat_ ? double(getFloat()) : double(getInt()); }
  static int saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
  }
  CChaosNumber& assign(int v) { set(v); return *this; }
  CChaosNumber& assign(float v) { set(v); return *this; }
  void copyFrom(const CChaosNumber& other);
  void store(uint32_t bits);
  uint32_t load() const { return masked_ ^ key_; }

  uint32_t masked_ = 0;
  uint32_t key_ = 0;
  bool isFloat_ = false;
};
