// The battle director: the per-frame state machine, the wave generator, the end of the battle.

#include "Battle/MapLayerHelper.h"

void MapLayerHelper::update(float) {}
void MapLayerHelper::GenetatorUpdate(float) {}
void MapLayerHelper::StopGenerator() {}
void MapLayerHelper::onResetWhenUnitDead(kv::Ref*) {}
void MapLayerHelper::ShowGameResultMenu() {}
