/*
 * Follows one finger across the items: the begin needs a hit, each move selects whatever lies
 * under the finger, and the lift activates that item. Highlighting passes through select, except
 * at the lift, where the selection is cleared by hand before the callback runs. The selected item
 * is held by reference, so it outlives its removal from the menu during a press.
 */
#include "UI/Menu.h"

#include "Core/Director.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "UI/MenuItem.h"

namespace kv {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  Menu* menu = createAutoreleased<Menu>();
  if (menu && !menu->initWithArray(items)) return nullptr;
  return menu;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  setPosition(0, 0);
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kDefaultTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  for (MenuItem* item : items) {
    if (item) addChild(item);
  }
  return true;
}

void Menu::registerWithTouchDispatcher() {
  Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
  if (!touchIsUnclipped(this, touch)) return nullptr;
  const auto& children = getChildren();
  // Topmost first: the reverse of draw order.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    // The touch is converted into each item's own space, which is where rect is expressed.
    if (item->rect().containsPoint(item->convertTouchToNodeSpace(touch))) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  if (item == m_selected.get()) return;
  // This reference keeps the old item alive after m_selected lets go of it, until unselected has
  // returned. The member changes first, so getSelectedItem already gives the new item inside both
  // calls.
  RefPtr<MenuItem> old = m_selected;
  m_selected = item;
  if (old) old->unselected();
  if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
  if (m_tracking || !acceptsTouches(this) || !touchIsUnclipped(this, touch)) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  m_tracking = true;
  m_trackedTouch = touch->getID();
  select(item);
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!m_tracking || touch->getID() != m_trackedTouch) return;
  // Off the items this selects nothing, but the touch stays tracked, so sliding back onto an item
  // selects it again.
  select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
  if (!m_tracking || touch->getID() != m_trackedTouch) return;
  m_tracking = false;
  // The callback may remove the menu from its parent; this reference keeps it alive until the
  // method returns.
  RefPtr<Menu> self(this);
  // The lift point counts even when no move reported it.
  select(itemForTouch(touch));
  RefPtr<MenuItem> item = m_selected;
  // Cleared before activate, so an onExit caused by the callback finds nothing left to unselect.
  m_selected.reset();
  if (!item) return;
  item->unselected();
  // The item, the menu or an ancestor may have been hidden, disabled or removed while the finger
  // was down; then the press does not count.
  if (item->getParent() == this && acceptsTouches(item.get())) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
  if (!m_tracking || touch->getID() != m_trackedTouch) return;
  m_tracking = false;
  select(nullptr);
}

void Menu::onExit() {
  m_tracking = false;
  select(nullptr);
  Layer::onExit();
}

}  // namespace kv
