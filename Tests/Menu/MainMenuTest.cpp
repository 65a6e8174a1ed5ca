// The title screen: which buttons each kind of save offers and where they stand, the slide between
// sets, what each button does, the background cut-scene and what leaving lets go of.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Battle/BattleTrace.h"
#include "Battle/GameReportLayer.h"
#include "Battle/MapLayerHelper.h"
#include "CampaignTestSupport.h"
#include "Data/GameData.h"
#include "Dialog/UIConfirmMenu.h"
#include "LogCapture.h"
#include "Menu/ChapterScene.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/GameOptionLayer.h"
#include "Menu/ProductSettings.h"
#include "Menu/RoundScene.h"
#include "Script/CinemaScene.h"
#include "Sprites/SpriteFrameCache.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

namespace kv::test {
namespace {

// At 60 frames a second, 0.6 s is 36 frames. Tests step this many after opening the menu or
// changing sets, because the buttons stay disabled and out of place until the slide ends.
constexpr int kSlideFrames = 36;  // 0.3 s waiting and 0.3 s moving in

// Keeps the order of the buttons, so comparing with a literal list checks both which buttons there
// are and how they follow one another from the top down.
std::vector<int> tagsOf(const std::vector<kv::MenuItem*>& buttons) {
  std::vector<int> tags;
  for (const kv::MenuItem* button : buttons) tags.push_back(button->getTag());
  return tags;
}

// Searches the current set alone, so a button of another set gives nullptr even though the menu
// can offer it later.
kv::MenuItem* buttonTagged(const GameMainMenu& menu, int tag) {
  for (kv::MenuItem* button : menu.GetButtons())
    if (button->getTag() == tag) return button;
  return nullptr;
}

class MainMenuTest : public CampaignTest {
 protected:
  using CampaignTest::CampaignTest;
  GameMainMenu* open(bool saveExisted) {
    show(GameMainMenu::scene(saveExisted));
    GameMainMenu* menu = running<GameMainMenu>();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
    // pointer. A null menu therefore reaches the caller.
    EXPECT_NE(menu, nullptr);
    step(kSlideFrames);
    return menu;
  }
  // Presses a button of the visible set and lets the next set slide in.
  void press(GameMainMenu& menu, int tag) {
    kv::MenuItem* button = buttonTagged(menu, tag);
    // A failed ASSERT leaves press alone; the calling test carries on with its next line.
    ASSERT_NE(button, nullptr) << "no button " << tag;
    // Calls the handler directly, without a touch, and steps no frame. The caller has to step:
    // kSlideFrames for a change of set, one frame for a change of scene.
    menu.MenuCallback(button);
  }
};

// One save and the buttons it should give. A chapter or round of -1 means none is under way,
// newGamePlus is how often ZhouMuPlus is called, and the two sets list button tags from top to
// bottom.
struct SaveCase {
  const char* name;
  bool saveExisted;
  int chapter;
  int round;
  int newGamePlus;
  bool freeModeRecord;
  std::vector<int> mainSet;
  std::vector<int> campaignSet;
};

// In the campaign set a current chapter brings 2 (continue), a finished campaign brings 1 (new
// game plus), and 0 (new game) stands there when neither holds. The fifth row has both, hence 2,
// 1, 8. A free-mode record puts 3 into the main set between 6 and 7.
const std::vector<SaveCase> kSaveCases = {
    {"no save", false, -1, -1, 0, false, {6, 7}, {0, 8}},
    {"a save without progress", true, -1, -1, 0, false, {6, 7}, {0, 8}},
    {"chapter 0 round 2", true, 0, 2, 0, false, {6, 7}, {2, 8}},
    {"the campaign finished once", true, -1, -1, 1, false, {6, 7}, {1, 8}},
    {"chapter 1 on the third time round", true, 1, -1, 2, false, {6, 7}, {2, 1, 8}},
    {"a free-mode record", true, 0, 0, 0, true, {6, 3, 7}, {2, 8}},
};

TEST_F(MainMenuTest, EachKindOfSaveOffersItsButtonsOnTheLadderAndTheSetsSlide) {
  for (const SaveCase& row : kSaveCases) {
    SCOPED_TRACE(row.name);
    GameData* save = GameData::GetInstance();
    // GameData is a singleton that outlives the row, so it is reset first; otherwise the progress
    // of one row would add buttons to the next.
    save->Init();
    save->SetCurChapterID(row.chapter);
    save->SetCurRoundID(row.round);
    for (int i = 0; i < row.newGamePlus; ++i) save->ZhouMuPlus();
    if (row.freeModeRecord) save->SetFreeModeStage(1, 0, 0);

    GameMainMenu* menu = open(row.saveExisted);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(tagsOf(menu->GetButtons()), row.mainSet);
    // The rows are measured from the middle of the screen: on a height of 640 they stand at 230,
    // 160 and 90.
    const float h = director()->getVisibleSize().height;
    for (size_t i = 0; i < menu->GetButtons().size(); ++i)
      EXPECT_FLOAT_EQ(menu->GetButtons()[i]->getPosition().y, h / 2 - 90 - 70 * float(i));

    // Held, so the test can see them leave.
    std::vector<kv::RefPtr<kv::MenuItem>> mainButtons;
    for (kv::MenuItem* button : menu->GetButtons()) mainButtons.emplace_back(button);
    press(*menu, GameMainMenu::kCampaign);
    step(1);
    // One frame into the slide the buttons must refuse presses, so a second press cannot start
    // another change of set halfway through.
    for (kv::MenuItem* button : menu->GetButtons()) EXPECT_FALSE(button->isEnabled());
    // One frame of the slide has already been stepped, so 35 more make up the 36.
    step(kSlideFrames - 1);
    EXPECT_EQ(tagsOf(menu->GetButtons()), row.campaignSet);
    for (size_t i = 0; i < menu->GetButtons().size(); ++i) {
      kv::MenuItem* button = menu->GetButtons()[i];
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(button->getOpacity(), 255);
      // Back keeps the bottom rung whatever its index. In {0, 8} it has index 1, which would give
      // h / 2 - 160, yet it stands at h / 2 - 230 and leaves a gap. In {2, 1, 8} its index 2 leads
      // to the same place, 90 + 140 = 230.
      const float y =
          button->getTag() == GameMainMenu::kBack ? h / 2 - 230 : h / 2 - 90 - 70 * float(i);
      EXPECT_FLOAT_EQ(button->getPosition().y, y);
      EXPECT_FLOAT_EQ(button->getPosition().x, director()->getVisibleSize().width / 2);
    }
    // The references held above keep these pointers valid after the menu drops the buttons; a null
    // parent shows that the old set was taken off the screen and not merely hidden.
    for (const kv::RefPtr<kv::MenuItem>& old : mainButtons) EXPECT_EQ(old->getParent(), nullptr);
  }
}

// The tablet's 4:3 screen: the ladder follows the visible height.
class MainMenuTabletTest : public MainMenuTest {
 protected:
  MainMenuTabletTest() : MainMenuTest(1024, 768) {}
};

TEST_F(MainMenuTabletTest, TheCampaignSetStandsOnTheLadderOfTheTallerScreen) {
  // A chapter under way together with a finished campaign gives the longest campaign set, so that
  // three rungs can be checked.
  GameData::GetInstance()->SetCurChapterID(0);
  GameData::GetInstance()->ZhouMuPlus();
  GameMainMenu* menu = open(true);
  press(*menu, GameMainMenu::kCampaign);
  step(kSlideFrames);
  // With 768 / 2 = 384 the rungs are 294, 224 and 154.
  const std::vector<float> ys = {768.0f / 2 - 90, 768.0f / 2 - 160, 768.0f / 2 - 230};
  // Has to be an ASSERT: the loop below indexes the buttons by the size of ys and would read past
  // the end of a shorter set.
  ASSERT_EQ(tagsOf(menu->GetButtons()), (std::vector<int>{2, 1, 8}));
  for (size_t i = 0; i < ys.size(); ++i) {
    EXPECT_FLOAT_EQ(menu->GetButtons()[i]->getPosition().y, ys[i]);
    EXPECT_FLOAT_EQ(menu->GetButtons()[i]->getPosition().x, 512);
  }
}

TEST_F(MainMenuTest, TheOthersSetHoldsReportOptionsAndBackAndBackReturnsToTheMainSet) {
  GameMainMenu* menu = open(false);
  press(*menu, GameMainMenu::kOthers);
  step(kSlideFrames);
  EXPECT_EQ(tagsOf(menu->GetButtons()), (std::vector<int>{5, 4, 8}));
  // Back is pressed from the Others set here; with no save the main set it returns to has no
  // free-mode button.
  press(*menu, GameMainMenu::kBack);
  step(kSlideFrames);
  EXPECT_EQ(tagsOf(menu->GetButtons()), (std::vector<int>{6, 7}));
}

TEST(MainMenuLadderTest, ButtonsStandSeventyPointsApartBelowTheMiddleOnEveryScreenHeight) {
  for (float h : {640.0f, 768.0f}) {
    // The arguments are the index, whether the button is Back, and the visible height. For 640,
    // index 0 gives 320 - 90 = 230 and index 2 gives 320 - 230 = 90.
    EXPECT_FLOAT_EQ(GameMainMenu::ButtonY(0, false, h), h / 2 - 90);
    EXPECT_FLOAT_EQ(GameMainMenu::ButtonY(2, false, h), h / 2 - 230);
    // For Back the index is ignored: index 1 would otherwise stand 160 below the middle, not 230.
    EXPECT_FLOAT_EQ(GameMainMenu::ButtonY(1, true, h), h / 2 - 230);
  }
}

// The product is cut to a whole number before the remainder is taken: 0.004 gives 0.8, so 0;
// 0.0151 gives 3.02, so 3 and script 0; 0.999 gives 199.8, so 199 and script 1. The draws lie just
// past the steps, so float rounding cannot tip them back.
TEST(MainMenuBackgroundTest, TheBackgroundScriptIsTheDrawTimesTwoHundredModThree) {
  const struct {
    float draw;
    int script;
  } rows[] = {{0.0f, 0}, {0.004f, 0}, {0.0051f, 1}, {0.0101f, 2}, {0.0151f, 0}, {0.999f, 1}};
  for (const auto& row : rows)
    EXPECT_EQ(GameMainMenu::BackgroundScriptNumber(row.draw), row.script);
}

TEST_F(MainMenuTest, TheBackgroundPlaysBehindWithoutItsSkipButtonUnderTheMenuMusic) {
  for (uint32_t seed : {1u, 2u, 3u, 7u}) {
    SCOPED_TRACE(seed);
    // Seeding, drawing once and seeding again with the same number makes the menu repeat the draw
    // made here. This holds as long as the background choice is the first random draw after the
    // seed.
    kv::seedRandom(seed);
    const int expected = GameMainMenu::BackgroundScriptNumber(kv::random01());
    kv::seedRandom(seed);
    // Drops the calls of the previous seed, so the music found below was started by this menu.
    AudioEngine::getInstance()->getNullBackend()->clearCalls();
    GameMainMenu* menu = open(false);
    CinemaScene* background = menu->GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetScriptName(), "script_main" + std::to_string(expected) + ".bin");
    // The cut-scene is a child of the scene itself and not of the menu, and its z of -1 puts it
    // behind.
    EXPECT_EQ(background->getParent(), director()->getRunningScene());
    EXPECT_EQ(background->getZOrder(), -1);
    ASSERT_NE(background->GetPauseButton(), nullptr);
    EXPECT_FALSE(background->GetPauseButton()->isVisible());
    const std::vector<AudioCall> music =
        AudioEngine::getInstance()->getNullBackend()->callsOf(AudioOp::PlayMusic);
    // back() on an empty vector is undefined, so the test has to stop here if no music was played.
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back().name, "sound/sound_bgm_title.mp3");
    EXPECT_TRUE(music.back().flag);
  }
}

TEST_F(MainMenuTest, LeavingUnloadsTheSheetAndLeavesNoBattleLayerOfTheBackground) {
  open(false);
  // Shows that the sheet was loaded while the menu was up; without this the nullptr after leaving
  // would prove nothing.
  EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName("mainmenu_button.png"), nullptr);
  // An empty scene loads no sheet and no battle layer of its own, so whatever is still found
  // afterwards was left by the menu.
  show(kv::Scene::create());
  step(1);
  EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
  EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("mainmenu_button.png"), nullptr);
}

TEST_F(MainMenuTest, NewGameStartsChapterZeroWithItsOpeningOrTheChapterMap) {
  for (int opening : {1, -1}) {
    SCOPED_TRACE(opening);
    StoryFile story;
    story.chapters.push_back(chapter(0, 1, {round(0, {pot(1, 1, 0)})}));
    // An opening of 0 or more names the script to play, so 1 leads to script1.bin; -1 means none,
    // and the chapter map opens at once.
    story.chapters[0].openingScript = opening;
    useStory(story);
    // The first pass leaves chapter 0 current, so the second starts from a fresh save and its own
    // press has to set the chapter again.
    GameData::GetInstance()->Init();
    GameMainMenu* menu = open(false);
    press(*menu, GameMainMenu::kCampaign);
    step(kSlideFrames);
    press(*menu, GameMainMenu::kNewGame);
    step(1);
    EXPECT_EQ(GameData::GetInstance()->GetCurChapterID(), 0);
    if (opening >= 0) {
      // dynamic_cast passes a null pointer through, so a missing child and a child of another type
      // both end at the ASSERT below.
      auto* cinema = dynamic_cast<CinemaScene*>(
          director()->getRunningScene()->getChildByTag(CinemaScene::kTag));
      ASSERT_NE(cinema, nullptr);
      EXPECT_EQ(cinema->GetScriptName(), "script1.bin");
    } else {
      EXPECT_NE(running<ChapterScene>(), nullptr);
    }
  }
}

TEST_F(MainMenuTest, NewGamePlusAsksAndOnOkClearsTheCampaignAndStartsANewGame) {
  StoryFile story;
  story.chapters.push_back(chapter(0, 1, {round(0, {pot(1, 1, 0)})}));
  useStory(story);
  GameData* save = GameData::GetInstance();
  // Without a finished campaign the set would offer a new game in place of new game plus, and the
  // press below would find no button.
  save->ZhouMuPlus();
  // A passed chapter is the progress whose loss shows that the campaign was cleared, and whose
  // survival shows that the question alone clears nothing.
  save->ChapterPass(0);
  starStage(1, 3);
  GameMainMenu* menu = open(true);
  press(*menu, GameMainMenu::kCampaign);
  step(kSlideFrames);
  press(*menu, GameMainMenu::kNewGamePlus);
  step(1);
  UIConfirmMenu* ask = nullptr;
  for (kv::Node* child : director()->getRunningScene()->getChildren())
    if (auto* dialog = dynamic_cast<UIConfirmMenu*>(child)) ask = dialog;
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->GetType(), UIConfirmMenu::kConfirm);
  EXPECT_TRUE(save->IsChapterPass(0)) << "nothing changes before the answer";

  // Stands in for the dialog's OK button: the handler is called directly with a sender whose tag 0
  // means yes.
  kv::RefPtr<kv::Node> ok(kv::Node::create());
  ok->setTag(0);
  menu->NewGamePlusConfirm(ok.get());
  step(1);
  EXPECT_FALSE(save->IsChapterPass(0));
  EXPECT_EQ(save->GetCurChapterID(), 0);
  EXPECT_NE(running<ChapterScene>(), nullptr);
}

TEST_F(MainMenuTest, ContinueOpensTheChapterMapBeforeARoundAndTheRoundMapWithOne) {
  StoryFile story;
  story.chapters.push_back(chapter(0, 1, {round(0, {pot(1, 1, 0)})}));
  useStory(story);
  useMap("map/round_test.tmx", "pot", {{1, {200, 200}}});
  // Round 0 is a real round and -1 is none, so the choice between the two maps must test for a
  // negative number and not for zero.
  for (int savedRound : {-1, 0}) {
    SCOPED_TRACE(savedRound);
    GameData* save = GameData::GetInstance();
    save->SetCurChapterID(0);
    save->SetCurRoundID(savedRound);
    GameMainMenu* menu = open(true);
    press(*menu, GameMainMenu::kCampaign);
    step(kSlideFrames);
    press(*menu, GameMainMenu::kContinue);
    step(1);
    if (savedRound < 0) {
      EXPECT_NE(running<ChapterScene>(), nullptr);
    } else {
      RoundScene* rounds = running<RoundScene>();
      ASSERT_NE(rounds, nullptr);
      EXPECT_TRUE(rounds->IsBuilt());
      // The round map is reached from the title screen and not from a won battle, so it has no
      // stage to celebrate.
      EXPECT_EQ(rounds->GetStageJustWon(), -1);
    }
  }
}

TEST_F(MainMenuTest, OptionsFreeModeAndReportOpenTheirScenes) {
  // Free mode is offered when the save holds a free-mode record, so one is needed before that
  // button can be pressed.
  GameData::GetInstance()->SetFreeModeStage(1, 0, 0);
  for (int tag : {GameMainMenu::kOptions, GameMainMenu::kReport, GameMainMenu::kFreeMode}) {
    SCOPED_TRACE(tag);
    GameMainMenu* menu = open(true);
    // Options and the report stand in the Others set, which must slide in first; free mode stands
    // in the main set and can be pressed straight away.
    if (tag != GameMainMenu::kFreeMode) {
      press(*menu, GameMainMenu::kOthers);
      step(kSlideFrames);
    }
    press(*menu, tag);
    step(1);
    kv::Scene* now = director()->getRunningScene();
    // The screens are layers inside a plain scene, so the scene's children are searched for the
    // type that belongs to the pressed tag.
    bool found = false;
    for (kv::Node* child : now->getChildren()) {
      if (tag == GameMainMenu::kOptions) found |= dynamic_cast<GameOptionLayer*>(child) != nullptr;
      if (tag == GameMainMenu::kReport) found |= dynamic_cast<GameReportLayer*>(child) != nullptr;
      if (tag == GameMainMenu::kFreeMode) found |= dynamic_cast<FreeModeScene*>(child) != nullptr;
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(MainMenuTest, TheSocialButtonsReachTheHostWithTheProductAddresses) {
  RecordingHost host;
  std::vector<std::string> lines;
  // The hook keeps a reference to the local lines, so it must be removed before this test returns.
  SetBattleTraceHook([&lines](const std::string& line) { lines.push_back(line); });
  GameMainMenu* menu = open(false);
  // These buttons are children of the menu node and not part of the sliding sets, so buttonTagged
  // would not find them.
  for (int tag : {GameMainMenu::kMail, GameMainMenu::kFacebook, GameMainMenu::kTwitter})
    menu->SocialCallback(menu->GetMenu()->getChildByTag(tag));
  SetBattleTraceHook(nullptr);
  const std::vector<std::string> expected = {std::string("bridge: mail ") + kSupportMailAddress,
                                             std::string("bridge: open-url ") + kFacebookPageUrl,
                                             std::string("bridge: open-url ") + kTwitterPageUrl};
  // Other parts of the game may write to the same trace, so the bridge lines are picked out before
  // comparing.
  std::vector<std::string> bridge;
  for (const std::string& line : lines)
    if (line.rfind("bridge:", 0) == 0) bridge.push_back(line);
  EXPECT_EQ(bridge, expected);
  // The host receives the mail subject after a bar, while the trace line carries the address
  // alone.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{
                std::string("mail ") + kSupportMailAddress + "|" + kSupportMailSubject,
                std::string("url ") + kFacebookPageUrl, std::string("url ") + kTwitterPageUrl}));
  EXPECT_EQ(menu->GetNewsButton(), nullptr) << "no notice was downloaded";
}

}  // namespace
}  // namespace kv::test
