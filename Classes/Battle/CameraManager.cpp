/*
 * Scrolls the battle by moving the map node. A glide is handed to the node's actions, a jump sets
 * the position outright, and following stores a unit and leaves the stepping to update. All three
 * take their goal from CentringOf, which applies the map's scale and the scroll limits, and all
 * stop earlier work first so that two movers don't compete for one position. SetManager must
 * supply the layer and the map before they have an effect.
 */
#include "Battle/CameraManager.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Units/Vehicle.h"

namespace {

constexpr float kFramesPerSecond = 60;

// One axis of the follow: at most `step` toward the target, landing on it when nearer.
float Approach(float from, float to, float step) {
  const float remaining = to - from;
  // The negated test makes a NaN step land at once too. From 10 toward 100 by 5 gives 15; from 97
  // it gives 100, so the map can't overshoot and jitter around its goal.
  if (!(step > 0) || std::fabs(remaining) <= step) return to;
  return from + (remaining > 0 ? step : -step);
}

}  // namespace

CameraManager* CameraManager::create() { return kv::createAutoreleased<CameraManager>(); }

void CameraManager::SetManager(MapLayerHelper* layer, kv::Node* map) {
  m_layer = layer;
  m_map = map;
}

kv::Vec2 CameraManager::CentringOf(const kv::Vec2& mapPosition) const {
  const float scale = m_map->getScale();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // At scale 2 in a view 800 wide, x 500 gives −(1000 − 400) = −600, before the clamp adjusts
  // target in place.
  kv::Vec2 target(-(mapPosition.x * scale - visible.width / 2),
                  -(mapPosition.y * scale - visible.height / 2));
  m_layer->CheckMapPosValid(target);
  return target;
}

bool CameraManager::FollowCamera(int unitId, float speed, kv::Ref*, kv::SEL_CallFunc) {
  StopCamera();
  if (!m_layer || !m_map) return false;
  Vehicle* unit = m_layer->GetUnitByID(unitId);
  if (!unit) return false;
  m_followUnit = unit;
  // A speed of 300 becomes 5 points a frame; update ignores the elapsed time, so the real pace
  // follows the frame rate.
  m_followSpeed = std::isfinite(speed) ? speed / kFramesPerSecond : 0;
  scheduleUpdate();
  return true;
}

bool CameraManager::MoveCamera(int unitId, float speed, kv::Ref* target,
                               kv::SEL_CallFunc callback) {
  StopCamera();
  if (!m_layer || !m_map) return false;
  Vehicle* unit = m_layer->GetUnitByID(unitId);
  if (!unit) return false;
  return GlideTo(unit->getPosition(), speed, target, callback);
}

bool CameraManager::MoveCamera(const kv::Vec2& tile, float speed, kv::Ref* target,
                               kv::SEL_CallFunc callback) {
  StopCamera();
  if (!m_layer || !m_map) return false;
  return GlideTo(m_layer->TilePositionFromCood(tile), speed, target, callback);
}

bool CameraManager::GlideTo(const kv::Vec2& mapPosition, float speed, kv::Ref* target,
                            kv::SEL_CallFunc callback) {
  // StopCamera has already run in the caller, so a refused speed still ends the earlier movement.
  if (!(speed > 0) || !std::isfinite(speed)) return false;
  const kv::Vec2 to = CentringOf(mapPosition);
  const float seconds = (to - m_map->getPosition()).length() / speed;
  kv::FiniteTimeAction* glide = kv::MoveTo::create(seconds, to);
  if (target && callback)
    m_map->runAction(kv::Sequence::create(glide, kv::CallFunc::create(target, callback)));
  else
    m_map->runAction(glide);
  return true;
}

void CameraManager::SetCamera(const kv::Vec2& tile, kv::Ref*, kv::SEL_CallFunc) {
  StopCamera();
  if (!m_layer || !m_map) return;
  m_map->setPosition(CentringOf(m_layer->TilePositionFromCood(tile)));
}

void CameraManager::StopCamera() {
  // Stopping a glide also drops the callback queued behind it in the sequence.
  if (m_map) m_map->stopAllActions();
  m_followUnit = nullptr;
  m_followSpeed = 0;
  unscheduleUpdate();
}

void CameraManager::ReceiveMsgFollowTargetReset(Vehicle* unit) {
  // Without the null test, a null unit would match an empty m_followUnit and cut off a glide.
  if (unit && unit == m_followUnit) StopCamera();
}

void CameraManager::update(float) {
  if (!m_followUnit || !m_map) return;
  const kv::Vec2 target = CentringOf(m_followUnit->getPosition());
  const kv::Vec2 at = m_map->getPosition();
  m_map->setPosition(Approach(at.x, target.x, m_followSpeed),
                     Approach(at.y, target.y, m_followSpeed));
}
