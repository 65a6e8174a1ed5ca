// SCML costs: loading the largest shared file, and playing 1,000 instances for 600 frames
// (nanoseconds per update per instance, heap allocations per update once every sprite exists,
// counted by replacing the global operator new). Run: build/Bench/Scml/bench_scml

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlAnimation.h"
#include "Animation/ScmlSprite.h"
#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "AllocationCounter.h"

namespace {

const std::string kLargest = std::string(KV_TESTDATA_DIR) + "/scml/treefortress-brawler/brawler.scml";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LoadLargestFixture(benchmark::State& state) {
  const std::string bytes = readAll(kLargest);
  if (bytes.empty()) {
    state.SkipWithError("shared SCML test data not found");
    return;
  }
  for (auto _ : state) {
    kv::RefPtr<scml::ScmlAnimation> file(kv::createAutoreleased<scml::ScmlAnimation>());
    bool ok = file->initWithData(bytes.data(), bytes.size(), kLargest);
    benchmark::DoNotOptimize(ok);
    kv::AutoreleasePool::getInstance().drain();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadLargestFixture)->Unit(benchmark::kMicrosecond);

// Every picture of the file as a frame of one small texture, so sprites change frames as the
// animation asks.
void addFrames(const scml::ScmlAnimation& file) {
  static const uint8_t pixels[4 * 4 * 4] = {};
  kv::Texture2D* texture = kv::createAutoreleased<kv::Texture2D>();
  texture->initWithData(pixels, 4, 4);
  for (const scml::Folder& folder : file.getFolders())
    for (const scml::File& f : folder.files)
      kv::SpriteFrameCache::getInstance()->addSpriteFrame(
          kv::SpriteFrame::createWithTexture(texture, kv::Rect(0, 0, 4, 4)), f.name);
}

void BM_UpdateThousandInstances(benchmark::State& state) {
  constexpr int kInstances = 1000;
  constexpr int kFrames = 600;
  kv::setLogSink([](kv::LogLevel, const std::string&) {});
  kv::RefPtr<scml::ScmlAnimation> file(scml::ScmlAnimation::create(kLargest));
  if (file->getEntities().empty()) {
    state.SkipWithError("shared SCML test data not found");
    return;
  }
  addFrames(*file);
  std::vector<kv::RefPtr<scml::ScmlSprite>> nodes;
  std::vector<kv::RefPtr<scml::ScmlAnimate>> actions;
  for (int i = 0; i < kInstances; ++i) {
    nodes.emplace_back(scml::ScmlSprite::create());
    actions.emplace_back(scml::ScmlAnimate::create(file.get(), "entity_000", "run"));
    actions.back()->startWithTarget(nodes.back().get());
  }
  const double cycle = actions[0]->getCycleDuration();
  // One warm-up cycle makes every sprite an instance will need.
  for (int frame = 0; frame < kFrames; ++frame)
    for (int i = 0; i < kInstances; ++i) actions[i]->update(static_cast<float>(frame % 60 / 60.0));
  kv::AutoreleasePool::getInstance().drain();

  uint64_t allocations = 0, updates = 0;
  for (auto _ : state) {
    const uint64_t before = kv::bench::allocationCount();
    for (int frame = 0; frame < kFrames; ++frame) {
      const double seconds = frame / 60.0;
      // Instances start at different phases so they show different keys.
      for (int i = 0; i < kInstances; ++i) {
        double t = (seconds + i * 0.013) / cycle;
        actions[i]->update(static_cast<float>(t - static_cast<long>(t)));
      }
    }
    allocations += kv::bench::allocationCount() - before;
    updates += static_cast<uint64_t>(kFrames) * kInstances;
  }
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(updates);
  for (auto& action : actions) action->stop();
  kv::setLogSink(nullptr);
}
BENCHMARK(BM_UpdateThousandInstances)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
