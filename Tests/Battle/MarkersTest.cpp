// Off-screen markers: a crate or an entrance warning out of view gets a marker on the screen's
// edge toward it, inside the screen, its arrow turned to the edge's side + 90; in view, none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Battle/AirPackage.h"
#include "Battle/EnemyEntranceWarnningSprite.h"
#include "Battle/MapLayerHelper.h"
#include "DirectorTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

struct Screen {
  int width;
  int height;
  float zoom;
};

class MarkerTest : public DirectorTest, public testing::WithParamInterface<Screen> {
 protected:
  MarkerTest() : DirectorTest(GetParam().width, GetParam().height) {}

  MapLayerHelper* enterCentred() {
    useMap(twoRouteMap());
    useStages(stage("[]"));
    MapLayerHelper* layer = enterBattle(1);
    layer->GetMapNode()->setScale(GetParam().zoom);
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }

  AirPackage* crateAt(MapLayerHelper* layer, const kv::Vec2& position) {
    AirPackage* crate = AirPackage::create(1, 1, 1);
    layer->AddPackage(crate);
    crate->setPosition(position);
    return crate;
  }
};

// How far a marker may stand from its edge: the arrow's length, twice on the top side.
constexpr float kEdgeBand = 2 * 0.6f * 48 * 1.05f;

TEST_P(MarkerTest, AnOwnerOutOfViewHasAMarkerOnTheEdgeTowardItInsideTheScreen) {
  MapLayerHelper* layer = enterCentred();
  const kv::Rect view = layer->GetVisibleRect();
  const kv::Vec2 centre(view.getMidX(), view.getMidY());
  const float w = float(GetParam().width);
  const float h = float(GetParam().height);
  const float angle = 40 * float(M_PI) / 180;
  // The 40° ray leaves the (slightly widened) view through the top when it climbs faster than
  // the view's diagonal.
  const float grow = 0.8f * 48;
  const float side40 =
      std::tan(angle) > (view.size.height + grow) / (view.size.width + grow) ? 90.0f : 180.0f;
  struct Owner {
    const char* name;
    kv::Vec2 position;
    float side;
  };
  const Owner owners[] = {
      {"left", kv::Vec2(view.getMinX() - 300, centre.y + 40), 0},
      {"right", kv::Vec2(view.getMaxX() + 300, centre.y - 40), 180},
      {"top", kv::Vec2(centre.x - 60, view.getMaxY() + 300), 90},
      {"bottom", kv::Vec2(centre.x + 60, view.getMinY() - 300), 270},
      {"40 degrees", centre + kv::Vec2(std::cos(angle), std::sin(angle)) * 1500, side40},
  };
  for (const Owner& owner : owners) {
    SCOPED_TRACE(owner.name);
    AirPackage* crate = crateAt(layer, owner.position);
    step();
    kv::Sprite* marker = crate->GetMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    const kv::Vec2 at = marker->getPosition();
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.x, w);
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.y, h);
    const float fromEdge = owner.side == 0     ? at.x
                           : owner.side == 180 ? w - at.x
                           : owner.side == 90  ? h - at.y
                                               : at.y;
    EXPECT_LE(fromEdge, kEdgeBand) << at.x << ", " << at.y;
    EXPECT_FLOAT_EQ(crate->GetMarkerArrow()->getRotation(), owner.side + 90);
    // Toward the owner: the marker lies on the owner's side of the screen's centre.
    const kv::Vec2 toOwner = owner.position - centre;
    const kv::Vec2 toMarker = at - kv::Vec2(w / 2, h / 2);
    EXPECT_GT(toOwner.x * toMarker.x + toOwner.y * toMarker.y, 0);
    layer->RemoveAirPackageFromList(crate);
    crate->removeFromParentAndCleanup(true);
  }
}

TEST_P(MarkerTest, AnOwnerInViewOrJustPastTheEdgeHasNoMarker) {
  MapLayerHelper* layer = enterCentred();
  const kv::Rect view = layer->GetVisibleRect();
  AirPackage* inside = crateAt(layer, kv::Vec2(view.getMidX(), view.getMidY()));
  // Less than 0.4 of an arrow's width past the edge: still partly in sight.
  AirPackage* edge = crateAt(layer, kv::Vec2(view.getMaxX() + 15, view.getMidY()));
  step();
  EXPECT_FALSE(inside->GetMarker()->isVisible());
  EXPECT_FALSE(edge->GetMarker()->isVisible());
  edge->setPosition(kv::Vec2(view.getMaxX() + 25, view.getMidY()));
  step();
  EXPECT_TRUE(edge->GetMarker()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, MarkerTest,
                         testing::Values(Screen{1024, 768, 1.0f}, Screen{1024, 768, 1.2f},
                                         Screen{1136, 640, 1.0f}, Screen{1136, 640, 1.2f}),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_zoom" +
                                  (info.param.zoom > 1 ? "1_2" : "1_0");
                         });

class BottomBarMarkerTest : public DirectorTest {};

TEST_F(BottomBarMarkerTest, ABottomMarkerRisesOverTheBarOrItsFreeStrip) {
  useMap(twoRouteMap());
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  layer->CenterMapOn(kv::Vec2(960, 640));
  const kv::Rect view = layer->GetVisibleRect();
  AirPackage* crate = AirPackage::create(1, 1, 1);
  layer->AddPackage(crate);
  crate->setPosition(kv::Vec2(view.getMidX(), view.getMinY() - 400));
  step();
  const float plain = crate->GetMarker()->getPosition().y;
  const float x = crate->GetMarker()->getPosition().x;
  // Over the free strip: raised by the strip's y; beside it: by the bar's full height.
  Access::SetMenuSpaceRect(*layer, kv::Rect(x - 100, 40, 200, 90));
  step();
  EXPECT_NEAR(crate->GetMarker()->getPosition().y - plain, 40, 3);
  Access::SetMenuSpaceRect(*layer, kv::Rect(x + 50, 40, 200, 90));
  step();
  EXPECT_NEAR(crate->GetMarker()->getPosition().y - plain, 130, 3);
}

TEST_F(BottomBarMarkerTest, AnEntranceWarningOutOfViewHasAMarkerTooAndTakesItAlongWhenItGoes) {
  useMap(twoRouteMap());
  useStages(stage(R"([{"wait": 1, "entrances": [1], "units": []}])"));
  MapLayerHelper* layer = enterBattle(1);
  layer->CenterMapOn(kv::Vec2(1500, 640));  // entrance 1 lies at the left edge of the map
  ASSERT_EQ(Access::Warnings(*layer).size(), 1u);
  EnemyEntranceWarnningSprite* warning = Access::Warnings(*layer)[0];
  step();
  kv::Sprite* marker = warning->GetMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isVisible());
  EXPECT_LE(marker->getPosition().x, kEdgeBand);
  EXPECT_FLOAT_EQ(warning->GetMarkerArrow()->getRotation(), 90);
  const size_t markers = layer->GetUIBatch()->getChildrenCount();
  step(61 + 31);  // the wave begins; the warning fades out with its marker and goes
  EXPECT_EQ(layer->GetUIBatch()->getChildrenCount(), markers - 1);
}

}  // namespace
}  // namespace kv::test
