// The menu screens' layout cost, headless, with the bundled fonts: a credits roll of 2,000 lines
// (names beside their roles, spacers and headings, as the sample roll mixes them) laid out on the
// credits' 1136 × 512 area, the whole of it in one go as the screen does when it enters.

#include <benchmark/benchmark.h>

#include <string>

#include "Assets/FileUtils.h"
#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Menu/CreditAutoScrollLayer.h"

namespace {

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kv::Director::getInstance()->setOpenGLView(kv::HeadlessView::create(1136, 640));
  kv::FileUtils::getInstance()->setResourceRoot(KV_SOURCE_DIR "/Content");
  kv::FileUtils::getInstance()->setSearchPaths({"iphone"});
}

std::string roll(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    switch (i % 4) {
      case 0: text += "Role " + std::to_string(i) + " #30 #1 #-20 #0\n"; break;
      case 1: text += "Name of the person " + std::to_string(i) + " #30 #0 #20\n"; break;
      case 2: text += "[line] #30\n"; break;
      default: text += "Heading " + std::to_string(i) + "\n"; break;
    }
  }
  return text + "[end offset] #100\n";
}

void BM_LayOutCreditsRoll(benchmark::State& state) {
  setUp();
  const std::string text = roll(int(state.range(0)));
  kv::RefPtr<CreditAutoScrollLayer> layer(
      CreditAutoScrollLayer::createWithText(kv::Size(1136, 512), std::string()));
  for (auto _ : state) {
    layer->Layout(text);
    benchmark::DoNotOptimize(layer->GetCursor());
    kv::AutoreleasePool::getInstance().drain();
  }
  state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_LayOutCreditsRoll)->Arg(40)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
