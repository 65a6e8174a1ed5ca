// Mouse buttons and wheel as the touches a phone would send.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/DesktopTouches.h"

namespace {

using kv::DesktopTouches;
using kv::MouseButton;
using kv::SyntheticTouch;
using kv::TouchPhase;

void expectTouch(const SyntheticTouch& t, TouchPhase phase, int id, float x, float y) {
  EXPECT_EQ(t.phase, phase);
  EXPECT_EQ(t.id, id);
  EXPECT_FLOAT_EQ(t.x, x);
  EXPECT_FLOAT_EQ(t.y, y);
}

class DesktopTouchesTest : public ::testing::Test {
 protected:
  void SetUp() override { touches.setWindowSize(800, 600); }
  DesktopTouches touches;
  std::vector<SyntheticTouch> out;
};

TEST_F(DesktopTouchesTest, LeftDragIsOneTouchThatFollowsThePointer) {
  touches.motion(10, 10, out);  // hovering is no touch
  touches.buttonDown(MouseButton::Left, 100, 200, out);
  touches.motion(110, 205, out);
  touches.motion(110, 205, out);  // no movement, no event
  touches.buttonUp(MouseButton::Left, 120, 210, out);
  touches.motion(130, 220, out);
  ASSERT_EQ(out.size(), 3u);
  expectTouch(out[0], TouchPhase::Began, 0, 100, 200);
  expectTouch(out[1], TouchPhase::Moved, 0, 110, 205);
  expectTouch(out[2], TouchPhase::Ended, 0, 120, 210);
  EXPECT_FALSE(touches.isGestureActive());
}

TEST_F(DesktopTouchesTest, RightDragAddsASecondTouchMirroredAroundTheCentre) {
  touches.buttonDown(MouseButton::Right, 300, 250, out);
  touches.motion(200, 150, out);
  touches.buttonUp(MouseButton::Right, 200, 150, out);
  ASSERT_EQ(out.size(), 6u);
  expectTouch(out[0], TouchPhase::Began, 0, 300, 250);
  expectTouch(out[1], TouchPhase::Began, 1, 500, 350);
  expectTouch(out[2], TouchPhase::Moved, 0, 200, 150);
  expectTouch(out[3], TouchPhase::Moved, 1, 600, 450);
  expectTouch(out[4], TouchPhase::Ended, 0, 200, 150);
  expectTouch(out[5], TouchPhase::Ended, 1, 600, 450);
}

TEST_F(DesktopTouchesTest, MirrorFollowsAResizedWindow) {
  touches.setWindowSize(1000, 400);
  touches.setWindowSize(-1, NAN);  // ignored
  touches.buttonDown(MouseButton::Right, 100, 100, out);
  ASSERT_EQ(out.size(), 2u);
  expectTouch(out[1], TouchPhase::Began, 1, 900, 300);
}

TEST_F(DesktopTouchesTest, WheelNotchIsAPinchThatSpreadsAwayAndClosesTowards) {
  const struct {
    int notches;
    float ratio;  // end distance ÷ start distance
    size_t gestures;
  } table[] = {
      {1, DesktopTouches::kWheelPinchFactor, 1},
      {-1, 1 / DesktopTouches::kWheelPinchFactor, 1},
      {3, DesktopTouches::kWheelPinchFactor, 3},
      {1000, DesktopTouches::kWheelPinchFactor, 10},  // a runaway device is clamped
  };
  for (const auto& row : table) {
    out.clear();
    touches.wheel(row.notches, out);
    ASSERT_EQ(out.size(), row.gestures * 6) << row.notches;
    for (size_t g = 0; g < row.gestures; ++g) {
      const SyntheticTouch* t = &out[g * 6];
      // Both fingers go down, move, and lift: no touch is left down between notches.
      EXPECT_EQ(t[0].phase, TouchPhase::Began);
      EXPECT_EQ(t[1].phase, TouchPhase::Began);
      EXPECT_EQ(t[2].phase, TouchPhase::Moved);
      EXPECT_EQ(t[3].phase, TouchPhase::Moved);
      EXPECT_EQ(t[4].phase, TouchPhase::Ended);
      EXPECT_EQ(t[5].phase, TouchPhase::Ended);
      EXPECT_NE(t[0].id, t[1].id);
      const float start = std::hypot(t[1].x - t[0].x, t[1].y - t[0].y);
      const float end = std::hypot(t[3].x - t[2].x, t[3].y - t[2].y);
      EXPECT_GT(start, 0);
      EXPECT_NEAR(end / start, row.ratio, 1e-5) << row.notches;
      // Centred on the window.
      EXPECT_FLOAT_EQ((t[2].x + t[3].x) / 2, 400);
      EXPECT_FLOAT_EQ((t[2].y + t[3].y) / 2, 300);
    }
  }
}

TEST_F(DesktopTouchesTest, OneGestureAtATime) {
  touches.buttonDown(MouseButton::Left, 100, 100, out);
  touches.buttonDown(MouseButton::Right, 200, 200, out);  // ignored: left is down
  touches.wheel(2, out);                                  // ignored too
  touches.buttonUp(MouseButton::Right, 200, 200, out);    // not the gesture's button
  touches.buttonUp(MouseButton::Left, 100, 100, out);
  ASSERT_EQ(out.size(), 2u);
  expectTouch(out[0], TouchPhase::Began, 0, 100, 100);
  expectTouch(out[1], TouchPhase::Ended, 0, 100, 100);
}

TEST_F(DesktopTouchesTest, CancelEndsEveryTouchOfTheGestureWhereItLastWas) {
  touches.buttonDown(MouseButton::Right, 100, 100, out);
  touches.motion(150, 120, out);
  out.clear();
  touches.cancel(out);
  touches.cancel(out);                                  // nothing left to cancel
  touches.buttonUp(MouseButton::Right, 150, 120, out);  // the release after a cancel is no event
  ASSERT_EQ(out.size(), 2u);
  expectTouch(out[0], TouchPhase::Cancelled, 0, 150, 120);
  expectTouch(out[1], TouchPhase::Cancelled, 1, 650, 480);
}

TEST_F(DesktopTouchesTest, NonFiniteCoordinatesNeverBecomeTouches) {
  touches.buttonDown(MouseButton::Left, NAN, 10, out);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(touches.isGestureActive());
  touches.buttonDown(MouseButton::Left, 10, 10, out);
  touches.motion(INFINITY, 10, out);
  touches.buttonUp(MouseButton::Left, NAN, NAN, out);  // still ends, at the last good place
  ASSERT_EQ(out.size(), 2u);
  expectTouch(out[1], TouchPhase::Ended, 0, 10, 10);
}

TEST(DesktopTouchesNoWindow, WheelBeforeTheWindowSizeIsKnownDoesNothing) {
  DesktopTouches touches;
  std::vector<SyntheticTouch> out;
  touches.wheel(1, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
