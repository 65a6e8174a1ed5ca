/*
 * Gives a test the built game content and a battle layer in a plain running scene, without the
 * game's own battle scene around it. The fixture points file lookup at the test's folder and the
 * built resources, loads everything and seeds the generator; tests may then add files, replace the
 * catalogue and enter a battle. The layer is a singleton, so entering a battle and tearing down
 * both detach and purge the old one. The access functions at the end read and write the layer's
 * members directly.
 */
#include "BattleSceneSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/DataFile.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Kinds.h"
#include "Menu/FreeModeScene.h"
#include "Platform/Application.h"
#include "Script/ScriptManager.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Units/Vehicle.h"

namespace kv::test {

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, hence the check in addResourceFile.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void BattleTest::SetUp() {
  SceneTest::SetUp();
  kv::AudioEngine::getInstance()->useNullBackend();
  kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setWritablePath(m_dir.path());
  files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources/");
  // The test's own folder is listed ahead of the built pictures' folder. All paths must be set
  // before LoadAll, which reads through them.
  files->setSearchPaths({m_dir / "resources/", "iphone"});
  ASSERT_TRUE(ContentLoading::LoadAll(false)) << "the built content did not load";
  // The launch reads the text table before the loading scene (without the setting its own read
  // stores).
  ASSERT_TRUE(TextData::GetInstance()->LoadFromBuffer(readDataFile("data/text.bin")));
  // Seeded last, so draws made while loading cannot shift the sequence: each test body starts from
  // the same generator state.
  kv::seedRandom(1);
}

void BattleTest::TearDown() {
  // Peek does not create a layer, where GetInstance would make one just to destroy it. The layer
  // leaves its scene before the base fixture takes the scene down.
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) {
    layer->removeFromParentAndCleanup(true);
    MapLayerHelper::PurgeInstance();
  }
  SceneTest::TearDown();
  // The caches, the platform override and the search paths belong to the process, not to the
  // fixture, so they are put back or the next test would inherit them.
  kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
  kv::TextureCache::getInstance()->removeAllTextures();
  kv::Application::setTargetPlatformOverride(std::nullopt);
  kv::FileUtils::getInstance()->setSearchPaths({});
}

void BattleTest::addResource(const std::string& name, const std::string& contents) {
  const std::filesystem::path path = m_dir / ("resources/" + name);
  // The name may hold folders, as in "data/script/" from addScript, and the stream does not create
  // them.
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete on return. An
  // existing file of that name is overwritten.
  std::ofstream(path, std::ios::binary) << contents;
}

void BattleTest::addResourceFile(const std::string& name, const std::string& sourcePath) {
  ASSERT_TRUE(std::filesystem::is_regular_file(sourcePath)) << sourcePath;
  addResource(name, readText(sourcePath));
}

std::string BattleTest::compileScript(const std::string& source) {
  Warnings warnings;
  std::vector<uint8_t> file;
  try {
    file = buildScript(source, warnings);
  } catch (const std::exception& e) {
    // A fatal assertion needs a void function, so the failure is only recorded and the caller gets
    // an empty string.
    ADD_FAILURE() << "the script source does not build: " << e.what();
  }
  return std::string(file.begin(), file.end());
}

void BattleTest::addScript(const std::string& name, const std::string& source) {
  addResource("data/script/" + name, compileScript(source));
}

void BattleTest::loadCatalogue(const std::string& json) {
  Warnings warnings;
  std::vector<uint8_t> file;
  try {
    file = findKind("catalogue")->build(json, warnings);
  } catch (const std::exception& e) {
    // Returns before the load, so the catalogue in place stays.
    FAIL() << "the catalogue source does not build: " << e.what();
  }
  ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(file));
}

std::string BattleTest::sampleCatalogueSource() {
  return readText(std::string(KV_SOURCE_DIR) + "/Content/data/catalogue.json");
}

MapLayerHelper* BattleTest::enterBattle(int stage, int hardLevel, bool freeMode) {
  // Without the purge, GetInstance below would hand back the finished battle's layer instead of a
  // new one.
  if (MapLayerHelper* old = MapLayerHelper::Peek()) {
    old->removeFromParentAndCleanup(true);
    MapLayerHelper::PurgeInstance();
  }
  // The scene first: running it steps a frame, which would drain a layer made before it.
  kv::Scene* scene = kv::Director::getInstance()->getRunningScene();
  if (!scene) scene = runScene();
  MapLayerHelper* layer = MapLayerHelper::GetInstance();
  if (!layer) return nullptr;
  // Stage, difficulty and mode, and then the test's own m_beforeEnter changes, go in before
  // addChild, because adding the layer to a running scene enters it. No frame is stepped
  // afterwards; that is left to the caller.
  layer->SetHardLevel(stage, hardLevel);
  layer->SetStageID(stage);
  layer->SetFreeMode(freeMode);
  if (m_beforeEnter) m_beforeEnter(*layer);
  scene->addChild(layer);
  return layer;
}

// Looks only at the scene's direct children, and a null scene counts as not running it.
bool RunsFreeMode(const kv::Scene* scene) {
  if (!scene) return false;
  for (kv::Node* child : scene->getChildren())
    if (dynamic_cast<FreeModeScene*>(child)) return true;
  return false;
}

std::unique_ptr<GLContext> openBattleGLContext(int width, int height, std::string* whyNot) {
  std::unique_ptr<GLContext> gl = GLContext::create(width, height, whyNot);
  if (!gl) return nullptr;
  // Pictures loaded before this context existed have no textures in it, so both caches are emptied
  // and the content is loaded again. The caller keeps the context until its teardown has emptied
  // the caches, and only then releases it.
  kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
  kv::TextureCache::getInstance()->removeAllTextures();
  EXPECT_TRUE(ContentLoading::LoadAll(false)) << "the built content did not load";
  // The pictures show a player who has seen the wave button's first-time tip (its own suite
  // looks at the tip).
  kv::UserDefault::getInstance()->setBoolForKey("FirstTipCallWave", false);
  return gl;
}

}  // namespace kv::test

// The getters here hand out the layer's own pointers without retaining them, so a result is good
// only while the layer keeps that node.
kv::Sprite* MapLayerHelperTestAccess::SeaBed(const MapLayerHelper& layer) { return layer.m_seaBed; }

kv::Sprite* MapLayerHelperTestAccess::WaveOverlay(const MapLayerHelper& layer) {
  return layer.m_waveOverlay;
}

int MapLayerHelperTestAccess::WaveOpacityMax(const MapLayerHelper& layer) {
  return layer.m_waveOpacityMax;
}

int MapLayerHelperTestAccess::WaveOpacityMin(const MapLayerHelper& layer) {
  return layer.m_waveOpacityMin;
}

// Writes the field alone: no code of the layer runs here, and whatever reacts to the state does so
// in later frames. The battle-over flag is separate and stays as it was.
void MapLayerHelperTestAccess::SetBattleState(MapLayerHelper* layer, int state) {
  layer->m_battleState = state;
}

void MapLayerHelperTestAccess::SetBattleOver(MapLayerHelper* layer, bool over) {
  layer->m_battleOver = over;
}

void MapLayerHelperTestAccess::Enlist(MapLayerHelper& layer, Vehicle* unit, bool mine) {
  // Takes the number and moves the counter on: with the counter at 5 the unit gets 5 and the next
  // one 6, so serials stay unique beside the layer's own units.
  unit->SetBattleSerial(layer.m_nextSerial++);
  (mine ? layer.m_myForce : layer.m_enemyForce).push_back(unit);
}

kv::MenuItem* MapLayerHelperTestAccess::WaveButton(const MapLayerHelper& layer) {
  return layer.m_waveButton;
}
kv::Menu* MapLayerHelperTestAccess::WaveMenu(const MapLayerHelper& layer) {
  return layer.m_waveMenu;
}
// A reference to the live list, which changes as the layer does; copy it to compare across frames.
const std::vector<EnemyEntranceWarnningSprite*>& MapLayerHelperTestAccess::Warnings(
    const MapLayerHelper& layer) {
  return layer.m_entranceWarnings;
}
kv::Sprite* MapLayerHelperTestAccess::AirDropIndicator(const MapLayerHelper& layer) {
  return layer.m_airDropIndicator;
}
kv::LabelTTF* MapLayerHelperTestAccess::CoinLabel(const MapLayerHelper& layer) {
  return layer.m_coinLabel;
}
kv::LabelTTF* MapLayerHelperTestAccess::ExpLabel(const MapLayerHelper& layer) {
  return layer.m_expLabel;
}
kv::LabelTTF* MapLayerHelperTestAccess::ShipNumLabel(const MapLayerHelper& layer) {
  return layer.m_shipNumLabel;
}
kv::LabelTTF* MapLayerHelperTestAccess::WaveLabel(const MapLayerHelper& layer) {
  return layer.m_waveLabel;
}
kv::Node* MapLayerHelperTestAccess::VoidTouch(const MapLayerHelper& layer) {
  return layer.m_voidTouch;
}
size_t MapLayerHelperTestAccess::OilFieldCount(const MapLayerHelper& layer) {
  return layer.m_oilFields.size();
}
void MapLayerHelperTestAccess::SetMenuSpaceRect(MapLayerHelper& layer, const kv::Rect& rect) {
  layer.m_menuSpaceRect = rect;
}
void MapLayerHelperTestAccess::SetTutorialShips(MapLayerHelper& layer, bool on) {
  layer.m_tutorialShips = on;
}
void MapLayerHelperTestAccess::SetScriptManager(MapLayerHelper& layer, ScriptManager* manager) {
  if (layer.m_scriptManager) layer.m_scriptManager->removeFromParent();
  // Stored before addChild, so code that runs as the manager enters already finds it in the layer.
  // Null just removes the old manager.
  layer.m_scriptManager = manager;
  if (manager) layer.addChild(manager, 1000);
}
// Sets only the flag; installing a manager is a separate call.
void MapLayerHelperTestAccess::SetScriptMode(MapLayerHelper& layer, bool on) {
  layer.m_scriptMode = on;
}
