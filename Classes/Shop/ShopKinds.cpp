/*
 * Maps slot kinds to colours and properties to the fields of a unit's save record, bounds values
 * for display, and loads or drops the shop's two sprite sheets. ShopPropertyLevelField gives a
 * pointer into the save itself, so a write through it changes the record, while ShopPropertyLevel
 * reads the same field and returns a clamped copy.
 */
#include "Shop/ShopKinds.h"

#include <algorithm>

#include "Data/CatalogueRecords.h"
#include "Data/SaveFile.h"
#include "Sprites/SpriteFrameCache.h"

kv::Color3B KindColour(int kind) {
  switch (kind) {
    case kSlotBattery: return kv::Color3B(106, 106, 106);
    case kSlotMissile: return kv::Color3B(108, 13, 13);
    case kSlotJet: return kv::Color3B(70, 188, 255);
    case kSlotHover: return kv::Color3B(117, 221, 109);
    case kSlotBase: return kv::Color3B(230, 193, 46);
    default: return kv::Color3B(166, 166, 166);
  }
}

int ShopLevel(int savedLevel) { return std::clamp(savedLevel, 0, kShopMaxLevel); }

int* ShopPropertyLevelField(UnitSaveData* unit, int property) {
  if (!unit) return nullptr;
  switch (property) {
    case kPropertyHP: return &unit->hpLevel;
    case kPropertyFreeze: return &unit->freezeLevel;
    case kPropertySpeed: return &unit->speedLevel;
    case kPropertyLoad: return &unit->loadLevel;
    case kPropertyBuildMoney: return &unit->buildMoneyLevel;
    default: return nullptr;
  }
}

int ShopPropertyLevel(const UnitSaveData* unit, int property) {
  // The const is cast away only to share the lookup; the result goes into a const pointer and is
  // just read. A null unit or an unknown property gives level 0.
  const int* field = ShopPropertyLevelField(const_cast<UnitSaveData*>(unit), property);
  return field ? ShopLevel(*field) : 0;
}

void LoadShopSheets() {
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(std::string(kShopSheet) + ".plist");
  cache->addSpriteFramesWithFile(std::string(kShipIconSheet) + ".plist");
}

void UnloadShopSheets() {
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  // The names must match those in LoadShopSheets; a sheet added there needs its removal here.
  cache->removeSpriteFramesFromFile(std::string(kShopSheet) + ".plist");
  cache->removeSpriteFramesFromFile(std::string(kShipIconSheet) + ".plist");
}

// 999999 is returned as it is; from 1000000 on the result is the fixed kShopExpShown.
int ShopExpShown(int exp) { return exp >= 1000000 ? kShopExpShown : exp; }
