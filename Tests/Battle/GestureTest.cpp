// Fingers on the map: the tap threshold, the drag and its glide, the pinch, the double tap and its
// clock, the zoom toggle, gestures of three fingers, and the countdowns that take the map from the
// player.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Input/KeypadDispatcher.h"
#include "InputTestSupport.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

class GestureTest : public InputTest {
 protected:
  // Entered with the camera in the middle of the map, clear of the clamp on every side.
  MapLayerHelper* enterCentred() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  kv::Vec2 mapPosition() const { return m_layer->GetMapNode()->getPosition(); }
  // The map position a shift would give, clamped as the layer clamps.
  kv::Vec2 clamped(kv::Vec2 position) const {
    m_layer->CheckMapPosValid(position);
    return position;
  }
  // The double tap's clock, set by the test.
  void useClock(int64_t* now) {
    m_layer->SetMillisecondClock([now] { return *now; });
  }
};

TEST_F(GestureTest, AFingerThatMovedMoreThanTenPointsOnAnAxisDoesNotTap) {
  struct Case {
    kv::Vec2 move;
    bool taps;
  };
  const Case cases[] = {
      {{10, 10}, true}, {{-10, -10}, true}, {{11, 0}, false}, {{0, -11}, false}, {{-11, 4}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
    MapLayerHelper* layer = enterCentred();
    Battleship* ship = addMine({30, 20});
    const kv::Vec2 from = screenOf(ship->getPosition());
    const kv::Vec2 map = mapPosition();
    touch(kv::TouchPhase::Began, 1, from);
    touch(kv::TouchPhase::Moved, 1, from + c.move);
    touch(kv::TouchPhase::Ended, 1, from + c.move);
    step();
    EXPECT_EQ(layer->GetSelectUnit() == ship, c.taps);
    // The map went with the finger; a finger that moved on glides on (its step was above 10).
    EXPECT_EQ(layer->IsGliding(), !c.taps);
    if (c.taps) {
      EXPECT_EQ(mapPosition(), clamped(map + c.move));
    }
  }
}

TEST_F(GestureTest, AReleaseAboveDragSpeedTenGlidesForTwoSecondsAtSevenTenthsOfEachStep) {
  MapLayerHelper* layer = enterCentred();
  const kv::Vec2 from(640, 360);
  const kv::Vec2 start = mapPosition();
  touch(kv::TouchPhase::Began, 1, from);
  step();
  touch(kv::TouchPhase::Moved, 1, from + kv::Vec2(-8, 0));
  step();
  // The last step is 12 points: the release glides, starting in the frame that handles it.
  touch(kv::TouchPhase::Moved, 1, from + kv::Vec2(-20, 0));
  touch(kv::TouchPhase::Ended, 1, from + kv::Vec2(-20, 0));
  step();
  float expected = start.x - 20 + 1.5f * 0.7f * -12;
  EXPECT_NEAR(mapPosition().x, expected, 1e-3);
  EXPECT_TRUE(layer->IsGliding());
  float velocity = -12 * 0.7f;
  for (int k = 2; k <= 120; ++k) {
    velocity *= 0.7f;
    expected += 1.5f * velocity;
    step();
    ASSERT_NEAR(mapPosition().x, expected, 1e-3) << "step " << k;
    EXPECT_EQ(layer->IsGliding(), k < 120) << "step " << k;
  }
  step(10);
  EXPECT_NEAR(mapPosition().x, expected, 1e-3) << "nothing after two seconds";
  EXPECT_EQ(mapPosition().y, start.y);
}

TEST_F(GestureTest, AReleaseAtDragSpeedTenStopsDeadAndANewTouchStopsAGlide) {
  MapLayerHelper* layer = enterCentred();
  const kv::Vec2 from(640, 360);
  drag({from, from + kv::Vec2(0, -8), from + kv::Vec2(0, -18)});  // last step 10
  EXPECT_FALSE(layer->IsGliding());
  const kv::Vec2 still = mapPosition();
  step(5);
  EXPECT_EQ(mapPosition(), still);

  drag({from, from + kv::Vec2(0, -30)});  // a 30-point step glides
  ASSERT_TRUE(layer->IsGliding());
  const kv::Vec2 gliding = mapPosition();
  touch(kv::TouchPhase::Began, 2, kv::Vec2(100, 100));
  step();
  EXPECT_FALSE(layer->IsGliding());
  EXPECT_EQ(mapPosition(), gliding) << "stopped at once, before its step of that frame";
  step(5);
  EXPECT_EQ(mapPosition(), gliding);
  touch(kv::TouchPhase::Ended, 2, kv::Vec2(100, 100));
  step();
}

TEST_F(GestureTest, APinchZoomsByTheRatioOfTheFingersOnTheScreenWithinOneToOnePointTwo) {
  struct Case {
    float startZoom;
    float ratio;
    float zoom;
  };
  // Doubling from 1.0 asks for 1.2 and gets it; halving asks for 0.9 and gets 1.0.
  const Case cases[] = {{1.0f, 2.0f, 1.2f},
                        {1.0f, 0.5f, 1.0f},
                        {1.0f, 1.5f, 1.1f},
                        {1.2f, 0.5f, 1.1f},
                        {1.2f, 3.0f, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startZoom << " x " << c.ratio);
    MapLayerHelper* layer = enterCentred();
    layer->SetMapZoom(c.startZoom);
    layer->CenterMapOn(kv::Vec2(960, 640));
    const kv::Vec2 before = mapPosition();
    const kv::Vec2 centre(640, 360);
    touch(kv::TouchPhase::Began, 1, centre - kv::Vec2(100, 0));
    step();
    touch(kv::TouchPhase::Began, 2, centre + kv::Vec2(100, 0));
    step();
    // In steps, so a zoom that fed back on itself would run away.
    for (int i = 1; i <= 4; ++i) {
      const float half = 100 * (1 + (c.ratio - 1) * float(i) / 4);
      touch(kv::TouchPhase::Moved, 1, centre - kv::Vec2(half, 0));
      touch(kv::TouchPhase::Moved, 2, centre + kv::Vec2(half, 0));
      step();
    }
    EXPECT_NEAR(layer->GetMapScale(), c.zoom, 1e-5);
    const kv::Vec2 size =
        kv::Vec2(layer->GetMapSizeInPoints().width, layer->GetMapSizeInPoints().height);
    const kv::Vec2 expected = clamped(before - size * ((layer->GetMapScale() - c.startZoom) / 2));
    EXPECT_NEAR(mapPosition().x, expected.x, 0.05);
    EXPECT_NEAR(mapPosition().y, expected.y, 0.05);
    touch(kv::TouchPhase::Ended, 1, centre);
    touch(kv::TouchPhase::Ended, 2, centre);
    step();
    EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
    EXPECT_FALSE(layer->IsZoomToggleRunning());
  }
}

TEST_F(GestureTest, TwoTapsLessThan400MillisecondsApartToggleTheZoomOnTheHandedClock) {
  struct Case {
    int64_t gap;
    bool toggles;
  };
  const Case cases[] = {{0, true}, {399, true}, {400, false}, {100000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    MapLayerHelper* layer = enterCentred();
    int64_t now = 1'700'000'000'000;  // an epoch's milliseconds: far past what an int holds
    useClock(&now);
    const kv::Vec2 water = screenOf(tileCentre(30, 20));
    tap(water);
    EXPECT_FALSE(layer->IsZoomToggleRunning()) << "one tap";
    now += c.gap;
    tap(water);
    EXPECT_EQ(layer->IsZoomToggleRunning(), c.toggles);
  }
}

TEST_F(GestureTest, TheFirstTapOfABattleIsNeverTheSecondOfADoubleTap) {
  MapLayerHelper* layer = enterCentred();
  int64_t now = 250;  // a clock that starts with the battle: 250 ms after its 0
  useClock(&now);
  tap(screenOf(tileCentre(30, 20)));
  EXPECT_FALSE(layer->IsZoomToggleRunning());
}

TEST_F(GestureTest, ByDefaultTheDoubleTapReadsTheDirectorsFrameClock) {
  MapLayerHelper* layer = enterCentred();
  const kv::Vec2 water = screenOf(tileCentre(30, 20));
  tap(water);
  step(23);  // the second tap 24 frames on: 400 ms
  tap(water);
  EXPECT_FALSE(layer->IsZoomToggleRunning());
  step(22);  // 23 frames: 383 ms
  tap(water);
  EXPECT_TRUE(layer->IsZoomToggleRunning());
}

TEST_F(GestureTest, TheToggleTakesTwentyFramesAndLandsExactlyOnEachEnd) {
  MapLayerHelper* layer = enterCentred();
  int64_t now = 5'000'000'000'000;
  useClock(&now);
  ASSERT_EQ(layer->GetMapScale(), 1.2f) << "the phone starts zoomed in, heading out";
  const kv::Vec2 water(640, 360);
  for (float end : {1.0f, 1.2f, 1.0f}) {
    SCOPED_TRACE(end);
    tap(water);
    now += 100;
    tap(water);  // the toggle's first step runs in this frame
    step(18);
    EXPECT_TRUE(layer->IsZoomToggleRunning());
    EXPECT_NE(layer->GetMapScale(), end);
    step();
    EXPECT_FALSE(layer->IsZoomToggleRunning());
    EXPECT_EQ(layer->GetMapScale(), end) << "exactly";
    step(5);
    EXPECT_EQ(layer->GetMapScale(), end);
    now += 10000;
  }
}

TEST_F(GestureTest, WithAShipSelectedADoubleTapNeverZooms) {
  MapLayerHelper* layer = enterCentred();
  int64_t now = 1'700'000'000'000;
  useClock(&now);
  Battleship* base = nullptr;
  for (Vehicle* unit : layer->GetMyForce())
    if (unit->IsBase()) base = static_cast<Battleship*>(unit);
  ASSERT_NE(base, nullptr);
  layer->CenterMapOn(base->getPosition());
  tap(screenOf(base->getPosition()));
  ASSERT_EQ(layer->GetSelectUnit(), base);
  const kv::Vec2 water = screenOf(base->getPosition() + kv::Vec2(0, 200));
  now += 50;
  tap(water);  // the base lets go; the tap does not reach the double-tap test
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  now += 50;
  tap(water);
  EXPECT_FALSE(layer->IsZoomToggleRunning());
}

TEST_F(GestureTest, ThreeFingersDownAndLiftedLeaveNoTapAndNoZoom) {
  MapLayerHelper* layer = enterCentred();
  int64_t now = 1'700'000'000'000;
  useClock(&now);
  Battleship* ship = addMine({30, 20});
  const kv::Vec2 on = screenOf(ship->getPosition());
  const float zoom = layer->GetMapScale();
  touch(kv::TouchPhase::Began, 1, on);
  touch(kv::TouchPhase::Began, 2, on + kv::Vec2(200, 0));
  touch(kv::TouchPhase::Began, 3, on + kv::Vec2(0, 150));
  step();
  EXPECT_EQ(layer->GetActiveTouchCount(), 3u);
  touch(kv::TouchPhase::Moved, 3, on + kv::Vec2(0, 250));
  touch(kv::TouchPhase::Ended, 3, on + kv::Vec2(0, 250));
  touch(kv::TouchPhase::Ended, 2, on + kv::Vec2(200, 0));
  step();
  touch(kv::TouchPhase::Ended, 1, on);
  step();
  EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
  EXPECT_EQ(layer->GetSelectUnit(), nullptr) << "the last finger up is no tap";
  EXPECT_EQ(layer->GetMapScale(), zoom);
  // Nothing reached the double-tap test: one tap now is the first.
  tap(screenOf(tileCentre(40, 25)));
  EXPECT_FALSE(layer->IsZoomToggleRunning());
  // And a plain tap still selects.
  now += 1000;
  tap(on);
  EXPECT_EQ(layer->GetSelectUnit(), ship);
}

TEST_F(GestureTest, DuringTheVictoryAndDefeatCountdownsNoDragMovesTheMapAndNoTapOrders) {
  for (int state : {kBattleVictory, kBattleDefeat}) {
    SCOPED_TRACE(state);
    MapLayerHelper* layer = enterCentred();
    Battleship* ship = addMine({30, 20});
    tap(screenOf(ship->getPosition()));
    ASSERT_EQ(layer->GetSelectUnit(), ship);
    Access::SetBattleState(layer, state);
    const kv::Vec2 map = mapPosition();
    drag({kv::Vec2(640, 360), kv::Vec2(600, 360), kv::Vec2(560, 360)});
    EXPECT_EQ(mapPosition(), map);
    EXPECT_FALSE(layer->IsGliding());
    tap(screenOf(tileCentre(40, 22)));
    EXPECT_TRUE(ship->GetPath().empty()) << "no order";
    EXPECT_EQ(layer->GetSelectUnit(), ship);
  }
}

TEST_F(GestureTest, TheBackKeyAsksTheHostsTipDialogAndTheMenuKeyNothing) {
  enterCentred();
  kv::Director::getInstance()->getKeypadDispatcher()->queueKey(kv::KeypadKey::Menu);
  step();
  EXPECT_TRUE(m_host.tips.empty());
  kv::Director::getInstance()->getKeypadDispatcher()->queueKey(kv::KeypadKey::Back);
  step();
  ASSERT_EQ(m_host.tips.size(), 1u);
  EXPECT_EQ(m_host.tips[0].first, "");
  EXPECT_EQ(m_host.tips[0].second, "Do you want to quit the game?");
}

}  // namespace
}  // namespace kv::test
