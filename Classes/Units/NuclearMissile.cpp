/*
 * Runs the flight as one action sequence, a timed move and then a callback to Explode, while
 * EffectUpdate lays smoke on the way. Fire has to come first, as it sets the target that Explode
 * hands on and the interval that EffectUpdate waits for.
 */
#include "Units/NuclearMissile.h"

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Units/NuclearExplodeEffectNode.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr int kExplosionZ = 1;
constexpr float kColumnsBeyond = 10;

}  // namespace

NuclearMissile* NuclearMissile::create(int side, const LauncherParam& param) {
  auto* missile = new NuclearMissile();
  if (!missile->initWithWeapon(side, param, nullptr)) {
    delete missile;
    return nullptr;
  }
  missile->SetImgType(3);
  missile->autorelease();
  return missile;
}

void NuclearMissile::Fire(const kv::Vec2& from, const kv::Vec2& to) {
  const double r = kv::random01();
  kv::Vec2 start = from;
  // Without a live layer there is no map size to go by, and the missile starts at `from` after
  // all.
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) {
    const kv::Size tiles = layer->GetMapTileCount();
    start = layer->TilePositionFromCood(
        kv::Vec2(tiles.width + kColumnsBeyond, float(r * double(tiles.height))));
  }
  m_start = start;
  m_target = to;
  setPosition(start);
  m_previous = start;
  // Written as a negation so that a NaN speed lands here too; the divisions by the speed below
  // need a positive value.
  if (!(m_speed > 0)) {
    m_trail = false;
    runAction(kv::Sequence::create(
        kv::Place::create(to), kv::CallFunc::create(this, callfunc_selector(Missile::Explode))));
    return;
  }
  m_smokeInterval = 10.0f / m_speed;
  runAction(kv::Sequence::create(kv::MoveTo::create(start.distance(to) / m_speed, to),
                                 kv::CallFunc::create(this, callfunc_selector(Missile::Explode))));
}

void NuclearMissile::EffectUpdate(float seconds) {
  m_smokeTime += seconds;
  if (m_smokeTime < m_smokeInterval) return;
  // Starts again from zero and drops the excess, so a long frame lays one puff and not several.
  m_smokeTime = 0;
  AddSmokePuff(getPosition());
}

void NuclearMissile::Explode() {
  if (MapLayerHelper* layer = MapLayerHelper::Peek())
    if (NuclearExplodeEffectNode* explosion =
            NuclearExplodeEffectNode::create(m_target, m_damage, false, m_side))
      layer->AddEffect(explosion, kExplosionZ);
  RemoveMissile();
}
