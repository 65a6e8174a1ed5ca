#pragma once
// The records that leave the script for another scene, and the one that hides the skip button.
// None waits; the scene changes at the end of the frame, so the commands queued after one still
// run in the same call. The enclosing scene is the map layer's parent (a battle or a cinema);
// outside one the scene's own exits do nothing.
//
//   9  ScriptCmd_EndToBattle: the battle of the scene's stage (a cinema: stage −1).
//   10 ScriptCmd_EndToChapterScene: the chapter map.
//   11 ScriptCmd_EndToRoundScene: the round map on the scene's round, no save on entering.
//   12 ScriptCmd_JumpToScript: "script<number>.bin" next, for a number of 0 or more; nothing for a
//      negative one.
//   25 ScriptCmd_SkipDisenable: the scene's skip button hides.
//   37 ScriptCmd_EndToMainMenu: the main menu.

#include "Script/ScriptCmd.h"

class ScriptCmd_EndToBattle : public ScriptCmd {
 public:
  bool Excute() override;
};

class ScriptCmd_EndToChapterScene : public ScriptCmd {
 public:
  bool Excute() override;
};

class ScriptCmd_EndToRoundScene : public ScriptCmd {
 public:
  bool Excute() override;
};

class ScriptCmd_JumpToScript : public ScriptCmd {
 public:
  explicit ScriptCmd_JumpToScript(int script) : m_script(script) {}
  bool Excute() override;

 private:
  int m_script;
};

class ScriptCmd_SkipDisenable : public ScriptCmd {
 public:
  bool Excute() override;
};

class ScriptCmd_EndToMainMenu : public ScriptCmd {
 public:
  bool Excute() override;
};
