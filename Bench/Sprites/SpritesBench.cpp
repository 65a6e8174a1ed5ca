// 10,000 sprites of one atlas in a batch, each moving every frame.
//
//   VisitAndBatch/null    CPU of visit + batching per frame with the null renderer (recording off)
//   VisitAndBatch/gles2   the same with the GLES2 renderer; on Mesa llvmpipe nearly all of it is the
//                         software rasteriser working inside the GL calls (see perf)
//   FullFrame/gles2       a whole drawn frame, glFinish included: frames per second on Mesa
//
// Counters: per_sprite (visit + batching, seconds), draw_calls per frame, fps (FullFrame). The GL cases
// need an OpenGL ES context: run under SDL_VIDEODRIVER=offscreen (set here when there is no
// DISPLAY) or xvfb-run; they report an error and are skipped when none can be made.
// Run: build/Bench/Sprites/bench_sprites

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Assets/Image.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Platform/GLES2Renderer.h"
#include "Platform/SdlGLContext.h"
#include "Render/NullRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kW = 1024, kH = 768;

struct Scene {
  kv::RefPtr<kv::Scene> scene;
  std::vector<kv::Sprite*> sprites;
  std::vector<kv::Vec2> velocity;
};

// Builds the scene on the director's current renderer.
Scene buildScene() {
  Scene s;
  std::vector<uint8_t> px(256 * 256 * 4, 255);
  kv::Image image;
  image.initWithRawData(px.data(), 256, 256);
  kv::Texture2D* atlas = kv::TextureCache::getInstance()->addUIImage(image, "bench_atlas");
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::createWithTexture(atlas, kSprites);
  s.scene = kv::Scene::create();
  s.scene->addChild(batch);
  for (int i = 0; i < kSprites; ++i) {
    kv::Sprite* sprite = kv::Sprite::createWithTexture(atlas, kv::Rect((i % 16) * 16.f, (i / 16 % 16) * 16.f, 16, 16));
    sprite->setPosition(static_cast<float>(i * 37 % kW), static_cast<float>(i * 91 % kH));
    sprite->setRotation(static_cast<float>(i % 360));
    batch->addChild(sprite);
    s.sprites.push_back(sprite);
    s.velocity.push_back({static_cast<float>(i % 7) - 3, static_cast<float>(i % 5) - 2});
  }
  kv::Director::getInstance()->runWithScene(s.scene.get());
  kv::Director::getInstance()->stepFrame(1 / 60.f);  // enter
  return s;
}

void moveAll(Scene& s) {
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    kv::Vec2 p = s.sprites[i]->getPosition();
    p.x += s.velocity[i].x;
    p.y += s.velocity[i].y;
    if (p.x < 0 || p.x > kW) s.velocity[i].x = -s.velocity[i].x;
    if (p.y < 0 || p.y > kH) s.velocity[i].y = -s.velocity[i].y;
    s.sprites[i]->setPosition(p);
  }
}

// Visit and batching only: what the director does in its draw phase.
void drawFrame(kv::Renderer& renderer, Scene& s) {
  kv::Viewport vp;
  vp.designSize = {kW, kH};
  vp.targetPixels = {kW, kH};
  renderer.beginFrame(vp);
  s.scene->visit(renderer);
  renderer.endFrame();
}

void setUpDirector() {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  kv::TextureCache::getInstance()->removeAllTextures();
  director->setOpenGLView(kv::HeadlessView::create(kW, kH));
}

void runVisit(benchmark::State& state, kv::Renderer& renderer, Scene& s) {
  for (auto _ : state) {
    state.PauseTiming();
    moveAll(s);
    state.ResumeTiming();
    drawFrame(renderer, s);
  }
  // Seconds per sprite, printed with an SI prefix ("37n" = 37 ns).
  state.counters["per_sprite"] =
      benchmark::Counter(kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["draw_calls"] = renderer.getLastFrameDrawCalls();
}

void BM_VisitAndBatch_Null(benchmark::State& state) {
  setUpDirector();
  auto* null = static_cast<kv::NullRenderer*>(kv::Director::getInstance()->getRenderer());
  null->setRecording(false);
  Scene s = buildScene();
  runVisit(state, *null, s);
  s = Scene();
  setUpDirector();
}

struct GLSetup {
  std::unique_ptr<kv::SdlGLContext> context;
  kv::GLES2Renderer* renderer = nullptr;
  std::string error;
  bool start() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kv::SdlGLContext::Options options;
    options.width = kW;
    options.height = kH;
    context = kv::SdlGLContext::create(options, &error);
    if (!context) return false;
    auto gl = kv::GLES2Renderer::create(&error);
    if (!gl) return false;
    renderer = gl.get();
    setUpDirector();
    kv::Director::getInstance()->setRenderer(std::move(gl));
    return true;
  }
  ~GLSetup() {
    setUpDirector();  // drops the renderer while its context lives
    context.reset();
  }
};

void BM_VisitAndBatch_GLES2(benchmark::State& state) {
  GLSetup gl;
  if (!gl.start()) {
    state.SkipWithError(("no GL ES context: " + gl.error).c_str());
    return;
  }
  Scene s = buildScene();
  runVisit(state, *gl.renderer, s);
  s = Scene();
}

void BM_FullFrame_GLES2(benchmark::State& state) {
  GLSetup gl;
  if (!gl.start()) {
    state.SkipWithError(("no GL ES context: " + gl.error).c_str());
    return;
  }
  Scene s = buildScene();
  for (auto _ : state) {
    moveAll(s);
    drawFrame(*gl.renderer, s);
    glFinish();
    gl.context->swapBuffers();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = gl.renderer->getLastFrameDrawCalls();
  s = Scene();
}

}  // namespace

BENCHMARK(BM_VisitAndBatch_Null)->Name("VisitAndBatch/null")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisitAndBatch_GLES2)->Name("VisitAndBatch/gles2")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrame_GLES2)->Name("FullFrame/gles2")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
