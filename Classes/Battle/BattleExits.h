#pragma once
// Where a battle (or a story script) leaves to, one function per destination. The battle and the
// scripts leave through these without knowing the menus; the menus give the bodies. Each traces
// where it went (BattleTrace): "exit: round-map 3", "exit: chapter-map", "exit: free-mode",
// "exit: main-menu".
//
// Each replaces the running scene without a transition, so the battle layer has left the scene
// before the next scene enters. The change takes effect at the end of the frame, as every scene
// change does.

// The campaign's round map on the save's chapter and round; the pot of `stage`, the stage just won,
// fades out there (−1: none). saveOnEnter false (a script's end after a won battle): the round map
// does not save on entering, so the won pot fades out; traced "exit: round-map 3 no-save".
void ExitToRoundMap(int stage, bool saveOnEnter = true);
// The campaign's chapter map.
void ExitToChapterMap();
void ExitToFreeMode();
// The main menu with save-exists set (a save without progress still reads as none there).
void ExitToMainMenu();
