#pragma once
// The records of "data/stage.bin": weapons, ship upgrade tables, ship types, ships, shop rules,
// stages and waves. Plain data; the lookups over them live in StageData.

#include <string>
#include <vector>

#include "Data/CChaosNumber.h"

// Property index of the five upgrade tables (the save file's levels use the same order).
enum ShipProperty { kPropertyHP = 0, kPropertyFreeze = 1, kPropertySpeed = 2, kPropertyLoad = 3, kPropertyBuildMoney = 4 };
inline constexpr int kShipPropertyCount = 5;

struct _WEAPON_INFO_DATA {
  int id = 0;
  int kind = 0;   // 0 gun batteries, other values launchers
  int level = 0;
  CChaosNumber load;
  std::string name;  // kept, no fixed use
  int nameTextId = 0;
  int descTextId = 0;
  std::string icon;
  CChaosNumber price;
  int artIndex = -1;
  std::vector<int> extra;  // kept, no fixed use
};

struct _WEAPON_DATA {
  int id = 0;
  int kind = 0;
  int familyId = 0;
  int damage = 0;
  int range = 0;
  int splashRadius = 0;
  int projectileSpeed = 0;
  int reload = 0;  // frames
  int magazine = 0;
  int multiHit = 0;
  std::vector<int> extra;
  const _WEAPON_INFO_DATA* family = nullptr;  // resolved at load
};

struct _SHIP_PROPERTY_DATA {
  int id = 0;
  int value = 0;
  CChaosNumber cost;
  int titleTextId = 0;
  int descTextId = 0;
};

struct _SHIP_TYPE_DATA {
  int id = 0;
  std::string image;  // without a ".scml" suffix; see isScml
  std::string icon;
  int nameTextId = 0;
  int descTextId = 0;
  std::string shopImage;
  CChaosNumber price;
  int role = 0;  // 1 base, 2 oil ship, else combat
  std::vector<int> weaponSlots;
  std::vector<int> levels[kShipPropertyCount];  // property ids per upgrade level, by ShipProperty
  int acePointsOnKill = 0;
  std::vector<int> aceThresholds;
  CChaosNumber killScore;
  std::vector<int> extra;  // 0-2 tint, 3 oil fetch period
  bool isScml = false;

  bool IsBase() const { return role == 1; }
  bool IsOilShip() const { return role == 2; }
};

struct _SHIP_DATA {
  int id = 0;
  int time = 0;  // frames (seconds in the file x 60)
  // The float seconds the file held, so that a rewrite keeps their exact bits (a value that is not
  // a whole number of frames, NaN, a negative); the writer ignores it once it no longer gives time.
  float fileSeconds = 0.0f;
  int extraValue = 0;  // route id in wave units
  int typeId = 0;
  int hp = 0;
  int speed = 0;
  CChaosNumber buildMoney;
  int freeze = 0;
  CChaosNumber load;
  std::vector<int> weaponsA;
  std::vector<int> weaponsB;
  int expOnKill = 0;
  int coinsOnKill = 0;
  int roleType = 0;  // 0 enemy, 1 target enemy, 3 friendly, 4 air drop, 5 assistant message
  std::vector<int> extra;
  const _SHIP_TYPE_DATA* type = nullptr;  // resolved at load

  // The resolved type, else a lookup in the loaded catalogue.
  const _SHIP_TYPE_DATA* GetShipTypeData() const;
  // The value at an upgrade level: the type's level entry when level > 0 and it exists, else the
  // ship's base value.
  int GetHP(int level) const;
  int GetSpeed(int level) const;
  int GetBuildMoney(int level) const;
  int GetFreeze(int level) const;
  int GetLoad(int level) const;
  bool IsBase() const;
  bool IsOilShip() const;
};

struct _SHOP_DATA {
  std::vector<int> shopIds;  // shops listing the entry while locked
  int id = 0;
  int ruleKind = 0;     // 0 all requirements bought, 1 all stages open in free mode
  int conditional = 0;  // 0 no condition
  std::vector<int> requirements;
};

struct _WAVEDATA {
  int waitTime = 0;  // seconds
  std::vector<int> entrances;
  std::vector<_SHIP_DATA> units;
};

struct _STAGEDATA {
  int easyHpPercent = 100;
  int easyExpPercent = 100;
  int hardHpPercent = 100;
  int hardExpPercent = 100;
  CChaosNumber coin;
  CChaosNumber shipMaxNum;
  CChaosNumber oil;
  int oilTime = 0;  // seconds
  int expMax = 0;
  std::string mapName;
  std::string preScriptName;
  std::string endScriptName;
  std::vector<_WAVEDATA> waves;
  std::vector<_WAVEDATA> preBuilt;  // only the first group is placed
  std::vector<int> unlockShips;
  std::string bgmName;
};
