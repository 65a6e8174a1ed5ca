// The protected number must behave exactly like the plain int or float it holds, and never keep
// that value in memory as it is.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Data/CChaosNumber.h"

namespace {

// Tries each offset, so a copy at an unaligned position is found too. Adding needleSize on the
// left, rather than subtracting it from size, keeps the unsigned arithmetic from wrapping when the
// needle is longer than the object; the loop then does not run and the result is false.
bool bytesContain(const void* object, size_t size, const void* needle, size_t needleSize) {
  const auto* p = static_cast<const unsigned char*>(object);
  for (size_t i = 0; i + needleSize <= size; ++i)
    if (std::memcmp(p + i, needle, needleSize) == 0) return true;
  return false;
}

TEST(CChaosNumber, HoldsIntsAndFloatsAndConverts) {
  CChaosNumber i(-1234567);
  EXPECT_FALSE(i.isFloat());
  EXPECT_EQ(i.getInt(), -1234567);
  // The magnitude is below 2^24 (16777216), so the float holds this int exactly.
  EXPECT_FLOAT_EQ(i.getFloat(), -1234567.0f);
  // Copy-initialisation compiles only while the conversion to int is implicit.
  int asInt = i;
  EXPECT_EQ(asInt, -1234567);

  CChaosNumber f(2.75f);
  EXPECT_TRUE(f.isFloat());
  EXPECT_EQ(f.getFloat(), 2.75f);
  EXPECT_EQ(f.getInt(), 2);
  // Conversion truncates toward zero; rounding down would give -3.
  EXPECT_EQ(CChaosNumber(-2.75f).getInt(), -2);

  // Out-of-range and NaN floats convert to a defined int.
  EXPECT_EQ(CChaosNumber(1e30f).getInt(), INT_MAX);
  EXPECT_EQ(CChaosNumber(-1e30f).getInt(), INT_MIN);
  EXPECT_EQ(CChaosNumber(std::numeric_limits<float>::quiet_NaN()).getInt(), 0);

  CChaosNumber copy = f;
  EXPECT_TRUE(copy.isFloat());
  EXPECT_EQ(copy.getFloat(), 2.75f);
  copy = i;
  EXPECT_EQ(copy.getInt(), -1234567);
  copy = 7;
  EXPECT_EQ(copy.getInt(), 7);
  // The kind must change with the value: a number that stayed an int would read back 0 here.
  copy = 0.5f;
  EXPECT_EQ(copy.getFloat(), 0.5f);
}

TEST(CChaosNumber, TheValueIsNeverStoredPlain) {
  for (int value : {1, 99999, 123456, -42, 1 << 20}) {
    // A fresh number for each value, scanned as raw bytes over its whole size, so the plain int is
    // caught in whichever field it might sit.
    CChaosNumber n(value);
    n += 0;  // every store picks a new mask
    EXPECT_FALSE(bytesContain(&n, sizeof n, &value, sizeof value)) << value;
  }
  float f = 1234.5f;
  CChaosNumber n(f);
  EXPECT_FALSE(bytesContain(&n, sizeof n, &f, sizeof f));
}

TEST(CChaosNumber, ArithmeticMatchesThePlainValueTable) {
  struct Case {
    const char* what;
    CChaosNumber result;
    bool isFloat;
    // A double holds INT_MAX and INT_MIN exactly, so the cast back to int below is exact; a float
    // would round INT_MAX up to 2147483648, which no int can hold.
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
    // The kind is checked on its own because both getters convert: an int result wrongly held as a
    // float 9 would still pass getInt().
    EXPECT_EQ(c.result.isFloat(), c.isFloat) << c.what;
    // The float rows have results that binary holds exactly, such as 7.5 and 0.25, so widening
    // getFloat() to double adds no error.
    if (c.isFloat)
      EXPECT_DOUBLE_EQ(c.result.getFloat(), c.expected) << c.what;
    else
      EXPECT_EQ(c.result.getInt(), static_cast<int>(c.expected)) << c.what;
  }
}

// The steps build on one another: 10 + 5 - 3 = 12, times 2 is 24, divided by 4 is 6, and 6 % 4
// leaves 2. Changing one step shifts the later expectations.
TEST(CChaosNumber, CompoundAssignmentAndSteps) {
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
  // The postfix forms return the value from before the step and the prefix forms the one after it,
  // so n goes 5, 6, 7, 6, 5 through these lines.
  EXPECT_EQ((n++).getInt(), 5);
  EXPECT_EQ(n.getInt(), 6);
  EXPECT_EQ((++n).getInt(), 7);
  EXPECT_EQ((n--).getInt(), 7);
  EXPECT_EQ((--n).getInt(), 5);
  EXPECT_FALSE(n.isFloat());
  n /= 0;
  EXPECT_EQ(n.getInt(), 0);

  CChaosNumber f(1.5f);
  f += 1;
  EXPECT_TRUE(f.isFloat());
  EXPECT_EQ(f.getFloat(), 2.5f);
  f /= 0.5f;
  EXPECT_EQ(f.getFloat(), 5.0f);
  ++f;
  EXPECT_EQ(f.getFloat(), 6.0f);
}

TEST(CChaosNumber, ComparisonsUseTheValueHeldTable) {
  CChaosNumber half(0.5f), two(2), twoAndHalf(2.5f);
  // A float held is compared as a float, never truncated first.
  EXPECT_TRUE(half > 0);
  EXPECT_FALSE(half == 0);
  EXPECT_TRUE(half != 0);
  EXPECT_TRUE(twoAndHalf > two);
  EXPECT_TRUE(twoAndHalf > 2);
  EXPECT_FALSE(twoAndHalf == 2);
  EXPECT_TRUE(twoAndHalf < 3);
  EXPECT_TRUE(twoAndHalf == 2.5f);
  EXPECT_TRUE(2 < twoAndHalf);
  EXPECT_TRUE(0.25f < half);
  // Ints compare as ints, both ways round, with numbers and plain values.
  EXPECT_TRUE(two == 2);
  EXPECT_TRUE(2 == two);
  EXPECT_TRUE(two == CChaosNumber(2.0f));
  EXPECT_TRUE(two <= 2);
  EXPECT_TRUE(two >= 2);
  EXPECT_FALSE(two < 2);
  EXPECT_TRUE(CChaosNumber(-1) < two);
  // Two ints must not be compared as floats: both of these round to 2147483648 and would come out
  // equal.
  EXPECT_TRUE(CChaosNumber(INT_MAX) > CChaosNumber(INT_MAX - 1));
  // The plain value does not fit an int; narrowed to 32 bits it would become -1294967296 and the
  // comparison would turn round.
  EXPECT_TRUE(CChaosNumber(INT_MAX) < 3000000000LL);
}

}  // namespace
