// The menus' way back to the main menu, told whether there is a game to continue; traced as the
// battle's own exit there is.

#include "Menu/MainMenuExit.h"

#include "Battle/BattleTrace.h"
#include "Core/Director.h"
#include "Menu/GameMainMenu.h"

void OpenMainMenu(bool saveExists) {
  BattleTrace("exit: main-menu");
  kv::Director::getInstance()->replaceScene(GameMainMenu::scene(saveExists));
}
