#include "Shop/UIUnlockShipMenu.h"

#include "Actions/Actions.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/LayerColor.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"

UIUnlockShipMenu* UIUnlockShipMenu::create(kv::Ref* target, kv::SEL_CallFunc callback) {
  return kv::createAutoreleased<UIUnlockShipMenu>(target, callback);
}

bool UIUnlockShipMenu::init(kv::Ref* target, kv::SEL_CallFunc callback) {
  if (!UIBaseDialog::init()) return false;
  m_target = target;
  m_callback = callback;
  SetTitle("UNLOCK");
  AddButtonConfig({UIDialogBtnConfig::kDark, "com_icon_continue.png", kContinueTag});
  return true;
}

void UIUnlockShipMenu::SetUnlockID(const std::vector<int>& ships) {
  m_ships.clear();
  for (int id : ships)
    if (StageData::GetInstance()->GetShipData(id)) m_ships.push_back(id);
  m_current = 0;
  if (m_ships.empty()) {
    Finish();
    return;
  }
  ShowCurrent();
}

void UIUnlockShipMenu::onEnter() {
  UIBaseDialog::onEnter();
  if (m_finished) {
    // Nothing to present: gone on the next frame (not from inside the parent's addChild).
    runAction(kv::RemoveSelf::create());
    return;
  }
  if (m_decorated) return;
  m_decorated = true;
  SoundArchive::GetInstance()->StopAllSFX();
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 128)), -3);
  const kv::Size size = GetSize();
  kv::LabelTTF* message =
      kv::LabelTTF::create(TextData::GetString(kMessageText), kFontTTFName, kFontTTFNormalSize);
  message->setDimensions(kv::Size(size.width * 0.8f, 0));
  message->setHorizontalAlignment(kv::TextHAlignment::CENTER);
  message->setPosition(size.width / 2, size.height * 0.7f);
  AddToBoard(message, 1);
  m_picture = kv::Sprite::create();
  m_picture->setPosition(size.width / 2, size.height / 2 - 8);
  AddToBoard(m_picture, 1);
  m_name = kv::LabelTTF::create("", kFontTTFName, 20);
  m_name->enableShadow(kv::Size(1, -1), 1, 0);
  m_name->setPosition(size.width / 2, size.height * 0.33f);
  AddToBoard(m_name, 1);
  ShowCurrent();
  if (kv::Node* board = GetBoard()) {
    board->setScale(0);
    board->runAction(kv::Sequence::create(kv::ScaleTo::create(0.3f, 1.1f),
                                          kv::ScaleTo::create(0.1f, 1.0f), nullptr));
  }
}

void UIUnlockShipMenu::ShowCurrent() {
  if (!m_picture || m_current >= m_ships.size()) return;
  const _SHIP_DATA* ship = StageData::GetInstance()->GetShipData(m_ships[m_current]);
  const _SHIP_TYPE_DATA* type = ship ? ship->GetShipTypeData() : nullptr;
  if (!type) return;
  kv::SpriteFrame* frame =
      kv::SpriteFrameCache::getInstance()->spriteFrameByName(type->image + ".png");
  m_picture->setVisible(frame != nullptr);
  if (frame) m_picture->setDisplayFrame(frame);
  m_name->setString(TextData::GetString(type->nameTextId));
}

void UIUnlockShipMenu::BtnCallback(kv::Ref* sender, uint32_t) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* button = dynamic_cast<kv::Node*>(sender);
  if (m_finished || !button || button->getTag() != kContinueTag) return;
  ++m_current;
  if (m_current < m_ships.size()) {
    ShowCurrent();
    return;
  }
  // Retained across the callback, which may drop the last reference to this dialog.
  kv::RefPtr<UIUnlockShipMenu> keepAlive(this);
  SetButtonEnable(false);
  Finish();
  removeFromParentAndCleanup(true);
}

void UIUnlockShipMenu::Finish() {
  if (m_finished) return;
  m_finished = true;
  if (m_target && m_callback) (m_target->*m_callback)();
}
