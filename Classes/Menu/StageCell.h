#pragma once
// One stage of free mode's list: a board "com_board9_fm_btn.png" of kBoardWidth × kBoardHeight with
// the stage's name (kFontTTFName 20, anchor (0, 0.5), at (20, the middle), shadow (1, −1)), three
// stars
// ("com_icon_star.png", star i white when i < the record's stars, grey (128, 128, 128) otherwise)
// and two "com_select_icon.png" markers shown only on the selected stage's cell.

#include <array>
#include <string>

#include "Base/Geometry.h"
#include "UI/TableView.h"

namespace kv {
class LabelTTF;
class Sprite;
}  // namespace kv

class StageCell : public kv::TableViewCell {
 public:
  static constexpr float kWidth = 320;
  static constexpr float kHeight = 70;
  static constexpr float kBoardWidth = 330;
  static constexpr float kBoardHeight = 52;
  static constexpr int kStarCount = 3;

  static StageCell* create();
  bool init() override;

  // Shows the stage: its name, `stars` lit (clamped to 0 … 3), the markers when selected.
  void SetStage(int stageId, const std::string& name, int stars, bool selected);
  int GetStageID() const { return m_stageId; }
  bool IsSelected() const { return m_selected; }
  int GetLitStars() const { return m_litStars; }

  kv::LabelTTF* GetNameLabel() const { return m_name; }
  const std::array<kv::Sprite*, kStarCount>& GetStars() const { return m_stars; }
  const std::array<kv::Sprite*, 2>& GetMarkers() const { return m_markers; }

 private:
  int m_stageId = -1;
  bool m_selected = false;
  int m_litStars = 0;
  kv::LabelTTF* m_name = nullptr;  // children
  std::array<kv::Sprite*, kStarCount> m_stars{};
  std::array<kv::Sprite*, 2> m_markers{};
};
