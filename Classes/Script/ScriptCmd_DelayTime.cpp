/*
 * Puts the script to sleep with a timer node that takes the callback, sits on the host layer and
 * is registered with the manager.
 */
#include "Script/ScriptCmd_DelayTime.h"

#include <algorithm>

#include "Battle/MapLayerHelper.h"
#include "Script/ScriptDelayTImeNode.h"
#include "Script/ScriptManager.h"

bool ScriptCmd_DelayTime::Excute() {
  if (!m_hostLayer) return false;
  // 90 frames give 1.5 seconds.
  ScriptDelayTImeNode* node =
      ScriptDelayTImeNode::create(float(std::max(0, m_frames)) / 60.0f, m_callback);
  if (!node) return false;
  m_hostLayer->addChild(node);
  if (m_manager) m_manager->AddDelayNode(node);
  return true;
}
