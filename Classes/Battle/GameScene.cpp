#include "Battle/GameScene.h"

#include <string>

#include "Base/Log.h"
#include "Battle/BattleTrace.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/StageData.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace {

constexpr const char* kPortraitSheet = "head.plist";
constexpr const char* kPortraitTexture = "head.png";

std::optional<BattleResult> g_result;

}  // namespace

kv::Scene* GameScene::scene(int stage, int hardLevel, bool freeMode) {
  kv::Scene* scene = kv::Scene::create();
  GameScene* layer = create(stage, hardLevel, freeMode);
  if (!scene || !layer) return nullptr;
  layer->setPosition(kv::Director::getInstance()->getVisibleOrigin());
  scene->addChild(layer, 0, kTag);
  return scene;
}

GameScene* GameScene::create(int stage, int hardLevel, bool freeMode) {
  return kv::createAutoreleased<GameScene>(stage, hardLevel, freeMode);
}

GameScene::~GameScene() {
  if (m_mapLayer) m_mapLayer->SetResultHandler(nullptr);
}

bool GameScene::init(int stage, int hardLevel, bool freeMode) {
  if (!kv::Layer::init()) return false;
  m_stageId = stage;
  m_hardLevel = hardLevel;
  m_freeMode = freeMode;
  return true;
}

void GameScene::onEnter() {
  kv::Layer::onEnter();
  if (m_built) return;
  m_built = true;
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPortraitSheet, kPortraitTexture);
  SoundArchive::GetInstance()->StopMusic(false);
  // Story scripts come with the script engine; until then the battle starts without its opening.
  StageData* stages = StageData::GetInstance();
  if (!m_freeMode && stages->HasStage(m_stageId)) {
    const std::string& script = stages->GetPreScriptName(m_stageId);
    if (!script.empty()) kv::log("battle: script %s not played", script.c_str());
  }
  AddMapLayer();
}

void GameScene::onExit() {
  kv::Layer::onExit();
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kPortraitSheet);
  kv::TextureCache::getInstance()->removeTextureForKey(kPortraitTexture);
}

void GameScene::AddMapLayer() {
  g_result.reset();
  m_mapLayer = MapLayerHelper::GetInstance();
  if (!m_mapLayer) return;
  m_mapLayer->SetResultHandler([this](bool win, int value) { GameResultShow(win, value); });
  m_mapLayer->SetHardLevel(m_stageId, m_hardLevel);
  m_mapLayer->SetStageID(m_stageId);
  m_mapLayer->SetFreeMode(m_freeMode);
  addChild(m_mapLayer.get());
}

void GameScene::GameRestart() {
  if (m_mapLayer) {
    m_mapLayer->SetResultHandler(nullptr);  // the old battle answers to no one
    m_mapLayer->removeFromParentAndCleanup(true);
    m_mapLayer.reset();
  }
  MapLayerHelper::PurgeInstance();
  AddMapLayer();
}

void GameScene::SocialShare() {
  if (m_mapLayer) m_mapLayer->ScreenShot();
}

void GameScene::GameResultShow(bool win, int value) {
  if (m_mapLayer) m_mapLayer->MapPause();
  g_result = BattleResult{win, value, m_stageId, m_hardLevel,
                          m_mapLayer ? m_mapLayer->GetUnlockedShips() : std::vector<int>{}};
  BattleTrace("battle: result win=" + std::to_string(win ? 1 : 0) +
              " value=" + std::to_string(value));
}

const std::optional<BattleResult>& GameScene::GetBattleResult() { return g_result; }
void GameScene::ClearBattleResult() { g_result.reset(); }
