/*
 * Pins down the text, geometry and art-name helpers of CommonHelper through small tables of input
 * and expected output. Most cases loop over such a table and name the failing row in the message;
 * the others call a helper directly. The helpers are called as static functions and the cases
 * share nothing, so they can run in any order. Besides plain results, the cases fix what happens
 * at the edges: empty strings, empty patterns, NaN, flat rectangles and indices outside a table.
 */
#include "Common/CommonHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Integers print in plain decimal and floats with exactly two decimals.
TEST(CommonHelper, ConvertToStringFormats) {
  EXPECT_EQ(CommonHelper::ConvertToString(-42), "-42");
  EXPECT_EQ(CommonHelper::ConvertToString(std::numeric_limits<int>::min()), "-2147483648");
  // The largest 32-bit unsigned value must keep its sign-free form; passed through an int it would
  // print as -1.
  EXPECT_EQ(CommonHelper::ConvertToString(4294967295u), "4294967295");
  EXPECT_EQ(CommonHelper::ConvertToString(1.005f), "1.00");  // 1.005f is just below 1.005
  EXPECT_EQ(CommonHelper::ConvertToString(2.5f), "2.50");
  // 0.125 is exact in binary, so this is a true tie between 0.12 and 0.13, and it goes to the even
  // last digit.
  EXPECT_EQ(CommonHelper::ConvertToString(-0.125f), "-0.12");
  // Too long for a small buffer: still whole.
  EXPECT_EQ(CommonHelper::ConvertToString(1e30f).size(),
            std::string("1000000015047466219876688855040.00").size());
}

// Spaces, tabs, carriage returns and line feeds go from both ends, while blanks between words
// stay: the inner space of "a b" survives.
TEST(CommonHelper, TrimTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  abc  ", "abc"}, {"\t a b \r\n", "a b"},
      {"abc", "abc"},     {"", ""},
      {"   ", "   "},  // blanks only: unchanged
      {" \t ", " \t "},   {"x", "x"},
      {" x", "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommonHelper::trim(c.in), c.out) << "input '" << c.in << "'";
}

// Matches are taken left to right without overlapping, so "aaaa" holds "aa" twice, not three
// times, and becomes "bb".
TEST(CommonHelper, ReplaceTable) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* out;
  };
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaaa", "aa", "b", "bb"},
      {"abc", "", "x", "abc"},       // empty pattern: nothing to find
      {"aaa", "a", "aa", "aaaaaa"},  // replacement is not searched again
      {"%1 of %1", "%1", "", " of "},
      {"none", "x", "y", "none"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonHelper::replace(c.text, c.from, c.to), c.out) << c.text << " / " << c.from;
  }
}

// The separator counts as one whole string: "::" cuts "a::b:c" once and leaves the single colon
// alone. An empty separator cuts nowhere and gives the text back as one piece.
TEST(CommonHelper, SplitKeepsOnlyNonEmptyPiecesAndAppends) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a#b#c", "#", {"a", "b", "c"}},
      {"##a###b#", "#", {"a", "b"}},
      {"", "#", {}},
      {"###", "#", {}},
      {"line1\nline2\n\n", "\n", {"line1", "line2"}},
      {"a::b:c", "::", {"a", "b:c"}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    CommonHelper::split(c.text, c.separator, out);
    EXPECT_EQ(out, c.pieces) << "text '" << c.text << "'";
  }
  // The output vector is not cleared first, so a caller that reuses one must empty it itself.
  std::vector<std::string> out{"kept"};
  CommonHelper::split("x y", " ", out);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(CommonHelper, MillisecondNowIsWallClockMilliseconds) {
  const int64_t now = CommonHelper::millisecondNow();
  EXPECT_GT(now, int64_t{1'600'000'000'000});  // after 2020, and not wrapped into an int
  // Equality is allowed because both readings can fall within the same millisecond.
  EXPECT_LE(now, CommonHelper::millisecondNow());
}

// The helper follows the line from the rectangle's centre towards the point and returns where it
// crosses the border. It reports the side as an angle: 0 left, 90 top, 180 right, 270 bottom.
TEST(CommonHelper, LineIntersectRectSides) {
  // A square centred on (100, 100) with half size 50, and a wide 400 x 100 one on the origin.
  const kv::Rect square(50, 50, 100, 100);
  const kv::Rect wide(-200, -50, 400, 100);
  struct Case {
    kv::Rect rect;
    kv::Vec2 point;
    float side;
    kv::Vec2 exit;
  };
  // For the shallow row the point is (200, 50) away from the centre. Reaching the right side takes
  // 50 of those 200, a quarter of the way, so y is 100 + 50 / 4 = 112.5. In the wide rectangle the
  // corner lies at about 14°, not 45°, which is why a 40° ray already leaves through the top.
  const Case cases[] = {
      {square, {300, 100}, 180, {150, 100}},     // right
      {square, {-100, 100}, 0, {50, 100}},       // left
      {square, {100, 400}, 90, {100, 150}},      // top
      {square, {100, -300}, 270, {100, 50}},     // bottom
      {square, {200, 200}, 90, {150, 150}},      // exact corner at 45°: top
      {square, {0, 0}, 270, {50, 50}},           // exact corner at 225°: bottom
      {square, {300, 150}, 180, {150, 112.5f}},  // shallow: right, part way up
      {square, {110, 100}, 180, {150, 100}},     // a point inside still gives the exit
      {square, {100, 100}, 180, {150, 100}},     // the centre itself: straight right
      // Wide rectangle: at 40° the ray leaves through the top, not the right side.
      {wide,
       {100 / std::tan(40 * 3.14159265f / 180), 100},
       90,
       {50 / std::tan(40 * 3.14159265f / 180), 50}},
      {wide, {1000, 100}, 180, {200, 20}},
      {wide, {-1000, -100}, 0, {-200, -20}},
  };
  for (const Case& c : cases) {
    // -1 is none of the four side values, so a call that left the side unset would fail the check.
    float side = -1;
    const kv::Vec2 exit = CommonHelper::LineIntersectRect(c.point, c.rect, side);
    EXPECT_EQ(side, c.side) << "point (" << c.point.x << ", " << c.point.y << ")";
    EXPECT_NEAR(exit.x, c.exit.x, 1e-3) << "point (" << c.point.x << ", " << c.point.y << ")";
    EXPECT_NEAR(exit.y, c.exit.y, 1e-3) << "point (" << c.point.x << ", " << c.point.y << ")";
    EXPECT_TRUE(c.rect.containsPoint(exit));
  }
}

// With a point that is not finite, or a rectangle without a positive width and height, there is no
// exit to compute and the rectangle's centre comes back. For height -4 that centre is y = -4 / 2 =
// -2.
TEST(CommonHelper, LineIntersectRectRejectsDegenerateInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  float side = -1;
  EXPECT_EQ(CommonHelper::LineIntersectRect({nan, 0}, kv::Rect(0, 0, 10, 10), side),
            kv::Vec2(5, 5));
  // The fallback also writes the side, and 0 is the value for the left side too, so the side alone
  // does not tell the two apart.
  EXPECT_EQ(side, 0);
  EXPECT_EQ(CommonHelper::LineIntersectRect({inf, 0}, kv::Rect(0, 0, 10, 10), side),
            kv::Vec2(5, 5));
  EXPECT_EQ(CommonHelper::LineIntersectRect({20, 0}, kv::Rect(0, 0, 0, 10), side), kv::Vec2(0, 5));
  EXPECT_EQ(CommonHelper::LineIntersectRect({20, 0}, kv::Rect(0, 0, 10, -4), side),
            kv::Vec2(5, -2));
}

// Valid indices run from 0 to 10 for missiles, 0 to 4 for lasers and 0 to 20 for planes; outside
// them the name is empty. A table that grows needs its first refused index raised here.
TEST(CommonHelper, ArtTablesCoverTheirIndicesOnly) {
  EXPECT_EQ(CommonHelper::GetMissileImageName(0), "missile_rim7.png");
  EXPECT_EQ(CommonHelper::GetMissileImageShadowName(10), "missile_agm114_s.png");
  EXPECT_EQ(CommonHelper::GetLaserAnimName(4), "laser_wmg");
  EXPECT_EQ(CommonHelper::GetLaserFireAnimName(0), "laser_cpb_fire");
  EXPECT_EQ(CommonHelper::GetPlaneImageName(20), "plane_c17.png");
  EXPECT_EQ(CommonHelper::GetPlaneImageShadowName(16), "plane_b52_s.png");  // both B-52s share one
  EXPECT_EQ(CommonHelper::GetPlanePropellerImageName(14), "plane_uh60_p.png");
  EXPECT_EQ(CommonHelper::GetPlanePropellerImageName(13), "");  // a jet has no rotor
  for (int index : {-1, 11, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(CommonHelper::GetMissileImageName(index), "") << index;
    EXPECT_EQ(CommonHelper::GetMissileImageShadowName(index), "") << index;
  }
  for (int index : {-1, 5}) {
    EXPECT_EQ(CommonHelper::GetLaserAnimName(index), "") << index;
    EXPECT_EQ(CommonHelper::GetLaserFireAnimName(index), "") << index;
  }
  for (int index : {-1, 21}) {
    EXPECT_EQ(CommonHelper::GetPlaneImageName(index), "") << index;
    EXPECT_EQ(CommonHelper::GetPlaneImageShadowName(index), "") << index;
    EXPECT_EQ(CommonHelper::GetPlanePropellerImageName(index), "") << index;
  }
}

}  // namespace
