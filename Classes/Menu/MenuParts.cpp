/*
 * Builds the boards, labels and buttons that menu screens have in common. Both button makers
 * create their own content, an icon or a fitted label, lay it on the normal face, and hand the
 * result to finishButton for everything else. A change there therefore reaches icon and label
 * buttons alike. The makers return nodes that the caller still has to position and add to a
 * parent.
 */
#include "Menu/MenuParts.h"

#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Layer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace {

const char* normalFace(MenuButtonStyle style) {
  return style == MenuButtonStyle::Red ? "com_btn9_red.png" : "com_btn9_dark.png";
}
const char* pressedFace(MenuButtonStyle style) {
  return style == MenuButtonStyle::Red ? "com_btn9_red_hl.png" : "com_btn9_dark_hl.png";
}

// Adds what both kinds of button share: the pressed face at the same size as the normal one, the
// tag, the touch priority and the action.
kv::ControlButton* finishButton(kv::ControlButton* button, MenuButtonStyle style,
                                const kv::Size& size, int tag, int priority, kv::Ref* target,
                                kv::SEL_CCControlHandler handler) {
  button->setBackgroundSpriteForState(MenuBoard9(pressedFace(style), size),
                                      kv::ControlState::Highlighted);
  button->setPreferredSize(size);
  button->setTag(tag);
  button->setTouchPriority(priority);
  // Without both a target and a handler the button still looks and presses as usual but calls
  // nothing.
  if (target && handler)
    button->addTargetWithActionForControlEvents(target, handler, kv::ControlEvent::TouchUpInside);
  return button;
}

}  // namespace

kv::Layer* CreateMenuScreenLayer() {
  kv::Director* director = kv::Director::getInstance();
  kv::Layer* layer = kv::Layer::create();
  layer->setPosition(director->getVisibleOrigin());
  layer->setContentSize(director->getVisibleSize());
  return layer;
}

kv::Scale9Sprite* MenuBoard9(const std::string& frame, const kv::Size& size) {
  kv::Scale9Sprite* board = kv::Scale9Sprite::createWithSpriteFrameName(frame);
  // Resizing a 9-slice stretches its middle parts and keeps the corners undistorted, so one frame
  // serves many sizes.
  board->setContentSize(size);
  return board;
}

kv::LabelTTF* MenuShadowLabel(const std::string& text, float size, const kv::Size& shadow) {
  kv::LabelTTF* label = kv::LabelTTF::create(text, kFontTTFName, size);
  label->enableShadow(shadow, 200, 1);
  return label;
}

void PlayMenuClick() { SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound); }

kv::ControlButton* MenuIconButton(MenuButtonStyle style, const kv::Size& size,
                                  const std::string& icon, int tag, int priority, kv::Ref* target,
                                  kv::SEL_CCControlHandler handler) {
  kv::ControlButton* button = kv::ControlButton::create(kv::Sprite::createWithSpriteFrameName(icon),
                                                        MenuBoard9(normalFace(style), size));
  return finishButton(button, style, size, tag, priority, target, handler);
}

kv::ControlButton* MenuLabelButton(MenuButtonStyle style, const kv::Size& size,
                                   const std::string& text, float fontSize, float maxLabelWidth,
                                   int tag, int priority, kv::Ref* target,
                                   kv::SEL_CCControlHandler handler) {
  kv::LabelTTF* label = MenuShadowLabel(text, fontSize, kv::Size(2, -2));
  // Fitted before the button is created around it, so the button receives the label at its final
  // scale.
  FitMenuLabel(label, maxLabelWidth);
  kv::ControlButton* button = kv::ControlButton::create(label, MenuBoard9(normalFace(style), size));
  return finishButton(button, style, size, tag, priority, target, handler);
}

void FitMenuLabel(kv::LabelTTF* label, float width) {
  if (!label) return;
  const float wide = label->getContentSize().width;
  // A label 200 wide with a limit of 136.08 gets scale 0.6804. Content size ignores scale, so
  // calling this again gives the same result, and a label that now fits returns to 1. The test for
  // wide > 0 keeps an empty label out of the division.
  label->setScale(wide > width && wide > 0 ? width / wide : 1.0f);
}
