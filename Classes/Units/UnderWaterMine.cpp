/*
 * Runs a mine that waits on the map and slows enemy units when one touches it. Each frame update
 * compares the enemy list with the mine's rectangle; the first contact calls SetOff, which applies
 * the speed change to the units in the radius, shows the blast and removes the mine.
 */
#include "Units/UnderWaterMine.h"

#include <algorithm>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Units/EffectParts.h"
#include "Units/Vehicle.h"
#include "Units/WeaponSupport.h"

UnderWaterMine* UnderWaterMine::create(const kv::Vec2& position, float speedFactor, float radius,
                                       int seconds) {
  UnderWaterMine* mine = CreateEffectSprite<UnderWaterMine>("navalmine.png", position);
  if (!mine) return nullptr;
  mine->m_speedFactor = speedFactor;
  mine->m_radius = radius;
  mine->m_seconds = seconds;
  return mine;
}

void UnderWaterMine::onEnter() {
  kv::Sprite::onEnter();
  runAction(kv::RepeatForever::create(kv::RotateBy::create(20, 360)));
  runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(1, 0.95f), kv::ScaleTo::create(1, 1.0f))));
  scheduleUpdate();
}

void UnderWaterMine::update(float) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  // The content size leaves out the pulsing scale, so the trigger area stays constant.
  const kv::Size size = getContentSize();
  const kv::Vec2 here = getPosition();
  const kv::Rect own(here.x - size.width / 2, here.y - size.height / 2, size.width, size.height);
  for (const Vehicle* unit : layer->GetEnemyForce()) {
    if (unit->IsDead() || layer->IsOutOfMap(unit->getPosition())) continue;
    const kv::Rect rect = unit->Rect();
    // A unit rectangle of 40 by 100 counts as 40 by 40.
    const float side = std::min(rect.size.width, rect.size.height);
    if (kv::Rect(rect.origin.x, rect.origin.y, side, side).intersectsRect(own)) {
      SetOff();
      // SetOff has removed the mine, which may have freed it, so the loop must not go on.
      return;
    }
  }
}

void UnderWaterMine::SetOff() {
  // Used without a null test because update, the one caller, has already found the layer.
  MapLayerHelper* layer = MapLayerHelper::Peek();
  const kv::Vec2 here = getPosition();
  const UnitList& foes = layer->GetEnemyForce();
  for (size_t i = 0; i < foes.size(); ++i) {
    Vehicle* unit = foes[i];
    if (layer->IsOutOfMap(unit->getPosition()) || unit->getPosition().distance(here) > m_radius)
      continue;
    unit->ChangeSpeedTo(m_speedFactor, float(m_seconds));
  }
  AddBlast(here, m_radius);
  removeFromParentAndCleanup(true);
}
