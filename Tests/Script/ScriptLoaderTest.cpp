// Loading a script into the manager's queue inside the map layer: what the loader itself does with
// the records (the queue, the skip type, the map, the letterbox, the tutorial ships), and what a
// script that does not load comes to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "LogCapture.h"
#include "Platform/MessageBox.h"
#include "Script/ScriptManager.h"
#include "ScriptEngineTestSupport.h"

namespace kv::test {
namespace {

// Adds nothing to ScriptTest but a suite name. Some tests load into a manager that has no layer,
// to see the loader's results alone, and the others enter a layer to see what reaches it.
class ScriptLoaderTest : public ScriptTest {};

// Each row loads into a new manager without a layer, so the values checked are what LoadData
// itself stored.
TEST_F(ScriptLoaderTest, RecordsBecomeTheQueueTheSkipTypeAndTheLayersSettings) {
  struct Row {
    const char* what;
    std::string source;
    std::vector<int> queued;
    int skipType;
    std::vector<int> tutorialShips;
    std::string map;
  };
  // A record that makes no command must still be read to its exact length, or the records behind
  // it are misread. The trailing delay, type 8, shows this: it is queued correctly after unknown
  // ids, which take no arguments, and after a jump that is not queued but whose number has to be
  // consumed.
  const std::vector<Row> rows = {
      {"nothing", "", {}, 0, {}, ""},
      {"unknown ids carry no arguments",
       "unknown id=48\nunknown id=-1\ndelay frames=30\n",
       {8},
       0,
       {},
       ""},
      {"the first scene end is queued, the last one reported",
       "end_to_round\nend_to_battle\n",
       {11},
       1,
       {},
       ""},
      {"a jump's number is read after the main menu",
       "end_to_main_menu\njump_to_script script=5\ndelay frames=30\n",
       {37, 8},
       4,
       {},
       ""},
      {"the second ship list replaces the first",
       "tutorial_ships ships=1,2,3\ntutorial_ships ships=4\n",
       {},
       0,
       {4},
       ""},
      {"the map, the letterbox flag and the ships make no command",
       "map file=small.tmx\nno_letterbox\ntutorial_ships ships=1\ndelay frames=1\n",
       {8},
       0,
       {1},
       "small.tmx"},
  };
  addResourceFile("map/small.tmx", KV_BATTLE_MAPS "/small.tmx");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    addScript("t.bin", row.source);
    // The RefPtr holds a reference of its own, so the manager lives until the end of the row.
    auto manager = kv::RefPtr<ScriptManager>(ScriptManager::create());
    ASSERT_TRUE(manager->LoadData("t.bin"));
    EXPECT_EQ(manager->GetQueuedTypes(), row.queued);
    EXPECT_EQ(manager->GetSkipType(), row.skipType);
    EXPECT_EQ(manager->GetTutorialShips(), row.tutorialShips);
    EXPECT_EQ(manager->GetMapFileName(), row.map);
  }
}

// The layer is entered for stage 1, yet a script that names no map must get the same map as stage
// -1. The empty queue must not end script mode either.
TEST_F(ScriptLoaderTest, AnEmptyScriptPlaysOnTheTutorialMapBetweenTheLetterboxBars) {
  MapLayerHelper* plain = enterBattle(-1);
  ASSERT_NE(plain, nullptr);
  // The size is copied out here because the next battle entered may replace this layer.
  const kv::Size tutorial = plain->GetMapTileCount();
  MapLayerHelper* layer = play("", 1);
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->getParent(), layer);
  EXPECT_EQ(manager->getZOrder(), 1000);
  EXPECT_TRUE(layer->IsScriptMode());
  EXPECT_EQ(layer->GetMapTileCount(), tutorial);
  EXPECT_EQ(layer->GetBattleState(), kBattleScript);
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_EQ(manager->GetQueueSize(), 0u);
  EXPECT_FALSE(manager->IsWaiting());
  kv::Node* top = layer->getChildByTag(MapLayerHelper::kLetterboxTopTag);
  kv::Node* bottom = layer->getChildByTag(MapLayerHelper::kLetterboxBottomTag);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(top->getZOrder(), 500);
  EXPECT_EQ(top->getContentSize(), kv::Size(director()->getVisibleSize().width, 50));
  EXPECT_EQ(bottom->getPosition(), kv::Vec2(0, 0));
  // The bar is 50 high and its position is its lower edge, so it ends flush with the top of the
  // view: at a height of 640 it sits at 590.
  EXPECT_EQ(top->getPosition().y + 50, director()->getVisibleSize().height);
  // With nothing in the script to remove them, the bars must still be there and fully opaque after
  // these steps.
  step(120);
  EXPECT_EQ(top->getOpacity(), 255);
  EXPECT_TRUE(kv::recordedMessageBoxes().empty());
}

TEST_F(ScriptLoaderTest, TheScriptsMapAndItsNoLetterboxAndShipsReachTheLayer) {
  addResourceFile("map/small.tmx", KV_BATTLE_MAPS "/small.tmx");
  MapLayerHelper* layer = play("map file=small.tmx\nno_letterbox\ntutorial_ships ships=1\n");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetMapTileCount(), kv::Size(20, 12));
  EXPECT_EQ(layer->getChildByTag(MapLayerHelper::kLetterboxTopTag), nullptr);
  EXPECT_TRUE(layer->IsTutorialShips());
}

// Every kind of failure must end the same way: one message box, no manager, script mode off, and
// the stage's own map with touches enabled.
TEST_F(ScriptLoaderTest, AScriptThatDoesNotLoadSaysSoOnceAndTheStagePlaysAsABattle) {
  // The smallest useful script: marker 0, a count of 1, then id 8 (delay) with 30 frames.
  std::vector<uint8_t> good = ints({0, 1, 8, 30});
  std::string flipped = scriptBytes(good);
  // Byte 12 is the low byte of the fourth int, so the delay turns from 30 into 31. That is still a
  // legal script, and only the trailer can give the change away.
  flipped[12] ^= 1;
  std::string truncated = scriptBytes(good);
  truncated.resize(truncated.size() - 1);
  struct Row {
    const char* what;
    std::string bytes;
  };
  // The rows built by scriptBytes carry a valid trailer, so the digest does not stop them and the
  // parser itself has to refuse them. A count of 2^31 - 1 ints would need about 8 GiB where the
  // body holds a single one, and multiplying it by 4 does not fit in 32 bits, so it has to be
  // checked against the bytes left before it is used.
  const std::vector<Row> rows = {
      {"missing", ""},
      {"marker 1", scriptBytes(ints({1, 0}))},
      {"a flipped body byte", flipped},
      {"truncated", truncated},
      {"a count of 2^31 - 1", scriptBytes(ints({0, 0x7fffffff, 8, 1}))},
      {"a ship list of 2^31 - 1", scriptBytes(ints({0, 1, 33, 0x7fffffff, 1}))},
      {"a picture's tag path of 2^31 - 1", scriptBytes(ints({0, 1, 18, 0x7fffffff, 1}))},
      {"a removal's tag path of 2^31 - 1", scriptBytes(ints({0, 1, 19, 0x7fffffff, 1}))},
      // id 4: unit, x, y, rotation, player, then the ship record's nine fields and its first list.
      {"a built ship's list of 2^31 - 1",
       scriptBytes(ints({0, 1, 4, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x7fffffff, 1}))},
  };
  MapLayerHelper* plain = enterBattle(1);
  ASSERT_NE(plain, nullptr);
  // The reference is the map stage 1 uses as a normal battle, not the tutorial map that an empty
  // script falls back to.
  const kv::Size stageMap = plain->GetMapTileCount();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // SetUp clears the recorded boxes only once, while each row expects exactly one of its own.
    kv::clearRecordedMessageBoxes();
    // Removes the file of the row before, so that a row with empty bytes really has no script to
    // find.
    std::remove((m_dir / "resources/data/script/bad.bin").c_str());
    if (!row.bytes.empty()) addResource("data/script/bad.bin", row.bytes);
    LogCapture log;
    MapLayerHelper* layer = playNamed("bad.bin", 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(kv::recordedMessageBoxes()[0].text, "script error!");
    EXPECT_EQ(kv::recordedMessageBoxes()[0].title, "Error");
    EXPECT_TRUE(log.contains("script: bad.bin"));
    EXPECT_EQ(layer->GetScriptManager(), nullptr);
    EXPECT_FALSE(layer->IsScriptMode());
    EXPECT_EQ(layer->GetMapTileCount(), stageMap);
    EXPECT_NE(layer->GetBattleState(), kBattleScript);
    EXPECT_TRUE(layer->isTouchEnabled());
    // Later frames must not report the same failure again.
    step(2);
    EXPECT_EQ(kv::recordedMessageBoxes().size(), 1u);
  }
}

// The name fills all 32 bytes of its field and the trailer follows directly, so a reader that
// looked for a NUL would run on into the trailer's bytes.
TEST_F(ScriptLoaderTest, AFullTextFieldWithoutItsNulGivesAllThirtyTwoCharacters) {
  std::vector<uint8_t> body = ints({0, 1, 17});
  const std::string name(32, 'm');
  body.insert(body.end(), name.begin(), name.end());
  addResource("data/script/t.bin", scriptBytes(body));
  auto manager = kv::RefPtr<ScriptManager>(ScriptManager::create());
  ASSERT_TRUE(manager->LoadData("t.bin"));
  EXPECT_EQ(manager->GetMapFileName(), name);
}

// Only b.bin's delay is queued at the end, while the ship list and skip type 2 from a.bin survive
// because b.bin sets neither. A manager that is reused therefore carries such settings over from
// one script to the next.
TEST_F(ScriptLoaderTest, LoadingAgainClearsOnlyTheQueue) {
  addScript("a.bin", "tutorial_ships ships=7\nend_to_chapter\ndelay frames=5\n");
  addScript("b.bin", "delay frames=9\n");
  auto manager = kv::RefPtr<ScriptManager>(ScriptManager::create());
  ASSERT_TRUE(manager->LoadData("a.bin"));
  ASSERT_TRUE(manager->LoadData("b.bin"));
  EXPECT_EQ(manager->GetQueuedTypes(), std::vector<int>{8});
  EXPECT_EQ(manager->GetTutorialShips(), std::vector<int>{7});
  EXPECT_EQ(manager->GetSkipType(), 2);
}

}  // namespace
}  // namespace kv::test
