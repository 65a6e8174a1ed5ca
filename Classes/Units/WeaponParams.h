#pragma once
// The settings a ship's weapons are built with, filled from a weapon record and its family
// (Data/CatalogueRecords.h). Plain data: a battery (BatteryManager) and a launcher (Launcher)
// copy theirs, and every projectile or aircraft a launcher creates copies the launcher's.
//
// Side codes carried by every projectile: kSidePlayer (fired by the player's side, it hurts units
// of the enemy list) and kSideEnemy (fired by the enemy, it hurts the player's list).

#include <vector>

struct _WEAPON_DATA;

inline constexpr int kSideEnemy = 1;
inline constexpr int kSidePlayer = 2;

// The side code of a weapon on a ship of that side.
inline int SideCodeOf(bool myForce) { return myForce ? kSidePlayer : kSideEnemy; }

// Battery types.
enum BatteryType {
  kBatteryGun = 0,
  kBatteryGunTwin = 1,
  kBatteryMissile = 2,
  kBatteryAntiMissile = 3,
};

struct BatteryParam {
  int batteryType = kBatteryGun;
  int range = 1;             // points
  int targetsPerVolley = 1;  // targets (gun, missile) or interceptions (anti-missile) per volley
  int interval = 1;          // frames
  int damage = 1;            // per shot
  int nameTextId = -1;
  std::vector<int> extra;  // copied, not used by batteries
  int artIndex = -1;       // the muzzle flash

  // Weapon kind 21 -> 1, 22 -> 2, 23 -> 3, every other kind -> 0.
  static int Convert2BatteryType(int kind);
  // From a weapon record with a family; the name text id only for a ship built from its save.
  static BatteryParam FromWeapon(const _WEAPON_DATA& weapon, bool fromSave);
};

// Launcher types (what a launcher launches).
enum LauncherType {
  kLaunchMissile = 0,
  kLaunchHoming = 1,
  kLaunchPlane = 2,
  kLaunchBomber = 3,
  kLaunchLaser = 4,
  kLaunchSubmarine = 5,
  kLaunchAllFire = 6,
  kLaunchNuclear = 7,
  kLaunchHelicopter = 8,
  kLaunchHelicopter2 = 9,
  kLaunchPlane2 = 10,
  kLaunchHeavyBomber = 11,
  kLaunchBarrage = 12,
  kLaunchHeavyMissile = 13,
  kLaunchSweep = 19,
  kLaunchHelicopterOnWater = 24,
  kLaunchSalvo = 25,
  kLaunchVtol = 26,
  kLaunchAirAssault = 27,
};

struct LauncherParam {
  int reload = 0;  // frames from an emptied magazine to a full one
  int launcherType = kLaunchMissile;
  int projectileSpeed = 0;  // points per second
  int splashRadius = 0;     // points
  int range = 0;            // points; automatic fire only within it
  int magazine = 1;         // shots per reload; automatic targets per volley
  int damage = 1;
  int multiHit = 0;  // non-zero: an explosion hits every unit in its radius
  int spare = 0;
  int nameTextId = -1;
  int level = -1;
  int weaponId = -1;
  int price = 0;  // copied only
  int familyId = -1;
  int artIndex = -1;       // projectile or aircraft picture
  std::vector<int> extra;  // per-type settings

  // From a weapon record with a family; the price only for a ship built from the catalogue.
  static LauncherParam FromWeapon(const _WEAPON_DATA& weapon, bool fromSave);
};
