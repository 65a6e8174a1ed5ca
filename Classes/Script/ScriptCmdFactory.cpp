#include "Script/ScriptCmdFactory.h"

#include "Script/ScriptCmd_DelayTime.h"

// Only the delay is built so far; every other record makes no command yet.
std::unique_ptr<ScriptCmd> CreateScriptCmd(const ScriptRecord& record) {
  const ScriptCommandInfo* info = scriptCommandInfo(record.id);
  if (!info || record.args.size() != info->args.size()) return nullptr;
  if (record.id == 8) return std::make_unique<ScriptCmd_DelayTime>(record.args[0].i);
  return nullptr;
}
