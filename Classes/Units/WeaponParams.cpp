/*
 * Copies a weapon record into the plain settings structs for batteries and launchers. Both
 * builders start from the struct's defaults and overwrite them with the record's values. Family
 * values are read only when the record points to a family, and fromSave decides whether the
 * battery's name and the launcher's price are taken.
 */
#include "Units/WeaponParams.h"

#include "Data/CatalogueRecords.h"

int BatteryParam::Convert2BatteryType(int kind) {
  switch (kind) {
    case 21: return kBatteryGunTwin;
    case 22: return kBatteryMissile;
    case 23: return kBatteryAntiMissile;
    default: return kBatteryGun;
  }
}

BatteryParam BatteryParam::FromWeapon(const _WEAPON_DATA& weapon, bool fromSave) {
  BatteryParam param;
  param.batteryType = Convert2BatteryType(weapon.kind);
  param.range = weapon.range;
  param.targetsPerVolley = weapon.magazine;
  param.interval = weapon.reload;
  param.damage = weapon.damage;
  param.extra = weapon.extra;
  // Without a family, the text id and picture stay at their default of -1.
  if (weapon.family) {
    param.nameTextId = fromSave ? weapon.family->nameTextId : -1;
    param.artIndex = weapon.family->artIndex;
  }
  return param;
}

LauncherParam LauncherParam::FromWeapon(const _WEAPON_DATA& weapon, bool fromSave) {
  LauncherParam param;
  param.reload = weapon.reload;
  // The kind is stored unconverted, unlike a battery's, so LauncherType values must match the
  // record's kind numbers.
  param.launcherType = weapon.kind;
  param.projectileSpeed = weapon.projectileSpeed;
  param.splashRadius = weapon.splashRadius;
  param.range = weapon.range;
  param.magazine = weapon.magazine;
  param.damage = weapon.damage;
  param.multiHit = weapon.multiHit;
  param.weaponId = weapon.id;
  param.familyId = weapon.familyId;
  param.extra = weapon.extra;
  if (weapon.family) {
    param.nameTextId = weapon.family->nameTextId;
    param.level = weapon.family->level;
    param.price = fromSave ? 0 : int(weapon.family->price);
    param.artIndex = weapon.family->artIndex;
  }
  return param;
}
