#pragma once
// The projectile manager: the one factory of everything a weapon puts on the map, the projectile
// layer it adds them to, the registry of homing weapons (the anti-missile batteries' targets) and
// the list of lasers (taken off when their gun ship dies).
//
// The battle map layer makes its map node the projectile layer (SetBossNode) when it enters and
// calls Reset when it enters and when it leaves. Without a projectile layer the adders create
// nothing and return nullptr.
//
// Z orders in the projectile layer: shells 0, missiles and homing weapons 8, lasers 7,
// torpedoes -4; fighter groups 0, helicopters 8, heavy bombers, air raids, bomber formations and
// escorts 9, submarines -1, sea mines -3.
//
// The registry and the laser list hold references: an entry stays valid until it leaves its list.
// A weapon leaves the registry when it explodes, is intercepted or expires, and when it leaves the
// map; removing a weapon that is not registered does nothing. Every walk over a list (a unit's
// death, a removal that tells the others, an anti-missile volley) walks a copy taken at its
// start, so a list changed during the walk is safe and each entry is visited at most once.
// Reset empties both lists, clears every unit link held by a projectile of the layer and forgets
// the layer.

#include <cstddef>
#include <deque>
#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Singleton.h"
#include "Units/WeaponParams.h"

namespace kv {
class Node;
}  // namespace kv
class AirAssault;
class AntiAirMissile;
class BomberB52;
class BomberPlane;
class Bullet;
class Helicopter;
class Laser;
class Missile;
class NuclearMissile;
class PlaneGroup;
class Submarine;
class Torpedo;
class TrackingMissile;
class Vehicle;

class BulletManager {
 public:
  static BulletManager* GetInstance();

  static constexpr int kBulletZ = 0;
  static constexpr int kMissileZ = 8;
  static constexpr int kLaserZ = 7;
  static constexpr int kTorpedoZ = -4;
  static constexpr int kPlaneGroupZ = 0;
  static constexpr int kHelicopterZ = 8;
  static constexpr int kAircraftZ = 9;
  static constexpr int kSubmarineZ = -1;

  // --- The factory ---
  // A gun shell from `from` to `to` (the battery's damage).
  Bullet* AddBullet(int side, const kv::Vec2& from, const kv::Vec2& to, const BatteryParam& param,
                    Vehicle* shooter);
  Missile* AddMissile(int side, const kv::Vec2& from, const kv::Vec2& to,
                      const LauncherParam& param, Vehicle* shooter, int pictureKind, float curve);
  NuclearMissile* AddNuclearMissile(int side, const kv::Vec2& from, const kv::Vec2& to,
                                    const LauncherParam& param);
  // Homing weapons, registered.
  TrackingMissile* AddTrackingMissile(int side, const kv::Vec2& from, Vehicle* target,
                                      const LauncherParam& param, Vehicle* shooter);
  AntiAirMissile* AddAntiAirMissile(int side, const kv::Vec2& from, TrackingMissile* target,
                                    const LauncherParam& param, Vehicle* shooter);
  Torpedo* AddTorpedo(int side, const kv::Vec2& from, Vehicle* target, const LauncherParam& param);
  // A laser of the gun ship toward the aim point, in the laser list.
  Laser* AddLaser(int side, Vehicle* gunShip, const kv::Vec2& aim, const LauncherParam& param,
                  Vehicle* shooter);
  // Aircraft, fired from `from` (the carrier's position) at `to`. Fighter groups and helicopters
  // (a vertical take-off craft for launcher type 26) are registered; their carrier is the ship
  // they return to.
  PlaneGroup* AddPlaneGroup(int side, const kv::Vec2& from, Vehicle* carrier, const kv::Vec2& to,
                            const LauncherParam& param);
  Helicopter* AddHelicopter(int side, const kv::Vec2& from, Vehicle* carrier, const kv::Vec2& to,
                            const LauncherParam& param, float startHeading);
  BomberB52* AddB52(int side, const kv::Vec2& from, const kv::Vec2& to, const LauncherParam& param);
  AirAssault* AddAirAssault(int side, const kv::Vec2& from, const kv::Vec2& to,
                            const LauncherParam& param);
  BomberPlane* AddBomberPlane(int side, const kv::Vec2& from, const kv::Vec2& to,
                              const LauncherParam& param);
  // A submarine at the point; `shooter` only names the launching ship for the battle hash.
  Submarine* AddSubmarine(int side, const kv::Vec2& at, const LauncherParam& param,
                          Vehicle* shooter);
  // Adds a ready node to the projectile layer; false (nothing added) without a layer.
  bool AddToManager(kv::Node* node, int z);

  // --- Lists ---
  void AddToList(TrackingMissile* weapon);
  void AddToList(Laser* laser);
  const std::vector<kv::RefPtr<TrackingMissile>>& GetVecTrackingMissile() const {
    return m_registry;
  }
  const std::vector<kv::RefPtr<Laser>>& GetLasers() const { return m_lasers; }
  // Tells every other registered weapon InterceptTargetDead(weapon), then takes the weapon's entry
  // out; nothing for a weapon not registered.
  void RemoveTrackingMissileFormList(TrackingMissile* weapon);
  void RemoveLaserFormList(Laser* laser);
  // A unit died: every registered weapon gets TargetDead(unit); every laser of that gun ship
  // leaves the list and the map.
  void SendMsgToMissleWhenUnitDie(Vehicle* unit);
  // Calls visit(weapon) for each weapon registered when the walk starts and still registered when
  // its turn comes, in registration order, until visit returns false.
  template <class Visit>
  void WalkRegistry(Visit&& visit) {
    std::vector<kv::RefPtr<TrackingMissile>>& snapshot = TakeRegistrySnapshot();
    for (const kv::RefPtr<TrackingMissile>& weapon : snapshot)
      if (IsRegistered(weapon.get()) && !visit(weapon.get())) break;
    ReleaseSnapshot();
  }
  static bool IsRegistered(const TrackingMissile* weapon);

  // --- The projectile layer ---
  void SetBossNode(kv::Node* node);
  kv::Node* GetBossNode() const { return m_boss.get(); }
  void Reset();

  // Projectiles and aircraft created since the last Reset.
  size_t GetCreatedCount() const { return m_created; }

 private:
  friend class kv::Singleton<BulletManager>;
  BulletManager() = default;

  // A copy of the registry for one walk; nested walks each get their own, reused between walks.
  std::vector<kv::RefPtr<TrackingMissile>>& TakeRegistrySnapshot();
  void ReleaseSnapshot();

  std::vector<kv::RefPtr<TrackingMissile>> m_registry;
  std::vector<kv::RefPtr<Laser>> m_lasers;
  kv::RefPtr<kv::Node> m_boss;
  std::deque<std::vector<kv::RefPtr<TrackingMissile>>> m_snapshots;  // by nesting depth
  size_t m_snapshotDepth = 0;
  std::vector<kv::RefPtr<Laser>> m_laserSnapshot;
  size_t m_created = 0;
};
