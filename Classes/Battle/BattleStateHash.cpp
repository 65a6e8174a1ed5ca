/*
 * Reduces a running battle to one 64-bit number, so two runs can be compared frame by frame. The
 * work has two halves: CaptureBattleState copies layer, units, weapons, crates, cooldowns and
 * projectiles into a plain BattleHashState, and HashBattleState writes that state in a fixed order
 * through ImageWriter into a running FNV-1a hash, optionally keeping the bytes. Launchers and
 * batteries of all ships lie in two flat lists, so both halves must walk the units in the same
 * order: own force first, then the enemy's.
 */
#include "Battle/BattleStateHash.h"

#include <bit>

#include "Base/Random.h"
#include "Battle/AirPackage.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/AirAssault.h"
#include "Units/AirPackageDropper.h"
#include "Units/AntiAirMissile.h"
#include "Units/BatteryManager.h"
#include "Units/Battleship.h"
#include "Units/BombNode.h"
#include "Units/BomberPlane.h"
#include "Units/Bullet.h"
#include "Units/BulletManager.h"
#include "Units/ClusterBomb.h"
#include "Units/Laser.h"
#include "Units/Launcher.h"
#include "Units/NuclearMissile.h"
#include "Units/Plane.h"
#include "Units/Submarine.h"
#include "Units/Torpedo.h"
#include "Units/UnderWaterMine.h"
#include "Units/VTOLCraft.h"

namespace {

// Writes values as little-endian bytes into the running hash (and the image when kept).
class ImageWriter {
 public:
  // The image may be null, in which case only the hash is kept; otherwise the bytes are appended
  // to what the vector already holds.
  explicit ImageWriter(std::vector<uint8_t>* image) : m_image(image) {}

  void U8(uint8_t v) { Bytes(&v, 1); }
  void Flag(bool v) { U8(v ? 1 : 0); }
  // Shifts rather than a memory copy keep the bytes the same on every host: 0x01020304 is written
  // as 04 03 02 01.
  void U32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  // The bit pattern is written, not a rounded value, so the smallest difference changes the hash;
  // 1.0 becomes 00 00 80 3F. Zero and negative zero also count as different.
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void U64(uint64_t v) {
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
  }
  // Written ahead of each list, so that entries moving from one list to the next cannot give the
  // same bytes.
  void Count(size_t n) { U32(uint32_t(n)); }
  uint64_t Hash() const { return m_hash; }

 private:
  void Bytes(const uint8_t* b, size_t n) {
    // Passing the last hash back in as the start makes many small writes equal to one hash over
    // the whole image.
    m_hash = Fnv1a64(b, n, m_hash);
    if (m_image) m_image->insert(m_image->end(), b, b + n);
  }

  std::vector<uint8_t>* m_image;
  uint64_t m_hash = kFnv1a64OffsetBasis;
};

// The order and width of these writes are the layout: moving, adding or dropping one changes the
// hash of every state that holds a unit, so hashes from before and after cannot be compared.
void WriteUnit(ImageWriter& w, const BattleHashUnit& u) {
  w.U32(u.serial);
  w.I32(u.type);
  // Two flags share the byte: 1 for own force, 2 for player control, so an own ship under control
  // gives 3.
  w.U8(uint8_t((u.myForce ? 1 : 0) | (u.control ? 2 : 0)));
  w.I32(u.moveState);
  w.I32(u.hp);
  w.I32(u.maxHp);
  w.F32(u.position.x);
  w.F32(u.position.y);
  w.F32(u.rotation);
  w.F32(u.speed);
  w.U32(u.pathLength);
  w.F32(u.frontWaypoint.x);
  w.F32(u.frontWaypoint.y);
  w.I32(u.acePoints);
  w.I32(u.aceLevel);
  w.Flag(u.killCredited);
}

// Takes the unit's share of the flat weapon lists and moves the cursors on. If the first ship has
// 2 launchers and the second 3, the second reads entries 2 to 4. The cursors belong to the caller
// because they must carry over from unit to unit.
void WriteWeapons(ImageWriter& w, const BattleHashUnit& u, const BattleHashState& state,
                  size_t* launcher, size_t* battery) {
  w.Count(u.launcherCount);
  // The size test stops the reading when a state holds fewer launchers than its units claim; the
  // claimed count has already been written.
  for (uint32_t i = 0; i < u.launcherCount && *launcher < state.launchers.size(); ++i) {
    const BattleHashLauncher& l = state.launchers[(*launcher)++];
    w.F32(l.reloadLeft);
    w.I32(l.shotsLeft);
    w.I32(l.launchWait);
    w.I32(l.volleyIndex);
    w.I32(l.salvoLeft);
  }
  w.Count(u.batteryCount);
  for (uint32_t i = 0; i < u.batteryCount && *battery < state.batteries.size(); ++i) {
    const BattleHashBattery& b = state.batteries[(*battery)++];
    w.F32(b.chargeFrames);
    w.I32(b.interceptCount);
  }
}

void CaptureBattery(const BatteryManager& battery, BattleHashState* state) {
  state->batteries.push_back({battery.GetChargeFrames(), battery.GetInterceptCount()});
}

// Clears only the unit list; weapons are appended to the shared lists, which the caller must empty
// before the first of the two calls.
void CaptureList(const UnitList& list, std::vector<BattleHashUnit>* out, BattleHashState* state) {
  out->clear();
  for (const Vehicle* unit : list) {
    BattleHashUnit u = CaptureUnit(*unit);
    if (const auto* ship = dynamic_cast<const Battleship*>(unit)) {
      u.launcherCount = uint32_t(ship->GetLaunchers().size());
      for (const Launcher* l : ship->GetLaunchers())
        state->launchers.push_back({l->GetReloadLeft(), l->GetShotsLeft(), l->GetLaunchWait(),
                                    l->GetVolleyIndex(), l->GetSalvoLeft()});
      // Both battery kinds are counted as one number, in the order they are appended below:
      // ordinary ones first, then the anti-missile ones.
      u.batteryCount =
          uint32_t(ship->GetBatteries().size() + ship->GetAntiMissileBatteries().size());
      for (const BatteryManager* b : ship->GetBatteries()) CaptureBattery(*b, state);
      for (const BatteryManager* b : ship->GetAntiMissileBatteries()) CaptureBattery(*b, state);
    }
    out->push_back(u);
  }
}

// The place of a weapon among the map node's children, marked as a weapon; 0 when it is not there.
uint32_t WeaponPlace(const std::vector<kv::Node*>& children, const kv::Node* weapon) {
  // A child's index stands in for the weapon because a pointer value would differ between runs.
  // The mark keeps an index apart from a battle serial, which the same target field holds for
  // vehicles.
  if (!weapon) return 0;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == weapon) return kHashTargetIsWeapon | uint32_t(i);
  return 0;
}

float PictureRotation(const kv::Node* picture) { return picture ? picture->getRotation() : 0.0f; }

// False for a child that is no projectile.
bool CaptureProjectile(const kv::Node* node, const std::vector<kv::Node*>& children,
                       BattleHashProjectile* p) {
  // Position and rotation of the node are the starting values; kinds that keep their heading
  // elsewhere overwrite it below.
  p->position = node->getPosition();
  p->heading = node->getRotation();
  // Broad classes are tested first and narrowed inside their branch, with the general kind as the
  // last choice. A new projectile class therefore hashes under the general kind of its branch
  // until it gets a test of its own.
  if (const auto* weapon = dynamic_cast<const TrackingMissile*>(node)) {
    p->side = weapon->GetSide();
    p->heading = weapon->GetHeading();
    p->flightMode = weapon->GetFlightMode();
    p->shooter = weapon->GetShooterLink().Serial();
    const Vehicle* target = weapon->GetTarget();
    if (const auto* aircraft = dynamic_cast<const PlaneGroup*>(node)) {
      // An attacking fighter or craft names its attack target, the others their carrier.
      const Vehicle* attack = nullptr;
      if (const auto* plane = dynamic_cast<const Plane*>(node)) {
        p->kind = kHashPlane;
        attack = plane->GetAttackTarget();
      } else if (const auto* craft = dynamic_cast<const VTOLCraft*>(node)) {
        p->kind = kHashVtol;
        attack = craft->GetAttackTarget();
      } else {
        p->kind = dynamic_cast<const Helicopter*>(aircraft)   ? kHashHelicopter
                  : dynamic_cast<const AirAssault*>(aircraft) ? kHashAirAssault
                                                              : kHashPlaneGroup;
      }
      // Without an attack target the aircraft keeps the one from GetTarget.
      if (attack) target = attack;
    } else {
      p->kind = dynamic_cast<const Torpedo*>(node)          ? kHashTorpedo
                : dynamic_cast<const AntiAirMissile*>(node) ? kHashAntiAirMissile
                : dynamic_cast<const BomberPlane*>(node)    ? kHashBomberPlane
                                                            : kHashTrackingMissile;
    }
    // An anti-air missile is recorded by the weapon it chases. When that weapon is not among the
    // map's children the target is 0, and the vehicle target is not used in its place.
    if (const auto* antiAir = dynamic_cast<const AntiAirMissile*>(node))
      p->target = WeaponPlace(children, antiAir->GetTargetWeapon());
    else if (target)
      p->target = target->GetBattleSerial();
    return true;
  }
  if (const auto* missile = dynamic_cast<const Missile*>(node)) {
    // Bombers are taken out before the plain missile fields are read: their heading is the course,
    // and flightMode tells whether the load has been dropped. The shooter is left at its starting
    // value.
    if (const auto* bomber = dynamic_cast<const BomberB52*>(node)) {
      p->kind = dynamic_cast<const AirPackageDropper*>(node) ? kHashTransport : kHashHeavyBomber;
      p->side = bomber->GetSide();
      p->heading = bomber->GetCourse();
      p->flightMode = bomber->HasDropped() ? 1 : 0;
      return true;
    }
    p->kind = dynamic_cast<const NuclearMissile*>(node) ? kHashNuclearMissile : kHashMissile;
    p->side = missile->GetSide();
    // The heading comes from the picture's rotation, not the node's; a missile without a picture
    // gives 0.
    p->heading = PictureRotation(missile->GetPicture());
    p->shooter = missile->GetShooterLink().Serial();
    return true;
  }
  if (const auto* bullet = dynamic_cast<const Bullet*>(node)) {
    p->kind = kHashBullet;
    p->side = bullet->GetSide();
    p->shooter = bullet->GetShooterLink().Serial();
    return true;
  }
  if (const auto* laser = dynamic_cast<const Laser*>(node)) {
    p->kind = kHashLaser;
    p->side = laser->GetSide();
    p->shooter = laser->GetShooterLink().Serial();
    if (const Vehicle* gun = laser->GetGunShip()) p->target = gun->GetBattleSerial();
    p->life = laser->GetLife();
    return true;
  }
  // Submarines reuse shared fields: flightMode is 1 while diving, and life holds the time left.
  if (const auto* submarine = dynamic_cast<const Submarine*>(node)) {
    p->kind = kHashSubmarine;
    p->side = submarine->GetSide();
    p->flightMode = submarine->IsDiving() ? 1 : 0;
    p->shooter = submarine->GetShooterSerial();
    p->life = submarine->GetTimeLeft();
    return true;
  }
  // These kinds add nothing but their kind; side, shooter and target keep their starting values,
  // so two of them differ only by position and rotation.
  if (dynamic_cast<const UnderWaterMine*>(node))
    p->kind = kHashMine;
  else if (dynamic_cast<const ClusterBomb*>(node))
    p->kind = kHashClusterBomb;
  else if (dynamic_cast<const ClusterBombChild*>(node))
    p->kind = kHashBomblet;
  else if (dynamic_cast<const BombNode*>(node))
    p->kind = kHashBomb;
  else
    return false;
  return true;
}

}  // namespace

// FNV-1a: each byte is mixed in before the multiplication, which wraps modulo 2^64 by the rules
// for unsigned numbers. An empty input returns the given hash unchanged, which is what makes
// chaining possible.
uint64_t Fnv1a64(const uint8_t* bytes, size_t size, uint64_t hash) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

BattleHashUnit CaptureUnit(const Vehicle& unit) {
  BattleHashUnit u;
  u.serial = unit.GetBattleSerial();
  u.type = unit.GetSubType();
  u.myForce = unit.IsMyForce();
  u.control = unit.IsControl();
  u.moveState = unit.GetMoveState();
  u.hp = unit.GetHp();
  u.maxHp = unit.GetMaxHp();
  u.position = unit.getPosition();
  u.rotation = unit.GetRotation();
  u.speed = unit.GetSpeed();
  const std::vector<kv::Vec2>& path = unit.GetPath();
  u.pathLength = uint32_t(path.size());
  // Only the next waypoint and the path's length are recorded, so a change further along the route
  // shows up once the unit gets there. With no path the waypoint keeps its starting value.
  if (!path.empty()) u.frontWaypoint = path.front();
  u.aceLevel = unit.GetAceLevel();
  // Ace points and kill credit exist on battleships only; other units keep the starting values.
  if (const auto* ship = dynamic_cast<const Battleship*>(&unit)) {
    u.acePoints = ship->GetAcePoints();
    u.killCredited = ship->IsKillCredited();
  }
  return u;
}

// Fills a state that may be used again from frame to frame: each list is emptied before it is
// filled, so nothing of the last capture remains.
void CaptureBattleState(const MapLayerHelper& layer, BattleHashState* state) {
  BattleHashFields& f = state->fields;
  f.state = layer.GetBattleState();
  f.stateCounter = layer.GetStateCounter();
  f.battleOver = layer.IsBattleOver();
  f.waveIndex = layer.GetWaveIndex();
  f.spawnIndex = layer.GetSpawnIndex();
  f.waveFrameCounter = layer.GetWaveFrameCounter();
  f.coins = GameData::GetInstance()->GetCoin();
  f.expGained = layer.GetExpGained();
  f.myShipNum = layer.GetMyShipNum();
  f.crateCoins = layer.GetAirDropCoins();
  f.crateExp = layer.GetAirDropExp();
  f.crateCoinChance = layer.GetAirDropChance();
  // With the generator's state included, a run that has drawn one number more can be told apart
  // before that draw has changed any unit.
  f.generatorState = kv::gameRandom().state();

  // Emptied here and not in CaptureList, because the second call must add the enemy's weapons
  // behind the player's.
  state->launchers.clear();
  state->batteries.clear();
  CaptureList(layer.GetMyForce(), &state->myUnits, state);
  CaptureList(layer.GetEnemyForce(), &state->enemyUnits, state);

  state->crates.clear();
  for (const AirPackage* crate : layer.GetAirPackages()) {
    BattleHashCrate c;
    c.position = crate->getPosition();
    c.coins = crate->GetCoins();
    c.exp = crate->GetExp();
    c.coinChance = crate->GetCoinChance();
    c.touchable = crate->IsTouchable();
    state->crates.push_back(c);
  }

  state->coolDowns.clear();
  for (const auto& [shipId, seconds] : layer.GetShipCoolDowns())  // a map: ids ascending
    state->coolDowns.emplace_back(shipId, seconds);

  state->projectiles.clear();
  // Without a map node the projectile list just stays empty.
  if (const kv::Node* map = layer.GetMapNode()) {
    const std::vector<kv::Node*>& children = map->getChildren();
    for (const kv::Node* child : children) {
      // Ships are most of the map's children and are hashed from the force lists: one cast
      // passes them by, where the projectile kinds would take a cast each.
      if (dynamic_cast<const Vehicle*>(child)) continue;
      BattleHashProjectile p;
      // Entries follow the order of the map's children, so the same projectiles in another order
      // give another hash. Children of no known kind are left out of the state, though they still
      // count in the indices WeaponPlace gives.
      if (CaptureProjectile(child, children, &p)) state->projectiles.push_back(p);
    }
  }
  BulletManager* manager = BulletManager::GetInstance();
  // Only the sizes of the manager's lists are kept; they can reveal an entry left behind or
  // missing there even when the map's children agree.
  state->registrySize = uint32_t(manager->GetVecTrackingMissile().size());
  state->laserListSize = uint32_t(manager->GetLasers().size());
}

uint64_t HashBattleState(const BattleHashState& state, std::vector<uint8_t>* image) {
  ImageWriter w(image);
  // The version leads the image, so a new layout number changes every hash, and a kept image tells
  // which layout it follows.
  w.U32(kBattleHashLayoutVersion);

  const BattleHashFields& f = state.fields;
  w.I32(f.state);
  w.I32(f.stateCounter);
  w.Flag(f.battleOver);
  w.I32(f.waveIndex);
  w.I32(f.spawnIndex);
  w.I32(f.waveFrameCounter);
  w.I32(f.coins);
  w.I32(f.expGained);
  w.I32(f.myShipNum);
  w.I32(f.crateCoins);
  w.I32(f.crateExp);
  w.F32(f.crateCoinChance);
  w.U64(f.generatorState);

  // Declared outside the loop over the two forces: the enemy's weapons start where the player's
  // end, and resetting the cursors between the lists would read the player's again.
  size_t launcher = 0;
  size_t battery = 0;
  for (const std::vector<BattleHashUnit>* list : {&state.myUnits, &state.enemyUnits}) {
    w.Count(list->size());
    for (const BattleHashUnit& unit : *list) {
      WriteUnit(w, unit);
      WriteWeapons(w, unit, state, &launcher, &battery);
    }
  }

  w.Count(state.crates.size());
  for (const BattleHashCrate& c : state.crates) {
    w.F32(c.position.x);
    w.F32(c.position.y);
    w.I32(c.coins);
    w.I32(c.exp);
    w.F32(c.coinChance);
    w.Flag(c.touchable);
  }

  w.Count(state.coolDowns.size());
  for (const auto& [shipId, seconds] : state.coolDowns) {
    w.I32(shipId);
    w.F32(seconds);
  }

  w.Count(state.projectiles.size());
  for (const BattleHashProjectile& p : state.projectiles) {
    w.U8(p.kind);
    w.I32(p.side);
    w.F32(p.position.x);
    w.F32(p.position.y);
    w.F32(p.heading);
    w.I32(p.flightMode);
    w.U32(p.shooter);
    w.U32(p.target);
    w.F32(p.life);
  }
  w.U32(state.registrySize);
  w.U32(state.laserListSize);
  return w.Hash();
}

uint64_t BattleStateHash(const MapLayerHelper& layer) {
  BattleHashState state;
  CaptureBattleState(layer, &state);
  return HashBattleState(state);
}
