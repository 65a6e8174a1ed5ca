/*
 * Starts one script in place of a battle when the scene first enters, then leaves by the skip
 * button or on a load failure. scene() sets the script name before the layer can enter, because
 * onEnter reads it once and does not look again.
 */
#include "Script/CinemaScene.h"

#include "Battle/BattleExits.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Platform/MessageBox.h"
#include "Script/ScriptManager.h"

kv::Scene* CinemaScene::scene(const std::string& scriptName) {
  kv::Scene* scene = kv::Scene::create();
  CinemaScene* layer = create();
  if (!scene || !layer) return nullptr;
  layer->SetScriptName(scriptName);
  layer->setPosition(kv::Director::getInstance()->getVisibleOrigin());
  scene->addChild(layer, 0, kTag);
  return scene;
}

CinemaScene* CinemaScene::create() { return kv::createAutoreleased<CinemaScene>(); }

bool CinemaScene::init() { return GameScene::init(-1, 0, false); }

void CinemaScene::onEnter() {
  // Calls the layer's onEnter directly, passing over GameScene's own.
  kv::Layer::onEnter();
  // Entering again must not start the script over or add a second skip button.
  if (m_entered) return;
  m_entered = true;
  LoadPortraitAtlas();
  SoundArchive::GetInstance()->StopMusic(true);
  AddPauseButton(kSkipIconFrame, menu_selector(CinemaScene::SkipCallback));
  if (!m_scriptName.empty()) ToCinemaShow(true, m_scriptName);
}

void CinemaScene::SkipCallback(kv::Ref*) {
  MapLayerHelper* layer = GetMapLayer();
  // The type is read at each press, so it follows the map layer present at that moment; with no
  // layer the press does nothing.
  switch (layer ? layer->GetScriptSkipType() : kScriptSkipNone) {
    case kScriptSkipChapter: ExitToChapterMap(); break;
    case kScriptSkipRoundMap: ExitToRoundMap(-1, false); break;
    case kScriptSkipMainMenu: ExitToMainMenu(); break;
    default: break;  // none, the battle and another script: the button does nothing
  }
}

bool CinemaScene::OnScriptLoadFailed() {
  if (!m_menuBackground) {
    kv::messageBox("script error!", "Error");
    ExitToMainMenu();
  }
  return false;
}
