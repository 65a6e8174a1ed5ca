/*
 * Supplies the weapon suites with a small weapon catalogue and with cruisers that carry weapons
 * from it. enterArmedSea hands the catalogue text to enterOpenSea, which sets up the battle. After
 * that, armedMine and armedEnemy build a ship record through armedRecord and pass it on to addMine
 * or addEnemy. The records refer to weapons by id alone, so the ids in the catalogue must match
 * the constants in the header, and a test enters the sea before it adds armed ships.
 */
#include "WeaponTestSupport.h"

#include "Units/Battleship.h"

namespace kv::test {

namespace {

// Families 901 (battery, art 0), 902 (battery, art 1) and 910 (launcher, art -1).
const char* const kWeaponCatalogue = R"({
 "weapon_families": [
  {"id": 901, "kind": 0, "level": 1, "name": "test_gun", "icon": "icon_gun1", "art": 0},
  {"id": 902, "kind": 0, "level": 1, "name": "test_twin", "icon": "icon_gun1", "art": 1},
  {"id": 910, "kind": 4, "level": 1, "name": "test_rack", "icon": "icon_missile1", "art": -1,
   "name_text": 1103, "price": 200},
  {"id": 911, "kind": 2, "level": 1, "name": "test_auto", "icon": "icon_missile1", "art": -1}
 ],
 "weapons": [
  {"id": 901, "kind": 0, "family": 901, "damage": 10, "range": 300, "reload": 60, "magazine": 3},
  {"id": 902, "kind": 21, "family": 902, "damage": 10, "range": 250, "reload": 150, "magazine": 1},
  {"id": 903, "kind": 22, "family": 901, "damage": 20, "range": 400, "reload": 60, "magazine": 1},
  {"id": 904, "kind": 23, "family": 901, "damage": 1, "range": 500, "reload": 60, "magazine": 2},
  {"id": 910, "kind": 0, "family": 910, "damage": 30, "range": 400, "splash": 20, "speed": 300,
   "reload": 120, "magazine": 2},
  {"id": 911, "kind": 1, "family": 910, "damage": 25, "range": 400, "splash": 16, "speed": 300,
   "reload": 120, "magazine": 1},
  {"id": 912, "kind": 4, "family": 910, "damage": 5, "range": 400, "splash": 20, "speed": 60,
   "reload": 120, "magazine": 1},
  {"id": 913, "kind": 6, "family": 910, "reload": 600, "magazine": 1},
  {"id": 914, "kind": 7, "family": 910, "damage": 500, "speed": 400, "reload": 600, "magazine": 1},
  {"id": 915, "kind": 12, "family": 910, "damage": 10, "range": 900, "splash": 10, "speed": 300,
   "reload": 120, "magazine": 1, "extra": [2]},
  {"id": 916, "kind": 13, "family": 910, "damage": 30, "range": 400, "splash": 10, "speed": 300,
   "reload": 120, "magazine": 2},
  {"id": 917, "kind": 19, "family": 910, "damage": 5, "splash": 10, "speed": 30, "reload": 600,
   "magazine": 1},
  {"id": 918, "kind": 25, "family": 910, "damage": 10, "range": 400, "splash": 10, "speed": 300,
   "reload": 300, "magazine": 1, "extra": [3]},
  {"id": 919, "kind": 2, "family": 910, "range": 600, "speed": 180, "reload": 300, "magazine": 1},
  {"id": 920, "kind": 0, "family": 998, "range": 400, "speed": 300, "reload": 120, "magazine": 1},
  {"id": 921, "kind": 0, "family": 910, "range": 700, "speed": 300, "reload": 120, "magazine": 1},
  {"id": 922, "kind": 0, "family": 910, "range": 100, "speed": 300, "reload": 0, "magazine": 1},
  {"id": 923, "kind": 19, "family": 910, "damage": 5, "splash": 10, "speed": 30, "reload": 600,
   "magazine": 1, "extra": [60, 1, 0]},
  {"id": 924, "kind": 25, "family": 910, "damage": 10, "range": 400, "splash": 10, "speed": 300,
   "reload": 300, "magazine": 1},
  {"id": 925, "kind": 12, "family": 910, "damage": 10, "splash": 10, "speed": 300, "reload": 120,
   "magazine": 1},
  {"id": 926, "kind": 0, "family": 911, "range": 400, "speed": 300, "reload": 120, "magazine": 1},
  {"id": 930, "kind": 2, "family": 910, "damage": 30, "range": 600, "splash": 60, "speed": 180,
   "reload": 300, "magazine": 3},
  {"id": 931, "kind": 8, "family": 910, "damage": 20, "range": 300, "splash": 30, "speed": 120,
   "reload": 600, "magazine": 1, "multi_hit": 3},
  {"id": 932, "kind": 24, "family": 910, "range": 300, "splash": 30, "speed": 120, "reload": 600,
   "magazine": 1, "extra": [50, 300]},
  {"id": 933, "kind": 26, "family": 910, "damage": 45, "range": 300, "splash": 30, "speed": 150,
   "reload": 600, "magazine": 1},
  {"id": 934, "kind": 3, "family": 910, "damage": 15, "splash": 50, "speed": 120, "reload": 600,
   "magazine": 3},
  {"id": 935, "kind": 11, "family": 910, "damage": 40, "splash": 30, "speed": 150, "reload": 600,
   "magazine": 1, "multi_hit": 3},
  {"id": 936, "kind": 27, "family": 910, "damage": 60, "splash": 40, "speed": 240, "reload": 600,
   "magazine": 1},
  {"id": 937, "kind": 5, "family": 910, "damage": 35, "range": 300, "splash": 16, "speed": 120,
   "reload": 600, "magazine": 1},
  {"id": 938, "kind": 9, "family": 910, "damage": 20, "range": 300, "splash": 30, "speed": 120,
   "reload": 600, "magazine": 1, "multi_hit": 3},
  {"id": 939, "kind": 10, "family": 910, "damage": 30, "range": 600, "splash": 60, "speed": 180,
   "reload": 300, "magazine": 3},
  {"id": 940, "kind": 14, "family": 910, "damage": 30, "range": 600, "splash": 60, "speed": 180,
   "reload": 300, "magazine": 3},
  {"id": 941, "kind": 15, "family": 910, "damage": 30, "range": 600, "splash": 60, "speed": 180,
   "reload": 300, "magazine": 3},
  {"id": 942, "kind": 16, "family": 910, "damage": 30, "range": 600, "splash": 60, "speed": 180,
   "reload": 300, "magazine": 3},
  {"id": 943, "kind": 17, "family": 910, "damage": 20, "range": 300, "splash": 30, "speed": 120,
   "reload": 600, "magazine": 1, "multi_hit": 3},
  {"id": 944, "kind": 18, "family": 910, "damage": 20, "range": 300, "splash": 30, "speed": 120,
   "reload": 600, "magazine": 1, "multi_hit": 3}
 ]
})";

}  // namespace

// The catalogue holds deliberate edge cases, so take care when tidying it. Weapon 920 names family
// 998, which has no record, and 922 has a reload of 0. Weapons 917 and 923, like 918 and 924,
// differ only in their extra list. Many records leave out fields such as damage, splash or range,
// and a value added there would change what the tests using that weapon see.
MapLayerHelper* WeaponTest::enterArmedSea(int hardLevel, const std::string& map) {
  return enterOpenSea(hardLevel, kWeaponCatalogue, map);
}

// The lists are taken by value and moved into the record, so the caller's own vectors stay as they
// were. Weapons B default to an empty list, which is what both ship helpers below use.
_SHIP_DATA WeaponTest::armedRecord(std::vector<int> weaponsA, std::vector<int> weaponsB) {
  // A copy of the plain cruiser record, so the weapons set here do not reach ships that are added
  // with shipRecord directly.
  _SHIP_DATA record = shipRecord(kCruiser);
  // Replaces the list and does not add to it. An empty list therefore gives an unarmed ship, which
  // the laser tests use as a gun ship.
  record.weaponsA = std::move(weaponsA);
  record.weaponsB = std::move(weaponsB);
  return record;
}

// Batteries and launchers go into the same list, and the family kind of each weapon decides which
// it becomes. For example, {kMissileRack, kAntiMissile} gives a ship with one launcher and one
// battery.
Battleship* WeaponTest::armedMine(const kv::Vec2& tile, std::initializer_list<int> weapons) {
  return addMine(tile, armedRecord(weapons));
}

// The record is the same as for armedMine. The side comes from addEnemy alone, so both sides can
// be given identical ships.
Battleship* WeaponTest::armedEnemy(const kv::Vec2& tile, std::initializer_list<int> weapons) {
  return addEnemy(tile, armedRecord(weapons));
}

}  // namespace kv::test
