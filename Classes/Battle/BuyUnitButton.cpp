/*
 * Fills a build bar button in two stages: init makes the parts that are the same for every ship,
 * and SetData adds one ship's portrait, cost and name. The state setters afterwards only show,
 * hide, tint or move those parts, so they rely on init having succeeded. SetData must also come
 * before ShowCoolDown, which divides by the total stored there.
 */
#include "Battle/BuyUnitButton.h"

#include "Battle/MenuButtonParts.h"
#include "Data/CatalogueRecords.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Shop/UIShipPortrait.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"

namespace {

constexpr const char* kButtonImage = "bat_btn_basic.png";
constexpr const char* kCostFont = "fonts/Impact.ttf";
constexpr float kCostFontSize = 16;
constexpr float kPortraitBottom = 28;
constexpr float kPortraitHeightShare = 0.6f;
constexpr int kOverlayZ = 3;
constexpr uint8_t kOverlayOpacity = 128;
const kv::Color3B kEnabledColor(255, 255, 255);
const kv::Color3B kDisabledColor(128, 128, 128);

}  // namespace

BuyUnitButton* BuyUnitButton::create(kv::Ref* target, kv::SEL_MenuHandler selector) {
  return kv::createAutoreleased<BuyUnitButton>(target, selector);
}

bool BuyUnitButton::init(kv::Ref* target, kv::SEL_MenuHandler selector) {
  if (!initWithNormalSprite(kv::Sprite::createWithSpriteFrameName(kButtonImage),
                            kv::Sprite::createWithSpriteFrameName(kButtonImage), nullptr, target,
                            selector))
    return false;
  // The size comes from the button image, so it is read only after the base init has set it.
  const kv::Size size = getContentSize();
  m_mark = AddHiddenSprite(this, "bat_xx.png", kv::Vec2(8, size.height - 5));
  m_bar = AddCoolDownBar(this);
  m_overlay = kv::Scale9Sprite::createWithSpriteFrameName("bat_btn_progress.png");
  m_overlay->setContentSize(size);
  m_overlay->setOpacity(kOverlayOpacity);
  m_overlay->setPosition(size.width / 2, size.height / 2);
  m_overlay->setVisible(false);
  addChild(m_overlay, kOverlayZ);
  m_selectFrame =
      AddHiddenSprite(this, "bat_btn_select.png", kv::Vec2(size.width / 2, size.height / 2));
  return true;
}

void BuyUnitButton::SetData(const BuyableShip& ship) {
  // The cost label doubles as the filled mark; without this test a second call would stack another
  // portrait and two more labels.
  if (m_costLabel) return;  // a button is filled once
  m_shipId = ship.shipId;
  m_cost = ship.cost;
  m_coolDownTotal = ship.coolDownSeconds;
  setTag(ship.shipId);
  const kv::Size size = getContentSize();
  const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(ship.shipId);
  // An id with no record still gives a button, with a portrait of type 0 and an empty name.
  const _SHIP_TYPE_DATA* type = record ? record->GetShipTypeData() : nullptr;
  m_portrait = UIShipPortrait::create(record ? record->typeId : 0,
                                      kv::Size(size.width, size.height * kPortraitHeightShare));
  m_portrait->setPosition(0, kPortraitBottom);
  addChild(m_portrait);
  m_costLabel = kv::LabelTTF::create("$ " + std::to_string(ship.cost), kCostFont, kCostFontSize);
  m_costLabel->setPosition(size.width / 2, 16);
  addChild(m_costLabel);
  m_nameLabel = AddButtonNameLabel(this, type ? TextData::GetString(type->nameTextId) : "",
                                   kv::Vec2(size.width / 2, size.height - 15));
}

void BuyUnitButton::SetEnable(bool on) {
  m_enable = on;
  setColor(on ? kEnabledColor : kDisabledColor);
  m_overlay->setVisible(!on);
}

void BuyUnitButton::SetSelect(bool on) {
  m_select = on;
  m_selectFrame->setVisible(on);
  // Worked out from the resting place, not the current position, so repeated calls don't add up:
  // resting at y 40, selecting twice gives 60 both times.
  setPosition(m_restingPosition + kv::Vec2(0, on ? kButtonRaise : 0));
}

void BuyUnitButton::SetRestingPosition(const kv::Vec2& position) {
  m_restingPosition = position;
  // A selected button stays raised when it is moved.
  setPosition(m_restingPosition + kv::Vec2(0, m_select ? kButtonRaise : 0));
}

void BuyUnitButton::ShowCoolDown(float remaining) {
  const float percent = CoolDownPercent(remaining, m_coolDownTotal);
  if (percent != m_bar->getPercentage()) m_bar->setPercentage(percent);
}
