/*
 * Turns a parsed tile map into plain records, and a sea map's properties into settings.
 * BuildMapRecords first checks the scale, the dimensions and the layer sizes; the readers after it
 * index cells without checking again, so they must run behind those checks. Each reader appends to
 * one local MapRecords, which reaches the caller after the last of them has finished. Numbers in
 * the map's text pass through ParseMapInt or ParseMapFloat, mostly by way of intOr and floatOr, so
 * bad text becomes a fallback instead of an error. The two lookups at the end search the finished
 * lists by id.
 */
#include "Battle/MapRecords.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Battle/RouteFinder.h"

namespace {

// Upper bounds of the numbered-layer searches. The route and island searches stop at the first
// missing number, while the fire-point search skips gaps and tries fp0 to fp9.
constexpr int kMaxRouteLayers = 50;
constexpr int kMaxIslandLayers = 6;
constexpr int kFirePointGroups = 10;

// Neighbours a route is traced through, in the order the route tracer tries them: up, right, down,
// left, then the diagonals. Routes on maps with forks depend on this order.
constexpr int kRouteSteps[8][2] = {{0, -1}, {1, 0},  {0, 1},  {-1, 0},
                                   {1, 1},  {-1, 1}, {1, -1}, {-1, -1}};

// Folds "absent" and "present but empty" into nullptr, so callers test one condition.
const std::string* nonEmpty(const kv::TmxProperties& properties, std::string_view name) {
  const std::string* value = properties.find(name);
  return value && !value->empty() ? value : nullptr;
}

int intOr(const kv::TmxProperties& properties, std::string_view name, int fallback) {
  const std::string* value = properties.find(name);
  // Text that ParseMapInt rejects gives the fallback, just as a missing property does; "12px"
  // still gives 12.
  std::optional<int> parsed = value ? ParseMapInt(*value) : std::nullopt;
  return parsed ? *parsed : fallback;
}

float floatOr(const kv::TmxProperties& properties, std::string_view name, float fallback) {
  const std::string* value = properties.find(name);
  std::optional<float> parsed = value ? ParseMapFloat(*value) : std::nullopt;
  return parsed ? *parsed : fallback;
}

// prefix + value + suffix when the property is set and the name passes the path rule; empty
// otherwise (a refused name is logged and behaves as a missing file).
std::string resourceName(const kv::TmxProperties& properties, std::string_view property,
                         const std::string& prefix, const std::string& suffix,
                         const std::string& mapName) {
  const std::string* value = nonEmpty(properties, property);
  if (!value) return {};
  std::string name = prefix + *value + suffix;
  // The check covers the joined name, prefix and suffix included, because that is the name later
  // used to open the file.
  if (!kv::FileUtils::isSafeRelativeName(name)) {
    // A string_view need not end in a zero byte, so the property is printed with an explicit
    // length.
    kv::logWarning(
        "map %s: property \"%.*s\" names a file the path rule refuses; treated as missing",
        mapName.c_str(), int(property.size()), property.data());
    return {};
  }
  return name;
}

// An object's "x" and "y" (whole points of the map, 0 when absent or not a number).
kv::Vec2 objectPosition(const kv::TmxProperties& object) {
  // Coordinates are read as ints, so "12.7" becomes 12 before any division by the content scale.
  return kv::Vec2(float(intOr(object, "x", 0)), float(intOr(object, "y", 0)));
}

// The gid count is checked as well as the two sides, because traceRoute indexes gids directly by
// row × width + column.
bool layerFits(const kv::TmxMap& map, const kv::TmxTileLayer& layer) {
  return layer.width == map.width && layer.height == map.height &&
         layer.gids.size() == size_t(map.width) * size_t(map.height);
}

void readWalkGrid(const kv::TmxMap& map, const kv::TmxTileLayer& layer, MapRecords& records) {
  // Starting with every cell blocked means a cell skipped below, with no tile properties or no
  // "block" value, needs no further handling.
  records.walkGrid.assign(size_t(map.width) * size_t(map.height), 1);
  for (int row = 0; row < map.height; ++row) {
    for (int column = 0; column < map.width; ++column) {
      const kv::TmxProperties* tile = map.propertiesForGid(layer.gidAt(column, row));
      // "block" as atoi reads it: a value that is no number is 0 (open water), as the map editor
      // would show it; only a missing value leaves the cell blocked.
      std::optional<int> block = tile ? tile->intValue("block") : std::nullopt;
      if (!block) continue;
      const kv::Vec2 cell{float(column), float(row)};
      // Positive values block, so oil (2) and base (3) cells are closed to walking, while a launch
      // cell (−1) is stored as 0 and stays open.
      records.walkGrid[size_t(row) * size_t(map.width) + size_t(column)] = *block > 0 ? 1 : 0;
      if (*block == 2) records.oilTiles.push_back(cell);
      // With several "block" 3 cells the last one in row order wins, unlike the oil and launch
      // cells, which are collected.
      if (*block == 3) records.baseTile = cell;
      if (*block == -1) records.launchTiles.push_back(cell);
    }
  }
}

// The value is compared as text, so "1" matches but "01" or "true" does not.
bool isEntrance(const kv::TmxMap& map, uint32_t gid) {
  const kv::TmxProperties* tile = map.propertiesForGid(gid);
  const std::string* value = tile ? tile->find("enemy_entrance") : nullptr;
  return value && *value == "1";
}

// The route of one "lineN" layer: the first entrance cell of every row, then from the first of
// them a walk over the layer's non-empty cells, each cell joining once (so the walk ends within
// the cell count). Empty when the layer has no entrance.
std::vector<kv::Vec2> traceRoute(const kv::TmxMap& map, const kv::TmxTileLayer& layer) {
  std::vector<kv::Vec2> route;
  // One flag per cell, indexed like gids. It stops the walk from stepping back onto its own trail
  // or onto an entrance cell already listed.
  std::vector<bool> taken(layer.gids.size(), false);
  for (int row = 0; row < map.height; ++row) {
    for (int column = 0; column < map.width; ++column) {
      if (isEntrance(map, layer.gidAt(column, row))) {
        route.emplace_back(float(column), float(row));
        taken[size_t(row) * size_t(map.width) + size_t(column)] = true;
        // Leaves the row after its first entrance; further entrances in that row remain ordinary
        // cells the walk may still enter.
        break;
      }
    }
  }
  if (route.empty()) return route;
  // The walk starts from the topmost entrance, even when lower rows have added theirs to the route
  // behind it.
  int column = int(route.front().x);
  int row = int(route.front().y);
  for (;;) {
    bool moved = false;
    for (const auto& step : kRouteSteps) {
      const int c = column + step[0];
      const int r = row + step[1];
      // Bounds are tested before the index is formed: column −1 of row 2 would otherwise land on
      // the last cell of row 1.
      if (c < 0 || r < 0 || c >= map.width || r >= map.height) continue;
      const size_t index = size_t(r) * size_t(map.width) + size_t(c);
      if (taken[index] || layer.gids[index] == 0) continue;
      taken[index] = true;
      route.emplace_back(float(c), float(r));
      column = c;
      row = r;
      moved = true;
      // Taking the first free neighbour and restarting the step list makes straight steps win over
      // diagonals at each cell. There is no backtracking, so a dead end finishes the route.
      break;
    }
    if (!moved) break;
  }
  // Thins straight runs once the walk is complete: (0,0), (1,0), (2,0), (3,0) becomes (0,0),
  // (3,0).
  CompressPath(route);
  return route;
}

void LoadEvilPath(const kv::TmxMap& map, MapRecords& records) {
  for (int n = 1; n <= kMaxRouteLayers; ++n) {
    const kv::TmxTileLayer* layer = map.layerNamed("line" + std::to_string(n));
    if (!layer) break;
    std::vector<kv::Vec2> route = traceRoute(map, *layer);
    if (route.empty()) {
      kv::logWarning("map %s: route layer line%d has no entrance cell; it gives no route",
                     map.name.c_str(), n);
      // A layer without an entrance does not end the search, so ids can have gaps: if line2 gives
      // nothing, the routes may carry ids 1 and 3. That is why n is stored with the route.
      continue;
    }
    records.routes.push_back(EvilPath{std::move(route), n});
  }
}

void LoadMovedEffectData(const kv::TmxMap& map, float contentScale, MapRecords& records) {
  const kv::TmxObjectGroup* group = map.objectGroupNamed("effect");
  if (!group) return;
  for (const kv::TmxObject& object : group->objects) {
    // Kept in a local for the whole pass, since the name and dir pointers below come from it.
    const kv::TmxProperties values = object.dictionary();
    const std::string* name = values.find("name");
    if (!name) {
      kv::logWarning("map %s: an \"effect\" object without a name is skipped", map.name.c_str());
      continue;
    }
    MapEffectNode effect;
    effect.position = objectPosition(values);
    // Tests the factor itself, not its whole part, so 1.5 divides here: x 300 becomes 200.
    if (contentScale > 1) effect.position = effect.position / contentScale;
    if (*name == "cloud") {
      effect.type = MapEffectNode::kCloud;
      effect.speed = floatOr(values, "speed", 0);
      const std::string* dir = values.find("dir");
      // A cloud's "dir" is a word: absent or "left" gives 0 and other text gives 1. Smoke and
      // entrances read the same property as a number.
      effect.dir = !dir || *dir == "left" ? 0 : 1;
      effect.scale = floatOr(values, "scale", 1);
      records.mapEffects.push_back(effect);
    } else if (*name == "smoke") {
      effect.type = MapEffectNode::kSmoke;
      effect.dir = intOr(values, "dir", 0);
      records.mapEffects.push_back(effect);
    } else if (*name == "entrance") {
      effect.type = MapEffectNode::kEntrance;
      effect.dir = intOr(values, "dir", 0);
      // −1 marks an entrance whose id is absent or unreadable. Objects with a name outside these
      // three are dropped without a log line.
      effect.id = intOr(values, "id", -1);
      records.entranceEffects.push_back(effect);
    }
  }
}

void LoadFirePoint(const kv::TmxMap& map, float contentScale, MapRecords& records) {
  // The whole part decides, but the division uses the full factor: 1.5 leaves positions as they
  // are, 2.5 divides them by 2.5.
  const bool divide = int(contentScale) > 1;
  for (int id = 0; id < kFirePointGroups; ++id) {
    const kv::TmxObjectGroup* group = map.objectGroupNamed("fp" + std::to_string(id));
    if (!group) continue;
    FirePointGroup points;
    points.id = id;
    for (const kv::TmxObject& object : group->objects) {
      const kv::TmxProperties values = object.dictionary();
      FirePoint point;
      point.position = objectPosition(values);
      if (divide) point.position = point.position / contentScale;
      // Whole seconds: the fraction is dropped, and a time past the int range counts as absent.
      const float time = floatOr(values, "time", 0);
      // Converting a float outside the int range is undefined in C++. float(INT_MAX) rounds up to
      // 2147483648, so the strict comparison is what keeps that value out; 7.9 becomes 7.
      point.time = time > float(INT_MIN) && time < float(INT_MAX) ? int(time) : 0;
      points.points.push_back(point);
    }
    // Ascending by time; the stable sort keeps points with equal times in their object order.
    std::stable_sort(points.points.begin(), points.points.end(),
                     [](const FirePoint& a, const FirePoint& b) { return a.time < b.time; });
    if (!points.points.empty()) records.firePointGroups.push_back(std::move(points));
  }
}

void LoadAirDropPoint(const kv::TmxMap& map, float contentScale, MapRecords& records) {
  const kv::TmxObjectGroup* group = map.objectGroupNamed("airdrop");
  if (!group) return;
  for (const kv::TmxObject& object : group->objects) {
    kv::Vec2 point = objectPosition(object.dictionary());
    if (int(contentScale) > 1) point = point / contentScale;
    records.airDropPoints.push_back(point);
  }
}

void readIslands(const kv::TmxMap& map, MapRecords& records) {
  for (int n = 1; n <= kMaxIslandLayers; ++n) {
    const kv::TmxTileLayer* layer = map.layerNamed("island" + std::to_string(n));
    if (!layer) break;
    records.islands.push_back(IslandLayerInfo{layer->name, layer->properties.has("top")});
    // Later layers overwrite the key, and a layer without a tileset leaves the earlier one in
    // place.
    if (const kv::TmxTileset* tileset = map.tilesetForLayer(*layer))
      records.islandImageKey = tileset->imageSource;
  }
}

}  // namespace

std::optional<int> ParseMapInt(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // end == begin means no digits were read. The INT_MIN and INT_MAX tests matter where long is
  // wider than int.
  if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return int(value);
}

std::optional<float> ParseMapFloat(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const float value = std::strtof(begin, &end);
  // strtof accepts "inf" and "nan" and returns infinity on overflow; the finite test turns these
  // into nullopt.
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool BuildMapRecords(const kv::TmxMap& map, float contentScale, MapRecords* out) {
  *out = MapRecords{};
  const char* name = map.name.c_str();
  // The finite test comes first because NaN would pass a plain "<= 0" comparison. Sizes are
  // divided by this factor further down.
  if (!std::isfinite(contentScale) || contentScale <= 0) {
    kv::logError("map %s: content scale factor %g cannot place the map", name,
                 double(contentScale));
    return false;
  }
  // Both limits are needed: 1024 × 1024 passes the side limit but has 1048576 cells, above the
  // 1000000 allowed.
  if (map.width < 1 || map.height < 1 || map.width > kBattleMapMaxSide ||
      map.height > kBattleMapMaxSide || int64_t{map.width} * map.height > kBattleMapMaxCells) {
    kv::logError("map %s: %d x %d cells is past the battle's limit of %d a side and %d cells", name,
                 map.width, map.height, kBattleMapMaxSide, kBattleMapMaxCells);
    return false;
  }
  for (const kv::TmxTileLayer& layer : map.layers) {
    if (!layerFits(map, layer)) {
      kv::logError("map %s: layer %s is not the map's size", name, layer.name.c_str());
      return false;
    }
  }
  const kv::TmxTileLayer* collision = map.layerNamed("layer1");
  if (!collision) {
    kv::logError("map %s: no \"layer1\" layer, so the battle has no walk grid", name);
    return false;
  }

  // Filled locally and moved out at the end, so the early returns above leave the cleared *out
  // untouched.
  MapRecords records;
  records.columns = map.width;
  records.rows = map.height;
  const float toPoints = contentScale == 1 ? 1 : contentScale;
  // For example, 64-pixel tiles at factor 2 are 32 points wide, and 40 columns make a map 1280
  // points wide.
  records.tileSize = kv::Size(float(map.tileWidth) / toPoints, float(map.tileHeight) / toPoints);
  records.mapSize = kv::Size(float(map.width) * records.tileSize.width,
                             float(map.height) * records.tileSize.height);
  readIslands(map, records);
  readWalkGrid(map, *collision, records);
  LoadEvilPath(map, records);
  LoadMovedEffectData(map, contentScale, records);
  LoadFirePoint(map, contentScale, records);
  LoadAirDropPoint(map, contentScale, records);
  records.seaMapName = resourceName(map.properties, "background", "sea/", ".tmx", map.name);
  records.foregroundImage = resourceName(map.properties, "foreground", "", ".png", map.name);
  records.shaderName = resourceName(map.properties, "shader", "", ".fsh", map.name);
  *out = std::move(records);
  return true;
}

// Searches by id rather than indexing, since ids start at 1 and may skip. The pointer refers into
// the vector and lasts until that vector changes or is destroyed.
const EvilPath* GetEvilPathByID(const std::vector<EvilPath>& routes, int id) {
  for (const EvilPath& route : routes)
    if (route.id == id) return &route;
  return routes.empty() ? nullptr : &routes.front();
}

const FirePointGroup* GetFirePointGroup(const std::vector<FirePointGroup>& groups, int id) {
  for (const FirePointGroup& group : groups)
    if (group.id == id) return &group;
  // There is no fallback group here, unlike the route lookup, so callers must handle nullptr.
  return nullptr;
}

SeaMapSettings ReadSeaMapSettings(const kv::TmxProperties* properties) {
  SeaMapSettings sea;
  if (!properties) return sea;
  // "sea map" serves as the map name in a refusal's log line. An empty result leaves the default
  // image in place.
  const std::string wave = resourceName(*properties, "wave_name", "sea/", ".png", "sea map");
  if (!wave.empty()) sea.waveImage = wave;
  const std::string bed = resourceName(*properties, "sea_name", "sea/", ".png", "sea map");
  if (!bed.empty()) sea.seaBedImage = bed;
  // Passing the field's own value as the fallback keeps its default when the property is missing
  // or unreadable.
  sea.moveDuration = floatOr(*properties, "move_duration", sea.moveDuration);
  sea.waveDuration = floatOr(*properties, "wave_duration", sea.waveDuration);
  sea.waveMove = floatOr(*properties, "wave_move", sea.waveMove);
  sea.waveScale = floatOr(*properties, "wave_scale", sea.waveScale);
  sea.waveOpacityMax = intOr(*properties, "wave_opacity_max", sea.waveOpacityMax);
  sea.waveOpacityMin = intOr(*properties, "wave_opacity_min", sea.waveOpacityMin);
  sea.waveOpacityDuration = floatOr(*properties, "wave_opacity_duration", sea.waveOpacityDuration);
  return sea;
}
