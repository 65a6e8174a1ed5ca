// The battle economy: experience from kills and its cap, the info board, the oil timer and the
// oil fields, and the touch blocker.

#include <gtest/gtest.h>

#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Core/Node.h"
#include "Data/GameData.h"
#include "Dialog/LayerVoidTouch.h"
#include "DirectorTestSupport.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

// Battles on the two-route map, which SetUp registers as "director.tmx", the name stage() refers
// to. Each test sets its stage with useStages before enterBattle, since the checks depend on that
// stage's coins, cap or oil fields. Sixty steps make one second of battle time.
class EconomyTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    useMap(twoRouteMap());
  }
};

// The save holds 12345 coins before entry, so the 500 afterwards shows that entering replaces the
// balance instead of adding to it. A wait of 4 seconds is reported as 240 frames, and a wave
// without units still counts as a wave.
TEST_F(EconomyTest, TheStageSetsCoinsCapShipLimitAndWait) {
  useStages(stage(R"([{"wait": 4, "entrances": [], "units": []}])"));
  GameData::GetInstance()->SetCoin(12345);
  MapLayerHelper* layer = enterBattle(1);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 500);
  EXPECT_EQ(layer->GetStageCoins(), 500);
  EXPECT_EQ(layer->GetExpCap(), 300);
  EXPECT_EQ(layer->GetExpGained(), 0);
  EXPECT_EQ(layer->GetMaxShips(), 5);
  EXPECT_EQ(layer->GetWaveCount(), 1);
  EXPECT_EQ(layer->GetWaveWaitTime(), 240);
}

// The grants run in order against one battle, so each row builds on the last. Under the cap of
// 300, the second 200 finds only 100 left and pays that, and the 50 after it pays nothing. The
// save is compared with its value at entry, because only the difference belongs to this battle.
TEST_F(EconomyTest, KillExperiencePaysWhollyThenTheRemainderUpToTheCapThenNothing) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  const int start = GameData::GetInstance()->GetExp();
  struct Grant {
    int reward;
    int paid;
    int gained;
  };
  const Grant grants[] = {{0, 0, 0}, {200, 200, 200}, {200, 100, 300}, {50, 0, 300}};
  for (const Grant& g : grants) {
    SCOPED_TRACE(g.reward);
    EXPECT_EQ(layer->GrantKillExperience(g.reward, kv::Vec2(500, 500)), g.paid);
    EXPECT_EQ(layer->GetExpGained(), g.gained);
    EXPECT_EQ(GameData::GetInstance()->GetExp(), start + g.gained);
  }
}

TEST_F(EconomyTest, SunkTargetsPayTheirCoinsAndTheirExperienceOnlyUpToTheCap) {
  // Three targets of 10 experience (a target always grants it) under a cap of 15.
  const std::string target = raider(0, 1, 1);
  useStages(R"([{"id": 1, "map": "director.tmx", "coin": 500, "exp_max": 15, "ship_max": 5,
                 "waves": [{"wait": 0, "entrances": [], "units": [)" +
            target + "," + target + "," + target + "]}]}]");
  MapLayerHelper* layer = enterBattle(1);
  step(3);
  ASSERT_EQ(layer->GetEnemyForce().size(), 3u);
  GameData* save = GameData::GetInstance();
  const int exp = save->GetExp();
  // Running totals, not single payments: the first target pays 10, the second the 5 left under the
  // cap, the third nothing. Coins go on to 540, 580 and 620.
  const int paid[] = {10, 15, 15};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // A sunk ship has to be out of the force after the one step below, or back() would name it
    // again and the next pass would earn no coins.
    Vehicle* ship = layer->GetEnemyForce().back();
    ship->Damage(1000, nullptr, false);
    step();
    EXPECT_EQ(save->GetExp(), exp + paid[i]);
    EXPECT_EQ(layer->GetExpGained(), paid[i]);
    EXPECT_EQ(save->GetCoin(), 500 + 40 * (i + 1)) << "coins know no cap";
  }
}

// Awards of 0 and -5 must add no node, and neither must a kill worth 0. No frame is stepped in
// between, so the two effects that do appear are still where they were placed, in the order they
// were added.
TEST_F(EconomyTest, AwardsOfAtLeastOneShowAnEffectOnTheMapAndKillExperienceShowsIts) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  auto awards = [&] {
    std::vector<kv::Node*> found;
    for (kv::Node* child : layer->GetMapNode()->getChildren())
      if (dynamic_cast<AwardEffect*>(child)) found.push_back(child);
    return found;
  };
  layer->AddCoinEffect(0, kv::Vec2(100, 100), 0);
  layer->AddExpEffect(-5, kv::Vec2(100, 100), 0);
  EXPECT_TRUE(awards().empty());
  layer->AddCoinEffect(1, kv::Vec2(100, 120), 0);
  layer->GrantKillExperience(50, kv::Vec2(300, 320));
  layer->GrantKillExperience(0, kv::Vec2(300, 320));
  ASSERT_EQ(awards().size(), 2u);
  for (kv::Node* award : awards()) EXPECT_EQ(award->getZOrder(), 9);
  EXPECT_EQ(awards()[0]->getPosition(), kv::Vec2(100, 120));
  EXPECT_EQ(awards()[1]->getPosition(), kv::Vec2(300, 320));
}

// Half a second is 30 frames. The first 29 are held to 10 points across and 4 up or down, and two
// more pass the end, after which the map must be back at exactly its starting position, with no
// drift left over.
TEST_F(EconomyTest, TheMapShakesWithinItsStrengthAndSettlesWhereItWas) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  kv::Node* map = layer->GetMapNode();
  const kv::Vec2 start = map->getPosition();
  layer->MapShake(0.5f, 10, 4);
  for (int i = 0; i < 29; ++i) {
    step();
    EXPECT_LE(std::fabs(map->getPosition().x - start.x), 10.0f);
    EXPECT_LE(std::fabs(map->getPosition().y - start.y), 4.0f);
  }
  step(2);
  EXPECT_EQ(map->getPosition(), start);
}

// The second argument of enterBattle is the difficulty: 0 reads the easy percentage and 2 the hard
// one, so 50 becomes 0.5 and 150 becomes 1.5. The layer is fetched again after the second entry,
// as the pointer from the first battle must not be used any more.
TEST_F(EconomyTest, TheDropFactorOfEasyAndHardComesFromTheStage) {
  useStages(stage("[]", R"(, "easy_exp_percent": 50, "hard_exp_percent": 150)"));
  MapLayerHelper* layer = enterBattle(1, 0);
  EXPECT_FLOAT_EQ(layer->GetExpDropFactor(), 0.5f);
  layer = enterBattle(1, 2);
  EXPECT_FLOAT_EQ(layer->GetExpDropFactor(), 1.5f);
}

// The texts stop at 99999 coins and 999999 experience. Each amount is first brought exactly to its
// limit and then raised once more, so both the limit itself and the step past it are covered. No
// frame is stepped, so the labels have to change within the call that adds.
TEST_F(EconomyTest, TheBoardShowsCoinsAndExperienceUpToTheirCaps) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  kv::LabelTTF* coins = Access::CoinLabel(*layer);
  kv::LabelTTF* exp = Access::ExpLabel(*layer);
  EXPECT_EQ(coins->getString(), "500");
  EXPECT_EQ(exp->getString(), std::to_string(GameData::GetInstance()->GetExp()));
  GameData* save = GameData::GetInstance();
  save->AddCoin(99999 - 500, true);
  EXPECT_EQ(coins->getString(), "99999");
  save->AddCoin(1, true);
  EXPECT_EQ(coins->getString(), "99999");
  save->AddExp(999999 - save->GetExp(), true);
  EXPECT_EQ(exp->getString(), "999999");
  save->AddExp(50, true);
  EXPECT_EQ(exp->getString(), "999999");
}

// The pop is the action with tag 111. A second payment six frames into it must still change the
// text, to 500 + 10 + 10 = 520, but must leave the scale alone and add no second action. Eighteen
// frames later the pop has ended and the scale is back at 1.
TEST_F(EconomyTest, ALabelPopsWhenItsNotificationCallsItAndNotAgainWhilePopping) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  kv::LabelTTF* coins = Access::CoinLabel(*layer);
  // The first showing set the stage's coins without a pop.
  EXPECT_EQ(coins->getActionByTag(111), nullptr);
  GameData::GetInstance()->AddCoin(10, true);
  ASSERT_NE(coins->getActionByTag(111), nullptr);
  step(6);
  const float halfway = coins->getScale();
  EXPECT_GT(halfway, 1.0f);
  GameData::GetInstance()->AddCoin(10, true);
  EXPECT_EQ(coins->getString(), "520");
  EXPECT_FLOAT_EQ(coins->getScale(), halfway);  // not started over
  EXPECT_EQ(coins->numberOfRunningActions(), 1u);
  step(18);
  EXPECT_FLOAT_EQ(coins->getScale(), 1.0f);
  EXPECT_EQ(coins->getActionByTag(111), nullptr);
}

// With 20 coins every 5 seconds the first payment falls on frame 300, so 299 frames bring nothing
// and 600 bring two payments, 40 coins. A zero in either field turns the income off, and a
// negative amount must not take coins away. Each case enters a new battle, which puts the balance
// back to 500.
TEST_F(EconomyTest, OilIncomeComesEveryIntervalOnlyWhenBothAreAboveZero) {
  struct Case {
    int oil;
    int seconds;
    int after299;
    int after600;
  };
  const Case cases[] = {{20, 5, 0, 40}, {0, 5, 0, 0}, {20, 0, 0, 0}, {-20, 5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oil << " every " << c.seconds);
    useStages(stage("[]", ", \"oil\": " + std::to_string(c.oil) +
                              ", \"oil_time\": " + std::to_string(c.seconds)));
    enterBattle(1);
    step(299);
    EXPECT_EQ(GameData::GetInstance()->GetCoin() - 500, c.after299);
    step(301);
    EXPECT_EQ(GameData::GetInstance()->GetCoin() - 500, c.after600);
  }
}

// The 200 frames before the pause and the 100 after it add up to one interval of 300, so exactly
// one payment arrives. A timer that ran on would have paid during the 600 paused frames, and one
// that started over would not have paid yet.
TEST_F(EconomyTest, TheOilTimerStopsWhileTheMapIsPaused) {
  useStages(stage("[]", R"(, "oil": 20, "oil_time": 5)"));
  MapLayerHelper* layer = enterBattle(1);
  step(200);
  layer->MapPause();
  step(600);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 500);
  layer->MapResume();
  step(100);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 520);
}

TEST_F(EconomyTest, AnOilFieldStandsOnEachOilTileAndReachesEightyPoints) {
  TestMap map = twoRouteMap();
  map.oil = {kv::Vec2(20, 20), kv::Vec2(40, 10)};
  // Replaces the map SetUp registered under the same name, so it has to come before enterBattle.
  useMap(map);
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  EXPECT_EQ(Access::OilFieldCount(*layer), 2u);
  const kv::Vec2 centre = layer->TilePositionFromCood(kv::Vec2(20, 20));
  EXPECT_TRUE(layer->IsInOilField(centre));
  EXPECT_TRUE(layer->IsInOilField(centre + kv::Vec2(80, 0)));
  EXPECT_TRUE(layer->IsInOilField(centre + kv::Vec2(0, -80)));
  EXPECT_FALSE(layer->IsInOilField(centre + kv::Vec2(80.5f, 0)));
  // The field is a circle, not a square: (60, 60) is about 84.9 points from the centre, though
  // neither offset exceeds 80. A distance of exactly 80 still counts as inside.
  EXPECT_FALSE(layer->IsInOilField(centre + kv::Vec2(60, 60)));
  EXPECT_TRUE(layer->IsInOilField(layer->TilePositionFromCood(kv::Vec2(40, 10))));
}

// Both calls may be repeated: a second true must not stack another blocker, and a second false
// must cope with there being none. The children are counted as well as the stored pointer, so a
// blocker left behind in the layer would show.
TEST_F(EconomyTest, TheTouchBlockerIsAddedOnceAndRemoved) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  auto blockers = [&] {
    size_t n = 0;
    for (kv::Node* child : layer->getChildren())
      n += dynamic_cast<LayerVoidTouch*>(child) != nullptr;
    return n;
  };
  layer->VoidTouch(true);
  layer->VoidTouch(true);
  EXPECT_EQ(blockers(), 1u);
  EXPECT_EQ(Access::VoidTouch(*layer)->getZOrder(), 130);
  layer->VoidTouch(false);
  EXPECT_EQ(blockers(), 0u);
  layer->VoidTouch(false);
  EXPECT_EQ(Access::VoidTouch(*layer), nullptr);
}

// Hiding changes only the root's visibility; the root stays in place, so showing it again needs no
// rebuilding.
TEST_F(EconomyTest, ThePlayViewHidesAndShowsTheUIRoot) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_NE(layer->GetUIRoot(), nullptr);
  layer->ShowPlayView(false);
  EXPECT_FALSE(layer->GetUIRoot()->isVisible());
  layer->ShowPlayView(true);
  EXPECT_TRUE(layer->GetUIRoot()->isVisible());
}

}  // namespace
}  // namespace kv::test
