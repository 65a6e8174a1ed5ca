#pragma once
// Armed ships on the open sea (ShipTestSupport.h) for the weapon suites: a test catalogue of
// batteries and launchers (ids below) that the tests fit to plain cruisers, and reads of the
// projectile layer (the map node).
//
//   class MyWeaponTest : public kv::test::WeaponTest {};
//   TEST_F(MyWeaponTest, Fires) {
//     enterArmedSea();
//     Battleship* ship = armedMine({15, 15}, {kGun});
//     Battleship* foe = addEnemy({20, 15}, shipRecord(kCruiser));
//     step(60);
//     EXPECT_EQ(projectiles<Bullet>().size(), 1u);
//   }

#include <initializer_list>
#include <vector>

#include "Battle/MapLayerHelper.h"
#include "ShipTestSupport.h"
#include "Tmx/TMXTiledMap.h"

class Battleship;

namespace kv::test {

// Weapons of the test catalogue. Batteries (family kind 0):
inline constexpr int kGun = 901;      // type 0, range 300, 3 a volley, interval 60, 10 damage
inline constexpr int kTwinGun = 902;  // type 1, range 250, 1 a volley, interval 150, art 1
inline constexpr int kMissileBattery =
    903;                                  // type 2, range 400, 1 a volley, interval 60, 20 damage
inline constexpr int kAntiMissile = 904;  // type 3, range 500, 2 a volley, interval 60
// Launchers (family kind 4): type, range, speed, splash, magazine, reload, damage.
inline constexpr int kMissileRack = 910;   // 0, 400, 300, 20, 2, 120, 30
inline constexpr int kHomingRack = 911;    // 1, 400, 300, 16, 1, 120, 25
inline constexpr int kLaserGun = 912;      // 4, 400, life 60, 20, 1, 120, 5
inline constexpr int kAllFireOrder = 913;  // 6, -, -, -, 1, 600
inline constexpr int kNuclearRack = 914;   // 7, -, 400, -, 1, 600, 500
inline constexpr int kBarrageRack = 915;   // 12, range 900, 300, 10, 1, 120, 10, fire point group 2
inline constexpr int kHeavyRack = 916;     // 13, 400, 300, 10, 2, 120, 30
inline constexpr int kSweepRack = 917;     // 19, -, life 30, 10, 1, 600, 5, no extra list
inline constexpr int kSalvoRack = 918;     // 25, 400, 300, 10, 1, 300, 10, salvo of 3
inline constexpr int kPlaneWing = 919;     // 2, 600, 180, -, 1, 300
inline constexpr int kOrphanWeapon = 920;  // a missile launcher whose family has no record
inline constexpr int kFarMissile = 921;    // 0, range 700
inline constexpr int kNoReloadRack = 922;  // 0, range 100, magazine 1, reload 0: empty once fired
inline constexpr int kSweepZeroBeams = 923;  // 19 with the extra list [60, 1, 0]
inline constexpr int kSalvoDefault = 924;    // 25 without an extra list
inline constexpr int kBarrageNoList = 925;   // 12 without an extra list
inline constexpr int kUnofferedRack = 926;   // 0, in a family of kind 2: no menu button
// Aircraft and submarines (family kind 4): type, range, speed, splash, magazine, reload, damage.
inline constexpr int kFighterWing = 930;     // 2, 600, 180, 60, 3, 300, 30
inline constexpr int kHelicopterDeck = 931;  // 8, 300, 120, 30, 1, 600, 20, 3 missiles
inline constexpr int kMineLayer = 932;       // 24, 300, 120, 30, 1, 600, -, mine [50, 300]
inline constexpr int kVtolDeck = 933;        // 26, 300, 150, 30, 1, 600, 45
inline constexpr int kBomberWing = 934;      // 3, -, 120, 50, 3 bombers, 600, 15
inline constexpr int kHeavyBomber = 935;     // 11, -, 150, 30, 1, 600, 40, 3 cluster bombs
inline constexpr int kAirRaid = 936;         // 27, -, 240, 40, 1, 600, 60
inline constexpr int kSubmarineDock = 937;   // 5, 300, 120, 16, 1, time 600, 35
// The other aircraft types, as kFighterWing (9, 10, 14, 15, 16) or kHelicopterDeck (17, 18).
inline constexpr int kHelicopterDeck9 = 938;
inline constexpr int kFighterWing10 = 939;
inline constexpr int kFighterWing14 = 940;
inline constexpr int kFighterWing15 = 941;
inline constexpr int kFighterWing16 = 942;
inline constexpr int kHelicopterDeck17 = 943;
inline constexpr int kHelicopterDeck18 = 944;
inline constexpr int kUnknownWeapon = 999;   // no weapon record

class WeaponTest : public ShipTest {
 protected:
  // The open sea with the test weapons (on another map text when given); one frame stepped.
  MapLayerHelper* enterArmedSea(int hardLevel = 1, const std::string& map = "");

  // A cruiser (100 hit points, no weapons of its own) carrying these weapons as weapons A.
  Battleship* armedMine(const kv::Vec2& tile, std::initializer_list<int> weapons);
  Battleship* armedEnemy(const kv::Vec2& tile, std::initializer_list<int> weapons);
  // A cruiser record with these weapon lists.
  static _SHIP_DATA armedRecord(std::vector<int> weaponsA, std::vector<int> weaponsB = {});

  // The projectile layer's children of that class, in child order.
  template <class T>
  std::vector<T*> projectiles() const {
    std::vector<T*> found;
    for (kv::Node* child : m_layer->GetMapNode()->getChildren())
      if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
    return found;
  }
};

}  // namespace kv::test
