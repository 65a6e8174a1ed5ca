/*
 * Holds the catalogue parsed from one data file and answers questions about its ships, weapons,
 * shops and stages. A load fills m_catalogue through parseCatalogueFile, and the getters then hand
 * out pointers and references into it, so what they return lasts only until the next load. A
 * ship's stat at a level takes a longer path: the _SHIP_DATA getters at the end go back through
 * the singleton to the ship's type, from there to a property record, and fall back on the ship's
 * own field.
 */
#include "Data/StageData.h"

#include <algorithm>
#include <climits>

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Data/DataFile.h"
#include "Data/DataNames.h"

namespace {

template <class Record>
const Record* find(const std::map<int, Record>& table, int id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

const _SHOP_DATA* findShop(const std::vector<_SHOP_DATA>& shops, int id) {
  for (const auto& shop : shops)
    if (shop.id == id) return &shop;
  return nullptr;
}

// A ship's value at a level: the type's level entry when it exists, else the base value.
int levelValue(const _SHIP_DATA& ship, ShipProperty property, int level, int base) {
  // Level 0 and below mean the plain ship, so the type is not consulted.
  if (level <= 0) return base;
  int value = StageData::GetInstance()->GetShipType_Property(property, ship.typeId, level);
  // GetShipType_Property reports a miss as -1, so a stored 0 counts as a real value. With base
  // 500, an entry of 0 gives 0 and a missing entry gives 500.
  return value >= 0 ? value : base;
}

}  // namespace

StageData* StageData::GetInstance() { return kv::Singleton<StageData>::getInstance(); }

bool StageData::LoadData(const std::string& path) {
  std::string absent;
  const std::vector<uint8_t> file = readDataFile(path, &absent);
  // The branch tests the reason text, not the bytes, so damaged contents are left to the parser to
  // report.
  if (absent.empty()) return LoadFromBuffer(file);
  // Dropping the old tables leaves pointers from earlier lookups dangling; callers must fetch
  // their records again.
  m_catalogue = Catalogue();
  kv::logError("catalogue: %s", absent.c_str());
  return false;
}

bool StageData::LoadFromBuffer(const std::vector<uint8_t>& file) {
  std::string error;
  if (!parseCatalogueFile(file, m_catalogue, error)) {
    kv::logError("catalogue: %s", error.c_str());
    return false;
  }
  logRefusedNames("catalogue", refusedNames(m_catalogue));
  return true;
}

const _WEAPON_INFO_DATA* StageData::GetWeaponInfoData(int id) const {
  return find(m_catalogue.weaponInfos, id);
}
const _WEAPON_DATA* StageData::GetWeaponData(int id) const { return find(m_catalogue.weapons, id); }
const _SHIP_TYPE_DATA* StageData::GetShipTypeData(int id) const {
  return find(m_catalogue.shipTypes, id);
}
const _SHIP_DATA* StageData::GetShipData(int id) const { return find(m_catalogue.ships, id); }

// Scans the whole weapon table, since the map is keyed by id only. A weapon without a family has
// no level and cannot match.
const _WEAPON_DATA* StageData::GetWeaponDataByLv(int kind, int level) const {
  for (const auto& [id, weapon] : m_catalogue.weapons)
    if (weapon.kind == kind && weapon.family && weapon.family->level == level) return &weapon;
  return nullptr;
}

const _SHOP_DATA* StageData::GetShipShopData(int id) const {
  return findShop(m_catalogue.shipShops, id);
}
const _SHOP_DATA* StageData::GetWeaponShopData(int id) const {
  return findShop(m_catalogue.weaponShops, id);
}

const _SHIP_PROPERTY_DATA* StageData::GetShipPropertyData(int index, int id) const {
  // The index must be checked here because it subscripts the array of property tables.
  if (index < 0 || index >= kShipPropertyCount) return nullptr;
  return find(m_catalogue.properties[index], id);
}

// Works in two steps, because a type's list holds ids of property records and not the values
// themselves. With the list {11, 12}, level 2 reads id 12 and returns that record's value, while
// level 3 returns -1.
int StageData::GetShipType_Property(int index, int typeId, int level) const {
  const _SHIP_TYPE_DATA* type = GetShipTypeData(typeId);
  if (level <= 0 || !type || index < 0 || index >= kShipPropertyCount) return -1;
  const std::vector<int>& levels = type->levels[index];
  if (static_cast<size_t>(level) > levels.size()) return -1;
  const _SHIP_PROPERTY_DATA* record = GetShipPropertyData(index, levels[static_cast<size_t>(level) - 1]);
  return record ? record->value : -1;
}

bool StageData::IsOilShip(const _SHIP_DATA* ship) const { return ship && ship->IsOilShip(); }
bool StageData::IsShipBase(const _SHIP_DATA* ship) const { return ship && ship->IsBase(); }

const _STAGEDATA& StageData::GetStage(int id) const {
  // Static, so that the returned reference outlives the call; the stage getters in the header
  // chain on it without a null check.
  static const _STAGEDATA kDefault;
  const _STAGEDATA* stage = find(m_catalogue.stages, id);
  return stage ? *stage : kDefault;
}

const _WAVEDATA* StageData::wave(int id, int index) const {
  const auto& waves = GetStage(id).waves;
  return index >= 0 && static_cast<size_t>(index) < waves.size() ? &waves[static_cast<size_t>(index)] : nullptr;
}

int StageData::GetWaveWaitTime(int id, int index) const {
  const _WAVEDATA* w = wave(id, index);
  if (!w || w->waitTime <= 0) return 0;
  // Multiplied in 64 bits because an int would overflow from 35791395 seconds on. A wait of 5
  // gives 300.
  return static_cast<int>(std::min<int64_t>(int64_t(w->waitTime) * 60, INT_MAX));
}

const std::vector<int>& StageData::GetWaveEntranceVec(int id, int index) const {
  static const std::vector<int> kEmpty;
  const _WAVEDATA* w = wave(id, index);
  return w ? w->entrances : kEmpty;
}

const std::vector<_SHIP_DATA>& StageData::GetUnitData(int id, int index) const {
  static const std::vector<_SHIP_DATA> kEmpty;
  const _WAVEDATA* w = wave(id, index);
  return w ? w->units : kEmpty;
}

const std::vector<_SHIP_DATA>* StageData::GetPreBuildUnitData(int id) const {
  const auto& groups = GetStage(id).preBuilt;
  return groups.empty() ? nullptr : &groups.front().units;
}

// Difficulty 1 writes nothing, so the caller must set both factors beforehand. A percent of 80
// gives 0.8.
void StageData::GetHardLvParam(int difficulty, int id, float& hpFactor, float& expFactor) const {
  const _STAGEDATA& s = GetStage(id);
  if (difficulty == 0) {
    hpFactor = std::max(s.easyHpPercent, 0) * 0.01f;
    expFactor = std::max(s.easyExpPercent, 0) * 0.01f;
  } else if (difficulty == 2) {
    hpFactor = std::max(s.hardHpPercent, 0) * 0.01f;
    expFactor = std::max(s.hardExpPercent, 0) * 0.01f;
  }
}

const _SHIP_TYPE_DATA* _SHIP_DATA::GetShipTypeData() const {
  // Uses the linked type record when there is one and looks it up by typeId otherwise, so the
  // result can still be null.
  return type ? type : StageData::GetInstance()->GetShipTypeData(typeId);
}

int _SHIP_DATA::GetHP(int level) const { return levelValue(*this, kPropertyHP, level, hp); }
int _SHIP_DATA::GetSpeed(int level) const { return levelValue(*this, kPropertySpeed, level, speed); }
int _SHIP_DATA::GetBuildMoney(int level) const { return levelValue(*this, kPropertyBuildMoney, level, buildMoney); }
int _SHIP_DATA::GetFreeze(int level) const { return levelValue(*this, kPropertyFreeze, level, freeze); }
int _SHIP_DATA::GetLoad(int level) const { return levelValue(*this, kPropertyLoad, level, load); }

// A ship whose type is unknown is neither a base nor an oil ship.
bool _SHIP_DATA::IsBase() const {
  const _SHIP_TYPE_DATA* t = GetShipTypeData();
  return t && t->IsBase();
}

bool _SHIP_DATA::IsOilShip() const {
  const _SHIP_TYPE_DATA* t = GetShipTypeData();
  return t && t->IsOilShip();
}
