#pragma once
// Where a battle (or a story script) leaves to, one function per destination. The battle and the
// scripts leave through these without knowing the menus; the menus give the bodies. Until the
// round map, free mode and the main menu exist, each one stands in with the title scene and
// traces where it was going (BattleTrace): "exit: round-map 3 -> title".
//
// The scripts add the chapter map: "exit: chapter-map -> title".
//
// Each replaces the running scene without a transition, so the battle layer has left the scene
// before the next scene enters. The change takes effect at the end of the frame, as every scene
// change does.

// The campaign's round map on the round of `stage` (−1: the round the campaign was last on).
// saveOnEnter false (a script's end after a won battle): the round map does not save on entering,
// so the won pot fades out; traced "exit: round-map 3 no-save -> title".
void ExitToRoundMap(int stage, bool saveOnEnter = true);
// The campaign's chapter map.
void ExitToChapterMap();
void ExitToFreeMode();
void ExitToMainMenu();
