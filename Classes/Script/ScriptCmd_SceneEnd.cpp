/*
 * Passes each record on to the host layer or to a scene exit function, and returns false so that
 * the script is not left waiting.
 */
#include "Script/ScriptCmd_SceneEnd.h"

#include <string>

#include "Battle/BattleExits.h"
#include "Battle/MapLayerHelper.h"

bool ScriptCmd_EndToBattle::Excute() {
  if (m_hostLayer) m_hostLayer->CinemaToBattle();
  return false;
}

bool ScriptCmd_EndToChapterScene::Excute() {
  // A free function, so it needs no host layer, unlike the exits that go through it.
  ExitToChapterMap();
  return false;
}

bool ScriptCmd_EndToRoundScene::Excute() {
  if (m_hostLayer) m_hostLayer->CinemaToWorldmap();
  return false;
}

bool ScriptCmd_JumpToScript::Excute() {
  // Number 12 asks for script12.bin.
  if (m_hostLayer && m_script >= 0)
    m_hostLayer->JumpToScript("script" + std::to_string(m_script) + ".bin");
  return false;
}

bool ScriptCmd_SkipDisenable::Excute() {
  if (m_hostLayer) m_hostLayer->SetSkipDisenable();
  return false;
}

bool ScriptCmd_EndToMainMenu::Excute() {
  ExitToMainMenu();
  return false;
}
