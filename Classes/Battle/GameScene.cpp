/*
 * Runs a battle as a series of map layers under one lasting scene. Going to a battle or a script
 * means DropMapLayer followed by AddMapLayer, so each starts from a fresh layer, while the pause
 * button stays and only changes its icon and role with m_showingScript. The map layer reports back
 * through a handler that leads to GameResultShow. Changes asked for by a running script are put
 * off to the next scheduler step.
 */
#include "Battle/GameScene.h"

#include <string>

#include "Base/Log.h"
#include "Battle/BattleExits.h"
#include "Battle/BattleTrace.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIPauseMenu.h"
#include "Battle/UIResultMenu.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/StageData.h"
#include "Platform/MessageBox.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

namespace {

constexpr const char* kPortraitSheet = "head.plist";
constexpr const char* kPortraitTexture = "head.png";
constexpr const char* kPauseButtonFrame = "com_btn_pause.png";
constexpr const char* kPauseIconFrame = "bat_pause.png";

// Kept outside the scene so that it can still be read once the scene is destroyed.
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
  // The handler captures this scene, and the layer may outlive it if something else holds a
  // reference, so the link is cut here.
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
  // Entering again must not add a second button or restart the battle.
  if (m_built) return;
  m_built = true;
  LoadPortraitAtlas();
  SoundArchive::GetInstance()->StopMusic(false);
  AddPauseButton(kPauseIconFrame, menu_selector(GameScene::PauseButtonCallback));
  StageData* stages = StageData::GetInstance();
  // Free mode goes straight to the battle, as does a stage that is unknown or names no opening
  // script.
  if (!m_freeMode && stages->HasStage(m_stageId)) {
    const std::string script = stages->GetPreScriptName(m_stageId);
    if (!script.empty()) {
      ToCinemaShow(false, script);
      return;
    }
  }
  AddMapLayer("");
}

void GameScene::LoadPortraitAtlas() {
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPortraitSheet, kPortraitTexture);
}

void GameScene::onExit() {
  kv::Layer::onExit();
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kPortraitSheet);
  kv::TextureCache::getInstance()->removeTextureForKey(kPortraitTexture);
}

void GameScene::AddPauseButton(const char* iconFrame, kv::SEL_MenuHandler callback) {
  kv::Sprite* normal = kv::Sprite::createWithSpriteFrameName(kPauseButtonFrame);
  kv::Sprite* pressed = kv::Sprite::createWithSpriteFrameName(kPauseButtonFrame);
  pressed->setColor(kv::Color3B(128, 128, 128));
  m_pauseButton = kv::MenuItemSprite::create(normal, pressed, this, callback);
  const kv::Size size = m_pauseButton->getContentSize();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  m_pauseButton->setPosition(size.width / 2, visible.height - size.height / 2);
  m_pauseButton->setTag(kPauseButtonTag);
  m_pauseIcon = kv::Sprite::createWithSpriteFrameName(iconFrame);
  m_pauseIcon->setPosition(size.width / 2, size.height / 2);
  m_pauseButton->addChild(m_pauseIcon);
  kv::Menu* menu = kv::Menu::create(m_pauseButton);
  menu->setPosition(0, 0);
  addChild(menu, 1);
}

void GameScene::SetButtonIcon(const char* frame) {
  kv::SpriteFrame* picture = kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
  // An unknown frame leaves the old icon in place, as does a call before the button exists.
  if (m_pauseIcon && picture) m_pauseIcon->setDisplayFrame(picture);
}

void GameScene::AddMapLayer(const std::string& scriptName) {
  // Runs for a script's layer as well, so moving from a finished battle to its closing script
  // clears the result too.
  g_result.reset();
  m_mapLayer = MapLayerHelper::GetInstance();
  if (!m_mapLayer) return;
  // The handler and all settings go in before addChild, because adding to a running scene makes
  // the layer enter at once, and it must know its stage, level and mode by then.
  m_mapLayer->SetResultHandler([this](bool win, int value) { GameResultShow(win, value); });
  m_mapLayer->SetHardLevel(m_stageId, m_hardLevel);
  m_mapLayer->SetStageID(m_stageId);
  m_mapLayer->SetFreeMode(m_freeMode);
  if (!scriptName.empty()) m_mapLayer->SetScriptMode(true, scriptName);
  addChild(m_mapLayer.get());
}

void GameScene::DropMapLayer() {
  if (m_mapLayer) {
    m_mapLayer->SetResultHandler(nullptr);  // the old battle answers to no one
    // m_mapLayer still holds a reference here, so the layer stays alive through its own removal
    // until reset lets go.
    m_mapLayer->removeFromParentAndCleanup(true);
    m_mapLayer.reset();
  }
  // Without this the next GetInstance could hand back the layer just removed. It runs even when
  // m_mapLayer is empty, as on the way to an opening script.
  MapLayerHelper::PurgeInstance();
}

void GameScene::GameRestart() {
  m_showingScript = false;
  DropMapLayer();
  AddMapLayer("");
  SetButtonIcon(kPauseIconFrame);
  if (m_pauseButton) {
    // SetSkipDisenable may have hidden the button during the script, and a battle needs it back.
    m_pauseButton->setVisible(true);
    m_pauseButton->setEnabled(true);
  }
}

void GameScene::ToCinemaShow(bool returnToRoundMap, const std::string& scriptName) {
  m_returnToRoundMap = returnToRoundMap;
  // From here on PauseButtonCallback treats a press as a skip. The button's visibility is left
  // alone, so one hidden by SetSkipDisenable stays hidden from script to script.
  m_showingScript = true;
  DropMapLayer();
  AddMapLayer(scriptName);
  SetButtonIcon(kSkipIconFrame);
}

void GameScene::CinemaToBattle() {
  // The delay of 0 lets the calling code return before GameRestart removes the map layer, which
  // matters when the call comes from within that layer.
  scheduleOnce(schedule_selector(GameScene::RestartFromScript), 0);
}

void GameScene::RestartFromScript(float) { GameRestart(); }

void GameScene::CinemaToWorldmap() { ExitToRoundMap(m_roundArgument, false); }

void GameScene::JumpToScript(const std::string& scriptName) {
  // A second call before the next step replaces the name, so the later script wins.
  m_nextScript = scriptName;
  scheduleOnce(schedule_selector(GameScene::ShowNextScript), 0);
}

void GameScene::ShowNextScript(float) {
  // The name is taken out and the member emptied before the new layer is added, so a jump
  // requested while it enters isn't wiped afterwards.
  const std::string name = std::move(m_nextScript);
  m_nextScript.clear();
  ToCinemaShow(m_returnToRoundMap, name);
}

void GameScene::SetSkipDisenable() {
  if (!m_pauseButton) return;
  m_pauseButton->setVisible(false);
  m_pauseButton->setEnabled(false);
}

bool GameScene::OnScriptLoadFailed() {
  kv::messageBox("script error!", "Error");
  return true;
}

void GameScene::PauseButtonCallback(kv::Ref* sender) {
  if (!m_showingScript) {
    OpenPauseMenu(sender);
    return;
  }
  // The skip button: the script is left as its caller asked.
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  // Skipping passes −1 and not m_roundArgument, unlike CinemaToWorldmap, where a script that has
  // ended names its round.
  if (m_returnToRoundMap)
    ExitToRoundMap(-1);
  else
    CinemaToBattle();
}

void GameScene::OpenPauseMenu(kv::Ref* sender) {
  // The tag lookup is the only record of an open menu, so the menu has to be added under
  // kPauseMenuTag for a second call to do nothing.
  if (getChildByTag(kPauseMenuTag)) return;
  if (m_mapLayer) m_mapLayer->MapPause();
  addChild(UIPauseMenu::create(), kPauseMenuZ, kPauseMenuTag);
  if (sender) SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
}

void GameScene::SocialShare() {
  if (m_mapLayer) m_mapLayer->ScreenShot();
}

void GameScene::GameResultShow(bool win, int value) {
  if (m_mapLayer) m_mapLayer->MapPause();
  // The unlocked ships are copied out of the map layer now, as the result outlasts it; with no
  // layer the list is empty.
  g_result = BattleResult{win, value, m_stageId, m_hardLevel,
                          m_mapLayer ? m_mapLayer->GetUnlockedShips() : std::vector<int>{}};
  BattleTrace("battle: result win=" + std::to_string(win ? 1 : 0) +
              " value=" + std::to_string(value));
  addChild(UIResultMenu::create(win, value, m_stageId, m_hardLevel), kResultMenuZ);
  // On a victory the value is read as the base's remaining hit points and turned into stars, so 17
  // is traced as 3; on a defeat it is not rated.
  BattleTrace(win ? "result: victory " + std::to_string(UIResultMenu::StarsForBaseHp(value))
                  : std::string("result: defeat"));
}

const std::optional<BattleResult>& GameScene::GetBattleResult() { return g_result; }
void GameScene::ClearBattleResult() { g_result.reset(); }
