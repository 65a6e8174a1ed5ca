// The battle's exits, each to its screen. Every exit traces where it went, so a traced run shows
// how a battle (or a script) left.

#include "Battle/BattleExits.h"

#include <string>

#include "Battle/BattleTrace.h"
#include "Core/Director.h"
#include "Menu/ChapterScene.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/RoundScene.h"

namespace {

void go(const std::string& destination, kv::Scene* next) {
  BattleTrace("exit: " + destination);
  kv::Director::getInstance()->replaceScene(next);
}

}  // namespace

void ExitToRoundMap(int stage, bool saveOnEnter) {
  go("round-map " + std::to_string(stage) + (saveOnEnter ? "" : " no-save"),
     RoundScene::scene(stage, saveOnEnter));
}
void ExitToChapterMap() { go("chapter-map", ChapterScene::scene()); }
void ExitToFreeMode() { go("free-mode", FreeModeScene::scene()); }
// A battle or a script only runs inside a game, so the menu offers to continue; a save without
// progress still reads as none there.
void ExitToMainMenu() { go("main-menu", GameMainMenu::scene(true)); }
