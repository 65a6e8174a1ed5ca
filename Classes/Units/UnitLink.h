#pragma once
// A projectile's link to a unit: its shooter, its target, a laser's gun ship. The link holds an
// engine reference, so the unit it names stays that unit (never another one made later at the
// same address) and is never freed under it; the link is cleared when the projectile leaves the
// map and when the projectile manager resets (BulletManager::Reset), so no projectile keeps a
// unit of a battle that has ended.

#include <cstdint>

#include "Base/Ref.h"
#include "Units/Vehicle.h"

class UnitLink {
 public:
  UnitLink() = default;
  explicit UnitLink(Vehicle* unit) : m_unit(unit), m_set(unit != nullptr) {}

  // The unit, while the link holds it (it may have left the map: see OnMap).
  Vehicle* Get() const { return m_unit.get(); }
  // The unit while it is still on the map, else nullptr.
  Vehicle* OnMap() const { return m_unit && m_unit->isRunning() ? m_unit.get() : nullptr; }
  // Whether the link ever named a unit.
  bool WasSet() const { return m_set; }
  void Clear() { m_unit.reset(); }
  // The unit's battle serial, 0 without one.
  uint32_t Serial() const { return m_unit ? m_unit->GetBattleSerial() : 0; }

  // What a hit names as its attacker: the unit while it is on the map; `self` (a node that is in
  // no force list) once the unit has left the map or the link was cleared, so the hit counts as
  // one by an attacker not in the list and credits nobody; nullptr when there never was a unit.
  kv::Node* Attacker(kv::Node* self) const {
    if (Vehicle* unit = OnMap()) return unit;
    return m_set ? self : nullptr;
  }

 private:
  kv::RefPtr<Vehicle> m_unit;
  bool m_set = false;
};

// A projectile whose unit links the projectile manager clears when it resets.
class HoldsUnitLinks {
 public:
  virtual void ClearUnitLinks() = 0;

 protected:
  ~HoldsUnitLinks() = default;
};
