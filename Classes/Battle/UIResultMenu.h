#pragma once
// The result of a battle: a dialog (default size) over a dimmed screen, which the battle scene
// adds at the end of a battle (GameScene::GameResultShow) while the map stays paused behind it.
//
// Victory (title 2070): one to three stars by the base's hit points (StarsForBaseHp) pop in one
// after the other (star i waits i × 0.3 s, grows to 1.2 over 0.3 s, sounds 23, 24, 25, settles
// over 0.1 s); the buttons, disabled until then, are enabled when the last star has settled. The
// medals (MedalsFor) pop in after the stars with sound 25. The stage is recorded in the save
// (stars and hard level; a campaign battle also updates the star total and the stage's
// free-mode record), the ace bonus (AceBonus) is paid in experience and shown, and the save is
// written.
// Defeat (title 2071): a hint (texts 2107-2109, chosen by the game's generator), the buttons
// enabled at once, the save written.
// Either way the sound effects playing are stopped first. Building happens once, when the dialog
// first enters, so a result writes the save once.
//
// Buttons (each clicks): restart (red, tag 1) starts the battle anew (GameScene::GameRestart, the
// round argument set to the stage) and the dialog goes; continue after a victory / quit after a
// defeat (dark, tag 0) leaves for free mode after a free-mode battle; after a campaign victory on
// a stage with a closing script the music stops, the dialog goes and the scene plays the script
// (GameScene::ToCinemaShow(true, name), the round argument set to the stage); otherwise it leaves
// for the round map on this stage. Away from a battle scene (a dialog on a plain scene) restart
// only removes the dialog and continue takes the exits.
//
// Free mode, and the ships whose ace levels pay the bonus, are those of the live battle layer
// (MapLayerHelper::Peek) when the dialog is made and enters; without one the battle counts as a
// campaign battle without ships.

#include <string>
#include <vector>

#include "Dialog/UIBaseDialog.h"

namespace kv {
class LabelTTF;
class Sprite;
}  // namespace kv
struct StageSaveData;
class Vehicle;

class UIResultMenu : public UIBaseDialog {
 public:
  enum ButtonTag { kLeaveTag = 0, kRestartTag = 1 };
  static constexpr float kPopDelay = 0.3f;  // seconds between one pop and the next

  static UIResultMenu* create(bool win, int baseHp, int stage, int hardLevel);
  using UIBaseDialog::init;
  bool init(bool win, int baseHp, int stage, int hardLevel);
  void onEnter() override;
  void BtnCallback(kv::Ref* sender, uint32_t controlEvent) override;

  void SoundCallBack1();
  void SoundCallBack2();
  void SoundCallBack3();
  // A star has settled; the last one enables the buttons.
  void EnableCallBack();

  // 1 up to 10 hit points (also 0 and below), 2 from 11 to 19, 3 from 20.
  static int StarsForBaseHp(int baseHp);
  // The medals a win earns against the stage's record as it was before this result; none without
  // a record. A difficulty medal ("com_medal_easy_0.png", "…medium_0…", "…hard_0…" by the hard
  // level) for the first win or a harder level than the record's; the three-star medal for the
  // first three-star win.
  struct Medals {
    std::string difficulty;  // "" for none
    bool threeStars = false;
  };
  static Medals MedalsFor(const StageSaveData* record, int hardLevel, int stars);
  // The experience the ships' ace levels pay: per ship of ace level 1-3 the configuration's amount
  // for that level, summed, scaled by the easy (hard level 0) or hard (2) rate with the fraction
  // dropped, and held to 0..INT_MAX.
  static int AceBonus(const std::vector<Vehicle*>& ships, int hardLevel);

  bool IsWin() const { return m_win; }
  int GetStars() const { return m_stars; }
  bool IsFreeMode() const { return m_freeMode; }
  const std::vector<kv::Sprite*>& GetStarSprites() const { return m_starSprites; }
  kv::Sprite* GetDifficultyMedal() const { return m_difficultyMedal; }
  kv::Sprite* GetThreeStarMedal() const { return m_threeStarMedal; }
  int GetAceBonus() const { return m_aceBonus; }
  kv::LabelTTF* GetAceLabel() const { return m_aceLabel; }
  kv::LabelTTF* GetHintLabel() const { return m_hintLabel; }

 private:
  void BuildVictory();
  void BuildDefeat();
  void AddMedals(const Medals& medals);
  // Scale 0 → 1.2 over 0.3 s after `delay`, the sound, then 1 over 0.1 s, then `settled`.
  void Pop(kv::Sprite* sprite, float delay, kv::SEL_CallFunc sound, kv::SEL_CallFunc settled);
  void RecordResult();

  bool m_win = false;
  int m_baseHp = 0;
  int m_stage = 0;
  int m_hardLevel = 1;
  int m_stars = 1;
  bool m_freeMode = false;
  bool m_built = false;
  int m_settledStars = 0;
  int m_aceBonus = 0;
  std::vector<kv::Sprite*> m_starSprites;  // children of the board
  kv::Sprite* m_difficultyMedal = nullptr;
  kv::Sprite* m_threeStarMedal = nullptr;
  kv::LabelTTF* m_aceLabel = nullptr;
  kv::LabelTTF* m_hintLabel = nullptr;
};
