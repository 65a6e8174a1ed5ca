#pragma once
// The script manager: a node without drawing of its own that runs one story script inside a battle
// map layer in script mode. The layer creates it when it enters in script mode, adds it as its
// child at z 1000 (so the commands' host layer is the map layer) and asks it to load the script by
// name; when its set-up is complete it calls ExcuteCmd once.
//
// Loading (LoadData) finds the file with FindScriptFile (ScriptLookup.h), reads it with the script
// file reader kvdata uses, and turns its records into a queue of commands (ScriptCmd.h):
// - ids outside 0..47 are skipped (they carry no arguments);
// - of the scene-ending records (9 battle, 10 chapter map, 11 round map, 12 another script, 37
//   main menu) only the first is queued, while the skip type reports the last one;
// - 17 sets the map file name, 24 the no-letterbox flag, 33 replaces the tutorial ship list; they
//   make no command.
// A used manager that loads again clears only its queue.
//
// Running (ExcuteCmd) is a loop, never a recursion: it runs commands from the front of the queue
// until one waits or the queue is empty, deleting each after it ran. A waiting command holds a
// resume callback (ScriptResume.h) whose firing continues the loop; only the callback of the
// command the script waits on does, once. ExcuteCmd called while a command waits, or from inside
// a command, does nothing. With a trace hook (BattleTrace) every command prints
// "script: <frame> <script name> <id> <command word>".
//
// Leaving the scene deletes what is still queued, drops the UI list, resets the control request
// (type 0, target −1, no callback), clears the callbacks of the delay nodes and cuts every resume
// callback off from the manager, so nothing that outlives the scene keeps the manager alive or
// calls into it.
//
// What the battle reads from it:
// - the control request: the player action a waiting script asks for (tap a buy button, touch near
//   a tile, select a ship, press a command button). The battle input consults it while a manager
//   exists and calls ExcuteCallback() when the player performs the requested action;
// - the tutorial ship list, which the build bar offers instead of the player's selected ships;
// - the skip type (which scene the script ends in) and the no-letterbox flag.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Core/Node.h"

class ScriptCmd;
class ScriptDelayTImeNode;
class ScriptResumeLink;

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

// Skip types: the scene the script's last scene-ending record leads to.
enum ScriptSkipType {
  kScriptSkipNone = 0,
  kScriptSkipBattle = 1,    // record 9
  kScriptSkipChapter = 2,   // record 10
  kScriptSkipRoundMap = 3,  // record 11
  kScriptSkipScript = 4,    // record 12
  kScriptSkipMainMenu = 5,  // record 37
};

class ScriptManager : public kv::Node {
 public:
  static ScriptManager* create();
  ScriptManager();
  ~ScriptManager() override;
  bool init() override;

  // Reads the named script; false (with a log line) when it cannot be found or read.
  virtual bool LoadData(const std::string& scriptName);
  // Runs commands from the front of the queue until one waits or the queue is empty.
  virtual void ExcuteCmd();

  ScriptControlManager& GetControl() { return m_control; }
  const ScriptControlManager& GetControl() const { return m_control; }
  const std::vector<int>& GetTutorialShips() const { return m_tutorialShips; }
  const std::string& GetMapFileName() const { return m_mapFileName; }
  std::string GetTmxName() const { return m_mapFileName; }
  const std::string& GetScriptName() const { return m_scriptName; }
  // 0 none, 1 the current stage's battle, 2 the chapter map, 3 the round map, 4 another script, 5
  // the main menu (ScriptSkipType).
  int GetSkipType() const { return m_skipType; }
  bool IsNoLetterbox() const { return m_noLetterbox; }

  // The UI list: nodes commands show and later commands remove by tag. The list retains them, so
  // a node something else removed stays valid until the list drops it.
  void AddToUIList(kv::Node* node);
  // The first node of the list with that tag leaves the list and its parent (cleaned up); nothing
  // when none has it.
  void RemoveFromUIList(int tag);
  // The first node of the list with that tag, or nullptr.
  kv::Node* FindInUIList(int tag) const;
  size_t GetUIListSize() const { return m_uiList.size(); }

  // A delay node waiting for this script; its callback is cleared when the manager leaves.
  void AddDelayNode(ScriptDelayTImeNode* node);

  // Appends a command to the queue as the loader does, setting its manager, host layer (this
  // node's parent) and, when given, its type; for tools and tests that make commands of their own.
  void PushCmd(std::unique_ptr<ScriptCmd> command, int type = -1);

  // Managers alive in the process, for the leak checks of the tests and tools.
  static int GetLiveCount();

  size_t GetQueueSize() const { return m_queue.size(); }
  // The id of the command at the front of the queue, −1 when it is empty.
  int GetFrontType() const;
  // The ids of the queued commands, front first.
  std::vector<int> GetQueuedTypes() const;
  // A command has handed over its callback and the script sleeps until it fires.
  bool IsWaiting() const { return m_waitingGeneration != 0; }

  void onExit() override;

 protected:
  ScriptControlManager m_control;
  std::vector<int> m_tutorialShips;
  std::string m_mapFileName;
  std::string m_scriptName;
  int m_skipType = 0;
  bool m_noLetterbox = false;

 private:
  friend class ScriptResumeTicket;
  // A ticket of that generation fired.
  void ResumeFrom(uint32_t generation);
  void RunLoop();
  void ClearQueue();
  void CutCallbacks();

  std::deque<std::unique_ptr<ScriptCmd>> m_queue;
  std::vector<kv::RefPtr<kv::Node>> m_uiList;
  std::vector<kv::RefPtr<ScriptDelayTImeNode>> m_delayNodes;
  kv::RefPtr<ScriptResumeLink> m_link;
  uint32_t m_generation = 0;         // the last one handed out
  uint32_t m_runningGeneration = 0;  // the command inside Excute, 0 outside
  uint32_t m_waitingGeneration = 0;  // the command the script sleeps on, 0 when none
  bool m_resumedInside = false;      // the running command fired its own callback
  bool m_running = false;
};
