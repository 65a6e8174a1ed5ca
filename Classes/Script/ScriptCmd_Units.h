#pragma once
// The records that act on units. Units are found by the id a script gave them (record 4 sets it);
// a command whose unit is missing does nothing, and none of them waits.
//
//   4  ScriptCmd_BuildShip: a player-side or enemy unit from the embedded ship record at the
//      tile, turned by the rotation, given the id and put under control; the record's last list's
//      first value h caps its hit points when 0 < h < its hit points.
//   5  ScriptCmd_MoveShip: a unit inside the touchable area plans its own route to the tile. One
//      still outside (just built off-screen) starts from its tile clamped to columns 1 … columns −
//      1 and rows 1 … rows − 1 (column 0 and row 0 read as blocked, so a ship built left of the
//      map still sails in): with the straight flag it sails start → target; otherwise a blocked
//      start moves down a row at a time, wrapping from the last row to row 1, for at most one
//      column's worth of rows, and the route runs from the open tile found to the target. A
//      column without an open tile gives no move.
//   6  ScriptCmd_ShipAttack: every launcher of the attacker carrying the weapon id fires once at
//      the target unit (skipped when that unit is missing) or, for target −1, at the tile.
//   26 ScriptCmd_ShipFireSystem: the unit's fire system on or off.
//   42 ScriptCmd_ShipDamage: a blow of that many points from no one (nothing for 0 or less).

#include <vector>

#include "Base/Geometry.h"
#include "Data/CatalogueRecords.h"
#include "Script/ScriptCmd.h"

class ScriptCmd_BuildShip : public ScriptCmd {
 public:
  ScriptCmd_BuildShip(int unitId, const kv::Vec2& tile, int rotation, bool playerSide,
                      const _SHIP_DATA& record)
      : m_unitId(unitId),
        m_tile(tile),
        m_rotation(rotation),
        m_playerSide(playerSide),
        m_record(record) {}
  bool Excute() override;

 private:
  int m_unitId;
  kv::Vec2 m_tile;
  int m_rotation;
  bool m_playerSide;
  _SHIP_DATA m_record;
};

class ScriptCmd_MoveShip : public ScriptCmd {
 public:
  ScriptCmd_MoveShip(int unitId, const kv::Vec2& tile, bool straight)
      : m_unitId(unitId), m_tile(tile), m_straight(straight) {}
  bool Excute() override;

  // The route of a unit standing outside the touchable area at `from` (a tile), as above; empty
  // for no move.
  static std::vector<kv::Vec2> OutsideRoute(const MapLayerHelper& layer, const kv::Vec2& from,
                                            const kv::Vec2& to, bool straight);

 private:
  int m_unitId;
  kv::Vec2 m_tile;
  bool m_straight;
};

class ScriptCmd_ShipAttack : public ScriptCmd {
 public:
  ScriptCmd_ShipAttack(int attackerId, int targetId, int weaponId, const kv::Vec2& tile)
      : m_attackerId(attackerId), m_targetId(targetId), m_weaponId(weaponId), m_tile(tile) {}
  bool Excute() override;

 private:
  int m_attackerId;
  int m_targetId;
  int m_weaponId;
  kv::Vec2 m_tile;
};

class ScriptCmd_ShipFireSystem : public ScriptCmd {
 public:
  ScriptCmd_ShipFireSystem(int unitId, bool enable) : m_unitId(unitId), m_enable(enable) {}
  bool Excute() override;

 private:
  int m_unitId;
  bool m_enable;
};

class ScriptCmd_ShipDamage : public ScriptCmd {
 public:
  ScriptCmd_ShipDamage(int unitId, int damage) : m_unitId(unitId), m_damage(damage) {}
  bool Excute() override;

 private:
  int m_unitId;
  int m_damage;
};
