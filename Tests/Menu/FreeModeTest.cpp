// Free mode: the list from the save, the selection and its information, the medals, the buttons,
// and the experience observer after the scene has left.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Animation/ColorSprite.h"
#include "Battle/BattleExits.h"
#include "Battle/GameScene.h"
#include "Battle/MiniMap.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/StageCell.h"
#include "Menu/UIScrollLabel.h"
#include "MenuTestSupport.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace kv::test {
namespace {

// Fills the save with free-mode records, opens the screen and drives it by taps on cells and
// buttons. The list is built from the save and the catalogue when the scene is entered, so both
// have to be prepared before enterFreeMode(). Selecting a cell changes the name, description,
// preview and medals together. The chosen difficulty lives in a static outside the scene, which is
// why the fixture resets it. The later tests follow the ways out and check that the experience
// label stops updating once the scene has left.
class FreeModeTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The static outlives a scene, and tests here tap the difficulty button; without the reset a
    // case would start at the level the last one left.
    FreeModeScene::g_freeModeHardLevel = 1;
  }
  FreeModeScene* enterFreeMode() { return find<FreeModeScene>(enter(FreeModeScene::scene())); }
  // Gives nullptr when the table has no StageCell at this index, so tests assert on it before use.
  static StageCell* cellOf(FreeModeScene* scene, unsigned index) {
    return dynamic_cast<StageCell*>(scene->GetTable()->cellAtIndex(index));
  }
  // Compares with the cached frame of that name, so the frame's sheet has to be loaded already.
  static bool shows(kv::Sprite* sprite, const char* frame) {
    return sprite->isFrameDisplayed(kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
  }
  // The sample catalogue with stage 7, a copy of stage 1 that the story's stage index lacks.
  void addStageOutsideTheStory() {
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(sampleCatalogueSource());
    // A copy of the JSON value: changing its id below leaves stage 1 itself as it was.
    nlohmann::ordered_json stage = catalogue["stages"][0];
    stage["id"] = 7;
    catalogue["stages"].push_back(stage);
    loadCatalogue(catalogue.dump());
  }
};

TEST_F(FreeModeTest, TheListIsTheSavesRecordsInOrderWithoutStagesTheCatalogueLacks) {
  // Has to come before the scene is entered, or stage 7 would be dropped from the list like stage
  // 9.
  addStageOutsideTheStory();
  GameData* save = GameData::GetInstance();
  save->SetFreeModeStage(3, 1, 0);
  save->SetFreeModeStage(9, 3, 2);  // not in the catalogue
  save->SetFreeModeStage(1, 2, 1);
  save->SetFreeModeStage(7, 0, 0);  // not in the story's stage index
  FreeModeScene* scene = enterFreeMode();
  ASSERT_NE(scene, nullptr);
  // The order is that of the records, 3 before 1, and not sorted by id. Stage 9 is gone, while 7
  // needs only the catalogue to stay.
  EXPECT_EQ(scene->GetStageList(), (std::vector<int>{3, 1, 7}));
  // The first entry of the list is selected on entry.
  EXPECT_EQ(scene->GetSelectedStage(), 3);
  ASSERT_NE(cellOf(scene, 0), nullptr);
  EXPECT_EQ(cellOf(scene, 0)->GetNameLabel()->getString(), TextData::GetString(2003));
  EXPECT_TRUE(cellOf(scene, 0)->IsSelected());
  EXPECT_FALSE(cellOf(scene, 1)->IsSelected());
  // Row 1 holds stage 1, recorded with two stars.
  EXPECT_EQ(cellOf(scene, 1)->GetLitStars(), 2);
  // The name comes from the story's stage index, so a stage missing there has an empty one but
  // still gets its row.
  EXPECT_EQ(cellOf(scene, 2)->GetNameLabel()->getString(), "");
  EXPECT_EQ(scene->GetDescription()->GetLabel()->getString(), TextData::GetString(2013));
  ASSERT_NE(scene->GetPreview(), nullptr);
  EXPECT_NE(scene->GetPreview()->getMap(), nullptr) << "the stage's map previewed";

  tap(cellOf(scene, 2));
  EXPECT_EQ(scene->GetSelectedStage(), 7);
  EXPECT_EQ(scene->GetDescription()->GetLabel()->getString(), "") << "no index entry: no text";
  EXPECT_NE(scene->GetPreview(), nullptr) << "the catalogue's map is previewed all the same";
}

TEST_F(FreeModeTest, WithAnEmptyListThereIsNoPreviewAndTheBattleButtonDoesNothing) {
  FreeModeScene* scene = enterFreeMode();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->GetStageList().empty());
  // -1 stands for no selection; the battle button has no stage to start then.
  EXPECT_EQ(scene->GetSelectedStage(), -1);
  EXPECT_EQ(scene->GetPreview(), nullptr);
  EXPECT_EQ(scene->GetTable()->getNumberOfCells(), 0u);
  kv::Scene* running = director()->getRunningScene();
  clearAudio();
  tap(scene->GetButton(FreeModeScene::kBattleTag));
  // Frames for a scene change to show, had the tap started one.
  step(2);
  EXPECT_EQ(director()->getRunningScene(), running);
  // Even the click sound is left out, so the tap is dropped before the button's usual response.
  EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 0);
}

TEST_F(FreeModeTest, TheMedalsShowTheBestDifficultyAndThreeStarsInColourOnceEarned) {
  struct Row {
    int stars;
    int hardLevel;
    const char* medal;
    bool medalInColour;
    bool threeStarInColour;
  };
  // Without stars the recorded level does not count: level 2 with 0 stars shows the easy medal in
  // grey. From one star on the medal follows the level in colour, and the second medal needs all
  // three stars.
  const Row rows[] = {
      {0, 2, "com_medal_easy.png", false, false},
      {1, 1, "com_medal_medium.png", true, false},
      {2, 2, "com_medal_hard.png", true, false},
      {3, 0, "com_medal_easy.png", true, true},
  };
  for (const Row& row : rows) {
    // Packs both inputs into one number for the failure message: 3 stars at level 0 reads as 30.
    SCOPED_TRACE(row.stars * 10 + row.hardLevel);
    // Starts each row from a fresh save, so that a better result from an earlier row cannot
    // remain.
    GameData::GetInstance()->Init();
    GameData::GetInstance()->SetFreeModeStage(2, row.stars, row.hardLevel);
    FreeModeScene* scene = enterFreeMode();
    EXPECT_EQ(scene->GetDifficultyMedalFrame(), row.medal);
    EXPECT_TRUE(shows(scene->GetDifficultyMedal(), row.medal));
    EXPECT_EQ(scene->GetDifficultyMedal()->normalColor, row.medalInColour);
    EXPECT_EQ(scene->GetThreeStarMedal()->normalColor, row.threeStarInColour);
  }
}

TEST_F(FreeModeTest, TouchingTheSelectedCellChangesNothingAndAnotherSelectsIt) {
  GameData::GetInstance()->SetFreeModeStage(1, 3, 0);
  GameData::GetInstance()->SetFreeModeStage(2, 0, 0);
  FreeModeScene* scene = enterFreeMode();
  // Kept as a pointer, so an unchanged address later shows that the preview was not built again.
  MiniMap* preview = scene->GetPreview();
  clearAudio();
  tap(cellOf(scene, 0));
  // The sound does play on the selected cell; it is the selection work that is skipped.
  EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 1);
  EXPECT_EQ(scene->GetSelectedStage(), 1);
  EXPECT_EQ(scene->GetPreview(), preview) << "the same preview, not rebuilt";
  EXPECT_TRUE(scene->GetThreeStarMedal()->normalColor);

  tap(cellOf(scene, 1));
  EXPECT_EQ(scene->GetSelectedStage(), 2);
  EXPECT_NE(scene->GetPreview(), preview);
  EXPECT_FALSE(cellOf(scene, 0)->IsSelected());
  EXPECT_TRUE(cellOf(scene, 1)->IsSelected());
  EXPECT_FALSE(scene->GetThreeStarMedal()->normalColor);
  tap(scene->GetButton(FreeModeScene::kDifficultyTag));
  // Frames enough for a save made later than the tap to show up as well.
  step(30);
  EXPECT_FALSE(saveExists()) << "browsing free mode writes no save";
}

TEST_F(FreeModeTest, TheDifficultyButtonCyclesAndTheBattleStartsAtItInFreeMode) {
  GameData::GetInstance()->SetFreeModeStage(2, 1, 1);
  FreeModeScene* scene = enterFreeMode();
  const char* icons[] = {"com_icon_easy.png", "com_icon_medium.png", "com_icon_hard.png"};
  EXPECT_TRUE(shows(scene->GetDifficultyIcon(), icons[1]));
  // From level 1 the taps give 2, then wrap to 0, then 1 and 2. Ending on 2 matters: the stage's
  // record and the starting level are both 1, so the battle's level 2 has to come from the button.
  for (int expected : {2, 0, 1, 2}) {
    tap(scene->GetButton(FreeModeScene::kDifficultyTag));
    EXPECT_EQ(FreeModeScene::g_freeModeHardLevel, expected);
    EXPECT_TRUE(shows(scene->GetDifficultyIcon(), icons[expected]));
  }
  tap(scene->GetButton(FreeModeScene::kBattleTag));
  // The battle scene is running only after a step.
  step();
  auto* game =
      dynamic_cast<GameScene*>(director()->getRunningScene()->getChildByTag(GameScene::kTag));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetStageID(), 2);
  EXPECT_EQ(game->GetHardLevel(), 2);
  EXPECT_TRUE(game->IsFreeMode());

  ExitToFreeMode();  // where the battle's result leaves a free-mode battle
  step();
  EXPECT_TRUE(RunsFreeMode(director()->getRunningScene()));
  EXPECT_EQ(m_trace.back(), "exit: free-mode");
}

TEST_F(FreeModeTest, TheShipyardAndArmoryButtonsOpenShopZeroOverTheScreen) {
  FreeModeScene* scene = enterFreeMode();
  tap(scene->GetButton(FreeModeScene::kShipyardTag));
  UIShipShop* shipyard = find<UIShipShop>(scene);
  ASSERT_NE(shipyard, nullptr);
  EXPECT_EQ(shipyard->getZOrder(), FreeModeScene::kShopZ);
  EXPECT_EQ(shipyard->GetShopID(), 0);
  // The shop lies over the screen, so it is taken away before the next button is tapped.
  shipyard->removeFromParentAndCleanup(true);
  tap(scene->GetButton(FreeModeScene::kArmoryTag));
  UIWeaponShop* armory = find<UIWeaponShop>(scene);
  ASSERT_NE(armory, nullptr);
  EXPECT_EQ(armory->getZOrder(), FreeModeScene::kShopZ);
}

TEST_F(FreeModeTest, BackOpensTheMainMenu) {
  FreeModeScene* scene = enterFreeMode();
  tap(scene->GetButton(FreeModeScene::kBackTag));
  step();
  EXPECT_NE(ScreenOf<GameMainMenu>(director()->getRunningScene()), nullptr);
  EXPECT_EQ(LastExit(m_trace), "exit: main-menu");
}

TEST_F(FreeModeTest, TheExperienceBoardFollowsGainsUntilTheSceneLeaves) {
  GameData::GetInstance()->SetFreeModeStage(1, 1, 1);
  // The reference keeps the scene alive after the battle replaces it; the label could not be read
  // afterwards without it.
  kv::RefPtr<FreeModeScene> scene(enterFreeMode());
  EXPECT_EQ(scene->GetExpLabel()->getString(), std::to_string(GameData::GetInstance()->GetExp()));
  GameData::GetInstance()->AddExp(10, true);
  // No frame is stepped in between: the label is updated during AddExp itself.
  EXPECT_EQ(scene->GetExpLabel()->getString(), std::to_string(GameData::GetInstance()->GetExp()));
  const std::string shown = scene->GetExpLabel()->getString();

  tap(scene->GetButton(FreeModeScene::kBattleTag));
  step(2);
  // Makes sure the scene has really left, since the check below would mean nothing otherwise.
  ASSERT_FALSE(RunsFreeMode(director()->getRunningScene()));
  GameData::GetInstance()->AddExp(10, true);
  EXPECT_EQ(scene->GetExpLabel()->getString(), shown) << "a scene that left hears nothing";
}

TEST_F(FreeModeTest, TheExperienceObserverGoesWhenTheSceneLeavesEvenWithoutACleanUp) {
  // Taken out without a clean-up, as a pushed scene is, the engine keeps a node's registrations:
  // only the scene's own leaving removes its observer.
  kv::RefPtr<FreeModeScene> scene(enterFreeMode());
  const std::string shown = scene->GetExpLabel()->getString();
  // false skips the clean-up, so the engine does not remove the registrations for the scene.
  scene->removeFromParentAndCleanup(false);
  GameData::GetInstance()->AddExp(10, true);
  EXPECT_EQ(scene->GetExpLabel()->getString(), shown);
}

TEST_F(FreeModeTest, AStageWithoutAMapNameShowsNoPreview) {
  nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(sampleCatalogueSource());
  nlohmann::ordered_json stage = catalogue["stages"][0];
  stage["id"] = 8;
  // An empty map name on a valid stage: the row stays and can be selected, and the preview alone
  // is missing.
  stage["map"] = "";
  catalogue["stages"].push_back(stage);
  loadCatalogue(catalogue.dump());
  GameData::GetInstance()->SetFreeModeStage(8, 1, 0);
  FreeModeScene* scene = enterFreeMode();
  EXPECT_EQ(scene->GetSelectedStage(), 8);
  EXPECT_EQ(scene->GetPreview(), nullptr) << "\"map/\" alone names no map";
}

}  // namespace
}  // namespace kv::test
