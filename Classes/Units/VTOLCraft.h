#pragma once
// A vertical take-off craft (launcher type 26): it takes off as a helicopter does (Helicopter.h),
// flies to its destination and there picks the first opposing unit within radar range, not Dead,
// inside the map (for side 1 no base); with none it returns to base (Homing, Straight without a
// carrier). Seeking at its attack target, it strikes when the target's rectangle meets its hit
// square: the damage (credited to the carrier while it is on the map) with an "explode_small",
// then home. When the attack target dies (or leaves the map) before the strike it picks a new one
// by the same rule once; the second time, or with none to pick, it returns to base.
//
// Pictures: those of the art index, else "plane_av8.png" and its "_s" shadow; no rotor; sound 9.

#include "Units/Helicopter.h"

class VTOLCraft : public Helicopter {
 public:
  static VTOLCraft* create(int side, const LauncherParam& param);

  Vehicle* GetAttackTarget() const { return m_attackTarget.Get(); }
  bool HasRetargeted() const { return m_retargeted; }

  void TargetDead(Vehicle* unit) override;
  kv::Vec2 GetTargetPos() const override;
  bool ReachTargetCheck() override;
  void ClearUnitLinks() override;
  void onEnter() override;
  void update(float dt) override;

 private:
  VTOLCraft() = default;

  UnitLink m_attackTarget;
  bool m_retargeted = false;
};
