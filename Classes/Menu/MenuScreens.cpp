#include "Menu/MenuScreens.h"

#include "Base/Log.h"
#include "Battle/GameReportLayer.h"
#include "Core/Director.h"
#include "Core/Node.h"
#include "Core/Scene.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameOptionLayer.h"
#include "Menu/UIHelpLayer.h"

namespace {

void notBuilt(const char* screen) { kv::log("menu: %s is not built yet", screen); }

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
void OpenShipyard(kv::Node*, int, int) { notBuilt("shipyard"); }
void OpenArmory(kv::Node*, int, int) { notBuilt("armory"); }
