// The battle's pause menu, driven by touches: the pause button opens one menu and pauses the map,
// continue resumes it, restart and quit ask first (a tutorial stage acts at once), quit writes the
// save and leaves, the sliders set the volumes and their icons and the volumes reach the settings
// file when the menu closes; the menu shows (and goes) in the frame of the press; after quitting,
// the battle's notifications reach nothing that has gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Assets/UserDefault.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIPauseMenu.h"
#include "BattleDialogsTestSupport.h"
#include "Common/Notifications.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "FileContents.h"
#include "Input/TouchDispatcher.h"
#include "Menu/FreeModeScene.h"
#include "Menu/RoundScene.h"
#include "Render/NullRenderer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "UI/ControlButton.h"
#include "UI/ControlSlider.h"
#include "UI/MenuItem.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

class PauseMenuTest : public BattleDialogsTest {
 protected:
  void SetUp() override {
    BattleDialogsTest::SetUp();
    useEmptyStage();
  }

  // A frigate of the player sailing east across the open water, so that a paused map shows.
  static Battleship* sailingShip(MapLayerHelper* layer) {
    Battleship* ship = layer->AddMyUnit(kv::Vec2(14, 20), 102, false);
    EXPECT_NE(ship, nullptr);
    if (ship) {
      EXPECT_TRUE(ship->MoveTo(kv::Vec2(50, 20), true));
    }
    return ship;
  }

  // The pause menu opened with the button and settled (its pop-in takes 0.25 s).
  UIPauseMenu* openMenu(GameScene* game) {
    tap(game->GetPauseButton());
    step(20);
    return pauseMenu(game);
  }

  static UIConfirmMenu* confirmOf(const GameScene* game) {
    for (kv::Node* child : game->getChildren())
      if (auto* confirm = dynamic_cast<UIConfirmMenu*>(child)) return confirm;
    return nullptr;
  }
  static int childrenTagged(const GameScene* game, int tag) {
    const auto& children = game->getChildren();
    return int(std::count_if(children.begin(), children.end(),
                             [tag](const kv::Node* child) { return child->getTag() == tag; }));
  }
  // Shows a confirm dialog's answer by its button: tag 0 OK, tag 2 cancel.
  void answer(GameScene* game, int buttonTag) {
    step(20);
    UIConfirmMenu* confirm = confirmOf(game);
    ASSERT_NE(confirm, nullptr);
    tap(buttonOf(confirm, buttonTag));
  }
  static std::string frameNameShown(const kv::Sprite* sprite,
                                    std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (sprite->isFrameDisplayed(kv::SpriteFrameCache::getInstance()->spriteFrameByName(name)))
        return name;
    return "";
  }
};

TEST_F(PauseMenuTest, TheButtonOpensOneMenuThatHoldsTheMapUntilContinue) {
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  // The button sits in the top-left corner with the pause icon on it.
  kv::MenuItemSprite* button = game->GetPauseButton();
  ASSERT_NE(button, nullptr);
  const kv::Size size = button->getContentSize();
  EXPECT_EQ(button->getTag(), GameScene::kPauseButtonTag);
  EXPECT_EQ(button->getPosition(),
            kv::Vec2(size.width / 2, director()->getVisibleSize().height - size.height / 2));
  EXPECT_TRUE(game->GetPauseIcon()->isFrameDisplayed(
      kv::SpriteFrameCache::getInstance()->spriteFrameByName("bat_pause.png")));
  MapLayerHelper* layer = game->GetMapLayer();
  Battleship* ship = sailingShip(layer);
  ASSERT_NE(ship, nullptr);
  step(10);
  const kv::Vec2 before = ship->getPosition();

  clearAudio();
  UIPauseMenu* menu = openMenu(game);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getZOrder(), GameScene::kPauseMenuZ);
  EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 1);
  EXPECT_TRUE(layer->IsMapPaused());
  // A second call finds the menu open and does nothing, not even a click.
  game->OpenPauseMenu(nullptr);
  game->OpenPauseMenu(button);
  EXPECT_EQ(childrenTagged(game, GameScene::kPauseMenuTag), 1);
  EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 1);
  step(60);
  const kv::Vec2 paused = ship->getPosition();
  EXPECT_GT(paused.x, before.x) << "it sailed until the press";
  step(60);
  EXPECT_EQ(ship->getPosition(), paused) << "no unit moves while the menu is open";

  tap(buttonOf(menu, UIPauseMenu::kContinueTag));
  EXPECT_EQ(pauseMenu(game), nullptr);
  EXPECT_FALSE(layer->IsMapPaused());
  EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 2);
  step(30);
  EXPECT_GT(ship->getPosition().x, paused.x);
}

TEST_F(PauseMenuTest, RestartAsksFirstAndCancelBringsTheMenuBack) {
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  MapLayerHelper* old = game->GetMapLayer();
  UIPauseMenu* menu = openMenu(game);
  ASSERT_NE(menu, nullptr);

  tap(buttonOf(menu, UIPauseMenu::kRestartTag));
  UIConfirmMenu* confirm = confirmOf(game);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetType(), UIConfirmMenu::kConfirm);
  EXPECT_GT(confirm->getZOrder(), menu->getZOrder()) << "it takes the touches first";
  EXPECT_FALSE(menu->isVisible());
  answer(game, 2);
  EXPECT_EQ(confirmOf(game), nullptr);
  EXPECT_EQ(pauseMenu(game), menu);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(game->GetMapLayer(), old) << "nothing restarted";
  EXPECT_TRUE(old->IsMapPaused());

  // Asked again and confirmed: a fresh battle, running, and no menu.
  tap(buttonOf(menu, UIPauseMenu::kRestartTag));
  answer(game, 0);
  EXPECT_EQ(confirmOf(game), nullptr);
  EXPECT_EQ(pauseMenu(game), nullptr);
  MapLayerHelper* fresh = game->GetMapLayer();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(MapLayerHelper::Peek(), fresh);
  EXPECT_FALSE(fresh->IsMapPaused());
  EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), "battle: start 1"), 2);
}

TEST_F(PauseMenuTest, QuitWritesTheSaveWithTheExperienceWonAndLeavesCancelTouchesNothing) {
  for (bool freeMode : {false, true}) {
    SCOPED_TRACE(freeMode);
    m_trace.clear();
    GameScene* game = enterScene(1, 1, freeMode);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(GameData::GetInstance()->Save());
    const std::vector<uint8_t> file = readFileBytes(savePath());
    const int exp = GameData::GetInstance()->GetExp();
    MapLayerHelper* layer = game->GetMapLayer();
    ASSERT_EQ(layer->GrantKillExperience(40, kv::Vec2(300, 300)), 40);

    UIPauseMenu* menu = openMenu(game);
    ASSERT_NE(menu, nullptr);
    tap(buttonOf(menu, UIPauseMenu::kQuitTag));
    UIConfirmMenu* confirm = confirmOf(game);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetType(), UIConfirmMenu::kConfirm);
    clearAudio();
    answer(game, 2);
    EXPECT_EQ(readFileBytes(savePath()), file) << "cancel leaves the file as it was";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 2) << "the dialog's and the menu's";

    tap(buttonOf(menu, UIPauseMenu::kQuitTag));
    answer(game, 0);
    SaveImage saved;
    ASSERT_TRUE(readSaveFile(saved));
    EXPECT_EQ(saved.exp, exp + 40);
    EXPECT_EQ(m_trace.back(), freeMode ? "exit: free-mode" : "exit: round-map -1");
    if (freeMode)
      EXPECT_TRUE(RunsFreeMode(director()->getRunningScene()));
    else
      EXPECT_NE(ScreenOf<RoundScene>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
  }
}

TEST_F(PauseMenuTest, ATutorialStageRestartsAndQuitsAtOnce) {
  GameScene* game = enterScene(-1);
  ASSERT_NE(game, nullptr);
  MapLayerHelper* old = game->GetMapLayer();
  UIPauseMenu* menu = openMenu(game);
  ASSERT_NE(menu, nullptr);
  tap(buttonOf(menu, UIPauseMenu::kRestartTag));
  EXPECT_EQ(confirmOf(game), nullptr);
  EXPECT_EQ(pauseMenu(game), nullptr);
  EXPECT_NE(game->GetMapLayer(), old);
  EXPECT_FALSE(game->GetMapLayer()->IsMapPaused());

  menu = openMenu(game);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(std::filesystem::exists(savePath()));
  // Asked nothing, the battle is gone with its scene when the press has been handled.
  tap(buttonOf(menu, UIPauseMenu::kQuitTag));
  EXPECT_EQ(m_trace.back(), "exit: round-map -1");
  EXPECT_NE(ScreenOf<RoundScene>(director()->getRunningScene()), nullptr);
  EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(PauseMenuTest, SlidersSetTheVolumesAndIconsAndTheSettingsFileHasThemOnceTheMenuCloses) {
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  SoundArchive* sound = SoundArchive::GetInstance();
  sound->SetMusicVol(0.3f);
  UIPauseMenu* menu = openMenu(game);
  ASSERT_NE(menu, nullptr);
  kv::ControlSlider* music = menu->GetMusicSlider();
  kv::ControlSlider* sfx = menu->GetSfxSlider();
  EXPECT_FLOAT_EQ(music->getValue(), 0.3f);
  EXPECT_FLOAT_EQ(sfx->getValue(), 1.0f);
  const std::initializer_list<const char*> musicIcons = {"com_icon_bgm_on.png",
                                                         "com_icon_bgm_off.png"};
  const std::initializer_list<const char*> sfxIcons = {"com_icon_sfx_on.png",
                                                       "com_icon_sfx_off.png"};
  EXPECT_EQ(frameNameShown(menu->GetMusicIcon(), musicIcons), "com_icon_bgm_on.png");

  // The music slider dragged past its left end, the effects slider to its middle.
  const kv::Vec2 musicLeft =
      music->convertToWorldSpace(kv::Vec2(2, music->getContentSize().height / 2));
  drag(musicLeft, musicLeft - kv::Vec2(80, 0));
  EXPECT_FLOAT_EQ(sound->GetMusicVol(), 0.0f);
  EXPECT_EQ(frameNameShown(menu->GetMusicIcon(), musicIcons), "com_icon_bgm_off.png");
  const kv::Vec2 sfxMiddle = centreOf(sfx);
  drag(sfxMiddle + kv::Vec2(30, 0), sfxMiddle);
  EXPECT_NEAR(sound->GetSFXVol(), 0.5f, 0.01f);
  EXPECT_EQ(frameNameShown(menu->GetSfxIcon(), sfxIcons), "com_icon_sfx_on.png");
  drag(sfxMiddle, centreOf(sfx) - kv::Vec2(sfx->getContentSize().width, 0));
  EXPECT_FLOAT_EQ(sound->GetSFXVol(), 0.0f);
  EXPECT_EQ(frameNameShown(menu->GetSfxIcon(), sfxIcons), "com_icon_sfx_off.png");
  drag(centreOf(sfx) - kv::Vec2(10, 0), centreOf(sfx));
  const float effects = sound->GetSFXVol();
  EXPECT_NEAR(effects, 0.5f, 0.01f);

  // Read back from the file the store writes, as the next launch would.
  kv::UserDefault* store = kv::UserDefault::getInstance();
  tap(buttonOf(menu, UIPauseMenu::kContinueTag));
  ASSERT_EQ(pauseMenu(game), nullptr);
  store->reload();
  EXPECT_FLOAT_EQ(store->getFloatForKey("music_vol", -1), 0.0f);
  EXPECT_FLOAT_EQ(store->getFloatForKey("sfx_vol", -1), effects);
}

// --- The frame of the press ---

class PauseFrameTest : public PauseMenuTest {
 protected:
  // Textured quads of the shared dialog sheet drawn inside the rectangle (world points).
  static size_t dialogQuadsIn(const kv::Rect& area) {
    const kv::TextureId sheet = kv::SpriteFrameCache::getInstance()
                                    ->spriteFrameByName("com_dialog_bg_board9.png")
                                    ->getTexture()
                                    ->getName();
    size_t quads = 0;
    for (const kv::NullRenderer::RecordedDraw& draw : nullRenderer()->draws()) {
      if (draw.texture != sheet) continue;
      for (const kv::Quad& quad : draw.quads)
        quads += area.containsPoint(kv::Vec2(quad.tl.x, quad.tl.y)) &&
                 area.containsPoint(kv::Vec2(quad.br.x, quad.br.y));
    }
    return quads;
  }
  // Where the pause board shows, with room for its pop-in to 1.05.
  static kv::Rect boardArea() {
    const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
    const float w = UIPauseMenu::kWidth * 1.1f, h = UIPauseMenu::kHeight * 1.1f;
    return kv::Rect(visible.width / 2 - w / 2, visible.height / 2 - h / 2, w, h);
  }
};

TEST_F(PauseFrameTest, ThePressShowsTheBoardInItsOwnFrameAndContinueTakesItAwayInItsOwn) {
  // The wave button's first-time tip draws from the same sheet; it has been seen already.
  kv::UserDefault::getInstance()->setBoolForKey("FirstTipCallWave", false);
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  step(30);
  EXPECT_EQ(dialogQuadsIn(boardArea()), 0u);
  queueTap(game->GetPauseButton());
  step();
  UIPauseMenu* menu = pauseMenu(game);
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(dialogQuadsIn(boardArea()), 9u) << "the board's nine slices at least";

  step(30);
  queueTap(buttonOf(menu, UIPauseMenu::kContinueTag));
  step();
  EXPECT_EQ(pauseMenu(game), nullptr);
  EXPECT_EQ(dialogQuadsIn(boardArea()), 0u);
}

// --- After the battle ---

TEST_F(PauseMenuTest, AfterQuittingTheBattlesNotificationsReachNothingThatHasGone) {
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  MapLayerHelper* layer = game->GetMapLayer();
  ASSERT_NE(sailingShip(layer), nullptr);
  step(10);
  UIPauseMenu* menu = openMenu(game);
  ASSERT_NE(menu, nullptr);
  tap(buttonOf(menu, UIPauseMenu::kQuitTag));
  answer(game, 0);
  step(2);
  ASSERT_NE(director()->getRunningScene(), nullptr);
  ASSERT_EQ(ScreenOf<GameScene>(director()->getRunningScene()), nullptr) << "the battle has gone";
  kv::Node* carried = kv::Node::create();  // something for the notifications to carry
  kv::NotificationCenter* centre = kv::NotificationCenter::getInstance();
  for (const char* name :
       {kNotificationUpdateBuyUnit, kNotificationUpdateCoin, kNotificationUnitDead})
    centre->postNotification(name, carried);
  step();
}

}  // namespace
}  // namespace kv::test
