// The battle director frame by frame: the wait before a wave, the spawning, the end of a wave and
// of the battle, and what the end does once.

#include <gtest/gtest.h>

#include <algorithm>

#include "Battle/EnemyEntranceWarnningSprite.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Data/GameData.h"
#include "DirectorTestSupport.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

class DirectorStateTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    useMap(twoRouteMap());
  }

  // A stand-in for the battle scene: the result pauses the map, as the scene's dialog does.
  void showResultsLikeTheScene(MapLayerHelper* layer) {
    layer->SetResultHandler([this, layer](bool win, int value) {
      m_results.push_back({win, value});
      layer->MapPause();
    });
  }

  // A touch on the wave button where the player sees it.
  void tapWaveButton(MapLayerHelper* layer) {
    kv::MenuItem* button = Access::WaveButton(*layer);
    const kv::Vec2 at = button->convertToWorldSpace(
        kv::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    kv::GLView* view = kv::Director::getInstance()->getOpenGLView();
    const float height = kv::Director::getInstance()->getWinSize().height;
    view->handleTouchBegan(1, at.x, height - at.y);
    view->handleTouchEnded(1, at.x, height - at.y);
  }

  std::vector<std::pair<bool, int>> m_results;
};

TEST_F(DirectorStateTest, AThreeSecondWaitEndsOnThe182ndUpdateAndRecordsDueAtZeroSpawnOnThe183rd) {
  useStages(
      stage(R"([{"wait": 3, "entrances": [1], "units": [)" + raider(0) + "," + raider(0) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_NE(layer, nullptr);
  step(181);
  EXPECT_EQ(layer->GetBattleState(), kBattleWaiting);
  EXPECT_EQ(layer->GetStateCounter(), 181);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  EXPECT_TRUE(layer->GetEnemyForce().empty());
  EXPECT_EQ(events("wave"), std::vector<std::string>{"1/1"});
  step();
  EXPECT_EQ(layer->GetEnemyForce().size(), 2u);
  EXPECT_EQ(layer->GetSpawnIndex(), 2);
  // Serial 1 is the base.
  EXPECT_EQ(events("spawn"), (std::vector<std::string>{"#2 type=5 role=0 route=1 side=enemy",
                                                       "#3 type=5 role=0 route=1 side=enemy"}));
}

TEST_F(DirectorStateTest, ARecordNotYetDueHoldsBackTheRecordsAfterIt) {
  // Due at 0, 1 s and 0: the third waits for the second.
  useStages(stage(R"([{"wait": 3, "entrances": [1], "units": [)" + raider(0) + "," + raider(1) +
                  "," + raider(0, 2) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  step(183);
  EXPECT_EQ(layer->GetEnemyForce().size(), 1u);
  EXPECT_EQ(layer->GetWaveFrameCounter(), 1);
  step(59);
  EXPECT_EQ(layer->GetEnemyForce().size(), 1u);
  EXPECT_EQ(layer->GetSpawnIndex(), 1);
  step();
  EXPECT_EQ(layer->GetEnemyForce().size(), 3u);
  EXPECT_EQ(layer->GetSpawnIndex(), 3);
}

TEST_F(DirectorStateTest, TheWaveButtonStartsTheWaveInTheFrameOfTheTouchAndGrantsNothing) {
  useStages(stage(R"([{"wait": 3, "entrances": [1], "units": [)" + raider(0) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  step(10);
  ASSERT_EQ(layer->GetStateCounter(), 10);
  EXPECT_TRUE(Access::WaveMenu(*layer)->isVisible());
  const int coins = GameData::GetInstance()->GetCoin();
  const int exp = GameData::GetInstance()->GetExp();
  tapWaveButton(layer);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  EXPECT_EQ(layer->GetEnemyForce().size(), 1u);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins);
  EXPECT_EQ(GameData::GetInstance()->GetExp(), exp);
  EXPECT_EQ(layer->GetExpGained(), 0);
  EXPECT_EQ(events("wave"), std::vector<std::string>{"1/1"});
  // The button fades out over half a second and is then hidden and disabled.
  step(30);
  EXPECT_FALSE(Access::WaveMenu(*layer)->isVisible());
  EXPECT_FALSE(Access::WaveButton(*layer)->isEnabled());
}

TEST_F(DirectorStateTest, TheWaveButtonCallbackOutsideTheWaitChangesNothing) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  step(904);  // the default wait, the empty wave, then the victory countdown
  ASSERT_EQ(layer->GetBattleState(), kBattleVictory);
  layer->WaveWaitBtnCallback(nullptr);
  EXPECT_EQ(layer->GetBattleState(), kBattleVictory);
  step(200);
  EXPECT_EQ(events("result").size(), 1u);
  EXPECT_EQ(events("wave").size(), 1u);
}

TEST_F(DirectorStateTest, TheButtonsProgressFollowsTheWaitAndAWaitOfZeroShowsItFull) {
  useStages(stage(R"([{"wait": 3, "entrances": [], "units": []}, {"wait": 0, "entrances": [],
                      "units": []}])"));
  MapLayerHelper* layer = enterBattle(1);
  EXPECT_EQ(layer->GetWaveWaitProgress(), 100);
  step(90);
  EXPECT_EQ(layer->GetWaveWaitProgress(), 50);
  // Wave 1 ends on update 183 and wave 2 begins its wait of 0 frames on 184.
  step(94);
  ASSERT_EQ(layer->GetWaveIndex(), 1);
  ASSERT_EQ(layer->GetWaveWaitTime(), 0);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleWaiting);
  EXPECT_EQ(layer->GetWaveWaitProgress(), 100);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  EXPECT_EQ(events("wave"), (std::vector<std::string>{"1/2", "2/2"}));
}

TEST_F(DirectorStateTest, AStageWithoutWavesIsWonAfterTheDefaultWait) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_EQ(layer->GetWaveWaitTime(), 900);
  step(901);
  EXPECT_EQ(layer->GetBattleState(), kBattleWaiting);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleWaveOver);
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleVictory);
  EXPECT_NE(Access::VoidTouch(*layer), nullptr);
}

TEST_F(DirectorStateTest, TheVictoryCountdownActsOnItsOneHundredEightySecondUpdate) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  const int victories = GameData::GetInstance()->GetVictoryNum();
  step(904 + 181);
  EXPECT_EQ(layer->GetStateCounter(), 181);
  EXPECT_TRUE(events("result").empty());
  step();
  const Vehicle* base = layer->GetMyForce().back();  // the base, serial 1
  EXPECT_EQ(
      events("result"),
      std::vector<std::string>{"win=1 value=" + std::to_string(base->GetHp()) + " unlocked=103"});
  EXPECT_EQ(GameData::GetInstance()->GetVictoryNum(), victories + 1);
  EXPECT_TRUE(GameData::GetInstance()->IsShipUnlock(103));
  EXPECT_EQ(layer->GetUnlockedShips(), std::vector<int>{103});
  EXPECT_EQ(Access::VoidTouch(*layer), nullptr);
  EXPECT_TRUE(layer->IsBattleOver());
}

TEST_F(DirectorStateTest, VictoryUnlocksOnlyShipsNeitherUnlockedNorBought) {
  struct Case {
    const char* unlockList;
    std::vector<int> unlockedBefore;
    const char* result;
  };
  const Case cases[] = {
      {"[103, 101, 201]", {}, "unlocked=103,201"},  // 101 is bought in a new game
      {"[103]", {103}, "unlocked=none"},
      {"[]", {}, "unlocked=none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlockList);
    m_events.clear();
    GameData::GetInstance()->Init();
    for (int id : c.unlockedBefore) GameData::GetInstance()->ShipUnlock(id);
    useStages(R"([{"id": 1, "map": "director.tmx", "coin": 500, "ship_max": 5, "unlock_ships": )" +
              std::string(c.unlockList) + R"(, "waves": []}])");
    enterBattle(1);
    step(904 + 182);
    ASSERT_EQ(events("result").size(), 1u);
    EXPECT_NE(events("result")[0].find(c.result), std::string::npos) << events("result")[0];
  }
}

TEST_F(DirectorStateTest, AMapResumedAfterTheResultCountsOneVictoryAndShowsOneResult) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  showResultsLikeTheScene(layer);
  const int victories = GameData::GetInstance()->GetVictoryNum();
  step(904 + 182);
  ASSERT_EQ(m_results.size(), 1u);
  EXPECT_TRUE(m_results[0].first);
  EXPECT_TRUE(layer->IsMapPaused());
  layer->MapResume();
  step(600);
  EXPECT_EQ(m_results.size(), 1u);
  EXPECT_EQ(events("result").size(), 1u);
  EXPECT_EQ(GameData::GetInstance()->GetVictoryNum(), victories + 1);
  EXPECT_EQ(layer->GetBattleState(), kBattleVictory);
}

TEST_F(DirectorStateTest, PreBuiltEnemiesHoldBackOnlyTheLastWave) {
  // Two waves of one assistant message each, and a pre-built raider that never sinks.
  const std::string message = R"({"id": 0, "time": 0, "role": 5, "extra": [3002]})";
  useStages(
      stage(R"([{"wait": 1, "entrances": [], "units": [)" + message +
                R"(]}, {"wait": 1, "entrances": [], "units": [)" + message + "]}]",
            R"(, "prebuilt": [{"wait": 0, "entrances": [], "units": [)" + raider(0, 2) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_EQ(layer->GetEnemyForce().size(), 1u);
  EXPECT_EQ(events("spawn"), std::vector<std::string>{"#2 type=5 role=0 route=2 side=enemy"});
  // Wave 1: waits 61 updates, the message on 63, over on 64.
  step(63);
  EXPECT_EQ(events("assistant"), std::vector<std::string>{"text=3002"});
  step();
  EXPECT_EQ(layer->GetBattleState(), kBattleWaveOver);
  step(64);
  EXPECT_EQ(layer->GetWaveIndex(), 1);
  EXPECT_EQ(events("assistant").size(), 2u);
  step(600);
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  EXPECT_EQ(layer->GetWaveIndex(), 1);
  EXPECT_TRUE(events("result").empty());
}

TEST_F(DirectorStateTest, TheWaveLabelAndTheEntranceWarningsFollowTheComingWave) {
  useStages(stage(R"([{"wait": 1, "entrances": [1], "units": []},
                      {"wait": 1, "entrances": [1, 2, 7], "units": []}])"));
  MapLayerHelper* layer = enterBattle(1);
  auto warningsOnTheMap = [&] {
    size_t n = 0;
    for (kv::Node* child : layer->GetMapNode()->getChildren())
      n += dynamic_cast<EnemyEntranceWarnningSprite*>(child) != nullptr;
    return n;
  };
  EXPECT_EQ(Access::WaveLabel(*layer)->getString(), "WAVE 1/2");
  ASSERT_EQ(Access::Warnings(*layer).size(), 1u);
  EnemyEntranceWarnningSprite* warning = Access::Warnings(*layer)[0];
  EXPECT_EQ(warning->getParent(), layer->GetMapNode());
  EXPECT_EQ(warning->getZOrder(), 9);
  EXPECT_EQ(warning->getPosition(), kv::Vec2(16, 880));
  EXPECT_FLOAT_EQ(warning->GetArrowRotation(), 90);
  step(62);  // the wave begins: the warning fades out over half a second and goes
  EXPECT_TRUE(Access::Warnings(*layer).empty());
  EXPECT_EQ(warningsOnTheMap(), 1u);
  step(2);  // wave 1 ends, wave 2 waits: entrances 1 and 2 (the map has no 7)
  EXPECT_EQ(layer->GetWaveIndex(), 1);
  EXPECT_EQ(Access::WaveLabel(*layer)->getString(), "WAVE 2/2");
  EXPECT_EQ(Access::Warnings(*layer).size(), 2u);
  EXPECT_TRUE(Access::WaveMenu(*layer)->isVisible());
  step(27);
  EXPECT_EQ(warningsOnTheMap(), 3u);
  step();
  EXPECT_EQ(warningsOnTheMap(), 2u);
}

// --- Deaths: targets, the base, and the end of the battle ---

class BattleEndTest : public DirectorStateTest {
 protected:
  static bool listed(const MapLayerHelper* layer, const Vehicle* unit) {
    for (const UnitList* list : {&layer->GetMyForce(), &layer->GetEnemyForce()})
      if (std::find(list->begin(), list->end(), unit) != list->end()) return true;
    return false;
  }
  // Steps until the sinking unit has told the battle and left its list (its next update).
  static void awaitSinking(const MapLayerHelper* layer, const Vehicle* unit) {
    for (int i = 0; i < 10 && listed(layer, unit); ++i) step();
    ASSERT_FALSE(listed(layer, unit));
  }
  // Sinks a unit by a blow, whatever its hit points, and lets it go.
  static void sink(const MapLayerHelper* layer, Vehicle* unit) {
    ASSERT_NE(unit, nullptr);
    unit->SetLockHp(false);
    unit->SetHp(1);
    unit->Damage(1, nullptr, false);
    ASSERT_TRUE(unit->IsDead());
    awaitSinking(layer, unit);
  }
  // A unit whose fatal blow came before a countdown, sinking during it (blows in a countdown
  // are ignored).
  static void sinkLate(const MapLayerHelper* layer, Vehicle* unit) {
    ASSERT_NE(unit, nullptr);
    unit->SetDead();
    awaitSinking(layer, unit);
  }
  static Vehicle* base(MapLayerHelper* layer) {
    for (Vehicle* unit : layer->GetMyForce())
      if (unit->IsBase()) return unit;
    return nullptr;
  }
  // The oldest living enemy of that role.
  static Vehicle* enemy(MapLayerHelper* layer, int role) {
    const UnitList& enemies = layer->GetEnemyForce();
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it)
      if (!(*it)->IsDead() && (*it)->GetRoleType() == role) return *it;
    return nullptr;
  }
  // Steps until the condition holds, at most `frames` frames; false when it never did.
  template <class Condition>
  static bool stepUntil(Condition condition, int frames = 3000) {
    for (int i = 0; i < frames && !condition(); ++i) step();
    return condition();
  }
};

std::string target(double seconds) { return raider(seconds, 1, 1); }

TEST_F(BattleEndTest, ATargetsDeathEndsItsWaveAndVictoryWaitsForEveryTargetToCome) {
  // Targets in waves 2 and 5, two at once in wave 2, and one still to come in wave 5.
  useStages(stage(R"([{"wait": 1, "entrances": [], "units": [)" + raider(0) + R"(]},
                      {"wait": 1, "entrances": [], "units": [)" +
                  target(0) + "," + target(0) + "," + raider(5) + R"(]},
                      {"wait": 0, "entrances": [], "units": []},
                      {"wait": 0, "entrances": [], "units": []},
                      {"wait": 1, "entrances": [], "units": [)" +
                  target(0) + "," + raider(0) + "," + target(3) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_TRUE(stepUntil([&] { return !layer->GetEnemyForce().empty(); }));
  sink(layer, layer->GetEnemyForce().front());
  ASSERT_TRUE(stepUntil([&] { return layer->GetWaveIndex() == 1 && layer->GetSpawnIndex() == 2; }));

  // One target of two sinks: the rest of the wave is not spawned, the battle goes on.
  sink(layer, enemy(layer, 1));
  EXPECT_EQ(layer->GetSpawnIndex(), 3);
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  // The last target of the wave sinks, but wave 5 still brings one.
  sink(layer, enemy(layer, 1));
  EXPECT_NE(layer->GetBattleState(), kBattleVictory);
  ASSERT_TRUE(stepUntil([&] { return layer->GetWaveIndex() == 4 && layer->GetSpawnIndex() == 2; }));
  EXPECT_EQ(events("spawn").size(), 5u) << "the late raider of wave 2 never came";

  // A target of this wave is still to come: nothing is cancelled.
  sink(layer, enemy(layer, 1));
  EXPECT_EQ(layer->GetBattleState(), kBattleSpawning);
  ASSERT_TRUE(stepUntil([&] { return layer->GetSpawnIndex() == 3; }));
  // The last target: victory, though a raider still sails.
  sink(layer, enemy(layer, 1));
  EXPECT_EQ(layer->GetBattleState(), kBattleVictory);
  EXPECT_NE(enemy(layer, 0), nullptr);
  step(182);
  ASSERT_EQ(events("result").size(), 1u);
  EXPECT_EQ(events("result")[0].rfind("win=1 ", 0), 0u);
}

TEST_F(BattleEndTest, TheBasesDeathStartsTheDefeatWhichActsWhenItsCounterPasses180) {
  useStages(stage(R"([{"wait": 1, "entrances": [], "units": [)" + target(0) + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  showResultsLikeTheScene(layer);
  const int defeats = GameData::GetInstance()->GetLoseNum();
  const int victories = GameData::GetInstance()->GetVictoryNum();
  ASSERT_TRUE(stepUntil([&] { return enemy(layer, 1) != nullptr; }));
  sink(layer, base(layer));
  EXPECT_EQ(layer->GetBattleState(), kBattleDefeat);
  EXPECT_NE(Access::VoidTouch(*layer), nullptr);
  // A target sinking in the defeat countdown changes nothing.
  sinkLate(layer, enemy(layer, 1));
  EXPECT_EQ(layer->GetBattleState(), kBattleDefeat);
  step(181 - layer->GetStateCounter());
  EXPECT_EQ(layer->GetStateCounter(), 181);
  EXPECT_TRUE(m_results.empty());
  step();
  ASSERT_EQ(m_results.size(), 1u);
  EXPECT_FALSE(m_results[0].first);
  EXPECT_EQ(m_results[0].second, 0);
  EXPECT_EQ(events("result"), std::vector<std::string>{"win=0 value=0 unlocked=none"});
  EXPECT_EQ(GameData::GetInstance()->GetLoseNum(), defeats + 1);
  EXPECT_EQ(GameData::GetInstance()->GetVictoryNum(), victories);
  EXPECT_EQ(Access::VoidTouch(*layer), nullptr);
  layer->MapResume();
  step(300);
  EXPECT_EQ(m_results.size(), 1u);
  EXPECT_EQ(GameData::GetInstance()->GetLoseNum(), defeats + 1);
}

TEST_F(BattleEndTest, TheBasesDeathInTheVictoryCountdownChangesNothing) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  const int defeats = GameData::GetInstance()->GetLoseNum();
  step(950);
  ASSERT_EQ(layer->GetBattleState(), kBattleVictory);
  sinkLate(layer, base(layer));
  EXPECT_EQ(layer->GetBattleState(), kBattleVictory);
  step(200);
  // The base is gone from the list: the result's value is 0.
  EXPECT_EQ(events("result"), std::vector<std::string>{"win=1 value=0 unlocked=103"});
  EXPECT_EQ(GameData::GetInstance()->GetLoseNum(), defeats);
}

TEST_F(BattleEndTest, AfterAVictoryAResumedMapWhoseBaseSinksCountsNoDefeat) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  showResultsLikeTheScene(layer);
  const int defeats = GameData::GetInstance()->GetLoseNum();
  step(904 + 182);
  ASSERT_EQ(m_results.size(), 1u);
  layer->MapResume();
  sinkLate(layer, base(layer));
  step(400);
  EXPECT_EQ(m_results.size(), 1u);
  EXPECT_EQ(events("result").size(), 1u);
  EXPECT_EQ(GameData::GetInstance()->GetLoseNum(), defeats);
}

}  // namespace
}  // namespace kv::test
