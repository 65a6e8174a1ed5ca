// Drawing a tile map with the null renderer (recording off): CPU of visit + the layer's quad
// building + batching per frame, on the largest map the reader accepts (1024 × 1024 cells of
// 16 px, every cell filled, one tileset).
//
//   Draw/screen        the map at scale 1 on a 1024 × 768 screen: the layer culls to ~3,200 cells
//   Draw/zoomed_out/N  the map scaled so N × N cells fill the screen's height (the preview's zoom)
//
// Counters: tiles drawn per frame, per_tile (seconds), draw_calls per frame.
// Run: build/Bench/TmxNode/bench_tmx_node

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Assets/Image.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Render/NullRenderer.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXTiledMap.h"

namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kSide = 1024, kTile = 16;

kv::TmxMap buildMap() {
  std::vector<uint8_t> px(256 * 256 * 4, 255);
  kv::Image image;
  image.initWithRawData(px.data(), 256, 256);
  kv::TextureCache::getInstance()->addUIImage(image, "bench_tiles");
  kv::TmxMap map;
  map.name = "bench";
  map.width = map.height = kSide;
  map.tileWidth = map.tileHeight = kTile;
  kv::TmxTileset tiles;
  tiles.firstGid = 1, tiles.name = "tiles", tiles.tileWidth = tiles.tileHeight = kTile;
  tiles.imageSource = "bench_tiles";
  map.tilesets.push_back(tiles);
  kv::TmxTileLayer layer;
  layer.name = "sea";
  layer.width = layer.height = kSide;
  layer.gids.resize(size_t(kSide) * kSide);
  layer.flips.resize(layer.gids.size());
  for (size_t i = 0; i < layer.gids.size(); ++i) {
    layer.gids[i] = uint32_t(1 + i * 7 % 256);
    layer.flips[i] = uint8_t(i % 3 == 0 ? kv::kTmxFlipHorizontal : 0);
  }
  map.layers.push_back(std::move(layer));
  return map;
}

void draw(benchmark::State& state, float scale) {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(kW, kH));
  auto* renderer = static_cast<kv::NullRenderer*>(director->getRenderer());
  renderer->setRecording(false);
  kv::RefPtr<kv::Scene> scene(kv::Scene::create());
  kv::TMXTiledMap* map = kv::TMXTiledMap::createWithMap(buildMap());
  if (!map) {
    state.SkipWithError("the map did not build");
    return;
  }
  map->setScale(scale);
  scene->addChild(map);
  director->runWithScene(scene.get());
  director->stepFrame(1 / 60.f);

  kv::Viewport vp;
  vp.designSize = {kW, kH};
  vp.targetPixels = {kW, kH};
  const int side = int(kH / (kTile * scale));
  const double tiles = double(std::min(side, kSide)) * std::min(int(kW / (kTile * scale)), kSide);
  for (auto _ : state) {
    renderer->beginFrame(vp);
    scene->visit(*renderer);
    renderer->endFrame();
  }
  state.counters["tiles"] = tiles;
  state.counters["per_tile"] = benchmark::Counter(tiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["draw_calls"] = renderer->getLastFrameDrawCalls();
  scene = nullptr;
  director->reset();
  kv::TextureCache::getInstance()->removeAllTextures();
}

void BM_Screen(benchmark::State& state) { draw(state, 1); }
void BM_ZoomedOut(benchmark::State& state) { draw(state, float(kH) / (float(state.range(0)) * kTile)); }

}  // namespace

BENCHMARK(BM_Screen)->Name("Draw/screen")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomedOut)->Name("Draw/zoomed_out")->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
