// The battle scene shell: the scene it makes, what entering and leaving load and drop, the opening
// script it plays first, a restart, the stored result and the screenshot for sharing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "LogCapture.h"
#include "MapLayerTestSupport.h"
#include "Sprites/SpriteFrameCache.h"
#include "UI/MenuItem.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

// Drives the battle scene shell through the director and checks what it builds, swaps and leaves
// behind. Tests go in through enterScene, which replaces the running scene, steps a frame and
// finds the GameScene node by its tag; from there they reach the map layer, which also registers
// itself for MapLayerHelper::Peek. The battle result is static and outlives a scene, so SetUp
// clears it to keep one test's result out of the next. Log lines gathered in m_trace and calls
// recorded by the null audio backend show the order of events.
class GameSceneTest : public BattleMapTest {
 protected:
  void SetUp() override {
    BattleMapTest::SetUp();
    GameScene::ClearBattleResult();
  }
  // The battle scene run in place of the running one and entered.
  GameScene* enterScene(int stage, int hardLevel, bool freeMode) {
    kv::Scene* scene = GameScene::scene(stage, hardLevel, freeMode);
    // An EXPECT with an early return, because gtest's ASSERT macros cannot be used in a function
    // that returns a value. Callers assert on the pointer they get.
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    director()->replaceScene(scene);
    step();
    // The cast gives null when the tagged child is missing or of another type, so callers check a
    // single pointer for both.
    return dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
  }
  static int mapLayersOf(const GameScene* game) {
    // Counts by type, since the scene also holds the pause button's menu: a failed cast adds 0, a
    // map layer adds 1.
    int layers = 0;
    for (const kv::Node* child : game->getChildren())
      layers += dynamic_cast<const MapLayerHelper*>(child) != nullptr;
    return layers;
  }
  // One portrait frame stands for the whole set in the shared frame cache.
  static bool portraitsLoaded() {
    return kv::SpriteFrameCache::getInstance()->spriteFrameByName("role_0.png") != nullptr;
  }
};

TEST_F(GameSceneTest, TheSceneHoldsOneBattleSetUpWithItsStageHardLevelAndMode) {
  auto* audio = kv::AudioEngine::getInstance()->getNullBackend();
  // Drops what was recorded before the scene is made, so that calls[0] below belongs to this
  // battle.
  audio->clearCalls();
  // Without this starting point the check after entering could pass on portraits loaded earlier.
  ASSERT_FALSE(portraitsLoaded());
  GameScene* game = enterScene(1, 2, true);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getParent()->getChildrenCount(), 1u);
  EXPECT_EQ(game->getPosition(), director()->getVisibleOrigin());
  EXPECT_TRUE(portraitsLoaded());
  MapLayerHelper* layer = game->GetMapLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getParent(), game);
  EXPECT_EQ(game->getChildrenCount(), 2u) << "the pause button's menu and the map layer";
  EXPECT_EQ(MapLayerHelper::Peek(), layer);
  EXPECT_EQ(layer->GetStageID(), 1);
  EXPECT_EQ(layer->GetHardLevel(), 2);
  EXPECT_TRUE(layer->IsFreeMode());
  EXPECT_FLOAT_EQ(layer->GetEnemyHpFactor(), 1.5f) << "stage 1's hard percentages";
  EXPECT_FLOAT_EQ(layer->GetExpDropFactor(), 1.3f);
  // The music stops first; the map layer then starts the stage's own.
  const std::vector<kv::AudioCall>& calls = audio->calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, kv::AudioOp::StopMusic);
  EXPECT_EQ(audio->callsOf(kv::AudioOp::PlayMusic).back().name, "sound/bgm_battle1.mp3");
  // Compares the whole trace, so a second start or an extra line would fail too.
  EXPECT_EQ(m_trace, std::vector<std::string>{"battle: start 1"});

  // Leaving takes the battle and the portraits with it.
  director()->replaceScene(kv::Scene::create());
  step();
  EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
  EXPECT_FALSE(portraitsLoaded());
}

TEST_F(GameSceneTest, TheOpeningScriptPlaysBeforeTheBattleOutsideFreeModeAndItsSkipLeavesIntoIt) {
  std::string catalogue = sampleCatalogueSource();
  const std::string none = "\"pre_script\": \"\"";
  // Replacing at npos would throw. The find gives the first match, so one empty pre_script entry
  // gets the script.
  ASSERT_NE(catalogue.find(none), std::string::npos);
  catalogue.replace(catalogue.find(none), none.size(), "\"pre_script\": \"intro.bin\"");
  loadCatalogue(catalogue);
  // The 600 frame delay far outlasts the few frames run here, so it is the skip, not the script's
  // own end, that leads into the battle.
  addScript("intro.bin", "delay frames=600\nend_to_battle\n");
  for (bool freeMode : {false, true}) {
    SCOPED_TRACE(freeMode);
    GameScene* game = enterScene(1, 1, freeMode);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetMapLayer(), nullptr);
    // Free mode never plays it.
    EXPECT_EQ(game->GetMapLayer()->IsScriptMode(), !freeMode);
    EXPECT_EQ(game->IsShowingScript(), !freeMode);
    EXPECT_NE(game->GetMapLayer()->GetMapNode(), nullptr);
    if (freeMode) continue;
    EXPECT_FALSE(game->IsReturnToRoundMap());
    MapLayerHelper* script = game->GetMapLayer();
    // While the script runs, the pause button acts as its skip: the script's layer is replaced by
    // a battle layer.
    game->GetPauseButton()->activate();
    step(2);
    ASSERT_NE(game->GetMapLayer(), nullptr);
    EXPECT_NE(game->GetMapLayer(), script);
    EXPECT_FALSE(game->GetMapLayer()->IsScriptMode());
    EXPECT_FALSE(game->IsShowingScript());
  }
}

TEST_F(GameSceneTest, ARestartLeavesOneFreshLayerRegistered) {
  GameScene* game = enterScene(1, 2, false);
  ASSERT_NE(game, nullptr);
  MapLayerHelper* old = game->GetMapLayer();
  // Holding the old layer also keeps its address taken, so the fresh layer cannot compare equal to
  // it by chance.
  old->retain();  // to look at it after it left
  step(30);
  // Stores a result and pauses the map, so the restart has both to undo; the checks on IsMapPaused
  // and GetBattleResult below rely on it.
  game->GameResultShow(true, 3);
  ASSERT_TRUE(GameScene::GetBattleResult().has_value());

  game->GameRestart();
  MapLayerHelper* fresh = game->GetMapLayer();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  // No frame has run since GameRestart: the swap must be complete when the call returns.
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_FALSE(old->isRunning());
  EXPECT_EQ(fresh->getParent(), game);
  EXPECT_EQ(mapLayersOf(game), 1);
  EXPECT_EQ(MapLayerHelper::Peek(), fresh);
  EXPECT_EQ(fresh->GetStageID(), 1);
  EXPECT_EQ(fresh->GetHardLevel(), 2);
  EXPECT_FALSE(fresh->IsMapPaused());
  EXPECT_FALSE(GameScene::GetBattleResult().has_value()) << "the new battle has no result yet";
  // Gives back the reference taken above. If that destroys the old layer, the fresh one must still
  // be registered a frame later.
  old->release();
  step();
  EXPECT_EQ(MapLayerHelper::Peek(), fresh);
}

TEST_F(GameSceneTest, TheResultPausesTheMapAndIsStoredWithTheStageAndTheUnlockedShips) {
  GameScene* game = enterScene(1, 0, false);
  ASSERT_NE(game, nullptr);
  MapLayerHelper* layer = game->GetMapLayer();
  Vehicle* base = layer->GetMyForce().back();
  ASSERT_TRUE(base->IsBase());
  // A won battle: after its countdown the director unlocks stage 1's ship 103 and shows the
  // result through the battle scene.
  MapLayerHelperTestAccess::SetBattleState(layer, kBattleVictory);
  // 200 frames, about 3.3 seconds at 60 a second, to outlast the victory countdown.
  step(200);
  ASSERT_TRUE(GameScene::GetBattleResult().has_value());
  EXPECT_TRUE(layer->IsMapPaused());
  const BattleResult& result = *GameScene::GetBattleResult();
  EXPECT_TRUE(result.win);
  // For this win the stored value is the hit points left to the base.
  EXPECT_EQ(result.value, base->GetHp());
  EXPECT_EQ(result.stage, 1);
  EXPECT_EQ(result.hardLevel, 0);
  EXPECT_EQ(result.unlockedShips, std::vector<int>{103});
  // Guards the index below: size() is unsigned, so size() - 2 would wrap round on a shorter trace.
  ASSERT_GE(m_trace.size(), 2u);
  // The result is the last line but one, because showing it logs one more line after it.
  EXPECT_EQ(m_trace[m_trace.size() - 2],
            "battle: result win=1 value=" + std::to_string(base->GetHp()));

  // Shown again by hand, it stores the new values; the result outlives its scene.
  game->GameResultShow(false, 17);
  EXPECT_EQ(m_trace[m_trace.size() - 2], "battle: result win=0 value=17");
  director()->replaceScene(kv::Scene::create());
  step();
  ASSERT_TRUE(GameScene::GetBattleResult().has_value());
  EXPECT_FALSE(GameScene::GetBattleResult()->win);
  EXPECT_EQ(GameScene::GetBattleResult()->value, 17);
  // Showing a result again changes win and value but keeps the ship unlocked by the victory.
  EXPECT_EQ(GameScene::GetBattleResult()->unlockedShips, std::vector<int>{103});
}

TEST_F(GameSceneTest, SharingSavesTheMapAtTheWindowsSize) {
  GameScene* game = enterScene(1, 1, false);
  ASSERT_NE(game, nullptr);
  const std::string shot = kv::FileUtils::getInstance()->getWritablePath() + "screenshot.jpg";
  // The file must not be there yet, or its existence afterwards would say nothing about
  // SocialShare.
  ASSERT_FALSE(std::filesystem::exists(shot));
  game->SocialShare();
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The saved file is checked only for existence; the size is read from a screenshot taken
  // directly from the map layer.
  kv::Image* image = game->GetMapLayer()->ScreenShot();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 1280);
  EXPECT_EQ(image->getHeight(), 720);
}

}  // namespace
}  // namespace kv::test
