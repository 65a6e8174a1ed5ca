// The battle map layer's screenshot, and what it does with a map it cannot play.

#include "Base/Log.h"
#include "Battle/MapLayerHelper.h"

kv::Image* MapLayerHelper::ScreenShot() { return nullptr; }
void MapLayerHelper::OnMapLoadFailed() { kv::logError("battle: map error"); }
