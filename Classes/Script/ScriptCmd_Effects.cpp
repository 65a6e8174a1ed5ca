/*
 * Starts a map shake, or a spawner node that sets off an explosion or smoke after its delay, and
 * lets the script go on at once.
 */
#include "Script/ScriptCmd_Effects.h"

#include <algorithm>

#include "Battle/MapLayerHelper.h"
#include "Script/ScriptEffectSpawners.h"
#include "Script/ScriptManager.h"

bool ScriptCmd_CameraShake::Excute() {
  // 30 frames shake for half a second.
  if (m_hostLayer)
    m_hostLayer->MapShake(float(std::max(0, m_frames)) / 60.0f, m_strength.x, m_strength.y);
  return false;
}

bool ScriptCmd_ExplodeEffect::Excute() {
  if (!m_hostLayer || !m_manager) return false;
  // The spawner is a child of the manager, while the host layer is passed to it for the effect.
  if (auto* spawner = Script_AddExplode::create(m_tile, m_delayFrames, m_hostLayer, m_kind))
    m_manager->addChild(spawner);
  return false;
}

bool ScriptCmd_SmokeEffect::Excute() {
  if (!m_hostLayer || !m_manager) return false;
  if (auto* spawner = Script_AddSmoke::create(m_tile, m_delayFrames, m_hostLayer, m_rotation))
    m_manager->addChild(spawner);
  return false;
}
