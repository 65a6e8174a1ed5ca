// Per-frame cost of the widgets that do work every frame, headless (null renderer, recording
// off): a full particle system stepping and drawing, a long table view scrolling with cell reuse,
// and 9-slice boards resized every frame.

#include <benchmark/benchmark.h>

#include "Base/Random.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Render/NullRenderer.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "UI/TableView.h"

namespace {

kv::Director* director() { return kv::Director::getInstance(); }

// Resetting first keeps nodes of an earlier benchmark out of this one. The first frame is stepped
// here so that it falls outside the timed loops.
kv::Scene* freshScene() {
  director()->reset();
  director()->setOpenGLView(kv::HeadlessView::create(1024, 768));
  static_cast<kv::NullRenderer*>(director()->getRenderer())->setRecording(false);
  kv::Scene* scene = kv::Scene::create();
  director()->runWithScene(scene);
  director()->stepFrame(1.0f / 60);
  return scene;
}

// Opaque white, four bytes a pixel. The texture is handed to the autorelease pool, so the caller
// must give it to something that retains it before the pool drains.
kv::Texture2D* whiteTexture(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
  auto* t = new kv::Texture2D();
  t->initWithData(px.data(), w, h);
  t->autorelease();
  return t;
}

// A system kept full: particles emitted, moved, coloured and drawn every frame.
void BM_ParticlesFrame(benchmark::State& state) {
  const auto count = static_cast<unsigned>(state.range(0));
  kv::Scene* scene = freshScene();
  kv::engineRandom().seed48(1);
  kv::ParticleSystemQuad* p = kv::ParticleSystemQuad::createWithTotalParticles(count);
  p->setLife(4);
  p->setLifeVar(1);
  // Filling the system takes 3 seconds at this rate, and particles live 3 to 5 seconds, so new
  // ones arrive at least as fast as old ones die. For 1000 particles that is about 333 a second.
  p->setEmissionRate(static_cast<float>(count) / 3);
  p->setSpeed(25);
  p->setSpeedVar(10);
  p->setAngleVar(180);
  p->setGravity({0, -10});
  p->setStartSize(20);
  p->setEndSize(5);
  p->setStartSpinVar(90);
  p->setTexture(whiteTexture(32, 32));
  p->setPosition(512, 384);
  scene->addChild(p);
  // Five seconds of warm-up: enough to fill the system and to reach the longest life, so the timed
  // frames both emit and retire particles.
  for (int i = 0; i < 300; ++i) director()->stepFrame(1.0f / 60);
  for (auto _ : state) director()->stepFrame(1.0f / 60);
  // Read before the reset below, as the scene is what keeps p alive.
  state.counters["particles"] = static_cast<double>(p->getParticleCount());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p->getParticleCount()));
  director()->reset();
}
BENCHMARK(BM_ParticlesFrame)->Arg(50)->Arg(1000)->Arg(10000);

// Rows of one fixed height, 40 points, so about ten fill the 400-point view.
struct Rows : kv::TableViewDataSource {
  kv::Size cellSizeForTable(kv::TableView*) override { return {300, 40}; }
  unsigned numberOfCellsInTableView(kv::TableView*) override { return 10000; }
  // A cell is created only when the table has none to hand back. The index is ignored and the
  // cells stay empty, so the timing shows the table's own work.
  kv::TableViewCell* tableCellAtIndex(kv::TableView* table, unsigned) override {
    kv::TableViewCell* cell = table->dequeueCell();
    return cell ? cell : kv::TableViewCell::create();
  }
};

// Scrolling 40 points a frame through 10,000 rows of a 300 × 400 view.
void BM_TableScrollFrame(benchmark::State& state) {
  kv::Scene* scene = freshScene();
  Rows rows;
  kv::TableView* table = kv::TableView::create(&rows, {300, 400});
  table->setVerticalFillOrder(kv::TableViewVerticalFillOrder::TopDown);
  scene->addChild(table);
  const float lowest = table->minContainerOffset().y;
  for (auto _ : state) {
    kv::Vec2 offset = table->getContentOffset() + kv::Vec2(0, 40);
    // Past 0 the offset jumps back to its lowest value, so the scrolling can go on for as many
    // iterations as the benchmark asks.
    if (offset.y > 0) offset.y = lowest;
    table->setContentOffset(offset);
    director()->stepFrame(1.0f / 60);
  }
  state.counters["shown"] = static_cast<double>(table->getShownCellCount());
  director()->reset();
}
BENCHMARK(BM_TableScrollFrame);

// 100 boards whose size changes every frame (dialogs scaling in).
void BM_Scale9ResizeFrame(benchmark::State& state) {
  kv::Scene* scene = freshScene();
  kv::Texture2D* t = whiteTexture(30, 30);
  std::vector<kv::Scale9Sprite*> boards;
  for (int i = 0; i < 100; ++i) {
    kv::Scale9Sprite* s = kv::Scale9Sprite::createWithSpriteFrame(kv::SpriteFrame::createWithTexture(t, {0, 0, 30, 30}));
    s->setPosition(static_cast<float>(10 * i), 300);
    scene->addChild(s);
    boards.push_back(s);
  }
  float w = 100;
  for (auto _ : state) {
    // The width climbs by 1 from 100 to 401 and then starts again at 100, so no two frames in a
    // row have the same size. The height follows at three quarters: 100 gives 75.
    w = w > 400 ? 100 : w + 1;
    for (kv::Scale9Sprite* s : boards) s->setPreferredSize({w, w * 0.75f});
    director()->stepFrame(1.0f / 60);
  }
  director()->reset();
  // Dropped after the reset, once the scene with the boards is gone, so the next benchmark starts
  // with an empty cache.
  kv::TextureCache::getInstance()->removeAllTextures();
}
BENCHMARK(BM_Scale9ResizeFrame);

}  // namespace

BENCHMARK_MAIN();
