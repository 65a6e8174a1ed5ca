// The battle's placeholder art as the build draws it: every picture the battle names is in the
// sheet it is drawn from (the battle's own frames in "inbattle", so one batch draws them), the
// pictures laid out in rows fit their places, ships are portrait with the bow up and a paint
// overlay where their type gives a tint, the skeletal ship plays its "idle" animation from the
// ships sheet, and the effects' animations load from the battle's sheet.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../Sprites/SpritesTestSupport.h"
#include "Animation/AnimatePacker.h"
#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlAnimationCache.h"
#include "Animation/ScmlSprite.h"
#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Common/CommonHelper.h"
#include "Data/StageData.h"
#include "FileContents.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace {

const std::string kPackaged = std::string(KV_BINARY_DIR) + "/Resources/iphone/";

// Every frame the battle scene, its map layer, director, touch handling and menus, the units and
// the effects name, by the sheet that holds them. The battle's own frames are all in "inbattle",
// so that each of its sprite batches draws them in one call.
struct SheetFrames {
  const char* sheet;
  std::vector<const char*> frames;
};
const SheetFrames kBattleFrames[] = {
    {"inbattle",
     {// The scene's pause and skip icons; the map's clouds.
      "bat_pause.png", "bat_skip.png", "cloud.png",
      // The info board, the wave button with its entrance warnings, the air drop and its crates,
      // the oil fields.
      "bat_info_board.png", "bat_myforce_icon.png", "bat_icon_wave_s.png", "bat_wave_start_btn.png",
      "bat_wave_start_pg.png", "bat_icon_wave_b.png", "bat_wave_warn_b.png", "bat_wave_warn_s.png",
      "bat_airdrop_btn.png", "bat_airdrop_icon.png", "bat_airdrop_pg.png", "airdrop_parachute.png",
      "airdrop_box.png", "airdrop_box_s.png", "oil_range.png", "oil_platform.png", "oil_crane.png",
      // The selection ring and hit point bar; the build bar and the command menu.
      "ship_selected_board.png", "ship_hp_0.png", "ship_hp_1.png", "ship_hp_2.png",
      "bat_btn_basic.png", "bat_btn_cancel.png", "bat_btn_progress.png", "bat_btn_select.png",
      "bat_xx.png", "bat_slug.png", "range_blue.png",
      // A ship's markers, circle, state icon, bow wave and wake, oil board, ace icons, base pips.
      "bat_trangle_blue.png", "bat_trangle_gray.png", "bat_trangle_red.png", "range_ship.png",
      "ship_selected_icon2.png", "water_wave_1.png", "ship_wave_end.png", "bat_oil_fetch_board.png",
      "bat_oil_fetch_progress.png", "ace_icon1.png", "ace_icon2.png", "ace_icon3.png",
      "base_hp_green.png", "base_hp_gold.png", "base_hp_black.png",
      // The effects.
      "range_red.png", "smoke.png", "smoke1.png", "smoke2.png", "smoke3.png", "wave.png",
      "boom_icon.png", "bang_icon.png", "dest_board.png", "dest_arrow.png", "disable_zone.png",
      "money_add.png", "exp_add.png", "aim_mark.png", "nuclear_explode_1.png",
      "nuclear_explode_wave.png"}},
    // What the battle shares with the other screens: the pause button (also the cinema's skip
    // button), the coin and experience icons, the pause menu's icons and volume sliders, the
    // result's stars and medals, the service record's boards, frames and done button.
    {"commonUI",
     {"com_btn_pause.png",         "com_icon_money.png",       "com_icon_exp.png",
      "com_icon_restart.png",      "com_icon_continue.png",    "com_icon_quit.png",
      "com_icon_bgm_on.png",       "com_icon_bgm_off.png",     "com_icon_sfx_on.png",
      "com_icon_sfx_off.png",      "com_volume_board.png",     "com_volume_board2.png",
      "com_volume_btn.png",        "com_icon_star.png",        "com_medal_easy_0.png",
      "com_medal_medium_0.png",    "com_medal_hard_0.png",     "com_medal_3star_0.png",
      "com_dialog_info_board.png", "com_dialog_bg_board9.png", "com_dialog_title_board9.png",
      "com_frame_grey.png",        "com_frame_blue.png",       "com_icon_done.png",
      "com_btn9_red.png",          "com_btn9_red_hl.png"}},
    // The portraits of the dialogue and assistant boards, by the portrait ids the scripts use.
    {"head", {"role_1.png"}},
};

// Frames laid out in a row at a fixed pitch in points: the base's ten hit point pips (6 apart),
// the hit point bar's ten segments (0.7 of their width apart, inside the bar) and the ammunition
// pips of a weapon button (13 apart). Each must fit its pitch and carry no text, which could not
// be read at that size.
struct RowOfPips {
  const char* frame;
  float pitch;
};
const RowOfPips kPips[] = {{"base_hp_green.png", 6},
                           {"base_hp_gold.png", 6},
                           {"base_hp_black.png", 6},
                           {"bat_slug.png", 13}};

// Radial progress pictures centred on the picture they fill.
const std::pair<const char*, const char*> kProgressOver[] = {
    {"bat_wave_start_pg.png", "bat_wave_start_btn.png"},
    {"bat_airdrop_pg.png", "bat_airdrop_btn.png"},
    {"bat_oil_fetch_progress.png", "bat_oil_fetch_board.png"}};

// The effects' animations of the pack.
const char* const kBattleAnimations[] = {"explode_small", "ship_explode", "nuclear_explode",
                                         "ship_water_wave", "ship_water_wave_stop"};

// The weapons' pictures that no art index names: the defaults a projectile or aircraft falls back
// on, and the fixed pictures of shells, torpedoes, submarines, mines, bombs and cluster bombs (in
// both of the cluster bomb's variants).
const char* const kWeaponFrames[] = {
    "missile_agm84.png",   "missile_agm84_s.png",   "missile_bgm109.png", "missile_bgm109_s.png",
    "missile_nuclear.png", "missile_nuclear_s.png", "missile_df21d.png",  "missile_df21d_s.png",
    "missile_rim7.png",    "missile_rim7_s.png",    "plane_f18.png",      "plane_f18_s.png",
    "plane_uh60.png",      "plane_uh60_s.png",      "plane_uh60_p.png",   "plane_av8.png",
    "plane_av8_s.png",     "plane_e3.png",          "plane_e3_s.png",     "plane_b2.png",
    "plane_b2_s.png",      "plane_b52a.png",        "plane_b52b.png",     "plane_b52_s.png",
    "plane_c17.png",       "plane_c17_s.png",       "bullet_line.png",    "torpedo_1.png",
    "submarine_0.png",     "navalmine.png",         "bomb.png",           "cluster_m_1.png",
    "cluster_m_2.png",     "cluster_m_3.png",       "cluster_m_up.png",   "cluster_c.png",
    "2_cluster_m_1.png",   "2_cluster_m_2.png",     "2_cluster_m_3.png",  "2_cluster_m_up.png",
    "2_cluster_c.png"};
const char* const kWeaponAnimations[] = {
    "laser_cpb",  "laser_cpb_fire", "torpedo",   "submarine_water_enter", "submarine_water_stop",
    "ship_fire1", "ship_fire2",     "ship_fire3"};

// Which way a picture points at rotation 0. Missiles, homing weapons, aircraft, bombs, cluster
// pieces and muzzle flashes fly toward -y, the bottom of the picture; shells toward +y.
enum class Nose { Down, Up };
struct Facing {
  const char* frame;
  Nose nose;
};
const Facing kFacings[] = {{"bullet_line.png", Nose::Up},     {"torpedo_1.png", Nose::Down},
                           {"torpedo_01.png", Nose::Down},    {"bomb.png", Nose::Down},
                           {"cluster_m_1.png", Nose::Down},   {"cluster_c.png", Nose::Down},
                           {"2_cluster_m_1.png", Nose::Down}, {"2_cluster_c.png", Nose::Down},
                           {"ship_fire1_01.png", Nose::Down}, {"ship_fire2_01.png", Nose::Down},
                           {"ship_fire3_01.png", Nose::Down}, {"plane_e3.png", Nose::Down},
                           {"plane_b2.png", Nose::Down},      {"plane_b52b.png", Nose::Down},
                           {"plane_c17.png", Nose::Down}};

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
  // The pictures the battle reads as files of their own: the smoke's texture, the number font of
  // the coin and experience gains (ten glyphs of 15 x 19 from "0"), the service record's backdrop.
  kv::Image fire, digits, chapter;
  EXPECT_TRUE(fire.initWithImageFile(kPackaged + "fire.png"));
  // The chapter picture behind the service record, drawn at 1.3 over the widest screen.
  ASSERT_TRUE(chapter.initWithImageFile(kPackaged + "map/map_chapter_1.png"));
  EXPECT_GE(chapter.getWidth() * 1.3, 1280);
  EXPECT_GE(chapter.getHeight() * 1.3, 720);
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
  kv::Texture2D* inbattle = loadSheet("inbattle");
  ASSERT_NE(inbattle, nullptr);
  AnimatePacker* packer = AnimatePacker::getInstance();
  ASSERT_TRUE(packer->loadAnimations("anim/anim_inbattle.xml"));
  for (const char* name : kBattleAnimations) {
    kv::Animation* animation = packer->getAnimation(name);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_GE(animation->getFrames().size(), 2u) << name;
    // The effects batch draws them with the rest of the battle's frames.
    for (const kv::Animation::Frame& f : animation->getFrames())
      EXPECT_EQ(f.frame->getTexture(), inbattle) << name;
  }
}

TEST_F(BattleArtTest, FramesLaidOutInRowsFitTheirPlaces) {
  kv::Texture2D* texture = loadSheet("inbattle");
  ASSERT_NE(texture, nullptr);
  kv::Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(kPackaged + "inbattle.png"));
  for (const RowOfPips& pip : kPips) {
    SCOPED_TRACE(pip.frame);
    kv::SpriteFrame* f = frame(pip.frame);
    ASSERT_NE(f, nullptr);
    EXPECT_LE(f->getOriginalSize().width, pip.pitch) << "neighbouring pips overlap";
    // A plain placeholder is its fill and its border; text would add its white and outline.
    const kv::Rect r = f->getRect();
    std::set<uint32_t> colours;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
      for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
        const uint8_t* p = &sheet.getData()[(size_t(y) * sheet.getWidth() + x) * 4];
        if (p[3] > 0) colours.insert(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
      }
    EXPECT_LE(colours.size(), 2u) << "text smeared over a pip";
  }
  // The bar's ten segments, each 0.7 of a segment's width after the one before, inside the bar.
  ASSERT_NE(frame("ship_hp_0.png"), nullptr);
  ASSERT_NE(frame("ship_hp_2.png"), nullptr);
  EXPECT_LE(frame("ship_hp_0.png")->getOriginalSize().width * (9 * 0.7f + 1),
            frame("ship_hp_2.png")->getOriginalSize().width);
  for (const auto& [progress, under] : kProgressOver) {
    SCOPED_TRACE(progress);
    ASSERT_NE(frame(progress), nullptr);
    ASSERT_NE(frame(under), nullptr);
    EXPECT_EQ(frame(progress)->getOriginalSize().width, frame(under)->getOriginalSize().width);
    EXPECT_EQ(frame(progress)->getOriginalSize().height, frame(under)->getOriginalSize().height);
  }
}

}  // namespace

namespace {

// Every art index a family can hold, the table's rows and the indices beyond them: the pictures
// each index gives (or none) and the names the battle falls back on.
std::vector<std::string> PicturesOfEveryArtIndex() {
  std::vector<std::string> names;
  for (int index = -1; index < 64; ++index)
    for (std::string (*table)(int) :
         {&CommonHelper::GetMissileImageName, &CommonHelper::GetMissileImageShadowName,
          &CommonHelper::GetPlaneImageName, &CommonHelper::GetPlaneImageShadowName,
          &CommonHelper::GetPlanePropellerImageName})
      if (std::string name = table(index); !name.empty()) names.push_back(name);
  for (const char* name : kWeaponFrames) names.push_back(name);
  return names;
}

std::vector<std::string> AnimationsOfEveryArtIndex() {
  std::vector<std::string> names(std::begin(kWeaponAnimations), std::end(kWeaponAnimations));
  for (int index = -1; index < 64; ++index)
    for (std::string (*table)(int) :
         {&CommonHelper::GetLaserAnimName, &CommonHelper::GetLaserFireAnimName})
      if (std::string name = table(index); !name.empty()) names.push_back(name);
  return names;
}

// The opaque pixels of one row of a frame of the sheet.
int OpaqueInRow(const kv::Image& sheet, const kv::Rect& r, int row) {
  int n = 0;
  for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x)
    n += sheet.getData()[(size_t(int(r.origin.y) + row) * sheet.getWidth() + x) * 4 + 3] > 0;
  return n;
}

}  // namespace

TEST_F(BattleArtTest, EveryWeaponPictureAndAnimationAnArtIndexCanNameIsInTheBattleSheet) {
  kv::Texture2D* inbattle = loadSheet("inbattle");
  ASSERT_NE(inbattle, nullptr);
  for (const std::string& name : PicturesOfEveryArtIndex()) {
    kv::SpriteFrame* f = frame(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->getTexture(), inbattle) << name;
  }
  AnimatePacker* packer = AnimatePacker::getInstance();
  ASSERT_TRUE(packer->loadAnimations("anim/anim_inbattle.xml"));
  for (const std::string& name : AnimationsOfEveryArtIndex()) {
    kv::Animation* animation = packer->getAnimation(name);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_GE(animation->getFrames().size(), 2u) << name;
    for (const kv::Animation::Frame& f : animation->getFrames())
      EXPECT_EQ(f.frame->getTexture(), inbattle) << name;
  }
  // Every family of the catalogue has its icon, for the command menu and the armory.
  kv::Texture2D* ships = loadSheet("ships");
  ASSERT_FALSE(catalogue().weaponInfos.empty());
  for (const auto& [id, family] : catalogue().weaponInfos) {
    kv::SpriteFrame* icon = frame(family.icon + ".png");
    ASSERT_NE(icon, nullptr) << "family " << id << " icon " << family.icon;
    EXPECT_EQ(icon->getTexture(), ships) << family.icon;
  }
}

TEST_F(BattleArtTest, WeaponsAndAircraftPointWhereTheyFlyAtRotationZero) {
  ASSERT_NE(loadSheet("inbattle"), nullptr);
  ASSERT_TRUE(AnimatePacker::getInstance()->loadAnimations("anim/anim_inbattle.xml"));
  kv::Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(kPackaged + "inbattle.png"));
  std::vector<std::pair<std::string, Nose>> facings;
  for (const Facing& f : kFacings) facings.emplace_back(f.frame, f.nose);
  // Every missile and aircraft picture of the tables, and their shadows, fly nose first.
  for (int index = 0; index < 64; ++index)
    for (std::string (*table)(int) :
         {&CommonHelper::GetMissileImageName, &CommonHelper::GetMissileImageShadowName,
          &CommonHelper::GetPlaneImageName, &CommonHelper::GetPlaneImageShadowName})
      if (std::string name = table(index); !name.empty()) facings.emplace_back(name, Nose::Down);
  for (const auto& [name, nose] : facings) {
    SCOPED_TRACE(name);
    kv::SpriteFrame* f = frame(name);
    ASSERT_NE(f, nullptr);
    const kv::Rect r = f->getRect();
    const int h = int(r.size.height);
    // A nose is narrower than the body an eighth of the picture from the other end.
    const int top = OpaqueInRow(sheet, r, h / 8), bottom = OpaqueInRow(sheet, r, h - 1 - h / 8);
    if (nose == Nose::Down)
      EXPECT_LT(bottom, top) << "the nose is at the bottom of the picture (-y)";
    else
      EXPECT_LT(top, bottom) << "the nose is at the top of the picture (+y)";
  }
  // A laser beam stands on its gun (anchor at its bottom) and is stretched along +y: each frame is
  // taller than wide and lit down its middle from its bottom row to its top row.
  for (int index = 0; index < 64; ++index) {
    const std::string beam = CommonHelper::GetLaserAnimName(index);
    if (beam.empty()) continue;
    SCOPED_TRACE(beam);
    kv::Animation* animation = AnimatePacker::getInstance()->getAnimation(beam);
    ASSERT_NE(animation, nullptr);
    for (const kv::Animation::Frame& af : animation->getFrames()) {
      const kv::Rect r = af.frame->getRect();
      EXPECT_GT(r.size.height, r.size.width);
      const int cx = int(r.origin.x + r.size.width / 2);
      for (int y = 0; y < int(r.size.height); ++y)
        ASSERT_GT(sheet.getData()[(size_t(int(r.origin.y) + y) * sheet.getWidth() + cx) * 4 + 3], 0)
            << "row " << y;
    }
  }
}
