/*
 * Prepares a headless battle for a benchmark and takes it down again. LoadBattleContent writes the
 * caller's map to a scratch folder, puts that folder on the search path, loads the built content
 * and then loads an edited catalogue into StageData. EnterQuietBattle builds its scene and layer
 * on that state, so it has to come after the loading, and LeaveBattle ends what it began. The
 * engine's singletons carry the state from one call to the next.
 */
#include "BattleBench.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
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

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Edits the catalogue as JSON, compiles it in memory with the "catalogue" kind and gives the bytes
// to StageData, so no file of the build is changed.
bool LoadQuietCatalogue(const std::function<void(nlohmann::ordered_json&)>& edit) {
  using Json = nlohmann::ordered_json;
  Json c = Json::parse(ReadText(std::string(KV_SOURCE_DIR) + "/Content/data/catalogue.json"));
  for (Json& stage : c["stages"]) {
    if (stage["id"] != 1) continue;
    stage.erase("prebuilt");
    // One entry stays in the list: a long wait that brings no entrances and no units.
    stage["waves"] = Json::array(
        {Json{{"wait", 100000}, {"entrances", Json::array()}, {"units", Json::array()}}});
    stage["oil"] = 0;
    stage["oil_time"] = 0;
  }
  // The caller's edit runs after the quieting, so it can override it, and before the build, so its
  // changes are compiled in.
  if (edit) edit(c);
  Warnings warnings;
  const std::vector<uint8_t> file = findKind("catalogue")->build(c.dump(), warnings);
  return StageData::GetInstance()->LoadFromBuffer(file);
}

}  // namespace

std::string OpenSeaMap(int columns, int rows) {
  std::ostringstream map;
  map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
      << "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << columns
      << "\" height=\"" << rows << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" source=\"map_blocks.tsx\"/>\n <layer id=\"1\" name=\"layer1\" "
      << "width=\"" << columns << "\" height=\"" << rows << "\">\n  <data encoding=\"csv\">\n";
  // Rows count from 0 and rows / 2 rounds down: with 15 rows the base site is in row 7. A map of
  // five columns or fewer gets none.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      map << (row == rows / 2 && column == 5 ? 4 : 1)  // the base site, else open water
          << (row == rows - 1 && column == columns - 1 ? "\n" : ",");
  map << "</data>\n </layer>\n</map>\n";
  return map.str();
}

std::filesystem::path LoadBattleContent(const std::string& program, const std::string& map,
                                        const std::function<void(nlohmann::ordered_json&)>& edit) {
  namespace fs = std::filesystem;
  // The process id keeps two runs of the same program out of each other's folder.
  const fs::path scratch = fs::temp_directory_path() / (program + "_" + std::to_string(getpid()));
  fs::create_directories(scratch / "resources/map");
  // The unnamed stream closes at the end of this statement, so the map is written out before
  // anything reads it.
  std::ofstream(scratch / "resources/map/map1.tmx") << map;

  kv::AudioEngine::getInstance()->useNullBackend();
  kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const std::string resources = std::string(KV_BINARY_DIR) + "/Resources/";
  files->setWritablePath((scratch / "").string());
  files->setResourceRoot(resources);
  files->setSearchPaths({(scratch / "resources/").string(), "iphone"});
  if (!ContentLoading::LoadAll(false) || !LoadQuietCatalogue(edit)) {
    std::fprintf(stderr, "%s: the content did not load from %s\n", program.c_str(),
                 resources.c_str());
    // The process ends here and the caller never receives the path, so the folder has to be
    // removed first.
    fs::remove_all(scratch);
    std::exit(1);
  }
  return scratch;
}

MapLayerHelper* EnterQuietBattle() {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  if (auto* renderer = dynamic_cast<kv::NullRenderer*>(director->getRenderer()))
    renderer->setRecording(false);
  kv::seedRandom(1);
  kv::Scene* scene = kv::Scene::create();
  director->runWithScene(scene);
  director->stepFrame(1.0f / 60);
  MapLayerHelper* layer = MapLayerHelper::GetInstance();
  // Level and stage are set before addChild, because joining the running scene is what enters the
  // layer.
  layer->SetHardLevel(1, 1);
  layer->SetStageID(1);
  scene->addChild(layer);
  return layer;
}

void LeaveBattle(MapLayerHelper* layer) {
  layer->removeFromParentAndCleanup(true);
  MapLayerHelper::PurgeInstance();
  kv::Director::getInstance()->reset();
}

}  // namespace kv::bench
