#pragma once
// The battle hash: FNV-1a 64 over a canonical little-endian image of everything that decides how
// a battle goes on (docs/kvsim.md gives the layout byte by byte). Two runs from the same seed,
// content and inputs give the same hash on every frame, on every machine and build; the first
// frame whose hash differs is where two runs parted.
//
// The image holds, in this order: the layout version; the battle fields; the game generator's
// state; the player's list, then the enemy list, each unit in list order with its launchers and
// batteries; the crates in list order; the ship cool-downs by ship id ascending; the projectiles
// among the map node's children, in child order; the sizes of the homing registry and the laser
// list. Pointers and addresses never enter it, and
// floats enter as their bits, so -0 and 0 differ and a NaN is whatever it is.
//
// Capture and hashing are apart so that a test can hash a state it built by hand. A capture into
// a state that is kept from frame to frame reuses its lists: once they have grown, capturing and
// hashing allocate nothing.

#include <cstdint>
#include <utility>
#include <vector>

#include "Base/Geometry.h"

class MapLayerHelper;
class Vehicle;

// Bumped whenever the image changes, so hashes of different layouts never compare equal by luck.
inline constexpr uint32_t kBattleHashLayoutVersion = 2;

struct BattleHashFields {
  int32_t state = 0;
  int32_t stateCounter = 0;
  bool battleOver = false;
  int32_t waveIndex = 0;
  int32_t spawnIndex = 0;
  int32_t waveFrameCounter = 0;
  int32_t coins = 0;      // the player's coins (the save data's)
  int32_t expGained = 0;  // experience this battle gained toward its cap
  int32_t myShipNum = 0;
  int32_t crateCoins = 0;  // what the next crate holds
  int32_t crateExp = 0;
  float crateCoinChance = 0;
  uint64_t generatorState = 0;
};

struct BattleHashUnit {
  uint32_t serial = 0;
  int32_t type = 0;
  bool myForce = false;
  bool control = false;
  int32_t moveState = 0;
  int32_t hp = 0;
  int32_t maxHp = 0;
  kv::Vec2 position;
  float rotation = 0;
  float speed = 0;
  uint32_t pathLength = 0;
  kv::Vec2 frontWaypoint;  // (0, 0) with no route
  int32_t acePoints = 0;
  int32_t aceLevel = 0;
  bool killCredited = false;
  // How many entries of the state's weapon lists are this unit's (its launchers in launcher
  // order, then its batteries: the volley batteries, then the anti-missile ones).
  uint32_t launcherCount = 0;
  uint32_t batteryCount = 0;
};

struct BattleHashLauncher {
  float reloadLeft = 0;
  int32_t shotsLeft = 0;
  int32_t launchWait = 0;
  int32_t volleyIndex = 0;
  int32_t salvoLeft = 0;
};

struct BattleHashBattery {
  float chargeFrames = 0;
  int32_t interceptCount = 0;
};

// A projectile (or anything else a weapon put on the map) among the map node's children.
struct BattleHashProjectile {
  uint8_t kind = 0;  // BattleHashProjectileKind
  int32_t side = 0;  // 0 for the bombs and mines, which always hurt the enemy list
  kv::Vec2 position;
  float heading = 0;  // a homing weapon's heading, else the node's (or its picture's) rotation
  int32_t flightMode = 0;
  uint32_t shooter = 0;  // the shooter's battle serial, 0 for none
  uint32_t target = 0;   // a unit's serial, or kHashTargetIsWeapon | the weapon's child index
  float life = 0;        // a laser's life left, a submarine's time left, 0 for the rest
};

enum BattleHashProjectileKind : uint8_t {
  kHashBullet = 1,
  kHashMissile = 2,
  kHashNuclearMissile = 3,
  kHashTrackingMissile = 4,
  kHashTorpedo = 5,
  kHashAntiAirMissile = 6,
  kHashLaser = 7,
  kHashMine = 8,
  kHashClusterBomb = 9,
  kHashBomblet = 10,
  kHashBomb = 11,
  kHashPlaneGroup = 12,
  kHashPlane = 13,
  kHashHelicopter = 14,
  kHashVtol = 15,
  kHashAirAssault = 16,
  kHashBomberPlane = 17,
  kHashHeavyBomber = 18,
  kHashTransport = 19,
  kHashSubmarine = 20,
};
inline constexpr uint32_t kHashTargetIsWeapon = 0x80000000u;

struct BattleHashCrate {
  kv::Vec2 position;
  int32_t coins = 0;
  int32_t exp = 0;
  float coinChance = 0;
  bool touchable = false;
};

struct BattleHashState {
  BattleHashFields fields;
  std::vector<BattleHashUnit> myUnits;
  std::vector<BattleHashUnit> enemyUnits;
  std::vector<BattleHashLauncher> launchers;  // of every unit, in the units' order
  std::vector<BattleHashBattery> batteries;
  std::vector<BattleHashCrate> crates;
  std::vector<std::pair<int32_t, float>> coolDowns;  // ship id ascending, seconds left
  std::vector<BattleHashProjectile> projectiles;
  uint32_t registrySize = 0;
  uint32_t laserListSize = 0;
};

// FNV-1a 64 of bytes, continuing from `hash` (the offset basis starts a fresh one).
inline constexpr uint64_t kFnv1a64OffsetBasis = 0xcbf29ce484222325ull;
uint64_t Fnv1a64(const uint8_t* bytes, size_t size, uint64_t hash = kFnv1a64OffsetBasis);

// Fills `state` from the live battle, reusing its lists.
void CaptureBattleState(const MapLayerHelper& layer, BattleHashState* state);
BattleHashUnit CaptureUnit(const Vehicle& unit);

// The hash of a state; `image`, when given, receives the bytes hashed.
uint64_t HashBattleState(const BattleHashState& state, std::vector<uint8_t>* image = nullptr);

// Capture and hash in one call (allocates a state each time).
uint64_t BattleStateHash(const MapLayerHelper& layer);
