/*
 * Puts a message box on top of the shared dialog and hands the answer back as a node's tag.
 * Creation only records the texts, the receiver and the button configs; the board and buttons
 * appear when the base enters the scene, so the dimming, the message and the pop-in follow that
 * step. A press arrives in BtnCallback, which tells the receiver first and removes the dialog
 * last.
 */
#include "Dialog/UIConfirmMenu.h"

#include "Actions/Actions.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/LayerColor.h"
#include "Sprites/Scale9Sprite.h"
#include "Text/LabelTTF.h"

UIConfirmMenu* UIConfirmMenu::create(int type, const std::string& title, const std::string& message,
                                     kv::Ref* target, kv::SEL_CallFuncN selector) {
  return kv::createAutoreleased<UIConfirmMenu>(type, title, message, target, selector);
}

bool UIConfirmMenu::init(int type, const std::string& title, const std::string& message,
                         kv::Ref* target, kv::SEL_CallFuncN selector) {
  if (!UIBaseDialog::init()) return false;
  m_type = type;
  m_message = message;
  m_target = target;
  m_selector = selector;
  SetTitle(title);
  if (type == kConfirm) {
    AddButtonConfig({UIDialogBtnConfig::kRed, "com_icon_ok.png", 0});
    AddButtonConfig({UIDialogBtnConfig::kDark, "com_icon_cancel.png", 2});
  } else {
    AddButtonConfig({UIDialogBtnConfig::kDark, "com_icon_ok.png", 2});
  }
  return true;
}

void UIConfirmMenu::onEnter() {
  UIBaseDialog::onEnter();
  // The flag survives leaving the scene, so entering again does not stack a second dimmer and
  // message.
  if (m_decorated) return;
  m_decorated = true;
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 200)), -3);

  kv::Scale9Sprite* board = GetBoard();
  const kv::Size size = GetSize();
  kv::LabelTTF* message = kv::LabelTTF::create(m_message, kFontTTFName, kFontTTFNormalSize);
  message->setDimensions(kv::Size(size.width * 0.8f, 0));
  message->setHorizontalAlignment(kv::TextHAlignment::CENTER);
  message->setPosition(size.width * 0.5f, size.height * 0.6f);
  message->enableShadow(kv::Size(2, -2), 200, 0);
  board->addChild(message);

  // Lets the board's opacity reach the message and buttons, so they fade in together with the
  // board.
  board->setCascadeOpacityEnabled(true);
  board->setScale(0.8f);
  board->setOpacity(160);
  // The scale takes 0.2 + 0.05 seconds; the fade runs beside it and ends as the overshoot to 1.05
  // is reached.
  board->runAction(kv::Spawn::create(
      kv::Sequence::create(kv::ScaleTo::create(0.2f, 1.05f), kv::ScaleTo::create(0.05f, 1.0f)),
      kv::FadeIn::create(0.2f)));
}

void UIConfirmMenu::BtnCallback(kv::Ref* sender, uint32_t /*controlEvent*/) {
  // Retained across the receiver's call: it may drop the last reference to this dialog.
  kv::RefPtr<UIConfirmMenu> keepAlive(this);
  auto* button = dynamic_cast<kv::Node*>(sender);
  kv::Node* result = kv::Node::create();
  // Any tag but 0, and a sender that is no node, gives 1, so a failed cast never counts as a
  // confirmation.
  result->setTag(button && button->getTag() == 0 ? 0 : 1);
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  if (m_target && m_selector) (m_target->*m_selector)(result);
  removeFromParentAndCleanup(true);
}
