// What a map's layers hand the renderer: one batch per layer and tileset, quads where the cells
// are, texture corners turned by the flip bits, culling to the visible area, placeholders for
// missing art, and the node's colour, opacity, order and edits. Small maps parsed from memory
// with generated tileset images; the null renderer records the draws.

#include <algorithm>
#include <cmath>

#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "TmxNodeTestSupport.h"

namespace kv::test {
namespace {

constexpr int kTile = 8;

class TmxLayerDrawTest : public TmxNodeTest {
 protected:
  void SetUp() override {
    TmxNodeTest::SetUp();
    // 4 × 4 tiles of 8 px, each its own grey level (not drawn here: the quads are what counts).
    writePng("maps/tiles.png", 4 * kTile, 4 * kTile, [](int x, int y) {
      const uint8_t v = uint8_t(16 * ((y / kTile) * 4 + x / kTile));
      return kv::Color4B(v, v, v, 255);
    });
    m_scene = runScene();
  }
  // Builds the map, shows it at the origin and steps one frame.
  kv::TMXTiledMap* show(const std::string& xml) {
    kv::TMXTiledMap* map = mapFromXml(xml);
    if (map) m_scene->addChild(map);
    step();
    return map;
  }
  static kv::TextureId textureOf(const std::string& name) {
    kv::Texture2D* t = kv::TextureCache::getInstance()->textureForKey(name);
    return t ? t->getName() : 0;
  }
  static size_t quadsDrawn() {
    size_t n = 0;
    for (const auto& d : nullRenderer()->draws()) n += d.quads.size();
    return n;
  }
  kv::Scene* m_scene = nullptr;
};

// A filled csv grid of `columns` × `rows` cells of `gid`.
std::string filledCsv(int columns, int rows, int gid) {
  std::string csv;
  for (int i = 0; i < columns * rows; ++i) csv += (i ? "," : "") + std::to_string(gid);
  return csv;
}

struct UV {
  float u, v;
};
UV uvOf(const kv::V3F_C4B_T2F& v) { return {v.u, v.v}; }
bool near(UV a, UV b) { return std::fabs(a.u - b.u) < 1e-5f && std::fabs(a.v - b.v) < 1e-5f; }

TEST_F(TmxLayerDrawTest, ALayerIsOneBatchOfQuadsOnItsCells) {
  // 3 × 2 cells: gid 1 top-left, gid 2 top-right, gid 16 bottom-middle, gid 3 bottom-right.
  ASSERT_NE(show(mapXml(3, 2, kTile, csvLayer("sea", "1,0,2,\n0,16,3"))), nullptr);
  const auto& draws = nullRenderer()->draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].texture, textureOf("maps/tiles.png"));
  EXPECT_EQ(draws[0].blend, kv::BlendFunc::premultiplied());
  EXPECT_EQ(draws[0].program, kv::programId(kv::StandardProgram::PositionTextureColor));
  ASSERT_EQ(draws[0].quads.size(), 4u);

  struct Expected {
    float left, bottom;
    float u0, vTop;  // the tile's top-left texture corner (v runs bottom-up)
  };
  const Expected expected[] = {
      {0, 8, 0, 1},          // gid 1: tile 0
      {16, 8, 0.25f, 1},     // gid 2: tile 1
      {8, 0, 0.75f, 0.25f},  // gid 16: tile 15, the image's bottom-right
      {16, 0, 0.5f, 1},      // gid 3: tile 2
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const kv::Quad& q = draws[0].quads[i];
    const Expected& e = expected[i];
    EXPECT_FLOAT_EQ(q.bl.x, e.left);
    EXPECT_FLOAT_EQ(q.bl.y, e.bottom);
    EXPECT_FLOAT_EQ(q.tr.x, e.left + kTile);
    EXPECT_FLOAT_EQ(q.tr.y, e.bottom + kTile);
    EXPECT_TRUE(near(uvOf(q.tl), {e.u0, e.vTop}));
    EXPECT_TRUE(near(uvOf(q.br), {e.u0 + 0.25f, e.vTop - 0.25f}));
    EXPECT_EQ(q.tl.color, kv::Color4B(255, 255, 255, 255));
  }
}

TEST_F(TmxLayerDrawTest, FlipBitsTurnThePictureAsTheEditorShowsIt) {
  // Which corner of the tile picture shows at each corner of the cell.
  enum Corner { TL, TR, BL, BR };
  const UV source[] = {{0, 1}, {0.25f, 1}, {0, 0.75f}, {0.25f, 0.75f}};
  struct Case {
    const char* what;
    uint32_t flags;
    Corner tl, tr, bl, br;
  };
  const Case cases[] = {
      {"none", 0, TL, TR, BL, BR},
      {"horizontal", 0x80000000u, TR, TL, BR, BL},
      {"vertical", 0x40000000u, BL, BR, TL, TR},
      {"both (half turn)", 0xC0000000u, BR, BL, TR, TL},
      {"diagonal (x/y swap)", 0x20000000u, TL, BL, TR, BR},
      {"diagonal + horizontal (quarter turn clockwise)", 0xA0000000u, BL, TL, BR, TR},
      {"diagonal + vertical (quarter turn anticlockwise)", 0x60000000u, TR, BR, TL, BL},
      {"all three", 0xE0000000u, BR, TR, BL, TL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_scene->removeAllChildren();
    ASSERT_NE(show(mapXml(1, 1, kTile, csvLayer("one", std::to_string(1u | c.flags)))), nullptr);
    ASSERT_EQ(nullRenderer()->draws().size(), 1u);
    ASSERT_EQ(nullRenderer()->draws()[0].quads.size(), 1u);
    const kv::Quad& q = nullRenderer()->draws()[0].quads[0];
    EXPECT_TRUE(near(uvOf(q.tl), source[c.tl]));
    EXPECT_TRUE(near(uvOf(q.tr), source[c.tr]));
    EXPECT_TRUE(near(uvOf(q.bl), source[c.bl]));
    EXPECT_TRUE(near(uvOf(q.br), source[c.br]));
    // The quad itself stays on the cell.
    EXPECT_FLOAT_EQ(q.bl.x, 0);
    EXPECT_FLOAT_EQ(q.tr.y, kTile);
  }
}

TEST_F(TmxLayerDrawTest, EachTilesetOfALayerIsItsOwnBatchAndLayersDrawInChildOrder) {
  writeSolidPng("maps/more.png", 16, 16, kv::Color4B(0, 0, 255, 255));
  const std::string more =
      " <tileset firstgid=\"17\" name=\"more\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
      "columns=\"2\">\n"
      "  <image source=\"more.png\" width=\"16\" height=\"16\"/>\n </tileset>\n";
  kv::TMXTiledMap* map = show(
      mapXml(2, 2, kTile, csvLayer("mixed", "1,17,\n18,2") + csvLayer("upper", "20,0,0,0"), more));
  ASSERT_NE(map, nullptr);
  const kv::TextureId tiles = textureOf("maps/tiles.png"), moreId = textureOf("maps/more.png");
  auto textures = [] {
    std::vector<std::pair<kv::TextureId, size_t>> t;
    for (const auto& d : nullRenderer()->draws()) t.emplace_back(d.texture, d.quads.size());
    return t;
  };
  using Draws = std::vector<std::pair<kv::TextureId, size_t>>;
  // "mixed": its two tiles of each set; then "upper" joins the batch of the same texture.
  EXPECT_EQ(textures(), (Draws{{tiles, 2}, {moreId, 3}}));
  EXPECT_EQ(map->layerNamed("mixed")->getTileSet()->name, "tiles");
  EXPECT_EQ(map->layerNamed("upper")->getTileSet()->name, "more");
  EXPECT_EQ(map->layerNamed("upper")->getTexture()->getName(), moreId);

  map->reorderChild(map->layerNamed("mixed"), 1);
  step();
  EXPECT_EQ(textures(), (Draws{{moreId, 1}, {tiles, 2}, {moreId, 2}}));
  map->removeChild(map->layerNamed("mixed"), true);
  step();
  EXPECT_EQ(textures(), (Draws{{moreId, 1}}));
}

TEST_F(TmxLayerDrawTest, OnlyCellsInTheVisibleAreaAreDrawn) {
  // 100 × 100 cells of 8 px on a 480 × 320 screen: 60 × 40 cells show.
  kv::TMXTiledMap* map = show(mapXml(100, 100, kTile, csvLayer("big", filledCsv(100, 100, 1))));
  ASSERT_NE(map, nullptr);
  // Every cell on screen is drawn; a few past the edges may be.
  const kv::Rect screen(0, 0, 480, 320);
  auto coveredCells = [&screen] {
    int covered = 0;
    for (const auto& d : nullRenderer()->draws()) {
      for (const kv::Quad& q : d.quads) {
        const float cx = (q.bl.x + q.tr.x + q.tl.x + q.br.x) / 4,
                    cy = (q.bl.y + q.tr.y + q.tl.y + q.br.y) / 4;
        covered += screen.containsPoint(kv::Vec2(cx, cy));
      }
    }
    return covered;
  };
  // The same count from the map's own transform, cell by cell.
  auto cellsOnScreen = [&screen, map] {
    const kv::AffineTransform toWorld = map->nodeToWorldTransform();
    int n = 0;
    for (int row = 0; row < 100; ++row) {
      for (int column = 0; column < 100; ++column) {
        n += screen.containsPoint(toWorld.apply(kv::Vec2(column * 8 + 4.0f, row * 8 + 4.0f)));
      }
    }
    return n;
  };
  struct Case {
    const char* what;
    kv::Vec2 position;
    float scale, rotation;
    int onScreen;  // cells whose centre is on screen
  };
  const Case cases[] = {
      {"at the origin", {0, 0}, 1, 0, 60 * 40},
      {"moved into the map's middle", {-200, -304}, 1, 0, 60 * 40},
      {"zoomed in", {0, 0}, 4, 0, 15 * 10},
      {"zoomed out: the whole map", {0, 0}, 0.25f, 0, 100 * 100},
      {"turned a little", {240, -300}, 1, 30, -1},
      {"turned and zoomed out", {240, 160}, 0.5f, 135, -1},
      {"a quarter turn", {240, 160}, 1, 90, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->setPosition(c.position);
    map->setScale(c.scale);
    map->setRotation(c.rotation);
    step();
    const int onScreen = c.onScreen >= 0 ? c.onScreen : cellsOnScreen();
    ASSERT_GT(onScreen, 0);
    const size_t drawn = quadsDrawn();
    EXPECT_EQ(coveredCells(), onScreen);
    EXPECT_GE(drawn, size_t(onScreen));
    if (c.rotation == 0) {
      EXPECT_LE(drawn, size_t(onScreen) + 4 * 110);  // a rim of cells past each edge at most
    } else {
      EXPECT_LT(drawn, 100u * 100u);  // a turned map is still culled (to the bounds of the view)
    }
  }
  map->setRotation(0);
  map->setPosition(-2000, 0);  // right off the screen
  map->setScale(1);
  step();
  EXPECT_EQ(quadsDrawn(), 0u);
  map->setScale(0);  // squashed flat
  map->setPosition(0, 0);
  step();
  EXPECT_EQ(quadsDrawn(), 0u);
}

TEST_F(TmxLayerDrawTest, CullingFollowsTheRenderTargetBeingDrawnTo) {
  kv::TMXTiledMap* map = show(mapXml(100, 100, kTile, csvLayer("big", filledCsv(100, 100, 1))));
  ASSERT_NE(map, nullptr);
  m_scene->removeChild(map, false);
  kv::RefPtr<kv::TMXTiledMap> keep(map);
  // A 800 × 800 target (larger than the 480 × 320 screen) holds the whole map.
  kv::NullRenderer* renderer = nullRenderer();
  kv::TextureId texture = 0;
  const kv::RenderTargetId target = renderer->createRenderTarget(800, 800, &texture);
  kv::Viewport screen;
  screen.designSize = kv::Size(480, 320);
  screen.targetPixels = kv::Size(480, 320);
  kv::Viewport big;
  big.designSize = kv::Size(800, 800);
  big.targetPixels = kv::Size(800, 800);
  renderer->beginFrame(screen);
  renderer->pushRenderTarget(target, big, nullptr);
  map->visit(*renderer);
  renderer->popRenderTarget();
  renderer->endFrame();
  EXPECT_EQ(quadsDrawn(), 100u * 100u);
  renderer->deleteRenderTarget(target);
}

TEST_F(TmxLayerDrawTest, MissingArtDrawsPlaceholderTiles) {
  LogCapture log;
  // No image file at all.
  const std::string missing =
      "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"2\" height=\"1\" "
      "tilewidth=\"8\" tileheight=\"8\">"
      "<tileset firstgid=\"1\" name=\"gone\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
      "columns=\"2\">"
      "<image source=\"gone.png\" width=\"16\" height=\"16\"/></tileset>" +
      csvLayer("l", "1,2") + "</map>";
  kv::TMXTiledMap* map = show(missing);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(log.contains("tileset 'gone' has no usable image"));
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  const auto& draw = nullRenderer()->draws()[0];
  EXPECT_EQ(draw.texture, 0u);
  EXPECT_EQ(draw.program, kv::programId(kv::StandardProgram::PositionColor));
  ASSERT_EQ(draw.quads.size(), 2u);
  // Magenta, alternating shades so the grid shows.
  EXPECT_EQ(draw.quads[0].tl.color, kv::Color4B(255, 0, 255, 255));
  EXPECT_EQ(draw.quads[1].tl.color, kv::Color4B(128, 0, 128, 255));
  EXPECT_EQ(map->layerNamed("l")->getTexture(), nullptr);

  // An image smaller than the tileset says: the tiles past its end are placeholders.
  m_scene->removeAllChildren();
  writeSolidPng("maps/small.png", 16, 8, kv::Color4B(0, 255, 0, 255));  // 2 × 1 tiles
  const std::string small =
      "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"3\" height=\"1\" "
      "tilewidth=\"8\" tileheight=\"8\">"
      "<tileset firstgid=\"1\" name=\"small\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
      "columns=\"2\">"
      "<image source=\"small.png\" width=\"16\" height=\"16\"/></tileset>" +
      csvLayer("l", "1,4,2") + "</map>";
  ASSERT_NE(show(small), nullptr);
  ASSERT_EQ(nullRenderer()->draws().size(), 2u);
  EXPECT_EQ(nullRenderer()->draws()[0].texture, textureOf("maps/small.png"));
  EXPECT_EQ(nullRenderer()->draws()[0].quads.size(), 2u);
  EXPECT_EQ(nullRenderer()->draws()[1].texture, 0u);
  EXPECT_EQ(nullRenderer()->draws()[1].quads.size(), 1u);
  step(3);
  EXPECT_EQ(log.count("past the end of tileset 'small'"), 1u);  // once, not every frame
}

TEST_F(TmxLayerDrawTest, FileOpacityVisibilityAndNodeColourReachTheVertices) {
  kv::TMXTiledMap* map = show(
      mapXml(1, 1, kTile,
             csvLayer("half", "1", "opacity=\"0.5\"") + csvLayer("hidden", "2", "visible=\"0\"")));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->layerNamed("half")->getOpacity(), 128);
  EXPECT_FALSE(map->layerNamed("hidden")->isVisible());
  ASSERT_EQ(quadsDrawn(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].quads[0].tl.color,
            kv::Color4B(128, 128, 128, 128));  // premultiplied

  map->layerNamed("half")->setOpacity(255);
  map->layerNamed("half")->setColor(kv::Color3B(255, 0, 0));
  map->layerNamed("hidden")->setVisible(true);
  step();
  ASSERT_EQ(quadsDrawn(), 2u);
  EXPECT_EQ(nullRenderer()->draws()[0].quads[0].tl.color, kv::Color4B(255, 0, 0, 255));
  EXPECT_EQ(nullRenderer()->draws()[0].quads[1].tl.color, kv::Color4B(255, 255, 255, 255));
}

TEST_F(TmxLayerDrawTest, LayerOffsetsTileOffsetsAndTilesLargerThanTheGrid) {
  writeSolidPng("maps/big.png", 32, 16, kv::Color4B(0, 0, 255, 255));  // 2 tiles of 16 × 16
  const std::string big =
      " <tileset firstgid=\"17\" name=\"big\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"2\" "
      "columns=\"2\">\n"
      "  <tileoffset x=\"2\" y=\"4\"/>\n  <image source=\"big.png\" width=\"32\" height=\"16\"/>\n "
      "</tileset>\n";
  // 2 × 2 grid of 8 px: a 16 px tile at column 0, row 1 (bottom-left cell).
  kv::TMXTiledMap* map =
      show(mapXml(2, 2, kTile, csvLayer("l", "0,0,\n17,0", "offsetx=\"5\" offsety=\"3\""), big));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->layerNamed("l")->getPosition(), kv::Vec2(5, -3));  // y down in the file
  ASSERT_EQ(quadsDrawn(), 1u);
  const kv::Quad& q = nullRenderer()->draws()[0].quads[0];
  // Cell bottom-left (0, 0), moved by the tile offset (2 right, 4 down) and the layer offset.
  EXPECT_FLOAT_EQ(q.bl.x, 5 + 2);
  EXPECT_FLOAT_EQ(q.bl.y, -3 - 4);
  EXPECT_FLOAT_EQ(q.tr.x, 5 + 2 + 16);
  EXPECT_FLOAT_EQ(q.tr.y, -3 - 4 + 16);
}

TEST_F(TmxLayerDrawTest, TheDiagonalFlipStandsATileThatIsNotSquareOnItsSide) {
  writeSolidPng("maps/wide.png", 16, 8, kv::Color4B(0, 0, 255, 255));  // one 16 × 8 tile
  const std::string wide =
      " <tileset firstgid=\"17\" name=\"wide\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"1\" "
      "columns=\"1\">\n"
      "  <image source=\"wide.png\" width=\"16\" height=\"8\"/>\n </tileset>\n";
  // Bottom-left cell: plain, then turned a quarter clockwise (diagonal + horizontal).
  ASSERT_NE(show(mapXml(2, 2, kTile,
                        csvLayer("plain", "0,0,\n17,0") + csvLayer("turned", "0,0,\n2684354577,0"),
                        wide)),
            nullptr);
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  ASSERT_EQ(nullRenderer()->draws()[0].quads.size(), 2u);
  const kv::Quad& plain = nullRenderer()->draws()[0].quads[0];
  const kv::Quad& turned = nullRenderer()->draws()[0].quads[1];
  EXPECT_EQ(kv::Vec2(plain.bl.x, plain.bl.y), kv::Vec2(0, 0));
  EXPECT_EQ(kv::Vec2(plain.tr.x, plain.tr.y), kv::Vec2(16, 8));
  EXPECT_EQ(kv::Vec2(turned.bl.x, turned.bl.y), kv::Vec2(0, 0));
  EXPECT_EQ(kv::Vec2(turned.tr.x, turned.tr.y), kv::Vec2(8, 16));
  // Turned clockwise: the picture's bottom-left corner is at the top-left.
  EXPECT_TRUE(near(uvOf(turned.tl), {0, 0}));
  EXPECT_TRUE(near(uvOf(turned.tr), {0, 1}));
}

TEST_F(TmxLayerDrawTest, SetTileGIDAndRemoveTileAtEditTheCells) {
  writeSolidPng("maps/more.png", 16, 16, kv::Color4B(0, 0, 255, 255));
  const std::string more =
      " <tileset firstgid=\"17\" name=\"more\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
      "columns=\"2\">\n"
      "  <image source=\"more.png\" width=\"16\" height=\"16\"/>\n </tileset>\n";
  kv::TMXTiledMap* map = show(mapXml(2, 1, kTile, csvLayer("l", "1,0"), more));
  ASSERT_NE(map, nullptr);
  kv::TMXLayer* layer = map->layerNamed("l");

  layer->setTileGID(18u | 0x80000000u, kv::Vec2(1, 0));  // a tileset this layer had not used
  EXPECT_EQ(layer->tileGIDAt(kv::Vec2(1, 0)), 18u);
  EXPECT_EQ(layer->tileFlagsAt(kv::Vec2(1, 0)), kv::kTmxFlipHorizontal);
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 2u);
  const kv::Quad& q = nullRenderer()->draws()[1].quads[0];
  EXPECT_EQ(nullRenderer()->draws()[1].texture, textureOf("maps/more.png"));
  EXPECT_GT(q.tl.u, q.tr.u);  // flipped left-right

  layer->removeTileAt(kv::Vec2(0, 0));
  EXPECT_EQ(layer->tileGIDAt(kv::Vec2(0, 0)), 0u);
  step();
  EXPECT_EQ(quadsDrawn(), 1u);

  LogCapture log;
  layer->setTileGID(1, kv::Vec2(2, 0));  // outside
  layer->setTileGID(1, kv::Vec2(-1, 0));
  layer->setTileGID(1, kv::Vec2(std::nanf(""), 0));
  EXPECT_EQ(log.count("outside the layer"), 3u);
  EXPECT_EQ(quadsDrawn(), 1u);

  // A gid past the end of the last tileset belongs to it (largest first gid at or below it) and
  // draws as a placeholder, as such a cell from the file does.
  layer->setTileGID(99, kv::Vec2(0, 0));
  EXPECT_EQ(layer->tileGIDAt(kv::Vec2(0, 0)), 99u);
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 2u);
  EXPECT_EQ(nullRenderer()->draws()[1].texture, 0u);

  // Below the first tileset: no tileset holds it.
  m_scene->removeAllChildren();
  const std::string late =
      "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"1\" height=\"1\" "
      "tilewidth=\"8\" tileheight=\"8\">"
      "<tileset firstgid=\"10\" name=\"late\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"16\" "
      "columns=\"4\">"
      "<image source=\"tiles.png\" width=\"32\" height=\"32\"/></tileset>" +
      csvLayer("l", "10") + "</map>";
  kv::TMXTiledMap* lateMap = show(late);
  ASSERT_NE(lateMap, nullptr);
  lateMap->layerNamed("l")->setTileGID(3, kv::Vec2(0, 0));
  EXPECT_EQ(log.count("gid 3 is in no tileset"), 1u);
  EXPECT_EQ(lateMap->layerNamed("l")->tileGIDAt(kv::Vec2(0, 0)), 10u);
}

TEST_F(TmxLayerDrawTest, AContentScaleFactorTurnsPixelsIntoPoints) {
  director()->setContentScaleFactor(2);
  kv::TMXTiledMap* map = show(mapXml(3, 2, kTile, csvLayer("l", "0,0,0,\n0,0,1", "offsetx=\"4\"")));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getTileSize(), kv::Size(8, 8));  // pixels, as the file says
  EXPECT_EQ(map->getContentSize(), kv::Size(12, 8));
  EXPECT_EQ(map->layerNamed("l")->getPosition(), kv::Vec2(2, 0));
  EXPECT_EQ(map->layerNamed("l")->positionAt(kv::Vec2(2, 1)), kv::Vec2(8, 0));
  ASSERT_EQ(quadsDrawn(), 1u);
  const kv::Quad& q = nullRenderer()->draws()[0].quads[0];
  EXPECT_FLOAT_EQ(q.bl.x, 2 + 8);
  EXPECT_FLOAT_EQ(q.tr.x, 2 + 12);
  EXPECT_FLOAT_EQ(q.tr.y, 4);
  EXPECT_TRUE(near(uvOf(q.tl), {0, 1}));
  EXPECT_TRUE(near(uvOf(q.br), {0.25f, 0.75f}));
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST_F(TmxLayerDrawTest, MapsBuiltInCodeAreCheckedBeforeUse) {
  kv::TmxMap good;
  good.name = "code";
  good.width = 2, good.height = 2, good.tileWidth = 8, good.tileHeight = 8;
  kv::TmxTileset tiles;
  tiles.firstGid = 1, tiles.name = "tiles", tiles.tileWidth = 8, tiles.tileHeight = 8;
  tiles.imageSource = "maps/tiles.png";
  good.tilesets.push_back(tiles);
  kv::TmxTileLayer layer;
  layer.name = "l";
  layer.width = 2, layer.height = 2;
  layer.gids = {1, 0, 0, 2};
  layer.flips = {0, 0, 0, 0};
  good.layers.push_back(layer);
  kv::TMXTiledMap* built = kv::TMXTiledMap::createWithMap(good);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->layerNamed("l")->tileGIDAt(kv::Vec2(1, 1)), 2u);

  struct Case {
    const char* what;
    void (*damage)(kv::TmxMap&);
  };
  const Case cases[] = {
      {"too few cells", [](kv::TmxMap& m) { m.layers[0].gids.pop_back(); }},
      {"too few flip entries", [](kv::TmxMap& m) { m.layers[0].flips.clear(); }},
      {"layer of another size", [](kv::TmxMap& m) { m.layers[0].width = 1; }},
      {"zero tile width in a tileset", [](kv::TmxMap& m) { m.tilesets[0].tileWidth = 0; }},
      {"negative spacing", [](kv::TmxMap& m) { m.tilesets[0].spacing = -8; }},
      {"zero grid tile height", [](kv::TmxMap& m) { m.tileHeight = 0; }},
      {"no columns at all",
       [](kv::TmxMap& m) {
         m.width = 0, m.layers[0].width = 0, m.layers[0].gids.clear(), m.layers[0].flips.clear();
       }},
      {"a tile offset that is not a number",
       [](kv::TmxMap& m) { m.tilesets[0].tileOffset.x = std::nanf(""); }},
      {"a huge margin", [](kv::TmxMap& m) { m.tilesets[0].margin = 1 << 30; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    kv::TmxMap damaged = good;
    c.damage(damaged);
    EXPECT_EQ(kv::TMXTiledMap::createWithMap(damaged), nullptr);
    EXPECT_TRUE(log.contains("TMX layer 'l'"));
  }
}

}  // namespace
}  // namespace kv::test
