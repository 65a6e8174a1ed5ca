#include "Script/ScriptManager.h"

#include "Base/Log.h"

void ScriptControlManager::ExcuteCallback() {
  controlType = 0;
  kv::RefPtr<kv::Ref> receiver = std::move(target);
  kv::SEL_CallFunc call = callback;
  target = nullptr;
  callback = nullptr;
  if (receiver && call) (receiver.get()->*call)();
}

void ScriptControlManager::Clear() {
  controlType = 0;
  targetId = -1;
  targetTile = kv::Vec2();
  target = nullptr;
  callback = nullptr;
}

ScriptManager* ScriptManager::create() { return kv::createAutoreleased<ScriptManager>(); }

// The script engine reads and runs scripts; until it does, no script loads.
bool ScriptManager::LoadData(const std::string& scriptName) {
  kv::log("script: %s not loaded (no script engine)", scriptName.c_str());
  return false;
}

void ScriptManager::ExcuteCmd() {}
