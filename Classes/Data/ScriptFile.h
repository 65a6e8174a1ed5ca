#pragma once
// Script files (plain trailer): a format marker 0, a record count, then records of a command id
// and that command's arguments. This is the file format only; the script engine turns records
// into commands. The argument layout of every id is one table, used by the game and by kvdata.

#include <cstdint>
#include <string>
#include <vector>

#include "Data/CatalogueRecords.h"

enum class ScriptArgKind : char {
  Int = 'i',
  Float = 'f',
  Bool = 'b',  // an int, nonzero = true
  Text =
      't',  // 32-byte text field (a file name; see DataNames.h for one that breaks the path rule)
  List = 'n',  // int count, then that many ints
  Unit = 'u',  // a ship record as in a wave
};

struct ScriptArgInfo {
  ScriptArgKind kind;
  std::string name;
};

struct ScriptCommandInfo {
  int id = -1;
  std::string name;  // the text form's command word
  std::vector<ScriptArgInfo> args;
};

inline constexpr int kScriptCommandCount = 48;  // ids 0..47; others carry no arguments and are skipped

// nullptr for an id outside 0..47.
const ScriptCommandInfo* scriptCommandInfo(int id);
const ScriptCommandInfo* scriptCommandInfo(const std::string& name);

struct ScriptValue {
  int i = 0;  // Int, Bool
  float f = 0.0f;
  std::string text;
  std::vector<int> list;
  _SHIP_DATA unit;
};

struct ScriptRecord {
  int id = 0;
  std::vector<ScriptValue> args;  // in the order of scriptCommandInfo(id)->args; empty for unknown ids
};

struct ScriptFile {
  int marker = 0;
  std::vector<ScriptRecord> records;
};

// False with a reason for a bad trailer, a marker other than 0, a bad count, a non-finite float or
// truncation. A file name that breaks the path rule is kept (see DataNames.h).
bool parseScriptFile(const std::vector<uint8_t>& file, ScriptFile& script, std::string& error);
std::vector<uint8_t> writeScriptFile(const ScriptFile& script);
