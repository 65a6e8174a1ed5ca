// The battle director frame by frame: the wait before a wave, the spawning, the end of a wave and
// of the battle, and what the end does once.

#include <gtest/gtest.h>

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
    kv::MenuItem* button = Access::waveButton(*layer);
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
  EXPECT_TRUE(Access::waveMenu(*layer)->isVisible());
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
  EXPECT_FALSE(Access::waveMenu(*layer)->isVisible());
  EXPECT_FALSE(Access::waveButton(*layer)->isEnabled());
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
  EXPECT_NE(Access::voidTouch(*layer), nullptr);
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
  EXPECT_EQ(Access::voidTouch(*layer), nullptr);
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
  EXPECT_EQ(Access::waveLabel(*layer)->getString(), "WAVE 1/2");
  ASSERT_EQ(Access::warnings(*layer).size(), 1u);
  EnemyEntranceWarnningSprite* warning = Access::warnings(*layer)[0];
  EXPECT_EQ(warning->getParent(), layer->GetMapNode());
  EXPECT_EQ(warning->getZOrder(), 9);
  EXPECT_EQ(warning->getPosition(), kv::Vec2(16, 880));
  EXPECT_FLOAT_EQ(warning->GetArrowRotation(), 90);
  step(62);  // the wave begins: the warning fades out over half a second and goes
  EXPECT_TRUE(Access::warnings(*layer).empty());
  EXPECT_EQ(warningsOnTheMap(), 1u);
  step(2);  // wave 1 ends, wave 2 waits: entrances 1 and 2 (the map has no 7)
  EXPECT_EQ(layer->GetWaveIndex(), 1);
  EXPECT_EQ(Access::waveLabel(*layer)->getString(), "WAVE 2/2");
  EXPECT_EQ(Access::warnings(*layer).size(), 2u);
  EXPECT_TRUE(Access::waveMenu(*layer)->isVisible());
  step(27);
  EXPECT_EQ(warningsOnTheMap(), 3u);
  step();
  EXPECT_EQ(warningsOnTheMap(), 2u);
}

}  // namespace
}  // namespace kv::test
