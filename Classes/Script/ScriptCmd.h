#pragma once
// A script command: one record of a script file, made into an object when the script loads and
// run once by its ScriptManager.
//
// The manager's loader creates every command through CreateScriptCmd (ScriptCmdFactory.h), then
// calls SetManager, SetType and SetHostLayer on it and appends it to its queue. When the command's
// turn comes the manager calls SetCallBack with a fresh resume callback and then Excute(), and
// deletes the command as soon as Excute returns. So:
//
// - Excute returns true when the command waits: it has handed its resume callback (by value) to
//   something that finishes later (a delay node, a text box, the camera manager, an assistant box,
//   the control request), which fires it once. It returns false when the script goes on at once.
// - A command never fires its resume callback from inside Excute. A wait that cannot start (a
//   camera glide that will not move, a box that cannot be shown) returns false instead.
// - Nothing may point back to the command after Excute: it is deleted then. Keep copies of what a
//   later callback needs (the ScriptResume, tags, ids), never `this`.
// - The host layer is the manager's parent when the script was loaded: the battle map layer. It is
//   nullptr when the manager's parent is not one (a command then does nothing and returns false).
//   Commands reach the camera, the units and the screen through it; the manager outlives every
//   command, the layer outlives the manager.
// - Firing a resume callback late, twice, after the script finished or after the scene ended is
//   harmless (ScriptResume.h): holders need no clean-up of their own for the script's sake.

#include "Script/ScriptResume.h"

class MapLayerHelper;
class ScriptManager;

class ScriptCmd {
 public:
  ScriptCmd() = default;
  ScriptCmd(const ScriptCmd&) = delete;
  ScriptCmd& operator=(const ScriptCmd&) = delete;
  virtual ~ScriptCmd() = default;

  // Performs the command; true when it will resume the script later through its callback.
  virtual bool Excute() = 0;

  void SetManager(ScriptManager* manager) { m_manager = manager; }
  // The record id; a class serving several ids chooses its variant by it.
  void SetType(int type) { m_type = type; }
  void SetCallBack(const ScriptResume& resume) { m_callback = resume; }
  void SetHostLayer(MapLayerHelper* layer) { m_hostLayer = layer; }

  ScriptManager* GetManager() const { return m_manager; }
  int GetType() const { return m_type; }
  const ScriptResume& GetCallBack() const { return m_callback; }
  MapLayerHelper* GetHostLayer() const { return m_hostLayer; }

 protected:
  MapLayerHelper* m_hostLayer = nullptr;
  ScriptManager* m_manager = nullptr;
  int m_type = -1;
  ScriptResume m_callback;  // empty until the command's turn comes
};
