// Touch streams a finger, a host or a broken driver may send (events for touches never begun, a
// cancel in mid-pinch, points off the screen and far off the map), and what a frame draws in
// answer to a touch queued before it.

#include <gtest/gtest.h>

#include <limits>

#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "InputTestSupport.h"
#include "Render/NullRenderer.h"
#include "Sprites/Sprite.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

class InputStreamsTest : public InputTest {
 protected:
  MapLayerHelper* enterCentred() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  // Whether the last frame drew a quad covering this screen rectangle (within `slack` points).
  bool drewRect(const kv::Rect& rect, float slack = 1) const {
    for (const kv::NullRenderer::RecordedDraw& draw : renderer()->draws()) {
      for (const kv::Quad& quad : draw.quads) {
        const float minX = std::min({quad.tl.x, quad.bl.x, quad.tr.x, quad.br.x});
        const float maxX = std::max({quad.tl.x, quad.bl.x, quad.tr.x, quad.br.x});
        const float minY = std::min({quad.tl.y, quad.bl.y, quad.tr.y, quad.br.y});
        const float maxY = std::max({quad.tl.y, quad.bl.y, quad.tr.y, quad.br.y});
        if (std::fabs(minX - rect.getMinX()) < slack && std::fabs(maxX - rect.getMaxX()) < slack &&
            std::fabs(minY - rect.getMinY()) < slack && std::fabs(maxY - rect.getMaxY()) < slack)
          return true;
      }
    }
    return false;
  }
  static kv::Rect screenRect(const kv::Node* node) {
    const kv::Size size = node->getContentSize();
    const kv::Vec2 a = node->convertToWorldSpace(kv::Vec2());
    const kv::Vec2 b = node->convertToWorldSpace(kv::Vec2(size.width, size.height));
    return kv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                    std::fabs(b.y - a.y));
  }
  size_t refusals() const {
    size_t n = 0;
    for (kv::Node* child : m_layer->GetMapNode()->getChildren())
      n += dynamic_cast<TouchDisableEffect*>(child) != nullptr;
    return n;
  }
};

TEST_F(InputStreamsTest, EventsForATouchNeverBegunChangeNothing) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  const kv::Vec2 on = screenOf(ship->getPosition());
  const kv::Vec2 map = layer->GetMapNode()->getPosition();
  touch(kv::TouchPhase::Moved, 5, on + kv::Vec2(40, 0));
  touch(kv::TouchPhase::Ended, 5, on);
  touch(kv::TouchPhase::Cancelled, 6, on);
  step();
  EXPECT_EQ(layer->GetMapNode()->getPosition(), map);
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
  // The layer's own handlers, called with a touch it does not hold, ignore it too.
  kv::RefPtr<kv::Touch> stray(kv::Touch::create(9, on));
  layer->onTouchMoved(stray.get());
  layer->onTouchEnded(stray.get());
  layer->onTouchCancelled(stray.get());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_EQ(layer->GetMapNode()->getPosition(), map);
}

TEST_F(InputStreamsTest, ACancelInMidPinchEndsTheGestureWithoutATapOrAZoomJump) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  const kv::Vec2 on = screenOf(ship->getPosition());
  touch(kv::TouchPhase::Began, 1, on);
  touch(kv::TouchPhase::Began, 2, on + kv::Vec2(200, 0));
  step();
  touch(kv::TouchPhase::Moved, 2, on + kv::Vec2(150, 0));
  step();
  const float zoom = layer->GetMapScale();
  EXPECT_LT(zoom, 1.2f);
  touch(kv::TouchPhase::Cancelled, 2, on + kv::Vec2(150, 0));
  step();
  touch(kv::TouchPhase::Moved, 1, on + kv::Vec2(2, 0));
  touch(kv::TouchPhase::Ended, 1, on + kv::Vec2(2, 0));
  step();
  EXPECT_EQ(layer->GetMapScale(), zoom);
  EXPECT_EQ(layer->GetSelectUnit(), nullptr) << "the finger left of a pinch does not tap";
  EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
  tap(screenOf(ship->getPosition()));
  EXPECT_EQ(layer->GetSelectUnit(), ship) << "the next gesture is clean";
}

TEST_F(InputStreamsTest, PointsOffTheScreenOrFarOffTheMapOrderNothing) {
  MapLayerHelper* layer = enterCentred();
  const kv::Vec2 points[] = {{-5000, -5000}, {1e7f, 360}, {640, -1e9f}, {-1, 721}};
  for (const kv::Vec2& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    tap(p);
    EXPECT_EQ(layer->GetSelectUnit(), nullptr);
    drag({p, p + kv::Vec2(1e6f, -1e6f)});
    kv::Vec2 clamped = layer->GetMapNode()->getPosition();
    layer->CheckMapPosValid(clamped);
    EXPECT_EQ(clamped, layer->GetMapNode()->getPosition()) << "within the clamp";
  }
  // With a ship selected, a tap far off the map is a refused order; the ship keeps still.
  Battleship* ship = addMine({30, 20});
  layer->CenterMapOn(ship->getPosition());
  tapMap(ship->getPosition());
  ASSERT_EQ(layer->GetSelectUnit(), ship);
  const size_t before = refusals();
  tapMap(kv::Vec2(-100000, 50000));
  EXPECT_EQ(refusals(), before + 1);
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  EXPECT_TRUE(ship->GetPath().empty());
  // A point that is not a number never reaches the layer.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  tap(kv::Vec2(nan, 100));
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
}

TEST_F(InputStreamsTest, ATouchQueuedBeforeAFrameShowsItsAnswerInThatFramesDraw) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  step();
  BuyUnitButton* frigate = layer->GetBuyUnitMenu()->GetButton(102);
  const kv::Rect button = screenRect(frigate);
  ASSERT_TRUE(drewRect(button));
  ASSERT_FALSE(layer->GetSelectEffect()->GetRing()->isVisible());

  // A ship selected: its ring drawn, the build bar gone.
  tap(screenOf(ship->getPosition()));
  // (The ring has begun to turn: its corners lie a little outside its upright box.)
  EXPECT_TRUE(drewRect(screenRect(layer->GetSelectEffect()->GetRing()), 4));
  EXPECT_FALSE(drewRect(button));
  tap(centreOf(UIUnitMenu::GetMenu(layer)->GetCancelButton()));
  step(30);

  // A buy button pressed: drawn 20 points higher in the same frame.
  tap(centreOf(frigate));
  ASSERT_TRUE(frigate->IsSelect());
  EXPECT_TRUE(drewRect(kv::Rect(button.origin + kv::Vec2(0, 20), button.size)));
  EXPECT_FALSE(drewRect(button));
}

}  // namespace
}  // namespace kv::test
