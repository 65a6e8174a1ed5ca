// The result dialog: the stars by the base's hit points, the medals against the stage's record,
// the pops and the buttons frame by frame, the ace bonus (scaled, and held to the int range), what
// the result records and writes, the defeat's hint, and where each button leads, with the
// battles ended by the director as they are played.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIResultMenu.h"
#include "BattleDialogsTestSupport.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/TextData.h"
#include "LogCapture.h"
#include "RandomDraws.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"
#include "UI/MenuItem.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

// Each test gets a dialog in one of two ways. showDialog builds it directly with a chosen outcome,
// base hit points and hard level, which suits tables of cases. enterScene followed by awaitResult
// plays a battle to its end, which also covers the pause, the trace, the save and the exits. Both
// start from the empty stage set here, and a test that needs a closing script sets the stage
// again.
class ResultMenuTest : public BattleDialogsTest {
 protected:
  void SetUp() override {
    BattleDialogsTest::SetUp();
    useEmptyStage();
  }

  // The dialog made directly and entered on the running scene.
  UIResultMenu* showDialog(bool win, int baseHp, int hardLevel, int stage = 1) {
    // A running scene is reused, so dialogs shown in a loop land on the same scene. That is why
    // the loops remove each dialog before they show the next.
    kv::Scene* scene = director()->getRunningScene();
    if (!scene) scene = runScene();
    UIResultMenu* menu = UIResultMenu::create(win, baseHp, stage, hardLevel);
    scene->addChild(menu, GameScene::kResultMenuZ);
    return menu;
  }
  // A null sprite counts as not showing the frame, so a missing medal or star fails the
  // expectation instead of crashing the test.
  static bool shows(const kv::Sprite* sprite, const std::string& frame) {
    return sprite &&
           sprite->isFrameDisplayed(kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
  }
  static Vehicle* base(MapLayerHelper* layer) {
    for (Vehicle* unit : layer->GetMyForce())
      if (unit->IsBase()) return unit;
    // Null when the force has no base, so callers assert the result before they use it.
    return nullptr;
  }
  // A frigate of the player at that ace level (its thresholds are 10, 25 and 50 points).
  static Battleship* ace(MapLayerHelper* layer, int level, const kv::Vec2& tile) {
    Battleship* ship = layer->AddMyUnit(tile, 102, false);
    // EXPECT and an early return stand in for ASSERT, which needs a function returning void.
    // Callers assert on the null themselves.
    EXPECT_NE(ship, nullptr);
    if (!ship) return nullptr;
    static const int kPoints[] = {0, 10, 25, 50};
    // The thresholds are running totals, so the loop adds the gaps between them: level 3 gets 10 +
    // 15 + 25 = 50 points, level 0 gets none.
    for (int i = 1; i <= level; ++i) ship->AddAcePoint(kPoints[i] - kPoints[i - 1]);
    EXPECT_EQ(ship->GetAceLevel(), level);
    return ship;
  }
  static bool enabled(const UIResultMenu* menu) {
    for (kv::ControlButton* button : menu->GetButtons())
      if (!button->isEnabled()) return false;
    // An empty button list counts as not enabled, so a dialog without buttons can't pass as ready.
    // One disabled button is enough for false.
    return !menu->GetButtons().empty();
  }
};

TEST_F(ResultMenuTest, StarsFollowTheBasesHitPointsAndStandWhereTheyPop) {
  struct Case {
    int baseHp;
    std::vector<float> offsets;  // from the board's centre, in popping order
  };
  // The values sit on both sides of each bound: 10 still gives one star and 11 gives two, 19 gives
  // two and 20 gives three. A victory with 0 hit points keeps one star, and 2000 gives no more
  // than three.
  const Case cases[] = {{0, {0}},
                        {10, {0}},
                        {11, {-75, 75}},
                        {19, {-75, 75}},
                        {20, {0, -100, 100}},
                        {2000, {0, -100, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseHp);
    UIResultMenu* menu = showDialog(true, c.baseHp, 1);
    EXPECT_EQ(menu->GetStars(), int(c.offsets.size()));
    EXPECT_EQ(UIResultMenu::StarsForBaseHp(c.baseHp), int(c.offsets.size()));
    ASSERT_EQ(menu->GetStarSprites().size(), c.offsets.size());
    const kv::Size size = menu->GetSize();
    // The index ties the order to the place: with three stars the middle one comes first, then the
    // left, then the right.
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      const kv::Sprite* star = menu->GetStarSprites()[i];
      EXPECT_TRUE(shows(star, "com_icon_star.png"));
      EXPECT_EQ(star->getPosition(), kv::Vec2(size.width / 2 + c.offsets[i], size.height * 0.65f));
    }
    menu->removeFromParentAndCleanup(true);
  }
  // A defeat shows none.
  UIResultMenu* defeat = showDialog(false, 0, 1);
  EXPECT_TRUE(defeat->GetStarSprites().empty());
}

TEST_F(ResultMenuTest, MedalsAreDecidedByTheRecordAsItWasAndPlacedSideBySideWhenThereAreTwo) {
  constexpr const char* kMedal[] = {"com_medal_easy_0.png", "com_medal_medium_0.png",
                                    "com_medal_hard_0.png"};
  struct Case {
    bool record;
    int bestStars, completed;
  };
  // Record {0 stars, completed 2} separates the two conditions of the difficulty medal: having no
  // stars is enough, whatever level is noted. Record {3 stars, completed 0} rules out the
  // three-star medal. With the three records added below, 7 records × 3 hard levels × 2 star
  // results make 42 dialogs.
  std::vector<Case> cases = {{false, 0, 0}, {true, 0, 0}, {true, 0, 2}, {true, 3, 0}};
  for (int completed = 0; completed <= 2; ++completed) cases.push_back({true, 2, completed});
  for (const Case& c : cases) {
    for (int hard = 0; hard <= 2; ++hard) {
      for (bool threeStars : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "record " << c.record << ", best " << c.bestStars << ", completed "
                     << c.completed << ", hard " << hard << ", three stars " << threeStars);
        GameData* save = GameData::GetInstance();
        // Each dialog writes its result into the record, so the save is set up anew for every
        // combination.
        save->Init();
        if (c.record) {
          save->UnlockStage(1);
          save->GetStage(1)->stars = c.bestStars;
          save->GetStage(1)->hardLevel = c.completed;
        }
        // Expected from the case's own values, since the dialog changes the record. With best 2
        // and completed 1, hard 1 earns nothing and hard 2 earns the hard medal. With best 0 and
        // completed 2, even hard 0 earns its medal.
        const std::string difficulty =
            c.record && (c.bestStars == 0 || hard > c.completed) ? kMedal[hard] : "";
        const bool starMedal = c.record && c.bestStars <= 2 && threeStars;

        // 20 hit points give three stars and 15 give two.
        UIResultMenu* menu = showDialog(true, threeStars ? 20 : 15, hard);
        const kv::Size size = menu->GetSize();
        const float y = size.height / 2 - 20;
        // A lone medal stands in the centre; a pair moves 50 to each side of it, the difficulty
        // medal on the left.
        const bool both = !difficulty.empty() && starMedal;
        if (difficulty.empty()) {
          EXPECT_EQ(menu->GetDifficultyMedal(), nullptr);
        } else {
          ASSERT_NE(menu->GetDifficultyMedal(), nullptr);
          EXPECT_TRUE(shows(menu->GetDifficultyMedal(), difficulty));
          EXPECT_EQ(menu->GetDifficultyMedal()->getPosition(),
                    kv::Vec2(size.width / 2 - (both ? 50 : 0), y));
        }
        if (!starMedal) {
          EXPECT_EQ(menu->GetThreeStarMedal(), nullptr);
        } else {
          ASSERT_NE(menu->GetThreeStarMedal(), nullptr);
          EXPECT_TRUE(shows(menu->GetThreeStarMedal(), "com_medal_3star_0.png"));
          EXPECT_EQ(menu->GetThreeStarMedal()->getPosition(),
                    kv::Vec2(size.width / 2 + (both ? 50 : 0), y));
        }
        // The record now holds this result.
        ASSERT_EQ(save->GetStage(1) != nullptr, c.record);
        if (c.record) {
          // Results can raise the record but not lower it: a best of 3 stays 3 after a two-star
          // victory, and completed 2 stays 2 after a win at hard 0.
          EXPECT_EQ(save->GetStage(1)->stars, std::max(c.bestStars, threeStars ? 3 : 2));
          EXPECT_EQ(save->GetStage(1)->hardLevel, std::max(c.completed, hard));
        }
        menu->removeFromParentAndCleanup(true);
      }
    }
  }
}

TEST_F(ResultMenuTest, MedalsPopAfterTheStarsTheThreeStarMedalLast) {
  // Without a record there would be no medals at all. A freshly unlocked stage has no stars yet,
  // so a three-star victory earns both.
  GameData::GetInstance()->UnlockStage(1);
  UIResultMenu* menu = showDialog(true, 20, 2);
  ASSERT_NE(menu->GetDifficultyMedal(), nullptr);
  ASSERT_NE(menu->GetThreeStarMedal(), nullptr);
  // Dropped here so that the counts below hold just what the stepped frames play.
  clearAudio();
  // The difficulty medal waits for the three stars (0.9 s), the three-star medal 0.3 s more;
  // each reaches 1.2 0.3 s later with sound 25 and settles 0.1 s after.
  std::vector<int> sound25;
  for (int frame = 1; frame <= 120; ++frame) {
    step();
    if (effectPlays(25)) sound25.push_back(frame);
    clearAudio();
    if (frame == 50) {
      EXPECT_FLOAT_EQ(menu->GetDifficultyMedal()->getScale(), 0);
    }
  }
  // At 60 frames a second, 54 is the third star (0.9 s), which shares sound 25 with the medals.
  // The difficulty medal follows at 1.2 s (72) and the three-star medal at 1.5 s (90).
  EXPECT_EQ(sound25, (std::vector<int>{54, 72, 90}));
  EXPECT_FLOAT_EQ(menu->GetDifficultyMedal()->getScale(), 1);
  EXPECT_FLOAT_EQ(menu->GetThreeStarMedal()->getScale(), 1);
}

TEST_F(ResultMenuTest, AFreeModeVictoryReadsAndWritesOnlyTheFreeModeRecord) {
  GameData* save = GameData::GetInstance();
  save->UnlockStage(1);
  // By this campaign record a two-star win at hard 2 would earn no medal, so the medal expected
  // below can come from the free-mode record alone.
  save->GetStage(1)->stars = 3;
  save->GetStage(1)->hardLevel = 2;
  save->SetFreeModeStage(1, 0, 0);
  // showDialog passes no mode, so the battle has to be entered in free mode before the dialog is
  // made.
  ASSERT_NE(enterBattle(1, 2, true), nullptr);
  UIResultMenu* menu = showDialog(true, 15, 2);
  EXPECT_TRUE(menu->IsFreeMode());
  EXPECT_TRUE(shows(menu->GetDifficultyMedal(), "com_medal_hard_0.png"))
      << "the free-mode record has never been won";
  EXPECT_EQ(save->GetFreeModeStage(1)->stars, 2);
  EXPECT_EQ(save->GetFreeModeStage(1)->hardLevel, 2);
  EXPECT_EQ(save->GetStage(1)->stars, 3);
}

TEST_F(ResultMenuTest, PopsSoundOnFrames18_36And54AndTheButtonsTakePressesFromFrame60) {
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  UIResultMenu* menu = awaitResult(game);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(m_trace.back(), "result: victory 3");
  EXPECT_TRUE(game->GetMapLayer()->IsMapPaused());
  EXPECT_EQ(menu->getZOrder(), GameScene::kResultMenuZ);
  EXPECT_FALSE(enabled(menu));
  // Kept for comparison: a restart replaces the map layer, so an unchanged pointer shows that a
  // press did nothing.
  MapLayerHelper* layer = game->GetMapLayer();

  std::map<int, std::vector<int>> played;  // frame -> star sounds
  for (int frame = 1; frame <= 59; ++frame) {
    clearAudio();
    // A press handled in any of these frames does nothing.
    if (frame == 59) queueTap(buttonOf(menu, UIResultMenu::kRestartTag));
    step();
    // One entry is added per play, so a star sounding twice in a frame would show up as {23, 23}.
    for (int sound : {23, 24, 25})
      for (int i = 0; i < effectPlays(sound); ++i) played[frame].push_back(sound);
    EXPECT_FALSE(enabled(menu)) << frame;
  }
  EXPECT_EQ(played, (std::map<int, std::vector<int>>{{18, {23}}, {36, {24}}, {54, {25}}}));
  // Frame 60: the last star settles in the scheduler's step, after the frame's touches.
  queueTap(buttonOf(menu, UIResultMenu::kRestartTag));
  step();
  EXPECT_TRUE(enabled(menu));
  EXPECT_EQ(game->GetMapLayer(), layer) << "the press of frame 60 came before the buttons woke";
  EXPECT_EQ(resultMenu(game), menu);
  // The same press that was ignored twice now restarts the battle, which shows that the earlier
  // taps failed by timing and not by a wrong target.
  tap(buttonOf(menu, UIResultMenu::kRestartTag));
  EXPECT_NE(game->GetMapLayer(), layer);
  EXPECT_EQ(resultMenu(game), nullptr);
}

TEST_F(ResultMenuTest, TheAceBonusIsScaledByTheHardLevelWithTheFractionDropped) {
  loadConfig(R"({"ACE1_TO_EXP": 15, "ACE2_TO_EXP": 40, "ACE3_TO_EXP": 90,
                 "ACE_TO_EXP_EASY": 50, "ACE_TO_EXP_HARD": 150, "DEFAULT_SHIPS_ID": [100, 101, 102]})");
  struct Case {
    int hard;
    std::vector<int> aces;
    int bonus;
  };
  // The ships' amounts are summed, then scaled by 50% at hard 0 and 150% at hard 2; hard 1 leaves
  // them as they are. One level 1 ace gives 15 × 0.5 = 7.5, paid as 7, and 15 × 1.5 = 22.5, paid
  // as 22. Levels 2 and 3 at hard 0 give (40 + 90) × 0.5 = 65, and a level 0 ship adds nothing.
  const Case cases[] = {
      {1, {1}, 15}, {0, {1}, 7}, {2, {1}, 22}, {1, {1, 2, 3, 0}, 145}, {0, {2, 3}, 65}, {1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hard " << c.hard << ", " << c.aces.size() << " ships");
    // A new battle for each case, so aces of the case before don't count. The ships must be in
    // place before the dialog is made, since it reads them for the bonus.
    MapLayerHelper* layer = enterBattle(1, c.hard);
    ASSERT_NE(layer, nullptr);
    for (size_t i = 0; i < c.aces.size(); ++i)
      ASSERT_NE(ace(layer, c.aces[i], kv::Vec2(14 + 2 * float(i), 20)), nullptr);
    // Experience adds up over the cases, so the payment is checked as a difference.
    const int before = GameData::GetInstance()->GetExp();
    UIResultMenu* menu = showDialog(true, 20, c.hard);
    EXPECT_EQ(menu->GetAceBonus(), c.bonus);
    EXPECT_EQ(GameData::GetInstance()->GetExp(), before + c.bonus);
    ASSERT_NE(menu->GetAceLabel(), nullptr);
    // The label is there even when no ace earned anything, and then reads 0.
    EXPECT_EQ(menu->GetAceLabel()->getString(), "Ace bonus " + std::to_string(c.bonus) + " EXP");
    menu->removeFromParentAndCleanup(true);
  }
}

TEST_F(ResultMenuTest, AnAceBonusBeyondTheIntRangePaysIntMaxNeverANegativeAmount) {
  loadConfig(R"({"ACE1_TO_EXP": 2000000000, "ACE2_TO_EXP": 2000000000, "ACE3_TO_EXP": 2000000000,
                 "ACE_TO_EXP_EASY": 50, "ACE_TO_EXP_HARD": 150, "DEFAULT_SHIPS_ID": [100, 101, 102]})");
  struct Case {
    int hard;
    int ships;
    int bonus;
  };
  // The limit applies after the scaling: two ships at hard 0 sum to 4,000,000,000, beyond the int
  // range, yet half of that fits and is paid in full. One ship at hard 2 comes to 3,000,000,000
  // and is cut to INT_MAX.
  const Case cases[] = {{1, 2, INT_MAX}, {0, 2, 2000000000}, {2, 1, INT_MAX}, {1, 1, 2000000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hard " << c.hard << ", " << c.ships << " ships");
    // Reset each time, because a second payment of 2,000,000,000 on top of the first would leave
    // the int range.
    GameData::GetInstance()->SetExp(0);
    MapLayerHelper* layer = enterBattle(1, c.hard);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < c.ships; ++i)
      ASSERT_NE(ace(layer, 1, kv::Vec2(14 + 2 * float(i), 20)), nullptr);
    UIResultMenu* menu = showDialog(true, 20, c.hard);
    EXPECT_EQ(menu->GetAceBonus(), c.bonus);
    EXPECT_EQ(GameData::GetInstance()->GetExp(), c.bonus);
    menu->removeFromParentAndCleanup(true);
  }
}

TEST_F(ResultMenuTest, ACampaignVictoryAlsoWritesTheFreeModeRecordAndTheSaveIsWrittenOnce) {
  GameData* save = GameData::GetInstance();
  save->UnlockStage(1);
  GameScene* game = enterScene(1, 2);
  ASSERT_NE(game, nullptr);
  // The base badly hit (each hit takes one point off a base): two stars.
  Vehicle* home = base(game->GetMapLayer());
  ASSERT_NE(home, nullptr);
  home->SetHp(16);
  // The damage of 500 still costs one point, from 16 to 15, which lies in the two-star range of 11
  // to 19.
  home->Damage(500, nullptr, false);
  ASSERT_EQ(home->GetHp(), 15);
  // With no file before the result, the one read below must have been written by it.
  ASSERT_FALSE(std::filesystem::exists(savePath()));
  UIResultMenu* menu = awaitResult(game);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(m_trace.back(), "result: victory 2");
  EXPECT_EQ(menu->GetStars(), 2);
  SaveImage saved;
  ASSERT_TRUE(readSaveFile(saved));
  ASSERT_EQ(saved.stages.size(), 1u);
  EXPECT_EQ(saved.stages[0].stars, 2);
  EXPECT_EQ(saved.stages[0].hardLevel, 2);
  ASSERT_EQ(saved.freeModeStages.size(), 1u);
  EXPECT_EQ(saved.freeModeStages[0].stageId, 1);
  EXPECT_EQ(saved.freeModeStages[0].stars, 2);
  EXPECT_EQ(saved.freeModeStages[0].hardLevel, 2);
  EXPECT_EQ(saved.victories, 1);
  // The pops, the buttons waking and a wait write nothing more.
  std::filesystem::remove(savePath());
  step(180);
  EXPECT_TRUE(enabled(menu));
  EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(ResultMenuTest, TheDefeatHintFollowsTheDrawAndTheButtonsTakePressesAtOnce) {
  // floor(r × 100) mod 3 picks texts 2107, 2108, 2109.
  const std::pair<double, int> draws[] = {{0.0, 2107},   {0.015, 2108}, {0.025, 2109},
                                          {0.345, 2108}, {0.505, 2109}, {0.995, 2107}};
  for (const auto& [r, text] : draws) {
    SCOPED_TRACE(r);
    // Set before the dialog is made, because the hint is drawn while it is being set up.
    setUpcomingDraw(0, r);
    UIResultMenu* menu = showDialog(false, 0, 1);
    ASSERT_NE(menu->GetHintLabel(), nullptr);
    EXPECT_EQ(menu->GetHintLabel()->getString(), TextData::GetString(text));
    // Without this, a missing text could match an empty label and pass.
    EXPECT_FALSE(TextData::GetString(text).empty());
    EXPECT_EQ(menu->GetAceLabel(), nullptr);
    menu->removeFromParentAndCleanup(true);
  }

  // Played: the base sinks, and the dialog's quit leaves for the round map at once.
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  Vehicle* home = base(game->GetMapLayer());
  ASSERT_NE(home, nullptr);
  home->SetHp(1);
  home->Damage(1, nullptr, false);
  ASSERT_TRUE(home->IsDead());
  UIResultMenu* menu = awaitResult(game);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsWin());
  EXPECT_EQ(m_trace.back(), "result: defeat");
  // Checked without another step: a defeat has no stars to wait for.
  EXPECT_TRUE(enabled(menu));
  EXPECT_TRUE(std::filesystem::exists(savePath()));
  tap(buttonOf(menu, UIResultMenu::kLeaveTag));
  EXPECT_EQ(m_trace.back(), "exit: round-map 1");
}

TEST_F(ResultMenuTest, ContinueLeavesForTheRoundMapOnTheStageOrForFreeMode) {
  for (bool freeMode : {false, true}) {
    SCOPED_TRACE(freeMode);
    GameScene* game = enterScene(1, 1, freeMode);
    ASSERT_NE(game, nullptr);
    UIResultMenu* menu = awaitResult(game);
    ASSERT_NE(menu, nullptr);
    // The buttons of a three-star victory wake on frame 60, so an earlier tap would be lost.
    step(60);
    clearAudio();
    tap(buttonOf(menu, UIResultMenu::kLeaveTag));
    EXPECT_EQ(effectPlays(SoundArchive::kClickSound), 1);
    EXPECT_EQ(m_trace.back(), freeMode ? "exit: free-mode" : "exit: round-map 1");
    EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
    // The director changes scenes on the next step, so the running scene is looked at after it,
    // though the battle's layer is already gone.
    step();
    EXPECT_EQ(RunsFreeMode(director()->getRunningScene()), freeMode);
  }
}

TEST_F(ResultMenuTest, RestartStartsANewBattleOnTheStageWithTheDialogGone) {
  GameScene* game = enterScene(1);
  ASSERT_NE(game, nullptr);
  // The argument is -1 on entry and becomes the stage's number with the restart, so the check
  // below sees a real change.
  EXPECT_EQ(game->GetRoundArgument(), -1);
  UIResultMenu* menu = awaitResult(game);
  ASSERT_NE(menu, nullptr);
  MapLayerHelper* old = game->GetMapLayer();
  step(60);
  tap(buttonOf(menu, UIResultMenu::kRestartTag));
  EXPECT_EQ(resultMenu(game), nullptr);
  ASSERT_NE(game->GetMapLayer(), nullptr);
  EXPECT_NE(game->GetMapLayer(), old);
  EXPECT_FALSE(game->GetMapLayer()->IsMapPaused());
  // The old result has to be cleared, or the new battle would begin with an outcome already set.
  EXPECT_FALSE(GameScene::GetBattleResult().has_value());
  EXPECT_EQ(game->GetRoundArgument(), 1);
  EXPECT_EQ(m_trace.back(), "battle: start 1");
  // The new battle ends as the first did.
  EXPECT_NE(awaitResult(game), nullptr);
}

TEST_F(ResultMenuTest, ContinueAfterAVictoryWithAClosingScriptHandsTheBattleToTheScript) {
  // The text is spliced into the stage's JSON, hence the leading comma.
  useEmptyStage(R"(, "end_script": "outro.bin")");
  // The long delay keeps the script running through all the checks below.
  addScript("outro.bin", "delay frames=600\nend_to_round\n");
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip);
    GameScene* game = enterScene(1);
    ASSERT_NE(game, nullptr);
    UIResultMenu* menu = awaitResult(game);
    ASSERT_NE(menu, nullptr);
    MapLayerHelper* old = game->GetMapLayer();
    step(60);
    clearAudio();
    LogCapture log;
    tap(buttonOf(menu, UIResultMenu::kLeaveTag));
    // Calls were cleared just before the tap, so a StopMusic found here belongs to leaving the
    // dialog.
    const auto& calls = kv::AudioEngine::getInstance()->getNullBackend()->calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const kv::AudioCall& call) {
      return call.op == kv::AudioOp::StopMusic;
    }));
    EXPECT_EQ(resultMenu(game), nullptr);
    EXPECT_TRUE(game->IsShowingScript());
    EXPECT_TRUE(game->IsReturnToRoundMap());
    EXPECT_EQ(game->GetRoundArgument(), 1);
    ASSERT_NE(game->GetMapLayer(), nullptr);
    EXPECT_NE(game->GetMapLayer(), old);
    EXPECT_EQ(MapLayerHelper::Peek(), game->GetMapLayer());
    EXPECT_TRUE(game->GetMapLayer()->IsScriptMode());
    EXPECT_TRUE(game->GetPauseIcon()->isFrameDisplayed(
        kv::SpriteFrameCache::getInstance()->spriteFrameByName("bat_skip.png")));
    // Leaving the script: the skip button goes to the round the campaign was on; the script's own
    // end passes the round argument on.
    if (skip) {
      tap(game->GetPauseButton());
      EXPECT_EQ(m_trace.back(), "exit: round-map -1");
    } else {
      // Called directly, so the test need not wait out the script's 600 frames.
      game->CinemaToWorldmap();
      EXPECT_EQ(m_trace.back(), "exit: round-map 1 no-save");
    }
    // Lets the exit take effect before the next round enters its own scene.
    step();
  }
}

}  // namespace
}  // namespace kv::test
