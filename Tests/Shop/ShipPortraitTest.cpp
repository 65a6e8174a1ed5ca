// The ship portrait: the type's picture hung from the box's top part, and drawing clipped to the
// box in world points whatever the scales above it.

#include <gtest/gtest.h>

#include "BattleSceneSupport.h"
#include "Core/Scene.h"
#include "Render/NullRenderer.h"
#include "Shop/UIShipPortrait.h"
#include "Sprites/Sprite.h"

namespace kv::test {
namespace {

class ShipPortraitTest : public BattleTest {};

TEST_F(ShipPortraitTest, ThePictureHangsFromTheBoxAtPartOpacity) {
  kv::Scene* scene = runScene();
  UIShipPortrait* portrait = UIShipPortrait::create(4, kv::Size(96, 40));
  EXPECT_EQ(portrait->GetPicture(), nullptr) << "nothing before entering";
  scene->addChild(portrait);
  kv::Sprite* picture = portrait->GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->isPlaceholder()) << "the destroyer's frame";
  EXPECT_EQ(picture->getAnchorPoint(), kv::Vec2(0.5f, 1));
  EXPECT_EQ(picture->getPosition(), kv::Vec2(48, 34));
  EXPECT_EQ(picture->getOpacity(), 200);

  UIShipPortrait* none = UIShipPortrait::create(999, kv::Size(96, 40));
  scene->addChild(none);
  EXPECT_EQ(none->GetPicture(), nullptr) << "a type without a record shows nothing";
}

TEST_F(ShipPortraitTest, DrawingIsClippedToTheBoxInWorldPoints) {
  struct Case {
    const char* name;
    float parentScaleX;
    float parentScaleY;
    kv::Rect clip;
  };
  // The box of 96 x 40 at (100, 50) in a parent at (200, 100).
  const Case cases[] = {
      {"unscaled", 1, 1, kv::Rect(300, 150, 96, 40)},
      {"scaled", 2, 0.5f, kv::Rect(400, 125, 192, 20)},
      {"mirrored", -1, 1, kv::Rect(4, 150, 96, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kv::Scene* scene = runScene(kv::Scene::create());
    kv::Node* parent = kv::Node::create();
    parent->setPosition(200, 100);
    parent->setScaleX(c.parentScaleX);
    parent->setScaleY(c.parentScaleY);
    scene->addChild(parent);
    UIShipPortrait* portrait = UIShipPortrait::create(4, kv::Size(96, 40));
    portrait->setPosition(100, 50);
    parent->addChild(portrait);
    step();
    bool drawn = false;
    for (const kv::NullRenderer::RecordedDraw& draw : renderer()->draws()) {
      ASSERT_TRUE(draw.scissorEnabled);
      EXPECT_NEAR(draw.scissor.getMinX(), c.clip.getMinX(), 1e-3);
      EXPECT_NEAR(draw.scissor.getMinY(), c.clip.getMinY(), 1e-3);
      EXPECT_NEAR(draw.scissor.size.width, c.clip.size.width, 1e-3);
      EXPECT_NEAR(draw.scissor.size.height, c.clip.size.height, 1e-3);
      drawn = true;
    }
    EXPECT_TRUE(drawn);
  }
}

}  // namespace
}  // namespace kv::test
