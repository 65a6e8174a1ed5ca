#pragma once
// The battle's pause menu: a dialog (400 × 480, title text 2072) over a dimmed screen with
// restart (red, tag 0), continue (yellow, tag 1) and quit (dark, tag 2), and a slider each for
// the music and the effects volume with an icon that shows whether that volume is above 0.
//
// The battle scene (GameScene::OpenPauseMenu) adds it as its child and pauses the map; the menu
// acts on that scene and reaches the battle through it. Built when it enters (once): the dim
// layer (black, opacity 128), the sliders at the volumes SoundArchive holds, taking touches at
// the dialog's priority, and the board's pop-in (scale 0.8 → 1.05 → 1, opacity 160 → 255 over
// 0.25 s).
//
// Presses (each clicks):
// - Restart: asks first (a confirm dialog, title 2075, message 2112, over this menu, which
//   hides); OK restarts the battle (GameScene::GameRestart) and the menu goes, cancel shows the
//   menu again. A tutorial stage (id below 0) restarts at once.
// - Continue: resumes the map and the menu goes.
// - Quit: asks first (title 2074, message 2111); OK leaves for free mode after a free-mode battle,
//   else for the round map on the round the campaign was last on, and writes the save; cancel
//   shows the menu again. A tutorial stage quits at once, the same way.
// A slider's move sets its volume (SoundArchive) and the icons. The volumes are written to the
// settings store when the menu leaves the scene, however it closes.

#include "Dialog/UIBaseDialog.h"

namespace kv {
class ControlSlider;
class Sprite;
}  // namespace kv
class GameScene;

class UIPauseMenu : public UIBaseDialog {
 public:
  static constexpr float kWidth = 400;
  static constexpr float kHeight = 480;
  enum ButtonTag { kRestartTag = 0, kContinueTag = 1, kQuitTag = 2 };

  static UIPauseMenu* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void BtnCallback(kv::Ref* sender, uint32_t controlEvent) override;
  // The confirm dialogs' receivers: a node of tag 0 confirms, any other cancels.
  void restartConfirmCallback(kv::Node* result);
  void quitConfirmCallback(kv::Node* result);
  void MusicValueChanged(kv::Ref* sender, uint32_t controlEvent);
  void SFXValueChanged(kv::Ref* sender, uint32_t controlEvent);
  // The icons follow the volumes: "on" above 0, "off" at 0.
  void UpdateIcon();

  kv::ControlSlider* GetMusicSlider() const { return m_musicSlider; }
  kv::ControlSlider* GetSfxSlider() const { return m_sfxSlider; }
  kv::Sprite* GetMusicIcon() const { return m_musicIcon; }
  kv::Sprite* GetSfxIcon() const { return m_sfxIcon; }

 private:
  GameScene* BattleScene() const;
  bool IsTutorialStage() const;
  // A confirm dialog over this menu, which hides until the answer comes.
  void Ask(int titleText, int messageText, kv::SEL_CallFuncN receiver);
  void Restart();
  void Quit();

  bool m_decorated = false;
  kv::ControlSlider* m_musicSlider = nullptr;  // children of the board
  kv::ControlSlider* m_sfxSlider = nullptr;
  kv::Sprite* m_musicIcon = nullptr;
  kv::Sprite* m_sfxIcon = nullptr;
};
