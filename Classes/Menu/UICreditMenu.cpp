/*
 * Shows a rolling credits layer with a back button beneath it. init only stores the reset flag;
 * the children are made on the first onEnter, so the roll and button getters give null before
 * that. The button's callback hands the flag, inverted, to the main menu.
 */
#include "Menu/UICreditMenu.h"

#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Data/TextData.h"
#include "Menu/CreditAutoScrollLayer.h"
#include "Menu/MainMenuExit.h"
#include "Menu/MenuParts.h"
#include "UI/ControlButton.h"

kv::Scene* UICreditMenu::scene(bool resetDone) {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(create(resetDone));
  return scene;
}

UICreditMenu* UICreditMenu::create(bool resetDone) {
  return kv::createAutoreleased<UICreditMenu>(resetDone);
}

bool UICreditMenu::init(bool resetDone) {
  if (!kv::Layer::init()) return false;
  m_resetDone = resetDone;
  return true;
}

void UICreditMenu::onEnter() {
  kv::Layer::onEnter();
  // onEnter can run again for the same layer; without this flag a second roll and button would be
  // stacked on the first.
  if (m_built) return;
  m_built = true;
  kv::Director* director = kv::Director::getInstance();
  const kv::Size visible = director->getVisibleSize();
  setPosition(director->getVisibleOrigin());
  setContentSize(visible);
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 128), visible.width, visible.height), -1);
  m_roll = CreditAutoScrollLayer::create(kv::Size(visible.width, visible.height * 0.8f));
  // The roll starts a fifth of the way up, leaving that strip to the button, centred at a tenth.
  m_roll->setPosition(0, visible.height * 0.2f);
  addChild(m_roll);
  m_back = MenuLabelButton(MenuButtonStyle::Dark, kv::Size(192, 70), TextData::GetString(kBackText),
                           24, 192 * 0.84f, kBackTag, 0, this,
                           cccontrol_selector(UICreditMenu::menuCallback));
  m_back->setPosition(visible.width / 2, visible.height * 0.1f);
  addChild(m_back, 1);
}

void UICreditMenu::menuCallback(kv::Ref*, uint32_t) {
  PlayMenuClick();
  // The parameter means the opposite of the flag: a reset passes false.
  OpenMainMenu(!m_resetDone);
}
