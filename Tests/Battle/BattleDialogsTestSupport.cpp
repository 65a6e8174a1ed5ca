/*
 * Drives the battle scene and its dialogs for tests. SetUp prepares texts, volumes and the trace
 * hook. A test then enters a scene, steps frames until the dialog it wants exists, and sends
 * touches to nodes at their current place in the world. Menus and buttons are looked up afresh in
 * the node tree on each call, and a lookup that finds nothing gives null, so callers assert on the
 * result.
 */
#include "BattleDialogsTestSupport.h"

#include <filesystem>

#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/BattleTrace.h"
#include "Battle/GameScene.h"
#include "Battle/UIPauseMenu.h"
#include "Battle/UIResultMenu.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameConfigData.h"
#include "Data/SaveFile.h"
#include "Data/TextData.h"
#include "FileContents.h"
#include "Input/TouchDispatcher.h"
#include "Kinds.h"
#include "UI/ControlButton.h"

namespace kv::test {

void BattleDialogsTest::SetUp() {
  DirectorTest::SetUp();
  // The settings store of this test's folder (the text table and the pause menu write it), the
  // launch volumes, and the dialogs' titles and lines, as the game loads them at launch.
  kv::UserDefault::getInstance()->reload();
  SoundArchive::GetInstance()->Init();
  // A fatal failure here skips the test body but not TearDown, which copes because clearing an
  // unset hook is harmless.
  ASSERT_TRUE(TextData::GetInstance()->LoadData(-1));
  GameScene::ClearBattleResult();
  SetBattleTraceHook([this](const std::string& line) { m_trace.push_back(line); });
}

void BattleDialogsTest::TearDown() {
  // The hook captures this fixture, so a trace line after its destruction would write into a dead
  // vector. Clearing it before the base tears down also keeps teardown lines out of m_trace.
  SetBattleTraceHook(nullptr);
  DirectorTest::TearDown();
}

GameScene* BattleDialogsTest::enterScene(int stage, int hardLevel, bool freeMode) {
  kv::Scene* scene = GameScene::scene(stage, hardLevel, freeMode);
  EXPECT_NE(scene, nullptr);
  if (!scene) return nullptr;
  if (director()->getRunningScene())
    director()->replaceScene(scene);
  else
    director()->runWithScene(scene);
  step();
  return dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
}

void BattleDialogsTest::useEmptyStage(const std::string& moreStageFields) {
  useMap(twoRouteMap());
  useStages(stage("[]", moreStageFields));
}

UIResultMenu* BattleDialogsTest::awaitResult(GameScene* game, int frames) {
  // The look comes before each step, so a dialog already open costs no frame, and the lookup after
  // the loop catches one that appears in the last frame.
  for (int i = 0; i < frames && !resultMenu(game); ++i) step();
  return resultMenu(game);
}

UIPauseMenu* BattleDialogsTest::pauseMenu(const GameScene* game) {
  return game ? dynamic_cast<UIPauseMenu*>(game->getChildByTag(GameScene::kPauseMenuTag)) : nullptr;
}

UIResultMenu* BattleDialogsTest::resultMenu(const GameScene* game) {
  if (!game) return nullptr;
  // Found by type among the direct children, unlike the pause menu, which has a tag.
  for (kv::Node* child : game->getChildren())
    if (auto* menu = dynamic_cast<UIResultMenu*>(child)) return menu;
  return nullptr;
}

kv::ControlButton* BattleDialogsTest::buttonOf(const UIBaseDialog* dialog, int tag) {
  if (!dialog) return nullptr;
  for (kv::ControlButton* button : dialog->GetButtons())
    if (button->getTag() == tag) return button;
  return nullptr;
}

kv::Vec2 BattleDialogsTest::centreOf(const kv::Node* node) {
  const kv::Size size = node->getContentSize();
  // The local centre goes through the node's transforms, so scrolling and scaling of its parents
  // count.
  return node->convertToWorldSpace(kv::Vec2(size.width / 2, size.height / 2));
}

void BattleDialogsTest::queueTap(const kv::Node* node) {
  EXPECT_NE(node, nullptr);
  if (!node) return;
  kv::TouchDispatcher* touches = kv::Director::getInstance()->getTouchDispatcher();
  const kv::Vec2 at = centreOf(node);
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, at);
  // Both phases carry touch id 1, so they belong to one finger. Nothing is delivered until the
  // caller steps a frame.
  touches->queueTouchEvent(kv::TouchPhase::Ended, 1, at);
}

void BattleDialogsTest::tap(const kv::Node* node) {
  EXPECT_NE(node, nullptr);
  if (!node) return;
  kv::TouchDispatcher* touches = kv::Director::getInstance()->getTouchDispatcher();
  // Taken once, before any frame: the node may move or be destroyed by the first step, and it is
  // not read again.
  const kv::Vec2 at = centreOf(node);
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, at);
  step();
  touches->queueTouchEvent(kv::TouchPhase::Ended, 1, at);
  step();
}

void BattleDialogsTest::drag(const kv::Vec2& from, const kv::Vec2& to) {
  kv::TouchDispatcher* touches = kv::Director::getInstance()->getTouchDispatcher();
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, from);
  step();
  // A single jump: from (100, 100) to (300, 100) the receiver sees one move of 200 points.
  touches->queueTouchEvent(kv::TouchPhase::Moved, 1, to);
  step();
  touches->queueTouchEvent(kv::TouchPhase::Ended, 1, to);
  step();
}

// Matches by file name, so sound numbers that share a file count together. The number must be a
// valid index of kSoundFiles.
int BattleDialogsTest::effectPlays(int sound) {
  int plays = 0;
  for (const kv::AudioCall& call :
       kv::AudioEngine::getInstance()->getNullBackend()->callsOf(kv::AudioOp::PlayEffect))
    plays += call.name == SoundArchive::kSoundFiles[size_t(sound)];
  return plays;
}

void BattleDialogsTest::clearAudio() {
  kv::AudioEngine::getInstance()->getNullBackend()->clearCalls();
}

void BattleDialogsTest::loadConfig(const std::string& json) {
  Warnings warnings;
  std::vector<uint8_t> file;
  try {
    file = findKind("config")->build(json, warnings);
  } catch (const std::exception& e) {
    // Leaves only this helper: the test goes on with the configuration it had.
    FAIL() << "the configuration source does not build: " << e.what();
  }
  ASSERT_TRUE(GameConfigData::GetInstance()->LoadFromBuffer(file));
}

std::string BattleDialogsTest::savePath() const { return m_dir / "savedata.bin"; }

bool BattleDialogsTest::readSaveFile(SaveImage& image) const {
  if (!std::filesystem::exists(savePath())) return false;
  std::string error;
  return parseSaveFile(readFileBytes(savePath()), image, error);
}

}  // namespace kv::test
