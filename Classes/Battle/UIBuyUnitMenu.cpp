/*
 * Lays out one button per distinct buyable ship and turns presses into a single selection reported
 * to the callback. The first onEnter builds the bar and slides it in; from then on the
 * notification refreshes which buttons are enabled, while update copies the cool-downs from the
 * map layer each frame. MenuCallback checks the button's enabled state and the layer's cool-down
 * before it changes the selection.
 */
#include "Battle/UIBuyUnitMenu.h"

#include <algorithm>

#include "Actions/Actions.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "UI/Menu.h"

namespace {

constexpr int kSlideTag = 601;
constexpr float kGap = 5;

}  // namespace

UIBuyUnitMenu* UIBuyUnitMenu::create(MapLayerHelper* layer) {
  return kv::createAutoreleased<UIBuyUnitMenu>(layer);
}

bool UIBuyUnitMenu::init(MapLayerHelper* layer) {
  if (!kv::Layer::init() || !layer) return false;
  m_layer = layer;
  m_menu = kv::Menu::create();
  m_menu->setPosition(0, kHiddenY);
  addChild(m_menu);
  return true;
}

void UIBuyUnitMenu::SetCallBackFunc(kv::Ref* target, kv::SEL_MenuHandler callback) {
  m_target = target;
  m_callback = callback;
}

void UIBuyUnitMenu::onEnter() {
  kv::Layer::onEnter();
  // Entering again neither rebuilds the buttons nor replays the slide, but the observer below is
  // registered anew each time because onExit removes it.
  if (!m_built) {
    m_built = true;
    Build();
    Show();
  }
  kv::NotificationCenter::getInstance()->addObserver(
      this, notification_selector(UIBuyUnitMenu::RefreshButtonEnable), kNotificationUpdateBuyUnit,
      nullptr);
  scheduleUpdate();
}

void UIBuyUnitMenu::onExit() {
  kv::NotificationCenter::getInstance()->removeObserver(this, kNotificationUpdateBuyUnit);
  kv::Layer::onExit();
}

void UIBuyUnitMenu::Build() {
  // The frame's size serves until a button exists, so GetSpaceRect has a height even when no ship
  // can be bought.
  if (kv::SpriteFrame* frame =
          kv::SpriteFrameCache::getInstance()->spriteFrameByName("bat_btn_basic.png"))
    m_buttonSize = frame->getOriginalSize();
  for (const BuyableShip& ship : m_layer->GetBuyableShips()) {
    if (GetButton(ship.shipId)) continue;
    BuyUnitButton* button = BuyUnitButton::create(this, menu_selector(UIBuyUnitMenu::MenuCallback));
    m_buttonSize = button->getContentSize();
    // Counts the buttons made, not the ships visited, so a skipped duplicate leaves no hole. With
    // a width of 100 the centres fall at x 55, 160 and 265.
    const float k = float(m_buttons.size());
    button->SetRestingPosition(
        kv::Vec2(m_buttonSize.width / 2 + kGap + k * (m_buttonSize.width + kGap),
                 m_buttonSize.height / 2 + kGap));
    button->SetData(ship);
    m_menu->addChild(button);
    m_buttons.push_back(button);
  }
}

void UIBuyUnitMenu::RefreshButtonEnable(kv::Ref*) {
  const int coins = GameData::GetInstance()->GetCoin();
  const bool room = !m_layer->IsReachMaxShips();
  for (BuyUnitButton* button : m_buttons) button->SetEnable(room && coins >= button->GetCost());
}

void UIBuyUnitMenu::ResetButton() {
  for (BuyUnitButton* button : m_buttons) button->SetSelect(false);
}

void UIBuyUnitMenu::SetFreeze(int shipId) {
  if (BuyUnitButton* button = GetButton(shipId))
    button->ShowCoolDown(m_layer->GetShipCoolDown(shipId));
}

void UIBuyUnitMenu::Show() {
  m_menu->stopActionByTag(kSlideTag);
  // Starts from the hidden position every time, so calling this on a bar already in place plays
  // the slide again.
  m_menu->setPosition(0, kHiddenY);
  m_menu->setVisible(true);
  kv::Action* slide = kv::MoveTo::create(kSlideSeconds, kv::Vec2(0, 0));
  slide->setTag(kSlideTag);
  m_menu->runAction(slide);
}

void UIBuyUnitMenu::Hide() {
  m_menu->stopActionByTag(kSlideTag);
  m_menu->setPosition(0, kHiddenY);
  m_menu->setVisible(false);
}

bool UIBuyUnitMenu::IsShown() const { return isVisible() && m_menu->isVisible(); }

kv::Rect UIBuyUnitMenu::GetSpaceRect() const {
  // Two buttons 100 wide end at 160 + 50 = 210, which leaves 750 of a screen 960 wide. The clamp
  // below keeps the width from going negative when the buttons run past the screen edge.
  const float x =
      m_buttons.empty() ? 0 : m_buttons.back()->GetRestingPosition().x + m_buttonSize.width / 2;
  const float width = kv::Director::getInstance()->getVisibleSize().width - x;
  return kv::Rect(x, m_menu->getPosition().y, std::max(0.0f, width), m_buttonSize.height + 10);
}

void UIBuyUnitMenu::MenuCallback(kv::Ref* sender) {
  auto* button = dynamic_cast<BuyUnitButton*>(sender);
  if (!button || !m_target || !m_callback) return;
  // Taken before a script resumes, so what the script changes does not alter the verdict on this
  // press.
  const bool ready = button->IsEnable() && !(m_layer->GetShipCoolDown(button->GetShipID()) > 0);
  // A script lets only the button it waits for take a press, and resumes before the press goes
  // on; the script and the receiver may take the bar down.
  kv::RefPtr<UIBuyUnitMenu> self(this);
  if (m_layer->IsScriptMode()) {
    if (!ready || !m_layer->IsScriptRequest(ScriptRequest::kBuyButton, button->getTag())) return;
    m_layer->ResumeScript();
  }
  if (!ready) return;
  // The selection changes before the callback runs, so the receiver finds the buttons in their new
  // state; calling ResetButton first keeps at most one selected.
  if (button->IsSelect()) {
    button->SetSelect(false);
    (m_target->*m_callback)(nullptr);
  } else {
    ResetButton();
    button->SetSelect(true);
    (m_target->*m_callback)(button);
  }
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
}

BuyUnitButton* UIBuyUnitMenu::GetButton(int shipId) const {
  for (BuyUnitButton* button : m_buttons)
    if (button->GetShipID() == shipId) return button;
  return nullptr;
}

void UIBuyUnitMenu::update(float) {
  for (BuyUnitButton* button : m_buttons)
    button->ShowCoolDown(m_layer->GetShipCoolDown(button->GetShipID()));
}
