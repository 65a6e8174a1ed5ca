// The battle map layer's sea (the moving sea bed and wave overlay), clouds and smoke.

#include "Battle/MapLayerHelper.h"

void MapLayerHelper::BuildSea() {}
void MapLayerHelper::BuildMapEffects() {}
void MapLayerHelper::WaveOpacityUpdate(float) {}
