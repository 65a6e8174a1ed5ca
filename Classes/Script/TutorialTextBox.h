#pragma once
// The tutorial's hint bubble: a text on a stretched board with an arrow on the board's edge that
// points at a spot (a button, a tile, a ship).
//
// The arrow picture points down and its anchor is its tip, so the arrow node's position is where
// it points. SetArrow(angle) puts the arrow on the board's edge toward angle + 90 degrees (0: the
// arrow stands on top and points up, 90: on the left, pointing left) and turns it to 180 − angle;
// SetPositionByArrow(point) then moves the whole box so that the tip lands on the point. Call
// SetString before SetArrow: the arrow's place depends on the board's size.

#include <string>

#include "Common/Fonts.h"
#include "Core/Node.h"

namespace kv {
class LabelTTF;
class Scale9Sprite;
class Sprite;
}  // namespace kv

class TutorialTextBox : public kv::Node {
 public:
  static TutorialTextBox* create(float fontSize = kFontTTFNormalSize);

  // The board becomes the label's size plus 30 points each way.
  void SetString(const std::string& text);
  kv::Size GetLabelSize() const;
  void SetArrow(float angle);
  // The arrow's rotation and position, set directly.
  void SetArrow(float angle, const kv::Vec2& point);
  void SetPositionByArrow(const kv::Vec2& point);
  void SetArrowVisible(bool visible);
  // Breathes for ever: to scale 0.95 in 0.6 s and back to 1.0 in 0.6 s.
  void StartAnim();

  kv::LabelTTF* GetLabel() const { return m_label; }
  kv::Scale9Sprite* GetBoard() const { return m_board; }
  kv::Sprite* GetArrow() const { return m_arrow; }

 private:
  bool init(float fontSize);

  kv::Scale9Sprite* m_board = nullptr;  // children
  kv::LabelTTF* m_label = nullptr;
  kv::Sprite* m_arrow = nullptr;
};
