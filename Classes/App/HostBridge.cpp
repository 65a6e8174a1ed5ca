/*
 * Holds the one bridge pointer for the whole process; installing another replaces it.
 */
#include "App/HostBridge.h"

namespace {
HostBridge* g_bridge = nullptr;
}

void SetHostBridge(HostBridge* bridge) { g_bridge = bridge; }
HostBridge* GetHostBridge() { return g_bridge; }
