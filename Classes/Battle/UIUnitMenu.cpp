/*
 * Shows the selected unit's command buttons over the battle map and turns presses into calls on
 * that unit. ShowMenu swaps out any menu already there; the buttons are made when the new one
 * first enters, weapons first and cancel last, an order the later lookups rely on. A press travels
 * from the menu node to MenuCallback, which passes the script check, settles the selection and
 * then calls the unit. Touches on the layer itself take a separate path that only places, moves
 * and drops the range marker.
 */
#include "Battle/UIUnitMenu.h"

#include <algorithm>
#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UnitMenuButton.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Data/CatalogueRecords.h"
#include "Data/StageData.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Sprites/Sprite.h"
#include "UI/Menu.h"
#include "Units/Battleship.h"

namespace {

constexpr int kSlideTag = 602;
constexpr float kGap = 5;
constexpr float kRangeMarkerSlack = 5;  // points a finger may move before its marker goes
constexpr int kLastPassiveFamilyKind = 3;

}  // namespace

UIUnitMenu* UIUnitMenu::ShowMenu(MapLayerHelper* layer, Vehicle* unit,
                                 kv::SEL_MenuHandler callback) {
  if (!layer || !unit) return nullptr;
  // The old menu goes before the new one is made, so two children never share the tag; if creation
  // fails, the layer is left without a menu.
  HideMenu(layer);
  UIUnitMenu* menu = create(unit, callback);
  if (menu) layer->addChild(menu, kZ, kTag);
  return menu;
}

void UIUnitMenu::HideMenu(MapLayerHelper* layer) {
  if (UIUnitMenu* menu = GetMenu(layer)) menu->removeFromParentAndCleanup(true);
}

UIUnitMenu* UIUnitMenu::GetMenu(const MapLayerHelper* layer) {
  // A child of another type under the same tag reads as no menu, so HideMenu leaves it alone.
  return layer ? dynamic_cast<UIUnitMenu*>(layer->getChildByTag(kTag)) : nullptr;
}

UIUnitMenu* UIUnitMenu::create(Vehicle* unit, kv::SEL_MenuHandler callback) {
  return kv::createAutoreleased<UIUnitMenu>(unit, callback);
}

bool UIUnitMenu::init(Vehicle* unit, kv::SEL_MenuHandler callback) {
  if (!kv::Layer::init() || !unit) return false;
  m_unit = unit;
  // With nullptr here Build adds the cancel button alone and no per-frame refresh is scheduled.
  m_ship = dynamic_cast<Battleship*>(unit);
  m_callback = callback;
  setTouchMode(kv::TouchMode::OneByOne);
  m_menu = kv::Menu::create();
  m_menu->setPosition(0, kHiddenY);
  addChild(m_menu);
  return true;
}

void UIUnitMenu::registerWithTouchDispatcher() {
  kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -getZOrder(), false);
}

void UIUnitMenu::onEnter() {
  setTouchEnabled(true);
  kv::Layer::onEnter();
  // Entering again keeps the buttons and the selection already there and does not start a second
  // slide.
  if (m_built) return;
  m_built = true;
  Build();
  kv::Action* slide = kv::MoveTo::create(kSlideSeconds, kv::Vec2(0, 0));
  slide->setTag(kSlideTag);
  m_menu->runAction(slide);
  if (m_ship && m_ship->GetMenuLauncherCount() > 0) scheduleUpdate();
}

void UIUnitMenu::Build() {
  int shown = 0;
  const int launchers = m_ship ? m_ship->GetMenuLauncherCount() : 0;
  for (int i = 0; i < launchers; ++i) {
    LauncherMenuInfo launcher;
    if (!m_ship->GetMenuLauncherInfo(i, launcher)) continue;
    // Guns and other passive families fire on their own and get no button.
    const _WEAPON_INFO_DATA* family =
        StageData::GetInstance()->GetWeaponInfoData(launcher.familyId);
    // An unknown family or a negative kind passes this test and still gets a button. A skipped
    // launcher uses up its index but no slot: if launcher 0 is of kind 2 and launcher 1 of kind 4,
    // the leftmost button has tag 1.
    if (family && family->kind >= 0 && family->kind <= kLastPassiveFamilyKind) continue;
    UnitMenuButton* button =
        UnitMenuButton::createWeapon(i, launcher, this, menu_selector(UIUnitMenu::MenuCallback));
    if (!button) continue;
    // The latest button's size spaces the row and later gives GetSpaceRect its measures, so the
    // weapon buttons are taken to be equally wide. At a width of 80 the slots fall at x 45, 130
    // and 215.
    m_buttonSize = button->getContentSize();
    button->SetRestingPosition(
        kv::Vec2(m_buttonSize.width / 2 + kGap + float(shown) * (m_buttonSize.width + kGap),
                 m_buttonSize.height / 2 + kGap));
    m_menu->addChild(button);
    m_buttons.push_back(button);
    shown += 1;
  }
  m_cancel = UnitMenuButton::createCancel(this, menu_selector(UIUnitMenu::MenuCallback));
  const kv::Size cancel = m_cancel->getContentSize();
  // Without weapon buttons the free strip takes its height from the cancel button.
  if (m_buttons.empty()) m_buttonSize = cancel;
  m_cancel->SetRestingPosition(
      kv::Vec2(kv::Director::getInstance()->getVisibleSize().width - cancel.width / 2 - kGap,
               cancel.height / 2 + kGap));
  m_menu->addChild(m_cancel);
  m_buttons.push_back(m_cancel);
}

void UIUnitMenu::update(float) {
  if (!m_ship) return;
  for (UnitMenuButton* button : m_buttons) {
    if (button->IsCancel()) continue;
    LauncherMenuInfo launcher;
    // A launcher that cannot be read leaves its button showing the last values.
    if (!m_ship->GetMenuLauncherInfo(button->getTag(), launcher)) continue;
    // Rounding down makes the button ready during the last part of a frame: 0.6 left becomes 0,
    // and IsCooling turns false.
    button->SetFreezeCnt(std::floor(launcher.reloadLeft));
    button->SetCurMissileNum(launcher.ammo);
  }
}

// Clears the choice without calling the unit, unlike a second press on the chosen button.
void UIUnitMenu::ResetButtonStatus() {
  m_status = kIdle;
  for (UnitMenuButton* button : m_buttons) button->SetSelected(false);
  m_launcherIndex = -1;
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) layer->SetSelectEffWeaponReady(false);
}

void UIUnitMenu::SetEnableIndex(int index) {
  // The index is a place in the list, not a tag: with two weapon buttons, 2 enables cancel alone,
  // and -1 disables them all.
  for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->SetEnable(int(i) == index);
}

kv::Rect UIUnitMenu::GetSpaceRect() const {
  float left = 0;
  // The list runs from left to right, so the last weapon button decides the edge. Two buttons 80
  // wide end at 170; with a cancel button 80 wide on an 800 wide view, the strip runs from there
  // to 715.
  for (UnitMenuButton* button : m_buttons)
    if (!button->IsCancel()) left = button->GetRestingPosition().x + m_buttonSize.width / 2;
  const float right =
      m_cancel ? m_cancel->GetRestingPosition().x - m_cancel->getContentSize().width / 2 : left;
  // During the slide the strip moves with the menu node. The lower bound keeps the width at 0 when
  // the weapon row reaches the cancel button.
  return kv::Rect(left, m_menu->getPosition().y, std::max(0.0f, right - left),
                  m_buttonSize.height + 10);
}

void UIUnitMenu::MenuCallback(kv::Ref* sender) {
  auto* button = dynamic_cast<UnitMenuButton*>(sender);
  if (!button || !m_callback) return;
  // Read once, before a script may resume, so whatever the script then does to the button does not
  // change how this press is judged.
  const bool ready = button->IsEnable() && !button->IsCooling();
  // The cancel button's callback takes this menu down, and so may a resumed script; it stays
  // valid until the call returns.
  kv::RefPtr<UIUnitMenu> self(this);
  MapLayerHelper* layer = MapLayerHelper::Peek();
  // A script lets only the button it waits for take a press (the cancel button whatever its
  // state) and resumes before the press is handled as usual.
  if (layer && layer->IsScriptMode()) {
    if (!layer->IsScriptRequest(ScriptRequest::kCommandButton, button->getTag())) return;
    if (!button->IsCancel() && !ready) return;
    layer->ResumeScript();
    if (!getParent()) return;  // the script closed the menu: its ship may be gone
  }
  if (!ready) return;
  // The handler is called as a member of kv::Ref, hence the base pointer.
  kv::Ref* unit = m_unit;
  if (!button->IsSelectedButton()) {
    // The selection and launcher index are settled before the call, so a handler that asks the
    // menu finds the new choice. Cancel takes this path too and stores its tag, -1.
    for (UnitMenuButton* other : m_buttons) other->SetSelected(false);
    button->SetSelected(true);
    if (layer) layer->SetSelectEffWeaponReady(true);
    m_launcherIndex = button->getTag();
    (unit->*m_callback)(button);
  } else {
    button->SetSelected(false);
    if (layer) layer->SetSelectEffWeaponReady(false);
    (unit->*m_callback)(nullptr);
  }
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
}

// --- The range marker ---

bool UIUnitMenu::onTouchBegan(kv::Touch* touch) {
  // The status matters only as the finger comes down; a marker already shown stays until the
  // finger strays or lifts, even if the status changes.
  if (m_status != kAimAtPoint) return false;
  // Removing an earlier marker first keeps it to one at a time, tied to the newest starting point.
  DropRangeMarker();
  m_touchStart = convertTouchToNodeSpace(touch);
  m_rangeMarker = kv::Sprite::createWithSpriteFrameName("range_blue.png");
  m_rangeMarker->setPosition(m_touchStart);
  addChild(m_rangeMarker);
  return true;
}

void UIUnitMenu::onTouchMoved(kv::Touch* touch) {
  if (!m_rangeMarker) return;
  const kv::Vec2 at = convertTouchToNodeSpace(touch);
  // The distance runs from where the finger came down, not from the last move: two moves of 3
  // points the same way add up to 6 and drop the marker. Coming back does not restore it.
  if ((at - m_touchStart).length() > kRangeMarkerSlack)
    DropRangeMarker();
  else
    m_rangeMarker->setPosition(at);
}

void UIUnitMenu::onTouchEnded(kv::Touch*) { DropRangeMarker(); }

void UIUnitMenu::onTouchCancelled(kv::Touch*) { DropRangeMarker(); }

void UIUnitMenu::DropRangeMarker() {
  if (m_rangeMarker) m_rangeMarker->removeFromParentAndCleanup(true);
  // The parent held the sprite, so the pointer is cleared with it; a later call then does nothing.
  m_rangeMarker = nullptr;
}
