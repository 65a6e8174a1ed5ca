/*
 * Turns a plain map description and pieces of JSON into the map and catalogue a battle test plays
 * on, and records the events the battle reports. tmxText writes the map as TMX text, useMap
 * registers that text as a resource, and useStages puts a test's stages into the sample catalogue;
 * tests do this before they enter the battle. From SetUp to TearDown a listener appends event
 * lines to m_events, which events(kind) filters.
 */
#include "DirectorTestSupport.h"

#include <cstdint>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Battle/MapLayerHelper.h"

namespace kv::test {

namespace {

// Global tile ids of the content's block tileset "map_blocks.tsx".
constexpr int kOpen = 1;
constexpr int kLand = 2;
constexpr int kOil = 3;
constexpr int kBase = 4;
constexpr int kLaunch = 5;
constexpr int kEntrance = 7;

// The ids are read row by row from the top, so gids must hold columns * rows entries; the index is
// not checked.
std::string csvLayer(int id, const std::string& name, const std::vector<int>& gids, int columns,
                     int rows) {
  std::ostringstream out;
  out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << columns << "\" height=\""
      << rows << "\">\n  <data encoding=\"csv\">\n";
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      out << gids[size_t(row * columns + column)];
      // CSV data takes no comma after its last value, but a line break inside it still needs one:
      // a 2 × 2 layer reads "1,1,", then "1,1".
      if (row < rows - 1 || column < columns - 1) out << ",";
    }
    out << "\n";
  }
  out << "</data>\n </layer>\n";
  return out.str();
}

// A point object; the file's y runs down from the map's top.
std::string pointObject(int id, const std::string& name, const kv::Vec2& at, float mapHeight,
                        const std::string& properties) {
  std::ostringstream out;
  // With a map height of 1280, a point at y 880 is written as y 400, which lies in tile row 12
  // counted from the top.
  out << "  <object id=\"" << id << "\"" << (name.empty() ? "" : " name=\"" + name + "\"")
      << " x=\"" << at.x << "\" y=\"" << mapHeight - at.y << "\">\n";
  if (!properties.empty()) out << "   <properties>\n" << properties << "   </properties>\n";
  out << "   <point/>\n  </object>\n";
  return out.str();
}

// Name and value go in unescaped, so they must not hold quotes, ampersands or angle brackets.
std::string property(const std::string& name, const std::string& value) {
  return "    <property name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

}  // namespace

std::string tmxText(const TestMap& map) {
  const int columns = map.columns;
  const int rows = map.rows;
  // Tile rows count from the top: on 60 columns, tile (10, 20) is index 20 * 60 + 10 = 1210. Tiles
  // must lie on the map, as nothing checks the range.
  auto at = [&](const kv::Vec2& tile) { return size_t(int(tile.y) * columns + int(tile.x)); };
  std::vector<int> blocks(size_t(columns * rows), kOpen);
  // Later writes win where lists share a tile: oil over land, launch over oil, and the base over
  // all three.
  for (const kv::Vec2& tile : map.land) blocks[at(tile)] = kLand;
  for (const kv::Vec2& tile : map.oil) blocks[at(tile)] = kOil;
  for (const kv::Vec2& tile : map.launch) blocks[at(tile)] = kLaunch;
  if (map.base.x >= 0) blocks[at(map.base)] = kBase;

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << columns << "\" height=\"" << rows
      << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" source=\"map_blocks.tsx\"/>\n";
  out << csvLayer(1, "layer1", blocks, columns, rows);
  // One counter numbers route layers and object groups, so ids stay unique: with two routes they
  // take 2 and 3, and "effect" takes 4.
  int layerId = 2;
  for (size_t n = 0; n < map.routes.size(); ++n) {
    // Each route gets a layer of its own, so routes may cross without overwriting each other. Id 0
    // marks an empty cell.
    std::vector<int> cells(size_t(columns * rows), 0);
    for (size_t i = 0; i < map.routes[n].size(); ++i)
      cells[at(map.routes[n][i])] = i == 0 ? kEntrance : kOpen;
    out << csvLayer(layerId++, "line" + std::to_string(n + 1), cells, columns, rows);
  }
  const float height = float(rows * 32);
  int objectId = 1;
  out << " <objectgroup id=\"" << layerId++ << "\" name=\"effect\">\n";
  for (const TestMap::Entrance& entrance : map.entrances)
    out << pointObject(objectId++, "entrance", entrance.position, height,
                       property("dir", std::to_string(entrance.dir)) +
                           property("id", std::to_string(entrance.id)));
  out << " </objectgroup>\n";
  if (!map.airDrops.empty()) {
    out << " <objectgroup id=\"" << layerId++ << "\" name=\"airdrop\">\n";
    for (const kv::Vec2& point : map.airDrops)
      out << pointObject(objectId++, "", point, height, "");
    out << " </objectgroup>\n";
  }
  out << "</map>\n";
  return out.str();
}

TestMap twoRouteMap() {
  TestMap map;
  map.routes.resize(2);
  // Column 0 comes first because tmxText makes a route's first tile its entrance; each route has
  // 31 tiles.
  for (int column = 0; column <= 30; ++column) {
    map.routes[0].push_back(kv::Vec2(float(column), 12));
    map.routes[1].push_back(kv::Vec2(float(column), 30));
  }
  // Tile (0, 12) is centred at (16, 1280 - 12 * 32 - 16) = (16, 880); (0, 30) at (16, 304).
  map.entrances.push_back({1, kv::Vec2(16, 880), 90});
  map.entrances.push_back({2, kv::Vec2(16, 304), 0});
  return map;
}

std::string raider(double seconds, int route, int role) {
  std::ostringstream out;
  out << R"({"id": 200, "type": 5, "hp": 100, "speed": 40, "coins": 40, "exp": 10, "time": )"
      << seconds << R"(, "route": )" << route << R"(, "role": )" << role << "}";
  return out.str();
}

// The extra fields land right after the waves array inside the stage object, which is why they
// must bring their own leading comma.
std::string stage(const std::string& waves, const std::string& more) {
  return R"([{"id": 1, "map": "director.tmx", "coin": 500, "exp_max": 300, "ship_max": 5,
             "unlock_ships": [103], "waves": )" +
         waves + more + "}]";
}

void DirectorTest::SetUp() {
  BattleTest::SetUp();
  MapLayerHelper::SetEventListener([this](const std::string& kind, const std::string& fields) {
    m_events.push_back(kind + " " + fields);
  });
}

void DirectorTest::TearDown() {
  // The listener holds a pointer to this fixture, so it must go before the fixture does; otherwise
  // a later event would write into a destroyed m_events.
  MapLayerHelper::SetEventListener(nullptr);
  BattleTest::TearDown();
}

void DirectorTest::useMap(const TestMap& map, const std::string& name) {
  addResource("map/" + name, tmxText(map));
}

void DirectorTest::useStages(const std::string& stagesJson, const std::string& extraShipsJson) {
  // Each call starts from the sample source again, so a second call does not keep the stages or
  // ships of the first. Malformed JSON throws here, before any battle is entered.
  nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(sampleCatalogueSource());
  catalogue["stages"] = nlohmann::ordered_json::parse(stagesJson);
  for (const auto& ship : nlohmann::ordered_json::parse(extraShipsJson))
    catalogue["ships"].push_back(ship);
  loadCatalogue(catalogue.dump());
}

std::vector<std::string> DirectorTest::events(const std::string& kind) const {
  std::vector<std::string> fields;
  // The space is part of the match, so "spawn" does not pick up a longer kind that begins with the
  // same letters. For "spawn 3" six characters are compared and "3" is returned.
  for (const std::string& line : m_events)
    if (line.compare(0, kind.size() + 1, kind + " ") == 0)
      fields.push_back(line.substr(kind.size() + 1));
  return fields;
}

}  // namespace kv::test
