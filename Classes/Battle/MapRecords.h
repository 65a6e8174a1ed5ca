#pragma once
// Everything a battle takes from its parsed map, without a scene: the walk grid and the marker
// tiles of "layer1", the enemy routes of the "lineN" layers, the effect markers, the fire points,
// the air-drop points, the names the map's properties give, and the sea map's settings.
// docs/battle-maps.md describes the map conventions these read.

#include <optional>
#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Battle/BattleTypes.h"
#include "Tmx/TmxMap.h"

// Largest map the battle plays: its walk grid and path-finder tables grow with the cell count.
constexpr int kBattleMapMaxSide = 1024;
constexpr int kBattleMapMaxCells = 1000000;

// An "islandN" tile layer and whether it is drawn over the units (its "top" property).
struct IslandLayerInfo {
  std::string name;
  bool top = false;
};

struct MapRecords {
  int columns = 0;
  int rows = 0;
  kv::Size tileSize;  // points: the file's pixels ÷ the content scale factor
  kv::Size mapSize;   // points: columns × tile width, rows × tile height

  // columns × rows entries, row by row from the top: 1 blocked, 0 open water. A cell whose tile
  // gives no "block" value counts as blocked.
  std::vector<int> walkGrid;
  kv::Vec2 baseTile{-1, -1};          // the "block" 3 cell; (−1, −1) when none
  std::vector<kv::Vec2> oilTiles;     // "block" 2, rows from the top
  std::vector<kv::Vec2> launchTiles;  // "block" −1, rows from the top

  std::vector<EvilPath> routes;                 // by id, from "line1" up to the first missing layer
  std::vector<MapEffectNode> mapEffects;        // clouds and smoke, in object order
  std::vector<MapEffectNode> entranceEffects;   // entrances, in object order
  std::vector<FirePointGroup> firePointGroups;  // by id, only groups with points
  std::vector<kv::Vec2> airDropPoints;          // map points, in object order

  // Resource names from the map's properties; empty when the property is absent, empty, or
  // builds a name the path rule refuses (FileUtils::isSafeRelativeName).
  std::string seaMapName;       // "sea/" + background + ".tmx"
  std::string foregroundImage;  // foreground + ".png"
  std::string shaderName;       // shader + ".fsh"

  std::vector<IslandLayerInfo> islands;  // "island1" to "island6", up to the first missing one
  std::string islandImageKey;            // the tileset image of the last island layer; may be empty
};

// Builds the records of a map the battle plays, with the four record builders (LoadEvilPath for
// the routes, LoadMovedEffectData for clouds, smoke and entrances, LoadFirePoint, LoadAirDropPoint)
// after the walk grid. `contentScale` is the engine's content scale
// factor: tile sizes are divided by it, "effect" positions when it is above 1, fire-point and
// air-drop positions when its whole part is above 1. Returns false, with a log line naming the
// map and the reason, for a map the battle cannot play: no "layer1", a layer whose size is not the
// map's, a side above kBattleMapMaxSide or more than kBattleMapMaxCells cells, or a scale factor
// that is not a positive finite number. `*out` is then left empty.
bool BuildMapRecords(const kv::TmxMap& map, float contentScale, MapRecords* out);

// The route with that id; the first route when none has it; nullptr when there are no routes.
const EvilPath* GetEvilPathByID(const std::vector<EvilPath>& routes, int id);
// The group with that id, or nullptr.
const FirePointGroup* GetFirePointGroup(const std::vector<FirePointGroup>& groups, int id);

// The sea description map's settings. An absent, empty, non-numeric or non-finite value, and an
// image name the path rule refuses, keeps the default.
struct SeaMapSettings {
  std::string waveImage = "sea/sea_wave.png";   // "sea/" + wave_name + ".png"
  std::string seaBedImage = "sea/sea_bed.png";  // "sea/" + sea_name + ".png"
  float moveDuration = 30;                      // seconds
  float waveDuration = 3;                       // seconds
  float waveMove = -20;                         // points
  float waveScale = 1.03f;
  int waveOpacityMax = 150;
  int waveOpacityMin = 100;
  float waveOpacityDuration = 0.1171875f;  // seconds
};

// The settings of a sea map's properties; the defaults for a sea map with none (or no sea map).
SeaMapSettings ReadSeaMapSettings(const kv::TmxProperties* properties);

// Number readers for map values that go on to index, place or divide: the leading number of the
// text as strtol / strtof read it ("12px" → 12, "7.9" → 7 for an int). Nullopt for text that
// does not start with a number, an int out of range, or a float that is not finite.
std::optional<int> ParseMapInt(const std::string& text);
std::optional<float> ParseMapFloat(const std::string& text);
