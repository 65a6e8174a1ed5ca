/*
 * Prepares the menu suites and drives their screens with simulated touches. Set-up lets the battle
 * fixture go first, then loads the settings and the sound archive, and collects trace lines in
 * m_trace until tear-down. A touch is queued in the engine's dispatcher and followed by a stepped
 * frame, so the screen has handled it before the next one comes. Sounds are checked through the
 * calls recorded by the null audio backend.
 */
#include "MenuTestSupport.h"

#include <filesystem>

#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/BattleTrace.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Dialog/UIBaseDialog.h"
#include "Input/TouchDispatcher.h"
#include "UI/ControlButton.h"

namespace kv::test {

void MenuTest::SetUp() {
  BattleTest::SetUp();
  // Must come before SoundArchive's Init, which takes the launch volumes from this store.
  kv::UserDefault::getInstance()->reload();
  SoundArchive::GetInstance()->Init();
  SetBattleTraceHook([this](const std::string& line) { m_trace.push_back(line); });
}

void MenuTest::TearDown() {
  // The hook captures this fixture, so it goes before the base class takes things down.
  SetBattleTraceHook(nullptr);
  BattleTest::TearDown();
}

kv::Scene* MenuTest::enter(kv::Scene* scene) {
  // replaceScene needs a running scene to replace; the first scene of a test has to be started
  // with runWithScene.
  if (director()->getRunningScene())
    director()->replaceScene(scene);
  else
    director()->runWithScene(scene);
  step();
  return scene;
}

kv::ControlButton* MenuTest::buttonOf(const UIBaseDialog* dialog, int tag) {
  if (!dialog) return nullptr;
  for (kv::ControlButton* button : dialog->GetButtons())
    if (button->getTag() == tag) return button;
  return nullptr;
}

kv::Vec2 MenuTest::centreOf(const kv::Node* node) {
  const kv::Size size = node->getContentSize();
  return node->convertToWorldSpace(kv::Vec2(size.width / 2, size.height / 2));
}

void MenuTest::tapAt(const kv::Vec2& at) {
  kv::TouchDispatcher* touches = kv::Director::getInstance()->getTouchDispatcher();
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, at);
  step();
  touches->queueTouchEvent(kv::TouchPhase::Ended, 1, at);
  step();
}

void MenuTest::tap(const kv::Node* node) {
  EXPECT_NE(node, nullptr);
  if (node) tapAt(centreOf(node));
}

void MenuTest::drag(const kv::Vec2& from, const std::vector<kv::Vec2>& moves) {
  kv::TouchDispatcher* touches = kv::Director::getInstance()->getTouchDispatcher();
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, from);
  step();
  // Remembers the last point, so with no moves the finger lifts where it went down.
  kv::Vec2 at = from;
  for (const kv::Vec2& move : moves) {
    at = move;
    touches->queueTouchEvent(kv::TouchPhase::Moved, 1, at);
    step();
  }
  touches->queueTouchEvent(kv::TouchPhase::Ended, 1, at);
  step();
}

int MenuTest::effectPlays(int sound) {
  // Counts by file name; sound must be a valid index into kSoundFiles.
  int plays = 0;
  for (const kv::AudioCall& call :
       kv::AudioEngine::getInstance()->getNullBackend()->callsOf(kv::AudioOp::PlayEffect))
    plays += call.name == SoundArchive::kSoundFiles[size_t(sound)];
  return plays;
}

void MenuTest::clearAudio() { kv::AudioEngine::getInstance()->getNullBackend()->clearCalls(); }

bool MenuTest::saveExists() const { return std::filesystem::exists(m_dir / "savedata.bin"); }

}  // namespace kv::test
