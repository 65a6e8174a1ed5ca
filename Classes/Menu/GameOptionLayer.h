#pragma once
// The options: music and effects volumes and, on the main menu's own options screen, resetting
// all progress and the credits.
//
// A dialog (UIBaseDialog, kWidth × kHeight, title text 2086) with one dark button (icon
// "com_icon_continue.png", kContinueTag). Built when it enters (once):
// - standalone (the whole scene, from the main menu): the picture "map/map_chapter_1.png" behind;
// - two sliders at the volumes SoundArchive holds, taking touches at −(the dialog's z order):
//   music at kMusicSliderAt on the board, effects kEffectsStep above it, each with its icon
//   ("com_icon_bgm_on/off.png", "com_icon_sfx_on/off.png": on while the volume is above 0);
// - standalone only: reset (red, 162 × 70, text 2089 at 24, kResetTag) and credits (dark, 162 ×
//   70, text 2088 at 24, kCreditsTag); a label wider than kMaxLabelWidth is scaled to fit.
// A slider's move sets its volume (SoundArchive::SetMusicVol / SetSFXVol) and the icons; the
// settings store is written only by continue.
//
// Presses (each clicks):
// - reset asks (title 2067, message 2110, one z above the dialog); OK gives new-game values
//   (GameData::Init), chapter −1, writes the save and remembers the reset;
// - credits opens the credits, passing on whether a reset was done;
// - continue writes both volumes to the settings store; standalone it opens the main menu, told
//   a save exists unless a reset was done; as an overlay it removes only the dialog.

#include "Dialog/UIBaseDialog.h"

namespace kv {
class ControlButton;
class ControlSlider;
class Scene;
class Sprite;
}  // namespace kv

class GameOptionLayer : public UIBaseDialog {
 public:
  static constexpr float kWidth = 664;
  static constexpr float kHeight = 513;
  static constexpr int kTitleText = 2086;
  static constexpr int kResetText = 2089;
  static constexpr int kCreditsText = 2088;
  static constexpr int kResetTitleText = 2067;
  static constexpr int kResetMessageText = 2110;
  static constexpr int kSceneZ = 130;
  enum ButtonTag { kResetTag = 0, kCreditsTag = 1, kContinueTag = 2 };
  // The music slider's centre on the board: right of the icons, above the reset and credits
  // buttons; the effects slider sits kEffectsStep above it, so both clear the title bar.
  static constexpr float kMusicSliderX = 390;
  static constexpr float kMusicSliderY = 255;
  static constexpr float kEffectsStep = 95;
  static constexpr float kIconX = 150;
  static constexpr float kLabelButtonWidth = 162;
  static constexpr float kLabelButtonHeight = 70;
  static constexpr float kMaxLabelWidth = 136.08f;  // 0.84 of the button

  // A scene holding a standalone options dialog at the visible origin, z kSceneZ.
  static kv::Scene* scene();
  static GameOptionLayer* create(bool standalone);
  using UIBaseDialog::init;
  bool init(bool standalone);
  void onEnter() override;

  void BtnCallback(kv::Ref* sender, uint32_t controlEvent) override;
  void menuCallback(kv::Ref* sender, uint32_t controlEvent);
  void resetConfirmCallback(kv::Node* result);
  void MusicValueChanged(kv::Ref* sender, uint32_t controlEvent);
  void SFXValueChanged(kv::Ref* sender, uint32_t controlEvent);
  void UpdateIcon();

  bool IsStandalone() const { return m_standalone; }
  bool IsResetDone() const { return m_resetDone; }
  kv::ControlSlider* GetMusicSlider() const { return m_musicSlider; }
  kv::ControlSlider* GetSfxSlider() const { return m_sfxSlider; }
  kv::Sprite* GetMusicIcon() const { return m_musicIcon; }
  kv::Sprite* GetSfxIcon() const { return m_sfxIcon; }
  kv::ControlButton* GetResetButton() const { return m_resetButton; }
  kv::ControlButton* GetCreditsButton() const { return m_creditsButton; }

 private:
  bool m_standalone = false;
  bool m_resetDone = false;
  bool m_decorated = false;
  kv::ControlSlider* m_musicSlider = nullptr;  // children of the board
  kv::ControlSlider* m_sfxSlider = nullptr;
  kv::Sprite* m_musicIcon = nullptr;
  kv::Sprite* m_sfxIcon = nullptr;
  kv::ControlButton* m_resetButton = nullptr;
  kv::ControlButton* m_creditsButton = nullptr;
};
