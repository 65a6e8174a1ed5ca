// The wave call button with its entrance warnings, and the off-screen markers.

#include "Battle/MapLayerHelper.h"

void MapLayerHelper::SetWaveWaitBtnHide(bool) {}
void MapLayerHelper::WaveWaitBtnCallback(kv::Ref*) {}
void MapLayerHelper::UpdateWaveWaitBtn() {}
int MapLayerHelper::GetWaveWaitProgress() const { return 0; }
void MapLayerHelper::InitWaveWaitBtn() {}
void MapLayerHelper::UpdateMarkers() {}
