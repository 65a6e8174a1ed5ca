#pragma once
// A gun shell. On entering it shows "bullet_line.png" scaled 0.3 in y (the art faces +y at
// rotation 0). Fire places it at `from`, turns it toward `to` and moves it there in 0.2 s
// whatever the distance (12 frames at 60 fps); then it explodes: the first unit of the opposing
// list, in list order, whose rectangle holds the shell's position at that moment takes the
// damage (credited to the shooter for side 2, to nobody for side 1), and the shell goes whether or
// not it hit, so a target that has moved on is missed.

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Units/UnitLink.h"

namespace kv {
class Sprite;
}  // namespace kv

class Bullet : public kv::Node, public HoldsUnitLinks {
 public:
  static constexpr float kFlightTime = 0.2f;

  static Bullet* create(int side, int damage, Vehicle* shooter);
  void Fire(const kv::Vec2& from, const kv::Vec2& to);

  int GetSide() const { return m_side; }
  int GetDamage() const { return m_damage; }
  kv::Vec2 GetTargetPoint() const { return m_target; }
  const UnitLink& GetShooterLink() const { return m_shooter; }

  void ClearUnitLinks() override { m_shooter.Clear(); }
  void onEnter() override;
  void onExit() override;

 private:
  bool initWithShot(int side, int damage, Vehicle* shooter);
  void Explode();

  kv::Sprite* m_picture = nullptr;  // a child
  kv::Vec2 m_target;
  kv::Vec2 m_start;
  float m_speed = 500;
  int m_side = 2;
  int m_damage = 0;
  UnitLink m_shooter;
};
