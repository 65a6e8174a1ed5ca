#pragma once
// What the suites of the battle's dialogs share: the text table and the settings store of the
// test's folder at the launch volumes, the battle scene (GameScene) run on a stage,
// touches through the engine's dispatcher on a node's centre, the buttons of a dialog by tag, the
// sound effects played, the save file read back, and the trace lines.
//
//   class PauseTest : public kv::test::BattleDialogsTest {};
//   TEST_F(PauseTest, ContinueResumes) {
//     GameScene* game = enterScene(1);
//     tap(game->GetPauseButton());
//     tap(buttonOf(pauseMenu(game), UIPauseMenu::kContinueTag));
//   }

#include <string>
#include <vector>

#include "DirectorTestSupport.h"

struct SaveImage;
class GameScene;
class UIBaseDialog;
class UIPauseMenu;
class UIResultMenu;
namespace kv {
class ControlButton;
class Node;
struct Vec2;
}  // namespace kv

namespace kv::test {

class BattleDialogsTest : public DirectorTest {
 protected:
  BattleDialogsTest() = default;
  BattleDialogsTest(int viewWidth, int viewHeight) : DirectorTest(viewWidth, viewHeight) {}
  void SetUp() override;
  void TearDown() override;

  // The battle scene run in place of the running one and entered (one frame).
  GameScene* enterScene(int stage, int hardLevel = 1, bool freeMode = false);
  // The small battle most result cases play: the director's two-route map and a stage without
  // waves, which the director wins by itself after its wait and countdown.
  void useEmptyStage(const std::string& moreStageFields = "");
  // Steps until the battle scene's result dialog is there; nullptr when it never came.
  UIResultMenu* awaitResult(GameScene* game, int frames = 3000);

  static UIPauseMenu* pauseMenu(const GameScene* game);
  static UIResultMenu* resultMenu(const GameScene* game);
  static kv::ControlButton* buttonOf(const UIBaseDialog* dialog, int tag);
  // The centre of a node in world points.
  static kv::Vec2 centreOf(const kv::Node* node);
  // Began and ended on the node's centre, each in a frame of its own (two frames); the same queued
  // before one frame (queueTap) for the same-frame rows.
  static void tap(const kv::Node* node);
  static void queueTap(const kv::Node* node);
  // A finger put down at `from`, moved to `to` and lifted, a frame each.
  static void drag(const kv::Vec2& from, const kv::Vec2& to);

  // Effects played since the null backend's calls were last cleared, by sound number.
  static int effectPlays(int sound);
  static void clearAudio();

  // Replaces the configuration with one built from its source (the content tool's JSON form);
  // a source that does not build fails the test.
  static void loadConfig(const std::string& json);

  // The save file as it is on disk, parsed; false when there is none or it does not parse.
  bool readSaveFile(SaveImage& image) const;
  std::string savePath() const;

  // BattleTrace lines since the test began.
  std::vector<std::string> m_trace;
};

}  // namespace kv::test
