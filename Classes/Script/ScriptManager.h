#pragma once
// The script manager: a node without drawing of its own that runs one story script inside a battle
// map layer in script mode. The layer creates it when it enters in script mode, adds it as its
// child at z 1000 (so the commands' host layer is the map layer) and asks it to load the script by
// name.
//
// What the battle reads from it:
// - the control request: the player action a waiting script asks for (tap a buy button, touch near
//   a tile, select a ship, press a command button). The battle input consults it while a manager
//   exists and calls ExcuteCallback() when the player performs the requested action;
// - the tutorial ship list, which the build bar offers instead of the player's selected ships;
// - the skip type (which scene the script ends in) and the no-letterbox flag.

#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Core/Node.h"

// A pending player action. Control type 0 means none; 1 tap the buy button whose tag is `targetId`;
// 2 touch within 2 tiles of `targetTile`; 3 select the own ship whose unit id is `targetId`; 4
// press the command button whose tag is `targetId`.
struct ScriptControlManager {
  int controlType = 0;
  int targetId = -1;
  kv::Vec2 targetTile;  // tile coordinates
  // The waiting command's resume callback: a target and a member function of it. The target is
  // retained until the callback has run or the request is replaced.
  kv::RefPtr<kv::Ref> target;
  kv::SEL_CallFunc callback = nullptr;

  // Sets the control type to 0 and then, when a callback is set, runs it once (it is cleared
  // before the call, so a callback that sets a new request keeps it).
  void ExcuteCallback();
  void Clear();
};

class ScriptManager : public kv::Node {
 public:
  static ScriptManager* create();

  // Reads the named script; false (with a log line) when it cannot be found or read.
  virtual bool LoadData(const std::string& scriptName);
  // Runs commands from the front of the queue until one waits or the queue is empty.
  virtual void ExcuteCmd();

  ScriptControlManager& GetControl() { return m_control; }
  const ScriptControlManager& GetControl() const { return m_control; }
  const std::vector<int>& GetTutorialShips() const { return m_tutorialShips; }
  const std::string& GetMapFileName() const { return m_mapFileName; }
  // 0 none, 1 the current stage's battle, 2 the chapter map, 3 the round map (and further values
  // the script engine defines).
  int GetSkipType() const { return m_skipType; }
  bool IsNoLetterbox() const { return m_noLetterbox; }

 protected:
  ScriptControlManager m_control;
  std::vector<int> m_tutorialShips;
  std::string m_mapFileName;
  int m_skipType = 0;
  bool m_noLetterbox = false;
};
