#pragma once
// The pieces the build bar's and the command menu's buttons share: the name label, the vertical
// cool-down bar, the hidden mark and selection frame, and the cool-down's share.

#include <string>

#include "Base/Geometry.h"

namespace kv {
class LabelTTF;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace kv

// Points a chosen button rises above its resting place.
inline constexpr float kButtonRaise = 20;

// A label in the normal font at size 16 with the buttons' shadow ((1, −1), opacity 200, blur 1),
// at `at` on the button, squeezed across to 0.98 × the button's width when wider.
kv::LabelTTF* AddButtonNameLabel(kv::Node* button, const std::string& text, const kv::Vec2& at);
// Squeezes a label across so it is no wider than `width` (its scale x 1 when it fits).
void FitLabelWidth(kv::LabelTTF* label, float width);
// The grey "bat_btn_progress.png" bar filling from the bottom, at 0 %, centred on the button at
// z 2.
kv::ProgressTimer* AddCoolDownBar(kv::Node* button);
// A hidden sprite of the frame at `at` on the button (z 0).
kv::Sprite* AddHiddenSprite(kv::Node* button, const std::string& frame, const kv::Vec2& at);
// A cool-down's share in percent, 0 to 100: remaining ÷ total; 0 (no cool-down) when the total is
// not above 0 or either is not finite.
float CoolDownPercent(float remaining, float total);
