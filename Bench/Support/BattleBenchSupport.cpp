/*
 * Sets up and takes down a battle on a generated open sea, reporting failure through return values
 * so that the caller can still clean up. LoadOpenSeaContent writes the map, loads the content and
 * replaces the stage data with the edited catalogue; EnterOpenSea then builds the scene and layer
 * on it. LeaveOpenSea and RemoveOpenSeaContent undo these two steps in reverse order. The scratch
 * path is kept in g_scratch between the calls, while the rest of the state lives in the engine's
 * singletons.
 */
#include "BattleBenchSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/StageData.h"
#include "Kinds.h"
#include "Platform/Application.h"
#include "Render/NullRenderer.h"

namespace kv::bench {

namespace {

namespace fs = std::filesystem;

// Empty until LoadOpenSeaContent sets it; RemoveOpenSeaContent takes that as nothing to remove.
fs::path g_scratch;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string OpenSea(int columns, int rows) {
  std::ostringstream map;
  map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
      << "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << columns
      << "\" height=\"" << rows << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" source=\"map_blocks.tsx\"/>\n <layer id=\"1\" name=\"layer1\" "
      << "width=\"" << columns << "\" height=\"" << rows << "\">\n  <data encoding=\"csv\">\n";
  // In a sea of 8 × 4 the base site falls in row 2, column 5, which is the 22nd value written.
  // Commas run on across the rows, and only the last cell ends with a line break instead.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      map << (row == rows / 2 && column == 5 ? 4 : 1)  // the base site, else open water
          << (row == rows - 1 && column == columns - 1 ? "\n" : ",");
  map << "</data>\n </layer>\n</map>\n";
  return map.str();
}

}  // namespace

bool LoadOpenSeaContent(const std::string& program, int columns, int rows,
                        const std::function<void(Catalogue&)>& edit) {
  // Set before the first step that can fail, so RemoveOpenSeaContent finds the folder after a
  // failed load too.
  g_scratch = fs::temp_directory_path() / (program + "_" + std::to_string(getpid()));
  fs::create_directories(g_scratch / "resources/map");
  std::ofstream(g_scratch / "resources/map/map1.tmx") << OpenSea(columns, rows);

  kv::AudioEngine::getInstance()->useNullBackend();
  if (kv::NullAudioBackend* audio = kv::AudioEngine::getInstance()->getNullBackend())
    audio->setRecording(false);  // a battle's sounds, unheard, with no record kept
  kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const std::string resources = std::string(KV_BINARY_DIR) + "/Resources/";
  files->setWritablePath((g_scratch / "").string());
  files->setResourceRoot(resources);
  files->setSearchPaths({(g_scratch / "resources/").string(), "iphone"});
  if (!ContentLoading::LoadAll(false)) {
    std::fprintf(stderr, "%s: the content did not load from %s\n", program.c_str(),
                 resources.c_str());
    return false;
  }
  Catalogue c =
      Catalogue::parse(ReadText(std::string(KV_SOURCE_DIR) + "/Content/data/catalogue.json"));
  // The loop takes each stage by reference, so the changes land in c itself; stages with another
  // id stay as they are.
  for (Catalogue& stage : c["stages"]) {
    if (stage["id"] != 1) continue;
    stage.erase("prebuilt");
    stage["waves"] = Catalogue::array({Catalogue{
        {"wait", 100000}, {"entrances", Catalogue::array()}, {"units", Catalogue::array()}}});
    stage["oil"] = 0;
    stage["oil_time"] = 0;
  }
  if (edit) edit(c);
  Warnings warnings;
  const std::vector<uint8_t> file = findKind("catalogue")->build(c.dump(), warnings);
  // An empty build result counts as a refusal and never reaches StageData. The builder's warnings
  // are printed only in this branch; after a successful load they are dropped.
  if (file.empty() || !StageData::GetInstance()->LoadFromBuffer(file)) {
    std::fprintf(stderr, "%s: the edited catalogue was refused\n", program.c_str());
    for (const auto& w : warnings) std::fprintf(stderr, "  %s\n", w.c_str());
    return false;
  }
  return true;
}

void RemoveOpenSeaContent() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing. The path is kept, so a second
  // call simply finds no folder.
  if (!g_scratch.empty()) fs::remove_all(g_scratch, ec);
}

MapLayerHelper* EnterOpenSea(const std::string& program) {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  if (auto* renderer = dynamic_cast<kv::NullRenderer*>(director->getRenderer()))
    renderer->setRecording(false);
  // Seeded before the layer exists, so whatever it draws from this generator starts from the same
  // point in every run.
  kv::seedRandom(1);
  kv::Scene* scene = kv::Scene::create();
  director->runWithScene(scene);
  director->stepFrame(1.0f / 60);
  MapLayerHelper* layer = MapLayerHelper::GetInstance();
  layer->SetHardLevel(1, 1);
  layer->SetStageID(1);
  scene->addChild(layer);
  // Tested only after addChild, once the layer has entered the scene. On failure the layer is
  // still in that scene, and LeaveOpenSea clears up.
  if (!layer->GetMapNode()) {
    std::fprintf(stderr, "%s: the open sea did not load\n", program.c_str());
    return nullptr;
  }
  return layer;
}

void LeaveOpenSea(MapLayerHelper* layer) {
  // Null is accepted because EnterOpenSea returns it on failure; the instance is still purged and
  // the director still reset.
  if (layer) layer->removeFromParentAndCleanup(true);
  MapLayerHelper::PurgeInstance();
  kv::Director::getInstance()->reset();
}

}  // namespace kv::bench
