#pragma once
// The stage information dialog a battle pot opens: the stage's map preview, name and
// description, the medals of its campaign record, the difficulty button and "to battle".
//
// g_hardLevel is the difficulty of the next campaign battle (0 easy, 1 normal, 2 hard), 1 at
// launch, kept while the process runs and never saved. The difficulty button (tag 2, only for a
// pot whose target is a stage, id ≥ 0) cycles it 0 → 1 → 2 → 0 and shows its icon; "to battle"
// (tag 1) stops the music and opens GameScene(stage, g_hardLevel, outside free mode); close
// bounces the board to 1.1 in 0.1 s, shrinks it to 0 in 0.3 s and removes the dialog. Every press
// plays the click.
//
// Medals: none without a star; with one, the best difficulty's medal from the record's level
// (clamped to 0–2); the three-star medal with three stars.

#include <string>

#include "Data/StoryData.h"
#include "Dialog/UIBaseDialog.h"

namespace kv {
class Menu;
class MenuItem;
class Sprite;
}  // namespace kv
struct StageSaveData;

class UIWorldMapInfo : public UIBaseDialog {
 public:
  static int g_hardLevel;
  static constexpr int kBattleTag = 1;
  static constexpr int kDifficultyTag = 2;
  static constexpr float kWidth = 780;
  static constexpr float kHeight = 450;

  static UIWorldMapInfo* create(const MapPotData& pot);
  bool init(const MapPotData& pot);
  void onEnter() override;
  void BtnCallback(kv::Ref* sender, uint32_t controlEvent) override;
  void CloseCallback(kv::Ref* sender);

  static const char* DifficultyIcon(int level);
  struct Medals {
    std::string difficulty;  // "" for none
    bool threeStars = false;
  };
  static Medals MedalsFor(const StageSaveData* record);

  kv::Sprite* GetDifficultyIcon() const { return m_difficultyIcon; }
  const Medals& GetMedals() const { return m_medals; }
  kv::MenuItem* GetCloseButton() const { return m_close; }
  bool IsClosing() const { return m_closing; }

 private:
  void BuildContent();
  void RemoveSelf();

  MapPotData m_pot;
  bool m_built = false;
  bool m_closing = false;
  Medals m_medals;
  kv::Sprite* m_difficultyIcon = nullptr;  // on the difficulty button
  kv::MenuItem* m_close = nullptr;
};
