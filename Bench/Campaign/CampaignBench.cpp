// The round map's cost, headless on the built content (the Android phone's 1280 × 720): opening
// a round of 100 pots (the scene built and entered in one frame) and refreshing from one round of
// 100 pots to another (100 removed, 100 created). The map and the story are written to a scratch
// folder of the process's own.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Menu/RoundScene.h"

namespace {

// Builds a synthetic chapter of two equally large rounds and times the round screen on it under
// Google Benchmark. setUp writes a map file, brings up the engine without sound or window, loads
// the content and installs the story. Both benchmarks call it first and skip themselves if it
// fails. After that they share the Director's running scene and the current round held in
// GameData, so each sets the round it needs before building a scene.
constexpr int kPots = 100;

// Runs its work once per process and remembers the outcome: -1 means not tried, 0 failed, 1 ready.
// The flag drops to 0 before the work starts, so after a failed load later calls return false at
// once instead of trying again.
bool setUp() {
  static int done = -1;
  if (done >= 0) return done == 1;
  done = 0;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("kv_bench_campaign_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch / "map");
  std::string map =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
      "width=\"32\" height=\"20\" tilewidth=\"32\" tileheight=\"32\">\n <properties><property "
      "name=\"image\" value=\"map/round1.png\"/></properties>\n <objectgroup id=\"1\" "
      "name=\"pot\">\n";
  // Lays out one point for each pot of both rounds, 20 to a row. Point 137 falls in column 17 of
  // row 6, so x = 20 + 17 * 48 = 836 and y = 40 + 6 * 56 = 376, inside the 1024 by 640 map.
  for (int i = 0; i < 2 * kPots; ++i)
    map += "  <object id=\"" + std::to_string(i + 1) + "\" x=\"" +
           std::to_string(20 + (i % 20) * 48) + "\" y=\"" + std::to_string(40 + (i / 20) * 56) +
           "\"><properties><property name=\"id\" value=\"" + std::to_string(i) +
           "\"/></properties><point/></object>\n";
  map += " </objectgroup>\n</map>\n";
  // The temporary stream closes at the end of this statement, so the whole map is on file before
  // anything reads it.
  std::ofstream(scratch / "map/round_bench.tmx") << map;

  kv::AudioEngine::getInstance()->useNullBackend();
  kv::Director* director = kv::Director::getInstance();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setWritablePath(scratch.string() + "/");
  files->setResourceRoot(KV_BINARY_DIR "/Resources/");
  files->setSearchPaths({scratch.string() + "/", "iphone"});
  if (!ContentLoading::LoadAll(false)) {
    std::fprintf(stderr, "bench_campaign: the built content did not load\n");
    return false;
  }
  StoryFile story;
  ChapterData chapter;
  chapter.roundMap = "round_bench.tmx";
  for (int r = 0; r < 2; ++r) {
    RoundData round;
    round.id = r;
    for (int i = 0; i < kPots; ++i) {
      MapPotData pot;
      // Matches the id property written into the map: round 0 takes positions 0 to 99 and round 1
      // takes 100 to 199, so the rounds share no position.
      pot.positionId = r * kPots + i;
      pot.targetId = 1000 + r * kPots + i;
      pot.type = i % 6;
      round.pots.push_back(pot);
    }
    chapter.rounds.push_back(round);
  }
  story.chapters.push_back(chapter);
  StoryData::GetInstance()->LoadFromBuffer(1, writeStoryFile(story));
  GameData::GetInstance()->SetCurChapterID(0);
  GameData::GetInstance()->SetCurRoundID(0);
  done = 1;
  return true;
}

void BM_OpenRoundMapOf100Pots(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("content");
  kv::Director* director = kv::Director::getInstance();
  for (auto _ : state) {
    // The refresh benchmark can leave round 1 current, so the round is set again to open the same
    // one on every pass.
    GameData::GetInstance()->SetCurRoundID(0);
    kv::Scene* scene = RoundScene::scene(-1, false);
    if (director->getRunningScene())
      director->replaceScene(scene);
    else
      director->runWithScene(scene);
    director->stepFrame(1.0f / 60);
  }
}
BENCHMARK(BM_OpenRoundMapOf100Pots)->Unit(benchmark::kMillisecond);

void BM_RefreshRoundMapOf100Pots(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("content");
  kv::Director* director = kv::Director::getInstance();
  GameData::GetInstance()->SetCurRoundID(0);
  kv::Scene* scene = RoundScene::scene(-1, false);
  if (director->getRunningScene())
    director->replaceScene(scene);
  else
    director->runWithScene(scene);
  director->stepFrame(1.0f / 60);
  // The running scene is asked for only after a frame has been stepped, and its first child must
  // be the RoundScene.
  RoundScene* rounds =
      dynamic_cast<RoundScene*>(director->getRunningScene()->getChildren().front());
  // Starts at the round already on screen, so the first pass moves to round 1, the next back to 0,
  // and no pass shows the same round twice.
  int round = 0;
  for (auto _ : state) {
    // The round map refreshes after a change of round: the other round's 100 pots replace these.
    round = 1 - round;
    GameData::GetInstance()->SetCurRoundID(round);
    rounds->ShowRound(round);
    director->stepFrame(1.0f / 60);
    benchmark::DoNotOptimize(rounds->GetPots().size());
    state.counters["pots"] = double(rounds->GetPots().size());
  }
}
BENCHMARK(BM_RefreshRoundMapOf100Pots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
