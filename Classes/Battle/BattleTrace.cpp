/*
 * Keeps one process-wide hook and passes it each trace line as given.
 */
#include "Battle/BattleTrace.h"

namespace {
BattleTraceHook g_hook;
}

void SetBattleTraceHook(BattleTraceHook hook) { g_hook = std::move(hook); }

void BattleTrace(const std::string& line) {
  if (g_hook) g_hook(line);
}

bool IsBattleTraceOn() { return bool(g_hook); }
