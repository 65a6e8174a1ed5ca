// The battle's exits. Those whose screens do not exist yet go to the title scene and trace where
// they were bound, so a run shows what the menus will have to take over; free mode is real.

#include "Battle/BattleExits.h"

#include <string>

#include "App/TitlePlaceholderScene.h"
#include "Assets/FileUtils.h"
#include "Battle/BattleTrace.h"
#include "Core/Director.h"
#include "Menu/FreeModeScene.h"

namespace {

void toTitle(const std::string& destination) {
  BattleTrace("exit: " + destination + " -> title");
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const bool saved = files->isFileExist(files->getWritablePath() + "savedata.bin");
  kv::Director::getInstance()->replaceScene(TitlePlaceholderScene::scene(saved ? 1 : 0));
}

}  // namespace

void ExitToRoundMap(int stage, bool saveOnEnter) {
  toTitle("round-map " + std::to_string(stage) + (saveOnEnter ? "" : " no-save"));
}
void ExitToChapterMap() { toTitle("chapter-map"); }
void ExitToFreeMode() {
  BattleTrace("exit: free-mode");
  kv::Director::getInstance()->replaceScene(FreeModeScene::scene());
}
void ExitToMainMenu() { toTitle("main-menu"); }
