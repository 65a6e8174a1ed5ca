// The ship portrait: the type's picture hung from the box's top part, and drawing clipped to the
// box in world points whatever the scales above it.

#include <gtest/gtest.h>

#include "BattleSceneSupport.h"
#include "Core/Scene.h"
#include "Data/StageData.h"
#include "Render/NullRenderer.h"
#include "Shop/UIShipPortrait.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"

namespace kv::test {
namespace {

class ShipPortraitTest : public BattleTest {};

TEST_F(ShipPortraitTest, ThePictureHangsFromTheBoxAtPartOpacity) {
  kv::Scene* scene = runScene();
  UIShipPortrait* portrait = UIShipPortrait::create(4, kv::Size(96, 40));
  EXPECT_EQ(portrait->GetPicture(), nullptr) << "nothing before entering";
  // The scene is already running, so adding the portrait makes it enter, and that is when the
  // picture is created.
  scene->addChild(portrait);
  kv::Sprite* picture = portrait->GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->isPlaceholder()) << "the destroyer's frame";
  EXPECT_EQ(picture->getAnchorPoint(), kv::Vec2(0.5f, 1));
  // With the anchor at the middle of the picture's top edge, x 48 is half of the box's 96, and y
  // 34 puts that edge 6 points below the box's top at 40.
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
    // Expected clip in world points. Scaled: x is 200 + 2 * 100 = 400, y is 100 + 0.5 * 50 = 125,
    // and the size is 192 x 20. Mirrored: the origin lands at 200 - 100 = 100 and the box runs 96
    // to the left, so its lower edge is 4 and the width stays positive.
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
    // A fresh scene for each case holds nothing but this portrait, so each recorded draw can be
    // required to carry its clip.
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
    // The loop checks nothing when no draw was recorded, so this flag keeps an empty frame from
    // passing.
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

namespace kv::test {
namespace {

// The shops' sheets as the build draws them: every sample ship type with a shop image has its
// icon in "ship_icon", and "menu/shopUI" holds the shops' own frames.
class ShopArtTest : public BattleTest {};

TEST_F(ShopArtTest, TheShopSheetsHoldWhatTheShopsShow) {
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("ship_icon.plist"));
  ASSERT_TRUE(cache->addSpriteFramesWithFile("menu/shopUI.plist"));
  int icons = 0;
  for (const auto& [id, type] : StageData::GetInstance()->GetCatalogue().shipTypes) {
    // A type without a shop image has no icon to look for. The count below makes sure that not all
    // of them were skipped.
    if (type.shopImage.empty()) continue;
    EXPECT_NE(cache->spriteFrameByName(type.shopImage + ".png"), nullptr) << type.shopImage;
    ++icons;
  }
  EXPECT_GT(icons, 0);
  for (const char* frame :
       {"icon_ship_lock.png", "shop_ship_icon_board.png", "shop_select_corner.png",
        "wshop_stamp_lock.png", "wshop_stamp_sale.png", "wshop_stamp_E.png",
        "icon_weapon_board.png", "icon_weapon_board2.png", "wshop_load_bar.png"})
    EXPECT_NE(cache->spriteFrameByName(frame), nullptr) << frame;
  // The cache is a shared instance, so the sheet's frames stay available to other screens until
  // they are removed by the same plist name.
  cache->removeSpriteFramesFromFile("menu/shopUI.plist");
  EXPECT_EQ(cache->spriteFrameByName("icon_ship_lock.png"), nullptr)
      << "only the shops' sheet has it, so unloading it leaves no frame another screen uses";
}

}  // namespace
}  // namespace kv::test
