/*
 * Sets up a quiet battle for the unit tests and gives them short ways to place ships and read
 * results. enterOpenSea() must come first: it puts the map and the extended catalogue in place,
 * enters stage 1 on them and keeps the layer in m_layer, which the adders, base() and tileCentre()
 * use without a null check. Ship records come from StageData, so they too depend on the loaded
 * catalogue. Sounds are not heard but counted from the call log of the null audio backend.
 */
#include "ShipTestSupport.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Common/SoundArchive.h"
#include "Data/StageData.h"
#include "Units/Battleship.h"

namespace kv::test {

namespace {

using Json = nlohmann::ordered_json;

// The sample catalogue with the test types and ships, and a stage 1 that stays quiet: one wave
// that waits longer than any test runs, no pre-built units, no oil income, no experience cap.
std::string testCatalogue(const std::string& sample, const std::string& additions) {
  Json c = Json::parse(sample);
  if (!additions.empty()) {
    // Kept in a named variable because items() only refers to the object it walks; a temporary
    // would be gone before the loop ended.
    const Json extra = Json::parse(additions);
    for (const auto& [list, entries] : extra.items())
      for (const Json& entry : entries) c[list].push_back(entry);
  }
  c["ship_types"].push_back(Json{{"id", kCruiserType},
                                 {"image", "ship_destroyer"},
                                 {"icon", "icon_destroyer"},
                                 {"role", 0},
                                 {"ace_points", 5},
                                 {"ace_thresholds", {10, 20, 30}},
                                 {"kill_score", 1}});
  c["ship_types"].push_back(Json{{"id", kTankerType},
                                 {"image", "ship_tanker"},
                                 {"icon", "icon_tanker"},
                                 {"role", 2},
                                 {"ace_points", 1},
                                 {"extra", {255, 220, 120, 120}}});
  c["ships"].push_back(Json{{"id", kCruiser}, {"type", kCruiserType}, {"hp", 100}, {"speed", 40}});
  c["ships"].push_back(
      Json{{"id", kTanker}, {"type", kTankerType}, {"hp", 100}, {"speed", 40}, {"load", 25}});
  c["ships"].push_back(
      Json{{"id", kHollowCruiser}, {"type", kCruiserType}, {"hp", 0}, {"speed", 40}});
  // Only stage 1 is silenced, the one enterOpenSea() enters. Other stages keep the sample's waves
  // and income.
  for (Json& stage : c["stages"]) {
    if (stage["id"] != 1) continue;
    stage.erase("prebuilt");
    stage["waves"] = Json::array(
        {Json{{"wait", 100000}, {"entrances", Json::array()}, {"units", Json::array()}}});
    stage["oil"] = 0;
    stage["oil_time"] = 0;
    stage["exp_max"] = 1000000;
  }
  return c.dump(1);
}

}  // namespace

// Writes the tiles as comma-separated ids, top row first. The special tiles have fixed places, so
// a smaller map can lose them: 20 x 20 still has the base site at (5, 15) but no oil field at (30,
// 20).
std::string openSeaMap(int columns, int rows) {
  std::ostringstream map;
  map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << columns << "\" height=\"" << rows
      << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" source=\"map_blocks.tsx\"/>\n"
      << " <layer id=\"1\" name=\"layer1\" width=\"" << columns << "\" height=\"" << rows
      << "\">\n  <data encoding=\"csv\">\n";
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int gid = 1;                                                         // open water
      if (column == int(kBaseTile.x) && row == int(kBaseTile.y)) gid = 4;  // base site
      if (column == int(kOilTile.x) && row == int(kOilTile.y)) gid = 3;    // oil field
      // Each tile is followed by a comma except the very last, so 40 x 30 tiles give 1199 commas.
      map << gid << (row == rows - 1 && column == columns - 1 ? "" : ",");
    }
    map << "\n";
  }
  map << "</data>\n </layer>\n</map>\n";
  return map.str();
}

MapLayerHelper* ShipTest::enterOpenSea(int hardLevel, const std::string& additions,
                                       const std::string& map) {
  // The map and catalogue are replaced before the battle is entered, so that it starts on them. An
  // empty map text selects the default open sea.
  addResource("map/map1.tmx", map.empty() ? openSeaMap() : map);
  loadCatalogue(testCatalogue(sampleCatalogueSource(), additions));
  m_layer = enterBattle(1, hardLevel);
  step();
  return m_layer;
}

_SHIP_DATA ShipTest::shipRecord(int shipId) {
  const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(shipId);
  // An ASSERT would return without a value, which this function's return type does not allow. So
  // the failure is recorded and an empty record handed back.
  EXPECT_NE(record, nullptr) << "no ship " << shipId;
  return record ? *record : _SHIP_DATA();
}

Battleship* ShipTest::addMine(const kv::Vec2& tile, const _SHIP_DATA& record) {
  return m_layer->AddMyUnit(tile, record);
}

Battleship* ShipTest::addEnemy(const kv::Vec2& tile, const _SHIP_DATA& record) {
  return m_layer->AddEnemyUnit(tile, record, false);
}

Battleship* ShipTest::addNpc(const kv::Vec2& tile, const _SHIP_DATA& record) {
  return m_layer->AddNpcUnit(tile, record);
}

// Returns the first base in the player's list, or null when there is none, so a second base added
// by a test is not the one found while the first remains ahead of it.
Battleship* ShipTest::base() const {
  for (Vehicle* unit : m_layer->GetMyForce())
    if (unit->IsBase()) return static_cast<Battleship*>(unit);
  return nullptr;
}

kv::Vec2 ShipTest::tileCentre(const kv::Vec2& tile) const {
  return m_layer->TilePositionFromCood(tile);
}

// Compares addresses only and reads nothing from the ship itself.
bool ShipTest::listed(const UnitList& list, const Battleship* ship) {
  for (const Vehicle* unit : list)
    if (unit == ship) return true;
  return false;
}

// The number is an index into SoundArchive's file table and is not range-checked here. Plays are
// matched by file name, so two numbers sharing a file would be counted together.
int ShipTest::soundPlays(int number) {
  int plays = 0;
  for (const AudioCall& call :
       kv::AudioEngine::getInstance()->getNullBackend()->callsOf(AudioOp::PlayEffect))
    if (call.name == SoundArchive::kSoundFiles[size_t(number)]) ++plays;
  return plays;
}

// Empties the backend's whole call log, not only the effects.
void ShipTest::clearSounds() { kv::AudioEngine::getInstance()->getNullBackend()->clearCalls(); }

}  // namespace kv::test
