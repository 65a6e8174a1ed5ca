// The script engine's loop on a generated script of N records that never wait (a camera jump and a
// money command in turn), in a battle map layer of stage −1 headless: the time LoadData takes to
// read the file and build the queue, and the time one ExcuteCmd call takes to run all of it (per
// command). The loop must not recurse: 100,000 commands would overflow the stack if it did.
//
//   records  load ms  run ms  ns/command
//
// usage: bench_script [RECORDS] [RUNS]   (default 100000 records, best of 5 runs)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/ScriptFile.h"
#include "Platform/Application.h"
#include "Script/ScriptManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::vector<uint8_t> GeneratedScript(int records) {
  ScriptFile script;
  for (int i = 0; i < records; ++i) {
    ScriptRecord record;
    if (i % 2 == 0) {
      record.id = 0;  // camera_jump x y
      record.args.resize(2);
      record.args[0].f = float(5 + i % 20);
      record.args[1].f = float(5 + i % 10);
    } else {
      record.id = 34;  // set_money coins
      record.args.resize(1);
      record.args[0].i = i;
    }
    script.records.push_back(std::move(record));
  }
  return writeScriptFile(script);
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const fs::path root = fs::temp_directory_path() / ("kv-bench-script-" + std::to_string(getpid()));
  fs::create_directories(root / "resources/data/script");
  fs::create_directories(root / "writable");
  const std::vector<uint8_t> file = GeneratedScript(records);
  std::ofstream(root / "resources/data/script/bench.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

  kv::Director* director = kv::Director::getInstance();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  kv::AudioEngine::getInstance()->useNullBackend();
  kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setWritablePath((root / "writable").string() + "/");
  files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources/");
  files->setSearchPaths({(root / "resources").string() + "/", "iphone"});
  if (!ContentLoading::LoadAll(false)) {
    std::fprintf(stderr, "bench_script: the built content did not load\n");
    return 1;
  }
  director->runWithScene(kv::Scene::create());
  director->stepFrame(1.0f / 60);
  MapLayerHelper* layer = MapLayerHelper::GetInstance();
  layer->SetStageID(-1);
  director->getRunningScene()->addChild(layer);

  double bestLoad = 1e300, bestRun = 1e300;
  for (int run = 0; run < runs; ++run) {
    ScriptManager* manager = ScriptManager::create();
    layer->addChild(manager, 1000);
    const Clock::time_point start = Clock::now();
    if (!manager->LoadData("bench.bin")) {
      std::fprintf(stderr, "bench_script: the generated script did not load\n");
      return 1;
    }
    const Clock::time_point loaded = Clock::now();
    manager->ExcuteCmd();
    const Clock::time_point done = Clock::now();
    if (manager->GetQueueSize() != 0 || manager->IsWaiting()) {
      std::fprintf(stderr, "bench_script: the script did not run to its end\n");
      return 1;
    }
    bestLoad = std::min(bestLoad, Milliseconds(loaded - start));
    bestRun = std::min(bestRun, Milliseconds(done - loaded));
    layer->removeChild(manager, true);
    director->stepFrame(1.0f / 60);
  }
  std::printf("records  load ms  run ms  ns/command\n");
  std::printf("%7d  %7.2f  %6.2f  %10.1f\n", records, bestLoad, bestRun, bestRun * 1e6 / records);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
