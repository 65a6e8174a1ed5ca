/*
 * Carries one gun shot from muzzle to aim point as a timed move and applies its damage on arrival.
 * Fire queues the move followed by Explode, which looks for a unit under the shell and then
 * removes the shell. The shooter is kept as a link, cleared when the shell leaves the scene.
 */
#include "Units/Bullet.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Sprites/Sprite.h"
#include "Units/WeaponParams.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

Bullet* Bullet::create(int side, int damage, Vehicle* shooter) {
  auto* bullet = new Bullet();
  if (!bullet->initWithShot(side, damage, shooter)) {
    delete bullet;
    return nullptr;
  }
  bullet->autorelease();
  return bullet;
}

bool Bullet::initWithShot(int side, int damage, Vehicle* shooter) {
  if (!kv::Node::init()) return false;
  m_side = side;
  m_damage = damage;
  m_shooter = UnitLink(shooter);
  return true;
}

void Bullet::Fire(const kv::Vec2& from, const kv::Vec2& to) {
  m_start = from;
  m_target = to;
  setPosition(from);
  // A shot from (0, 0) toward (100, 0) gives -(180 + 90) = -270, the same as 90 clockwise, so art
  // facing +y points along +x.
  setRotation(-(std::atan2(from.y - to.y, from.x - to.x) * 180.0f / kPi + 90.0f));
  // The shell's speed scales with the distance, so every shot takes the same time (and a shot at
  // its own muzzle point divides nothing).
  runAction(kv::Sequence::create(kv::MoveTo::create(kFlightTime, to),
                                 kv::CallFunc::create(this, callfunc_selector(Bullet::Explode))));
}

void Bullet::onEnter() {
  kv::Node::onEnter();
  if (!m_picture) {
    m_picture = WeaponSprite("bullet_line.png");
    if (m_picture) {
      m_picture->setScaleY(0.3f);
      addChild(m_picture);
    }
  }
}

void Bullet::onExit() {
  kv::Node::onExit();
  ClearUnitLinks();
}

void Bullet::Explode() {
  const kv::Vec2 here = getPosition();
  if (const std::vector<Vehicle*>* foes = OpposingForce(m_side)) {
    for (size_t i = 0; i < foes->size(); ++i) {
      Vehicle* unit = (*foes)[i];
      if (!unit->Rect().containsPoint(here)) continue;
      // Holds the unit while Damage runs, in case that takes it off the list; the break then ends
      // the use of the list.
      kv::RefPtr<Vehicle> keep(unit);
      unit->Damage(m_damage, m_side == kSidePlayer ? m_shooter.Attacker(this) : nullptr, true);
      break;
    }
  }
  removeFromParentAndCleanup(true);
}
