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

// The release cancels both fingers: a pinch with a finger on a button or alone on the map must
// not press or tap there.
TEST_F(DesktopTouchesTest, RightDragAddsASecondTouchMirroredAroundTheCentreAndEndsAsACancel) {
  touches.buttonDown(MouseButton::Right, 300, 250, out);
  touches.motion(200, 150, out);
  touches.buttonUp(MouseButton::Right, 200, 150, out);
  ASSERT_EQ(out.size(), 6u);
  expectTouch(out[0], TouchPhase::Began, 0, 300, 250);
  expectTouch(out[1], TouchPhase::Began, 1, 500, 350);
  expectTouch(out[2], TouchPhase::Moved, 0, 200, 150);
  expectTouch(out[3], TouchPhase::Moved, 1, 600, 450);
  expectTouch(out[4], TouchPhase::Cancelled, 0, 200, 150);
  expectTouch(out[5], TouchPhase::Cancelled, 1, 600, 450);
}

// A drag that leaves the window goes on along its edge, as a finger stops at the screen's.
TEST_F(DesktopTouchesTest, PointerOutsideTheWindowIsOnItsEdge) {
  touches.buttonDown(MouseButton::Left, -20, 700, out);
  touches.motion(900, -5, out);
  touches.motion(950, -50, out);  // still the same corner: no movement
  touches.buttonUp(MouseButton::Left, 400, 1e9f, out);
  ASSERT_EQ(out.size(), 3u);
  expectTouch(out[0], TouchPhase::Began, 0, 0, 600);
  expectTouch(out[1], TouchPhase::Moved, 0, 800, 0);
  expectTouch(out[2], TouchPhase::Ended, 0, 400, 600);
}

TEST_F(DesktopTouchesTest, MirrorFollowsAResizedWindow) {
  touches.setWindowSize(1000, 400);
  touches.setWindowSize(-1, NAN);  // ignored
  touches.buttonDown(MouseButton::Right, 100, 100, out);
  ASSERT_EQ(out.size(), 2u);
  expectTouch(out[1], TouchPhase::Began, 1, 900, 300);
}

TEST_F(DesktopTouchesTest, WheelNotchIsAPinchOnThePointerThatSpreadsAwayAndClosesTowards) {
  const struct {
    int notches;
    float x, y;   // the pointer
    float ratio;  // end distance ÷ start distance
    size_t gestures;
    float cx, cy;  // where the fingers are centred
  } table[] = {
      {1, 400, 300, 1.25f, 1, 400, 300},
      {-1, 400, 300, 0.75f, 1, 400, 300},
      {1, 120, 550, 1.25f, 1, 120, 550},  // on the pointer, not the window centre
      {3, 700, 20, 1.25f, 3, 700, 20},
      {-2, -40, 900, 0.75f, 2, 0, 600},   // a pointer off the window is on its edge
      {1000, 10, 10, 1.25f, 10, 10, 10},  // a runaway device is clamped
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.notches);
    out.clear();
    EXPECT_TRUE(touches.wheel(row.notches, row.x, row.y, out));
    ASSERT_EQ(out.size(), row.gestures * 6);
    for (size_t g = 0; g < row.gestures; ++g) {
      const SyntheticTouch* t = &out[g * 6];
      // Both fingers go down, move, and end: no touch is left down between notches, and a
      // cancel, not a lift, so the pinch presses nothing under it.
      EXPECT_EQ(t[0].phase, TouchPhase::Began);
      EXPECT_EQ(t[1].phase, TouchPhase::Began);
      EXPECT_EQ(t[2].phase, TouchPhase::Moved);
      EXPECT_EQ(t[3].phase, TouchPhase::Moved);
      EXPECT_EQ(t[4].phase, TouchPhase::Cancelled);
      EXPECT_EQ(t[5].phase, TouchPhase::Cancelled);
      EXPECT_NE(t[0].id, t[1].id);
      const float start = std::hypot(t[1].x - t[0].x, t[1].y - t[0].y);
      const float end = std::hypot(t[3].x - t[2].x, t[3].y - t[2].y);
      EXPECT_GT(start, 0);
      EXPECT_NEAR(end / start, row.ratio, 1e-5);
      EXPECT_FLOAT_EQ((t[0].x + t[1].x) / 2, row.cx);
      EXPECT_FLOAT_EQ((t[2].x + t[3].x) / 2, row.cx);
      EXPECT_FLOAT_EQ((t[2].y + t[3].y) / 2, row.cy);
    }
  }
}

TEST_F(DesktopTouchesTest, OneGestureAtATime) {
  touches.buttonDown(MouseButton::Left, 100, 100, out);
  touches.buttonDown(MouseButton::Right, 200, 200, out);  // ignored: left is down
  touches.wheel(2, 150, 150, out);                        // ignored too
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
  EXPECT_FALSE(touches.wheel(1, 10, 10, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
