#include "Battle/AirPackage.h"

AirPackage* AirPackage::create(int, int, float) { return nullptr; }
bool AirPackage::CheckTouched(const kv::Vec2&) { return false; }
