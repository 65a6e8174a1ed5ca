// Our drawing of the third-party maps and of the game's battle maps against the Tiled editor's
// own renderer, tmxrasterizer (Debian package "tiled"). The third-party maps' tileset images are
// not part of the material, so each of their tests generates stand-ins of the listed sizes (see
// standInPixel), in which a wrong tile, a flip or a turn shows; the map and its .tsx are copied
// next to them in the test's scratch folder. One more map of our own (ownMapXml) covers what the
// third-party maps leave out. The battle maps come from the packaged tree with the tileset
// pictures the build draws. tmxrasterizer draws the tile layers to a PNG, and our map node draws
// the same map through the GLES2 renderer (SDL's offscreen driver on Mesa), a screen at a time.
// Skips, saying why, without tmxrasterizer, an OpenGL ES context or the material.
//
// Tolerance: a pixel differs when a colour channel (over black) is off by more than 8 (colour
// rounding); at most 64 pixels of the whole map may differ. That is a quarter of the smallest
// tile here (16 × 16), so a single wrong, misplaced or wrongly turned tile fails, while a few
// pixels of rasterisation difference would not. (The two agree exactly today.)

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "Assets/Image.h"
#include "Core/Director.h"
#include "GLContext.h"
#include "Platform/GLES2Renderer.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "TmxNodeTestSupport.h"

namespace kv::test {
namespace {

constexpr int kScreen = 1024;
constexpr int kChannelTolerance = 8;
constexpr size_t kDifferingPixelsAllowed = 64;

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The stand-in picture of tile `index` (x, y inside the tile, y down): its own colour, shaded
// left to right in red and top to bottom in green so that every flip and turn moves most pixels,
// with a black block in the top-left corner and a white bar along the top edge. Colours stay
// clear of magenta (a tileset's transparent colour).
kv::Color4B standInPixel(int index, int x, int y, int tileW, int tileH) {
  if (x < tileW / 4 && y < tileH / 4) return kv::Color4B(0, 0, 0, 255);
  if (y < tileH / 8 && x >= tileW / 4 && x < 3 * tileW / 4) return kv::Color4B(255, 255, 255, 255);
  return kv::Color4B(uint8_t(40 + (index * 97) % 160 + 48 * x / tileW),
                     uint8_t(40 + (index * 57 + 80) % 160 + 48 * y / tileH),
                     uint8_t(40 + (index * 31 + 20) % 160), 255);
}

struct TilesetImage {
  std::string name;  // under the resource folder, as the map resolves it
  int width, height, tile;
  int margin = 0, spacing = 0;
  int tileHeight = 0;  // 0: square tiles
};

struct MapCase {
  const char* file;
  std::vector<std::string> layers;  // the tile layers both sides draw
  std::vector<TilesetImage> images;
  float scale = 1;
  std::string xml =
      {};  // a map of our own, written to `file` first; empty for the third-party maps
};

// A map of our own for what the third-party maps leave out: a tileset with a margin and spacing,
// all eight flip combinations, tiles twice the grid size with a tile offset, tiles that are not
// square under the diagonal flip, and a half-opaque layer moved by a layer offset over an opaque
// one.
std::string ownMapXml() {
  const uint32_t flips[8] = {0,           0x80000000u, 0x40000000u, 0xC0000000u,
                             0x20000000u, 0xA0000000u, 0x60000000u, 0xE0000000u};
  std::string ground, big;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 12; ++column) {
      const uint32_t gid =
          row == 0 ? uint32_t(1 + column % 8) | flips[column % 8]
                   : uint32_t(1 + (column * 3 + row * 5) % 16) | flips[(column + row) % 8];
      ground += std::to_string(gid) + (row == 7 && column == 11 ? "" : ",");
      uint32_t b = 0;
      if ((column == 1 || column == 2) && row == 2) b = 17 + column - 1;
      if (column == 5 && row == 4) b = 19 | 0x60000000u;
      if (column == 8 && row == 6) b = 20 | 0xE0000000u;
      if (column == 10 && row == 1) b = 18 | 0x80000000u;
      if (column == 3 && row == 6) b = 21 | 0x20000000u;
      if (column == 1 && row == 5) b = 22 | 0xA0000000u;
      if (column == 9 && row == 3) b = 21 | 0x60000000u;
      if (column == 6 && row == 1) b = 22 | 0xE0000000u;
      big += std::to_string(b) + (row == 7 && column == 11 ? "" : ",");
    }
    ground += "\n", big += "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"12\" "
         "height=\"8\" "
         "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
         " <tileset firstgid=\"1\" name=\"gutters\" tilewidth=\"16\" tileheight=\"16\" "
         "spacing=\"1\" margin=\"2\" "
         "tilecount=\"16\" columns=\"4\">\n  <image source=\"gutters.png\" width=\"71\" "
         "height=\"71\"/>\n </tileset>\n"
         " <tileset firstgid=\"17\" name=\"big\" tilewidth=\"32\" tileheight=\"32\" "
         "tilecount=\"4\" columns=\"2\">\n"
         "  <tileoffset x=\"4\" y=\"-6\"/>\n  <image source=\"big.png\" width=\"64\" "
         "height=\"64\"/>\n </tileset>\n"
         " <tileset firstgid=\"21\" name=\"wide\" tilewidth=\"32\" tileheight=\"16\" "
         "tilecount=\"2\" columns=\"1\">\n"
         "  <image source=\"wide.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
         " <layer id=\"1\" name=\"ground\" width=\"12\" height=\"8\">\n  <data "
         "encoding=\"csv\">\n" +
         ground +
         "</data>\n </layer>\n"
         " <layer id=\"2\" name=\"big\" width=\"12\" height=\"8\" opacity=\"0.6\" offsetx=\"3\" "
         "offsety=\"5\">\n"
         "  <data encoding=\"csv\">\n" +
         big + "</data>\n </layer>\n</map>\n";
}

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.file; }

// A real OpenGL ES context with the GLES2 renderer as the director's, on a kScreen square.
class TmxGLTest : public TmxNodeTest {
 protected:
  void SetUp() override {
    TmxNodeTest::SetUp();
    std::string whyNot;
    m_gl = kv::test::GLContext::create(kScreen, kScreen, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    m_gl->renderer()->setClearColor(kv::Color4F(0, 0, 0, 0));
  }
  void TearDown() override {
    TmxNodeTest::TearDown();  // textures go while the renderer and context live
    m_gl.reset();
  }
  // Steps a frame and reads the screen back (rows top-down).
  kv::RefPtr<kv::Image> shoot() {
    step();
    return m_gl->screenshot();
  }
  static kv::Color4B pixelAt(const kv::Image& image, int x, int y) {
    const uint8_t* p = &image.getData()[(size_t(y) * image.getWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<kv::test::GLContext> m_gl;
};

// Both pictures as colour over black, so "transparent" reads the same whatever colour it carries:
// the PNG has straight alpha; the frame read back holds premultiplied colour already (the
// renderer blends premultiplied), so its channels are taken as they are.
int straightOverBlack(const uint8_t* p, int c) { return p[c] * p[3] / 255; }

// tmxrasterizer beside the GL context: its picture of a map, and our map node's drawing of the
// same map compared with it.
class EditorComparisonTest : public TmxGLTest {
 protected:
  void SetUp() override {
    TmxGLTest::SetUp();
    if (IsSkipped()) return;
    m_rasterizer = findProgram("tmxrasterizer");
    if (m_rasterizer.empty())
      GTEST_SKIP() << "tmxrasterizer is not installed (Debian package 'tiled')";
  }

  // tmxrasterizer's picture of `file` (under the resource folder) at `scale`, drawn sharp, with
  // `layerOptions` (--show-layer / --hide-layer ...); empty (and a failure) when it does not run.
  kv::RefPtr<kv::Image> rasterize(const std::string& file, const std::string& layerOptions,
                                  float scale) const {
    const std::string out = "rasterized.png";
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + m_dir + "' '" +
                                m_rasterizer + "' --no-smoothing --scale " + std::to_string(scale) +
                                layerOptions + " '" + m_resources + file + "' '" + m_resources +
                                out + "' >'" + m_dir + "rasterizer.log' 2>&1";
    const int status = std::system(command.c_str());
    kv::RefPtr<kv::Image> image(new kv::Image);
    image->release();
    std::ifstream logFile(m_dir + "rasterizer.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)),
                          std::istreambuf_iterator<char>());
    EXPECT_TRUE(status == 0 && image->initWithImageFile(out))
        << "tmxrasterizer gave no image (status " << status << "): " << command << "\n"
        << log;
    return image;
  }

  // Draws `map` (in the running scene, at `scale`) a screen at a time with the reference's
  // top-left corner at the screen's, and expects at most kDifferingPixelsAllowed pixels to differ
  // from `reference` by more than kChannelTolerance. The first differing screen of each map is
  // saved under build/render-failures/<stem>-ours.png beside the reference.
  void expectSameDrawing(kv::TMXTiledMap* map, const kv::Image& reference, float scale,
                         const std::string& stem) {
    const int width = reference.getWidth(), height = reference.getHeight();
    const float mapHeight = map->getContentSize().height * scale;
    size_t differing = 0, drawnReference = 0, drawnOurs = 0;
    int worst = 0;
    bool savedFailure = false;
    for (int top = 0; top < height; top += kScreen) {
      for (int left = 0; left < width; left += kScreen) {
        // The map's point (left, top) from its top-left corner at the screen's top-left corner.
        map->setPosition(float(-left), kScreen - mapHeight + float(top));
        kv::RefPtr<kv::Image> shot = shoot();
        ASSERT_TRUE(shot && shot->getWidth() == kScreen);
        size_t chunkDiffering = 0;
        for (int y = 0; y < std::min(kScreen, height - top); ++y) {
          for (int x = 0; x < std::min(kScreen, width - left); ++x) {
            const uint8_t* ours = &shot->getData()[(size_t(y) * kScreen + x) * 4];
            const uint8_t* theirs = &reference.getData()[(size_t(top + y) * width + left + x) * 4];
            int d = 0;
            for (int ch = 0; ch < 3; ++ch)
              d = std::max(d, std::abs(ours[ch] - straightOverBlack(theirs, ch)));
            worst = std::max(worst, d);
            chunkDiffering += d > kChannelTolerance;
            drawnReference += theirs[3] > 0;
            drawnOurs += ours[3] > 0 && (ours[0] | ours[1] | ours[2]);
          }
        }
        differing += chunkDiffering;
        if (chunkDiffering > 0 && !savedFailure) {
          savedFailure = true;
          const std::string dir = std::string(KV_BINARY_DIR) + "/render-failures/";
          std::filesystem::create_directories(dir);
          shot->saveToFile(dir + stem + "-ours.png");
          reference.saveToFile(dir + stem + "-tmxrasterizer.png");
          std::printf(
              "first differing screen at map pixel (%d, %d): %s%s-ours.png vs "
              "%s%s-tmxrasterizer.png\n",
              left, top, dir.c_str(), stem.c_str(), dir.c_str(), stem.c_str());
        }
      }
    }
    std::printf("%s: %zu of %zu pixels differ by more than %d (worst %d)\n", stem.c_str(),
                differing, size_t(width) * height, kChannelTolerance, worst);
    EXPECT_GT(drawnReference, 0u) << "tmxrasterizer drew nothing";
    EXPECT_GT(drawnOurs, 0u) << "our map drew nothing";
    EXPECT_LE(differing, kDifferingPixelsAllowed)
        << differing << " of " << size_t(width) * height << " pixels differ by more than "
        << kChannelTolerance << " (worst " << worst << ")";
  }

  std::string m_rasterizer;
};

class TmxRasterizerTest : public EditorComparisonTest, public testing::WithParamInterface<MapCase> {
 protected:
  void SetUp() override {
    EditorComparisonTest::SetUp();
    if (IsSkipped()) return;
    if (GetParam().xml.empty() && !copyTestdataMaps()) {
      GTEST_SKIP() << "third-party maps not found under " << KV_TESTDATA_DIR << "/tmx";
    }
  }

  // Margins and the spacing between tiles are bright green, so a tile read one pixel off shows.
  void writeStandIn(const TilesetImage& image) const {
    const int tileW = image.tile, tileH = image.tileHeight ? image.tileHeight : image.tile;
    const int pitchX = tileW + image.spacing, pitchY = tileH + image.spacing;
    const int columns = (image.width - 2 * image.margin + image.spacing) / pitchX;
    const int rows = (image.height - 2 * image.margin + image.spacing) / pitchY;
    writePng(image.name, image.width, image.height, [&](int x, int y) {
      const int ix = x - image.margin, iy = y - image.margin;
      if (ix < 0 || iy < 0 || ix / pitchX >= columns || iy / pitchY >= rows ||
          ix % pitchX >= tileW || iy % pitchY >= tileH) {
        return kv::Color4B(0, 255, 0, 255);
      }
      return standInPixel((iy / pitchY) * columns + ix / pitchX, ix % pitchX, iy % pitchY, tileW,
                          tileH);
    });
  }

  // Both sides draw only the tile layers; tmxrasterizer also sizes its picture to take in every
  // object group and image layer (with their offsets), shown or not, so the copy loses them.
  void keepOnlyTileLayers(const std::string& file) const {
    const std::string path = m_resources + file;
    std::ifstream in(path);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    static const std::regex others(
        R"(<(objectgroup|imagelayer)\b[^>]*/>|<(objectgroup|imagelayer)\b[\s\S]*?</\2>)");
    xml = std::regex_replace(xml, others, "");
    std::filesystem::remove(path);  // the copy may be read-only
    std::ofstream(path) << xml;
  }

  // tmxrasterizer's picture of the case's layers.
  kv::RefPtr<kv::Image> rasterize(const MapCase& c) const {
    std::string layers;
    for (const std::string& layer : c.layers) layers += " --show-layer '" + layer + "'";
    return EditorComparisonTest::rasterize(c.file, layers, c.scale);
  }
};

TEST_P(TmxRasterizerTest, OurDrawingMatchesTheEditorsWithinTolerance) {
  const MapCase& c = GetParam();
  for (const TilesetImage& image : c.images) writeStandIn(image);
  if (c.xml.empty()) {
    keepOnlyTileLayers(c.file);
  } else {
    writeResource(c.file, c.xml);
  }
  kv::RefPtr<kv::Image> reference = rasterize(c);
  ASSERT_FALSE(reference->isEmpty());

  kv::Scene* scene = runScene();
  kv::TMXTiledMap* map = kv::TMXTiledMap::create(c.file);
  ASSERT_NE(map, nullptr);
  scene->addChild(map);
  for (kv::Node* child : std::vector<kv::Node*>(map->getChildren())) {
    auto* layer = dynamic_cast<kv::TMXLayer*>(child);
    if (layer &&
        std::find(c.layers.begin(), c.layers.end(), layer->getLayerName()) == c.layers.end()) {
      map->removeChild(layer, true);
    }
  }
  // Sharp sampling on both sides (--no-smoothing). A tileset only tile objects use is not loaded.
  for (const TilesetImage& image : c.images) {
    if (kv::Texture2D* texture = kv::TextureCache::getInstance()->textureForKey(image.name))
      texture->setAliasTexParameters();
  }
  map->setScale(c.scale);
  // tmxrasterizer's picture starts at the map's top-left corner and takes in the layer offsets.
  const int width = reference->getWidth(), height = reference->getHeight();
  const float mapHeight = map->getContentSize().height * c.scale;
  EXPECT_GE(width + 1, map->getContentSize().width * c.scale);
  EXPECT_GE(height + 1, mapHeight);
  if (c.xml.empty()) {  // no layer offsets on the third-party maps
    EXPECT_NEAR(width, map->getContentSize().width * c.scale, 1);
    EXPECT_NEAR(height, mapHeight, 1);
  }

  expectSameDrawing(map, *reference, c.scale, std::filesystem::path(c.file).stem().string());
}

TEST_F(TmxGLTest, MissingTilesetImagesShowAsMagentaPlaceholderTiles) {
  LogCapture log;
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"3\" height=\"1\" "
      "tilewidth=\"32\" tileheight=\"32\">"
      "<tileset firstgid=\"1\" name=\"gone\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" "
      "columns=\"2\">"
      "<image source=\"gone.png\" width=\"64\" height=\"64\"/></tileset>" +
      csvLayer("l", "1,2,0") + "</map>";
  kv::Scene* scene = runScene();
  kv::TMXTiledMap* map = mapFromXml(xml);
  ASSERT_NE(map, nullptr);
  scene->addChild(map);
  kv::RefPtr<kv::Image> shot = shoot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(log.contains("draw as placeholders"));
  // The screen's bottom 32 pixels: a light cell, a dark one, then nothing.
  const int y = kScreen - 16;
  EXPECT_EQ(pixelAt(*shot, 16, y), kv::Color4B(255, 0, 255, 255));
  EXPECT_EQ(pixelAt(*shot, 48, y), kv::Color4B(128, 0, 128, 255));
  const kv::Color4B empty = pixelAt(*shot, 80, y);
  EXPECT_EQ(empty.r | empty.g | empty.b, 0);
}

const TilesetImage kSheet{"rs-tiled/tilesheet.png", 448, 192, 32};

INSTANTIATE_TEST_SUITE_P(
    FixtureMaps, TmxRasterizerTest,
    testing::Values(MapCase{"rs-tiled/tiled_base64.tmx", {"Tile Layer 1"}, {kSheet}},
                    MapCase{"rs-tiled/tiled_base64_gzip.tmx", {"Tile Layer 1"}, {kSheet}},
                    MapCase{"rs-tiled/tiled_base64_zlib.tmx", {"Tile Layer 1"}, {kSheet}},
                    MapCase{"rs-tiled/tiled_csv.tmx", {"Tile Layer 1"}, {kSheet}},
                    MapCase{"rs-tiled/tiled_xml.tmx", {"Tile Layer 1"}, {kSheet}},
                    MapCase{"tiled-examples/orthogonal-outside.tmx",
                            {"Ground", "Fringe"},
                            {{"tiled-examples/buch-outdoor.png", 384, 192, 16}}},
                    MapCase{"tiled-examples/rpg/island.tmx",
                            {"Ground", "Fringe", "Over"},
                            {{"tiled-examples/rpg/beach_tileset.png", 576, 416, 16}}},
                    // 12,800 × 2,560 pixels: compared at half size (zoomed out, as the game zooms).
                    MapCase{"tmxlite/maps/platform.tmx",
                            {"Far", "Middle", "Near"},
                            {{"tmxlite/images/tilemap/tileset.png", 384, 448, 64},
                             {"tmxlite/images/tilemap/tileset02.png", 192, 128, 32}},
                            0.5f},
                    MapCase{"own/gutters-flips-offsets.tmx",
                            {"ground", "big"},
                            {{"own/gutters.png", 71, 71, 16, 2, 1},
                             {"own/big.png", 64, 64, 32},
                             {"own/wide.png", 32, 32, 32, 0, 0, 16}},
                            1,
                            ownMapXml()}),
    [](const testing::TestParamInfo<MapCase>& info) {
      std::string name = std::filesystem::path(info.param.file).stem().string();
      std::replace_if(
          name.begin(), name.end(),
          [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

// The game's own battle maps from the packaged tree, with the tileset pictures the build draws.
class SampleMapRasterizerTest : public EditorComparisonTest {
 protected:
  void SetUp() override {
    EditorComparisonTest::SetUp();
    if (IsSkipped()) return;
    if (!std::filesystem::is_directory(kPackaged / "map"))
      GTEST_SKIP() << "the content build has not run";
    std::filesystem::copy(kPackaged / "map", std::filesystem::path(m_resources) / "map",
                          std::filesystem::copy_options::recursive);
  }
};

// Each map as the battle shows it: "layer1" and the route layers "line1" up to the first missing
// number taken out, as the battle takes them out. tmxrasterizer draws the same file with those
// layers hidden, and with the object groups hidden too (it marks objects; the battle draws none
// of a map's objects). A tile from the wrong tileset, cell or layer, or a hidden layer drawn,
// shows as a whole 32 x 32 tile of difference.
TEST_F(SampleMapRasterizerTest, EachBattleMapMatchesTheEditorsDrawingWithoutItsHiddenLayers) {
  const std::vector<std::string> maps = packagedBattleMaps();
  ASSERT_GE(maps.size(), 4u);
  kv::Scene* scene = runScene();
  for (const std::string& name : maps) {
    SCOPED_TRACE(name);
    kv::RefPtr<kv::TMXTiledMap> map(kv::TMXTiledMap::create(name));
    ASSERT_NE(map.get(), nullptr);
    std::string hidden;
    auto hide = [&](const std::string& layerName) {
      kv::TMXLayer* layer = map->layerNamed(layerName);
      if (!layer) return false;
      map->removeChild(layer, true);
      hidden += " --hide-layer '" + layerName + "'";
      return true;
    };
    ASSERT_TRUE(hide("layer1"));
    for (int n = 1; hide("line" + std::to_string(n)); ++n) {
    }
    for (const kv::TmxObjectGroup& group : map->getMapInfo().objectGroups)
      hidden += " --hide-layer '" + group.name + "'";
    // Sharp sampling on both sides (--no-smoothing).
    for (kv::Node* child : map->getChildren())
      if (auto* layer = dynamic_cast<kv::TMXLayer*>(child); layer && layer->getTexture())
        layer->getTexture()->setAliasTexParameters();

    kv::RefPtr<kv::Image> reference = rasterize(name, hidden, 1);
    ASSERT_FALSE(reference->isEmpty());
    EXPECT_EQ(reference->getWidth(), int(map->getContentSize().width));
    EXPECT_EQ(reference->getHeight(), int(map->getContentSize().height));
    scene->addChild(map.get());
    expectSameDrawing(map.get(), *reference, 1, std::filesystem::path(name).stem().string());
    scene->removeChild(map.get(), true);
  }
}

}  // namespace
}  // namespace kv::test
