// Maps the reader accepts, built into map nodes and drawn (null renderer): arbitrary tilesets,
// flips, offsets, tiles larger than the grid, tiles past the end of their image and missing
// images reach the layer's culling and quad building, plain and under a turned, scaled map.
// Never crashes; every cell lookup agrees with the data the node was built from.

#include <string>
#include <string_view>
#include <vector>

#include "Assets/Image.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "FuzzTestSupport.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXTiledMap.h"
#include "Tmx/TmxParser.h"

namespace {

// Small maps only: a big one spends the run building quads, not finding faults.
constexpr size_t kMaxCells = 1 << 14;

const std::string kTileset =
    R"(<tileset name="t" tilewidth="8" tileheight="8" spacing="1" margin="1" tilecount="9" columns="3">)"
    R"(<tileoffset x="3" y="-5"/><image source="t.png" width="26" height="26"/></tileset>)";

kv::Scene* g_scene = nullptr;

// Images under the names the seeds use, so real tiles are cut as well as placeholders drawn.
void cacheImage(const std::string& key, int width, int height) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0x80);
  kv::Image image;
  if (image.initWithRawData(rgba.data(), width, height)) kv::TextureCache::getInstance()->addUIImage(image, key);
}

void step() { kv::Director::getInstance()->stepFrame(1.0f / 60.0f); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(480, 320));
  g_scene = kv::Scene::create();
  g_scene->retain();
  director->runWithScene(g_scene);
  step();
  cacheImage("map/sea.png", 32, 16);
  cacheImage("map/t.png", 20, 12);
  cacheImage("tiles/t.png", 28, 28);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kv::TmxFiles files = kv::fuzz::tilesetOnlyFiles(kTileset);
  std::optional<kv::TmxMap> parsed =
      kv::parseTmxMap(std::string_view(reinterpret_cast<const char*>(data), size), "map/fuzz.tmx", files);
  if (!parsed) return 0;
  size_t cells = 0;
  for (const kv::TmxTileLayer& layer : parsed->layers) cells += layer.gids.size();
  if (cells > kMaxCells) return 0;
  const std::vector<kv::TmxTileLayer> layers = parsed->layers;

  kv::TMXTiledMap* map = kv::TMXTiledMap::createWithMap(std::move(*parsed));
  KV_FUZZ_CHECK(map != nullptr);  // the reader's limits are the node's
  g_scene->addChild(map);
  step();
  map->setAnchorPoint({0.5f, 0.5f});
  map->setPosition(240, 160);
  map->setRotation(size % 360);
  map->setScale(0.25f + float(size % 7));
  step();

  size_t i = 0;
  for (kv::Node* child : map->getChildren()) {
    auto* layer = dynamic_cast<kv::TMXLayer*>(child);
    KV_FUZZ_CHECK(layer != nullptr && i < layers.size());
    const kv::TmxTileLayer& source = layers[i++];
    for (int row = -1; row <= source.height; ++row) {
      for (int column = -1; column <= source.width; ++column) {
        KV_FUZZ_CHECK(layer->tileGIDAt(kv::Vec2(float(column), float(row))) == source.gidAt(column, row));
      }
    }
    (void)layer->getTileSet();
    (void)layer->getTexture();
    (void)map->propertiesForGID(source.gidAt(0, 0));
    // Writing cells: a gid of the input (flip bits and all), then emptying.
    const uint32_t gid = size >= 4 ? uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24 : 1;
    layer->setTileGID(gid, kv::Vec2(0, 0));
    layer->removeTileAt(kv::Vec2(float(source.width - 1), float(source.height - 1)));
  }
  step();
  map->removeFromParentAndCleanup(true);
  step();  // drains the pool: the node and its layers go
  return 0;
}
