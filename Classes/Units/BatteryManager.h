#pragma once
// A ship's gun battery (weapon family kind 0), a child of its ship (the container).
//
// Guns and missile batteries fire on the ship's fire timer (FireUpdate): the opposing force is
// walked from its last unit to its first (the longest present first) and each unit that is not
// Dead within range is shot at, until the targets per volley (at least one) have been. A gun shot
// leaves from the muzzle, the point of the ellipse inscribed in the ship's rectangle that faces
// the target (turned with the ship), with a muzzle flash ("ship_fire2" for art index 0,
// "ship_fire1" for 1, "ship_fire3" for 2, "ship_fire2" otherwise) and sound 6. A missile battery
// fires a missile (speed 250, splash 2 from a player-side ship and 5 from an enemy, single hit,
// curve 3) at a moving unit's lead point and straight at one that is Idle or Arrived.
//
// The anti-missile battery (type 3) never fires on the timer: every 0.5 s of its own it charges
// (chargeFrames += dt x 60 while below the interval, doing nothing else that tick); once charged,
// each registered homing weapon of the other side that can be intercepted and lies within range
// is answered with an anti-air missile (speed 300, splash 10, single hit, reload = the interval),
// until the targets per volley are reached, when the count and the charge return to 0. Each weapon
// is answered at most once a tick.

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Units/WeaponParams.h"

class Vehicle;

class BatteryManager : public kv::Node {
 public:
  static BatteryManager* create(const BatteryParam& param);

  void SetContainer(Vehicle* ship) { m_container = ship; }
  Vehicle* GetContainer() const { return m_container; }
  const BatteryParam& GetParam() const { return m_param; }
  float GetChargeFrames() const { return m_chargeFrames; }
  int GetInterceptCount() const { return m_interceptCount; }

  // One volley; true when at least one shot was fired.
  bool FireUpdate();
  // Whether any opposing unit that is not Dead is within range; false for the anti-missile kind.
  bool FireCheckOnly() const;
  void AddBullet(int side, const kv::Vec2& from, const kv::Vec2& to);
  void AddFireEffect(const kv::Vec2& muzzle, const kv::Vec2& to);
  void AutoControlFireSchedule(float dt);

  // The muzzle of a shot from `from` (the ship's position) toward `to`, for a ship rectangle of
  // that size at that rotation (degrees).
  static kv::Vec2 MuzzlePoint(const kv::Vec2& from, const kv::Vec2& to, const kv::Size& size,
                              float rotation);
  // The muzzle flash animation of an art index.
  static const char* FireAnimationName(int artIndex);

  void onEnter() override;

 private:
  bool initWithParam(const BatteryParam& param);
  const std::vector<Vehicle*>* OpposingList() const;

  Vehicle* m_container = nullptr;  // the parent ship
  BatteryParam m_param;
  float m_chargeFrames = 0;
  int m_interceptCount = 0;
};
