// The records a battle takes from its map, built from small maps beside this suite (maps/) and
// from every sample battle map: walk grid and marker tiles, routes, effect markers, fire points,
// air-drop points, resource names, the size limits and the sea map's settings.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Battle/CAstar.h"
#include "Battle/MapRecords.h"
#include "Data/StageData.h"
#include "DataTestSupport.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "Tmx/TmxParser.h"

namespace kv::test {
namespace {

const std::string kFixtures = std::string(KV_FIXTURE_DIR) + "/maps/";
const std::string kPackaged = std::string(KV_BINARY_DIR) + "/Resources/iphone/";

// A map read the way the game reads it, the files it names taken from `root` ("map/x" is
// root + "x" for the fixtures, root + "map/x" for the packaged tree).
kv::TmxMap parse(const std::string& root, const std::string& name, bool fixtures) {
  auto path = [=](const std::string& n) {
    return fixtures ? root + n.substr(n.find('/') + 1) : root + n;
  };
  const std::string xml = readFile(path(name));
  kv::TmxFiles files;
  files.read = [=](const std::string& n) { return readFileBytes(path(n)); };
  std::string error;
  std::optional<kv::TmxMap> map = kv::parseTmxMap(xml, name, files, &error);
  EXPECT_TRUE(map.has_value()) << name << ": " << error;
  return map ? *map : kv::TmxMap{};
}

kv::TmxMap fixture(const std::string& file) { return parse(kFixtures, "map/" + file, true); }

MapRecords build(const std::string& file, float scale = 1) {
  MapRecords records;
  EXPECT_TRUE(BuildMapRecords(fixture(file), scale, &records)) << file;
  return records;
}

std::vector<kv::Vec2> cells(std::initializer_list<std::pair<int, int>> list) {
  std::vector<kv::Vec2> out;
  for (auto [c, r] : list) out.emplace_back(float(c), float(r));
  return out;
}

TEST(MapRecords, WalkGridCoversEveryCellAndCountsCellsWithoutABlockValueAsBlocked) {
  const MapRecords records = build("grid.tmx");
  ASSERT_EQ(records.columns, 8);
  ASSERT_EQ(records.rows, 6);
  ASSERT_EQ(records.walkGrid.size(), 48u);
  // Blocked: the empty cell (0, 0), land (1, 1), the oil fields, the base, the tile whose
  // properties lack "block" (2, 4) and the tile with none (7, 5). The "block" that is no number,
  // at (5, 0), is open water; so are the launch tiles.
  const std::set<std::pair<int, int>> blocked = {{0, 0}, {1, 1}, {2, 1}, {3, 2},
                                                 {2, 4}, {6, 4}, {7, 5}};
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 8; ++column)
      EXPECT_EQ(records.walkGrid[size_t(row * 8 + column)], blocked.count({column, row}) ? 1 : 0)
          << "cell (" << column << ", " << row << ")";
  EXPECT_EQ(records.oilTiles, cells({{2, 1}, {6, 4}}));
  EXPECT_EQ(records.baseTile, kv::Vec2(3, 2));
  EXPECT_EQ(records.launchTiles, cells({{4, 2}, {1, 3}}));
  CAstar finder;
  EXPECT_TRUE(finder.Init(records.walkGrid, records.columns, records.rows));
}

TEST(MapRecords, IslandsAndResourceNamesComeFromLayersAndMapProperties) {
  LogCapture log;
  const MapRecords grid = build("grid.tmx");
  ASSERT_EQ(grid.islands.size(), 2u);
  EXPECT_EQ(grid.islands[0].name, "island1");
  EXPECT_FALSE(grid.islands[0].top);
  EXPECT_EQ(grid.islands[1].name, "island2");
  EXPECT_TRUE(grid.islands[1].top);
  EXPECT_EQ(grid.islandImageKey, "map/records.png");
  // A background climbing out of the sea folder is a missing sea map; an empty shader is none.
  EXPECT_EQ(grid.seaMapName, "");
  EXPECT_TRUE(log.contains("background"));
  EXPECT_EQ(grid.foregroundImage, "fog.png");
  EXPECT_EQ(grid.shaderName, "");
  EXPECT_EQ(grid.baseTile, kv::Vec2(3, 2));

  const MapRecords objects = build("objects.tmx");
  EXPECT_EQ(objects.seaMapName, "sea/sea_day.tmx");
  EXPECT_EQ(objects.foregroundImage, "sea/fog.png");
  EXPECT_EQ(objects.shaderName, "heat.fsh");
  EXPECT_EQ(objects.baseTile, kv::Vec2(-1, -1));
  EXPECT_TRUE(objects.islands.empty());
  EXPECT_TRUE(objects.routes.empty());
}

TEST(MapRecords, RoutesKeepTheirLayerNumbersAndStopAtTheFirstMissingLayer) {
  // line1 and line3 without line2: line3 is never read.
  const MapRecords gap = build("gap.tmx");
  ASSERT_EQ(gap.routes.size(), 1u);
  EXPECT_EQ(gap.routes[0].id, 1);
  EXPECT_EQ(gap.routes[0].path, cells({{0, 2}, {4, 2}}));

  // line1 has no entrance and gives nothing; line2's entrance has no non-empty neighbour.
  LogCapture log;
  const MapRecords entrance = build("entrance.tmx");
  ASSERT_EQ(entrance.routes.size(), 1u);
  EXPECT_EQ(entrance.routes[0].id, 2);
  EXPECT_EQ(entrance.routes[0].path, cells({{3, 3}}));
  EXPECT_TRUE(log.contains("line1"));

  // Beside the entrance the route goes up before right.
  const MapRecords fork = build("fork.tmx");
  ASSERT_EQ(fork.routes.size(), 1u);
  EXPECT_EQ(fork.routes[0].path, cells({{0, 3}, {0, 1}}));
}

TEST(MapRecords, RouteLookupFallsBackToTheFirstRouteAndGivesNoneWithoutRoutes) {
  const std::vector<EvilPath> routes = {{cells({{0, 0}}), 2}, {cells({{1, 1}}), 5}};
  EXPECT_EQ(GetEvilPathByID(routes, 5), &routes[1]);
  EXPECT_EQ(GetEvilPathByID(routes, 2), &routes[0]);
  EXPECT_EQ(GetEvilPathByID(routes, 1), &routes[0]);
  EXPECT_EQ(GetEvilPathByID({}, 1), nullptr);

  const std::vector<FirePointGroup> groups = {{{}, 0}, {{}, 9}};
  EXPECT_EQ(GetFirePointGroup(groups, 9), &groups[1]);
  EXPECT_EQ(GetFirePointGroup(groups, 3), nullptr);
}

TEST(MapRecords, EffectMarkersTakeTheirOwnValuesOrTheDefaults) {
  LogCapture log;
  const MapRecords records = build("objects.tmx");
  EXPECT_TRUE(log.contains("without a name"));
  // Objects are placed from the bottom-left corner: the file's y of 42 on a 192-pixel map is 150.
  struct Expected {
    int type;
    float speed;
    int dir;
    float scale;
  };
  const std::vector<Expected> expected = {
      {MapEffectNode::kCloud, 12, 1, 2},  // rightward, scale 2
      {MapEffectNode::kCloud, 8, 0, 1},   // neither dir nor scale: leftward at scale 1
      {MapEffectNode::kSmoke, 0, 30, 1}, {MapEffectNode::kSmoke, 0, 0, 1},  // empty dir
      {MapEffectNode::kCloud, 0, 0, 1},  // speed "nan", scale "inf": the defaults
  };
  ASSERT_EQ(records.mapEffects.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const MapEffectNode& e = records.mapEffects[i];
    EXPECT_EQ(e.type, expected[i].type);
    EXPECT_EQ(e.position, kv::Vec2(300, 150));
    EXPECT_EQ(e.speed, expected[i].speed);
    EXPECT_EQ(e.dir, expected[i].dir);
    EXPECT_EQ(e.scale, expected[i].scale);
    EXPECT_EQ(e.id, -1);
  }
  ASSERT_EQ(records.entranceEffects.size(), 1u);
  EXPECT_EQ(records.entranceEffects[0].type, MapEffectNode::kEntrance);
  EXPECT_EQ(records.entranceEffects[0].dir, 90);
  EXPECT_EQ(records.entranceEffects[0].id, 2);
}

TEST(MapRecords, FirePointGroupsAreDigitsZeroToNineSortedByWholeSecondsInObjectOrderOnTies) {
  const MapRecords records = build("objects.tmx");
  // fp10 is no group and the empty fp3 gives none.
  ASSERT_EQ(records.firePointGroups.size(), 2u);
  EXPECT_EQ(records.firePointGroups[0].id, 0);
  EXPECT_EQ(records.firePointGroups[1].id, 9);
  // Times 3, 1.9 and 1 in object order become 1 (x 30), 1 (x 60), 3 (x 300).
  const std::vector<FirePoint>& fp0 = records.firePointGroups[0].points;
  ASSERT_EQ(fp0.size(), 3u);
  const int times[] = {1, 1, 3};
  const float xs[] = {30, 60, 300};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fp0[i].time, times[i]) << i;
    EXPECT_EQ(fp0[i].position, kv::Vec2(xs[i], 150)) << i;
  }
  EXPECT_EQ(records.airDropPoints, (std::vector<kv::Vec2>{{300, 150}, {90, 120}}));
}

TEST(MapRecords, ALargeFirePointGroupKeepsObjectOrderAmongEqualTimes) {
  // 40 points with times 0, 1 and 2 in turn, object i at x = i: a sort that is not stable
  // shuffles equal times once the group is past a handful of points.
  const MapRecords records = build("firepoints.tmx");
  ASSERT_EQ(records.firePointGroups.size(), 1u);
  const std::vector<FirePoint>& points = records.firePointGroups[0].points;
  ASSERT_EQ(points.size(), 40u);
  for (size_t i = 1; i < points.size(); ++i) {
    ASSERT_LE(points[i - 1].time, points[i].time) << i;
    if (points[i - 1].time == points[i].time) {
      EXPECT_LT(points[i - 1].position.x, points[i].position.x) << i;
    }
  }
}

TEST(MapRecords, ContentScaleDividesEffectsAboveOneAndFireAndAirDropPointsFromTwo) {
  struct Case {
    float scale;
    kv::Vec2 effect, firePoint, airDrop;
  };
  const Case cases[] = {
      {1.0f, {300, 150}, {300, 150}, {300, 150}},
      {1.5f, {200, 100}, {300, 150}, {300, 150}},
      {2.0f, {150, 75}, {150, 75}, {150, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const MapRecords records = build("objects.tmx", c.scale);
    EXPECT_EQ(records.tileSize, kv::Size(32 / c.scale, 32 / c.scale));
    EXPECT_EQ(records.mapSize, kv::Size(8 * 32 / c.scale, 6 * 32 / c.scale));
    EXPECT_EQ(records.mapEffects[0].position, c.effect);
    EXPECT_EQ(records.entranceEffects[0].position, c.effect);
    EXPECT_EQ(records.firePointGroups[1].points[0].position, c.firePoint);
    EXPECT_EQ(records.airDropPoints[0], c.airDrop);
  }
}

// A map of water in layer1 of the given size, made in memory (the reader refuses such sizes).
kv::TmxMap waterMap(int width, int height) {
  kv::TmxMap map = fixture("gap.tmx");
  map.width = width;
  map.height = height;
  map.layers.resize(1);
  map.layers[0].width = width;
  map.layers[0].height = height;
  map.layers[0].gids.assign(size_t(width) * size_t(height), 1);
  map.layers[0].flips.assign(size_t(width) * size_t(height), 0);
  return map;
}

TEST(MapRecords, MapsTheBattleCannotPlayAreRefusedWithALogLine) {
  MapRecords records;
  struct Case {
    const char* what;
    kv::TmxMap map;
    float scale;
    const char* logged;
  };
  kv::TmxMap misfit = waterMap(8, 6);
  misfit.layers[0].gids.pop_back();
  const Case cases[] = {
      {"no layer1", fixture("nolayer1.tmx"), 1, "layer1"},
      {"1025 columns", waterMap(1025, 1), 1, "limit"},
      {"1001 x 1000 cells", waterMap(1001, 1000), 1, "limit"},
      {"a layer not the map's size", misfit, 1, "size"},
      {"scale 0", waterMap(8, 6), 0, "scale"},
      {"scale NaN", waterMap(8, 6), std::numeric_limits<float>::quiet_NaN(), "scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    records.walkGrid.assign(3, 0);
    EXPECT_FALSE(BuildMapRecords(c.map, c.scale, &records));
    EXPECT_TRUE(records.walkGrid.empty());
    EXPECT_TRUE(log.containsAt(kv::LogLevel::Error, c.logged))
        << (log.lines().empty() ? "" : log.lines()[0]);
  }
  // The largest sizes still play.
  EXPECT_TRUE(BuildMapRecords(waterMap(1024, 976), 1, &records));
  EXPECT_EQ(records.walkGrid.size(), 1024u * 976u);
}

TEST(MapRecords, SeaSettingsTakeEachValueOrItsDefault) {
  const SeaMapSettings defaults;
  auto same = [](const SeaMapSettings& a, const SeaMapSettings& b) {
    return a.waveImage == b.waveImage && a.seaBedImage == b.seaBedImage &&
           a.moveDuration == b.moveDuration && a.waveDuration == b.waveDuration &&
           a.waveMove == b.waveMove && a.waveScale == b.waveScale &&
           a.waveOpacityMax == b.waveOpacityMax && a.waveOpacityMin == b.waveOpacityMin &&
           a.waveOpacityDuration == b.waveOpacityDuration;
  };
  EXPECT_EQ(defaults.moveDuration, 30);
  EXPECT_EQ(defaults.waveDuration, 3);
  EXPECT_EQ(defaults.waveMove, -20);
  EXPECT_EQ(defaults.waveScale, 1.03f);
  EXPECT_EQ(defaults.waveOpacityMax, 150);
  EXPECT_EQ(defaults.waveOpacityMin, 100);
  EXPECT_EQ(defaults.waveOpacityDuration, 0.1171875f);
  EXPECT_TRUE(same(ReadSeaMapSettings(nullptr), defaults));
  const kv::TmxProperties none;
  EXPECT_TRUE(same(ReadSeaMapSettings(&none), defaults));

  const char* names[] = {"wave_name",        "sea_name",         "move_duration",
                         "wave_duration",    "wave_move",        "wave_scale",
                         "wave_opacity_max", "wave_opacity_min", "wave_opacity_duration"};
  // The last case is past the range of a float, and of an int for the two opacity bounds.
  for (const char* bad : {"", "abc", "nan", "inf", "-", "1e999"}) {
    SCOPED_TRACE(bad);
    kv::TmxProperties properties;
    for (const char* name : names) {
      const std::string n = name;
      if (n.find("_name") != std::string::npos) continue;
      const bool isInt = n.find("opacity_m") != std::string::npos;
      properties.set(n, isInt && std::string(bad) == "1e999" ? "99999999999" : bad);
    }
    EXPECT_TRUE(same(ReadSeaMapSettings(&properties), defaults));
  }
  LogCapture log;
  kv::TmxProperties refused;
  refused.set("wave_name", "../wave");
  refused.set("sea_name", "");
  EXPECT_TRUE(same(ReadSeaMapSettings(&refused), defaults));

  kv::TmxProperties set;
  const char* values[] = {"fog", "bed", "12", "1.5", "8", "1.1", "200", "20", "0.5"};
  for (size_t i = 0; i < 9; ++i) set.set(names[i], values[i]);
  const SeaMapSettings sea = ReadSeaMapSettings(&set);
  EXPECT_EQ(sea.waveImage, "sea/fog.png");
  EXPECT_EQ(sea.seaBedImage, "sea/bed.png");
  EXPECT_EQ(sea.moveDuration, 12);
  EXPECT_EQ(sea.waveDuration, 1.5f);
  EXPECT_EQ(sea.waveMove, 8);
  EXPECT_EQ(sea.waveScale, 1.1f);
  EXPECT_EQ(sea.waveOpacityMax, 200);
  EXPECT_EQ(sea.waveOpacityMin, 20);
  EXPECT_EQ(sea.waveOpacityDuration, 0.5f);
}

TEST(MapRecords, EverySampleBattleMapGivesTheRecordsItsStagesUse) {
  const std::vector<uint8_t> stages = readFileBytes(kPackaged + "data/stage.bin");
  if (stages.empty()) GTEST_SKIP() << "the content build has not run";
  ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(stages));
  std::vector<std::pair<std::string, std::set<int>>> maps;
  for (const auto& [id, stage] : StageData::GetInstance()->GetCatalogue().stages)
    maps.emplace_back("map/" + stage.mapName, routesUsed(stage));
  maps.emplace_back("map/mapTuto.tmx", std::set<int>{});
  for (const auto& [name, routes] : maps) {
    SCOPED_TRACE(name);
    MapRecords records;
    ASSERT_TRUE(BuildMapRecords(parse(kPackaged, name, false), 1, &records));
    EXPECT_NE(records.baseTile, kv::Vec2(-1, -1));
    EXPECT_FALSE(records.seaMapName.empty());
    EXPECT_FALSE(records.islands.empty());
    for (int id : routes) {
      const EvilPath* route = GetEvilPathByID(records.routes, id);
      ASSERT_NE(route, nullptr) << "route " << id;
      EXPECT_EQ(route->id, id);
      EXPECT_FALSE(route->path.empty());
    }
    CAstar finder;
    EXPECT_TRUE(finder.Init(records.walkGrid, records.columns, records.rows));
    // Each sea map the battle maps name reads without falling back on a refused name.
    const std::string sea = readFile(kPackaged + records.seaMapName);
    ASSERT_FALSE(sea.empty()) << records.seaMapName;
    EXPECT_TRUE(kv::parseTmxMapProperties(sea, records.seaMapName).has_value());
  }
}

TEST(MapRecords, SampleSeaMapsGiveTheirOwnValuesAndTheRestDefaults) {
  const std::string xml = readFile(kPackaged + "sea/sea_storm.tmx");
  if (xml.empty()) GTEST_SKIP() << "the content build has not run";
  std::optional<kv::TmxProperties> properties = kv::parseTmxMapProperties(xml, "sea/sea_storm.tmx");
  ASSERT_TRUE(properties.has_value());
  const SeaMapSettings sea = ReadSeaMapSettings(&*properties);
  EXPECT_EQ(sea.seaBedImage, "sea/storm_bed.png");
  EXPECT_EQ(sea.waveImage, "sea/sea_wave.png");
  EXPECT_EQ(sea.waveDuration, 1.5f);
  EXPECT_EQ(sea.waveOpacityMax, 200);
  EXPECT_EQ(sea.moveDuration, 30);
  EXPECT_EQ(sea.waveOpacityMin, 100);
}

}  // namespace
}  // namespace kv::test
