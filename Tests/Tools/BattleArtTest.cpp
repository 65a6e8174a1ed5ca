// The battle's placeholder art as the build draws it: every picture the battle names is in the
// sheet it is drawn from (the battle's own frames in "inbattle", so one batch draws them), ships
// are portrait with the bow up and a paint overlay where their type gives a tint, the skeletal
// ship plays its "idle" animation from the ships sheet, and the effects' animations load.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../Sprites/SpritesTestSupport.h"
#include "Animation/AnimatePacker.h"
#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlAnimationCache.h"
#include "Animation/ScmlSprite.h"
#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Data/StageData.h"
#include "FileContents.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace {

const std::string kPackaged = std::string(KV_BINARY_DIR) + "/Resources/iphone/";

// The frames the battle scene, its map layer and director, the units and the effects name, by
// the sheet that holds them.
struct SheetFrames {
  const char* sheet;
  std::vector<const char*> frames;
};
const SheetFrames kBattleFrames[] = {
    {"inbattle",
     {"aim_mark.png",
      "airdrop_box.png",
      "airdrop_box_s.png",
      "airdrop_parachute.png",
      "bang_icon.png",
      "base_hp_black.png",
      "base_hp_gold.png",
      "base_hp_green.png",
      "bat_airdrop_btn.png",
      "bat_airdrop_icon.png",
      "bat_airdrop_pg.png",
      "bat_icon_wave_b.png",
      "bat_icon_wave_s.png",
      "bat_info_board.png",
      "bat_myforce_icon.png",
      "bat_oil_fetch_board.png",
      "bat_oil_fetch_progress.png",
      "bat_pause.png",
      "bat_skip.png",
      "bat_trangle_blue.png",
      "bat_trangle_gray.png",
      "bat_trangle_red.png",
      "bat_wave_start_btn.png",
      "bat_wave_start_pg.png",
      "bat_wave_warn_b.png",
      "bat_wave_warn_s.png",
      "boom_icon.png",
      "cloud.png",
      "dest_arrow.png",
      "dest_board.png",
      "disable_zone.png",
      "exp_add.png",
      "money_add.png",
      "nuclear_explode_1.png",
      "nuclear_explode_wave.png",
      "oil_crane.png",
      "oil_platform.png",
      "oil_range.png",
      "range_red.png",
      "range_ship.png",
      "ship_wave_end.png",
      "smoke.png",
      "smoke1.png",
      "smoke2.png",
      "smoke3.png",
      "water_wave_1.png",
      "wave.png"}},
    {"commonUI",
     {"ace_icon1.png", "ace_icon2.png", "ace_icon3.png", "com_btn_pause.png", "com_icon_exp.png",
      "com_icon_money.png", "ship_selected_icon2.png"}},
    // The portraits of the dialogue and assistant boards, by the portrait ids the scripts use.
    {"head", {"role_1.png"}},
};

// The effects' animations of the pack.
const char* const kBattleAnimations[] = {"explode_small", "ship_explode", "nuclear_explode",
                                         "ship_water_wave", "ship_water_wave_stop"};

class BattleArtTest : public kv::test::SpritesTest {
 protected:
  void SetUp() override {
    SpritesTest::SetUp();
    if (!std::filesystem::exists(kPackaged + "inbattle.plist") ||
        !std::filesystem::exists(kPackaged + "data/stage.bin"))
      GTEST_SKIP() << "the content build has not run";
    kv::FileUtils::getInstance()->setResourceRoot(kPackaged);
    ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(
        kv::test::readFileBytes(kPackaged + "data/stage.bin")));
  }
  void TearDown() override {
    AnimatePacker::getInstance()->clear();
    scml::ScmlAnimationCache::getInstance()->removeAllAnimations();
    SpritesTest::TearDown();
  }

  // Loads the sheet into the frame cache; its texture.
  static kv::Texture2D* loadSheet(const std::string& sheet) {
    EXPECT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist"))
        << sheet;
    return kv::TextureCache::getInstance()->addImage(sheet + ".png");
  }
  static kv::SpriteFrame* frame(const std::string& name) {
    return kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  }
  static const Catalogue& catalogue() { return StageData::GetInstance()->GetCatalogue(); }
};

TEST_F(BattleArtTest, EveryFrameTheBattleNamesIsInItsSheet) {
  for (const SheetFrames& sheet : kBattleFrames) {
    SCOPED_TRACE(sheet.sheet);
    clearCaches();
    kv::Texture2D* texture = loadSheet(sheet.sheet);
    ASSERT_NE(texture, nullptr);
    for (const char* name : sheet.frames) {
      kv::SpriteFrame* f = frame(name);
      ASSERT_NE(f, nullptr) << name;
      EXPECT_EQ(f->getTexture(), texture) << name;
    }
  }
  // The pictures the battle reads as files of their own: the smoke's texture, and the number font
  // of the coin and experience gains (ten glyphs of 15 x 19 from "0").
  kv::Image fire, digits;
  EXPECT_TRUE(fire.initWithImageFile(kPackaged + "fire.png"));
  ASSERT_TRUE(digits.initWithImageFile(kPackaged + "font_number.png"));
  EXPECT_EQ(digits.getWidth(), 150);
  EXPECT_EQ(digits.getHeight(), 19);
}

TEST_F(BattleArtTest, ShipsArePortraitWithTheirPaintWhereTheTypeGivesATint) {
  kv::Texture2D* ships = loadSheet("ships");
  ASSERT_NE(ships, nullptr);
  ASSERT_FALSE(catalogue().shipTypes.empty());
  int painted = 0;
  for (const auto& [id, type] : catalogue().shipTypes) {
    SCOPED_TRACE(type.image);
    kv::SpriteFrame* hull = frame(type.image + ".png");
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getTexture(), ships);
    const kv::Size size = hull->getOriginalSize();
    EXPECT_GT(size.height, size.width) << "the bow points along +y";
    kv::SpriteFrame* paint = frame(type.image + "_p.png");
    if (type.extra.size() >= 3 && !type.isScml) {
      ASSERT_NE(paint, nullptr) << "a tinted type needs its paint";
      EXPECT_EQ(paint->getOriginalSize().width, size.width);
      EXPECT_EQ(paint->getOriginalSize().height, size.height);
      ++painted;
    }
  }
  EXPECT_GT(painted, 0) << "the sample catalogue tints some type";
  // The bow is at the top of the picture: its first rows are narrower than its middle.
  kv::Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(kPackaged + "ships.png"));
  const kv::Rect r = frame(catalogue().shipTypes.begin()->second.image + ".png")->getRect();
  auto opaqueInRow = [&](int row) {
    int n = 0;
    for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x)
      n += sheet.getData()[(static_cast<size_t>(row) * sheet.getWidth() + x) * 4 + 3] > 0;
    return n;
  };
  const int top = int(r.origin.y);
  EXPECT_LT(opaqueInRow(top + int(r.size.height) / 16), opaqueInRow(top + int(r.size.height) / 2));
}

TEST_F(BattleArtTest, SkeletalShipsPlayTheirIdleAnimationFromTheShipsSheet) {
  kv::Texture2D* ships = loadSheet("ships");
  ASSERT_NE(ships, nullptr);
  int skeletal = 0;
  for (const auto& [id, type] : catalogue().shipTypes) {
    if (!type.isScml) continue;
    SCOPED_TRACE(type.image);
    ++skeletal;
    // The node is the size of the ship's still picture.
    EXPECT_NE(frame(type.image + ".png"), nullptr);
    kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
    kv::RefPtr<scml::ScmlAnimate> idle(
        scml::ScmlAnimate::create("anim/entity_anim.scml", type.image, "idle"));
    ASSERT_NE(idle.get(), nullptr);
    ASSERT_NE(idle->getFile()->findEntity(type.image), nullptr);
    EXPECT_EQ(idle->getFile()->getAnimationNames(type.image), (std::vector<std::string>{"idle"}));
    EXPECT_EQ(idle->getFile()->getPlistNames(), (std::vector<std::string>{"ships.plist"}));
    idle->startWithTarget(node.get());
    std::vector<float> rotations;
    for (float t : {0.0f, 0.5f, 0.75f}) {
      idle->update(t);
      ASSERT_GE(node->getSprites().size(), 2u);
      for (const auto& sprite : node->getSprites()) {
        EXPECT_TRUE(sprite->isVisible());
        EXPECT_EQ(sprite->getTexture(), ships) << "a part without its frame";
      }
      rotations.push_back(node->getSprites()[1]->getRotation());
    }
    EXPECT_NE(rotations[0], rotations[1]) << "the idle animation moves";
    // On the way back a part turns the short way, not nearly a full turn the other way round.
    EXPECT_LT(std::fabs(rotations[2]), std::fabs(rotations[1]));
    idle->stop();
  }
  EXPECT_GT(skeletal, 0) << "the sample catalogue draws a type by the skeletal runtime";
}

TEST_F(BattleArtTest, TheEffectsAnimationsLoadWithEveryFrame) {
  ASSERT_NE(loadSheet("inbattle"), nullptr);
  AnimatePacker* packer = AnimatePacker::getInstance();
  ASSERT_TRUE(packer->loadAnimations("anim/anim_inbattle.xml"));
  for (const char* name : kBattleAnimations) {
    kv::Animation* animation = packer->getAnimation(name);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_GE(animation->getFrames().size(), 2u) << name;
  }
}

}  // namespace
