// A CTextBox typing a 4 KiB paragraph to its end, headless, in the bundled font: the whole run per
// iteration, with the text measurements each typed page made and the CPU per typing step (one
// revealed character) as counters. The frames between steps are part of that cost (the box's
// update runs every frame); the second benchmark steps as many frames without a box.
//
//   build/Bench/TextBox/bench_text_box

#include <benchmark/benchmark.h>

#include <string>

#include "Assets/FileUtils.h"
#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Script/CTextBox.h"

namespace {

int g_frames = 0;  // the frames the last typing took, for the baseline

std::string Paragraph() {
  const std::string sentence =
      "The convoy keeps its course through the reef while the escorts watch the fog. ";
  std::string text;
  while (text.size() + sentence.size() <= 4096) text += sentence;
  return text;
}

kv::Scene* Stage() {
  static kv::Scene* scene = nullptr;
  if (scene) return scene;
  kv::Director* director = kv::Director::getInstance();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  kv::FileUtils::getInstance()->setResourceRoot(KV_SOURCE_DIR "/Content");
  kv::FileUtils::getInstance()->setSearchPaths({"iphone"});
  scene = kv::Scene::create();
  scene->retain();
  director->runWithScene(scene);
  director->stepFrame(1.0f / 60);
  return scene;
}

void BM_TypeA4KiBParagraph(benchmark::State& state) {
  kv::Scene* scene = Stage();
  const std::string text = Paragraph();
  int64_t steps = 0, pages = 0, measures = 0;
  for (auto _ : state) {
    CTextBox* box = CTextBox::create(text, 700, 2, 0);
    box->SetFadeTime(0);
    box->SetEndWaitTime(-1);
    kv::RefPtr<CTextBox> keep(box);
    scene->addChild(box);
    size_t last = 0;
    int wasState = box->GetTypingState();
    int frames = 0;
    while (box->GetTypingState() != CTextBox::kFinished) {
      kv::Director::getInstance()->stepFrame(1.0f / 60);
      ++frames;
      if (box->GetCursor() != last) ++steps;
      last = box->GetCursor();
      if (box->GetTypingState() == CTextBox::kPageFull && wasState != CTextBox::kPageFull) ++pages;
      wasState = box->GetTypingState();
    }
    ++pages;  // the last page
    g_frames = frames;
    measures += box->GetMeasureCount();
    box->removeFromParentAndCleanup(true);
  }
  state.counters["pages"] = double(pages) / double(state.iterations());
  state.counters["measures_per_page"] = double(measures) / double(pages);
  state.counters["time_per_step"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeA4KiBParagraph)->Unit(benchmark::kMillisecond);

// The same number of frames with no box: what the director costs without the typing.
void BM_SameFramesWithoutABox(benchmark::State& state) {
  Stage();
  for (auto _ : state)
    for (int frame = 0; frame < g_frames; ++frame)
      kv::Director::getInstance()->stepFrame(1.0f / 60);
  state.counters["frames"] = g_frames;
}
BENCHMARK(BM_SameFramesWithoutABox)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
