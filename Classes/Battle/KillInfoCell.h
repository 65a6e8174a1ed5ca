#pragma once
// One ship type of the service record's kill list, as a table cell (120 × 180 of content): the
// type's picture (its image name + ".png" from the sprite atlases) in the middle, the type's kill
// score ("1200 PTS") at the top and the kills ("x 4") at the bottom, in "fonts/Impact.ttf" 20.
// A new cell reads "0 PTS" and "X 0" until it is filled. A type the catalogue lacks shows no
// picture; counts and scores below 0 show as 0.

#include "UI/TableView.h"

namespace kv {
class LabelTTF;
class Sprite;
}  // namespace kv

class KillInfoCell : public kv::TableViewCell {
 public:
  static constexpr float kWidth = 120;
  static constexpr float kHeight = 180;

  static KillInfoCell* create();
  bool init() override;

  // Shows that type's kills and score, replacing what the cell showed.
  void SetData(int typeId, int killCount, int killScore);

  int GetTypeId() const { return m_typeId; }
  kv::Sprite* GetPicture() const { return m_picture; }
  kv::LabelTTF* GetScoreLabel() const { return m_scoreLabel; }
  kv::LabelTTF* GetKillLabel() const { return m_killLabel; }

 private:
  int m_typeId = 0;
  kv::Sprite* m_picture = nullptr;  // children; no picture for an unknown type
  kv::LabelTTF* m_scoreLabel = nullptr;
  kv::LabelTTF* m_killLabel = nullptr;
};
