#pragma once
// The catalogue and the stages of "data/stage.bin", loaded once at start-up. Lookups by id return
// the stored record or nullptr; records are owned here and never change after a load.

#include <cstdint>
#include <string>
#include <vector>

#include "Data/CatalogueFile.h"

class StageData {
 public:
  static StageData* GetInstance();

  // False (every table empty) when the file is missing, fails its trailer or is damaged. A file
  // name that breaks the path rule damages nothing: it is kept and logged once (DataNames.h).
  bool LoadData(const std::string& path);
  bool LoadFromBuffer(const std::vector<uint8_t>& file);
  const Catalogue& GetCatalogue() const { return m_catalogue; }

  const _WEAPON_INFO_DATA* GetWeaponInfoData(int id) const;
  const _WEAPON_DATA* GetWeaponData(int id) const;
  const _SHIP_TYPE_DATA* GetShipTypeData(int id) const;
  const _SHIP_DATA* GetShipData(int id) const;
  // First weapon in id order with this kind whose family has this level.
  const _WEAPON_DATA* GetWeaponDataByLv(int kind, int level) const;
  const _SHOP_DATA* GetShipShopData(int id) const;
  const _SHOP_DATA* GetWeaponShopData(int id) const;
  // index is a ShipProperty (0 HP, 1 freeze, 2 speed, 3 load, 4 build money); other values: nullptr.
  const _SHIP_PROPERTY_DATA* GetShipPropertyData(int index, int id) const;

  // The property value at an upgrade level of a type, or -1 (level <= 0, beyond the list, unknown
  // type or property id).
  int GetShipType_Property(int index, int typeId, int level) const;
  int GetShipType_HP(int typeId, int level) const { return GetShipType_Property(kPropertyHP, typeId, level); }
  int GetShipType_Speed(int typeId, int level) const { return GetShipType_Property(kPropertySpeed, typeId, level); }
  int GetShipType_BuildMoney(int typeId, int level) const {
    return GetShipType_Property(kPropertyBuildMoney, typeId, level);
  }
  int GetShipType_Freeze(int typeId, int level) const { return GetShipType_Property(kPropertyFreeze, typeId, level); }
  int GetShipType_Load(int typeId, int level) const { return GetShipType_Property(kPropertyLoad, typeId, level); }

  bool IsOilShip(const _SHIP_DATA* ship) const;
  bool IsShipBase(const _SHIP_DATA* ship) const;

  // Stages. An unknown stage id reads as a default record.
  const _STAGEDATA& GetStage(int id) const;
  bool HasStage(int id) const { return m_catalogue.stages.count(id) != 0; }
  const std::string& GetMapName(int id) const { return GetStage(id).mapName; }
  const std::string& GetPreScriptName(int id) const { return GetStage(id).preScriptName; }
  const std::string& GetEndScriptName(int id) const { return GetStage(id).endScriptName; }
  const std::string& GetBgmName(int id) const { return GetStage(id).bgmName; }
  int GetCoin(int id) const { return GetStage(id).coin; }
  int GetShipMaxNum(int id) const { return GetStage(id).shipMaxNum; }
  int GetOil(int id) const { return GetStage(id).oil; }
  int GetOilTime(int id) const { return GetStage(id).oilTime; }
  int GetExpMax(int id) const { return GetStage(id).expMax; }
  const std::vector<int>& GetUnlockShipsID(int id) const { return GetStage(id).unlockShips; }
  int GetWaveNum(int id) const { return static_cast<int>(GetStage(id).waves.size()); }
  // Seconds x 60, negatives as 0, clamped to the int range. A wave outside the stage gives 0.
  int GetWaveWaitTime(int id, int wave) const;
  // A wave outside the stage gives an empty list.
  const std::vector<int>& GetWaveEntranceVec(int id, int wave) const;
  const std::vector<_SHIP_DATA>& GetUnitData(int id, int wave) const;
  // Units of the first pre-built group, or nullptr when the stage has none.
  const std::vector<_SHIP_DATA>* GetPreBuildUnitData(int id) const;
  // Easy (0) or hard (2): the stage's percents x 0.01, negatives as 0; other levels leave both as given.
  void GetHardLvParam(int difficulty, int id, float& hpFactor, float& expFactor) const;

 private:
  const _WAVEDATA* wave(int id, int index) const;

  Catalogue m_catalogue;
};
