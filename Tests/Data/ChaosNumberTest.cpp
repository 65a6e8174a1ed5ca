// The protected number behaves as the plain int or float it holds, and never keeps that plain
// value in its own bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "Data/CChaosNumber.h"

namespace {

// True when the 4 bytes of bits appear anywhere in the object's storage.
bool holdsPlainBytes(const CChaosNumber& n, uint32_t bits) {
  const auto* p = reinterpret_cast<const unsigned char*>(&n);
  for (size_t i = 0; i + sizeof bits <= sizeof n; ++i)
    if (std::memcmp(p + i, &bits, sizeof bits) == 0) return true;
  return false;
}

TEST(CChaosNumber, KeepsEveryValueAndOnlyInMaskedForm) {
  for (int v : {0x12345678, -0x2468ACE, INT_MAX, INT_MIN + 1, 987654321}) {
    CChaosNumber n(v);
    EXPECT_EQ(n.getInt(), v);
    EXPECT_FALSE(n.isFloat());
    EXPECT_FALSE(holdsPlainBytes(n, static_cast<uint32_t>(v))) << v;
    CChaosNumber copy = n;  // a copy is masked afresh, and equal
    EXPECT_EQ(copy.getInt(), v);
    EXPECT_FALSE(holdsPlainBytes(copy, static_cast<uint32_t>(v))) << v;
  }
  for (float f : {1234.5f, -0.001f, 3.0e38f}) {
    CChaosNumber n(f);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    EXPECT_EQ(n.getFloat(), f);
    EXPECT_TRUE(n.isFloat());
    EXPECT_FALSE(holdsPlainBytes(n, bits)) << f;
  }
}

TEST(CChaosNumber, IntArithmeticSaturatesAndFloatsStayFloats) {
  struct Case {
    const char* name;
    int start;
    int (*apply)(CChaosNumber&);
    int expected;
  };
  const Case cases[] = {
      {"max + 1", INT_MAX, [](CChaosNumber& n) { return (n += 1).getInt(); }, INT_MAX},
      {"min - 1", INT_MIN, [](CChaosNumber& n) { return (n -= 1).getInt(); }, INT_MIN},
      {"min + -1", INT_MIN, [](CChaosNumber& n) { return (n += -1).getInt(); }, INT_MIN},
      {"big x big", 100000, [](CChaosNumber& n) { return (n *= 100000).getInt(); }, INT_MAX},
      {"big x -big", 100000, [](CChaosNumber& n) { return (n *= -100000).getInt(); }, INT_MIN},
      {"++", 41, [](CChaosNumber& n) { return (++n).getInt(); }, 42},
      {"--", -41, [](CChaosNumber& n) { return (--n).getInt(); }, -42},
  };
  for (const Case& c : cases) {
    CChaosNumber n(c.start);
    EXPECT_EQ(c.apply(n), c.expected) << c.name;
  }
  CChaosNumber f(1.5f);
  f += 1;
  EXPECT_TRUE(f.isFloat());
  EXPECT_FLOAT_EQ(f.getFloat(), 2.5f);
  f *= 2;
  EXPECT_FLOAT_EQ(f.getFloat(), 5.0f);
  EXPECT_EQ(f.getInt(), 5);
}

TEST(CChaosNumber, FloatsOutsideTheIntRangeReadAsTheNearestInt) {
  EXPECT_EQ(CChaosNumber(3.0e9f).getInt(), INT_MAX);
  EXPECT_EQ(CChaosNumber(-3.0e9f).getInt(), INT_MIN);
  EXPECT_EQ(CChaosNumber(std::numeric_limits<float>::infinity()).getInt(), INT_MAX);
  EXPECT_EQ(CChaosNumber(std::nanf("")).getInt(), 0);
  EXPECT_EQ(CChaosNumber(-2.75f).getInt(), -2);  // toward zero
}

TEST(CChaosNumber, ComparesAsTheValueItHolds) {
  // Ints against ints and counters against each other, both ways round.
  CChaosNumber price(300), exp(250);
  EXPECT_TRUE(exp < price);
  EXPECT_TRUE(price >= 300);
  EXPECT_TRUE(299 < price);
  EXPECT_TRUE(price == 300);
  EXPECT_TRUE(exp != price);
  // A float held compares with its fraction, not truncated to an int.
  CChaosNumber rate(2.5f);
  EXPECT_TRUE(rate > 2);
  EXPECT_TRUE(rate > 2.0f);
  EXPECT_FALSE(rate == 2);
  EXPECT_TRUE(rate == 2.5f);
  EXPECT_TRUE(rate < CChaosNumber(3));
  EXPECT_TRUE(CChaosNumber(2) < rate);
  EXPECT_TRUE(rate > 2.4);
  // Large ints keep every digit against a float held (16777217 is no float).
  EXPECT_TRUE(CChaosNumber(16777217) > CChaosNumber(16777216.0f));
  EXPECT_TRUE(CChaosNumber(16777217) > 16777216.0f);
}

}  // namespace
