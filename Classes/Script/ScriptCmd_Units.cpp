/*
 * Turns script records into actions on battle units, which the host layer builds or finds by id.
 * Each Excute returns false, so the script goes straight on while ships are still sailing or
 * firing. Units are looked up when the command runs, and a missing one ends it quietly. Movement
 * has two paths: the unit plans its own way inside the touchable area, while OutsideRoute supplies
 * the way in from beyond it.
 */
#include "Script/ScriptCmd_Units.h"

#include <algorithm>
#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Units/Battleship.h"
#include "Units/Launcher.h"

bool ScriptCmd_BuildShip::Excute() {
  if (!m_hostLayer) return false;
  Battleship* ship = m_playerSide ? m_hostLayer->AddMyUnit(m_tile, m_record)
                                  : m_hostLayer->AddEnemyUnit(m_tile, m_record, false);
  if (!ship) return false;
  ship->SetRotation(float(m_rotation));
  ship->SetID(m_unitId);
  ship->SetIsControl(true);
  if (!m_record.extra.empty()) {
    const int cap = m_record.extra.front();
    if (cap > 0 && cap < ship->GetHp()) ship->SetHp(cap);
  }
  return false;
}

std::vector<kv::Vec2> ScriptCmd_MoveShip::OutsideRoute(const MapLayerHelper& layer,
                                                       const kv::Vec2& from, const kv::Vec2& to,
                                                       bool straight) {
  const kv::Size count = layer.GetMapTileCount();
  const int columns = int(count.width);
  const int rows = int(count.height);
  if (columns < 2 || rows < 2) return {};
  // The finite test must come first, since clamping leaves NaN as it is and converting that to int
  // is undefined. With 40 columns the last index is 39: -3.5 gives 1, and 57 gives 39.
  auto clampTo = [](float v, int last) {
    if (!std::isfinite(v)) return 1;
    return int(std::clamp(std::trunc(v), 1.0f, float(last)));
  };
  kv::Vec2 start(float(clampTo(from.x, columns - 1)), float(clampTo(from.y, rows - 1)));
  if (straight) return {start, to};

  // Bounded: a column with no open tile ends the scan after one pass instead of for ever.
  int scanned = 0;
  // Tile value 0 is open water for this scan. With 5 rows and a start in row 3 it tests rows 3, 4,
  // 1, 2 and 3 again, then gives up on the fifth blocked test.
  while (layer.GetTile(start) != 0) {
    if (++scanned >= rows) return {};
    start.y = start.y + 1 > float(rows - 1) ? 1.0f : start.y + 1;
  }
  std::vector<kv::Vec2> steps;
  const kv::Vec2 goal(std::trunc(to.x), std::trunc(to.y));
  // Already at the goal: a single step still brings the ship in from outside, without asking the
  // route finder.
  if (goal.x == start.x && goal.y == start.y) return {start};
  if (!layer.FindRoute(start, goal, steps)) return {};
  // The ship sails to the open tile first: it is where its route begins.
  steps.insert(steps.begin(), start);
  return steps;
}

bool ScriptCmd_MoveShip::Excute() {
  if (!m_hostLayer) return false;
  Vehicle* unit = m_hostLayer->GetUnitByID(m_unitId);
  if (!unit) return false;
  if (m_hostLayer->IsInTouchableArea(unit->getPosition())) {
    unit->MoveTo(m_tile, true);
    return false;
  }
  const std::vector<kv::Vec2> route =
      OutsideRoute(*m_hostLayer, unit->GetTilePos(), m_tile, m_straight);
  if (!route.empty()) unit->MoveTo(route, true);
  return false;
}

bool ScriptCmd_ShipAttack::Excute() {
  if (!m_hostLayer || m_attackerId < 0) return false;
  // The id may belong to a vehicle that is no Battleship; the cast then gives null and nothing
  // fires.
  auto* attacker = dynamic_cast<Battleship*>(m_hostLayer->GetUnitByID(m_attackerId));
  if (!attacker) return false;
  const kv::Vec2 tilePoint = m_hostLayer->TilePositionFromCood(m_tile);
  // A copy: a launch may change the ship's children.
  const std::vector<Launcher*> launchers = attacker->GetLaunchers();
  for (Launcher* launcher : launchers) {
    if (!launcher || launcher->GetParam().weaponId != m_weaponId) continue;
    Vehicle* target = nullptr;
    if (m_targetId >= 0) {
      // Looked up again for each launcher, so no target pointer is kept from one launch to the
      // next.
      target = m_hostLayer->GetUnitByID(m_targetId);
      if (!target) continue;
    }
    const kv::Vec2 point = target ? target->getPosition() : tilePoint;
    switch (launcher->GetType()) {
      case kLaunchMissile:
      case kLaunchHeavyMissile: launcher->LaunchMissile(point, true, 3.0f); break;
      // Homing missiles need a unit to follow, so an attack on a bare tile launches none.
      case kLaunchHoming:
        if (target) launcher->LaunchTrackingMissile(target, false);
        break;
      case kLaunchPlane:
      case kLaunchPlane2: launcher->LaunchPlane(attacker, point); break;
      case kLaunchLaser: launcher->LaunchLaserGun(point, false); break;
      case kLaunchNuclear: launcher->LaunchNuclear(point); break;
      default: break;
    }
  }
  return false;
}

bool ScriptCmd_ShipFireSystem::Excute() {
  if (!m_hostLayer || m_unitId < 0) return false;
  if (auto* ship = dynamic_cast<Battleship*>(m_hostLayer->GetUnitByID(m_unitId)))
    ship->SetFireSystemEnable(m_enable);
  return false;
}

bool ScriptCmd_ShipDamage::Excute() {
  if (!m_hostLayer || m_damage <= 0) return false;
  if (Vehicle* unit = m_hostLayer->GetUnitByID(m_unitId)) unit->Damage(m_damage, nullptr, false);
  return false;
}
