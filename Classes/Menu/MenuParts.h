#pragma once
// The small pieces the menu screens share: their screen layer, boards, the click, labels with
// the menus' shadow and the 9-slice buttons with an icon or a label.

#include <string>

#include "Base/Geometry.h"
#include "UI/Control.h"

namespace kv {
class ControlButton;
class Layer;
class LabelTTF;
class Node;
class Scale9Sprite;
}  // namespace kv

// A layer at the visible origin, the size of the visible area: (visible / 2) is the middle of
// what the player sees on every screen shape.
kv::Layer* CreateMenuScreenLayer();
// A 9-slice of the sprite frame at `size`.
kv::Scale9Sprite* MenuBoard9(const std::string& frame, const kv::Size& size);
// A label in kFontTTFName with a black shadow of `shadow` at opacity 200.
kv::LabelTTF* MenuShadowLabel(const std::string& text, float size, const kv::Size& shadow);
// Sound 19.
void PlayMenuClick();

// The menus' two button faces: red ("com_btn9_red.png") and dark ("com_btn9_dark.png"), each with
// its "_hl" pressed face.
enum class MenuButtonStyle { Red, Dark };

// A button of `size` with the icon frame centred on it; a press released inside calls
// target->handler with the button (its tag set). Touches at `priority`.
kv::ControlButton* MenuIconButton(MenuButtonStyle style, const kv::Size& size,
                                  const std::string& icon, int tag, int priority, kv::Ref* target,
                                  kv::SEL_CCControlHandler handler);
// The same with a text label (shadow (2, −2)) in place of the icon; a label wider than
// `maxLabelWidth` is scaled down to fit it.
kv::ControlButton* MenuLabelButton(MenuButtonStyle style, const kv::Size& size,
                                   const std::string& text, float fontSize, float maxLabelWidth,
                                   int tag, int priority, kv::Ref* target,
                                   kv::SEL_CCControlHandler handler);
// Scales a label down so it is no wider than `width` (scale 1 when it fits).
void FitMenuLabel(kv::LabelTTF* label, float width);
