#include "Menu/MenuScreens.h"

#include "Battle/GameReportLayer.h"
#include "Core/Director.h"
#include "Core/Node.h"
#include "Core/Scene.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameOptionLayer.h"
#include "Menu/UIHelpLayer.h"
#include "Shop/ShopKinds.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"

namespace {

// The shops place the help page their hook gives them at their board's place with setPosition:
// here that centres the page there, and the layer itself stays where it is, so its dimming still
// covers the whole screen.
class ShopHelpPage : public UIHelpLayer {
 public:
  void setPosition(const kv::Vec2& boardPlace) override { SetPosition(boardPlace); }
};

// Set by the first shop the menus open; the shops cannot reach the help screen themselves.
void useMenuHelp() {
  g_openShopHelp = [](int kind) -> kv::Node* { return kv::createAutoreleased<ShopHelpPage>(kind); };
}

}  // namespace

void OpenOptionsScene() { kv::Director::getInstance()->replaceScene(GameOptionLayer::scene()); }
void OpenFreeModeScene() { kv::Director::getInstance()->replaceScene(FreeModeScene::scene()); }
void OpenReportScene() { kv::Director::getInstance()->replaceScene(GameReportLayer::scene()); }
void OpenOptionsLayer(kv::Node* parent, int z) {
  if (parent) parent->addChild(GameOptionLayer::create(false), z);
}
void OpenReportLayer(kv::Node* parent, int z) {
  if (parent) parent->addChild(GameReportLayer::create(), z);
}
void OpenHelpLayer(kv::Node* parent, int z, int kind) {
  if (parent) parent->addChild(UIHelpLayer::create(kind), z);
}
void OpenShipyard(kv::Node* parent, int z, int shopId) {
  if (!parent) return;
  useMenuHelp();
  parent->addChild(UIShipShop::create(shopId), z);
}
void OpenArmory(kv::Node* parent, int z, int shopId) {
  if (!parent) return;
  useMenuHelp();
  parent->addChild(UIWeaponShop::create(shopId), z);
}
