#pragma once
// Ships on a headless battle for the unit suites: an open sea of 40 x 30 tiles of 32 points with
// the base site at (5, 15) and an oil field at (30, 20), on the sample catalogue with a few test
// types and a stage 1 whose director never sends a wave, gives no oil income and caps no
// experience. The view is the Android phone at 1280 x 720 (the map starts at zoom 1.2).
//
//   class MyShipTest : public kv::test::ShipTest {};
//   TEST_F(MyShipTest, Sails) {
//     MapLayerHelper* layer = enterOpenSea();
//     Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
//     ship->MoveTo(kv::Vec2(12, 10), true);
//     step(98);
//   }

#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Battle/MapLayerHelper.h"
#include "BattleSceneSupport.h"
#include "Data/CatalogueRecords.h"

class Battleship;

namespace kv::test {

// Ship ids of the test catalogue (besides the sample's own).
inline constexpr int kCruiser = 300;        // type 10: speed 40, 100 hp, ace thresholds 10, 20, 30
inline constexpr int kTanker = 301;         // type 11: an oil ship, load 25, a 120-frame period
inline constexpr int kHollowCruiser = 302;  // type 10 with 0 hit points
inline constexpr int kRaider = 200;         // the sample's enemy: 120 hp, 40 coins, 10 exp, worth 2
inline constexpr int kCruiserType = 10;
inline constexpr int kTankerType = 11;
inline constexpr int kRaiderType = 5;
inline constexpr int kBaseType = 1;
inline constexpr int kFrigateType = 3;    // the skeletal ship
inline constexpr int kUnknownType = 999;  // no ship type record

inline const kv::Vec2 kBaseTile{5, 15};
inline const kv::Vec2 kOilTile{30, 20};

class ShipTest : public BattleTest {
 protected:
  // The open sea entered for stage 1 at the hard level; one frame stepped. `additions` is a JSON
  // object whose arrays are appended to the test catalogue's lists of the same names
  // ({"weapons": [...], "weapon_families": [...]}); `map` replaces the open sea's map text.
  MapLayerHelper* enterOpenSea(int hardLevel = 1, const std::string& additions = "",
                               const std::string& map = "");

  // A copy of a catalogue ship record (the test fails when there is none).
  static _SHIP_DATA shipRecord(int shipId);
  // Placed at a tile through the layer's adders.
  Battleship* addMine(const kv::Vec2& tile, const _SHIP_DATA& record);
  Battleship* addEnemy(const kv::Vec2& tile, const _SHIP_DATA& record);
  Battleship* addNpc(const kv::Vec2& tile, const _SHIP_DATA& record);
  // The player's base the layer placed on the base site.
  Battleship* base() const;

  // Centre of a tile, in map points.
  kv::Vec2 tileCentre(const kv::Vec2& tile) const;
  // Whether the list holds the unit now.
  static bool listed(const UnitList& list, const Battleship* ship);
  // How many times sound effect `number` played since the last clearSounds().
  static int soundPlays(int number);
  static void clearSounds();

  MapLayerHelper* m_layer = nullptr;
};

// The open sea's map text: `columns` x `rows` open water with the base site and oil field above.
std::string openSeaMap(int columns = 40, int rows = 30);

}  // namespace kv::test
