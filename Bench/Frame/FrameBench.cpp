// Headless frame cost: 10,000 nodes each running an action, 1,000 interval timers, one scene.
// Reports nanoseconds per node per frame and heap allocations per steady-state frame (counted by
// kv_bench_support). Run: build/Bench/Frame/bench_frame

#include <benchmark/benchmark.h>

#include "Actions/Actions.h"
#include "AllocationCounter.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Render/NullRenderer.h"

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

}  // namespace

BENCHMARK_MAIN();
