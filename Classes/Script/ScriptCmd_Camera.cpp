/*
 * Jumps, glides or attaches the camera according to m_type. Excute returns true when the script
 * has to sleep until the camera calls m_callback, and false when it goes on at once. Glide serves
 * the waiting and the non-waiting ids alike.
 */
#include "Script/ScriptCmd_Camera.h"

#include "Battle/CameraManager.h"
#include "Battle/MapLayerHelper.h"
#include "Units/Vehicle.h"

namespace {
bool IsUnitGlide(int type) { return type == 2 || type == 45; }
}  // namespace

bool ScriptCmd_Camera::Excute() {
  CameraManager* camera = m_hostLayer ? m_hostLayer->GetCameraManager() : nullptr;
  if (!camera) return false;
  switch (m_type) {
    case 0: camera->SetCamera(m_tile); return false;
    case 1:
    case 2: return Glide(true);
    case 3: camera->FollowCamera(m_unitId, float(m_speed)); return false;
    // Glide's result is not needed, since these ids never wait.
    case 44:
    case 45: Glide(false); return false;
    default: return false;
  }
}

bool ScriptCmd_Camera::Glide(bool wait) {
  CameraManager* camera = m_hostLayer->GetCameraManager();
  kv::Vec2 tile = m_tile;
  if (IsUnitGlide(m_type)) {
    Vehicle* unit = m_hostLayer->GetUnitByID(m_unitId);
    if (!unit) return false;
    tile = unit->GetTilePos();
  }
  if (m_speed <= 0) {
    camera->SetCamera(tile);
    return false;
  }
  // Without waiting the camera gets no callback, so its arrival cannot wake a script that has
  // already moved on.
  kv::Ref* target = wait ? m_callback.GetTarget() : nullptr;
  kv::SEL_CallFunc selector = wait ? m_callback.GetSelector() : nullptr;
  const bool started = IsUnitGlide(m_type)
                           ? camera->MoveCamera(m_unitId, float(m_speed), target, selector)
                           : camera->MoveCamera(m_tile, float(m_speed), target, selector);
  // Sleeping after a glide that did not start would leave nothing to resume the script.
  return wait && started;
}
