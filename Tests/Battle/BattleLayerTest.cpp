// The battle map layer on the sample stages: the map and its records, the base, the singleton.

#include <gtest/gtest.h>

#include "Battle/MapLayerHelper.h"
#include "BattleSceneSupport.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

class BattleLayerTest : public BattleTest {};

TEST_F(BattleLayerTest, EachSampleStageEntersWithItsMapRoutesAndBase) {
  for (int stage : {1, 2, 3}) {
    SCOPED_TRACE(stage);
    MapLayerHelper* layer = enterBattle(stage);
    ASSERT_NE(layer, nullptr);
    step();
    ASSERT_NE(layer->GetMapNode(), nullptr);
    EXPECT_EQ(layer->GetMapNode()->getParent(), layer);
    EXPECT_FALSE(layer->GetEvilPaths().empty());
    EXPECT_GE(layer->GetBaseTile().x, 0);
    ASSERT_FALSE(layer->GetMyForce().empty());
    // The base is the first unit added; pre-built allies join the list in front of it.
    EXPECT_EQ(layer->GetMyForce().back()->GetBattleSerial(), 1u);
    EXPECT_EQ(MapLayerHelper::Peek(), layer);
  }
}

TEST_F(BattleLayerTest, LeavingTheSceneForgetsTheLayerAndPeekNeverCreatesOne) {
  MapLayerHelper* layer = enterBattle(1);
  step();
  layer->removeFromParentAndCleanup(true);
  EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
  EXPECT_FALSE(MapLayerHelper::IsInGameScene());
}

}  // namespace
}  // namespace kv::test
