// The sample battle maps and sea maps as the build packages them: each loads with the engine's
// TMX reader without a log line, follows the map conventions of docs/battle-maps.md, and gives
// its stage every route, entrance and picture the stage's records name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Data/GameConfigData.h"
#include "Data/StageData.h"
#include "DataTestSupport.h"
#include "LogCapture.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "Tmx/TmxParser.h"

namespace {

const std::string kRoot = std::string(KV_BINARY_DIR) + "/Resources/iphone/";

// The smallest battle map: the design screen at the largest zoom-out with the border around it.
constexpr int kMinPointWidth = 1456;
constexpr int kMinPointHeight = 1008;

bool packaged(const std::string& name) { return std::filesystem::is_regular_file(kRoot + name); }

// The map through the engine's reader, with the packaged files for what it names. Every log line
// the load gives goes into *log.
std::optional<kv::TmxMap> loadMap(const std::string& name, std::vector<std::string>* log) {
  kv::test::LogCapture capture;
  const std::vector<uint8_t> bytes = sampleFile(name);
  std::optional<kv::TmxMap> map;
  if (!bytes.empty()) {
    kv::TmxFiles files;
    files.read = [](const std::string& n) { return sampleFile(n); };
    files.exists = [](const std::string& n) { return packaged(n); };
    std::string error;
    map =
        kv::parseTmxMap(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        name, files, &error);
  }
  *log = capture.lines();
  return map;
}

// The "block" value of a cell of "layer1"; nullopt when the cell's tile has none.
std::optional<int> blockAt(const kv::TmxMap& map, const kv::TmxTileLayer& layer, int column,
                           int row) {
  const kv::TmxProperties* props = map.propertiesForGid(layer.gidAt(column, row));
  return props ? props->intValue("block") : std::nullopt;
}

bool isEntrance(const kv::TmxMap& map, uint32_t gid) {
  const kv::TmxProperties* props = map.propertiesForGid(gid);
  return props && props->valueOr("enemy_entrance") == "1";
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

class SampleMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> stage = sampleFile("data/stage.bin");
    if (stage.empty() || !packaged("map/mapTuto.tmx"))
      GTEST_SKIP() << "the content build has not run";
    ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(stage));
  }

  const Catalogue& catalogue() const { return StageData::GetInstance()->GetCatalogue(); }

  // Every battle map: each stage's, then the tutorial's.
  std::vector<std::string> battleMaps() const {
    std::vector<std::string> names;
    for (const auto& [id, stage] : catalogue().stages) names.push_back("map/" + stage.mapName);
    names.push_back("map/mapTuto.tmx");
    return names;
  }

  kv::TmxMap mustLoad(const std::string& name) const {
    std::vector<std::string> log;
    std::optional<kv::TmxMap> map = loadMap(name, &log);
    EXPECT_TRUE(map.has_value()) << name;
    for (const std::string& line : log) ADD_FAILURE() << name << " logged: " << line;
    return map ? *map : kv::TmxMap{};
  }
};

TEST_F(SampleMaps, BattleMapsLoadWithoutALogLineAndCoverEveryCellWithABlockValue) {
  ASSERT_FALSE(catalogue().stages.empty());
  for (const std::string& name : battleMaps()) {
    SCOPED_TRACE(name);
    const kv::TmxMap map = mustLoad(name);
    EXPECT_GE(map.pixelWidth(), kMinPointWidth);
    EXPECT_GE(map.pixelHeight(), kMinPointHeight);
    const kv::TmxTileLayer* layer1 = map.layerNamed("layer1");
    ASSERT_NE(layer1, nullptr);
    ASSERT_EQ(layer1->width, map.width);
    ASSERT_EQ(layer1->height, map.height);
    // One tileset for the collision and route layers, the same file on every map.
    const kv::TmxTileset* blocks = map.tilesetForLayer(*layer1);
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->source, "map/map_blocks.tsx");
    int bases = 0;
    for (int row = 0; row < map.height; ++row) {
      for (int column = 0; column < map.width; ++column) {
        EXPECT_EQ(map.tilesetForGid(layer1->gidAt(column, row)), blocks)
            << "cell " << column << "," << row;
        const std::optional<int> block = blockAt(map, *layer1, column, row);
        ASSERT_TRUE(block.has_value()) << "cell " << column << "," << row << " has no \"block\"";
        EXPECT_TRUE(*block >= -1 && *block <= 3)
            << "cell " << column << "," << row << ": " << *block;
        bases += *block == 3;
      }
    }
    EXPECT_EQ(bases, 1) << "one base site";
    // Islands "island1" to "island3" under one tileset each; the arches of "top" over the ships.
    int tops = 0;
    for (const char* island : {"island1", "island2", "island3"}) {
      const kv::TmxTileLayer* layer = map.layerNamed(island);
      ASSERT_NE(layer, nullptr) << island;
      ASSERT_NE(map.tilesetForLayer(*layer), nullptr) << island << " is empty";
      for (uint32_t gid : layer->gids)
        if (gid) {
          EXPECT_EQ(map.tilesetForGid(gid), map.tilesetForLayer(*layer))
              << island << " mixes tilesets";
        }
      tops += layer->properties.has("top");
    }
    EXPECT_EQ(tops, 1);
    EXPECT_TRUE(map.properties.has("background"));
    // The tileset pictures hold the tiles the tilesets list.
    for (const kv::TmxTileset& tileset : map.tilesets) {
      kv::Image image;
      ASSERT_TRUE(image.initWithImageFile(kRoot + tileset.imageSource)) << tileset.imageSource;
      EXPECT_EQ(image.getWidth(), tileset.imageWidth) << tileset.imageSource;
      EXPECT_EQ(image.getHeight(), tileset.imageHeight) << tileset.imageSource;
      EXPECT_EQ(tileset.tileCount,
                (image.getWidth() / tileset.tileWidth) * (image.getHeight() / tileset.tileHeight));
    }
  }
}

// Open water joins the base to every launch tile and every cell a route leads over, so a ship
// bought or arriving anywhere can reach it. Cells on the top row and the left column count as
// blocked for the path finder, whatever their tile.
TEST_F(SampleMaps, OpenWaterJoinsTheBaseToTheLaunchTilesAndTheRoutes) {
  for (const std::string& name : battleMaps()) {
    SCOPED_TRACE(name);
    const kv::TmxMap map = mustLoad(name);
    const kv::TmxTileLayer* layer1 = map.layerNamed("layer1");
    ASSERT_NE(layer1, nullptr);
    auto open = [&](int c, int r) {
      if (c <= 0 || r <= 0 || c >= map.width || r >= map.height) return false;
      const std::optional<int> block = blockAt(map, *layer1, c, r);
      return block && *block <= 0;
    };
    std::vector<char> reached(size_t(map.width) * map.height, 0);
    std::queue<std::pair<int, int>> todo;
    for (int r = 0; r < map.height; ++r)
      for (int c = 0; c < map.width; ++c)
        if (blockAt(map, *layer1, c, r) == 3)
          for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
              if (open(c + dc, r + dr) && !reached[size_t(r + dr) * map.width + c + dc]) {
                reached[size_t(r + dr) * map.width + c + dc] = 1;
                todo.push({c + dc, r + dr});
              }
    ASSERT_FALSE(todo.empty()) << "the base has no open water beside it";
    while (!todo.empty()) {
      const auto [c, r] = todo.front();
      todo.pop();
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if (open(c + dc, r + dr) && !reached[size_t(r + dr) * map.width + c + dc]) {
            reached[size_t(r + dr) * map.width + c + dc] = 1;
            todo.push({c + dc, r + dr});
          }
    }
    for (int r = 0; r < map.height; ++r)
      for (int c = 0; c < map.width; ++c)
        if (blockAt(map, *layer1, c, r) == -1) {
          EXPECT_TRUE(reached[size_t(r) * map.width + c]) << "launch " << c << "," << r;
        }
    for (int n = 1; const kv::TmxTileLayer* line = map.layerNamed("line" + std::to_string(n)); ++n)
      for (int r = 0; r < map.height; ++r)
        for (int c = 0; c < map.width; ++c)
          if (line->gidAt(c, r) && open(c, r)) {
            EXPECT_TRUE(reached[size_t(r) * map.width + c])
                << "line" << n << " at " << c << "," << r;
          }
  }
}

TEST_F(SampleMaps, EachStageFindsItsRoutesEntrancesAirDropPointsAndMusic) {
  for (const auto& [id, stage] : catalogue().stages) {
    SCOPED_TRACE("stage " + std::to_string(id) + ", " + stage.mapName);
    const kv::TmxMap map = mustLoad("map/" + stage.mapName);
    const kv::TmxTileLayer* layer1 = map.layerNamed("layer1");
    ASSERT_NE(layer1, nullptr);
    // Route layers are read from "line1" up to the first gap: every id the records use is below it.
    int routes = 0;
    while (map.layerNamed("line" + std::to_string(routes + 1))) ++routes;
    for (int route : routesUsed(stage))
      EXPECT_TRUE(route >= 1 && route <= routes) << "route " << route;
    for (int n = 1; n <= routes; ++n) {
      const kv::TmxTileLayer& line = *map.layerNamed("line" + std::to_string(n));
      int entrances = 0;
      for (int r = 0; r < map.height; ++r) {
        for (int c = 0; c < map.width; ++c) {
          const uint32_t gid = line.gidAt(c, r);
          if (!gid) continue;
          EXPECT_EQ(map.tilesetForGid(gid), map.tilesetForLayer(*layer1)) << "line" << n;
          EXPECT_LE(blockAt(map, *layer1, c, r).value_or(1), 0)
              << "line" << n << " over land at " << c << "," << r;
          if (!isEntrance(map, gid)) continue;
          ++entrances;
          EXPECT_TRUE(c == 0 || r == 0 || c == map.width - 1 || r == map.height - 1)
              << "line" << n << " enters at " << c << "," << r << ", off the edge";
        }
      }
      EXPECT_EQ(entrances, 1) << "line" << n;
    }
    // Entrance markers of the "effect" group for every id a wave announces.
    std::set<int> markers;
    const kv::TmxObjectGroup* effect = map.objectGroupNamed("effect");
    ASSERT_NE(effect, nullptr);
    for (const kv::TmxObject& object : effect->objects) {
      EXPECT_FALSE(object.name.empty()) << "object " << object.id << " has no name";
      if (object.name == "entrance") markers.insert(object.properties.intValue("id").value_or(-1));
    }
    for (const _WAVEDATA& wave : stage.waves)
      for (int entrance : wave.entrances)
        EXPECT_TRUE(markers.count(entrance)) << "entrance " << entrance;
    // An air drop shows its indicator only on a map with points to drop at.
    bool airDrops = false;
    for (const _WAVEDATA& wave : stage.waves)
      for (const _SHIP_DATA& ship : wave.units) airDrops |= ship.roleType == 4;
    if (airDrops) {
      const kv::TmxObjectGroup* points = map.objectGroupNamed("airdrop");
      EXPECT_TRUE(points && !points->objects.empty()) << "air drops with nowhere to drop";
    }
    // The battle plays "sound/" + name + ".mp3", generated from Tools/gensounds/sounds.txt; a
    // name the path rule refuses would play nothing.
    EXPECT_FALSE(stage.bgmName.empty()) << "no music";
    const std::string music = "sound/" + stage.bgmName + ".mp3";
    EXPECT_TRUE(kv::FileUtils::isSafeRelativeName(music)) << music;
    EXPECT_TRUE(kv::FileUtils::isSafeRelativeName("map/" + stage.mapName)) << stage.mapName;
    EXPECT_TRUE(packaged(music)) << music;
  }
}

TEST_F(SampleMaps, SeaMapsAndTheirPicturesExistForEveryBattleMap) {
  std::set<std::string> seas = {"sea/sea_base.tmx"};
  std::set<std::string> pictures = {"sea/sea_wave.png", "sea/sea_bed.png"};  // the defaults
  for (const std::string& name : battleMaps()) {
    const kv::TmxMap map = mustLoad(name);
    seas.insert("sea/" + map.properties.valueOr("background") + ".tmx");
    if (map.properties.has("foreground"))
      pictures.insert(map.properties.valueOr("foreground") + ".png");
  }
  for (const std::string& sea : seas) {
    SCOPED_TRACE(sea);
    const kv::TmxMap map = mustLoad(sea);
    for (const char* image : {"wave_name", "sea_name"})
      if (map.properties.has(image))
        pictures.insert("sea/" + map.properties.valueOr(image) + ".png");
    for (const char* number : {"move_duration", "wave_duration", "wave_move", "wave_scale",
                               "wave_opacity_duration", "wave_opacity_max", "wave_opacity_min"})
      if (map.properties.has(number)) {
        EXPECT_TRUE(map.properties.floatValue(number).has_value()) << number;
      }
    const int high = map.properties.intValue("wave_opacity_max").value_or(150);
    const int low = map.properties.intValue("wave_opacity_min").value_or(100);
    EXPECT_TRUE(low <= high && high <= 255) << low << " to " << high;
  }
  // They repeat across the map, which GL ES 2 does for power-of-two sizes only.
  for (const std::string& picture : pictures) {
    SCOPED_TRACE(picture);
    kv::Image image;
    ASSERT_TRUE(image.initWithImageFile(kRoot + picture));
    EXPECT_TRUE(isPowerOfTwo(image.getWidth()) && isPowerOfTwo(image.getHeight()))
        << image.getWidth() << " x " << image.getHeight();
  }
}

// The tutorial places its enemy at (25, rows / 2) and the player's saved ships on the column
// columns - 20, k-th ship at rows / 2 + 0, -5, +5, -10, +10, ...: all of them sit in open water,
// for as many ships as a player can own (the new game's and the shipyard's, bases aside).
TEST_F(SampleMaps, TheTutorialLeavesRoomForItsShips) {
  const kv::TmxMap map = mustLoad("map/mapTuto.tmx");
  const kv::TmxTileLayer* layer1 = map.layerNamed("layer1");
  ASSERT_NE(layer1, nullptr);
  const int middle = map.height / 2;
  EXPECT_EQ(blockAt(map, *layer1, 25, middle), 0);
  ASSERT_TRUE(GameConfigData::GetInstance()->LoadFromBuffer(sampleFile("data/config.bin")));
  std::set<int> ownable;
  for (const auto& rule : catalogue().shipShops) ownable.insert(rule.id);
  for (int id : GameConfigData::GetInstance()->GetDefaultShipsID()) ownable.insert(id);
  int fleet = 0;
  for (int id : ownable)
    if (const auto found = catalogue().ships.find(id);
        found != catalogue().ships.end() && !found->second.IsBase())
      ++fleet;
  ASSERT_GT(fleet, 0);
  for (int k = 0; k < fleet; ++k) {
    const int offset = k == 0 ? 0 : ((k - 1) / 2 + 1) * (k % 2 ? -5 : 5);
    SCOPED_TRACE("ship " + std::to_string(k));
    ASSERT_GT(middle + offset, 0);
    ASSERT_LT(middle + offset, map.height - 1);
    EXPECT_EQ(blockAt(map, *layer1, map.width - 20, middle + offset), 0);
  }
}

// The Tiled editor's own renderer draws each battle map, collision, route and object layers
// hidden, with every island tile where the map puts it: the tile's picture from its tileset at
// its cell, clear water elsewhere. So Tiled finds the shared tilesets and their images under the
// names our reader resolves, and reads the same cells.
TEST_F(SampleMaps, TiledDrawsEachMapsIslandsWhereTheMapPutsThem) {
  if (kv::test::runCommand("command -v tmxrasterizer").status != 0)
    GTEST_SKIP() << "no tmxrasterizer (package tiled)";
  kv::test::TempDir scratch;
  for (const std::string& name : battleMaps()) {
    SCOPED_TRACE(name);
    const kv::TmxMap map = mustLoad(name);
    std::string command =
        "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + scratch.path() + " tmxrasterizer";
    std::vector<const kv::TmxTileLayer*> islands;
    for (const kv::TmxTileLayer& layer : map.layers) {
      if (layer.name.rfind("island", 0) == 0)
        islands.push_back(&layer);
      else
        command += " --hide-layer " + layer.name;
    }
    for (const kv::TmxObjectGroup& group : map.objectGroups)
      command += " --hide-layer " + group.name;
    const std::string out = scratch / "render.png";
    command += " " + kRoot + name + " " + out;
    const kv::test::ProgramRun run = kv::test::runCommand(command);
    ASSERT_EQ(run.status, 0) << run.err;
    kv::Image render;
    ASSERT_TRUE(render.initWithImageFile(out));
    ASSERT_EQ(render.getWidth(), int(map.pixelWidth()));
    ASSERT_EQ(render.getHeight(), int(map.pixelHeight()));
    std::map<std::string, kv::Image> tilesets;
    auto pixel = [](const kv::Image& image, int x, int y) {
      return &image.getData()[(size_t(y) * image.getWidth() + x) * 4];
    };
    int wrong = 0;
    for (int row = 0; row < map.height; ++row) {
      for (int column = 0; column < map.width; ++column) {
        uint32_t gid = 0;
        for (const kv::TmxTileLayer* layer : islands)
          gid = layer->gidAt(column, row) ? layer->gidAt(column, row) : gid;
        // The middle of the cell's bottom quarter: inside the tile's box, below its label.
        const int x = column * map.tileWidth + map.tileWidth / 2,
                  y = row * map.tileHeight + map.tileHeight * 7 / 8;
        const uint8_t* drawn = pixel(render, x, y);
        if (!gid) {
          wrong += drawn[3] != 0;
          continue;
        }
        const kv::TmxTileset* tileset = map.tilesetForGid(gid);
        ASSERT_NE(tileset, nullptr);
        if (!tilesets.count(tileset->imageSource)) {
          ASSERT_TRUE(
              tilesets[tileset->imageSource].initWithImageFile(kRoot + tileset->imageSource));
        }
        const kv::Image& image = tilesets[tileset->imageSource];
        const int local = int(gid - tileset->firstGid),
                  columns = image.getWidth() / tileset->tileWidth;
        const uint8_t* expected =
            pixel(image, (local % columns) * tileset->tileWidth + (x - column * map.tileWidth),
                  (local / columns) * tileset->tileHeight + (y - row * map.tileHeight));
        for (int channel = 0; channel < 4; ++channel) {
          if (std::abs(int(drawn[channel]) - int(expected[channel])) > 8) {
            ++wrong;
            break;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "cells drawn otherwise than the map says";
  }
}

}  // namespace
