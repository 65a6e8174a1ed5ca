// A ship's weapons: building them from its weapon lists, the ranges they give, the fire step of
// the batteries, the launch family and the fire switches.

#include <algorithm>

#include "Data/StageData.h"
#include "Sprites/Sprite.h"
#include "Units/BatteryManager.h"
#include "Units/Battleship.h"
#include "Units/Launcher.h"
#include "Units/LeadPoint.h"

namespace {

// Turns two lists of weapon ids into child nodes and then fires or launches them. BuildWeapons
// sorts the weapons into launchers, batteries and anti-missile batteries; SetWeaponRanges must
// follow, as it derives the ranges and the fire interval that movement and the selection circle
// use. Batteries fire on the ship's timer through FireBatteries. The Launch methods that take an
// index go through ReadyLauncher, so a bad index, a launcher that isn't ready or a wrong type
// gives false and no launch.
constexpr float kCommandCurve = 3.0f;

// Launcher types whose range counts toward the selection circle.
bool RangeCounts(int type) {
  switch (type) {
    case kLaunchMissile:
    case kLaunchHoming:
    case kLaunchPlane:
    case kLaunchLaser:
    case kLaunchHelicopter:
    case kLaunchHelicopter2:
    case kLaunchPlane2:
    case kLaunchVtol: return true;
    // Types left out, such as kLaunchNuclear, don't widen the circle however far they reach.
    default: return false;
  }
}

}  // namespace

// --- Building ---

void Battleship::RemoveWeapons() {
  for (Launcher* launcher : m_launchers) launcher->removeFromParentAndCleanup(true);
  for (BatteryManager* battery : m_batteries) battery->removeFromParentAndCleanup(true);
  for (BatteryManager* battery : m_antiMissile) battery->removeFromParentAndCleanup(true);
  m_launchers.clear();
  m_batteries.clear();
  m_antiMissile.clear();
  // BuildWeapons sets this when it meets an anti-missile battery, so a ship rebuilt without one
  // needs the reset here.
  m_antiAirRange = 0;
}

void Battleship::BuildWeapons(bool fromSave) {
  RemoveWeapons();
  const StageData* catalogue = StageData::GetInstance();
  for (const std::vector<int>* list : {&m_weaponsA, &m_weaponsB}) {
    for (int id : *list) {
      // Negative ids, and ids without data or a family, are passed over and don't use up a
      // launcher index.
      if (id < 0) continue;
      const _WEAPON_DATA* weapon = catalogue->GetWeaponData(id);
      if (!weapon || !weapon->family) continue;
      if (weapon->family->kind != 0) {
        Launcher* launcher = Launcher::create(LauncherParam::FromWeapon(*weapon, fromSave));
        if (!launcher) continue;
        launcher->SetContainer(this);
        // The index is the launcher's place in m_launchers, not in the weapon lists: with a
        // battery and a launcher in the first list and a launcher in the second, the launchers get
        // 0 and 1. GetLauncher relies on this.
        launcher->SetIndex(int(m_launchers.size()));
        launcher->SetFireSystemOn(m_fireEnabled);  // a ship whose fire is off builds it off
        addChild(launcher, 0);
        m_launchers.push_back(launcher);
        continue;
      }
      BatteryManager* battery = BatteryManager::create(BatteryParam::FromWeapon(*weapon, fromSave));
      if (!battery) continue;
      battery->SetContainer(this);
      addChild(battery, 0);
      if (battery->GetParam().batteryType == kBatteryAntiMissile) {
        m_antiAirRange = float(battery->GetParam().range);
        // Kept apart from m_batteries, so that it neither takes part in FireBatteries nor sets how
        // near a foe must be to stop the ship.
        m_antiMissile.push_back(battery);
      } else {
        m_batteries.push_back(battery);
      }
    }
  }
}

void Battleship::SetWeaponRanges() {
  m_attackRange = 0;
  int longestInterval = 0;
  for (const BatteryManager* battery : m_batteries) {
    m_attackRange = std::max(m_attackRange, float(battery->GetParam().range));
    longestInterval = std::max(longestInterval, battery->GetParam().interval);
  }
  // Intervals count sixtieths of a second, and the slowest battery sets the pace: 150 gives 2.5 s,
  // while 45 is raised to 1 s.
  m_fireInterval = std::max(1.0f, float(longestInterval) / 60.0f);
  m_range = std::max(m_antiAirRange, m_attackRange);
  // Launchers widen m_range alone; m_attackRange, which decides where the ship stops, stays with
  // the batteries.
  for (const Launcher* launcher : m_launchers)
    if (RangeCounts(launcher->GetType()))
      m_range = std::max(m_range, float(launcher->GetParam().range));
  if (m_rangeCircle && m_rangeCircle->getContentSize().width > 0)
    m_rangeCircle->setScale(2 * m_range / m_rangeCircle->getContentSize().width);
}

// --- The fire step ---

bool Battleship::FireBatteries() {
  bool fired = false;
  // There is no early exit, so every battery gets its FireUpdate even after one has fired.
  for (BatteryManager* battery : m_batteries)
    if (battery->FireUpdate()) fired = true;
  return fired;
}

bool Battleship::AnyBatteryFoeInRange() const {
  for (const BatteryManager* battery : m_batteries)
    if (battery->FireCheckOnly()) return true;
  return false;
}

// --- The launch family ---

Launcher* Battleship::GetLauncher(int index) const {
  if (index < 0 || size_t(index) >= m_launchers.size()) return nullptr;
  return m_launchers[size_t(index)];
}

Launcher* Battleship::ReadyLauncher(int index, std::initializer_list<int> types) const {
  Launcher* launcher = GetLauncher(index);
  if (!launcher || !launcher->IsReady()) return nullptr;
  if (std::find(types.begin(), types.end(), launcher->GetType()) == types.end()) return nullptr;
  return launcher;
}

bool Battleship::LaunchMissile(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchMissile, kLaunchHeavyMissile});
  return launcher && launcher->LaunchMissile(point, false, kCommandCurve);
}

bool Battleship::LaunchFullMissileAttack(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchSalvo});
  return launcher && launcher->LaunchFullMissileAttack(point);
}

bool Battleship::LaunchTackingMissile(Vehicle* target, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchHoming});
  return launcher && launcher->LaunchTrackingMissile(target, false);
}

bool Battleship::LaunchPlane(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchPlane, kLaunchPlane2, 14, 15, 16});
  return launcher && launcher->LaunchPlane(this, point);
}

bool Battleship::LaunchHelicopter(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchHelicopter, kLaunchHelicopter2, 17, 18,
                                             kLaunchHelicopterOnWater, kLaunchVtol});
  return launcher && launcher->LaunchHelicopter(this, point);
}

bool Battleship::LaunchBomberPlane(const kv::Vec2& from, const kv::Vec2& to, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchBomber});
  return launcher && launcher->LaunchBomberPlane(from, to);
}

bool Battleship::LaunchLaserGun(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchLaser});
  return launcher && launcher->LaunchLaserGun(point, false);
}

bool Battleship::LaunchSubMarine(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchSubmarine});
  return launcher && launcher->LaunchSubMarine(point);
}

bool Battleship::LaunchAllFire(int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchAllFire});
  return launcher && launcher->LaunchAllFire();
}

bool Battleship::LaunchNuclear(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchNuclear});
  return launcher && launcher->LaunchNuclear(point);
}

bool Battleship::LaunchB52(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchHeavyBomber});
  return launcher && launcher->LaunchB52(point);
}

bool Battleship::LaunchAirAssault(const kv::Vec2& point, int index) {
  Launcher* launcher = ReadyLauncher(index, {kLaunchAirAssault});
  return launcher && launcher->LaunchAirAssault(point);
}

// Takes the launchers in index order and stops at the first it can use. A homing launcher without
// a living target is passed over, so a later missile launcher still gets its turn. The result is 0
// on every path and says nothing about a launch.
int Battleship::CommandLaunchMissile(const kv::Vec2& position, float heading, float speed,
                                     int state, Vehicle* target) {
  for (Launcher* launcher : m_launchers) {
    if (launcher->GetType() == kLaunchMissile) {
      // The aim point takes in the projectile's speed as well as the position, heading, speed and
      // state passed in.
      const kv::Vec2 point =
          GetLaunchPositionSmart(getPosition(), float(launcher->GetParam().projectileSpeed),
                                 position, heading, speed, state);
      launcher->LaunchMissile(point, true, kCommandCurve);
      return 0;
    }
    if (launcher->GetType() == kLaunchHoming && target && !target->IsDead()) {
      launcher->LaunchTrackingMissile(target, true);
      return 0;
    }
  }
  return 0;
}

// --- Switches ---

void Battleship::SetFireSystemEnable(bool on) {
  if (on == m_fireEnabled) return;
  // FoeWithinAttackRange and FireTimer read this flag, so switching fire off also keeps a ship
  // with m_isControl unset from stopping for foes. A scheduled fire timer goes on ticking without
  // effect.
  m_fireEnabled = on;
  for (Launcher* launcher : m_launchers) launcher->SetFireSystemOn(on);
}

void Battleship::SetLauncherAutoFireEnable(bool on) {
  // The ship keeps no copy of this setting, so launchers built afterwards by BuildWeapons don't
  // receive it from here.
  for (Launcher* launcher : m_launchers) launcher->SetAutoFireOn(on);
}
