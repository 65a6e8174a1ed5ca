/*
 * Builds a headless battle for the input tests and works it through queued touches. An enter call
 * writes the map and stage, creates the battle, then tops up the coins, steps the settling frames
 * and clears the sound log. It also stores the map layer in m_layer, which the coordinate and ship
 * helpers read unchecked, so a test must enter a battle before using them. Touches only join the
 * dispatcher's queue; tap and drag step the frames that deliver them.
 */
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/CatalogueRecords.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Input/TouchDispatcher.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Battleship.h"

namespace kv::test {

void InputTest::SetUp() {
  DirectorTest::SetUp();
  SetHostBridge(&m_host);
}

void InputTest::TearDown() {
  // The bridge is a member of this fixture, so it is unhooked before the fixture is destroyed;
  // otherwise the game would keep a pointer to a dead object.
  SetHostBridge(nullptr);
  DirectorTest::TearDown();
}

void InputTest::prepareInput(const TestMap& map) {
  useMap(map);
  const std::string stages = stage(R"([{"wait": 100000, "units": []}])");
  if (m_editCatalogue) {
    // The stage goes into the parsed catalogue before the test's hook runs, so the hook sees it
    // and may change it too.
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(sampleCatalogueSource());
    catalogue["stages"] = nlohmann::ordered_json::parse(stages);
    m_editCatalogue(catalogue);
    loadCatalogue(catalogue.dump());
  } else {
    useStages(stages);
  }
}

void InputTest::settleInput(int coins, int settle) {
  // The total is zeroed first, so the battle holds exactly `coins` whatever it started with. The
  // sounds are cleared last, so that soundPlays counts nothing from the entry or the coin notices.
  GameData::GetInstance()->SetCoin(0);
  GameData::GetInstance()->AddCoin(coins, true);  // with its notices, as the battle's coins come
  step(settle);
  clearSounds();
}

MapLayerHelper* InputTest::enterInput(const TestMap& map, int coins, int settle) {
  prepareInput(map);
  m_layer = enterBattle(1);
  if (!m_layer) return nullptr;
  settleInput(coins, settle);
  return m_layer;
}

GameScene* InputTest::enterInputScene(const TestMap& map, int coins, int settle) {
  prepareInput(map);
  // The pause menu writes the settings store when it closes: this test's own, at the launch
  // volumes.
  kv::UserDefault::getInstance()->reload();
  SoundArchive::GetInstance()->Init();
  kv::Scene* scene = GameScene::scene(1, 1, false);
  EXPECT_NE(scene, nullptr);
  if (!scene) return nullptr;
  kv::Director* director = kv::Director::getInstance();
  if (director->getRunningScene())
    director->replaceScene(scene);
  else
    director->runWithScene(scene);
  step();
  auto* game = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
  m_layer = game ? game->GetMapLayer() : nullptr;
  if (!m_layer) return nullptr;
  settleInput(coins, settle);
  return game;
}

kv::Vec2 InputTest::screenOf(const kv::Vec2& mapPoint) const {
  return m_layer->GetMapNode()->convertToWorldSpace(mapPoint);
}

kv::Vec2 InputTest::mapOf(const kv::Vec2& screenPoint) const {
  return m_layer->GetMapNode()->convertToNodeSpace(screenPoint);
}

kv::Vec2 InputTest::tileCentre(float column, float row) const {
  return m_layer->TilePositionFromCood(kv::Vec2(column, row));
}

void InputTest::touch(kv::TouchPhase phase, int id, const kv::Vec2& screenPoint) {
  kv::Director::getInstance()->getTouchDispatcher()->queueTouchEvent(phase, id, screenPoint);
}

void InputTest::tap(const kv::Vec2& screenPoint, int id) {
  touch(kv::TouchPhase::Began, id, screenPoint);
  touch(kv::TouchPhase::Ended, id, screenPoint);
  step();
}

kv::Vec2 InputTest::centreOf(const kv::Node* node) {
  const kv::Size size = node->getContentSize();
  return node->convertToWorldSpace(kv::Vec2(size.width / 2, size.height / 2));
}

// Takes one frame per point: three points give a frame for the press, one for the first move and
// one for the last move with the release. Fewer than two points fail the test and queue nothing.
void InputTest::drag(const std::vector<kv::Vec2>& points, int id) {
  ASSERT_GE(points.size(), 2u);
  touch(kv::TouchPhase::Began, id, points.front());
  step();
  for (size_t i = 1; i < points.size(); ++i) {
    touch(kv::TouchPhase::Moved, id, points[i]);
    // The release shares the last move's frame and point, so the finger never rests for a frame
    // before it lifts.
    if (i + 1 == points.size()) touch(kv::TouchPhase::Ended, id, points[i]);
    step();
  }
}

namespace {

// An unknown id fails the test but still returns a default record, so the caller has a valid
// reference and the run goes on to report the failure.
const _SHIP_DATA& record(int shipId) {
  const _SHIP_DATA* data = StageData::GetInstance()->GetShipData(shipId);
  EXPECT_NE(data, nullptr) << "no ship " << shipId;
  static const _SHIP_DATA none;
  return data ? *data : none;
}

}  // namespace

Battleship* InputTest::addMine(const kv::Vec2& tile, int shipId) {
  return m_layer->AddMyUnit(tile, record(shipId));
}

Battleship* InputTest::addEnemy(const kv::Vec2& tile, int shipId) {
  return m_layer->AddEnemyUnit(tile, record(shipId), false);
}

Battleship* InputTest::addNpc(const kv::Vec2& tile, int shipId) {
  return m_layer->AddNpcUnit(tile, record(shipId));
}

// The ship is autoreleased, so the caller must add it to a node, as addArmed does, if it is to
// outlive the current pool.
ArmedShip* ArmedShip::create(int typeId) {
  auto* ship = new ArmedShip(typeId);
  ship->init();
  ship->autorelease();
  return ship;
}

// An index out of range returns false and leaves `info` as it was.
bool ArmedShip::GetMenuLauncherInfo(int index, LauncherMenuInfo& info) const {
  if (index < 0 || index >= int(launchers.size())) return false;
  info = launchers[size_t(index)];
  return true;
}

LauncherMenuInfo menuLauncher(int type, int family, int capacity, float reload) {
  LauncherMenuInfo info;
  info.type = type;
  info.familyId = family;
  info.nameTextId = 1103;
  info.capacity = capacity;
  info.ammo = capacity;
  info.reloadTotal = reload;
  return info;
}

// AddMyUnit takes no ready-made ship, so the steps are done by hand here: data, launchers,
// position and ownership flags are set first, then the ship joins the node tree and the layer's
// own list.
ArmedShip* InputTest::addArmed(const kv::Vec2& tile,
                               const std::vector<LauncherMenuInfo>& launchers) {
  ArmedShip* ship = ArmedShip::create(4);
  ship->SetUnitDataFromList(record(103), false);
  ship->launchers = launchers;
  ship->setPosition(m_layer->TilePositionFromCood(tile));
  ship->SetIsControl(true);
  ship->SetIsMyForce(true);
  m_layer->AddToMainNode(ship, 0);
  MapLayerHelperTestAccess::Enlist(*m_layer, ship, true);
  return ship;
}

// Plays are matched by file name, so two numbers that shared a file would each count the other's
// plays. `number` must be a valid index into kSoundFiles.
int InputTest::soundPlays(int number) {
  int plays = 0;
  for (const kv::AudioCall& call :
       kv::AudioEngine::getInstance()->getNullBackend()->callsOf(kv::AudioOp::PlayEffect))
    plays += call.name == SoundArchive::kSoundFiles[size_t(number)];
  return plays;
}

void InputTest::clearSounds() { kv::AudioEngine::getInstance()->getNullBackend()->clearCalls(); }

}  // namespace kv::test
