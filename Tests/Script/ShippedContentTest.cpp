// The sample game's shipped scripts, played headless from their start to the scene they end in;
// the tutorial's player actions answered by touches at what each request names; the menu
// backgrounds looping without growing.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Battle/BuyUnitButton.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Input/TouchDispatcher.h"
#include "Kinds.h"
#include "Script/CinemaScene.h"
#include "Script/ScriptManager.h"
#include "ScriptEngineTestSupport.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

size_t NodesBelow(const kv::Node* node) {
  size_t count = 1;
  for (const kv::Node* child : node->getChildren())
    if (child) count += NodesBelow(child);
  return count;
}

kv::Vec2 CentreOf(const kv::Node* node) {
  const kv::Size size = node->getContentSize();
  return node->convertToWorldSpace(kv::Vec2(size.width / 2, size.height / 2));
}

class ShippedContentTest : public ScriptTest {
 protected:
  // A scene holding the shell, run in place of the running scene and entered.
  template <class Shell>
  Shell* enter(Shell* shell) {
    kv::Scene* scene = kv::Scene::create();
    scene->addChild(shell, 0, GameScene::kTag);
    director()->replaceScene(scene);
    step();
    return shell;
  }
  CinemaScene* enterCinema(const std::string& name, bool menuBackground = false) {
    CinemaScene* cinema = CinemaScene::create();
    cinema->SetScriptName(name);
    cinema->SetMenuBackground(menuBackground);
    return enter(cinema);
  }
  bool traced(const std::string& line) const {
    return std::find(m_trace.begin(), m_trace.end(), line) != m_trace.end();
  }

  // Where a touch answers the layer's pending player action; false when nothing is pending or
  // what it names is not on the screen.
  static bool RequestedPoint(MapLayerHelper* layer, kv::Vec2* point) {
    ScriptManager* manager = layer->GetScriptManager();
    if (!manager) return false;
    const ScriptControlManager& control = manager->GetControl();
    kv::Node* map = layer->GetMapNode();
    switch (control.controlType) {
      case 1: {
        BuyUnitButton* button = layer->GetBuyUnitMenu()
                                    ? layer->GetBuyUnitMenu()->GetButton(control.targetId)
                                    : nullptr;
        if (!button) return false;
        *point = CentreOf(button);
        return true;
      }
      case 2:
        *point = map->convertToWorldSpace(layer->TilePositionFromCood(control.targetTile));
        return true;
      case 3: {
        Vehicle* unit = layer->GetUnitByID(control.targetId);
        if (!unit) return false;
        *point = map->convertToWorldSpace(unit->getPosition());
        return true;
      }
      case 4: {
        UIUnitMenu* menu = UIUnitMenu::GetMenu(layer);
        if (!menu) return false;
        if (control.targetId < 0) {
          *point = CentreOf(menu->GetCancelButton());
          return true;
        }
        for (UnitMenuButton* button : menu->GetButtons())
          if (button->getTag() == control.targetId) {
            *point = CentreOf(button);
            return true;
          }
        return false;
      }
      default: return false;
    }
  }

  // Steps until `done` holds or `frames` have passed, answering every pending player action by
  // a tap (down and up) at what it names; the frames it took, −1 when `done` never held.
  int playUntil(GameScene* shell, const std::function<bool()>& done, int frames) {
    for (int frame = 1; frame <= frames; ++frame) {
      MapLayerHelper* layer = shell->GetMapLayer();
      kv::Vec2 point;
      if (layer && RequestedPoint(layer, &point)) {
        auto* touches = director()->getTouchDispatcher();
        touches->queueTouchEvent(kv::TouchPhase::Began, 1, point);
        touches->queueTouchEvent(kv::TouchPhase::Ended, 1, point);
      }
      step();
      if (done()) return frame;
    }
    return -1;
  }
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The same word, or the same name with a number of the same float value ("y=0.8" is written
// back as "y=0.800000012").
bool SameArgument(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const size_t ea = a.find('='), eb = b.find('=');
  if (ea == std::string::npos || eb == std::string::npos || a.substr(0, ea) != b.substr(0, eb))
    return false;
  char* endA = nullptr;
  char* endB = nullptr;
  const float va = std::strtof(a.c_str() + ea + 1, &endA);
  const float vb = std::strtof(b.c_str() + eb + 1, &endB);
  return *endA == 0 && *endB == 0 && endA != a.c_str() + ea + 1 && va == vb;
}

// The command lines of a source: comments and blank lines left out.
std::vector<std::string> CommandLines(const std::string& source) {
  std::istringstream in(source);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    if (!Words(line).empty()) lines.push_back(line);
  }
  return lines;
}

TEST(ShippedScriptSourcesTest, EachDumpsBackToItsSourcesCommandsAndBuildsTheSameBytesAgain) {
  std::vector<std::filesystem::path> sources;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(KV_SOURCE_DIR "/Content/data/script"))
    if (entry.path().extension() == ".txt") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  ASSERT_GE(sources.size(), 10u);
  for (const std::filesystem::path& path : sources) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    Warnings warnings;
    const std::vector<uint8_t> built = buildScript(text.str(), warnings);
    EXPECT_TRUE(warnings.empty());
    const std::string dumped = dumpScript(built);
    EXPECT_EQ(buildScript(dumped, warnings), built);
    // The dump is the canonical form: every command of the source in order, every argument the
    // source gave as it gave it, and the ones it left out at their defaults.
    const std::vector<std::string> want = CommandLines(text.str());
    const std::vector<std::string> got = CommandLines(dumped);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const std::vector<std::string> dumpedWords = Words(got[i]);
      for (const std::string& word : Words(want[i]))
        EXPECT_TRUE(std::any_of(dumpedWords.begin(), dumpedWords.end(),
                                [&](const std::string& w) { return SameArgument(w, word); }))
            << word << " in " << got[i];
    }
  }
}

TEST_F(ShippedContentTest, EachCutSceneIsPlayedToTheSceneItEndsIn) {
  struct Row {
    const char* script;
    const char* shell;  // "cinema", or the battle scene of that stage after its battle
    int stage;
    const char* exit;  // the trace line of the scene it ends in
    int frames;        // the most it may take
  };
  const std::vector<Row> rows = {
      {"script1.bin", "cinema", -1, "exit: chapter-map", 6000},
      {"script_end.bin", "cinema", -1, "exit: main-menu", 3000},
      {"script_stage3_end.bin", "battle", 3, "exit: round-map 3 no-save", 3000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    m_trace.clear();
    GameScene* shell = nullptr;
    if (std::string(row.shell) == "cinema") {
      shell = enterCinema(row.script);
    } else {
      shell = enter(GameScene::create(row.stage, 1, false));
      shell->SetRoundArgument(row.stage);
      shell->ToCinemaShow(true, row.script);
    }
    ASSERT_NE(shell->GetMapLayer(), nullptr);
    ASSERT_TRUE(shell->GetMapLayer()->IsScriptMode());
    const int took = playUntil(
        shell, [&] { return traced(row.exit); }, row.frames);
    EXPECT_GT(took, 0) << "never reached " << row.exit;
    std::printf("%s: %d frames\n", row.script, took);
    EXPECT_EQ(std::count_if(m_trace.begin(), m_trace.end(),
                            [](const std::string& l) { return l.rfind("exit: ", 0) == 0; }),
              1);
    step(2);
  }
}

// The first campaign stage opens with the tutorial: entering its battle plays the script first.
TEST_F(ShippedContentTest, TheTutorialIsAnsweredByTouchesAndEndsInTheBattle) {
  GameScene* shell = enter(GameScene::create(0, 1, false));
  ASSERT_TRUE(shell->GetMapLayer()->IsScriptMode());
  std::vector<int> answered;  // the control types, in the order the script asked for them
  int pending = 0;
  const int took = playUntil(
      shell,
      [&] {
        MapLayerHelper* layer = shell->GetMapLayer();
        if (!layer) return false;
        const int now =
            layer->GetScriptManager() ? layer->GetScriptManager()->GetControl().controlType : 0;
        if (pending != 0 && now != pending) answered.push_back(pending);
        pending = now;
        return !layer->IsScriptMode();
      },
      8000);
  ASSERT_GT(took, 0) << "the tutorial did not reach the battle; it waits on control type "
                     << pending;
  EXPECT_EQ(answered, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(shell->IsShowingScript());
  EXPECT_EQ(shell->GetMapLayer()->GetStageID(), 0);
}

TEST_F(ShippedContentTest, AMenuBackgroundLoopsTenTimesWithoutGrowing) {
  for (const char* background : {"script_main0.bin", "script_main1.bin", "script_main2.bin"}) {
    SCOPED_TRACE(background);
    CinemaScene* cinema = enterCinema(background, true);
    struct Counts {
      size_t nodes, textures, frames;
      bool operator==(const Counts& o) const {
        return nodes == o.nodes && textures == o.textures && frames == o.frames;
      }
    };
    std::vector<Counts> loops;
    MapLayerHelper* layer = cinema->GetMapLayer();
    for (int frame = 0; frame < 12 * 600 && loops.size() < 11; ++frame) {
      step();
      if (cinema->GetMapLayer() != layer) {
        layer = cinema->GetMapLayer();
        step();  // the new loop has entered and run its first commands
        loops.push_back({NodesBelow(director()->getRunningScene()),
                         kv::TextureCache::getInstance()->size(),
                         kv::SpriteFrameCache::getInstance()->size()});
      }
    }
    ASSERT_EQ(loops.size(), 11u) << "the background did not loop";
    // The first entry is the background's own script; the loop starts with the second.
    for (size_t i = 2; i < loops.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(loops[i].nodes, loops[1].nodes);
      EXPECT_EQ(loops[i].textures, loops[1].textures);
      EXPECT_EQ(loops[i].frames, loops[1].frames);
    }
    EXPECT_FALSE(cinema->GetPauseButton() && cinema->GetPauseButton()->isVisible());
    director()->replaceScene(kv::Scene::create());
    step(2);
  }
  EXPECT_EQ(ScriptManager::GetLiveCount(), 0);
}

}  // namespace
}  // namespace kv::test
