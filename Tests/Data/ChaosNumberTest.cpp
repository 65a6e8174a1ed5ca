// The protected number behaves exactly as the plain int or float it holds, defines what the plain
// int leaves undefined (overflow, division by zero), and never keeps the plain value in its own
// bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "Data/CChaosNumber.h"

namespace {

// True when one of the object's 4-byte words holds bits. A plain int or float member sits on its
// own aligned word; windows that straddle two fields (a mask's top byte, then a flag and padding)
// would match small values by chance.
bool holdsPlainBytes(const CChaosNumber& n, uint32_t bits) {
  const auto* p = reinterpret_cast<const unsigned char*>(&n);
  for (size_t i = 0; i + sizeof bits <= sizeof n; i += alignof(uint32_t))
    if (std::memcmp(p + i, &bits, sizeof bits) == 0) return true;
  return false;
}

uint32_t bitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

TEST(CChaosNumber, HoldsIntsAndFloatsAndConverts) {
  CChaosNumber i(-1234567);
  EXPECT_FALSE(i.isFloat());
  EXPECT_EQ(i.getInt(), -1234567);
  EXPECT_FLOAT_EQ(i.getFloat(), -1234567.0f);
  int asInt = i;
  EXPECT_EQ(asInt, -1234567);

  CChaosNumber f(2.75f);
  EXPECT_TRUE(f.isFloat());
  EXPECT_EQ(f.getFloat(), 2.75f);

  CChaosNumber copy = f;
  EXPECT_TRUE(copy.isFloat());
  EXPECT_EQ(copy.getFloat(), 2.75f);
  copy = i;
  EXPECT_EQ(copy.getInt(), -1234567);
  copy = 7;
  EXPECT_EQ(copy.getInt(), 7);
  copy = 0.5f;
  EXPECT_EQ(copy.getFloat(), 0.5f);
}

TEST(CChaosNumber, FloatsReadAsTheNearestIntTowardZero) {
  const struct {
    float value;
    int expected;
  } cases[] = {
      {2.75f, 2},
      {-2.75f, -2},
      {1e30f, INT_MAX},
      {-1e30f, INT_MIN},
      {3.0e9f, INT_MAX},
      {-3.0e9f, INT_MIN},
      {std::numeric_limits<float>::infinity(), INT_MAX},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CChaosNumber(c.value).getInt(), c.expected) << c.value;
}

TEST(CChaosNumber, KeepsEveryValueAndOnlyInMaskedForm) {
  for (int v :
       {1, 99999, 123456, -42, 1 << 20, 0x12345678, -0x2468ACE, INT_MAX, INT_MIN + 1, 987654321}) {
    CChaosNumber n(v);
    EXPECT_EQ(n.getInt(), v);
    EXPECT_FALSE(n.isFloat());
    EXPECT_FALSE(holdsPlainBytes(n, static_cast<uint32_t>(v))) << v;
    CChaosNumber copy = n;  // a copy is masked afresh, and equal
    EXPECT_EQ(copy.getInt(), v);
    EXPECT_FALSE(holdsPlainBytes(copy, static_cast<uint32_t>(v))) << v;
    n += 0;  // every store picks a new mask
    EXPECT_EQ(n.getInt(), v);
    EXPECT_FALSE(holdsPlainBytes(n, static_cast<uint32_t>(v))) << v;
  }
  for (float f : {1234.5f, -0.001f, 3.0e38f}) {
    CChaosNumber n(f);
    EXPECT_EQ(n.getFloat(), f);
    EXPECT_TRUE(n.isFloat());
    EXPECT_FALSE(holdsPlainBytes(n, bitsOf(f))) << f;
  }
}

TEST(CChaosNumber, ArithmeticMatchesThePlainValueTable) {
  struct Case {
    const char* what;
    CChaosNumber result;
    bool isFloat;
    double expected;
  };
  CChaosNumber seven(7), two(2), half(0.5f), big(INT_MAX), low(INT_MIN);
  const Case cases[] = {
      {"int + int", seven + 2, false, 9},
      {"int - int", seven - two, false, 5},
      {"int * int", seven * two, false, 14},
      {"int / int", seven / two, false, 3},
      {"int % int", seven % two, false, 1},
      {"negative / int", CChaosNumber(-7) / 2, false, -3},
      {"int + float", seven + 0.5f, true, 7.5},
      {"float + int", half + 7, true, 7.5},
      {"float * float", half * half, true, 0.25},
      {"float / int", half / 2, true, 0.25},
      {"plain int + number", 3 + seven, false, 10},
      {"plain int - number", 10 - seven, false, 3},
      {"plain float * number", 2.0f * half, true, 1.0},
      {"double makes a float", seven * 0.5, true, 3.5},
      {"unary minus", -seven, false, -7},
      {"float unary minus", -half, true, -0.5},
      // What the plain type leaves undefined is defined here.
      {"int overflow saturates", big + 1, false, INT_MAX},
      {"int underflow saturates", low - 1, false, INT_MIN},
      {"product saturates", big * 2, false, INT_MAX},
      {"minimum / -1 saturates", low / -1, false, INT_MAX},
      {"int / 0 gives 0", seven / 0, false, 0},
      {"int % 0 gives 0", seven % 0, false, 0},
      {"minimum % -1 gives 0", low % -1, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.isFloat(), c.isFloat) << c.what;
    if (c.isFloat)
      EXPECT_DOUBLE_EQ(c.result.getFloat(), c.expected) << c.what;
    else
      EXPECT_EQ(c.result.getInt(), static_cast<int>(c.expected)) << c.what;
  }
}

TEST(CChaosNumber, CompoundAssignmentSaturatesAndFloatsStayFloats) {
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
      {"/ 0", 6, [](CChaosNumber& n) { return (n /= 0).getInt(); }, 0},
      {"++", 41, [](CChaosNumber& n) { return (++n).getInt(); }, 42},
      {"--", -41, [](CChaosNumber& n) { return (--n).getInt(); }, -42},
  };
  for (const Case& c : cases) {
    CChaosNumber n(c.start);
    EXPECT_EQ(c.apply(n), c.expected) << c.name;
  }

  // A chain of every operator, and the value returned by the postfix and prefix steps.
  CChaosNumber n(10);
  n += 5;
  n -= 3;
  n *= 2;
  n /= 4;
  EXPECT_EQ(n.getInt(), 6);
  n %= 4;
  EXPECT_EQ(n.getInt(), 2);
  n += CChaosNumber(3);
  EXPECT_EQ(n.getInt(), 5);
  EXPECT_EQ((n++).getInt(), 5);
  EXPECT_EQ(n.getInt(), 6);
  EXPECT_EQ((++n).getInt(), 7);
  EXPECT_EQ((n--).getInt(), 7);
  EXPECT_EQ((--n).getInt(), 5);
  EXPECT_FALSE(n.isFloat());

  CChaosNumber f(1.5f);
  f += 1;
  EXPECT_TRUE(f.isFloat());
  EXPECT_EQ(f.getFloat(), 2.5f);
  f *= 2;
  EXPECT_FLOAT_EQ(f.getFloat(), 5.0f);
  EXPECT_EQ(f.getInt(), 5);
  f /= 0.5f;
  EXPECT_EQ(f.getFloat(), 10.0f);
  ++f;
  EXPECT_EQ(f.getFloat(), 11.0f);
}

TEST(CChaosNumber, ComparesAsTheValueItHolds) {
  // Ints compare as ints, both ways round, with numbers and plain values.
  CChaosNumber price(300), exp(250), two(2);
  EXPECT_TRUE(exp < price);
  EXPECT_TRUE(price >= 300);
  EXPECT_TRUE(299 < price);
  EXPECT_TRUE(price == 300);
  EXPECT_TRUE(exp != price);
  EXPECT_TRUE(two == 2);
  EXPECT_TRUE(2 == two);
  EXPECT_TRUE(two == CChaosNumber(2.0f));
  EXPECT_TRUE(two <= 2);
  EXPECT_TRUE(two >= 2);
  EXPECT_FALSE(two < 2);
  EXPECT_TRUE(CChaosNumber(-1) < two);
  EXPECT_TRUE(CChaosNumber(INT_MAX) > CChaosNumber(INT_MAX - 1));
  EXPECT_TRUE(CChaosNumber(INT_MAX) < 3000000000LL);
  // A float held compares with its fraction, never truncated to an int first.
  CChaosNumber rate(2.5f), half(0.5f);
  EXPECT_TRUE(half > 0);
  EXPECT_FALSE(half == 0);
  EXPECT_TRUE(half != 0);
  EXPECT_TRUE(0.25f < half);
  EXPECT_TRUE(rate > two);
  EXPECT_TRUE(rate > 2);
  EXPECT_TRUE(rate > 2.0f);
  EXPECT_FALSE(rate == 2);
  EXPECT_TRUE(rate == 2.5f);
  EXPECT_TRUE(rate < 3);
  EXPECT_TRUE(rate < CChaosNumber(3));
  EXPECT_TRUE(2 < rate);
  EXPECT_TRUE(CChaosNumber(2) < rate);
  EXPECT_TRUE(rate > 2.4);
  // Large ints keep every digit against a float held (16777217 is no float).
  EXPECT_TRUE(CChaosNumber(16777217) > CChaosNumber(16777216.0f));
  EXPECT_TRUE(CChaosNumber(16777217) > 16777216.0f);
}

}  // namespace
