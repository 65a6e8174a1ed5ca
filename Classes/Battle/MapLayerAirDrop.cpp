// Air drops: the indicator's charge, the drop point, and the supply crates.

#include "Battle/MapLayerHelper.h"

void MapLayerHelper::AirPackageDrop() {}
void MapLayerHelper::AddPackage(AirPackage*) {}
void MapLayerHelper::RemoveAirPackageFromList(AirPackage*) {}
bool MapLayerHelper::TouchAirPackage(const kv::Vec2&) { return false; }
void MapLayerHelper::InitAirDropBtn() {}
