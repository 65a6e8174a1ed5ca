/*
 * Builds one command button and keeps its look in step with the launcher's state. Both kinds get
 * the bar, mark and selection frame in init; a weapon button is then filled by SetData, a cancel
 * button only gets its text. After that the setters change existing sprites and add none.
 * Selected, enabled and cooling are independent states, and the button does not refuse a press
 * itself: its owner reads them and decides.
 */
#include "Battle/UnitMenuButton.h"

#include <algorithm>

#include "Battle/MenuButtonParts.h"
#include "Data/CatalogueRecords.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"

namespace {

constexpr float kPipPitch = 13;
constexpr int kCancelText = 2097;
const kv::Color3B kShotLeft(255, 255, 255);
const kv::Color3B kShotUsed(100, 100, 100);
const kv::Color3B kEnabledColor(255, 255, 255);
const kv::Color3B kDisabledColor(128, 128, 128);

}  // namespace

UnitMenuButton* UnitMenuButton::createWeapon(int launcherIndex, const LauncherMenuInfo& launcher,
                                             kv::Ref* target, kv::SEL_MenuHandler selector) {
  UnitMenuButton* button =
      kv::createAutoreleased<UnitMenuButton>("bat_btn_basic.png", target, selector);
  if (!button) return nullptr;
  button->setTag(launcherIndex);
  button->SetData(launcher);
  return button;
}

UnitMenuButton* UnitMenuButton::createCancel(kv::Ref* target, kv::SEL_MenuHandler selector) {
  UnitMenuButton* button =
      kv::createAutoreleased<UnitMenuButton>("bat_btn_cancel.png", target, selector);
  if (!button) return nullptr;
  button->setTag(kCancelTag);
  kv::LabelTTF* label = AddButtonNameLabel(button, TextData::GetString(kCancelText),
                                           kv::Vec2(button->getContentSize().width / 2, 16));
  button->m_nameLabel = label;
  return button;
}

bool UnitMenuButton::init(const char* image, kv::Ref* target, kv::SEL_MenuHandler selector) {
  // Only the normal picture is supplied; the chosen and disabled looks come from the frame, the
  // mark and the tint.
  if (!initWithNormalSprite(kv::Sprite::createWithSpriteFrameName(image), nullptr, nullptr, target,
                            selector))
    return false;
  const kv::Size size = getContentSize();
  m_bar = AddCoolDownBar(this);
  m_mark = AddHiddenSprite(this, "bat_xx.png", kv::Vec2(8, size.height - 5));
  m_selectFrame =
      AddHiddenSprite(this, "bat_btn_select.png", kv::Vec2(size.width / 2, size.height / 2));
  return true;
}

void UnitMenuButton::SetData(const LauncherMenuInfo& launcher) {
  // A second call is ignored entirely, even its shot count; later changes go through
  // SetCurMissileNum and SetFreezeCnt.
  if (m_filled) return;
  m_filled = true;
  m_freezeTotal = launcher.reloadTotal;
  m_type = launcher.type;
  m_nameTextId = launcher.nameTextId;
  m_level = launcher.level;
  // A negative capacity gives no pips, and 40 gives 32.
  m_capacity = std::clamp(launcher.capacity, 0, kMaxPips);
  m_familyId = launcher.familyId;
  const kv::Size size = getContentSize();
  // The icon first, so the name and the pips are drawn over it.
  const _WEAPON_INFO_DATA* family = StageData::GetInstance()->GetWeaponInfoData(m_familyId);
  if (family && !family->icon.empty()) {
    const std::string icon = family->icon + ".png";
    if (kv::SpriteFrameCache::getInstance()->spriteFrameByName(icon)) {
      m_icon = kv::Sprite::createWithSpriteFrameName(icon);
      m_icon->setPosition(size.width / 2, size.height * 0.4f);
      addChild(m_icon);
    }
  }
  // A negative text id leaves out the pips as well as the name.
  if (m_nameTextId >= 0) {
    m_nameLabel = AddButtonNameLabel(this, TextData::GetString(m_nameTextId),
                                     kv::Vec2(size.width / 2, size.height - 15));
    for (int i = 0; i < m_capacity; ++i) {
      kv::Sprite* pip = kv::Sprite::createWithSpriteFrameName("bat_slug.png");
      // Centres the row to within half a point: 4 pips on a button 100 wide sit at x 30, 43, 56
      // and 69.
      pip->setPosition(
          size.width / 2 - kPipPitch * float(m_capacity) / 2 + 6 + kPipPitch * float(i), 16);
      addChild(pip);
      m_pips.push_back(pip);
    }
  }
  // Must follow the creation of the pips, which it colours. The shown count starts at -1, so even
  // an empty magazine differs from it and gets its pips greyed.
  SetCurMissileNum(launcher.ammo);
}

void UnitMenuButton::SetFreezeCnt(float frames) {
  // Stored whatever the total is, so a button without a reload total can still count as cooling
  // while its bar stays empty.
  m_freezeCnt = frames;
  const float percent = CoolDownPercent(frames, m_freezeTotal);
  // The menu calls this each frame, so the bar is touched only when its value changes.
  if (percent != m_bar->getPercentage()) m_bar->setPercentage(percent);
}

void UnitMenuButton::SetCurMissileNum(int shots) {
  if (shots == m_shownShots) return;
  m_shownShots = shots;
  for (size_t i = 0; i < m_pips.size(); ++i)
    m_pips[i]->setColor(int(i) < shots ? kShotLeft : kShotUsed);
}

void UnitMenuButton::SetSelected(bool on) {
  m_select = on;
  m_selectFrame->setVisible(on);
  m_mark->setVisible(on);
  // Worked out from the resting place rather than the current one, so selecting twice does not
  // raise the button twice.
  setPosition(m_restingPosition + kv::Vec2(0, on ? kButtonRaise : 0));
}

void UnitMenuButton::SetEnable(bool on) {
  m_enable = on;
  // Selection is left as it is: a chosen button that gets disabled stays raised and framed.
  setColor(on ? kEnabledColor : kDisabledColor);
}

void UnitMenuButton::SetRestingPosition(const kv::Vec2& position) {
  m_restingPosition = position;
  // A chosen button given a new place keeps its raise there.
  setPosition(m_restingPosition + kv::Vec2(0, m_select ? kButtonRaise : 0));
}
