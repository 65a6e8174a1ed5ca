#pragma once
// A protected number: an int or a float kept in memory only in masked form, so a memory scanner
// looking for the player's coin or experience value does not find it. It behaves like the plain
// value it holds; the masking is invisible to callers and never changes a result.
//
// Arithmetic follows the plain types: an int with an int gives an int, anything with a float (or a
// double) gives a float. Where plain int arithmetic is undefined the result is defined here: it
// saturates at the int range, and an int divided by zero (or its remainder by zero) is 0.
// Comparisons compare the values held as the plain types would: a float is never truncated first.

#include <compare>
#include <cstdint>
#include <type_traits>

class CChaosNumber {
 public:
  template <class T>
  static constexpr bool kPlain = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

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
  int getInt() const;      // a float held is truncated toward zero (saturating; NaN gives 0)
  float getFloat() const;  // an int held is converted
  bool isFloat() const { return m_isFloat; }

  operator int() const { return getInt(); }
  CChaosNumber& operator=(int value) {
    set(value);
    return *this;
  }
  CChaosNumber& operator=(float value) {
    set(value);
    return *this;
  }

  // Any plain number as a protected one: integers saturate to int, floating point becomes float.
  template <class T>
  requires kPlain<T>
  static CChaosNumber of(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      return CChaosNumber(static_cast<float>(v));
    } else if constexpr (std::is_signed_v<T>) {
      return CChaosNumber(saturate(static_cast<int64_t>(v)));
    } else {
      return CChaosNumber(v > static_cast<T>(INT32_MAX) ? INT32_MAX : static_cast<int>(v));
    }
  }

  CChaosNumber& operator+=(const CChaosNumber& v) { return apply('+', v); }
  CChaosNumber& operator-=(const CChaosNumber& v) { return apply('-', v); }
  CChaosNumber& operator*=(const CChaosNumber& v) { return apply('*', v); }
  CChaosNumber& operator/=(const CChaosNumber& v) { return apply('/', v); }
  CChaosNumber& operator%=(const CChaosNumber& v) { return apply('%', v); }
  template <class T>
  requires kPlain<T> CChaosNumber& operator+=(T v) { return apply('+', of(v)); }
  template <class T>
  requires kPlain<T> CChaosNumber& operator-=(T v) { return apply('-', of(v)); }
  template <class T>
  requires kPlain<T> CChaosNumber& operator*=(T v) { return apply('*', of(v)); }
  template <class T>
  requires kPlain<T> CChaosNumber& operator/=(T v) { return apply('/', of(v)); }
  template <class T>
  requires kPlain<T> CChaosNumber& operator%=(T v) { return apply('%', of(v)); }
  CChaosNumber& operator++() { return *this += 1; }
  CChaosNumber& operator--() { return *this -= 1; }
  CChaosNumber operator++(int) {
    CChaosNumber old(*this);
    ++*this;
    return old;
  }
  CChaosNumber operator--(int) {
    CChaosNumber old(*this);
    --*this;
    return old;
  }
  CChaosNumber operator-() const { return CChaosNumber(0) -= *this; }
  CChaosNumber operator+() const { return *this; }

#define KV_CHAOS_BINARY(op)                                                                     \
  friend CChaosNumber operator op(CChaosNumber a, const CChaosNumber& b) { return a op## = b; } \
  template <class T>                                                                            \
  requires kPlain<T>                                                                            \
  friend CChaosNumber operator op(CChaosNumber a, T b) { return a op## = b; }                   \
  template <class T>                                                                            \
  requires kPlain<T>                                                                            \
  friend CChaosNumber operator op(T a, const CChaosNumber& b) { return of(a) op## = b; }
  KV_CHAOS_BINARY(+)
  KV_CHAOS_BINARY(-)
  KV_CHAOS_BINARY(*)
  KV_CHAOS_BINARY(/)
  KV_CHAOS_BINARY(%)
#undef KV_CHAOS_BINARY

  friend bool operator==(const CChaosNumber& a, const CChaosNumber& b) {
    return compare(a.plain(), b.plain()) == 0;
  }
  friend std::partial_ordering operator<=>(const CChaosNumber& a, const CChaosNumber& b) {
    return compare(a.plain(), b.plain());
  }
  template <class T>
  requires kPlain<T>
  friend bool operator==(const CChaosNumber& a, T b) { return compare(a.plain(), plainOf(b)) == 0; }
  template <class T>
  requires kPlain<T>
  friend std::partial_ordering operator<=>(const CChaosNumber& a, T b) {
    return compare(a.plain(), plainOf(b));
  }

 private:
  // A value as the plain type would see it, for comparisons across kinds and widths.
  struct Plain {
    bool isFloat;
    int64_t i;
    double d;
  };
  template <class T>
  static Plain plainOf(T v) {
    if constexpr (std::is_floating_point_v<T>)
      return {true, 0, static_cast<double>(v)};
    else
      return {false, static_cast<int64_t>(v), static_cast<double>(v)};
  }
  Plain plain() const;
  static std::partial_ordering compare(const Plain& a, const Plain& b);

  static int saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
  }
  CChaosNumber& apply(char op, const CChaosNumber& rhs);
  void copyFrom(const CChaosNumber& other);
  void store(uint32_t bits);
  uint32_t load() const { return m_masked ^ m_key; }

  uint32_t m_masked = 0;
  uint32_t m_key = 0;
  bool m_isFloat = false;
};
