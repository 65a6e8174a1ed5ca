// Headless frame cost: 10,000 nodes each running an action, 1,000 interval timers, one scene.
// Reports nanoseconds per node per frame and heap allocations per steady-state frame (counted by
// kv_bench_support).
//
// Churn: a layer of 2,000 or 20,000 sprites (one texture, each flying on a move), a quarter of
// them replaced every frame, oldest first, as a battle replaces its shells. Reports the cost of one
// replacement (removal with cleanup, the new sprite's creation and entry, the old one's
// destruction) and the allocations of a whole frame, also per spawned sprite. A replacement
// should cost the same in both layers.
//
// Run: build/Bench/Frame/bench_frame

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Actions/Actions.h"
#include "AllocationCounter.h"
#include "Assets/Image.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Layer.h"
#include "Core/Scene.h"
#include "Render/NullRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/TextureCache.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kTimers = 1000;

class TimerNode : public kv::Node {
 public:
  static TimerNode* create() { return kv::createAutoreleased<TimerNode>(); }
  void tick(float dt) { m_sum += dt; }
  double m_sum = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1024, 768));
  static_cast<kv::NullRenderer*>(director->getRenderer())->setRecording(false);
  kv::Scene* scene = kv::Scene::create();
  director->runWithScene(scene);
  director->stepFrame(1.0f / 60);
  for (int i = 0; i < kNodes; ++i) {
    kv::Node* n = kv::Node::create();
    n->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 7);
    scene->addChild(n, i % 7);
    // Half spin forever (the repeat restarts its inner action), half move back and forth.
    if (i % 2) {
      n->runAction(kv::RepeatForever::create(kv::RotateBy::create(2.0f, 360)));
    } else {
      n->runAction(kv::RepeatForever::create(kv::Sequence::create(
          kv::MoveBy::create(0.5f, {5, 0}), kv::MoveBy::create(0.5f, {-5, 0}))));
    }
  }
  for (int i = 0; i < kTimers; ++i) {
    TimerNode* t = TimerNode::create();
    scene->addChild(t);
    t->schedule(schedule_selector(TimerNode::tick), 0.05f + 0.001f * static_cast<float>(i % 50));
  }
  // Warm up: the first frames grow the pool, batch and pending vectors to their steady size.
  for (int i = 0; i < 120; ++i) director->stepFrame(1.0f / 60);

  uint64_t frames = 0;
  const uint64_t allocationsBefore = kv::bench::allocationCount();
  for (auto _ : state) {
    director->stepFrame(1.0f / 60);
    ++frames;
  }
  const uint64_t allocations = kv::bench::allocationCount() - allocationsBefore;
  state.counters["ns_per_node_frame"] = benchmark::Counter(
      static_cast<double>(frames) * kNodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  director->reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

// Removing a whole map at once (restart, cinema): one layer holding N nodes with an action and
// a timer each, removed with cleanup. Reported per node; it should not grow with N.
void BM_RemoveBigTree(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1024, 768));
  kv::Scene* scene = kv::Scene::create();
  director->runWithScene(scene);
  director->stepFrame(1.0f / 60);
  for (auto _ : state) {
    state.PauseTiming();
    kv::Node* map = kv::Node::create();
    scene->addChild(map);
    for (int i = 0; i < nodes; ++i) {
      TimerNode* n = TimerNode::create();
      map->addChild(n);
      n->runAction(kv::RepeatForever::create(kv::RotateBy::create(2.0f, 360)));
      n->schedule(schedule_selector(TimerNode::tick), 0.1f);
    }
    director->stepFrame(1.0f / 60);
    state.ResumeTiming();
    map->removeFromParentAndCleanup(true);
    kv::AutoreleasePool::getInstance().drain();
  }
  state.counters["ns_per_node"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * nodes,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  director->reset();
}
BENCHMARK(BM_RemoveBigTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

kv::Sprite* spawnShell(kv::Texture2D* texture, int serial) {
  kv::Sprite* shell = kv::Sprite::createWithTexture(texture);
  shell->setPosition(static_cast<float>(serial * 37 % 1024), static_cast<float>(serial * 91 % 768));
  shell->runAction(kv::MoveBy::create(60.0f, {300, 0}));
  return shell;
}

void BM_Churn(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const int perFrame = sprites / 4;
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1024, 768));
  static_cast<kv::NullRenderer*>(director->getRenderer())->setRecording(false);
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  kv::Image image;
  image.initWithRawData(px.data(), 8, 8);
  kv::Texture2D* texture = kv::TextureCache::getInstance()->addUIImage(image, "bench_shell");
  kv::Scene* scene = kv::Scene::create();
  kv::Layer* layer = kv::Layer::create();
  scene->addChild(layer);
  director->runWithScene(scene);
  director->stepFrame(1.0f / 60);

  // Oldest first: the ring holds the layer's sprites in the order they arrived.
  std::vector<kv::Sprite*> ring;
  ring.reserve(static_cast<size_t>(sprites));
  int serial = 0;
  for (int i = 0; i < sprites; ++i) {
    kv::Sprite* shell = spawnShell(texture, serial++);
    layer->addChild(shell);
    ring.push_back(shell);
  }
  size_t oldest = 0;
  auto replaceQuarter = [&] {
    for (int i = 0; i < perFrame; ++i) {
      ring[oldest]->removeFromParentAndCleanup(true);
      kv::Sprite* shell = spawnShell(texture, serial++);
      layer->addChild(shell);
      ring[oldest] = shell;
      oldest = (oldest + 1) % ring.size();
    }
    kv::AutoreleasePool::getInstance().drain();  // the removed sprites are destroyed here
  };
  // Warm up: every sprite replaced a few times, so pools and lists have their steady size.
  for (int i = 0; i < 12; ++i) {
    replaceQuarter();
    director->stepFrame(1.0f / 60);
  }

  uint64_t frames = 0;
  const uint64_t allocationsBefore = kv::bench::allocationCount();
  for (auto _ : state) {
    replaceQuarter();
    state.PauseTiming();
    director->stepFrame(1.0f / 60);
    ++frames;
    state.ResumeTiming();
  }
  const uint64_t allocations = kv::bench::allocationCount() - allocationsBefore;
  state.counters["ns_per_replacement"] =
      benchmark::Counter(static_cast<double>(frames) * perFrame,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double perFrameAllocations =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["allocs_per_frame"] = perFrameAllocations;
  state.counters["allocs_per_spawn"] = perFrameAllocations / perFrame;
  director->reset();
  kv::TextureCache::getInstance()->removeTextureForKey("bench_shell");
}
BENCHMARK(BM_Churn)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
