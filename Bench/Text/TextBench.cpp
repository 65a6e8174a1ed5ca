// What text costs the game per frame, headless, with the bundled fonts:
// - measuring one word with a temporary label (the typing text box does this for every word);
// - re-laying out a wrapped page after setString (the text box shows one more character a frame);
// - making the texture of that page (once per change, when the label is next drawn).

#include <benchmark/benchmark.h>

#include <string>

#include "Assets/FileUtils.h"
#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Text/LabelTTF.h"
#include "Text/TextLayout.h"

namespace {

const std::string kPage =
    "The fleet sails at dawn. Every captain must report to the harbour master before the tide "
    "turns, and no ship leaves without its full supply of shells. Keep the convoy together.";

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kv::Director::getInstance()->setOpenGLView(kv::HeadlessView::create(1024, 768));
  kv::FileUtils::getInstance()->setResourceRoot(KV_SOURCE_DIR "/Content");
  kv::FileUtils::getInstance()->setSearchPaths({"iphone"});
}

void BM_MeasureWordWithTemporaryLabel(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    kv::LabelTTF* label = kv::LabelTTF::create("harbour", "fonts/Impact.ttf", 26);
    benchmark::DoNotOptimize(label->getContentSize());
    kv::AutoreleasePool::getInstance().drain();
  }
}
BENCHMARK(BM_MeasureWordWithTemporaryLabel);

void BM_MeasureTextHelper(benchmark::State& state) {
  setUp();
  for (auto _ : state) benchmark::DoNotOptimize(kv::measureText("harbour", "fonts/Impact.ttf", 26));
}
BENCHMARK(BM_MeasureTextHelper);

void BM_RelayoutWrappedPage(benchmark::State& state) {
  setUp();
  kv::RefPtr<kv::LabelTTF> label(kv::LabelTTF::create("", "fonts/Impact.ttf", 26, kv::Size(360, 0), kv::TextHAlignment::LEFT));
  size_t shown = 1;
  for (auto _ : state) {
    label->setString(kPage.substr(0, shown));
    shown = shown % kPage.size() + 1;
    benchmark::DoNotOptimize(label->getContentSize());
  }
}
BENCHMARK(BM_RelayoutWrappedPage);

void BM_TextureOfWrappedPage(benchmark::State& state) {
  setUp();
  kv::RefPtr<kv::LabelTTF> label(kv::LabelTTF::create(kPage, "fonts/Impact.ttf", 26, kv::Size(360, 0), kv::TextHAlignment::LEFT));
  label->enableShadow(kv::Size(2, -2), 200, state.range(0));
  bool flip = false;
  for (auto _ : state) {
    label->setString(flip ? kPage : kPage + ".");  // a change, so the texture is made again
    flip = !flip;
    label->updateTexture();
    kv::AutoreleasePool::getInstance().drain();
  }
}
BENCHMARK(BM_TextureOfWrappedPage)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
