#pragma once
// A homing weapon: the homing missile, and the base of the torpedo, the anti-air missile and every
// aircraft. It steers toward its target (or a remembered point) by a turn rate a frame and hits
// when its hit square meets the target's rectangle.
//
// Heading: h degrees moves by (sin h, -cos h) per point (0 toward -y, 90 toward +x, 180 toward
// +y); it is never brought back into 0..359, and the steering takes every angle modulo 360 in the
// mathematical sense (0..359 whatever the sign), so a weapon that has turned many times over still
// converges. Speed per frame = projectile speed / 60 (float), times the engine's time scale.
//
// Flight modes: Homing 0 (on the target, or the remembered point without one), Expired 1 (goes on
// the next frame), Straight 2 (on along the heading until it leaves the map), Seeking 3 (toward
// the remembered point, taking any opposing unit that is not Dead within 200 points as its new
// target, the last such one in list order; a weapon of picture kind 1 never takes a new target).
//
// Each frame: ExplodeCheck first; when it holds, the weapon leaves the registry and the map.
// Otherwise it flies by its mode. Its target dying (TargetDead) sends it Seeking to the target's
// last position; a target that leaves the map otherwise counts as dying.
//
// Pictures: those of the art index (CommonHelper), else "missile_rim7.png" for picture kind 1 and
// "missile_bgm109.png" otherwise, with the "_s" shadow offset by (0.8 w, -0.5 h); both turn with
// the motion (the art faces -y at rotation 0). A smoke puff every 0.05 s, sound 7 on entering.

#include <string>

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Units/UnitLink.h"
#include "Units/WeaponParams.h"

namespace kv {
class Sprite;
}  // namespace kv

enum FlightMode {
  kFlightHoming = 0,
  kFlightExpired = 1,
  kFlightStraight = 2,
  kFlightSeeking = 3,
};

class TrackingMissile : public kv::Node, public HoldsUnitLinks {
 public:
  static TrackingMissile* create(int side, const LauncherParam& param, Vehicle* shooter,
                                 int pictureKind);

  // Placed at `from`, first heading away from the target (Init), the launch splash.
  void Fire(const kv::Vec2& from, Vehicle* target);
  // The aircraft form: the target is the carrier and the destination the remembered point, set
  // before Init so that an aircraft's first heading can aim at it.
  void Fire(const kv::Vec2& from, Vehicle* target, const kv::Vec2& destination);

  // True when the weapon is done (hit, expired).
  virtual bool ExplodeCheck();
  virtual void TargetDead(Vehicle* unit);
  // The first heading: 45 for a target to the left (smaller x), -45 otherwise; a further 90 away
  // from 0 for a target below (135, -135).
  virtual void Init();
  // The target's position, or the remembered point without a target.
  virtual kv::Vec2 GetTargetPos() const;
  // Off the map (with clean-up).
  virtual void Destroy();
  // A water splash at the launch point.
  virtual void LaunchEffect();
  // Leaves the registry and the map, without damage.
  virtual void BeIntercept();
  // Plain homing weapons cannot be intercepted; aircraft can.
  virtual bool IsCanBeIntercept() const { return false; }
  // Another registered weapon left the registry.
  virtual void InterceptTargetDead(TrackingMissile* weapon) {}
  virtual void DestroyWithExplode();

  // The hit square: side hitSize, centred on the weapon.
  kv::Rect Rect() const;
  bool IsMyForce() const { return m_side == kSidePlayer; }
  int GetSide() const { return m_side; }
  int GetFlightMode() const { return m_mode; }
  void SetFlightMode(int mode) { m_mode = mode; }
  float GetHeading() const { return m_heading; }
  void SetHeading(float heading) { m_heading = heading; }
  float GetSpeedPerFrame() const { return m_speedPerFrame; }
  Vehicle* GetTarget() const { return m_target.Get(); }
  const UnitLink& GetShooterLink() const { return m_shooter; }
  kv::Vec2 GetRememberedPoint() const { return m_remembered; }
  int GetPictureKind() const { return m_pictureKind; }
  int GetLaunchKind() const { return m_launchKind; }
  const LauncherParam& GetParam() const { return m_param; }
  kv::Sprite* GetPicture() const { return m_picture; }

  // The steering's wanted heading from `from` toward `aim`, 0..359, and the step it takes from
  // `heading` (turning by at most `step` degrees, else onto the wanted heading).
  static int WantedHeading(const kv::Vec2& from, const kv::Vec2& aim);
  static float SteerHeading(float heading, int wanted, float step);

  void ClearUnitLinks() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  friend class BulletManager;
  TrackingMissile() = default;
  bool initWithWeapon(int side, const LauncherParam& param, Vehicle* shooter, int pictureKind);

  // Builds the picture (and shadow) from the art index or these defaults.
  void BuildPictures(const std::string& picture, const std::string& shadow);
  // One frame of flight by mode; false when the weapon left the map during it.
  void Fly(float timeScale);
  void SeekNewTarget();
  void Steer(float timeScale);
  void MoveAlongHeading(float timeScale);
  // The opposing force of the weapon's side; nullptr without a battle.
  const std::vector<Vehicle*>* OpposingList() const;
  void SmokeTrail(float dt);
  // The damage the hit deals and who is credited with it.
  void HitTarget(Vehicle* target);
  static float TimeScale();

  int m_side = kSidePlayer;
  LauncherParam m_param;
  UnitLink m_target;
  UnitLink m_shooter;
  kv::Sprite* m_picture = nullptr;  // a child
  kv::Sprite* m_shadow = nullptr;   // a child
  kv::Vec2 m_start;
  float m_speedPerFrame = 0;
  int m_damage = 0;
  kv::Vec2 m_remembered;
  float m_hitSize = 0;
  float m_heading = 180;
  float m_turnRate = 10;
  int m_mode = kFlightHoming;
  int m_launchKind = 0;  // 0 a weapon, 2 an aircraft with a destination
  int m_pictureKind = 0;
  bool m_registered = false;  // in the projectile manager's registry
  bool m_smokeTrail = true;
  bool m_playSound = true;
};
