// The world map: which chapters show and how, the hint, and what choosing one stores and saves.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "CampaignTestSupport.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "LogCapture.h"
#include "Menu/CampaignMap.h"
#include "Menu/ChapterScene.h"
#include "Menu/RoundScene.h"
#include "Script/CinemaScene.h"
#include "Script/TutorialTextBox.h"
#include "Text/LabelTTF.h"
#include "UI/MenuItem.h"

namespace kv::test {
namespace {

// Checks the world map against stories and marker maps written for each case, then checks the map
// loader by itself. The fixture places the markers, a test hands its story to useStory and sets
// stage records, and open() then builds the scene from both, so the story and records have to be
// in place before that call. Results are read from the buttons, whose tags are chapter ids, from
// the hint, and from the save. The tests at the end call LoadCampaignMap directly and look at the
// points it returns.
class ChapterSceneTest : public CampaignTest {
 protected:
  // Markers exist for positions 1 to 3, which is what leaves a chapter at position 9 without a
  // place. The round map has a single pot marker, the one that pot(1, 1, 0) stands on.
  void SetUp() override {
    CampaignTest::SetUp();
    useMap("map/worldmap.tmx", "chapter", {{1, {100, 100}}, {2, {300, 200}}, {3, {500, 300}}});
    useMap("map/round_test.tmx", "pot", {{1, {200, 200}}});
  }
  // show() steps a frame, so the layer has entered when it is looked up. The result is nullptr if
  // the running scene holds no ChapterScene.
  ChapterScene* open() {
    show(ChapterScene::scene());
    return running<ChapterScene>();
  }
  // Finds a chapter's button by its tag; nullptr means that the chapter is not shown.
  static kv::MenuItem* button(const ChapterScene& scene, int chapterId) {
    for (kv::MenuItem* item : scene.GetChapterButtons())
      if (item->getTag() == chapterId) return item;
    return nullptr;
  }
};

TEST_F(ChapterSceneTest, AChapterShowsWhenItsGateIsOpenAndItsPositionIsOnTheMap) {
  StoryFile story;
  story.chapters = {
      chapter(10, 1, {round(0, {})}, {}, 3101),      // ungated
      chapter(11, 2, {round(0, {})}, {5, 6}, 3102),  // gated, both starred
      chapter(12, 3, {round(0, {})}, {5, 7}, 3101),  // gated, stage 7 unstarred
      chapter(13, 9, {round(0, {})}, {}, 3101),      // position 9 is not on the map
  };
  useStory(story);
  starStage(5, 1);
  starStage(6, 2);
  // Stage 7 is unlocked but has no stars, so chapter 12 staying hidden shows that a gate asks for
  // stars and not for an open stage.
  GameData::GetInstance()->UnlockStage(7);
  ChapterScene* scene = open();
  ASSERT_NE(scene, nullptr);
  std::vector<int> shown;
  for (kv::MenuItem* item : scene->GetChapterButtons()) shown.push_back(item->getTag());
  // Comparing the whole list checks the order and the two absent chapters at once.
  EXPECT_EQ(shown, (std::vector<int>{10, 11}));
  // Chapters 12 and 13 carry 3101, so a hint taken from a hidden chapter would show up as the
  // wrong id.
  EXPECT_EQ(scene->GetHintTextId(), 3102) << "the last open chapter's hint";
  ASSERT_NE(scene->GetHintBox(), nullptr);
  EXPECT_FALSE(scene->GetHintBox()->GetArrow()->isVisible());
  EXPECT_EQ(scene->GetHintBox()->GetLabel()->getString(), TextData::GetString(3102));
  // Chapter 11 is at position 2, whose marker was set at (300, 200).
  EXPECT_FLOAT_EQ(button(*scene, 11)->getPosition().x, 300);
  EXPECT_FLOAT_EQ(button(*scene, 11)->getPosition().y, 200);
}

TEST_F(ChapterSceneTest, APassedChapterIsGreyedOutAndGivesNoHint) {
  StoryFile story;
  story.chapters = {chapter(10, 1, {round(0, {})}, {}, 3101),
                    chapter(11, 2, {round(0, {})}, {}, 3102)};
  useStory(story);
  // The later chapter is the one passed, so the hint has to fall back to chapter 10 and its text
  // 3101.
  GameData::GetInstance()->ChapterPass(11);
  ChapterScene* scene = open();
  kv::MenuItem* passed = button(*scene, 11);
  ASSERT_NE(passed, nullptr);
  // A passed chapter keeps its button, unlike a gated one, but the button is disabled.
  EXPECT_FALSE(passed->isEnabled());
  EXPECT_TRUE(button(*scene, 10)->isEnabled());
  EXPECT_EQ(scene->GetHintTextId(), 3101);
}

TEST_F(ChapterSceneTest, NothingOpenMeansNoHintBox) {
  StoryFile story;
  // Stage 5 has no stars in this case, so the single chapter's gate stays shut.
  story.chapters = {chapter(10, 1, {round(0, {})}, {5}, 3101)};
  useStory(story);
  ChapterScene* scene = open();
  EXPECT_TRUE(scene->GetChapterButtons().empty());
  EXPECT_EQ(scene->GetHintBox(), nullptr);
}

TEST_F(ChapterSceneTest, AChapterWithoutRoundsDoesNothingWhenChosen) {
  StoryFile story;
  story.chapters = {chapter(10, 1, {}, {}, 3101)};
  useStory(story);
  ChapterScene* scene = open();
  // Forgets earlier writes, so that saveWritten() below answers for the callback alone.
  forgetSave();
  scene->ChapterCallback(button(*scene, 10));
  // A scene change shows after a step, so the frames are needed before the running scene proves
  // anything.
  step(2);
  EXPECT_EQ(running<ChapterScene>(), scene);
  EXPECT_FALSE(saveWritten());
  EXPECT_EQ(GameData::GetInstance()->GetCurChapterID(), -1);
}

TEST_F(ChapterSceneTest, ChoosingAChapterStoresItsFirstRoundAndSavesThenTheRoundMapSavesOnceBuilt) {
  StoryFile story;
  // The first round's id is 4 and not 0, which tells a stored id apart from a stored index.
  story.chapters = {chapter(10, 1, {round(4, {pot(1, 1, 0)}), round(5, {})}, {}, 3101)};
  useStory(story);
  ChapterScene* scene = open();
  forgetSave();
  scene->ChapterCallback(button(*scene, 10));
  // Checked before a frame is stepped: the save happens inside the callback, not with the scene
  // change.
  EXPECT_TRUE(saveWritten()) << "the choice saves";
  EXPECT_EQ(GameData::GetInstance()->GetCurChapterID(), 10);
  EXPECT_EQ(GameData::GetInstance()->GetCurRoundID(), 4);
  // Without this the save made by the choice would also satisfy the check on the round map.
  forgetSave();
  step(1);
  RoundScene* rounds = running<RoundScene>();
  ASSERT_NE(rounds, nullptr);
  EXPECT_TRUE(rounds->IsBuilt());
  EXPECT_TRUE(saveWritten()) << "the round map saves once it is built";
  forgetSave();
  // Ten more frames would reveal a save repeated on each update.
  step(10);
  EXPECT_FALSE(saveWritten()) << "and only then";
}

TEST_F(ChapterSceneTest, ARoundWithAnOpeningPlaysItsCutSceneAfterTheChoice) {
  StoryFile story;
  // The last argument is the opening script: 1 leads to "script1.bin". The tests above leave it at
  // -1 and get no cut scene.
  story.chapters = {chapter(10, 1, {round(4, {}, 1)}, {}, 3101)};
  useStory(story);
  ChapterScene* scene = open();
  scene->ChapterCallback(button(*scene, 10));
  step(1);
  auto* cinema =
      dynamic_cast<CinemaScene*>(director()->getRunningScene()->getChildByTag(CinemaScene::kTag));
  ASSERT_NE(cinema, nullptr);
  EXPECT_EQ(cinema->GetScriptName(), "script1.bin");
}

TEST_F(ChapterSceneTest, AWorldMapThatDoesNotLoadShowsNoChapters) {
  // Cut-off XML under the name that SetUp used, so this text is found in place of the good map.
  addResource("map/worldmap.tmx", "<map version=\"1.8\" width=");
  StoryFile story;
  story.chapters = {chapter(10, 1, {round(0, {})}, {}, 3101)};
  useStory(story);
  // Has to exist before open(), because the message is logged while the scene is being built.
  LogCapture log;
  ChapterScene* scene = open();
  // The scene itself still comes up; a broken map costs it the buttons, not the screen.
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->GetChapterButtons().empty());
  EXPECT_TRUE(log.contains("worldmap.tmx"));
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

class CampaignMapTest : public CampaignTest {};

TEST_F(CampaignMapTest, MarkersComeFromObjectsWithANumericIdAndMusicNamesPassThePathRule) {
  addResource("map/markers.tmx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.8\" orientation=\"orthogonal\" width=\"10\" height=\"10\" "
              "tilewidth=\"32\" tileheight=\"32\">\n"
              " <properties><property name=\"bgm\" value=\"../secret\"/></properties>\n"
              " <objectgroup id=\"1\" name=\"pot\">\n"
              "  <object id=\"1\" x=\"10.7\" y=\"20\"><properties>"
              "<property name=\"id\" value=\"4\"/></properties><point/></object>\n"
              "  <object id=\"2\" x=\"50\" y=\"50\"><properties>"
              "<property name=\"id\" value=\"\"/></properties><point/></object>\n"
              "  <object id=\"3\" x=\"60\" y=\"60\"><point/></object>\n"
              "  <object id=\"4\" x=\"70\" y=\"100\"><properties>"
              "<property name=\"id\" value=\"4\"/></properties><point/></object>\n"
              " </objectgroup>\n"
              "</map>\n");
  // Of the four objects two have the id property 4, one has it empty and one lacks it, so one
  // point remains.
  const CampaignMap map = LoadCampaignMap("map/markers.tmx", "pot");
  ASSERT_TRUE(map.loaded);
  ASSERT_EQ(map.points.size(), 1u) << "objects without an id are skipped";
  ASSERT_NE(map.Point(4), nullptr);
  EXPECT_FLOAT_EQ(map.Point(4)->x, 70) << "a later object of the same id replaces the first";
  // The y axis is flipped against the map's height: 10 tiles of 32 make 320, and 320 - 100 = 220.
  EXPECT_FLOAT_EQ(map.Point(4)->y, 220);
  // The first object's own id attribute is 1, yet no marker 1 exists: the key is the "id"
  // property.
  EXPECT_EQ(map.Point(1), nullptr);

  LogCapture log;
  AudioEngine::getInstance()->getNullBackend()->clearCalls();
  // The map's music name climbs out of its folder with "..", so nothing reaches the audio backend
  // and the refusal is logged.
  PlayMapMusic(map.bgm);
  EXPECT_TRUE(AudioEngine::getInstance()->getNullBackend()->callsOf(AudioOp::PlayMusic).empty());
  EXPECT_TRUE(log.contains("refused"));
}

TEST_F(CampaignMapTest, ANameThePathRuleRefusesIsAMissingMap) {
  LogCapture log;
  // A refused name gives an ordinary result with loaded false and no points, so callers can treat
  // it like a file that is absent.
  const CampaignMap map = LoadCampaignMap("map/../worldmap.tmx", "chapter");
  EXPECT_FALSE(map.loaded);
  EXPECT_TRUE(map.points.empty());
}

}  // namespace
}  // namespace kv::test
