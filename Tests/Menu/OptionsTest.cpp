// The options dialog: the volume sliders and the settings store, the reset, the credits and the
// way out, standalone and as an overlay.

#include <gtest/gtest.h>

#include <algorithm>

#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameConfigData.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "FileContents.h"
#include "Menu/GameMainMenu.h"
#include "Menu/GameOptionLayer.h"
#include "Menu/MenuParts.h"
#include "Menu/UICreditMenu.h"
#include "MenuTestSupport.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"
#include "UI/ControlSlider.h"

namespace kv::test {
namespace {

// Opens the dialog in its two forms, as a scene of its own or laid over another screen, and reads
// back what it left in the settings store and in the save file.
class OptionsTest : public MenuTest {
 protected:
  GameOptionLayer* standalone() { return find<GameOptionLayer>(enter(GameOptionLayer::scene())); }
  // An overlay on a screen, at the round map's z.
  GameOptionLayer* overlay(kv::Scene*& scene) {
    // The scene is handed back through the parameter, so a test can check later that the same one
    // is still running.
    scene = enter(kv::Scene::create());
    // False builds the overlay form, which has no reset and no credits button.
    GameOptionLayer* options = GameOptionLayer::create(false);
    scene->addChild(options, 132);
    step();
    return options;
  }
  static bool shows(kv::Sprite* sprite, const char* frame) {
    // Compares the frame on display with the one the cache holds under that name, so the sheet has
    // to be loaded.
    return sprite->isFrameDisplayed(kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
  }
  static float stored(const char* key) {
    // A volume is never negative, so -1 as the default tells a key that was not written from a
    // stored 0.
    return kv::UserDefault::getInstance()->getFloatForKey(key, -1);
  }
  // Whether a label below `root` shows the text.
  static bool hasText(kv::Node* root, const std::string& text) {
    // A label that does not match is still searched for children, since the text may sit deeper.
    if (auto* label = dynamic_cast<kv::LabelTTF*>(root); label && label->getString() == text)
      return true;
    for (kv::Node* child : root->getChildren())
      if (hasText(child, text)) return true;
    return false;
  }
  UIConfirmMenu* confirm() { return find<UIConfirmMenu>(director()->getRunningScene()); }
  SaveImage readSave() {
    SaveImage image;
    std::string error;
    // A file that does not parse fails the test here but still returns an image, so later checks
    // may fail as a consequence.
    EXPECT_TRUE(parseSaveFile(readFileBytes(m_dir / "savedata.bin"), image, error)) << error;
    return image;
  }
};

TEST_F(OptionsTest, MusicAtZeroShowsTheOffIconAndTheStoreChangesOnlyOnContinue) {
  GameOptionLayer* options = standalone();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(shows(options->GetMusicIcon(), "com_icon_bgm_on.png"));
  options->GetMusicSlider()->setValue(0);
  options->GetSfxSlider()->setValue(0.5f);
  EXPECT_TRUE(shows(options->GetMusicIcon(), "com_icon_bgm_off.png"));
  EXPECT_TRUE(shows(options->GetSfxIcon(), "com_icon_sfx_on.png"));
  // The volume that is heard follows the slider at once; the store waits for Continue.
  EXPECT_FLOAT_EQ(SoundArchive::GetInstance()->GetMusicVol(), 0);
  EXPECT_FLOAT_EQ(stored("music_vol"), -1) << "nothing written while the sliders move";
  EXPECT_FLOAT_EQ(stored("sfx_vol"), -1);

  GameData::GetInstance()->SetCurChapterID(
      0);  // a campaign under way: the menu keeps what it is told
  // Forgets earlier sounds, so that exactly one click can be expected from the tap.
  clearAudio();
  tap(buttonOf(options, GameOptionLayer::kContinueTag));
  EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 1);
  EXPECT_FLOAT_EQ(stored("music_vol"), 0);
  EXPECT_FLOAT_EQ(stored("sfx_vol"), 0.5f);
  // The tap asks for the change of scene; one more frame lets the new scene take over.
  step();
  auto* menu = ScreenOf<GameMainMenu>(director()->getRunningScene());
  ASSERT_NE(menu, nullptr) << "standalone, continue opens the main menu";
  EXPECT_TRUE(menu->GetSaveExists());
}

TEST_F(OptionsTest, TheEngineVolumesFollowTheSoundArchiveAtLaunchAndFromTheSliders) {
  kv::NullAudioBackend* audio = kv::AudioEngine::getInstance()->getNullBackend();
  // The stored volume is 1 at launch, so 0.6 x 1 = 0.6 reaches the engine for both.
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.6f) << "launch: 0.6 of the stored volume";
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.6f);
  GameOptionLayer* options = standalone();
  options->GetSfxSlider()->setValue(0.5f);
  options->GetMusicSlider()->setValue(0.5f);
  // The factor for effects is 0.9 from the slider, against 0.6 at launch: 0.9 x 0.5 = 0.45. Music
  // keeps 0.6 in both cases: 0.6 x 0.5 = 0.3.
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.45f) << "the slider: 0.9 of it";
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.3f);
}

TEST_F(OptionsTest, TheEffectsSliderSits95AboveTheMusicSliderAndTakesTouchesAtTheDialogsZ) {
  GameOptionLayer* options = standalone();
  // The difference has an x of 0 as well, so the two sliders must also line up.
  EXPECT_EQ(options->GetSfxSlider()->getPosition() - options->GetMusicSlider()->getPosition(),
            kv::Vec2(0, 95));
  // Lower priority numbers are served first, so the negated z puts the sliders ahead of controls
  // with higher numbers.
  EXPECT_EQ(options->GetMusicSlider()->getTouchPriority(), -GameOptionLayer::kSceneZ);
  EXPECT_EQ(options->GetSize(), kv::Size(664, 513));
  // A finger on the left end of the music track turns the music off, through the dispatcher.
  kv::ControlSlider* music = options->GetMusicSlider();
  // The point is given in the slider's own space, x 0 at half its height, and turned into the
  // world point a finger would touch.
  const kv::Vec2 leftEnd =
      music->convertToWorldSpace(kv::Vec2(0, music->getContentSize().height / 2));
  tapAt(leftEnd);
  EXPECT_FLOAT_EQ(SoundArchive::GetInstance()->GetMusicVol(), 0);
}

TEST_F(OptionsTest, ResetAsksThenGivesNewGameValuesAndTheMainMenuAsIfNoSaveExisted) {
  GameData* save = GameData::GetInstance();
  const std::vector<int> defaults = GameConfigData::GetInstance()->GetDefaultShipsID();
  // Each of these calls changes something that the written file is checked for below, so a reset
  // that forgot one of them would show.
  save->AddUnitSaveData(103);
  save->SetVecSelectShipID({103});
  save->SetStageStar(1, 3, false);
  save->SetFreeModeStage(1, 3, 2);
  save->SetCurChapterID(1);
  save->AddExp(500, false);

  GameOptionLayer* options = standalone();
  ASSERT_NE(options->GetResetButton(), nullptr);
  tap(options->GetResetButton());
  UIConfirmMenu* ask = confirm();
  ASSERT_NE(ask, nullptr);
  // One above the dialog, so the question is drawn over it.
  EXPECT_EQ(ask->getZOrder(), GameOptionLayer::kSceneZ + 1);
  EXPECT_TRUE(hasText(ask, TextData::GetString(2067)));
  EXPECT_TRUE(hasText(ask, TextData::GetString(2110)));
  EXPECT_FALSE(saveExists()) << "nothing happens before the answer";
  // Tag 0 is the confirming button of the question; tag 2 cancels.
  tap(buttonOf(ask, 0));
  EXPECT_TRUE(options->IsResetDone());
  // Stops the test when nothing was written, because readSave would otherwise try to parse a
  // missing file.
  ASSERT_TRUE(saveExists());
  const SaveImage written = readSave();
  EXPECT_EQ(written.curChapterId, -1);
  EXPECT_EQ(written.exp, 0);
  EXPECT_TRUE(written.stages.empty());
  EXPECT_TRUE(written.freeModeStages.empty());
  // The selection is compared in its order, which is why defaults itself stays unsorted.
  EXPECT_EQ(written.selectedShips, defaults);
  std::vector<int> owned;
  for (const UnitSaveData& unit : written.units) owned.push_back(unit.shipId);
  // Owned ships may be written in any order, so sorted copies of both lists are compared.
  std::vector<int> sortedDefaults = defaults;
  std::sort(owned.begin(), owned.end());
  std::sort(sortedDefaults.begin(), sortedDefaults.end());
  EXPECT_EQ(owned, sortedDefaults) << "no ship beyond the defaults";

  // Progress in memory would make the main menu offer to continue if it were told a save
  // exists: the reset tells it none does.
  GameData::GetInstance()->SetCurChapterID(0);
  tap(buttonOf(options, GameOptionLayer::kContinueTag));
  step();
  auto* menu = ScreenOf<GameMainMenu>(director()->getRunningScene());
  ASSERT_NE(menu, nullptr);
  // Follows from the reset alone: the chapter set just before the tap would count as progress.
  EXPECT_FALSE(menu->GetSaveExists());
}

TEST_F(OptionsTest, CancellingTheResetChangesNothing) {
  GameData::GetInstance()->SetCurChapterID(1);
  GameOptionLayer* options = standalone();
  tap(options->GetResetButton());
  ASSERT_NE(confirm(), nullptr);
  // Tag 2 answers no: no file is written, and the chapter in memory stays as it was.
  tap(buttonOf(confirm(), 2));
  EXPECT_FALSE(options->IsResetDone());
  EXPECT_FALSE(saveExists());
  EXPECT_EQ(GameData::GetInstance()->GetCurChapterID(), 1);
}

TEST_F(OptionsTest, CreditsOpenTheCreditsToldWhetherTheGameWasReset) {
  // Each pass opens a new dialog, so its reset flag starts out false and becomes true just in the
  // pass that confirms the reset.
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    GameOptionLayer* options = standalone();
    if (reset) {
      tap(options->GetResetButton());
      tap(buttonOf(confirm(), 0));
    }
    tap(options->GetCreditsButton());
    step();
    UICreditMenu* credits = find<UICreditMenu>(director()->getRunningScene());
    ASSERT_NE(credits, nullptr);
    // The credits carry the flag on, so the fact that the save was reset is not lost when the
    // options close.
    EXPECT_EQ(credits->IsResetDone(), reset);
  }
}

TEST_F(OptionsTest, AsAnOverlayContinueRemovesOnlyTheDialogAndOffersNoResetOrCredits) {
  kv::Scene* scene = nullptr;
  GameOptionLayer* options = overlay(scene);
  EXPECT_EQ(options->GetResetButton(), nullptr);
  EXPECT_EQ(options->GetCreditsButton(), nullptr);
  options->GetMusicSlider()->setValue(0.25f);
  tap(buttonOf(options, GameOptionLayer::kContinueTag));
  step();
  // Continue has two outcomes: a standalone dialog opens the main menu, while an overlay leaves
  // the scene below running and removes itself.
  EXPECT_EQ(director()->getRunningScene(), scene);
  EXPECT_EQ(find<GameOptionLayer>(scene), nullptr);
  // The volume is stored on Continue in this form too.
  EXPECT_FLOAT_EQ(stored("music_vol"), 0.25f);
  EXPECT_TRUE(m_trace.empty());
}

TEST_F(OptionsTest, AButtonLabelWiderThanTheButtonsTextAreaIsScaledToFit) {
  // One text is expected to fit and one to be too wide, but the measured width picks the check, so
  // the test does not depend on the metrics of a font.
  for (const char* text : {"Reset", "A reset label far too wide for the button"}) {
    SCOPED_TRACE(text);
    kv::ControlButton* button =
        MenuLabelButton(MenuButtonStyle::Red, kv::Size(162, 70), text, 24,
                        GameOptionLayer::kMaxLabelWidth, 0, 0, nullptr, nullptr);
    auto* label = dynamic_cast<kv::LabelTTF*>(button->getTitleLabel());
    ASSERT_NE(label, nullptr);
    // The content size leaves scaling out, so the width on screen is this times the x scale. A
    // label twice as wide as the limit must get a scale of 0.5, and one that fits is not
    // stretched.
    const float natural = label->getContentSize().width;
    if (natural > GameOptionLayer::kMaxLabelWidth)
      EXPECT_NEAR(natural * label->getScaleX(), GameOptionLayer::kMaxLabelWidth, 1e-3);
    else
      EXPECT_FLOAT_EQ(label->getScaleX(), 1);
  }
}

}  // namespace
}  // namespace kv::test
