// Script mode of the battle map layer: the script manager and its map, the letterbox, the
// assistant box, the first wave-call tip and the enclosing scene's script exits.

#include "Actions/ColorActions.h"
#include "Assets/UserDefault.h"
#include "Base/Log.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Data/TextData.h"
#include "Platform/MessageBox.h"
#include "Script/ScriptManager.h"
#include "Script/TutorialTextBox.h"
#include "Script/UIAssistantBox.h"
#include "UI/MenuItem.h"

namespace {

constexpr float kLetterboxHeight = 50;
// Letterbox, tip, assistant box and script manager are all direct children of the layer, so these
// orders compare: the bars cover the tip (5) and the assistant box (2), and the manager (1000)
// stays above the bars.
constexpr int kLetterboxZ = 500;
constexpr float kLetterboxFade = 2.0f;
constexpr int kScriptManagerZ = 1000;
constexpr const char* kDefaultScriptMap = "mapTuto.tmx";
constexpr const char* kFirstTipKey = "FirstTipCallWave";
constexpr int kWaveTipText = 2125;
constexpr int kWaveTipZ = 5;  // over the wave button
constexpr int kAssistantBoxZ = 2;
constexpr float kAssistantDesignWidth = 1024;
constexpr float kAssistantLeft = 140;
constexpr float kAssistantTop = 3;

}  // namespace

// Returns whether a map was loaded, not whether the script was: a script that fails to load still
// leads to a map, through one of the two fallbacks at the end.
bool MapLayerHelper::EnterScriptMode() {
  m_scriptManager = ScriptManager::create();
  addChild(m_scriptManager, kScriptManagerZ);
  if (m_scriptManager->LoadData(m_scriptName)) {
    // On the tutorial stage that fields the saved fleet, StartModeSetUp hands this flag to
    // AddMyUnit as useDefaults.
    if (!m_scriptManager->GetTutorialShips().empty()) m_tutorialShips = true;
    const std::string& asked = m_scriptManager->GetMapFileName();
    const bool loaded = SetMapData(m_stageId, true, asked.empty() ? kDefaultScriptMap : asked);
    if (!m_scriptManager->IsNoLetterbox()) AddLetterbox();
    // Written after the map load, so these values replace whatever the load left in them.
    m_enemyHpFactor = 1.0f;
    m_expDropFactor = 1.0f;
    m_battleState = kBattleScript;
    m_startZoom = 1.0f;
    return loaded;
  }
  // The pointer and the mode flag are cleared before the map is loaded again, so the tap rules and
  // StartModeSetUp take their ordinary branches and GetScriptRequest reports none.
  removeChild(m_scriptManager, true);
  m_scriptManager = nullptr;
  m_scriptMode = false;
  GameScene* scene = dynamic_cast<GameScene*>(getParent());
  // Stays true without a GameScene parent: the player sees the message and the stage is then
  // loaded as an ordinary battle.
  bool fallBack = true;
  if (scene) {
    fallBack = scene->OnScriptLoadFailed();
  } else {
    kv::messageBox("script error!", "Error");
  }
  if (!fallBack) {
    // A cinema: the stage −1 map, its sea and nothing of a battle, until the scene leaves.
    m_emptySea = true;
    return SetMapData(-1, false, "");
  }
  return SetMapData(m_stageId, false, "");
}

void MapLayerHelper::AddLetterbox() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::LayerColor* top =
      kv::LayerColor::create(kv::Color4B(0, 0, 0, 255), visible.width, kLetterboxHeight);
  // A bar's origin is its bottom left corner: with a visible height of 768 the top bar starts at
  // 718 and ends at the screen's edge.
  top->setPosition(0, visible.height - kLetterboxHeight);
  top->setOpacity(0);
  top->runAction(kv::FadeIn::create(kLetterboxFade));
  addChild(top, kLetterboxZ, kLetterboxTopTag);
  kv::LayerColor* bottom =
      kv::LayerColor::create(kv::Color4B(0, 0, 0, 255), visible.width, kLetterboxHeight);
  bottom->setPosition(0, 0);
  addChild(bottom, kLetterboxZ, kLetterboxBottomTag);
}

int MapLayerHelper::GetScriptSkipType() const {
  return m_scriptManager ? m_scriptManager->GetSkipType() : 0;
}

kv::Node* MapLayerHelper::AddAssistantBox(int textId, bool stays, kv::Ref* target,
                                          kv::SEL_CallFunc callback) {
  // Found by the layer's own reference: a script gives its box a tag of its own.
  if (m_assistantBox && m_assistantBox->getParent() == this)
    m_assistantBox->removeFromParentAndCleanup(true);
  // Cleared even if the old box had already left the layer, and before the new one is made, so a
  // failed create leaves no stale reference.
  m_assistantBox.reset();
  UIAssistantBox* box = UIAssistantBox::create(textId, stays, target, callback);
  if (!box) return nullptr;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // The offset is measured from a 1024 wide area centred on the screen: a visible width of 1366
  // gives 171 + 140 = 311, and 1024 gives 140.
  box->setPosition((visible.width - kAssistantDesignWidth) * 0.5f + kAssistantLeft,
                   visible.height - kAssistantTop);
  addChild(box, kAssistantBoxZ, kAssistantBoxTag);
  m_assistantBox = box;
  return box;
}

void MapLayerHelper::AddWaveTip() {
  if (m_scriptMode || m_stageId < 0 || !m_waveButton) return;
  kv::UserDefault* settings = kv::UserDefault::getInstance();
  // A missing key reads as true, so a fresh install counts as the first time.
  const bool firstTime = settings->getBoolForKey(kFirstTipKey, true);
  // The first stage always explains the button; later stages only until it has been explained.
  if (m_stageId != 0 && !firstTime) return;
  TutorialTextBox* tip = TutorialTextBox::create();
  if (!tip) return;
  tip->SetString(TextData::GetString(kWaveTipText));
  tip->SetArrow(0);
  const float imageHeight = m_waveButton->getContentSize().height;
  tip->SetPositionByArrow(m_waveButton->getPosition() + kv::Vec2(0, -0.6f * imageHeight));
  tip->StartAnim();
  addChild(tip, kWaveTipZ, kWaveTipTag);
  m_waveTip = tip;
  // Reached only once the tip is on the layer, so an early return leaves the flag for a later
  // battle.
  if (firstTime) {
    settings->setBoolForKey(kFirstTipKey, false);
    settings->flush();
  }
}

// This and the exits below rely on the layer being a direct child of a GameScene; under any other
// parent, or none, they do nothing.
void MapLayerHelper::CinemaToBattle() {
  if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->CinemaToBattle();
}

void MapLayerHelper::CinemaToWorldmap() {
  if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->CinemaToWorldmap();
}

void MapLayerHelper::JumpToScript(const std::string& scriptName) {
  if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->JumpToScript(scriptName);
}

void MapLayerHelper::SetSkipDisenable() {
  if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->SetSkipDisenable();
}
