#pragma once
// The console's plain records: a variable (a named text value with a change callback), a command
// (a named callback taking the words after its name), one input event, and the two visitors the
// registry's dumps call.
//
// The registry owns every variable and command; callers hold pointers to them only while the
// entry is registered (RemoveCVar, a second registration of the name and Release() delete it).

#include <functional>
#include <string>
#include <vector>

#include "Console/ConsoleValue.h"

namespace ConsoleLib {

struct ConsoleVariable;
// Called after a confirmed line set the variable's value; never given null by the controller.
using ConsoleVariableCallback = std::function<void(const ConsoleVariable*)>;

struct ConsoleVariable {
  std::string name;
  ConsoleValue value;
  std::string help;
  ConsoleVariableCallback callback;  // may be empty
};

// The words of one confirmed line after the command's name, in order.
using ConsoleCmdArgs = std::vector<std::string>;
using ConsoleCommandCallback = std::function<void(const ConsoleCmdArgs*)>;

struct ConsoleCommand {
  std::string name;
  ConsoleCommandCallback callback;  // may be empty
  std::string help;
};

// The kinds of input event. Senders fill only `kind` and, for a character, `character`.
enum ConsoleActionKind : int {
  kConsoleChar = 0,          // insert `character` in front of the cursor
  kConsoleDelete = 1,        // delete the character in front of the cursor
  kConsoleConfirm = 2,       // run the input line
  kConsolePrePrompt = 3,     // cursor one to the left
  kConsolePostPrompt = 4,    // cursor one to the right
  kConsolePreInput = 5,      // the previous history line
  kConsolePostInput = 6,     // the next history line
  kConsoleAutoComplete = 7,  // propose, or cycle through, registered names
};

struct ConsoleActionData {
  int kind = kConsoleChar;
  char character = 0;
  int reserved = 0;  // 0 from every sender, read by no handler
};

class IConsoleVariableDumper {
 public:
  virtual ~IConsoleVariableDumper() = default;
  virtual void DumpCVar(const ConsoleVariable* variable) = 0;
};

class IConsoleCommandDumper {
 public:
  virtual ~IConsoleCommandDumper() = default;
  virtual void DumpCCmd(const ConsoleCommand* command) = 0;
};

}  // namespace ConsoleLib
