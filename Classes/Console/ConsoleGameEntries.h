#pragma once
// The game's own console entries, registered by the overlay layer on the registry singleton:
//
//   renderInfo  variable, "1"          the director's statistics display: on when > 0, else off
//   gameFPS     variable, "60.000000"  frames per second, 1 to 240 (others change nothing): the
//                                      director's frame interval, and with it every frame's dt
//   Dump        command                logs "Found CVar : <name>" per variable, then
//                                      "Found CCmd : <name>" per command, in slot order
//   EXIT        command                ends the director's loop: the program closes
//   stage       variable, "-1000"      a battle of that stage, when the catalogue has it or it is
//                                      -1 or -2 (the tutorial maps); others change nothing
//   coin        variable, "0"          adds -999 to 10000 coins (others change nothing), the total
//                                      kept within 0 .. INT_MAX, with the coin notifications
//   exp         variable, "0"          the same for experience
//   script      variable, "0"          plays "script<n>.bin" in a cinema scene (a number that
//                                      names no script: the cinema's "script error!")
//
// Values are typed text; a callback reads them through GetInt()/GetFloat() and does nothing with
// a value outside the range above. Registering runs no callback.

#include "Console/ConsoleDataManager.h"

namespace ConsoleLib {

// Writes one log line per entry it is shown, the entry's name an argument of the format.
class SimplestDumper : public IConsoleVariableDumper, public IConsoleCommandDumper {
 public:
  void DumpCVar(const ConsoleVariable* variable) override;
  void DumpCCmd(const ConsoleCommand* command) override;
};

// The "Dump" command: every variable, then every command, through a SimplestDumper.
void CCommand_Dump(const ConsoleCmdArgs* args);

// Registers the eight entries above on `registry`.
void RegisterConsoleGameEntries(ConsoleDataManager* registry);

// The bounds the entries accept.
constexpr float kMinGameFps = 1.0f;
constexpr float kMaxGameFps = 240.0f;
constexpr int kMinAddedAmount = -999;
constexpr int kMaxAddedAmount = 10000;

}  // namespace ConsoleLib
