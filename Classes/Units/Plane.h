#pragma once
// A fighter: an escort of a fighter group or of the air raid. Heading 0, turn rate 10, Seeking.
// It has no frame of its own while it flies in formation; AttackTarget sends it at a unit (with a
// carrier to return to, or none) and starts the shared flight (PlaneGroup.h).
//
// Seeking, it steers at the attack target; when the target's rectangle meets its hit square the
// target takes the damage (credited to the carrier while it is on the map), an "explode_small"
// shows on it and the fighter turns Homing (Straight without a carrier). Without an attack target
// it turns Homing at once. Homing, it lands when the carrier's rectangle meets its hit square.
// The carrier dying sends a returning fighter Straight; the attack target dying (or leaving the
// map) before the hit sends it home.
//
// Pictures: those of the art index (plane table), else "plane_f18.png" and its "_s" shadow at
// opacity 180 and scale 0.8; a contrail puff ("smoke3.png", 0.25 s fade) every 0.04 s. Its end
// (Destroy) fades it out over 0.5 s.

#include "Units/PlaneGroup.h"

class Plane : public PlaneGroup {
 public:
  static Plane* create(int side, const LauncherParam& param);

  // A fighter of a formation: the carrier it belongs to (or none), no update yet.
  void JoinFormation(Vehicle* carrier);
  // Sends it at the unit from its current place; registered in the projectile manager when asked.
  void AttackTarget(Vehicle* unit, Vehicle* carrier, float heading, bool registerIt);
  void SetSpeedPerFrame(float speed) { m_speedPerFrame = speed; }
  Vehicle* GetAttackTarget() const { return m_attackTarget.Get(); }

  bool ReachTargetCheck() override;
  void SetSpriteRotaton(float rotation) override;
  void TargetDead(Vehicle* unit) override;
  kv::Vec2 GetTargetPos() const override;
  void Destroy() override;
  void ClearUnitLinks() override;
  void onEnter() override;
  void update(float dt) override;

 private:
  Plane() = default;
  void Contrail(float dt);

  UnitLink m_attackTarget;
};
