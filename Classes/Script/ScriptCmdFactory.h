#pragma once
// Makes the command object of one script record, its arguments taken from the record (already
// checked by the script file reader: counts bounded, floats finite). The arguments are in the
// order of scriptCommandInfo(record.id)->args.
//
// nullptr for the records that create no command (17 the map name, 24 no letterbox, 33 the
// tutorial ships: the manager's loader handles those itself), for ids outside 0..47 and for a
// record whose arguments do not match its id's table. The caller sets the manager, the type and
// the host layer (ScriptCmd.h).

#include <memory>

#include "Data/ScriptFile.h"
#include "Script/ScriptCmd.h"

std::unique_ptr<ScriptCmd> CreateScriptCmd(const ScriptRecord& record);
