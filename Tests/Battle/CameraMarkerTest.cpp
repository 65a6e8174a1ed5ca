// The selection marker (its hit point segments, side colours, the armed ring, following its unit)
// and the camera manager (following a unit per axis, glides to a unit or a tile and their
// callbacks, the jump, and what stops it).

#include <gtest/gtest.h>

#include <cmath>

#include "Base/Ref.h"
#include "Battle/CameraManager.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "InputTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

// Checks the selection marker and the camera by stepping a battle layer frame by frame and reading
// back positions, colours and opacities. The helpers reach the marker, the camera and the map node
// through that layer, so a test enters it, centred on a known point, before using them. Expected
// camera positions are worked out by the fixture and compared with where the map node ends up. The
// counter class is the target of the camera's callbacks.
class Calls : public kv::Ref {
 public:
  void Back() { count += 1; }
  int count = 0;
};

class CameraMarkerTest : public InputTest {
 protected:
  MapLayerHelper* enterCentred() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  ShipSelectEffect* marker() const { return m_layer->GetSelectEffect(); }
  CameraManager* camera() const { return m_layer->GetCameraManager(); }
  kv::Vec2 mapPosition() const { return m_layer->GetMapNode()->getPosition(); }
  // Where the camera puts the map to centre a map point.
  kv::Vec2 centring(const kv::Vec2& point) const {
    // The map moves against the view: the scaled point has to land on the middle of a 1280 by 720
    // screen, (640, 360). At scale 1 the point (960, 640) gives a map position of (-320, -280).
    const float s = m_layer->GetMapScale();
    kv::Vec2 at(-(point.x * s - 640), -(point.y * s - 360));
    m_layer->CheckMapPosValid(at);
    return at;
  }
};

TEST_F(CameraMarkerTest, TheSegmentsShowTheWholeHitPointPercentage) {
  struct Case {
    int percent;
    uint8_t opacities[10];
  };
  // Each segment stands for ten percent and fades with the share of its ten that is left, rounded
  // down. At 41 percent four segments are full and the fifth holds 1 of 10, so 25; at 95 the last
  // holds 5 of 10, so 127.
  const Case cases[] = {
      {100, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {95, {255, 255, 255, 255, 255, 255, 255, 255, 255, 127}},
      {41, {255, 255, 255, 255, 25, 0, 0, 0, 0, 0}},
      {5, {127, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(ShipSelectEffect::SegmentOpacity(c.percent, i), c.opacities[i]) << i;
  }
  // On a ship: 600 hit points, 570 left and then 246.
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  ASSERT_EQ(ship->GetMaxHp(), 600);
  tapMap(ship->getPosition());
  // 570 of 600 is 95 percent, the table's second row; 246 of 600, further down, is 41 percent, its
  // third.
  ship->Damage(30, nullptr, false);
  step();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(marker()->GetSegments()[size_t(i)]->getOpacity(), cases[1].opacities[i]) << i;
  ship->Damage(324, nullptr, false);
  step();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(marker()->GetSegments()[size_t(i)]->getOpacity(), cases[2].opacities[i]) << i;
  (void)layer;
}

TEST_F(CameraMarkerTest, TheMarkerFollowsItsUnitInSideColoursAndTurnsRedWhileAWeaponIsArmed) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  tapMap(ship->getPosition());
  EXPECT_EQ(marker()->GetRing()->getParent(), layer->GetMapNode());
  EXPECT_EQ(marker()->GetRing()->getZOrder(), -2);
  EXPECT_EQ(marker()->GetBar()->getParent(), layer->GetMapNode());
  EXPECT_EQ(marker()->GetBar()->getZOrder(), 7);
  for (kv::Sprite* segment : marker()->GetSegments())
    EXPECT_EQ(segment->getColor(), kv::Color3B(0, 255, 42));
  layer->SetSelectEffWeaponReady(true);
  EXPECT_EQ(marker()->GetRing()->getColor(), kv::Color3B(255, 0, 0));
  layer->SetSelectEffWeaponReady(false);
  EXPECT_EQ(marker()->GetRing()->getColor(), kv::Color3B(255, 255, 255));
  ship->setPosition(ship->getPosition() + kv::Vec2(50, -20));
  step();
  EXPECT_EQ(marker()->GetRing()->getPosition(), ship->getPosition());
  const float barWidth = marker()->GetBarFrame()->getContentSize().width;
  EXPECT_EQ(marker()->GetBar()->getPosition().x, ship->getPosition().x - barWidth / 2);
  EXPECT_GT(marker()->GetBar()->getPosition().y, ship->getPosition().y);
  // The ring turns once every ten seconds.
  const float turned = marker()->GetRing()->getRotation();
  // Sixty frames are one second, a tenth of a turn: 36 degrees. Adding 360 before the fmod copes
  // with an angle that wraps: from 350 to 26 the difference is -324, which becomes 36.
  step(60);
  EXPECT_NEAR(std::fmod(marker()->GetRing()->getRotation() - turned + 360, 360), 36, 0.5);
}

TEST_F(CameraMarkerTest, FollowingMovesAtMostTheSpeedOnEachAxisAndLandsExactly) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({45, 30});
  ship->SetID(7);
  const kv::Vec2 target = centring(ship->getPosition());
  ASSERT_TRUE(camera()->FollowCamera(7, 120));  // 2 points a frame
  EXPECT_EQ(camera()->GetFollowUnit(), ship);
  kv::Vec2 at = mapPosition();
  int frames = 0;
  while (mapPosition() != target && frames < 1000) {
    step();
    frames += 1;
    const kv::Vec2 now = mapPosition();
    ASSERT_LE(std::fabs(now.x - at.x), 2.0f + 1e-4f);
    ASSERT_LE(std::fabs(now.y - at.y), 2.0f + 1e-4f);
    at = now;
  }
  EXPECT_EQ(mapPosition(), target) << "landed exactly";
  const kv::Vec2 far = target - centring(kv::Vec2(960, 640));
  // The axes move independently, so the longer one sets the time: a gap of 100 by 40 points takes
  // 50 frames, though the shorter axis is done after 20. One frame of slack covers a last, partial
  // step.
  EXPECT_NEAR(frames, std::max(std::fabs(far.x), std::fabs(far.y)) / 2, 1) << "2 points a frame";
  // A speed of 0 or less lands every frame; the ship's death stops the follow.
  ASSERT_TRUE(camera()->FollowCamera(7, 0));
  ship->setPosition(ship->getPosition() + kv::Vec2(-200, 100));
  step();
  EXPECT_EQ(mapPosition(), centring(ship->getPosition()));
  ship->SetDead();
  step();
  EXPECT_EQ(camera()->GetFollowUnit(), nullptr);
  step(5);
  (void)layer;
}

TEST_F(CameraMarkerTest, AGlideToATileTakesDistanceOverSpeedThenCallsBackOnce) {
  MapLayerHelper* layer = enterCentred();
  const kv::Vec2 tile(45, 30);
  const kv::Vec2 target = centring(layer->TilePositionFromCood(tile));
  // With the distance as the speed the glide lasts one second, so it must still be under way after
  // 59 frames and end on the 60th.
  const float distance = (target - mapPosition()).length();
  kv::RefPtr<Calls> calls(new Calls());
  // The RefPtr holds a reference of its own beside the one from new; releasing that one leaves the
  // pointer as the sole owner.
  calls->release();
  ASSERT_TRUE(camera()->MoveCamera(tile, distance, calls.get(), callfunc_selector(Calls::Back)));
  step(59);
  EXPECT_EQ(calls->count, 0);
  EXPECT_NE(mapPosition(), target);
  step();
  EXPECT_EQ(calls->count, 1);
  EXPECT_EQ(mapPosition(), target);
  step(60);
  EXPECT_EQ(calls->count, 1);

  // To a unit; refused for a speed of 0 or less and for a unit it cannot find.
  Battleship* ship = addMine({20, 10});
  ship->SetID(3);
  // A refused glide must not call back either: the final count of 2 has room only for the first
  // glide and the accepted one.
  EXPECT_FALSE(camera()->MoveCamera(3, 0, calls.get(), callfunc_selector(Calls::Back)));
  EXPECT_FALSE(camera()->MoveCamera(4, 100, calls.get(), callfunc_selector(Calls::Back)));
  EXPECT_FALSE(camera()->MoveCamera(-1, 100, calls.get(), callfunc_selector(Calls::Back)))
      << "units without an id have -1";
  EXPECT_FALSE(camera()->MoveCamera(tile, -5, calls.get(), callfunc_selector(Calls::Back)));
  ASSERT_TRUE(camera()->MoveCamera(3, 10000, calls.get(), callfunc_selector(Calls::Back)));
  step(10);
  EXPECT_EQ(mapPosition(), centring(ship->getPosition()));
  EXPECT_EQ(calls->count, 2);
}

TEST_F(CameraMarkerTest, AJumpCentresAtOnceAndStoppingEndsAGlide) {
  MapLayerHelper* layer = enterCentred();
  kv::RefPtr<Calls> calls(new Calls());
  calls->release();
  camera()->SetCamera(kv::Vec2(45, 30), calls.get(), callfunc_selector(Calls::Back));
  // Read before any step, because a jump has to place the map within the call itself.
  EXPECT_EQ(mapPosition(), centring(layer->TilePositionFromCood(kv::Vec2(45, 30))));
  step();
  EXPECT_EQ(calls->count, 0) << "a jump calls nothing back";
  ASSERT_TRUE(
      camera()->MoveCamera(kv::Vec2(10, 10), 100, calls.get(), callfunc_selector(Calls::Back)));
  // Five frames at 100 points a second cover about 8 points, so the stop comes in mid-glide.
  step(5);
  camera()->StopCamera();
  const kv::Vec2 stopped = mapPosition();
  step(600);
  EXPECT_EQ(mapPosition(), stopped);
  EXPECT_EQ(calls->count, 0);
}

}  // namespace
}  // namespace kv::test
