// A battle map from arbitrary bytes: the TMX reader (with the shared block tileset on hand, so
// "layer1" cells carry real "block" values and entrances), then the battle's records, then the
// path finder on the walk grid. Never crashes, and a map the records accept keeps their promises:
// a full-size walk grid of 0 and 1 that the path finder takes, marker and route cells inside the
// map, routes with their layer numbers in order, fire-point groups sorted by time.

#include <string>
#include <string_view>
#include <vector>

#include "Assets/FileUtils.h"
#include "Battle/CAstar.h"
#include "Battle/MapRecords.h"
#include "FuzzTestSupport.h"
#include "Tmx/TmxParser.h"

namespace {

// The sample maps' collision tileset: water, land, oil, base, launch, a route tile, an entrance,
// and one tile without properties.
const std::string kTileset =
    R"(<tileset name="map_blocks" tilewidth="32" tileheight="32" tilecount="8" columns="8">)"
    R"(<image source="map_blocks.png" width="256" height="32"/>)"
    R"(<tile id="0"><properties><property name="block" value="0"/></properties></tile>)"
    R"(<tile id="1"><properties><property name="block" value="1"/></properties></tile>)"
    R"(<tile id="2"><properties><property name="block" value="2"/></properties></tile>)"
    R"(<tile id="3"><properties><property name="block" value="3"/></properties></tile>)"
    R"(<tile id="4"><properties><property name="block" value="-1"/></properties></tile>)"
    R"(<tile id="5"><properties><property name="block" value="0"/></properties></tile>)"
    R"(<tile id="6"><properties><property name="block" value="0"/>)"
    R"(<property name="enemy_entrance" value="1"/></properties></tile></tileset>)";

bool inside(const MapRecords& r, const kv::Vec2& cell) {
  return cell.x >= 0 && cell.y >= 0 && cell.x < float(r.columns) && cell.y < float(r.rows) &&
         cell.x == float(int(cell.x)) && cell.y == float(int(cell.y));
}

void checkRecords(const MapRecords& r) {
  KV_FUZZ_CHECK(r.walkGrid.size() == size_t(r.columns) * size_t(r.rows));
  for (int v : r.walkGrid) KV_FUZZ_CHECK(v == 0 || v == 1);
  KV_FUZZ_CHECK(r.baseTile == kv::Vec2(-1, -1) || inside(r, r.baseTile));
  for (const kv::Vec2& cell : r.oilTiles) KV_FUZZ_CHECK(inside(r, cell));
  for (const kv::Vec2& cell : r.launchTiles) KV_FUZZ_CHECK(inside(r, cell));
  int lastId = 0;
  for (const EvilPath& route : r.routes) {
    KV_FUZZ_CHECK(route.id > lastId && route.id <= 50 && !route.path.empty());
    lastId = route.id;
    for (const kv::Vec2& cell : route.path) KV_FUZZ_CHECK(inside(r, cell));
  }
  int lastGroup = -1;
  for (const FirePointGroup& group : r.firePointGroups) {
    KV_FUZZ_CHECK(group.id > lastGroup && group.id <= 9 && !group.points.empty());
    lastGroup = group.id;
    for (size_t i = 1; i < group.points.size(); ++i)
      KV_FUZZ_CHECK(group.points[i - 1].time <= group.points[i].time);
  }
  for (const std::string* name : {&r.seaMapName, &r.foregroundImage, &r.shaderName})
    KV_FUZZ_CHECK(name->empty() || kv::FileUtils::isSafeRelativeName(*name));
  CAstar finder;
  KV_FUZZ_CHECK(finder.Init(r.walkGrid, r.columns, r.rows));
  if (!r.launchTiles.empty() && r.baseTile != kv::Vec2(-1, -1)) {
    const kv::Vec2& from = r.launchTiles.front();
    (void)finder.FindPath(int(from.x), int(from.y), int(r.baseTile.x), int(r.baseTile.y));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kv::TmxFiles files = kv::fuzz::tilesetOnlyFiles(kTileset);
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  std::optional<kv::TmxMap> map = kv::parseTmxMap(xml, "map/fuzz.tmx", files);
  if (!map) return 0;
  // The two scale factors that take different division rules, and the plain one.
  const float scale = size % 3 == 0 ? 1.0f : size % 3 == 1 ? 1.5f : 2.0f;
  MapRecords records;
  if (BuildMapRecords(*map, scale, &records)) checkRecords(records);
  return 0;
}
