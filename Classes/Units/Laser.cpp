/*
 * Keeps a beam on its gun ship and burns the units along its line until its life runs out. Each
 * update takes the ship's position, turns toward the fixed aim point, calls Burn on the frames the
 * period selects, and then lowers the life. Ships are held through unit links, so a lost gun ship
 * shows as null and ends the beam. Destroy and onExit both take the laser off the manager's list
 * when m_listed is set.
 */
#include "Units/Laser.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Animate.h"
#include "Sprites/Sprite.h"
#include "Units/BulletManager.h"
#include "Units/EffectParts.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSoundLaser = 14;
constexpr int kExplosionPeriod = 12;

// A sprite with no picture of its own running the animation forever; nullptr when the pack has no
// frames for it.
kv::Sprite* AnimatedSprite(const std::string& name, const std::string& fallback) {
  kv::Animation* animation = FindEffectAnimation(name.empty() ? fallback : name);
  if (!animation) return nullptr;
  kv::Sprite* sprite = kv::Sprite::create();
  if (!sprite) return nullptr;
  // Anchored at the bottom middle, so the beam stretches away from the ship and turns about it.
  sprite->setAnchorPoint(kv::Vec2(0.5f, 0));
  sprite->runAction(kv::RepeatForever::create(kv::Animate::create(animation)));
  return sprite;
}

}  // namespace

Laser* Laser::create(int side, Vehicle* gunShip, const kv::Vec2& aim, const LauncherParam& param,
                     Vehicle* shooter) {
  auto* laser = new Laser();
  if (!laser->initWithBeam(side, gunShip, aim, param, shooter)) {
    delete laser;
    return nullptr;
  }
  laser->autorelease();
  return laser;
}

bool Laser::initWithBeam(int side, Vehicle* gunShip, const kv::Vec2& aim,
                         const LauncherParam& param, Vehicle* shooter) {
  if (!kv::Node::init()) return false;
  m_side = side;
  m_gunShip = UnitLink(gunShip);
  m_aim = aim;
  m_param = param;
  m_shooter = UnitLink(shooter);
  m_life = float(param.projectileSpeed);
  // Stays above 0, since update takes a remainder by it.
  m_period = param.multiHit > 0 ? param.multiHit : 2;
  if (gunShip) setPosition(gunShip->getPosition());
  return true;
}

void Laser::onEnter() {
  kv::Node::onEnter();
  // Entering again keeps the sprites already made instead of adding a second pair.
  if (!m_beam && !m_muzzle) {
    m_beam = AnimatedSprite(CommonHelper::GetLaserAnimName(m_param.artIndex), "laser_cpb");
    if (m_beam) {
      m_beam->setScaleY(10);
      addChild(m_beam);
    }
    m_muzzle =
        AnimatedSprite(CommonHelper::GetLaserFireAnimName(m_param.artIndex), "laser_cpb_fire");
    if (m_muzzle) addChild(m_muzzle);
  }
  SoundArchive::GetInstance()->PlaySFX(kSoundLaser);
  scheduleUpdate();
}

void Laser::onExit() {
  if (m_listed) BulletManager::GetInstance()->RemoveLaserFormList(this);
  kv::Node::onExit();
  ClearUnitLinks();
}

void Laser::ClearUnitLinks() {
  m_gunShip.Clear();
  m_shooter.Clear();
}

float Laser::DistanceToLine(const kv::Vec2& point, const kv::Vec2& a, const kv::Vec2& b) {
  const kv::Vec2 along = b - a;
  const float length = along.length();
  if (!(length > 0)) return point.distance(a);
  const kv::Vec2 off = point - a;
  // The cross product over the length is the perpendicular distance: for the line (0, 0) to (10,
  // 0) and the point (3, 4) it is 40 / 10 = 4, and the same for (-3, 4) behind the start.
  return std::fabs(along.x * off.y - along.y * off.x) / length;
}

void Laser::update(float) {
  Vehicle* gun = m_gunShip.OnMap();
  if (!gun) {
    Destroy();
    return;
  }
  const kv::Vec2 from = gun->getPosition();
  setPosition(from);
  // An aim straight up gives atan2 = -90 and rotation 0; an aim to the right gives 180 and -270, a
  // quarter turn clockwise.
  setRotation(-(std::atan2(from.y - m_aim.y, from.x - m_aim.x) * 180.0f / kPi + 90.0f));
  const int life = int(m_life);
  // With life 30, period 2 and time scale 1 it burns at 30, 28 and so on down to 2, with
  // explosions at 24 and 12.
  if (life % m_period == 0) Burn(life % kExplosionPeriod == 0);
  m_life -= EngineTimeScale();
  if (m_life <= 0) Destroy();
}

void Laser::Burn(bool withExplosions) {
  const std::vector<Vehicle*>* foes = OpposingForce(m_side);
  MapLayerHelper* layer = MapLayerHelper::Peek();
  Vehicle* gun = m_gunShip.Get();
  if (!foes || !layer || !gun) return;
  const kv::Vec2 from = gun->getPosition();
  const float reach = float(m_param.splashRadius);
  kv::Node* attacker = m_side == kSidePlayer ? m_shooter.Attacker(this) : nullptr;
  for (size_t i = 0; i < foes->size(); ++i) {
    Vehicle* unit = (*foes)[i];
    if (unit->IsDead() || layer->IsOutOfMap(unit->getPosition())) continue;
    if (m_side != kSidePlayer && unit->IsBase()) continue;
    // The comparison is strict: a unit exactly at the reach is not hit.
    if (!(DistanceToLine(unit->getPosition(), from, m_aim) < reach)) continue;
    // Holds the unit through Damage, because its position is still read for the explosion.
    kv::RefPtr<Vehicle> keep(unit);
    unit->Damage(m_param.damage, attacker, false);
    if (withExplosions) AddExplosion(unit->getPosition(), "explode_small");
  }
}

void Laser::TargetDead(Vehicle* unit) {
  if (IsMyGun(unit)) Destroy();
}

void Laser::Destroy() {
  // Leaving the list or the parent may drop the last reference, so this one keeps the laser alive
  // until the function ends.
  kv::RefPtr<Laser> keep(this);
  if (m_listed) BulletManager::GetInstance()->RemoveLaserFormList(this);
  removeFromParentAndCleanup(true);
}
