#include "Menu/MenuScreens.h"

#include "Base/Log.h"
#include "Battle/GameReportLayer.h"
#include "Core/Director.h"
#include "Core/Node.h"
#include "Core/Scene.h"

namespace {

void notBuilt(const char* screen) { kv::log("menu: %s is not built yet", screen); }

}  // namespace

void OpenOptionsScene() { notBuilt("options"); }
void OpenFreeModeScene() { notBuilt("free mode"); }
void OpenReportScene() { kv::Director::getInstance()->replaceScene(GameReportLayer::scene()); }
void OpenOptionsLayer(kv::Node*, int) { notBuilt("options"); }
void OpenReportLayer(kv::Node* parent, int z) {
  if (parent) parent->addChild(GameReportLayer::create(), z);
}
void OpenHelpLayer(kv::Node*, int, int) { notBuilt("help"); }
void OpenShipyard(kv::Node*, int, int) { notBuilt("shipyard"); }
void OpenArmory(kv::Node*, int, int) { notBuilt("armory"); }
