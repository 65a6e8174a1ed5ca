// Loading a battle map as the battle layer does it: SetMapData (reading the file, parsing it, the
// records, the map node, the path finder) and then the sea (its map's settings, the two repeating
// pictures, their motion), for each sample battle map and for the largest map the battle accepts,
// a generated 1024 × 976 map (a 1024 × 1024 map is past the reader's 1,000,000-cell limit; its
// refusal is timed too). Headless (null renderer), the sample content built by the tree.
//
//   build/Bench/MapLoad/bench_map_load [--benchmark_filter=...]
//
// Counters, for one load with the previous map gone: heap_MB, the most memory taken through
// operator new at once above what was in use before; rss_MB, the same for the process's resident
// memory (the kernel's high-water mark, reset before the load), which also holds what the XML
// reader and the image decoder take with malloc (0 when the load fits in memory the process
// already holds); allocs, the operator-new allocations made.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Log.h"
#include "Base/Ref.h"
#include "Battle/CAstar.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Render/NullRenderer.h"

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_allocations{0};

}  // namespace

// Counts the memory in use through operator new (the bench replaces the global pair).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const size_t live =
      g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

// The layer's own steps, which no caller outside the layer may take (the header's friend).
class MapLayerHelperTestAccess {
 public:
  static MapLayerHelper* make() {
    auto* layer = new MapLayerHelper();
    layer->init();
    return layer;
  }
  static void buildSea(MapLayerHelper& layer) { layer.BuildSea(); }
};

namespace {

namespace fs = std::filesystem;

const fs::path g_folder = fs::temp_directory_path() / "kv_bench_map_load";

// A map of `columns` × `rows` 32-point cells in the sample maps' tilesets: water with a land
// block every 16 cells, a base, an island layer over the land, a route along the middle row and
// a few clouds.
std::string generatedMap(int columns, int rows) {
  std::string layer1, island, line1;
  layer1.reserve(size_t(columns) * rows * 2);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const bool land = (r % 16) >= 6 && (r % 16) < 10 && (c % 16) >= 6 && (c % 16) < 10;
      const bool base = r == rows / 2 + 3 && c == 4;
      const char* sep = c + 1 < columns || r + 1 < rows ? "," : "";
      layer1 += std::string(base ? "4" : land ? "2" : "1") + sep;
      island += std::string(land ? "9" : "0") + sep;
      line1 += std::string(r == rows / 2 ? (c == columns - 1 ? "7" : "6") : "0") + sep;
    }
  }
  auto layer = [&](const char* name, const std::string& cells) {
    return std::string("<layer name=\"") + name + "\" width=\"" + std::to_string(columns) +
           "\" height=\"" + std::to_string(rows) + "\"><data encoding=\"csv\">" + cells +
           "</data></layer>\n";
  };
  std::string clouds;
  for (int i = 0; i < 8; ++i)
    clouds += "<object name=\"cloud\" x=\"" + std::to_string(500 + 900 * i) +
              "\" y=\"800\"><properties><property name=\"speed\" value=\"10\"/></properties>"
              "<point/></object>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
         "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
         std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
         "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
         "<properties><property name=\"background\" value=\"sea_day\"/></properties>\n"
         "<tileset firstgid=\"1\" source=\"map_blocks.tsx\"/>\n"
         "<tileset firstgid=\"8\" source=\"map_islands.tsx\"/>\n" +
         layer("island1", island) + layer("layer1", layer1) + layer("line1", line1) +
         "<objectgroup name=\"effect\">" + clouds + "</objectgroup>\n</map>\n";
}

// Resident memory in bytes: "VmRSS" now or "VmHWM", the high-water mark since the last reset.
size_t residentBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0)
      return size_t(std::atoll(line.c_str() + key.size())) * 1024;
  return 0;
}

// Starts a new high-water mark at the current resident size (Linux 4.0 and later).
void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void setUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  static_cast<kv::NullRenderer*>(director->getRenderer())->setRecording(false);
  kv::AudioEngine::getInstance()->useNullBackend();
  fs::create_directories(g_folder / "resources/map");
  std::ofstream(g_folder / "resources/map/bench_1024x976.tmx") << generatedMap(1024, 976);
  std::ofstream(g_folder / "resources/map/bench_1024x1024.tmx") << generatedMap(1024, 1024);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setWritablePath(g_folder.string() + "/");
  files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources/");
  files->setSearchPaths({(g_folder / "resources/").string(), "iphone"});
  if (!ContentLoading::LoadAll(false)) {
    std::fprintf(stderr, "the built content did not load\n");
    std::exit(1);
  }
}

void loadMap(benchmark::State& state, const std::string& name, bool playable) {
  setUpOnce();
  size_t peak = 0, residentPeak = 0, allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CAstar::DeleteSharedPathFinder();
    kv::AutoreleasePool::getInstance().drain();
    MapLayerHelper* layer = MapLayerHelperTestAccess::make();
    const size_t before = g_live.load();
    const size_t allocationsBefore = g_allocations.load();
    g_peak.store(before);
    resetResidentPeak();
    const size_t residentBefore = residentBytes("VmRSS");
    state.ResumeTiming();

    // Script mode with a name loads exactly that map.
    const bool loaded = layer->SetMapData(1, true, name);
    if (loaded) MapLayerHelperTestAccess::buildSea(*layer);

    state.PauseTiming();
    if (loaded != playable) state.SkipWithError(("unexpected outcome for " + name).c_str());
    peak = std::max(peak, g_peak.load() - before);
    residentPeak = std::max(residentPeak, residentBytes("VmHWM") - residentBefore);
    allocations = g_allocations.load() - allocationsBefore;
    layer->cleanup();  // its timer and the sea's actions hold the layer and the sea until then
    layer->release();
    kv::AutoreleasePool::getInstance().drain();  // what a frame's end would let go
    state.ResumeTiming();
  }
  state.counters["heap_MB"] = double(peak) / (1024.0 * 1024.0);
  state.counters["rss_MB"] = double(residentPeak) / (1024.0 * 1024.0);
  state.counters["allocs"] = double(allocations);
}

void BM_SampleMap(benchmark::State& state, const char* name) { loadMap(state, name, true); }
BENCHMARK_CAPTURE(BM_SampleMap, map1, "map1.tmx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SampleMap, map2, "map2.tmx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SampleMap, map3, "map3.tmx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SampleMap, mapTuto, "mapTuto.tmx")->Unit(benchmark::kMillisecond);

void BM_LargestMap(benchmark::State& state) { loadMap(state, "bench_1024x976.tmx", true); }
BENCHMARK(BM_LargestMap)->Unit(benchmark::kMillisecond);

void BM_RefusedMap1024x1024(benchmark::State& state) {
  kv::LogSink previous = kv::setLogSink([](kv::LogLevel, const std::string&) {});
  loadMap(state, "bench_1024x1024.tmx", false);
  kv::setLogSink(previous);
}
BENCHMARK(BM_RefusedMap1024x1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kv::Director::getInstance()->reset();
  fs::remove_all(g_folder);
  return 0;
}
