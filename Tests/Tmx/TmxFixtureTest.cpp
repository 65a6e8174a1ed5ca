// Real maps written by the Tiled editor (third-party test material): every layer decodes to the
// independently computed oracle, and properties, tilesets and object positions come out right.

#include <gtest/gtest.h>

#include <algorithm>

#include "Assets/FileUtils.h"
#include "TmxTestSupport.h"

namespace kv {
namespace {

using test::filesUnder;
using test::testdataDir;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro: inside a helper it
// would end only the helper, and the test would run on without its maps.
#define REQUIRE_TESTDATA()                                                              \
  if (testdataDir().empty()) GTEST_SKIP() << "third-party TMX maps not found under " KV_TESTDATA_DIR

// Gives no map for a file that is absent or empty. The name is passed on as the map's own path,
// and relative names inside the map resolve against its folder, so results read like
// rs-tiled/tilesheet.png, relative to the test data folder.
std::optional<TmxMap> loadFixture(const std::string& name) {
  std::vector<uint8_t> bytes = test::readFileBytes(testdataDir() + "/" + name);
  if (bytes.empty()) return std::nullopt;
  return parseTmxMap(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name, filesUnder(testdataDir()));
}

// Group and name must both match, and an empty group stands for a layer outside any group. The
// pointer leads into map.layers, so it is valid only while the map lives and its layers are left
// alone.
const TmxTileLayer* findLayer(const TmxMap& map, const std::string& group, const std::string& name) {
  for (const TmxTileLayer& l : map.layers) {
    if (l.group == group && l.name == name) return &l;
  }
  return nullptr;
}

// Expected contents of one layer. nonZero, maxGid and sum are taken over gids without their flip
// bits, flipped counts the cells with any flip, and the hash covers the gids with those bits. The
// totals alone would not notice two cells that changed places; the hash does.
struct LayerOracle {
  const char* file;
  const char* group;
  const char* layer;
  int nonZero;
  int flipped;
  uint32_t maxGid;
  uint64_t sum;
  const char* md5;  // of the raw little-endian gids, flip bits included
  uint32_t first[8];
};

// The first four rows share their numbers because they hold the same tiles in four encodings, so a
// difference between them points to one decoder. The tiled_xml row has other tiles and numbers of
// its own.
const LayerOracle kOracles[] = {
    {"rs-tiled/tiled_base64.tmx", "", "Tile Layer 1", 161, 0, 47, 5963, "0597bbeda06a7b722decb17d97855d89", {35, 35, 35, 35, 35, 33, 33, 33}},
    {"rs-tiled/tiled_base64_gzip.tmx", "", "Tile Layer 1", 161, 0, 47, 5963, "0597bbeda06a7b722decb17d97855d89", {35, 35, 35, 35, 35, 33, 33, 33}},
    {"rs-tiled/tiled_base64_zlib.tmx", "", "Tile Layer 1", 161, 0, 47, 5963, "0597bbeda06a7b722decb17d97855d89", {35, 35, 35, 35, 35, 33, 33, 33}},
    {"rs-tiled/tiled_csv.tmx", "", "Tile Layer 1", 161, 0, 47, 5963, "0597bbeda06a7b722decb17d97855d89", {35, 35, 35, 35, 35, 33, 33, 33}},
    {"rs-tiled/tiled_xml.tmx", "", "Tile Layer 1", 70, 0, 74, 3188, "43111b5d4486c9e6ba2876a33bcec895", {30, 30, 30, 30, 30, 30, 30, 30}},
    {"tiled-examples/orthogonal-outside.tmx", "", "Ground", 1395, 3, 277, 222518, "e2645a2af52be92749bfb78e96924d3e", {223, 271, 199, 1, 6, 271, 175, 175}},
    {"tiled-examples/orthogonal-outside.tmx", "", "Fringe", 190, 48, 288, 39757, "a26f3ad92cceead705942f5b1db8f521", {0, 93, 94, 0, 0, 0, 0, 0}},
    {"tiled-examples/rpg/island.tmx", "", "Ground", 2726, 4, 580, 504927, "96ee02c183c996ce7850f9ed68662240", {149, 149, 149, 149, 149, 149, 149, 149}},
    {"tiled-examples/rpg/island.tmx", "", "Fringe", 81, 0, 805, 41483, "55f2f4a26eb738796b0d87347e15a5c2", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"tiled-examples/rpg/island.tmx", "", "Over", 69, 0, 769, 40929, "8b304996ebf697805328c80d239dfe8f", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"tmxlite/maps/platform.tmx", "TestGroup", "Far", 179, 0, 41, 4795, "0cd53ba027c8cbc2b897b57c6049314f", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"tmxlite/maps/platform.tmx", "TestGroup", "Middle", 2456, 0, 36, 84412, "18d71811d55b649a15b38be761fb05aa", {36, 0, 0, 0, 0, 0, 0, 0}},
    {"tmxlite/maps/platform.tmx", "TestGroup", "Near", 122, 0, 21, 1716, "c859bf76192aa376f31a3bbad99e533c", {0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(TmxFixtureTest, EveryLayerOfEveryMapMatchesItsOracle) {
  REQUIRE_TESTDATA();
  test::LogCapture log;  // the tileset images are not part of the material: warnings expected
  for (const LayerOracle& o : kOracles) {
    SCOPED_TRACE(std::string(o.file) + " / " + o.layer);
    std::optional<TmxMap> map = loadFixture(o.file);
    ASSERT_TRUE(map.has_value());
    const TmxTileLayer* layer = findLayer(*map, o.group, o.layer);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->gids.size(), size_t(map->width) * size_t(map->height));

    std::vector<uint32_t> raw;
    int nonZero = 0, flipped = 0;
    uint32_t maxGid = 0;
    uint64_t sum = 0;
    // The cells are gathered row by row, the order the hash expects. Swapping the loops would
    // leave the counts and the sum right but change the md5.
    for (int row = 0; row < layer->height; ++row) {
      for (int col = 0; col < layer->width; ++col) {
        uint32_t gid = layer->gidAt(col, row);
        EXPECT_EQ(gid & kTmxFlipMask, 0u);
        raw.push_back(layer->rawGidAt(col, row));
        nonZero += gid != 0;
        flipped += layer->flipsAt(col, row) != 0;
        maxGid = std::max(maxGid, gid);
        sum += gid;
      }
    }
    EXPECT_EQ(nonZero, o.nonZero);
    EXPECT_EQ(flipped, o.flipped);
    EXPECT_EQ(maxGid, o.maxGid);
    EXPECT_EQ(sum, o.sum);
    // The byte order is fixed here, so the hash does not depend on the machine that runs the test.
    std::vector<uint8_t> bytes = test::littleEndian(raw);
    EXPECT_EQ(test::md5Hex(bytes.data(), bytes.size()), o.md5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(layer->gids[i], o.first[i]) << "gid " << i;
    // Every gid drawn finds its tileset.
    for (uint32_t gid : layer->gids) {
      // Gid 0 is an empty cell and belongs to no tileset.
      if (gid) {
        ASSERT_NE(map->tilesetForGid(gid), nullptr) << gid;
      }
    }
  }
}

// The four encodings of the same map carry the same properties and objects.
TEST(TmxFixtureTest, PropertiesAndObjectsOfTheSameMapInEveryEncoding) {
  REQUIRE_TESTDATA();
  for (const char* file : {"rs-tiled/tiled_base64.tmx", "rs-tiled/tiled_base64_gzip.tmx", "rs-tiled/tiled_base64_zlib.tmx",
                           "rs-tiled/tiled_csv.tmx"}) {
    SCOPED_TRACE(file);
    // A fresh capture for each file, so the warning checked below comes from this map and not from
    // one loaded before it.
    test::LogCapture log;
    std::optional<TmxMap> map = loadFixture(file);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->width, 100);
    EXPECT_EQ(map->tileHeight, 32);
    ASSERT_EQ(map->tilesets.size(), 1u);
    const TmxTileset& ts = map->tilesets[0];
    EXPECT_EQ(ts.properties.valueOr("tileset property"), "tsp");
    EXPECT_EQ(ts.imageSource, "rs-tiled/tilesheet.png");
    EXPECT_EQ(ts.columns, 14);
    EXPECT_TRUE(log.containsAt(LogLevel::Warning, "rs-tiled/tilesheet.png"));  // the image is not in the material

    // Tile id 1 is gid 2; its neighbours have no properties.
    ASSERT_NE(map->propertiesForGid(2), nullptr);
    EXPECT_EQ(map->propertiesForGid(2)->intValue("a tile property"), 123);
    EXPECT_EQ(map->propertiesForGid(1), nullptr);
    EXPECT_EQ(map->propertiesForGid(3), nullptr);

    const TmxTileLayer* layer = map->layerNamed("Tile Layer 1");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->properties.intValue("prop1"), 12);
    EXPECT_EQ(layer->properties.valueOr("prop2"), "some text");
    // rfind with a start of 0 is a prefix test: the line feeds and the indent must survive, and
    // whatever follows is left unchecked.
    EXPECT_EQ(layer->properties.valueOr("prop3").rfind("Line 1\nLine 2\nLine 3,\n  etc", 0), 0u);

    const TmxObjectGroup* group = map->objectGroupNamed("Object group");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->objects.size(), 4u);
    const TmxObject& rect = group->objects[0];
    EXPECT_EQ(rect.shape, TmxObjectShape::Rectangle);
    EXPECT_FLOAT_EQ(rect.x, 14);
    // The file measures y down from the top of the map to an object's upper edge; the parsed y
    // points up and marks its lower edge. The map is 100 rows of 32, so 3200 high, and 3200 - 9 -
    // 135 = 3056.
    EXPECT_FLOAT_EQ(rect.y, 3200 - 9 - 135);
    EXPECT_FLOAT_EQ(rect.width, 285);
    const TmxObject& ellipse = group->objects[1];
    EXPECT_EQ(ellipse.shape, TmxObjectShape::Ellipse);
    EXPECT_FLOAT_EQ(ellipse.y, 3200 - 217 - 109);
    const TmxObject& polyline = group->objects[2];
    EXPECT_EQ(polyline.shape, TmxObjectShape::Polyline);
    // A polyline has no height to take off, so its y is just the flipped starting point: 3200 -
    // 376 = 2824.
    EXPECT_FLOAT_EQ(polyline.y, 3200 - 376);
    ASSERT_EQ(polyline.points.size(), 6u);
    EXPECT_EQ(polyline.points[1], Vec2(-111, 63));  // y flipped to point up
    const TmxObject& polygon = group->objects[3];
    EXPECT_EQ(polygon.shape, TmxObjectShape::Polygon);
    ASSERT_EQ(polygon.points.size(), 6u);
    EXPECT_EQ(polygon.points[5], Vec2(138, -126));
  }
}

TEST(TmxFixtureTest, TypedPropertiesPointsAndFlippedTileObjects) {
  REQUIRE_TESTDATA();
  test::LogCapture log;
  std::optional<TmxMap> map = loadFixture("tiled-examples/orthogonal-outside.tmx");
  ASSERT_TRUE(map.has_value());
  const float mapHeight = 31 * 16;
  ASSERT_EQ(map->properties.size(), 1u);
  EXPECT_EQ(map->properties.all()[0].type, "color");
  EXPECT_EQ(map->properties.valueOr("enemyTint"), "#ffa33636");

  const TmxObjectGroup* group = map->objectGroupNamed("Objects");
  ASSERT_NE(group, nullptr);
  // Looks objects up by their id in the file, so the checks do not depend on their place in the
  // group. The reference leads into the map, which lives to the end of the test.
  auto byId = [&](int id) -> const TmxObject& {
    auto it = std::find_if(group->objects.begin(), group->objects.end(), [id](const TmxObject& o) { return o.id == id; });
    EXPECT_NE(it, group->objects.end()) << id;
    return *it;
  };

  const TmxObject& maggots = byId(1);
  EXPECT_EQ(maggots.type, "Location");
  EXPECT_FLOAT_EQ(maggots.y, mapHeight - 74 - 99);
  ASSERT_FALSE(maggots.properties.empty());
  EXPECT_EQ(maggots.properties.all()[0].type, "int");
  // dictionary() puts the object's own fields, such as name, type and position, in one set with
  // its custom properties. Its y is the flipped one: 31 rows of 16 make 496, and 496 - 74 - 99 =
  // 323.
  TmxProperties d = maggots.dictionary();
  EXPECT_EQ(d.valueOr("name"), "maggots");
  EXPECT_EQ(d.valueOr("type"), "Location");
  EXPECT_EQ(d.intValue("x"), 435);
  EXPECT_EQ(d.intValue("y"), 323);
  EXPECT_EQ(d.intValue("spawncount"), 5);
  EXPECT_EQ(d.valueOr("spawntype"), "maggot");

  EXPECT_EQ(byId(2).properties.all()[0].type, "file");
  EXPECT_EQ(byId(3).properties.valueOr("static"), "true");
  EXPECT_EQ(byId(3).shape, TmxObjectShape::Polygon);

  const TmxObject& start = byId(37);
  EXPECT_EQ(start.shape, TmxObjectShape::Point);
  EXPECT_FLOAT_EQ(start.x, 192);
  EXPECT_FLOAT_EQ(start.y, mapHeight - 160);

  // Tile objects: the file position is their bottom-left corner already.
  const TmxObject& plain = byId(13);
  EXPECT_EQ(plain.shape, TmxObjectShape::Tile);
  EXPECT_EQ(plain.gid, 282u);
  EXPECT_EQ(plain.flips, 0);
  // No height is taken off here: 496 - 70 = 426.
  EXPECT_FLOAT_EQ(plain.y, mapHeight - 70);
  // 2147483930 is 2147483648 + 282. The top bit is the horizontal flip; it is split off into
  // flips, which leaves the same gid as the plain object.
  const TmxObject& mirrored = byId(12);  // gid 2147483930 in the file
  EXPECT_EQ(mirrored.gid, 282u);
  EXPECT_EQ(mirrored.flips, kTmxFlipHorizontal);
  int tileObjects = 0;
  for (const TmxObject& o : group->objects) tileObjects += o.shape == TmxObjectShape::Tile;
  EXPECT_EQ(tileObjects, 23);
}

TEST(TmxFixtureTest, ExternalTilesetsResolveAgainstTheirOwnFolder) {
  REQUIRE_TESTDATA();
  test::LogCapture log;
  std::optional<TmxMap> island = loadFixture("tiled-examples/rpg/island.tmx");
  ASSERT_TRUE(island.has_value());
  ASSERT_EQ(island->tilesets.size(), 1u);
  // Names resolve in two steps: the tileset against the map's folder, then the image against the
  // folder of the tileset that names it.
  EXPECT_EQ(island->tilesets[0].source, "tiled-examples/rpg/beach_tileset.tsx");
  EXPECT_EQ(island->tilesets[0].imageSource, "tiled-examples/rpg/beach_tileset.png");
  EXPECT_EQ(island->tilesets[0].tileCount, 936);
  EXPECT_EQ(island->tilesets[0].columns, 36);
  ASSERT_NE(island->objectGroupNamed("Objects"), nullptr);
  ASSERT_FALSE(island->objectGroupNamed("Objects")->objects.empty());
  const TmxObject& start = island->objectGroupNamed("Objects")->objects[0];
  EXPECT_EQ(start.type, "start");
  // 47 rows of 16 make 752, and 752 - 471.667 = 280.333. In the check after this one, value_or(0)
  // turns an absent value into a failed comparison instead of a read from an empty optional.
  EXPECT_NEAR(start.y, 47 * 16 - 471.667, 1e-3);
  EXPECT_NEAR(start.dictionary().floatValue("y").value_or(0), 280.333, 1e-3);

  // "../images/tilemap/platform.tsx" from tmxlite/maps, and an embedded tileset at firstgid 43.
  std::optional<TmxMap> platform = loadFixture("tmxlite/maps/platform.tmx");
  ASSERT_TRUE(platform.has_value());
  ASSERT_EQ(platform->tilesets.size(), 2u);
  const TmxTileset& external = platform->tilesets[0];
  // The parent step is folded away: tmxlite/maps/../images becomes tmxlite/images.
  EXPECT_EQ(external.source, "tmxlite/images/tilemap/platform.tsx");
  EXPECT_EQ(external.imageSource, "tmxlite/images/tilemap/tileset.png");
  EXPECT_EQ(external.tileCount, 42);
  EXPECT_EQ(external.properties.intValue("int property"), 12);
  EXPECT_NEAR(external.properties.floatValue("float property").value_or(0), 56.77, 1e-4);
  EXPECT_EQ(external.properties.valueOr("bool property"), "false");
  EXPECT_EQ(platform->tilesets[1].imageSource, "tmxlite/images/tilemap/tileset02.png");
  // The first tileset holds 42 tiles from gid 1, so it ends at 42 and the next begins at 43; the
  // pairs test both sides of that edge. The last gid carries the horizontal flip bit, which must
  // not affect the lookup.
  for (auto [gid, first] : {std::pair<uint32_t, uint32_t>{1, 1}, {42, 1}, {43, 43}, {66, 43}, {0x80000000u | 43, 43}}) {
    ASSERT_NE(platform->tilesetForGid(gid), nullptr) << gid;
    EXPECT_EQ(platform->tilesetForGid(gid)->firstGid, first) << gid;
  }
  EXPECT_NEAR(platform->properties.floatValue("test map property").value_or(0), 12.43, 1e-5);
}

TEST(TmxFixtureTest, GroupLayersObjectOffsetsAndADanglingImageLayer) {
  REQUIRE_TESTDATA();
  test::LogCapture log;
  std::optional<TmxMap> map = loadFixture("tmxlite/maps/platform.tmx");
  ASSERT_TRUE(map.has_value());  // a missing image is only a warning
  EXPECT_TRUE(log.containsAt(LogLevel::Warning, "tmxlite/images/mask_test.png"));
  EXPECT_TRUE(log.linesAt(LogLevel::Error).empty());

  // Layers inside a group end up in the map's one flat list, each carrying the name of its group.
  ASSERT_EQ(map->layers.size(), 3u);
  for (const TmxTileLayer& l : map->layers) EXPECT_EQ(l.group, "TestGroup");
  ASSERT_NE(map->layerNamed("Middle"), nullptr);
  EXPECT_EQ(map->layerNamed("Middle")->properties.valueOr("test layer property"), "true");

  const TmxObjectGroup* objects = map->objectGroupNamed("Objects");
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(objects->offset, Vec2(1, -2));
  EXPECT_EQ(objects->properties.valueOr("another object layer property"), "salmon");
  auto ellipse = std::find_if(objects->objects.begin(), objects->objects.end(), [](const TmxObject& o) { return o.id == 6; });
  ASSERT_NE(ellipse, objects->objects.end());
  EXPECT_EQ(ellipse->shape, TmxObjectShape::Ellipse);
  EXPECT_FLOAT_EQ(ellipse->rotation, 90);
  // The map is 40 rows of 64, so 2560 high, and 2560 - 640 - 64 = 1856. The rotation is kept
  // beside the position and does not change it.
  EXPECT_FLOAT_EQ(ellipse->y, 40 * 64 - 640 - 64);

  const TmxImageLayer* image = map->imageLayerNamed("Test Image Layer");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->imageSource, "tmxlite/images/mask_test.png");
  EXPECT_EQ(image->offset, Vec2(4224, 1536));
  EXPECT_EQ(image->properties.valueOr("image layer property"), "buns");
  // Layers keep their place in the file.
  EXPECT_LT(map->layers[2].order, objects->order);
  // Tile layers, object groups and image layers sit in separate lists, so order is what relates
  // their places across the lists.
  EXPECT_LT(objects->order, image->order);
}

TEST(TmxFixtureTest, MapPropertiesAloneWithoutDecodingAnything) {
  REQUIRE_TESTDATA();
  for (auto [file, key] : {std::pair<const char*, const char*>{"tiled-examples/orthogonal-outside.tmx", "enemyTint"},
                           {"tmxlite/maps/platform.tmx", "test map property"}}) {
    std::vector<uint8_t> bytes = test::readFileBytes(testdataDir() + "/" + file);
    // Unlike parseTmxMap, this call is given no way to read other files. The properties come from
    // the map text alone, so the external tileset of platform.tmx is not needed.
    std::optional<TmxProperties> p =
        parseTmxMapProperties(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
    ASSERT_TRUE(p.has_value()) << file;
    EXPECT_TRUE(p->has(key)) << file;
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The file entry points find the map and its external tileset through the search paths.
TEST(TmxFixtureTest, LoadsThroughFileUtils) {
  REQUIRE_TESTDATA();
  FileUtils* files = FileUtils::getInstance();
  // Puts the shared FileUtils back when the test ends, also when an ASSERT leaves it early. The
  // files member has to come first: the initial values of root and paths read it, and members are
  // initialised in the order they are declared.
  struct Restore {
    FileUtils* files;
    std::string root = files->getResourceRoot();
    std::vector<std::string> paths = files->getSearchPaths();
    ~Restore() {
      files->setResourceRoot(root);
      files->setSearchPaths(paths);
    }
  } restore{files};
  files->setResourceRoot(testdataDir());
  files->setSearchPaths({});
  test::LogCapture log;

  std::optional<TmxMap> map = loadTmxMap("tmxlite/maps/platform.tmx");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->tilesets[0].tileCount, 42);  // from ../images/tilemap/platform.tsx
  std::optional<TmxProperties> props = loadTmxMapProperties("tiled-examples/orthogonal-outside.tmx");
  ASSERT_TRUE(props.has_value());
  EXPECT_EQ(props->valueOr("enemyTint"), "#ffa33636");

  // Refused names behave like missing files: nothing, and a log line each time.
  for (const char* name : {"tmxlite/images/../maps/platform.tmx", "/etc/passwd", "map/none.tmx", ""}) {
    // Two calls follow and each owes at least one line, hence lines + 2 below. Errors and warnings
    // are added together, so the test does not fix the level.
    size_t lines = log.linesAt(LogLevel::Error).size() + log.linesAt(LogLevel::Warning).size();
    EXPECT_FALSE(loadTmxMap(name).has_value()) << name;
    EXPECT_FALSE(loadTmxMapProperties(name).has_value()) << name;
    EXPECT_GE(log.linesAt(LogLevel::Error).size() + log.linesAt(LogLevel::Warning).size(), lines + 2) << name;
  }
}

}  // namespace
}  // namespace kv
