#pragma once
// An anti-air missile: a homing weapon whose target is another homing weapon (an enemy missile
// that can be intercepted, an aircraft). Picture kind 1: it never takes a new target. Its first
// heading is -(degrees(atan2(y - ty, x - tx)) + 90) from its target; when its hit square meets the
// target's, the target is intercepted (removed without damage) and the missile goes. When its
// target leaves the registry any other way, it flies Straight until it leaves the map.

#include "Base/Ref.h"
#include "Units/TrackingMissile.h"

class AntiAirMissile : public TrackingMissile {
 public:
  static AntiAirMissile* create(int side, const LauncherParam& param, Vehicle* shooter);

  void Fire(const kv::Vec2& from, TrackingMissile* target);
  TrackingMissile* GetTargetWeapon() const { return m_targetWeapon.get(); }

  bool ExplodeCheck() override;
  void Init() override;
  kv::Vec2 GetTargetPos() const override;
  void InterceptTargetDead(TrackingMissile* weapon) override;
  void ClearUnitLinks() override;

 private:
  kv::RefPtr<TrackingMissile> m_targetWeapon;
};
