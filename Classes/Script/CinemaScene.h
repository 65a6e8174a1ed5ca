#pragma once
// A scene that plays one script on its own: chapter and round openings, the campaign's ending,
// scripts an author starts (korvane --script NAME) and the main menu's animated background.
//
// A battle scene of stage −1, hard level 0, outside free mode, whose entering runs its own steps
// only (never the battle scene's, so it shows no pause button): it loads the portrait atlas, stops
// the music, adds the skip button (the pause button's place, icon "bat_skip.png") and, with a
// script name, shows that script (ToCinemaShow(true, name)). A script ending with record 9 starts
// the stage −1 battle in the same scene. Leaving drops the portrait atlas.
//
// The skip button by the script's skip type: 2 the chapter map, 3 the round map (the round the
// campaign was last on, no save on entering), 5 the main menu; 0, 1 and 4 do nothing.
//
// A script that does not load: "script error!" once and the main menu (within the frame's scene
// change); a menu background says nothing and shows an empty sea.

#include <string>

#include "Battle/GameScene.h"

namespace kv {
class Scene;
}

class CinemaScene : public GameScene {
 public:
  static kv::Scene* scene(const std::string& scriptName);
  // An empty script name: set one with SetScriptName before the scene enters.
  static CinemaScene* create();

  bool init() override;
  void onEnter() override;

  void SetScriptName(const std::string& scriptName) { m_scriptName = scriptName; }
  const std::string& GetScriptName() const { return m_scriptName; }
  // A menu background fails quietly.
  void SetMenuBackground(bool on) { m_menuBackground = on; }

  void SkipCallback(kv::Ref* sender);
  bool OnScriptLoadFailed() override;

 private:
  std::string m_scriptName;
  bool m_menuBackground = false;
  bool m_entered = false;
};
