// The map node on the third-party maps: its layer children, cell lookups, properties, tilesets
// and object groups. The tileset images are not part of the material, so every map here also
// shows that a missing image only gives placeholder tiles.

#include <cmath>
#include <limits>
#include <vector>

#include "Tmx/TMXTiledMap.h"
#include "TmxNodeTestSupport.h"

namespace kv::test {
namespace {

// Each test starts with the maps freshly copied into its resource folder, so names such as
// "rs-tiled/tiled_csv.tmx" are relative to that folder. Without the material, the skip in SetUp
// keeps the test body from running.
class TmxMapNodeTest : public TmxNodeTest {
 protected:
  void SetUp() override {
    TmxNodeTest::SetUp();
    if (!copyTestdataMaps())
      GTEST_SKIP() << "third-party maps not found under " << KV_TESTDATA_DIR << "/tmx";
  }
  // Holds the map for the test's length (the pool drains between frames).
  kv::TMXTiledMap* load(const std::string& name) {
    // A refused map comes back as null and is stored all the same, so callers assert on the result
    // before they use it.
    kv::TMXTiledMap* map = kv::TMXTiledMap::create(name);
    m_keep.emplace_back(map);
    return map;
  }
  std::vector<kv::RefPtr<kv::TMXTiledMap>> m_keep;
  // Every map here names tileset images the material lacks: each load refuses them aloud.
  LogCapture m_missingImages;
};

// Layers in the order of the map's child list. Children of other types are left out, and the
// pointers are not retained, so they last only as long as the map or another holder keeps the
// layers.
std::vector<kv::TMXLayer*> layerChildren(const kv::TMXTiledMap* map) {
  std::vector<kv::TMXLayer*> layers;
  for (kv::Node* child : map->getChildren()) {
    if (auto* layer = dynamic_cast<kv::TMXLayer*>(child)) layers.push_back(layer);
  }
  return layers;
}

// The content size must be grid times tile size: platform.tmx has 200 x 40 cells of 64 px, so
// 12800 x 2560. A layer's z-order is its index in the file, which puts later layers on top.
TEST_F(TmxMapNodeTest, EveryTileLayerIsAChildInFileOrderAndTheSizesFollowTheGrid) {
  struct Case {
    const char* file;
    int columns, rows, tile;
    std::vector<std::string> layers;
  };
  const Case cases[] = {
      {"rs-tiled/tiled_base64.tmx", 100, 100, 32, {"Tile Layer 1"}},
      {"rs-tiled/tiled_xml.tmx", 100, 100, 32, {"Tile Layer 1"}},
      {"tiled-examples/orthogonal-outside.tmx", 45, 31, 16, {"Ground", "Fringe"}},
      {"tiled-examples/rpg/island.tmx", 58, 47, 16, {"Ground", "Fringe", "Over"}},
      {"tmxlite/maps/platform.tmx", 200, 40, 64, {"Far", "Middle", "Near"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Declared inside the loop so that the warning checked at the end belongs to this map and not
    // to an earlier one.
    LogCapture log;
    kv::TMXTiledMap* map = load(c.file);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), kv::Size(float(c.columns), float(c.rows)));
    EXPECT_EQ(map->getTileSize(), kv::Size(float(c.tile), float(c.tile)));
    EXPECT_EQ(map->getContentSize(), kv::Size(float(c.columns * c.tile), float(c.rows * c.tile)));
    EXPECT_EQ(map->getAnchorPoint(), kv::Vec2(0, 0));
    const std::vector<kv::TMXLayer*> layers = layerChildren(map);
    // Stops here on a wrong count, because the loop below indexes both lists with the same i.
    ASSERT_EQ(layers.size(), c.layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
      EXPECT_EQ(layers[i]->getLayerName(), c.layers[i]);
      EXPECT_EQ(layers[i]->getZOrder(), int(i));
      EXPECT_EQ(layers[i]->getParent(), map);
      EXPECT_EQ(map->layerNamed(c.layers[i]), layers[i]);
      EXPECT_EQ(layers[i]->getLayerSize(), map->getMapSize());
    }
    EXPECT_EQ(map->layerNamed("no such layer"), nullptr);
    // No tileset image exists here: warned, not refused.
    EXPECT_TRUE(log.contains("draw as placeholders"));
  }
}

// The figures complement each other: the sum and the maximum catch wrongly decoded values, the
// non-zero count catches lost or extra cells, and the first eight gids catch a wrong order, which
// the totals alone would miss.
TEST_F(TmxMapNodeTest, CellLookupsGiveTheDecodedGidsWithFlipBitsMasked) {
  // Counts over every cell, from an independent decoder (testdata README).
  struct Case {
    const char* file;
    const char* layer;
    // Both are numbers of cells. A cell counts as flipped when its flags are not zero, whichever
    // flip it has.
    int nonZero, flipped;
    uint32_t maxGid;
    uint64_t sum;
    std::vector<uint32_t> first8;
  };
  // The first four maps differ in how the layer data is encoded but must give identical figures,
  // so a fault in one decoding path shows against the others. tiled_xml.tmx has different contents
  // and its own figures.
  const Case cases[] = {
      {"rs-tiled/tiled_base64.tmx",
       "Tile Layer 1",
       161,
       0,
       47,
       5963,
       {35, 35, 35, 35, 35, 33, 33, 33}},
      {"rs-tiled/tiled_base64_gzip.tmx",
       "Tile Layer 1",
       161,
       0,
       47,
       5963,
       {35, 35, 35, 35, 35, 33, 33, 33}},
      {"rs-tiled/tiled_base64_zlib.tmx",
       "Tile Layer 1",
       161,
       0,
       47,
       5963,
       {35, 35, 35, 35, 35, 33, 33, 33}},
      {"rs-tiled/tiled_csv.tmx",
       "Tile Layer 1",
       161,
       0,
       47,
       5963,
       {35, 35, 35, 35, 35, 33, 33, 33}},
      {"rs-tiled/tiled_xml.tmx", "Tile Layer 1", 70, 0, 74, 3188, {30, 30, 30, 30, 30, 30, 30, 30}},
      {"tiled-examples/orthogonal-outside.tmx",
       "Ground",
       1395,
       3,
       277,
       222518,
       {223, 271, 199, 1, 6, 271, 175, 175}},
      {"tiled-examples/orthogonal-outside.tmx",
       "Fringe",
       190,
       48,
       288,
       39757,
       {0, 93, 94, 0, 0, 0, 0, 0}},
      {"tiled-examples/rpg/island.tmx",
       "Ground",
       2726,
       4,
       580,
       504927,
       {149, 149, 149, 149, 149, 149, 149, 149}},
      {"tiled-examples/rpg/island.tmx", "Fringe", 81, 0, 805, 41483, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"tiled-examples/rpg/island.tmx", "Over", 69, 0, 769, 40929, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"tmxlite/maps/platform.tmx", "Far", 179, 0, 41, 4795, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"tmxlite/maps/platform.tmx", "Middle", 2456, 0, 36, 84412, {36, 0, 0, 0, 0, 0, 0, 0}},
      {"tmxlite/maps/platform.tmx", "Near", 122, 0, 21, 1716, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.layer);
    kv::TMXTiledMap* map = load(c.file);
    ASSERT_NE(map, nullptr);
    kv::TMXLayer* layer = map->layerNamed(c.layer);
    ASSERT_NE(layer, nullptr);
    const kv::Size size = layer->getLayerSize();
    int nonZero = 0, flipped = 0;
    uint32_t maxGid = 0;
    uint64_t sum = 0;
    std::vector<uint32_t> first8;
    // Row by row from the top, the order in which the file lists its cells, so first8 holds
    // columns 0 to 7 of row 0.
    for (int row = 0; row < int(size.height); ++row) {
      for (int column = 0; column < int(size.width); ++column) {
        const uint32_t gid = layer->tileGIDAt(kv::Vec2(float(column), float(row)));
        // A gid must come back ready for a tileset lookup. The flip bits are reported separately
        // by tileFlagsAt, which is read for the same cell below.
        EXPECT_EQ(gid & kv::kTmxFlipMask, 0u);
        if (first8.size() < 8) first8.push_back(gid);
        nonZero += gid != 0;
        flipped += layer->tileFlagsAt(kv::Vec2(float(column), float(row))) != 0;
        maxGid = std::max(maxGid, gid);
        // The 64-bit sum keeps stray high bits visible: two cells with 0x80000000 left in would
        // cancel out in 32 bits.
        sum += gid;
      }
    }
    EXPECT_EQ(nonZero, c.nonZero);
    EXPECT_EQ(flipped, c.flipped);
    EXPECT_EQ(maxGid, c.maxGid);
    EXPECT_EQ(sum, c.sum);
    EXPECT_EQ(first8, c.first8);
  }
}

TEST_F(TmxMapNodeTest, CoordinatesOutsideTheLayerReadAsEmpty) {
  kv::TMXTiledMap* map = load("tiled-examples/rpg/island.tmx");
  ASSERT_NE(map, nullptr);
  kv::TMXLayer* ground = map->layerNamed("Ground");
  ASSERT_NE(ground, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN(),
              inf = std::numeric_limits<float>::infinity();
  // 149 is the first Ground gid in the table of the test above. Being non-zero, it tells a real
  // read apart from the 0 given for cells outside.
  EXPECT_EQ(ground->tileGIDAt(kv::Vec2(0, 0)), 149u);
  EXPECT_EQ(ground->tileGIDAt(kv::Vec2(0.9f, 0.5f)), 149u);  // fractions dropped
  // The grid is 58 x 47, so column 58 and row 47 are the first ones outside. -0.5 has to be
  // refused before its fraction is dropped, or it would read as column 0. NaN fails every ordered
  // comparison, and 3e9 is beyond what an int can hold, so neither may reach the conversion to a
  // cell index.
  for (const kv::Vec2& p : {kv::Vec2(-1, 0), kv::Vec2(0, -1), kv::Vec2(-0.5f, 0), kv::Vec2(58, 0),
                            kv::Vec2(0, 47), kv::Vec2(nan, 0), kv::Vec2(0, nan), kv::Vec2(inf, 0),
                            kv::Vec2(-inf, -inf), kv::Vec2(3e9f, 3e9f)}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(ground->tileGIDAt(p), 0u);
    EXPECT_EQ(ground->tileFlagsAt(p), 0);
  }
}

TEST_F(TmxMapNodeTest, PropertiesOfTheMapLayersAndTiles) {
  kv::TMXTiledMap* outside = load("tiled-examples/orthogonal-outside.tmx");
  kv::TMXTiledMap* sheet = load("rs-tiled/tiled_base64.tmx");
  kv::TMXTiledMap* platform = load("tmxlite/maps/platform.tmx");
  ASSERT_TRUE(outside && sheet && platform);

  ASSERT_NE(outside->propertyNamed("enemyTint"), nullptr);
  EXPECT_EQ(*outside->propertyNamed("enemyTint"), "#ffa33636");
  // An unknown name gives null, not an empty string, so callers can tell an absent property from
  // an empty one.
  EXPECT_EQ(outside->propertyNamed("background"), nullptr);
  EXPECT_EQ(outside->getProperties().size(), 1u);
  // The number comes back as an optional, and an absent property would compare unequal here
  // instead of passing as 0.
  EXPECT_EQ(platform->getProperties().floatValue("test map property"), 12.43f);

  kv::TMXLayer* layer = sheet->layerNamed("Tile Layer 1");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getProperties().intValue("prop1"), 12);
  ASSERT_NE(layer->propertyNamed("prop3"), nullptr);
  // Line breaks inside a property value survive parsing.
  EXPECT_NE(layer->propertyNamed("prop3")->find("Line 2\nLine 3,"), std::string::npos);
  EXPECT_EQ(layer->propertyNamed("top"), nullptr);

  // Tile 1 of the sheet (gid 2) carries a property; flip bits do not hide it.
  for (uint32_t gid : {2u, 2u | 0x80000000u, 2u | 0xE0000000u}) {
    // The flip bits are masked before the lookup: 0xE0000002 becomes gid 2, which is tile 1 when
    // the tileset starts at gid 1.
    const kv::TmxProperties* p = sheet->propertiesForGID(gid);
    ASSERT_NE(p, nullptr) << gid;
    EXPECT_EQ(p->valueOr("a tile property"), "123");
  }
  // Gid 0 is the empty cell, 1 and 3 are the neighbours of the tile with the property, and 84 is
  // the last tile of the 14 x 6 sheet. 0x0FFFFFFF has no flip bit set and lies far past the
  // tileset, so it must find nothing instead of reading out of range.
  for (uint32_t gid : {0u, 1u, 3u, 84u, 0x0FFFFFFFu})
    EXPECT_EQ(sheet->propertiesForGID(gid), nullptr) << gid;
}

// The image key is a path from the resource folder, already resolved against the map's place:
// platform.tmx lies in tmxlite/maps, yet its key begins with tmxlite/images.
TEST_F(TmxMapNodeTest, TheLayerTilesetNamesTheImageKeyAndAMissingImageHasNoTexture) {
  struct Case {
    const char* file;
    const char* layer;
    const char* tileset;
    const char* image;
  };
  const Case cases[] = {
      {"tiled-examples/rpg/island.tmx", "Ground", "beach_tileset",
       "tiled-examples/rpg/beach_tileset.png"},
      {"tiled-examples/orthogonal-outside.tmx", "Fringe", "outdoor",
       "tiled-examples/buch-outdoor.png"},
      {"tmxlite/maps/platform.tmx", "Middle", "platform", "tmxlite/images/tilemap/tileset.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    kv::TMXTiledMap* map = load(c.file);
    ASSERT_NE(map, nullptr);
    kv::TMXLayer* layer = map->layerNamed(c.layer);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTileSet(), nullptr);
    EXPECT_EQ(layer->getTileSet()->name, c.tileset);
    EXPECT_EQ(layer->getTileSet()->imageSource, c.image);
    EXPECT_EQ(layer->getTexture(), nullptr);
    // The error must name the same path as the key, so the log tells which picture to supply.
    EXPECT_TRUE(
        m_missingImages.containsAt(kv::LogLevel::Error, std::string("cannot read ") + c.image));
  }
}

// Object positions are turned from the file's y-down top edge to the y-up bottom edge: y = map
// height - top - height. For "Exit" that is 752 - 208 - 48 = 496.
TEST_F(TmxMapNodeTest, ObjectGroupsGiveOrderedStringDictionariesFromTheBottomLeft) {
  kv::TMXTiledMap* island = load("tiled-examples/rpg/island.tmx");
  kv::TMXTiledMap* outside = load("tiled-examples/orthogonal-outside.tmx");
  ASSERT_TRUE(island && outside);
  EXPECT_EQ(island->objectGroupNamed("no such group"), nullptr);

  kv::TMXObjectGroup* group = island->objectGroupNamed("Objects");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getGroupName(), "Objects");
  const std::vector<kv::TmxProperties>& objects = group->getObjects();
  ASSERT_EQ(objects.size(), 3u);
  // 47 rows of 16 px, 752 in all.
  const float mapHeight = 47 * 16;
  struct Expected {
    const char* name;
    const char* type;
    float x, y, width, height;
  };
  const Expected expected[] = {
      {"Starting Point", "start", 794.667f, mapHeight - 471.667f, 0, 0},
      {"Exit", "exit", 336, mapHeight - 208 - 48, 48, 48},
      {"Resting Spot", "rest", 528, mapHeight - 416 - 16, 48, 16},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(objects[i].valueOr("name"), expected[i].name);
    EXPECT_EQ(objects[i].valueOr("type"), expected[i].type);
    // Compared with a tolerance because the starting point has fractional coordinates that pass
    // through text and float.
    EXPECT_NEAR(*objects[i].floatValue("x"), expected[i].x, 1e-3);
    EXPECT_NEAR(*objects[i].floatValue("y"), expected[i].y, 1e-3);
    EXPECT_NEAR(*objects[i].floatValue("width"), expected[i].width, 1e-3);
    EXPECT_NEAR(*objects[i].floatValue("height"), expected[i].height, 1e-3);
  }
  // The lookup returns a pointer into the group's own list, not a copy.
  EXPECT_EQ(group->objectNamed("Exit"), &objects[1]);
  // Names match by exact case, and "exit" is also this object's type, so the type is not searched.
  EXPECT_EQ(group->objectNamed("exit"), nullptr);

  // Custom properties join the attributes, typed values as text; fractions drop for ints.
  const kv::TmxProperties* maggots = outside->objectGroupNamed("Objects")->objectNamed("maggots");
  ASSERT_NE(maggots, nullptr);
  EXPECT_EQ(maggots->intValue("spawncount"), 5);
  EXPECT_EQ(maggots->valueOr("spawntype"), "maggot");
  // 496 - 74 - 99 = 323 after the fraction is dropped.
  EXPECT_EQ(maggots->intValue("y"), 31 * 16 - 74 - 99);
}

// Layers are ordinary children: they can be reordered among game nodes, removed, and kept alive
// beyond the map.
TEST_F(TmxMapNodeTest, LayersReorderAndLeaveTheMapLikeAnyChild) {
  kv::TMXTiledMap* map = load("tiled-examples/rpg/island.tmx");
  ASSERT_NE(map, nullptr);
  kv::Scene* scene = runScene();
  scene->addChild(map, -1);
  kv::TMXLayer* ground = map->layerNamed("Ground");
  kv::TMXLayer* fringe = map->layerNamed("Fringe");
  kv::TMXLayer* over = map->layerNamed("Over");
  kv::Node* unit = kv::Node::create();
  // Ground has z-order 0 too. Among equals the later child comes after, so the unit is drawn over
  // the ground.
  map->addChild(unit, 0);

  map->reorderChild(over, -1);   // under the units
  map->reorderChild(fringe, 1);  // over them ("top")
  // Sorted by z-order, the children are now over (-1), ground (0), unit (0) and fringe (1).
  ASSERT_EQ(map->getChildren().size(), 4u);
  EXPECT_EQ(map->getChildren()[0], over);
  EXPECT_EQ(map->getChildren()[1], ground);
  EXPECT_EQ(map->getChildren()[2], unit);
  EXPECT_EQ(map->getChildren()[3], fringe);
  EXPECT_EQ(over->getZOrder(), -1);

  // Removing layers as the preview does; a holder keeps a removed layer usable.
  kv::RefPtr<kv::TMXLayer> kept(fringe);
  map->removeChild(fringe, true);
  map->removeChild(ground, true);
  // Lets the pool drain, so layers without another holder can go. From here on `ground` must not
  // be dereferenced, while `fringe` lives through `kept`.
  step(2);
  // Lookup by name follows the child list, so a removed layer is no longer found even while
  // someone still holds it.
  EXPECT_EQ(map->layerNamed("Fringe"), nullptr);
  EXPECT_EQ(map->layerNamed("Ground"), nullptr);
  EXPECT_EQ(map->layerNamed("Over"), over);
  EXPECT_EQ(map->getChildren().size(), 2u);
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(kept->tileGIDAt(kv::Vec2(48, 10)), 554u);
  EXPECT_EQ(kept->getLayerSize(), kv::Size(58, 47));

  // Even with the map gone the layer still has its cells and tilesets, and draws.
  map->removeFromParentAndCleanup(true);
  // Drops the fixture's hold as well, so after the next frame `map`, `over` and `unit` must not be
  // used.
  m_keep.clear();
  step();
  // The layer now hangs directly under the scene, so the draws checked below cannot depend on the
  // map node.
  scene->addChild(kept.get());
  step();
  EXPECT_FALSE(nullRenderer()->draws().empty());
}

// Covers a name with no file, an empty name, a path climbing out of the resource folder, an
// absolute path and a backslash, then files that exist but whose contents are refused.
TEST_F(TmxMapNodeTest, MissingOrRefusedMapsGiveNoNode) {
  LogCapture log;
  for (const char* name : {"no/such/map.tmx", "", "../rs-tiled/tiled_csv.tmx", "/etc/passwd",
                           "rs-tiled/tiled_csv.tmx\\x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kv::TMXTiledMap::create(name), nullptr);
  }
  // Well-formed XML, so the refusal comes from the isometric orientation.
  writeResource(
      "broken.tmx",
      "<map orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"/>");
  EXPECT_EQ(kv::TMXTiledMap::create("broken.tmx"), nullptr);
  // Orthogonal but cut off inside a tag, so here the XML itself is what fails.
  writeResource("cut.tmx", "<map orientation=\"orthogonal\" width=\"2\" height=");
  EXPECT_EQ(kv::TMXTiledMap::create("cut.tmx"), nullptr);
}

}  // namespace
}  // namespace kv::test
