// A story script from arbitrary bytes, played: the bytes as a script file (closed by a fresh
// trailer when theirs does not match, so mutations reach the commands), loaded by a battle map
// layer in script mode on a small map and run headless for 300 frames, then the layer leaves.
// Never crashes, never hangs (libFuzzer's time limit catches an endless command), and leaving
// frees the manager whatever the script was waiting for.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/DataFile.h"
#include "FuzzTestSupport.h"
#include "Platform/Application.h"
#include "Script/ScriptManager.h"

namespace {

std::string g_root;       // removed at exit
std::string g_resources;  // the target's own resources, searched first

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kv-fuzz-script-" + std::to_string(getpid()));
  g_root = root.string();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
  });
  g_resources = (root / "resources").string() + "/";
  std::filesystem::create_directories(root / "writable");
  kv::Director::getInstance()->reset();
  kv::Director::getInstance()->setOpenGLView(kv::HeadlessView::create(1280, 720));
  kv::AudioEngine::getInstance()->useNullBackend();
  kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setWritablePath((root / "writable").string() + "/");
  files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources/");
  files->setSearchPaths({g_resources, "iphone"});
  // The script's default map is a small one.
  std::ifstream small(std::string(KV_SOURCE_DIR) + "/Tests/Battle/maps/small.tmx",
                      std::ios::binary);
  writeFile(g_resources + "map/mapTuto.tmx",
            std::vector<uint8_t>(std::istreambuf_iterator<char>(small), {}));
  if (!ContentLoading::LoadAll(false)) std::abort();
  kv::Director::getInstance()->runWithScene(kv::Scene::create());
  kv::Director::getInstance()->stepFrame(1.0f / 60);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  if (!verifyTrailer(file, DigestKind::Plain, nullptr)) appendTrailer(file, DigestKind::Plain);
  writeFile(g_resources + "data/script/fuzz.bin", file);
  kv::seedRandom(1);
  kv::Director* director = kv::Director::getInstance();
  MapLayerHelper* layer = MapLayerHelper::GetInstance();
  layer->SetHardLevel(-1, 1);
  layer->SetStageID(-1);
  layer->SetScriptMode(true, "fuzz.bin");
  director->getRunningScene()->addChild(layer);
  for (int frame = 0; frame < 300 && MapLayerHelper::Peek(); ++frame)
    director->stepFrame(1.0f / 60);
  // Whatever the script did to the scene, the next input starts on an empty one.
  if (MapLayerHelper* live = MapLayerHelper::Peek()) {
    live->removeFromParentAndCleanup(true);
    MapLayerHelper::PurgeInstance();
  }
  director->replaceScene(kv::Scene::create());
  director->stepFrame(1.0f / 60);
  director->stepFrame(1.0f / 60);
  KV_FUZZ_CHECK(ScriptManager::GetLiveCount() == 0);
  return 0;
}
