/*
 * Creates the weapons of a battle, puts them in the projectile layer and passes on the news when a
 * weapon or unit is gone. Without a layer an adder gives up before creating anything; otherwise it
 * creates the node, prepares it and hands it to AddToManager, and homing weapons and lasers also
 * enter a list. A flag inside the weapon mirrors its list membership and is what the walks check.
 * Registry walks run on stacked copies, so a visit may remove weapons or start another walk.
 * SetBossNode must come before the first adder, and Reset ends the cycle.
 */
#include "Units/BulletManager.h"

#include <algorithm>

#include "Core/Node.h"
#include "Units/AirAssault.h"
#include "Units/AntiAirMissile.h"
#include "Units/BomberB52.h"
#include "Units/BomberPlane.h"
#include "Units/Bullet.h"
#include "Units/Helicopter.h"
#include "Units/Laser.h"
#include "Units/Missile.h"
#include "Units/NuclearMissile.h"
#include "Units/PlaneGroup.h"
#include "Units/Submarine.h"
#include "Units/Torpedo.h"
#include "Units/TrackingMissile.h"
#include "Units/VTOLCraft.h"

BulletManager* BulletManager::GetInstance() { return kv::Singleton<BulletManager>::getInstance(); }

// --- The factory ---

bool BulletManager::AddToManager(kv::Node* node, int z) {
  if (!m_boss || !node) return false;
  m_boss->addChild(node, z);
  ++m_created;
  return true;
}

Bullet* BulletManager::AddBullet(int side, const kv::Vec2& from, const kv::Vec2& to,
                                 const BatteryParam& param, Vehicle* shooter) {
  if (!m_boss) return nullptr;
  Bullet* bullet = Bullet::create(side, param.damage, shooter);
  if (!bullet) return nullptr;
  // Fire sets position and rotation and queues the move before the shell joins the layer, so
  // onEnter finds it already placed.
  bullet->Fire(from, to);
  AddToManager(bullet, kBulletZ);
  return bullet;
}

Missile* BulletManager::AddMissile(int side, const kv::Vec2& from, const kv::Vec2& to,
                                   const LauncherParam& param, Vehicle* shooter, int pictureKind,
                                   float curve) {
  if (!m_boss) return nullptr;
  Missile* missile = Missile::create(side, param, shooter);
  if (!missile) return nullptr;
  missile->SetImgType(pictureKind);
  missile->Fire(from, to, curve);
  AddToManager(missile, kMissileZ);
  return missile;
}

NuclearMissile* BulletManager::AddNuclearMissile(int side, const kv::Vec2& from, const kv::Vec2& to,
                                                 const LauncherParam& param) {
  if (!m_boss) return nullptr;
  NuclearMissile* missile = NuclearMissile::create(side, param);
  if (!missile) return nullptr;
  missile->Fire(from, to);
  AddToManager(missile, kMissileZ);
  return missile;
}

TrackingMissile* BulletManager::AddTrackingMissile(int side, const kv::Vec2& from, Vehicle* target,
                                                   const LauncherParam& param, Vehicle* shooter) {
  if (!m_boss) return nullptr;
  TrackingMissile* weapon = TrackingMissile::create(side, param, shooter, 0);
  if (!weapon) return nullptr;
  weapon->Fire(from, target);
  AddToManager(weapon, kMissileZ);
  AddToList(weapon);
  return weapon;
}

AntiAirMissile* BulletManager::AddAntiAirMissile(int side, const kv::Vec2& from,
                                                 TrackingMissile* target,
                                                 const LauncherParam& param, Vehicle* shooter) {
  if (!m_boss) return nullptr;
  AntiAirMissile* missile = AntiAirMissile::create(side, param, shooter);
  if (!missile) return nullptr;
  missile->Fire(from, target);
  AddToManager(missile, kMissileZ);
  // An interceptor is registered like its prey, which is how it receives InterceptTargetDead when
  // that prey leaves the registry.
  AddToList(missile);
  return missile;
}

Torpedo* BulletManager::AddTorpedo(int side, const kv::Vec2& from, Vehicle* target,
                                   const LauncherParam& param) {
  if (!m_boss) return nullptr;
  Torpedo* torpedo = Torpedo::create(side, param);
  if (!torpedo) return nullptr;
  torpedo->Fire(from, target);
  AddToManager(torpedo, kTorpedoZ);
  AddToList(torpedo);
  return torpedo;
}

Laser* BulletManager::AddLaser(int side, Vehicle* gunShip, const kv::Vec2& aim,
                               const LauncherParam& param, Vehicle* shooter) {
  if (!m_boss) return nullptr;
  Laser* laser = Laser::create(side, gunShip, aim, param, shooter);
  if (!laser) return nullptr;
  AddToManager(laser, kLaserZ);
  AddToList(laser);
  return laser;
}

PlaneGroup* BulletManager::AddPlaneGroup(int side, const kv::Vec2& from, Vehicle* carrier,
                                         const kv::Vec2& to, const LauncherParam& param) {
  if (!m_boss) return nullptr;
  PlaneGroup* group = PlaneGroup::create(side, param);
  if (!group) return nullptr;
  group->Fire(from, carrier, to);
  AddToManager(group, kPlaneGroupZ);
  AddToList(group);
  return group;
}

Helicopter* BulletManager::AddHelicopter(int side, const kv::Vec2& from, Vehicle* carrier,
                                         const kv::Vec2& to, const LauncherParam& param,
                                         float startHeading) {
  if (!m_boss) return nullptr;
  Helicopter* helicopter = param.launcherType == kLaunchVtol ? VTOLCraft::create(side, param)
                                                             : Helicopter::create(side, param);
  if (!helicopter) return nullptr;
  helicopter->SetStartHeading(startHeading);
  helicopter->Fire(from, carrier, to);
  AddToManager(helicopter, kHelicopterZ);
  AddToList(helicopter);
  return helicopter;
}

BomberB52* BulletManager::AddB52(int side, const kv::Vec2& from, const kv::Vec2& to,
                                 const LauncherParam& param) {
  if (!m_boss) return nullptr;
  BomberB52* bomber = BomberB52::create(side, param);
  if (!bomber) return nullptr;
  bomber->Fire(from, to);
  AddToManager(bomber, kAircraftZ);
  return bomber;
}

AirAssault* BulletManager::AddAirAssault(int side, const kv::Vec2& from, const kv::Vec2& to,
                                         const LauncherParam& param) {
  if (!m_boss) return nullptr;
  AirAssault* raid = AirAssault::create(side, param);
  if (!raid) return nullptr;
  raid->Fire(from, to);  // registers it
  // No AddToList follows, since Fire has done it; a second call would return at the m_registered
  // check.
  AddToManager(raid, kAircraftZ);
  return raid;
}

BomberPlane* BulletManager::AddBomberPlane(int side, const kv::Vec2& from, const kv::Vec2& to,
                                           const LauncherParam& param) {
  if (!m_boss) return nullptr;
  BomberPlane* formation = BomberPlane::create(side, param);
  if (!formation) return nullptr;
  // The formation is a TrackingMissile but is not handed to AddToList, which keeps it out of the
  // anti-missile batteries' targets.
  formation->Launch(from, to);
  AddToManager(formation, kAircraftZ);
  return formation;
}

Submarine* BulletManager::AddSubmarine(int side, const kv::Vec2& at, const LauncherParam& param,
                                       Vehicle* shooter) {
  if (!m_boss) return nullptr;
  Submarine* submarine = Submarine::create(side, param, shooter ? shooter->GetBattleSerial() : 0);
  if (!submarine) return nullptr;
  submarine->setPosition(at);
  AddToManager(submarine, kSubmarineZ);
  return submarine;
}

// --- Lists ---

void BulletManager::AddToList(TrackingMissile* weapon) {
  // The flag stops a weapon from being entered twice, so removal has just one entry to erase.
  if (!weapon || weapon->m_registered) return;
  weapon->m_registered = true;
  m_registry.emplace_back(weapon);
}

void BulletManager::AddToList(Laser* laser) {
  if (!laser || laser->m_listed) return;
  laser->m_listed = true;
  m_lasers.emplace_back(laser);
}

bool BulletManager::IsRegistered(const TrackingMissile* weapon) {
  return weapon && weapon->m_registered;
}

std::vector<kv::RefPtr<TrackingMissile>>& BulletManager::TakeRegistrySnapshot() {
  // A snapshot is added only when this nesting depth is reached for the first time. If a visit in
  // the outermost walk removes a weapon, the removal's walk takes m_snapshots[1] while the outer
  // one still reads m_snapshots[0]. That needs a deque: growing it at the end leaves references to
  // existing elements valid, which a vector does not promise.
  if (m_snapshotDepth == m_snapshots.size()) m_snapshots.emplace_back();
  std::vector<kv::RefPtr<TrackingMissile>>& snapshot = m_snapshots[m_snapshotDepth++];
  snapshot.assign(m_registry.begin(), m_registry.end());
  return snapshot;
}

void BulletManager::ReleaseSnapshot() {
  if (m_snapshotDepth == 0) return;
  // Walks end in reverse order of their start, so the top snapshot is the one to clear. A weapon
  // removed during the walk lives at least until this point, because the copy held a reference.
  m_snapshots[--m_snapshotDepth].clear();
}

void BulletManager::RemoveTrackingMissileFormList(TrackingMissile* weapon) {
  if (!IsRegistered(weapon)) return;
  // The registry's reference may be the last one, and the weapon is still needed after the erase.
  kv::RefPtr<TrackingMissile> keep(weapon);
  // Out of the registry first, so a weapon told about it cannot find it there any more.
  weapon->m_registered = false;
  auto found = std::find(m_registry.begin(), m_registry.end(), weapon);
  if (found != m_registry.end()) m_registry.erase(found);
  // If a told weapon leaves the registry in turn, its removal runs a nested walk; a repeated call
  // for the first weapon returns at the IsRegistered check, so the calls cannot go round in
  // circles.
  WalkRegistry([weapon](TrackingMissile* other) {
    if (other != weapon) other->InterceptTargetDead(weapon);
    return true;
  });
}

void BulletManager::RemoveLaserFormList(Laser* laser) {
  if (!laser || !laser->m_listed) return;
  kv::RefPtr<Laser> keep(laser);
  laser->m_listed = false;
  auto found = std::find(m_lasers.begin(), m_lasers.end(), laser);
  if (found != m_lasers.end()) m_lasers.erase(found);
}

void BulletManager::SendMsgToMissleWhenUnitDie(Vehicle* unit) {
  if (!unit) return;
  WalkRegistry([unit](TrackingMissile* weapon) {
    weapon->TargetDead(unit);
    return true;
  });
  // The lasers of that gun ship, walked on a copy: each takes itself out of the list.
  m_laserSnapshot.assign(m_lasers.begin(), m_lasers.end());
  // m_listed is read at each turn, because one laser's Destroy may already have taken a later one
  // off the list; the copy keeps them alive meanwhile.
  for (const kv::RefPtr<Laser>& laser : m_laserSnapshot)
    if (laser->m_listed && laser->IsMyGun(unit)) laser->Destroy();
  m_laserSnapshot.clear();
}

// --- The projectile layer ---

void BulletManager::SetBossNode(kv::Node* node) { m_boss = node; }

void BulletManager::Reset() {
  // Weapons can outlive the lists as children of the layer, so their flags go off first: a later
  // removal call then returns early, and a walk still running skips them.
  for (const kv::RefPtr<TrackingMissile>& weapon : m_registry) weapon->m_registered = false;
  for (const kv::RefPtr<Laser>& laser : m_lasers) laser->m_listed = false;
  if (m_boss) {
    // Only direct children are searched, and those without unit links are passed over. The nodes
    // stay in the layer; they just stop referring to units.
    for (kv::Node* child : m_boss->getChildren())
      if (auto* links = dynamic_cast<HoldsUnitLinks*>(child)) links->ClearUnitLinks();
  }
  m_registry.clear();
  m_lasers.clear();
  m_boss.reset();
  m_created = 0;
}
