// The main menu's entry until the main menu exists: the title scene, told whether a save exists,
// and the trace line of the battle's own exit there.

#include "Menu/MainMenuExit.h"

#include "App/TitlePlaceholderScene.h"
#include "Battle/BattleTrace.h"
#include "Core/Director.h"

void OpenMainMenu(bool saveExists) {
  BattleTrace("exit: main-menu -> title");
  kv::Director::getInstance()->replaceScene(TitlePlaceholderScene::scene(saveExists ? 1 : 0));
}
