#pragma once
// A laser beam from its gun ship toward a fixed aim point. On entering: a beam sprite scaled 10 in
// y, anchor (0.5, 0), running the art index's beam animation (default "laser_cpb") forever, and a
// muzzle sprite, anchor (0.5, 0), running the muzzle animation (default "laser_cpb_fire");
// a missing animation shows nothing (the beam still burns); sound 14.
//
// Each frame it stands on its gun ship, turned toward the aim point (the art faces +y at rotation
// 0). On frames where int(life) is a multiple of the damage period (the multi-hit value when
// positive, else 2) every opposing unit inside the map and not Dead (for side 1 also not a base)
// closer than the splash radius to the infinite line through the gun ship and the aim point, behind
// the gun too, takes the damage without hit effects, with an "explode_small" on it when int(life)
// is also a multiple of 12. Then life (frames, from the projectile speed value) falls by the
// engine's time scale; at 0 or below, or when its gun ship is gone, the laser leaves the laser
// list and the map.

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Units/UnitLink.h"
#include "Units/WeaponParams.h"

namespace kv {
class Sprite;
}  // namespace kv

class Laser : public kv::Node, public HoldsUnitLinks {
 public:
  static Laser* create(int side, Vehicle* gunShip, const kv::Vec2& aim, const LauncherParam& param,
                       Vehicle* shooter);

  // Whether this is the unit's laser.
  bool IsMyGun(const Vehicle* unit) const { return unit && unit == m_gunShip.Get(); }
  // Leaves the laser list and the map.
  void Destroy();
  virtual void TargetDead(Vehicle* unit);

  int GetSide() const { return m_side; }
  float GetLife() const { return m_life; }
  int GetDamagePeriod() const { return m_period; }
  kv::Vec2 GetAimPoint() const { return m_aim; }
  Vehicle* GetGunShip() const { return m_gunShip.Get(); }
  const UnitLink& GetShooterLink() const { return m_shooter; }
  kv::Sprite* GetBeam() const { return m_beam; }

  // The distance from a point to the infinite line through `a` and `b` (to `a` when they meet).
  static float DistanceToLine(const kv::Vec2& point, const kv::Vec2& a, const kv::Vec2& b);

  void ClearUnitLinks() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  bool initWithBeam(int side, Vehicle* gunShip, const kv::Vec2& aim, const LauncherParam& param,
                    Vehicle* shooter);
  void Burn(bool withExplosions);

  UnitLink m_gunShip;
  kv::Sprite* m_beam = nullptr;    // a child
  kv::Sprite* m_muzzle = nullptr;  // a child
  kv::Vec2 m_aim;
  float m_life = 0;
  int m_side = kSidePlayer;
  int m_period = 2;
  LauncherParam m_param;
  UnitLink m_shooter;
  bool m_listed = false;  // in the laser list
  friend class BulletManager;
};
