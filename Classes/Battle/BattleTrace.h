#pragma once
// The lines a host prints about battles when it traces (the desktop host's --trace): a battle
// layer starting ("battle: start 3"), its stored result ("battle: result win=1 value=17"), the
// result dialog opening ("result: victory 3" with the stars, or "result: defeat") and where a
// battle leaves to ("exit: round-map 3"). Nothing is printed without a hook.

#include <functional>
#include <string>

using BattleTraceHook = std::function<void(const std::string& line)>;
void SetBattleTraceHook(BattleTraceHook hook);
void BattleTrace(const std::string& line);
// Whether a hook is set, for callers whose line costs something to build.
bool IsBattleTraceOn();
