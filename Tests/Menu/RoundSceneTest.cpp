// The round map: which pots show, fade and unlock; the round board; the next round button through
// rounds, chapters and the campaign's end; the buttons; the stage information dialog; and the
// save's position when the story does not have it.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Battle/BattleExits.h"
#include "Battle/GameScene.h"
#include "CampaignTestSupport.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/FileDataWriter.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "LogCapture.h"
#include "Menu/ChapterScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/GameOptionLayer.h"
#include "Menu/NoticeDialog.h"
#include "Menu/RoundPot.h"
#include "Menu/RoundScene.h"
#include "Menu/UIHelpLayer.h"
#include "Menu/UIWorldMapInfo.h"
#include "Script/CinemaScene.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/ControlButton.h"
#include "UI/Menu.h"

namespace kv::test {
namespace {

// Reduces a pot to the three values that identify it, so that a test can compare a whole pot list
// by value. Comparing two vectors of keys also checks the order in which the scene lists its pots.
struct PotKey {
  int type;
  int target;
  int position;
  bool operator==(const PotKey& o) const {
    return type == o.type && target == o.target && position == o.position;
  }
};
// Lets a failed comparison print pots readably, e.g. {0,12,2} for a type 0 pot of target 12 at
// position 2. It must stay in PotKey's namespace for the test library to find it.
std::ostream& operator<<(std::ostream& out, const PotKey& key) {
  return out << "{" << key.type << "," << key.target << "," << key.position << "}";
}

// A test first puts a story and a save in place with useRounds, then calls open, steps whole
// frames and reads the scene. That order matters because the scene builds its pots from the story
// and the save's current round. Thirty steps make half a second.
class RoundSceneTest : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    // Positions 1 to 5 exist on the map. Tests use position 8 for a pot that has nowhere to stand.
    useMap("map/round_test.tmx", "pot",
           {{1, {100, 100}}, {2, {200, 150}}, {3, {300, 200}}, {4, {400, 250}}, {5, {500, 300}}});
  }
  // One chapter (id 0) of these rounds, the save on its round `roundId`.
  void useRounds(std::vector<RoundData> rounds, int roundId) {
    // The round is given by its id and not by its index: with rounds 4, 7 and 9, passing 7 selects
    // the second one.
    StoryFile story;
    story.chapters = {chapter(0, 1, std::move(rounds))};
    useStory(story);
    GameData::GetInstance()->SetCurChapterID(0);
    GameData::GetInstance()->SetCurRoundID(roundId);
  }
  // By default the map opens with -1, meaning that no stage was just won, and without saving on
  // entry. A test that needs the scene after another one replaces it must retain it.
  RoundScene* open(int stageJustWon = -1, bool saveOnEnter = false) {
    show(RoundScene::scene(stageJustWon, saveOnEnter));
    return running<RoundScene>();
  }
  // Keeps the order of GetPots. A pot that is fading out is not in that list, so it yields no key.
  static std::vector<PotKey> keys(const RoundScene& scene) {
    std::vector<PotKey> out;
    for (const RoundPot* pot : scene.GetPots())
      out.push_back({pot->GetType(), pot->GetTargetID(), pot->GetPositionID()});
    return out;
  }
  // Looks only at direct children and returns the first that is a T or derives from it, or null
  // when there is none, so callers check the result before using it.
  template <class T>
  static T* child(kv::Node* parent) {
    for (kv::Node* node : parent->getChildren())
      if (auto* found = dynamic_cast<T*>(node)) return found;
    return nullptr;
  }
};

TEST_F(RoundSceneTest, PotsShowByGateCompletionAndPosition) {
  starStage(11, 1);  // a starred stage for the gates and the completed pots
  // The arguments of pot are position, target, type and gating stages. Only stage 11 has a star,
  // so target 20 counts as unfinished and target 11 as completed. The gate {11, 12} stays shut
  // because 12 has no star: one starred stage is not enough.
  const struct Row {
    const char* name;
    MapPotData data;
    bool shown;
  } rows[] = {
      {"an ungated battle", pot(1, 20, 0), true},
      {"gated on a starred stage", pot(1, 20, 0, {11}), true},
      {"gated on an unstarred stage", pot(1, 20, 0, {11, 12}), false},
      {"type 0 completed", pot(1, 11, 0), false},
      {"type 1 completed", pot(1, 11, 1), false},
      {"type 4 completed", pot(1, 11, 4), false},
      {"type 5 after a win", pot(1, 11, 5), true},
      {"a shipyard never completes", pot(1, 11, 2), true},
      {"an armory never completes", pot(1, 11, 3), true},
      {"a marker", pot(1, 11, 9), true},
      {"a position the map lacks", pot(8, 20, 0), false},
  };
  // Each row is a round of a single pot, so the list holds one pot or none. The scene must count
  // as built even in the last row: a pot without a position is left out and does not make the map
  // fail.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    useRounds({round(0, {row.data})}, 0);
    RoundScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->IsBuilt());
    EXPECT_EQ(scene->GetPots().size(), row.shown ? 1u : 0u);
  }
}

TEST_F(RoundSceneTest, TheStageJustWonFadesOutForHalfASecondAndGoes) {
  starStage(11, 1);
  useRounds({round(0, {pot(1, 11, 0), pot(2, 12, 0)})}, 0);
  // A completed type 0 pot is normally hidden, as stage 11's star would make it. Naming 11 as the
  // stage just won is what brings its pot back for the fade.
  RoundScene* scene = open(11);
  EXPECT_EQ(keys(*scene), (std::vector<PotKey>{{0, 12, 2}})) << "the fading pot is not counted";
  // The fade uses up the stage just won, which goes back to -1.
  EXPECT_EQ(scene->GetStageJustWon(), -1);
  // The fading pot is missing from GetPots but is still a child of the menu, so it has to be found
  // there. The code assumes no order among the two children.
  std::vector<RoundPot*> all;
  for (kv::Node* node : scene->GetPotMenu()->getChildren())
    if (auto* p = dynamic_cast<RoundPot*>(node)) all.push_back(p);
  ASSERT_EQ(all.size(), 2u);
  RoundPot* fading = all[0]->GetTargetID() == 11 ? all[0] : all[1];
  EXPECT_FALSE(fading->isEnabled());
  // Removal from the menu could free the pot, and its parent and opacity are read after that.
  kv::RefPtr<RoundPot> hold(fading);
  // Frame 29 still has the pot and frame 30 removes it, which pins the fade to exactly half a
  // second.
  step(29);
  EXPECT_NE(fading->getParent(), nullptr);
  step(1);
  EXPECT_EQ(fading->getParent(), nullptr);
  EXPECT_EQ(fading->getOpacity(), 0);
}

TEST_F(RoundSceneTest, OnlyCreatedBattlePotsUnlockTheirStageAndGetAFreeModeRecord) {
  // Stages 21 and 22 belong to battle pots that get created. The other three each miss for a
  // different reason: 23 has a position the map lacks, 24 is gated on the unstarred stage 99, and
  // 25 is the target of a shipyard.
  useRounds(
      {round(0, {pot(1, 21, 0), pot(2, 22, 5), pot(8, 23, 0), pot(3, 24, 0, {99}), pot(4, 25, 2)})},
      0);
  open();
  GameData* save = GameData::GetInstance();
  for (int stage : {21, 22}) {
    SCOPED_TRACE(stage);
    ASSERT_NE(save->GetStage(stage), nullptr);
    EXPECT_EQ(save->GetStage(stage)->state, 1);
    EXPECT_TRUE(save->IsInFreeMode(stage));
  }
  // These must have no stage record at all, not merely a locked one.
  for (int stage : {23, 24, 25}) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(save->GetStage(stage), nullptr);
    EXPECT_FALSE(save->IsInFreeMode(stage));
  }
}

TEST_F(RoundSceneTest, ARefreshAfterARoundChangeSwapsThePotsAndNeverDuplicatesOne) {
  // The first round has a shipyard with a picture and a type 1 pot; the second round repeats that
  // type 1 pot and adds an armory. This gives one pot to drop, one to keep and one to create.
  MapPotData pictured = pot(1, 30, 2);
  pictured.picture = "lighthouse";
  useRounds({round(0, {pictured, pot(2, 31, 1)}), round(1, {pot(2, 31, 1), pot(3, 32, 3)})}, 0);
  RoundScene* scene = open();
  ASSERT_EQ(scene->GetPots().size(), 2u);
  // The picture is looked up through its pot, so it must be fetched while the pot is still listed.
  // It is retained because the last check reads its parent after the removal.
  kv::RefPtr<kv::Sprite> picture(scene->GetPotPicture(scene->GetPots()[0]));
  ASSERT_NE(picture.get(), nullptr);
  // Kept to compare identity: an equal but newly created pot would have the same key yet fail the
  // check below.
  RoundPot* kept = scene->GetPots()[1];

  GameData* save = GameData::GetInstance();
  // Finished: the round has no type 0 or 4 pot.
  scene->NextRoundCallback(nullptr);
  EXPECT_EQ(scene->GetRoundID(), 1);
  EXPECT_EQ(save->GetCurRoundID(), 1);
  EXPECT_EQ(keys(*scene), (std::vector<PotKey>{{1, 31, 2}, {3, 32, 3}}));
  EXPECT_EQ(scene->GetPots()[0], kept) << "a pot of both rounds stays";
  // Nothing has changed since the last refresh, so this one must add no pot. The menu's child
  // count also shows that the old shipyard pot left at once, while its picture is still fading.
  scene->RefreshRound();
  EXPECT_EQ(scene->GetPots().size(), 2u);
  EXPECT_EQ(scene->GetPotMenu()->getChildren().size(), 2u);
  step(30);
  EXPECT_EQ(picture->getParent(), nullptr) << "the old round's picture faded out and went";
  // The new pot waited clear and appears with the menus enabled.
  EXPECT_EQ(scene->GetPots()[1]->getOpacity(), 255);
  EXPECT_TRUE(scene->GetPotMenu()->isEnabled());
}

TEST_F(RoundSceneTest, APotStartsPulsingAfterASeededDelayOfUpToTwoSeconds) {
  useRounds({round(0, {pot(1, 40, 2)})}, 0);
  // Seeding, drawing and seeding again lets the test learn the delay in advance. This holds only
  // while the pot's delay is the first random number drawn when the map opens; an earlier draw
  // would shift the value.
  kv::seedRandom(5);
  const float delay = kv::random01() * 2;
  kv::seedRandom(5);
  RoundScene* scene = open();
  RoundPot* only = scene->GetPots().at(0);
  // Converts seconds to frames at 60 a second and rounds down: a delay of 1.51 s would give 90
  // frames.
  const int delayFrames = int(delay * 60);
  ASSERT_GT(delayFrames, 2) << "a seed whose delay shows";
  step(delayFrames - 1);
  EXPECT_FLOAT_EQ(only->getScale(), 1.0f) << "still waiting";
  // Together with the earlier steps this ends 30 frames past the rounded-down delay, well into the
  // pulse, so losing the fraction of a frame does not matter.
  step(31);
  EXPECT_GT(only->getScale(), 1.0f) << "pulsing after " << delay << " s";
}

TEST(RoundBoardTest, TheBoardReadsTheRoundsPlaceOfTheCount) {
  // The place counts from 1 in list order, whatever the ids are: id 7 is second of three. Id 8 is
  // not in the chapter and gives place 0, while the count stays 3.
  ChapterData three = chapter(0, 1, {round(4, {}), round(7, {}), round(9, {})});
  EXPECT_EQ(RoundScene::RoundPlace(three, 7), (std::pair<int, int>{2, 3}));
  EXPECT_EQ(RoundScene::RoundPlace(three, 8), (std::pair<int, int>{0, 3}));
}

TEST_F(RoundSceneTest, TheRoundBoardShowsTextThenPlaceOverCount) {
  useRounds({round(4, {}), round(7, {}), round(9, {})}, 7);
  RoundScene* scene = open();
  EXPECT_EQ(scene->GetRoundLabel()->getString(), TextData::GetString(2118) + " 2/3");
}

TEST_F(RoundSceneTest, AChapterOrRoundTheStoryLacksOpensTheChapterMap) {
  // The cases are a round missing from an existing chapter, a missing chapter, and round -1, the
  // value the save gets when a chapter is finished.
  for (const auto& [chapterId, roundId] :
       std::vector<std::pair<int, int>>{{0, 9}, {7, 0}, {0, -1}}) {
    SCOPED_TRACE(std::to_string(chapterId) + "/" + std::to_string(roundId));
    useRounds({round(0, {pot(1, 1, 0)})}, 0);
    // Overrides the valid ids that useRounds has just set, leaving the story itself intact.
    GameData::GetInstance()->SetCurChapterID(chapterId);
    GameData::GetInstance()->SetCurRoundID(roundId);
    LogCapture log;
    RoundScene* scene = open();
    ASSERT_NE(scene, nullptr);
    // The round scene does run for a moment, but unbuilt. The chapter map replaces it on the next
    // step, so code that gets this scene must not assume it has pots.
    EXPECT_FALSE(scene->IsBuilt());
    step(1);
    EXPECT_NE(running<ChapterScene>(), nullptr);
    EXPECT_TRUE(log.contains("not in the story"));
  }
}

TEST_F(RoundSceneTest, NextRoundWithAnUnwonRequiredBattleTellsThePlayer) {
  // Two unwon battles, of which the type 0 one is what holds the round back; a type 1 battle alone
  // would not, as the first row of the next test shows.
  useRounds({round(0, {pot(1, 50, 0), pot(2, 51, 1)}), round(1, {})}, 0);
  RoundScene* scene = open();
  // Drops any write made so far, so that the last check speaks only about the button.
  forgetSave();
  scene->NextRoundCallback(nullptr);
  UIConfirmMenu* told = child<UIConfirmMenu>(scene);
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->getZOrder(), 131);
  // The message only informs and offers no choice, so it must not be of the confirm type.
  EXPECT_NE(told->GetType(), UIConfirmMenu::kConfirm);
  EXPECT_EQ(scene->GetRoundID(), 0);
  EXPECT_FALSE(saveWritten());
}

TEST_F(RoundSceneTest, NextRoundWalksRoundsThenChaptersThenEndsTheCampaign) {
  // One way on from a round: its rounds, whether a second chapter follows, and where the button
  // must lead.
  struct Row {
    const char* name;
    std::vector<RoundData> rounds;
    bool secondChapter;
    bool endScript;
    const char* then;  // "round", "chapter", "cinema", "menu"
  };
  const std::vector<Row> rows = {
      {"only type 1 and 5 battles: not the last round",
       {round(0, {pot(1, 60, 1), pot(2, 61, 5)}), round(1, {})},
       false,
       false,
       "round"},
      {"the chapter's last round, another chapter open", {round(0, {})}, true, false, "chapter"},
      {"the last chapter, no ending script", {round(0, {})}, false, false, "menu"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameData* save = GameData::GetInstance();
    // All rows share one save. Without a fresh start, a chapter passed in one row would still be
    // passed in the next, and the checks on it would prove nothing.
    save->Init();
    StoryFile story;
    story.chapters = {chapter(0, 1, row.rounds)};
    if (row.secondChapter) story.chapters.push_back(chapter(1, 2, {round(0, {})}));
    useStory(story);
    // Without the ending: an archive that is no archive hides the packaged one.
    addResource("data/script.bin", row.endScript ? "" : "not an archive");
    save->SetCurChapterID(0);
    save->SetCurRoundID(0);
    LogCapture log;
    RoundScene* scene = open();
    forgetSave();
    // Read before the button is pressed, because ending the campaign raises it by one.
    const int plus = save->GetZhoumu();
    scene->NextRoundCallback(nullptr);
    // Checked before the step: the save is written within the callback itself, ahead of any change
    // of scene.
    EXPECT_TRUE(saveWritten());
    step(1);
    const std::string then = row.then;
    if (then == "round") {
      // Moving to another round keeps the same scene object and only refreshes it.
      EXPECT_EQ(running<RoundScene>(), scene);
      EXPECT_EQ(save->GetCurRoundID(), 1);
    } else if (then == "chapter") {
      EXPECT_TRUE(save->IsChapterPass(0));
      EXPECT_EQ(save->GetCurChapterID(), 1);
      // The new chapter starts with no round chosen, which -1 stands for.
      EXPECT_EQ(save->GetCurRoundID(), -1);
      EXPECT_NE(running<ChapterScene>(), nullptr);
    } else {
      EXPECT_TRUE(save->IsChapterPass(0));
      // With no chapter left, both ids become -1, yet the save still exists, so the main menu must
      // offer it.
      EXPECT_EQ(save->GetCurChapterID(), -1);
      EXPECT_EQ(save->GetCurRoundID(), -1);
      EXPECT_EQ(save->GetZhoumu(), plus + 1);
      GameMainMenu* menu = running<GameMainMenu>();
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menu->GetSaveExists());
    }
  }
}

TEST_F(RoundSceneTest, TheEndingPlaysWhenTheScriptLookupFindsItLooseOrInTheArchive) {
  // The packaged content keeps script_end.bin inside data/script.bin only.
  useRounds({round(0, {})}, 0);
  RoundScene* scene = open();
  scene->NextRoundCallback(nullptr);
  step(1);
  // The cinema is a child of the running scene and not the scene itself, so it is fetched by its
  // tag.
  auto* cinema =
      dynamic_cast<CinemaScene*>(director()->getRunningScene()->getChildByTag(CinemaScene::kTag));
  ASSERT_NE(cinema, nullptr);
  EXPECT_EQ(cinema->GetScriptName(), "script_end.bin");
}

TEST_F(RoundSceneTest, HomeAsksAndOnOkOpensTheMainMenuWithASave) {
  useRounds({round(0, {})}, 0);
  RoundScene* scene = open();
  scene->ButtonCallback(scene->GetButton(RoundScene::kHome));
  UIConfirmMenu* ask = child<UIConfirmMenu>(scene);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->getZOrder(), 129);
  EXPECT_EQ(ask->GetType(), UIConfirmMenu::kConfirm);
  // HomeConfirm reads the answer from the sender's tag, so a bare node can stand for the button: 0
  // is OK and 1 is cancel.
  kv::RefPtr<kv::Node> ok(kv::Node::create());
  ok->setTag(0);
  scene->HomeConfirm(ok.get());
  step(1);
  GameMainMenu* menu = running<GameMainMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->GetSaveExists());
}

TEST_F(RoundSceneTest, TheBackKeyAsksTheHostsTip) {
  RecordingHost host;
  useRounds({round(0, {})}, 0);
  RoundScene* scene = open();
  scene->keyBackClicked();
  // Comparing the whole list shows that the key makes exactly one call to the host.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"tip |" + TextData::GetString(4002)}));
  EXPECT_TRUE(scene->isKeypadEnabled());
}

TEST_F(RoundSceneTest, OptionsReportAndHelpOpenOverTheMapAtTheirLevels) {
  const struct {
    int tag;
    int z;
  } rows[] = {{RoundScene::kOptions, 132}, {RoundScene::kReport, 132}, {RoundScene::kHelp, 200}};
  useRounds({round(0, {})}, 0);
  RoundScene* scene = open();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    kv::Node* opened = nullptr;
    // The children are recorded before the press so that the opened layer can be recognised as the
    // one not there before. This works for any class of layer, and the report is checked by its
    // level alone.
    const std::vector<kv::Node*> before(scene->getChildren().begin(), scene->getChildren().end());
    scene->ButtonCallback(scene->GetButton(row.tag));
    for (kv::Node* node : scene->getChildren())
      if (std::find(before.begin(), before.end(), node) == before.end()) opened = node;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getZOrder(), row.z);
    if (row.tag == RoundScene::kOptions) {
      EXPECT_NE(dynamic_cast<GameOptionLayer*>(opened), nullptr);
    }
    if (row.tag == RoundScene::kHelp) {
      EXPECT_NE(dynamic_cast<UIHelpLayer*>(opened), nullptr);
    }
    // Clears the layer away so that the next row starts from the bare map.
    opened->removeFromParentAndCleanup(true);
    step(1);
  }
}

TEST_F(RoundSceneTest, TheExperienceBoardFollowsUpdatesCappedAndLeavingStopsObserving) {
  useRounds({round(0, {})}, 0);
  RoundScene* scene = open();
  // Starts from zero so that the next gain alone, 1234567, passes the limit. The label then shows
  // 999999.
  GameData::GetInstance()->SetExp(0);
  GameData::GetInstance()->AddExp(1234567, true);
  EXPECT_EQ(scene->GetExpLabel()->getString(), "999999");
  // Keeps the scene alive after it has left the screen. Its label can then still be read, and a
  // notification that reached it by mistake would show there as a changed text.
  kv::RefPtr<RoundScene> hold(scene);
  show(kv::Scene::create());
  step(1);
  const std::string before = scene->GetExpLabel()->getString();
  GameData::GetInstance()->SetExp(0);
  GameData::GetInstance()->AddExp(10, true);
  EXPECT_EQ(scene->GetExpLabel()->getString(), before) << "a scene that has left is not called";
}

// Unlike the test before, nothing retains the scene here. An observer left registered would be
// called on a freed object, so getting through the last step is itself the check.
TEST_F(RoundSceneTest, ExperienceAfterTheRoundMapHasGoneReachesNothingOfIt) {
  useRounds({round(0, {pot(1, 1, 0)})}, 0);
  open();
  show(kv::Scene::create());
  step(2);  // the round map is freed
  GameData::GetInstance()->AddExp(10, true);
  step(1);
}

// The battle's way back: the round map with the stage just won, saving on entering only when the
// caller asks (a closing script after a win does not, so the won pot fades out).
TEST_F(RoundSceneTest, TheBattlesExitOpensTheRoundMapOnTheStageJustWonSavingAsAsked) {
  useRounds({round(0, {pot(1, 1, 0)})}, 0);
  // An empty scene runs first, so the round map found later can only come from the exit.
  show(kv::Scene::create());
  for (bool saveOnEnter : {false, true}) {
    SCOPED_TRACE(saveOnEnter);
    // Repeated in each pass, otherwise a write from an earlier pass could be taken for this one's.
    forgetSave();
    ExitToRoundMap(1, saveOnEnter);
    step(2);
    RoundScene* scene = running<RoundScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetStageJustWon(), 1);
    EXPECT_EQ(saveWritten(), saveOnEnter);
  }
}

// The shop pots open their shop over the map on the pot's target id; a shop's help button shows
// the menus' help page of its kind centred on the shop's board, its dimming over the whole screen.
TEST_F(RoundSceneTest, TheShopPotsOpenTheirShopOnThePotsTargetWithItsHelpPage) {
  // A type 2 pot opens the shipyard and a type 3 pot the armory. The targets 4 and 5 are shop ids
  // here, not stages.
  useRounds({round(0, {pot(1, 4, 2), pot(2, 5, 3)})}, 0);
  RoundScene* scene = open();
  ASSERT_EQ(scene->GetPots().size(), 2u);

  scene->PotCallback(scene->GetPots().at(0));
  UIShipShop* shipyard = child<UIShipShop>(scene);
  ASSERT_NE(shipyard, nullptr);
  EXPECT_EQ(shipyard->getZOrder(), RoundScene::kShopZ);
  EXPECT_EQ(shipyard->GetShopID(), 4);
  step(30);
  shipyard->HelpCallback(nullptr, 0);
  UIHelpLayer* help = child<UIHelpLayer>(shipyard);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetKind(), UIHelpLayer::kShipyard);
  // The help layer sits at the shop's origin, so its map and the shop's board share one coordinate
  // space and their positions can be compared directly.
  EXPECT_EQ(help->getPosition(), kv::Vec2(0, 0));
  ASSERT_NE(help->GetMap(), nullptr);
  EXPECT_EQ(help->GetMap()->getPosition(), shipyard->GetBoard()->getPosition());
  // The first shop must go before the second pot is pressed, so that only one is open over the
  // map.
  shipyard->removeFromParentAndCleanup(true);

  scene->PotCallback(scene->GetPots().at(1));
  UIWeaponShop* armory = child<UIWeaponShop>(scene);
  ASSERT_NE(armory, nullptr);
  EXPECT_EQ(armory->getZOrder(), RoundScene::kShopZ);
  step(30);
  armory->HelpCallback(nullptr, 0);
  help = child<UIHelpLayer>(armory);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetKind(), UIHelpLayer::kArmory);
  ASSERT_NE(help->GetMap(), nullptr);
  EXPECT_EQ(help->GetMap()->getPosition(), armory->GetBoard()->getPosition());
}

// Adds access to the stage dialog. The tests put a battle pot first in the round, since openInfo
// presses the first pot and returns null if no dialog appears.
class WorldMapInfoTest : public RoundSceneTest {
 protected:
  UIWorldMapInfo* openInfo(RoundScene* scene) {
    scene->PotCallback(scene->GetPots().at(0));
    return child<UIWorldMapInfo>(scene);
  }
  kv::ControlButton* buttonTagged(UIWorldMapInfo& info, int tag) {
    for (kv::ControlButton* button : info.GetButtons())
      if (button->getTag() == tag) return button;
    return nullptr;
  }
};

TEST_F(WorldMapInfoTest, BrowsingTheMapsWritesNoSave) {
  useRounds({round(0, {pot(1, 1, 0), pot(2, 1, 2)})}, 0);
  // The chapter map needs its own tile map with a position for chapter 1; the fixture supplies
  // only the round's.
  useMap("map/worldmap.tmx", "chapter", {{1, {100, 100}}});
  // From here on the walk goes through the menu, the chapter map, the round map, the stage dialog,
  // a shop and a cancelled way home. One check at the end covers them all.
  forgetSave();
  show(GameMainMenu::scene(true));
  step(40);
  show(ChapterScene::scene());
  step(40);
  RoundScene* scene = open(-1, false);
  step(10);
  UIWorldMapInfo* info = openInfo(scene);
  info->BtnCallback(buttonTagged(*info, UIWorldMapInfo::kDifficultyTag), 0);
  info->CloseCallback(nullptr);
  step(30);
  scene->PotCallback(scene->GetPots().at(1));
  scene->ButtonCallback(scene->GetButton(RoundScene::kHome));
  kv::RefPtr<kv::Node> cancel(kv::Node::create());
  cancel->setTag(1);
  scene->HomeConfirm(cancel.get());
  step(10);
  EXPECT_EQ(running<RoundScene>(), scene);
  EXPECT_FALSE(saveWritten());
}

TEST_F(WorldMapInfoTest, TheDifficultyCyclesThroughItsIconsAndOutlivesTheRoundMap) {
  useRounds({round(0, {pot(1, 1, 0)})}, 0);
  RoundScene* scene = open();
  UIWorldMapInfo* info = openInfo(scene);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->getZOrder(), 131);
  kv::ControlButton* difficulty = buttonTagged(*info, UIWorldMapInfo::kDifficultyTag);
  ASSERT_NE(difficulty, nullptr);
  // The first press gives 2, so the dialog must open at 1. After 2 the level wraps round to 0: 1,
  // 2, 0, 1, 2.
  const std::vector<int> levels = {2, 0, 1, 2};
  for (int level : levels) {
    info->BtnCallback(difficulty, 0);
    EXPECT_EQ(UIWorldMapInfo::g_hardLevel, level);
    EXPECT_EQ(
        info->GetDifficultyIcon()->getDisplayFrame(),
        SpriteFrameCache::getInstance()->spriteFrameByName(UIWorldMapInfo::DifficultyIcon(level)));
  }
  // The level is static and not part of the dialog, so a wholly new round map must open its dialog
  // on the last choice, 2, with the hard icon.
  show(kv::Scene::create());
  step(1);
  useRounds({round(0, {pot(1, 1, 0)})}, 0);
  info = openInfo(open());
  EXPECT_EQ(info->GetDifficultyIcon()->getDisplayFrame(),
            SpriteFrameCache::getInstance()->spriteFrameByName("com_icon_hard.png"));
}

TEST(WorldMapInfoMedalsTest, TheMedalsFollowTheRecord) {
  // Without a star there is no medal, whatever the level. A level outside 0 to 2 takes the nearest
  // end: 9 shows the hard medal and -1 the easy one. The three star mark depends on the stars
  // alone.
  const struct {
    const char* name;
    bool record;
    int stars;
    int level;
    std::string medal;
    bool threeStars;
  } rows[] = {
      {"no record", false, 0, 0, "", false},
      {"no star", true, 0, 2, "", false},
      {"one star at normal", true, 1, 1, "com_medal_medium.png", false},
      {"three stars at hard", true, 3, 2, "com_medal_hard.png", true},
      {"a level from an edited save", true, 2, 9, "com_medal_hard.png", false},
      {"a negative level", true, 3, -1, "com_medal_easy.png", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StageSaveData record{1, 1, row.stars, row.level};
    // A null record stands for a stage that has none and must give empty medals.
    const UIWorldMapInfo::Medals medals = UIWorldMapInfo::MedalsFor(row.record ? &record : nullptr);
    EXPECT_EQ(medals.difficulty, row.medal);
    EXPECT_EQ(medals.threeStars, row.threeStars);
  }
}

TEST_F(WorldMapInfoTest, ToBattleStopsTheMusicAndStartsTheStageAtTheChosenDifficulty) {
  useRounds({round(0, {pot(1, 1, 0)})}, 0);
  RoundScene* scene = open();
  UIWorldMapInfo::g_hardLevel = 2;
  UIWorldMapInfo* info = openInfo(scene);
  // Forgets the sounds made while the map and dialog opened, so that a stop found below was caused
  // by the battle button.
  AudioEngine::getInstance()->getNullBackend()->clearCalls();
  info->BtnCallback(buttonTagged(*info, UIWorldMapInfo::kBattleTag), 0);
  EXPECT_FALSE(AudioEngine::getInstance()->getNullBackend()->callsOf(AudioOp::StopMusic).empty());
  // The dialog goes at once, within the callback, while the battle only starts on the next step.
  EXPECT_EQ(child<UIWorldMapInfo>(scene), nullptr);
  step(1);
  auto* battle =
      dynamic_cast<GameScene*>(director()->getRunningScene()->getChildByTag(GameScene::kTag));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->GetStageID(), 1);
  EXPECT_EQ(battle->GetHardLevel(), 2);
  EXPECT_FALSE(battle->IsFreeMode());
}

TEST_F(WorldMapInfoTest, CloseBouncesShrinksForTwentyFourFramesAndRemovesTheDialog) {
  useRounds({round(0, {pot(1, 1, 0)})}, 0);
  RoundScene* scene = open();
  UIWorldMapInfo* info = openInfo(scene);
  kv::RefPtr<UIWorldMapInfo> hold(info);
  info->CloseCallback(nullptr);
  // The board first swells to 1.1 at frame 6. Frame 23 still has the dialog and frame 24 removes
  // it, hence the steps of 6, 17 and 1. The dialog is retained so that its parent can be read
  // afterwards.
  step(6);
  EXPECT_NEAR(info->GetBoard()->getScale(), 1.1f, 1e-3);
  step(17);
  EXPECT_NE(info->getParent(), nullptr);
  step(1);
  EXPECT_EQ(info->getParent(), nullptr);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Builds a notice in memory: a zero, the record count, then an id, a length and a text for each
// record. The length is one more than the text has bytes, so "News" is written with 5, and
// writeString must be given that same size.
std::vector<uint8_t> noticeFile(const std::vector<std::pair<int, std::string>>& records) {
  std::vector<uint8_t> bytes;
  FileDataWriter writer(bytes, 1 << 20);
  writer.writeInt(0);
  writer.writeInt(int(records.size()));
  for (const auto& [id, text] : records) {
    writer.writeInt(id);
    writer.writeInt(int(text.size()) + 1);
    writer.writeString(text, int(text.size()) + 1);
  }
  return bytes;
}

TEST_F(RoundSceneTest, ANoticeAskingForABoardLargerThanTheScreenIsShownWithinIt) {
  const std::vector<uint8_t> notice =
      noticeFile({{0, "News body"}, {4, "News"}, {8, "3000"}, {9, "2000"}});
  // Loaded before the map opens, since the test then expects the map to have its notice button.
  // Records 8 and 9 carry the board's wanted sides as text, 3000 and 2000, both beyond the screen.
  ASSERT_TRUE(TextData::GetInstance()->LoadNoticeData(notice.data(), notice.size()));
  useRounds({round(0, {})}, 0);
  RoundScene* scene = open();
  ASSERT_NE(scene->GetButton(RoundScene::kNotice), nullptr);
  scene->ButtonCallback(scene->GetButton(RoundScene::kNotice));
  UIConfirmMenu* shown = child<UIConfirmMenu>(scene);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getZOrder(), 160);
  const kv::Size visible = director()->getVisibleSize();
  EXPECT_FLOAT_EQ(shown->GetSize().width, visible.width);
  EXPECT_FLOAT_EQ(shown->GetSize().height, visible.height);

  show(GameMainMenu::scene(false));
  ASSERT_NE(running<GameMainMenu>(), nullptr);
  EXPECT_NE(running<GameMainMenu>()->GetNewsButton(), nullptr);
}

// The sides are limited separately and the proportions are not kept: 3000 by 500 on a 1136 by 640
// screen becomes 1136 by 500. A board that fits is left as it is.
TEST(NoticeBoardSizeTest, EachSideIsAtMostTheVisibleSide) {
  const kv::Size visible(1136, 640);
  const struct {
    kv::Size wanted, shown;
  } rows[] = {{{664, 513}, {664, 513}}, {{3000, 500}, {1136, 500}}, {{600, 5000}, {600, 640}}};
  for (const auto& row : rows) {
    const kv::Size shown = NoticeBoardSize(row.wanted, visible);
    EXPECT_FLOAT_EQ(shown.width, row.shown.width);
    EXPECT_FLOAT_EQ(shown.height, row.shown.height);
  }
}

}  // namespace
}  // namespace kv::test
