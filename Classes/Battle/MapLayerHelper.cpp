/*
 * Holds the map, camera and node tree of one battle in a layer reached through a shared pointer.
 * For a normal stage onEnter first has SetMapData parse the map, fill the members and set up the
 * path finder; it then adds batches, observers, the player's base, economy, labels and timers in
 * an order the later steps rely on. Tile lookups, routes and camera limits read what SetMapData
 * stored. onExit takes down the observers, projectiles and shared pointer, and the destructor lets
 * go of the map node.
 */
#include "Battle/MapLayerHelper.h"

#include <algorithm>
#include <cmath>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Battle/BattleTrace.h"
#include "Battle/CAstar.h"
#include "Battle/MapArt.h"
#include "Battle/MapRecords.h"
#include "Common/Notifications.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Platform/Application.h"
#include "Script/ScriptManager.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXTiledMap.h"
#include "Tmx/TmxParser.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"

namespace {

// Holds no reference of its own: the layer lives through its parent node, and the destructor,
// onExit and PurgeInstance clear this pointer.
MapLayerHelper* g_instance = nullptr;
MapLayerHelper::EventListener g_eventListener;

constexpr float kMapMargin = 80;     // points beyond the map a projectile may still fly
constexpr float kBorderWidth = 240;  // the strip along the map's edge no ship is placed in
constexpr const char* kBattleAtlas = "inbattle.png";

void PauseTree(kv::Node* node, bool pause) {
  if (pause)
    node->pauseSchedulerAndActions();
  else
    node->resumeSchedulerAndActions();
  for (kv::Node* child : node->getChildren()) PauseTree(child, pause);
}

}  // namespace

const char* PurchaseOutcomeName(PurchaseOutcome outcome) {
  switch (outcome) {
    case PurchaseOutcome::kBought: return "bought";
    case PurchaseOutcome::kLimit: return "limit";
    case PurchaseOutcome::kCooling: return "cooling";
    case PurchaseOutcome::kArea: return "area";
    case PurchaseOutcome::kLand: return "land";
    case PurchaseOutcome::kCost: return "cost";
    case PurchaseOutcome::kPath: return "path";
  }
  return "unknown";
}

// --- Lifetime ---

MapLayerHelper* MapLayerHelper::GetInstance() {
  if (!g_instance) {
    auto* layer = new MapLayerHelper();
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    // The caller has to add the layer to a scene before the autorelease pool drains, or it is
    // destroyed and the destructor clears g_instance.
    layer->autorelease();
    g_instance = layer;
  }
  return g_instance;
}

MapLayerHelper* MapLayerHelper::Peek() { return g_instance; }
bool MapLayerHelper::IsInGameScene() { return g_instance != nullptr; }
// Only forgets the layer and does not destroy it; the next GetInstance makes a new one.
void MapLayerHelper::PurgeInstance() { g_instance = nullptr; }

void MapLayerHelper::SetEventListener(EventListener listener) {
  g_eventListener = std::move(listener);
}

bool MapLayerHelper::HasEventListener() { return bool(g_eventListener); }

void MapLayerHelper::ReportEvent(const std::string& kind, const std::string& fields) const {
  if (g_eventListener) g_eventListener(kind, fields);
}

bool MapLayerHelper::init() {
  if (!kv::Layer::init()) return false;
  return true;
}

MapLayerHelper::~MapLayerHelper() {
  // A newer layer may already have taken the pointer, and then it must stay.
  if (g_instance == this) g_instance = nullptr;
  if (m_mapNode) m_mapNode->release();
}

void MapLayerHelper::SetHardLevel(int stage, int hardLevel) {
  m_hardLevel = hardLevel;
  // Level 1 and unknown stages keep both factors at 1.
  m_enemyHpFactor = 1.0f;
  m_expDropFactor = 1.0f;
  if (hardLevel != 1 && StageData::GetInstance()->HasStage(stage))
    StageData::GetInstance()->GetHardLvParam(hardLevel, stage, m_enemyHpFactor, m_expDropFactor);
}

void MapLayerHelper::SetScriptMode(bool on, const std::string& scriptName) {
  m_scriptMode = on;
  m_scriptName = scriptName;
}

// --- The map ---

bool MapLayerHelper::SetMapData(int stage, bool scriptMode, const std::string& tmxName) {
  // A negative tile means the map has no base; onEnter tests for it before adding the base unit.
  m_baseTile = kv::Vec2(-1, -1);
  m_stageId = stage;
  // Script mode holds only for a scripted call with a map name; an empty name falls back to the
  // stage number.
  m_scriptMode = false;
  std::string file;
  if (scriptMode && !tmxName.empty()) {
    file = "map/" + tmxName;
    m_scriptMode = true;
  } else if (stage < 0) {
    file = "map/mapTuto.tmx";
  } else if (StageData::GetInstance()->HasStage(stage)) {
    file = "map/" + StageData::GetInstance()->GetMapName(stage);
  }
  if (file.empty() || !kv::FileUtils::isSafeRelativeName(file)) {
    kv::logError("battle: stage %d has no playable map name", stage);
    return false;
  }
  std::optional<kv::TmxMap> parsed = kv::loadTmxMap(file);
  if (!parsed) return false;  // loadTmxMap logged why
  MapRecords records;
  float scale = kv::Director::getInstance()->getContentScaleFactor();
  // Reads the parsed map before it is moved into the node below. A failure here or earlier leaves
  // the previous map node and walk grid in place.
  if (!BuildMapRecords(*parsed, scale, &records)) return false;

  kv::TMXTiledMap* node = kv::TMXTiledMap::createWithMap(std::move(*parsed));
  if (!node) {
    kv::logError("battle: the map node of %s could not be built", file.c_str());
    return false;
  }
  // The retain keeps the new node alive until onEnter adds it to the layer; the release gives up
  // the hold on the map of an earlier call.
  if (m_mapNode) m_mapNode->release();
  m_mapNode = node;
  m_mapNode->retain();

  m_columns = records.columns;
  m_rows = records.rows;
  m_tileSize = records.tileSize;
  m_mapSize = records.mapSize;
  m_walkGrid = std::move(records.walkGrid);
  m_baseTile = records.baseTile;
  m_oilTiles = std::move(records.oilTiles);
  m_launchTiles = std::move(records.launchTiles);
  m_routes = std::move(records.routes);
  m_mapEffects = std::move(records.mapEffects);
  m_entranceEffects = std::move(records.entranceEffects);
  m_firePointGroups = std::move(records.firePointGroups);
  m_airDropPoints = std::move(records.airDropPoints);
  m_seaMapName = records.seaMapName;
  m_foregroundImage = records.foregroundImage;
  m_shaderName = records.shaderName;
  m_islandImageKey = records.islandImageKey;

  for (const IslandLayerInfo& island : records.islands) {
    if (kv::TMXLayer* layer = m_mapNode->layerNamed(island.name)) {
      m_mapNode->reorderChild(layer, island.top ? 1 : -1);
      if (kv::Texture2D* texture = layer->getTexture()) texture->setAntiAliasTexParameters();
    }
  }
  RemoveHiddenLayers(*m_mapNode);

  // The finder is shared and may still be built on the last map's grid, so it is replaced;
  // m_walkGrid and the grid size have to be set by now.
  CAstar::DeleteSharedPathFinder();
  CAstar::SharedPathFinder()->Init(m_walkGrid, m_columns, m_rows);
  m_mapLoaded = true;
  return true;
}

kv::Vec2 MapLayerHelper::TilePositionFromCood(const kv::Vec2& tile) const {
  // Gives the tile's centre. Rows count from the top, points from the bottom: with 32 × 32 tiles
  // on a map 640 high, tile (2, 3) is at (80, 528).
  return kv::Vec2(tile.x * m_tileSize.width + m_tileSize.width / 2,
                  m_mapSize.height - (tile.y * m_tileSize.height + m_tileSize.height / 2));
}

kv::Vec2 MapLayerHelper::TileCoordFromPosition(const kv::Vec2& position) const {
  if (m_tileSize.width <= 0 || m_tileSize.height <= 0) return kv::Vec2(0, 0);
  // The inverse: (80, 528) gives 2.5 and 3.5, cut to tile (2, 3). Cutting goes towards zero, so a
  // point just left of the map gives column 0 and not -1.
  return kv::Vec2(std::trunc(position.x / m_tileSize.width),
                  std::trunc((m_mapSize.height - position.y) / m_tileSize.height));
}

int MapLayerHelper::GetTile(const kv::Vec2& tile) const {
  // The comparisons are strict, so column 0 and row 0 give 1 just as tiles outside the grid do.
  if (!(tile.x > 0 && tile.y > 0 && tile.x < m_columns && tile.y < m_rows)) return 1;
  size_t index = size_t(int(tile.y)) * size_t(m_columns) + size_t(int(tile.x));
  if (index >= m_walkGrid.size()) return 1;
  return m_walkGrid[index] > 0 ? 1 : 0;
}

bool MapLayerHelper::IsOutOfMap(const kv::Vec2& p) const {
  return p.x > m_mapSize.width + kMapMargin + kBorderWidth || p.x < kBorderWidth - kMapMargin ||
         p.y < kBorderWidth - 2 * kMapMargin || p.y > m_mapSize.height + kMapMargin - kBorderWidth;
}

bool MapLayerHelper::IsInTouchableArea(const kv::Vec2& p) const {
  return p.x > kBorderWidth && p.x < m_mapSize.width - kBorderWidth && p.y > kBorderWidth &&
         p.y < m_mapSize.height - kBorderWidth;
}

const EvilPath* MapLayerHelper::GetEvilPathByID(int id) const {
  // The leading :: calls the free function; without it the name would find this member.
  return ::GetEvilPathByID(m_routes, id);
}

const FirePointGroup* MapLayerHelper::GetFirePointGroup(int id) const {
  return ::GetFirePointGroup(m_firePointGroups, id);
}

// --- Batches ---

void MapLayerHelper::AddToMainNode(kv::Node* node, int z) {
  if (m_mapNode && node) m_mapNode->addChild(node, z);
}

void MapLayerHelper::AddEffect(kv::Node* node, int z) {
  // The batches exist only after onEnter has built them; until then the node is not added. A batch
  // draws with one texture, so the node must be a sprite from the battle atlas.
  if (m_effectBatch && node) m_effectBatch->addChild(node, z);
}

void MapLayerHelper::AddWaterEffect(kv::Node* node) {
  if (m_waterEffectBatch && node) m_waterEffectBatch->addChild(node);
}

void MapLayerHelper::AddUnderWaterEffect(kv::Node* node) {
  if (m_underWaterEffectBatch && node) m_underWaterEffectBatch->addChild(node);
}

void MapLayerHelper::AddUIElement(kv::Node* node, int z) {
  if (m_uiBatch && node) m_uiBatch->addChild(node, z);
}

void MapLayerHelper::MapPause() {
  PauseTree(this, true);
  m_paused = true;
  SoundArchive::GetInstance()->PauseAllSFX();
}

void MapLayerHelper::MapResume() {
  PauseTree(this, false);
  m_paused = false;
  SoundArchive::GetInstance()->ResumeAllSFX();
}

// --- Camera ---

float MapLayerHelper::GetMapScale() const { return m_mapNode ? m_mapNode->getScale() : 1.0f; }

// Corrects the position in place and tells whether y was out of range, not x. The map node sits at
// a negative offset: at scale 1, with a 960 × 640 view and a map of 2000 × 1500, x stays within
// -880 to -160 and y within -700 to -80.
bool MapLayerHelper::CheckMapPosValid(kv::Vec2& position) const {
  const float s = GetMapScale();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  const float left = kBorderWidth - kMapMargin;        // 160
  const float bottom = kBorderWidth - 2 * kMapMargin;  // 80
  if (position.x > -left * s)
    position.x = -left * s;
  else if (position.x < visible.width - (m_mapSize.width - left) * s)
    position.x = visible.width - (m_mapSize.width - left) * s;
  bool clampedY = true;
  if (position.y > -bottom * s)
    position.y = -bottom * s;
  else if (position.y < visible.height - (m_mapSize.height - left) * s)
    position.y = visible.height - (m_mapSize.height - left) * s;
  else
    clampedY = false;
  return clampedY;
}

kv::Rect MapLayerHelper::GetVisibleRect() const {
  // Turns the view back into map points: a node position of (-300, -240) at scale 1.2 with a 960 ×
  // 480 view gives the origin (250, 200) and a size of 800 × 400.
  const float s = GetMapScale();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::Vec2 origin = m_mapNode ? m_mapNode->getPosition() : kv::Vec2(0, 0);
  return kv::Rect(-origin.x / s, -origin.y / s, visible.width / s, visible.height / s);
}

void MapLayerHelper::CenterMapOn(const kv::Vec2& position) {
  if (!m_mapNode) return;
  const float s = GetMapScale();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // At scale 1 in a view 960 wide, x = 1000 gives -(1000 - 480) = -520. Near an edge the clamp
  // wins and the point is not centred.
  kv::Vec2 target(-(position.x * s - visible.width / 2), -(position.y * s - visible.height / 2));
  CheckMapPosValid(target);
  m_mapNode->setPosition(target);
}

// --- Entering and leaving ---

void MapLayerHelper::onEnter() {
  CleanTouch();
  // The phones start zoomed in; the desktop and tablets see the whole width. The zoom toggle
  // heads for the other end first.
  const kv::TargetPlatform platform = kv::Application::getTargetPlatform();
  const bool phone =
      platform == kv::TargetPlatform::Android || platform == kv::TargetPlatform::iPhone;
  m_startZoom = phone ? 1.2f : 1.0f;
  m_zoomIn = !phone;
  m_emptySea = false;
  const bool loaded = m_scriptMode ? EnterScriptMode() : SetMapData(m_stageId, false, "");
  setTouchMode(kv::TouchMode::OneByOne);
  setTouchEnabled(!m_scriptMode && !m_emptySea);
  setKeypadEnabled(true);
  kv::Layer::onEnter();
  BattleTrace("battle: start " + std::to_string(m_stageId));
  if (!loaded) {
    OnMapLoadFailed();
    return;
  }
  // An empty sea gets just the map node and the sea here; the UI, units, economy and timers below
  // are skipped.
  if (m_emptySea) {
    addChild(m_mapNode, -1);
    m_mapNode->setScale(m_startZoom);
    BuildSea();
    return;
  }

  m_uiRoot = kv::Node::create();
  m_uiRoot->setPosition(0, 0);
  addChild(m_uiRoot, 50);
  AddBuildBar();

  addChild(m_mapNode, -1);
  AddCameraAndMarker();
  m_effectBatch = kv::SpriteBatchNode::create(kBattleAtlas, 29);
  m_mapNode->addChild(m_effectBatch, 7);
  m_uiBatch = kv::SpriteBatchNode::create(kBattleAtlas, 29);
  // This batch hangs on the layer, not on the map node, so it neither scrolls nor zooms with the
  // map.
  addChild(m_uiBatch);
  BulletManager::GetInstance()->Reset();
  BulletManager::GetInstance()->SetBossNode(m_mapNode);
  m_mapNode->setScale(m_startZoom);

  BuildSea();
  m_waterEffectBatch = kv::SpriteBatchNode::create(kBattleAtlas, 29);
  // Water effects at -2 lie above the oil fields at -3, and those above the underwater effects at
  // -4.
  m_mapNode->addChild(m_waterEffectBatch, -2);
  m_underWaterEffectBatch = kv::SpriteBatchNode::create(kBattleAtlas, 29);
  m_mapNode->addChild(m_underWaterEffectBatch, -4);

  auto* center = kv::NotificationCenter::getInstance();
  center->addObserver(this, notification_selector(MapLayerHelper::onResetWhenUnitDead),
                      kNotificationUnitDead, nullptr);
  center->addObserver(this, notification_selector(MapLayerHelper::RefreshCoinLable),
                      kNotificationUpdateCoin, nullptr);
  center->addObserver(this, notification_selector(MapLayerHelper::RefreshExpLable),
                      kNotificationUpdateExp, nullptr);

  CreateOilFields();
  const int baseId = GameData::GetInstance()->GetSelectBaseID();
  if (m_baseTile.x >= 0 && baseId >= 0 && !m_scriptMode)
    AddMyUnit(m_baseTile, baseId, m_tutorialShips);

  InitEconomy();
  InitLabel();
  InitWaveWaitBtn();
  InitAirDropBtn();
  if (m_scriptMode) m_uiRoot->setVisible(false);

  // A negative stage gets no update from here, so the wave director does not run for it.
  if (m_stageId >= 0) scheduleUpdate();
  // Cool-downs run on every stage, in script mode too, and stop under MapPause.
  schedule(schedule_selector(MapLayerHelper::CoolDownUpdate));

  BuildMapEffects();
  if (!m_scriptMode && m_stageId >= 0 && StageData::GetInstance()->HasStage(m_stageId)) {
    const std::string& bgm = StageData::GetInstance()->GetBgmName(m_stageId);
    if (!bgm.empty()) {
      SoundArchive::GetInstance()->StopMusic(false);
      SoundArchive::GetInstance()->PlayMusic("sound/" + bgm + ".mp3", true);
    }
  }
  StartModeSetUp();
  if (!m_scriptMode) PlacePreBuiltUnits();
  // Units placed since InitLabel may have changed the ship count, so the bar and the label are
  // refreshed once more.
  RefreshBuildBar();
  RefreshLabelShipNum();
  if (m_scriptMode && m_scriptManager) m_scriptManager->ExcuteCmd();
}

void MapLayerHelper::onExit() {
  auto* center = kv::NotificationCenter::getInstance();
  // A notice sent after the layer is gone would otherwise call a destroyed object.
  center->removeObserver(this, kNotificationUnitDead);
  center->removeObserver(this, kNotificationUpdateCoin);
  center->removeObserver(this, kNotificationUpdateExp);
  if (!m_islandImageKey.empty())
    kv::TextureCache::getInstance()->removeTextureForKey(m_islandImageKey);
  // Only this battle's projectile layer: a newer layer that entered first keeps its own.
  if (BulletManager::GetInstance()->GetBossNode() == m_mapNode)
    BulletManager::GetInstance()->Reset();
  // From here GetInstance makes a new layer, even while this one still exists.
  if (g_instance == this) g_instance = nullptr;
  CleanTouch();
  kv::Layer::onExit();
}

Battleship* MapLayerHelper::Register(Battleship* unit, bool mine, bool front) {
  if (!unit) return nullptr;
  // Serials rise by one for each unit registered, whichever side it joins; a null unit takes none.
  static_cast<Vehicle*>(unit)->SetBattleSerial(m_nextSerial++);
  UnitList& list = mine ? m_myForce : m_enemyForce;
  if (front)
    list.insert(list.begin(), unit);
  else
    list.push_back(unit);
  return unit;
}
