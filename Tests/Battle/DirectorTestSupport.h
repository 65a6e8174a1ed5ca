#pragma once
// Battles of the director's tests: a small battle map written from a plain description, stages
// written as the content tool's JSON over the sample catalogue, and the battle's event lines.
//
//   class WaveTest : public kv::test::DirectorTest {};
//   TEST_F(WaveTest, RecordsAtZeroSpawnTogether) {
//     TestMap map;
//     map.routes.push_back({{0, 10}, {20, 10}});
//     useMap(map);
//     useStages(R"([{"id": 1, "map": "director.tmx", "waves": [...]}])");
//     MapLayerHelper* layer = enterBattle(1);
//     step(183);
//     EXPECT_EQ(events("spawn").size(), 2u);
//   }

#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Battle/MapLayerHelper.h"
#include "BattleSceneSupport.h"

namespace kv::test {

// A battle map of open water, 60 × 40 tiles of 32 points unless told otherwise.
struct TestMap {
  struct Entrance {
    int id = 0;
    kv::Vec2 position;  // map points
    int dir = 0;
  };
  int columns = 60;
  int rows = 40;
  std::vector<kv::Vec2> land;  // tiles
  kv::Vec2 base{10, 20};       // (-1, -1): no base tile
  std::vector<kv::Vec2> oil;
  std::vector<kv::Vec2> launch;
  // Routes "line1", "line2", ... in order: each a run of tiles, its first tile the entrance.
  std::vector<std::vector<kv::Vec2>> routes;
  std::vector<Entrance> entrances;
  std::vector<kv::Vec2> airDrops;  // map points
};

// The map as Tiled writes it, over the content's shared block tileset.
std::string tmxText(const TestMap& map);

// The map most cases play on: routes 1 and 2 from the left edge along rows 12 and 30 to column
// 30, entrance 1 (dir 90) and entrance 2 at their starts, the base at (10, 20).
TestMap twoRouteMap();
// A wave record of the sample catalogue's raider (ship 200, type 5, 100 HP, 40 coins and 10
// experience), due at `seconds` on a route.
std::string raider(double seconds, int route = 1, int role = 0);
// Stage 1 on "director.tmx": 500 coins, experience cap 300, five ships, ship 103 unlocked at
// victory; these waves (a JSON array) and more fields (text starting with a comma).
std::string stage(const std::string& waves, const std::string& more = "");

class DirectorTest : public BattleTest {
 protected:
  DirectorTest() = default;
  DirectorTest(int viewWidth, int viewHeight) : BattleTest(viewWidth, viewHeight) {}
  void SetUp() override;
  void TearDown() override;

  // Writes the map as "map/<name>".
  void useMap(const TestMap& map, const std::string& name = "director.tmx");
  // The sample catalogue with its stages replaced by these (a JSON array) and, when given, these
  // ships added (a JSON array of ship records).
  void useStages(const std::string& stagesJson, const std::string& extraShipsJson = "[]");

  // Every event line so far, "kind fields"; or only those of one kind, their fields.
  const std::vector<std::string>& events() const { return m_events; }
  std::vector<std::string> events(const std::string& kind) const;

  std::vector<std::string> m_events;
};

}  // namespace kv::test
