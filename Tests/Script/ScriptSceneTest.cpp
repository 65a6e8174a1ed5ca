// Scripts in their scenes: the cinema scene (entering, leaving, a script that does not load, the
// skip button by skip type, a script that ends in the battle) and the scene-ending commands, waits
// that cannot wait and leaving a script that still waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "LogCapture.h"
#include "Platform/MessageBox.h"
#include "Script/CinemaScene.h"
#include "Script/ScriptManager.h"
#include "ScriptEngineTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "UI/MenuItem.h"

namespace kv::test {
namespace {

// The tests register small scripts, enter a scene that plays them, and judge the outcome by the
// running scene, the map layer and the trace lines. Scene changes take effect only when a frame is
// stepped, so a check before step() sees the old scene and one after it the new.
class ScriptSceneTest : public ScriptTest {
 protected:
  // A cinema scene playing the named script, run in place of the running scene and entered.
  CinemaScene* enterCinema(const std::string& name, bool menuBackground = false) {
    kv::Scene* scene = kv::Scene::create();
    CinemaScene* cinema = CinemaScene::create();
    // The name and the background flag have to be set before the step below, because the script is
    // loaded on entering; a failed load has already been reported when this helper returns.
    cinema->SetScriptName(name);
    cinema->SetMenuBackground(menuBackground);
    // The tag is what scene->getChildByTag(GameScene::kTag) looks for when a test needs the shell
    // of a scene.
    scene->addChild(cinema, 0, GameScene::kTag);
    director()->replaceScene(scene);
    step();
    return cinema;
  }
  int exitLines() const {
    // rfind with position 0 matches only at the start of the line, so this counts lines that begin
    // with the prefix, not lines that merely contain it.
    return int(std::count_if(m_trace.begin(), m_trace.end(),
                             [](const std::string& line) { return line.rfind("exit: ", 0) == 0; }));
  }
  int scriptLines() const {
    return int(std::count_if(m_trace.begin(), m_trace.end(), [](const std::string& line) {
      return line.rfind("script: ", 0) == 0;
    }));
  }
  static bool portraitsLoaded() {
    // One frame of the portrait atlas stands for the whole atlas being loaded.
    return kv::SpriteFrameCache::getInstance()->spriteFrameByName("role_0.png") != nullptr;
  }
};

TEST_F(ScriptSceneTest, ACinemaWhoseScriptDoesNotLoadSaysSoOnceAndLeavesForTheMainMenu) {
  addResource("data/script/damaged.bin", scriptBytes(ints({1, 0})));
  for (const char* name : {"missing.bin", "damaged.bin"}) {
    SCOPED_TRACE(name);
    // Both records are emptied for each name, otherwise the box and the exit line of "missing.bin"
    // would be counted again for "damaged.bin".
    kv::clearRecordedMessageBoxes();
    m_trace.clear();
    LogCapture log;
    CinemaScene* cinema = enterCinema(name);
    // Taken after entering and before the next frames, so that it is the cinema's own scene that
    // must have been replaced below.
    kv::Scene* scene = director()->getRunningScene();
    ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(kv::recordedMessageBoxes()[0].text, "script error!");
    ASSERT_NE(cinema->GetMapLayer(), nullptr);
    EXPECT_EQ(cinema->GetMapLayer()->GetUIRoot(), nullptr);
    step(2);
    EXPECT_NE(director()->getRunningScene(), scene);
    EXPECT_EQ(exitLines(), 1);
    EXPECT_NE(std::find(m_trace.begin(), m_trace.end(), "exit: main-menu"), m_trace.end());
    // Counted again after leaving: the frames between the failed load and the scene change must
    // not report the error a second time.
    EXPECT_EQ(kv::recordedMessageBoxes().size(), 1u);
  }
}

TEST_F(ScriptSceneTest, AMenuBackgroundThatDoesNotLoadShowsTheSeaAloneAndSaysNothing) {
  LogCapture log;
  CinemaScene* cinema = enterCinema("script_main7.bin", true);
  step(3);
  EXPECT_TRUE(kv::recordedMessageBoxes().empty());
  // The same failure without the background flag leaves within two frames; here the scene is still
  // running after three.
  EXPECT_EQ(director()->getRunningScene(), cinema->getParent());
  MapLayerHelper* layer = cinema->GetMapLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(layer->GetMapNode(), nullptr);
  EXPECT_EQ(layer->GetUIRoot(), nullptr);
  EXPECT_EQ(layer->GetBuyUnitMenu(), nullptr);
  EXPECT_TRUE(layer->GetEnemyForce().empty());
  EXPECT_TRUE(layer->GetMyForce().empty());
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_EQ(exitLines(), 0);
}

TEST_F(ScriptSceneTest, ACinemaStopsTheMusicShowsNoPauseButtonAndDropsThePortraitsOnLeaving) {
  addScript("c.bin", "delay frames=600\nend_to_chapter\n");
  auto* audio = kv::AudioEngine::getInstance()->getNullBackend();
  // Emptied before entering, so a StopMusic found below can only come from the cinema.
  audio->clearCalls();
  // A precondition: if the portraits were already loaded, finding them after entering would prove
  // nothing.
  ASSERT_FALSE(portraitsLoaded());
  CinemaScene* cinema = enterCinema("c.bin");
  EXPECT_TRUE(portraitsLoaded());
  const auto& calls = audio->calls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const kv::AudioCall& call) {
    return call.op == kv::AudioOp::StopMusic;
  }));
  // The button object does exist in a cinema; it is the icon on it that shows skip in place of
  // pause.
  ASSERT_NE(cinema->GetPauseButton(), nullptr);
  EXPECT_TRUE(cinema->GetPauseIcon()->isFrameDisplayed(
      kv::SpriteFrameCache::getInstance()->spriteFrameByName("bat_skip.png")));
  EXPECT_TRUE(cinema->IsShowingScript());
  EXPECT_EQ(cinema->GetStageID(), -1);
  ASSERT_NE(cinema->GetMapLayer(), nullptr);
  EXPECT_TRUE(cinema->GetMapLayer()->IsScriptMode());
  director()->replaceScene(kv::Scene::create());
  step(2);
  EXPECT_FALSE(portraitsLoaded());
  // The frames and the texture behind them live in two caches, and both have to be emptied on
  // leaving.
  EXPECT_EQ(kv::TextureCache::getInstance()->textureForKey("head.png"), nullptr);
}

TEST_F(ScriptSceneTest, TheSkipButtonLeavesByTheScriptsSkipType) {
  struct Row {
    const char* end;
    int skipType;
    const char* exit;  // nullptr: the button does nothing
  };
  const std::vector<Row> rows = {
      {"", 0, nullptr},
      {"end_to_battle", 1, nullptr},
      {"end_to_chapter", 2, "exit: chapter-map"},
      {"end_to_round", 3, "exit: round-map -1 no-save"},
      {"jump_to_script script=3", 4, nullptr},
      {"end_to_main_menu", 5, "exit: main-menu"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.skipType);
    // The ending command sits behind a 6000-frame delay and has not run when the button is
    // pressed. The skip type must therefore be known from the loaded script, not from what has
    // been executed.
    addScript("s.bin", std::string("delay frames=6000\n") + row.end + "\n");
    CinemaScene* cinema = enterCinema("s.bin");
    ASSERT_NE(cinema->GetMapLayer(), nullptr);
    EXPECT_EQ(cinema->GetMapLayer()->GetScriptSkipType(), row.skipType);
    m_trace.clear();
    kv::Scene* scene = director()->getRunningScene();
    cinema->GetPauseButton()->activate();
    step();
    // Types 2, 3 and 5 leave with one exit line. Types 0, 1 and 4 must write none and keep the
    // scene, although 1 and 4 do have an ending command.
    EXPECT_EQ(exitLines(), row.exit ? 1 : 0);
    if (row.exit) {
      EXPECT_EQ(LastExit(m_trace), row.exit);
      EXPECT_NE(director()->getRunningScene(), scene);
    } else {
      EXPECT_EQ(director()->getRunningScene(), scene);
    }
  }
}

TEST_F(ScriptSceneTest, ACinemaEndingInTheBattleStartsStageMinusOneInTheSameScene) {
  addScript("b.bin", "end_to_battle\n");
  CinemaScene* cinema = enterCinema("b.bin");
  kv::Scene* scene = director()->getRunningScene();
  step(2);
  EXPECT_EQ(director()->getRunningScene(), scene);
  // Fetched only after the steps, since the layer that played the script may have been replaced by
  // the battle's.
  MapLayerHelper* layer = cinema->GetMapLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsScriptMode());
  EXPECT_EQ(layer->GetStageID(), -1);
  EXPECT_FALSE(cinema->IsShowingScript());
  m_trace.clear();
  // The same button skipped the script a moment ago. In the battle it must neither leave the scene
  // nor swap the layer.
  cinema->GetPauseButton()->activate();
  step();
  EXPECT_EQ(exitLines(), 0);
  EXPECT_EQ(cinema->GetMapLayer(), layer);
}

TEST_F(ScriptSceneTest, CommandsAfterASceneEndStillRunAndTheSceneChangesAtTheFramesEnd) {
  MapLayerHelper* layer = play("end_to_chapter\nset_money coins=500\n");
  ASSERT_NE(layer, nullptr);
  kv::Scene* scene = director()->getRunningScene();
  // No frame has been stepped since play(), so the coins show that the queue went on past the
  // scene end at once. The exit line is already written too, while the scene itself is still the
  // old one.
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 500);
  EXPECT_EQ(director()->getRunningScene(), scene);
  EXPECT_EQ(exitLines(), 1);
  step();
  EXPECT_NE(director()->getRunningScene(), scene);
  EXPECT_NE(std::find(m_trace.begin(), m_trace.end(), "exit: chapter-map"), m_trace.end());
}

// The glides fail on a speed of 0 or below or on a unit that is not there, the assistant on a tag
// of -1. Each asks for a wait that nothing would ever end, so the script must not sleep on it.
TEST_F(ScriptSceneTest, WaitsThatCannotStartLetTheScriptGoOnAndEveryCommandRunsOnce) {
  MapLayerHelper* layer = play(
      "camera_glide x=5 y=5 speed=0\n"
      "camera_glide x=5 y=5 speed=-5\n"
      "camera_glide_unit unit=99 speed=200\n"
      "camera_glide_unit unit=99 speed=0\n"
      "camera_glide_unit unit=99 speed=-5\n"
      "assistant tag=-1 text=1001 wait=1\n"
      "set_money coins=9\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->IsWaiting());
  EXPECT_EQ(manager->GetQueueSize(), 0u);
  // Two glides to a tile, three to a unit, the assistant and set_money make 7 lines. The count is
  // repeated after five more frames, because a late resume would run a command again.
  EXPECT_EQ(scriptLines(), 7);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 9);
  step(5);
  EXPECT_EQ(scriptLines(), 7);
}

TEST_F(ScriptSceneTest, AGlideToWhereTheCameraIsResumesOnTheNextFrame) {
  MapLayerHelper* layer =
      play("camera_jump x=20 y=15\ncamera_glide x=20 y=15 speed=300\nset_money coins=3\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  ASSERT_NE(manager, nullptr);
  // The distance is zero, yet the glide still waits. It resumes through the next frame and not
  // inside its own command, as a delay of 0 does.
  EXPECT_TRUE(manager->IsWaiting());
  EXPECT_NE(GameData::GetInstance()->GetCoin(), 3);
  step();
  EXPECT_FALSE(manager->IsWaiting());
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 3);
}

TEST_F(ScriptSceneTest, LeavingAScriptThatWaitsLeavesNoManagerAlive) {
  const std::vector<std::string> waits = {
      "delay frames=600\n",
      "control_unit target=7\n",
      "assistant tag=3 text=1011 wait=1\n",
      "dialogue speaker=1001 message=1011 unit=-1 portrait=0 wait=1\n",
      "camera_jump x=5 y=5\ncamera_glide x=45 y=30 speed=10\n",
  };
  for (const std::string& wait : waits) {
    SCOPED_TRACE(wait);
    // The coins command behind the wait is the telltale: a balance of 77 would mean the script
    // went on after its scene was left.
    addScript("w.bin", wait + "set_money coins=77\n");
    CinemaScene* cinema = enterCinema("w.bin");
    ASSERT_NE(cinema->GetMapLayer(), nullptr);
    ASSERT_NE(cinema->GetMapLayer()->GetScriptManager(), nullptr);
    EXPECT_TRUE(cinema->GetMapLayer()->GetScriptManager()->IsWaiting());
    EXPECT_GE(ScriptManager::GetLiveCount(), 1);
    director()->replaceScene(kv::Scene::create());
    step(3);
    EXPECT_EQ(ScriptManager::GetLiveCount(), 0);
    // Longer than the longest delay above, 600 frames, so a timer that survived the scene would
    // have fired by now.
    step(700);
    EXPECT_NE(GameData::GetInstance()->GetCoin(), 77);
  }
}

size_t nodesBelow(const kv::Node* node) {
  // The node itself counts, so a leaf gives 1 and a parent with two leaves gives 3.
  size_t n = 1;
  for (const kv::Node* child : node->getChildren()) n += nodesBelow(child);
  return n;
}

TEST_F(ScriptSceneTest, ALoopingBackgroundJumpsToItselfWithoutGrowing) {
  addScript("script_main4.bin",
            "no_letterbox\nskip_disable\ndelay frames=3\njump_to_script script=9\n");
  addScript("script9.bin",
            "no_letterbox\nlabel_fade_in x=0.5 y=0.5 tag=5 frames=2 text=1001 font_text=0 "
            "font_size=20 width=0 height=0 red=255 green=255 blue=255\ndelay frames=4\n"
            "label_fade_out tag=5 frames=1\ndelay frames=2\njump_to_script script=9\n");
  CinemaScene* cinema = enterCinema("script_main4.bin", true);
  ASSERT_NE(cinema->GetMapLayer(), nullptr);
  EXPECT_FALSE(cinema->GetPauseButton()->isVisible());
  step(5);
  ASSERT_NE(cinema->GetMapLayer()->GetScriptManager(), nullptr);
  // The number in the jump command picks the file: script=9 loads "script9.bin".
  EXPECT_EQ(cinema->GetMapLayer()->GetScriptManager()->GetScriptName(), "script9.bin");
  // One pass of script9 takes 4 + 2 frames and the jump's own frame.
  size_t nodes = 0, textures = 0, frames = 0;
  for (int loop = 0; loop < 10; ++loop) {
    SCOPED_TRACE(loop);
    // Stepping exactly one period lands on the same point of the loop each time, which is what
    // makes the counts comparable. If the delays in script9 change, this number must change with
    // them.
    step(7);
    EXPECT_EQ(ScriptManager::GetLiveCount(), 1);
    ASSERT_NE(cinema->GetMapLayer(), nullptr);
    EXPECT_TRUE(cinema->GetMapLayer()->IsScriptMode());
    // The first pass only sets the baseline; the nine after it must match it exactly, so even one
    // node or texture left behind per jump fails the test.
    if (loop == 0) {
      nodes = nodesBelow(director()->getRunningScene());
      textures = kv::TextureCache::getInstance()->size();
      frames = kv::SpriteFrameCache::getInstance()->size();
      continue;
    }
    EXPECT_EQ(nodesBelow(director()->getRunningScene()), nodes);
    EXPECT_EQ(kv::TextureCache::getInstance()->size(), textures);
    EXPECT_EQ(kv::SpriteFrameCache::getInstance()->size(), frames);
  }
  EXPECT_TRUE(kv::recordedMessageBoxes().empty());
}

TEST_F(ScriptSceneTest, AnOpeningThatHidesTheSkipButtonGivesThePauseButtonBackToTheBattle) {
  std::string catalogue = sampleCatalogueSource();
  const std::string none = "\"pre_script\": \"\"";
  // Without a match, replace() would be called with npos and throw, so the test stops here
  // instead. Only the first empty pre_script in the catalogue is filled in.
  ASSERT_NE(catalogue.find(none), std::string::npos);
  catalogue.replace(catalogue.find(none), none.size(), "\"pre_script\": \"open.bin\"");
  loadCatalogue(catalogue);
  addScript("open.bin", "skip_disable\ndelay frames=10\nend_to_battle\n");
  kv::Scene* scene = GameScene::scene(1, 1, false);
  director()->replaceScene(scene);
  step();
  auto* game = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsShowingScript());
  EXPECT_FALSE(game->GetPauseButton()->isVisible());
  // Covers the 10-frame delay and leaves two frames for the change to the battle.
  step(12);
  EXPECT_FALSE(game->IsShowingScript());
  ASSERT_NE(game->GetMapLayer(), nullptr);
  EXPECT_FALSE(game->GetMapLayer()->IsScriptMode());
  // Two things must be undone: the hiding done by skip_disable, and the skip icon, which has to
  // become the pause icon again.
  EXPECT_TRUE(game->GetPauseButton()->isVisible());
  EXPECT_TRUE(game->GetPauseIcon()->isFrameDisplayed(
      kv::SpriteFrameCache::getInstance()->spriteFrameByName("bat_pause.png")));
}

TEST_F(ScriptSceneTest, AJumpInTheBattleSceneShowsTheNumberedScriptOnTheNextFrame) {
  std::string catalogue = sampleCatalogueSource();
  const std::string none = "\"pre_script\": \"\"";
  ASSERT_NE(catalogue.find(none), std::string::npos);
  catalogue.replace(catalogue.find(none), none.size(), "\"pre_script\": \"open.bin\"");
  loadCatalogue(catalogue);
  addScript("open.bin", "jump_to_script script=4\n");
  addScript("script4.bin", "delay frames=600\nend_to_battle\n");
  kv::Scene* scene = GameScene::scene(1, 1, false);
  director()->replaceScene(scene);
  step();
  auto* game = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
  ASSERT_NE(game, nullptr);
  // Kept only to compare addresses. The jump swaps the layer, so this pointer must not be followed
  // after the next step.
  MapLayerHelper* opening = game->GetMapLayer();
  ASSERT_NE(opening, nullptr);
  step();
  ASSERT_NE(game->GetMapLayer(), opening);
  ASSERT_NE(game->GetMapLayer()->GetScriptManager(), nullptr);
  // The jump builds a new layer with its own manager inside the same GameScene, so both have to be
  // fetched again through the game.
  EXPECT_EQ(game->GetMapLayer()->GetScriptManager()->GetScriptName(), "script4.bin");
  EXPECT_TRUE(game->IsShowingScript());
  EXPECT_FALSE(game->IsReturnToRoundMap());
  EXPECT_EQ(director()->getRunningScene(), scene);
}

}  // namespace
}  // namespace kv::test
