#pragma once
// A ship's launcher (a weapon whose family kind is not 0), a child of its ship (the container).
// It holds a magazine and a reload countdown, launches on command (the ship's launch family) and,
// for most types, fires on its own every frame. Projectiles and aircraft it launches copy its
// settings and start at the ship's position; their side code is 2 from a player-side ship, 1
// otherwise.
//
// Magazine: LaunchMissile, LaunchTrackingMissile (neither when free), LaunchPlane,
// LaunchHelicopter, LaunchNuclear, LaunchB52, LaunchAirAssault and LaunchFullMissileAttack take
// one shot, and when that empties the magazine the reload starts (reloadLeft = reload).
// LaunchBomberPlane, LaunchSubMarine, LaunchAllFire and a non-free LaunchLaserGun empty the
// magazine at once and start the reload. Each launch returns true exactly when it left the
// magazine empty.
//
// Aircraft: LaunchPlane sends a fighter group from the ship to the point and LaunchHelicopter a
// helicopter (a vertical take-off craft for type 26) that takes off at the ship's picture rotation
// + 180, both returning to that ship; LaunchBomberPlane flies a bomber formation from one point to
// the other; LaunchB52 and LaunchAirAssault come in from beyond the map's right edge; a submarine
// surfaces at the point (Units/PlaneGroup.h and the files beside it).
//
// The frame (while the fire system is on): the reload counts down by the engine's time scale and
// refills the magazine when it reaches 0; then, when not reloading and automatic fire is on, by
// type:
//   0, 1, 4, 25   each opposing unit within range, from the front of the list, up to the magazine:
//                 a missile at its position (curve 3), a homing missile, a laser, a salvo; after
//                 any, the magazine empties and the reload starts.
//   2, 8, 9, 10, 26  the aircraft rule: 120 frames between sorties (launchWait counts frames,
//                 without the time scale); the first opposing unit inside the map, within range and
//                 no base is attacked (planes at its lead point for speed 200; helicopters at the
//                 lead point for the launcher's speed moved 20 +- 10 toward the ship along x and
//                 +- 10 along y, two draws).
//   12            enemy ships only: the map's fire point group (the extra list's first value, 1
//                 without one; a group the map lacks leaves it idle) is fired along: every point
//                 from volleyIndex on whose time is at most launchWait (a frame count: the map's
//                 "time" counts frames) gets a missile (free, curve 1.5); launchWait rises by 1 a
//                 frame; after the last point the reload starts again.
//   13            enemy ships only: a heavy missile (picture kind 4) at each player-side unit
//   within
//                 range, up to the magazine.
//   19            enemy ships only: a sweep of n beams (extra list: period [60], start angle [1],
//                 n [8], n below 1 counts as 8), one every period frames at start + k x 360 / n
//                 degrees, 1000 points out; after n beams the reload starts.
// Entering the scene resets launchWait and volleyIndex.
//
// Every shot that puts a projectile on the map is reported as the battle event
// "fire #N index= type= auto=0|1" (N the ship's battle serial, auto 1 for automatic fire and the
// salvos it starts).

#include <vector>

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Units/WeaponParams.h"

class Vehicle;

class Launcher : public kv::Node {
 public:
  static constexpr int kAircraftWait = 120;  // frames between sorties
  static constexpr float kLeadSpeed = 200;   // GetLaunchPosition's projectile speed

  static Launcher* create(const LauncherParam& param);
  void InitParam(const LauncherParam& param);
  void SetContainer(Vehicle* ship) { m_container = ship; }
  // The launcher's place in its ship's launchers, for the reports.
  void SetIndex(int index) { m_index = index; }
  Vehicle* GetContainer() const { return m_container; }

  bool LaunchMissile(const kv::Vec2& point, bool free, float curve);
  bool LaunchTrackingMissile(Vehicle* target, bool free);
  bool LaunchLaserGun(const kv::Vec2& point, bool free);
  bool LaunchPlane(Vehicle* ship, const kv::Vec2& point);
  bool LaunchHelicopter(Vehicle* ship, const kv::Vec2& point);
  bool LaunchBomberPlane(const kv::Vec2& from, const kv::Vec2& to);
  bool LaunchSubMarine(const kv::Vec2& point);
  bool LaunchNuclear(const kv::Vec2& point);
  bool LaunchB52(const kv::Vec2& point);
  bool LaunchAirAssault(const kv::Vec2& point);
  // The battle's all-missiles order.
  bool LaunchAllFire();
  // A salvo of the extra list's first value (5 without one) missiles, one every 0.5 s, each at the
  // point moved by a uniform [-30, 30) on each axis (free, curve 1.5).
  bool LaunchFullMissileAttack(const kv::Vec2& point);

  // The lead point from the ship for a projectile speed of 200.
  kv::Vec2 GetLaunchPosition(const kv::Vec2& target, float heading, float speed, int state) const;
  void FireSysUpdate();

  // A ready launcher is neither reloading nor empty.
  bool IsReady() const { return !(m_reloadLeft > 0) && m_shotsLeft > 0; }
  int GetType() const { return m_param.launcherType; }
  const LauncherParam& GetParam() const { return m_param; }
  float GetReloadLeft() const { return m_reloadLeft; }
  int GetShotsLeft() const { return m_shotsLeft; }
  int GetLaunchWait() const { return m_launchWait; }
  int GetVolleyIndex() const { return m_volleyIndex; }
  int GetSalvoLeft() const { return m_salvoLeft; }
  kv::Vec2 GetSalvoPoint() const { return m_salvoPoint; }
  int GetFirePointGroupId() const { return m_firePointGroupId; }
  void SetFireSystemOn(bool on) { m_fireSystemOn = on; }
  bool IsFireSystemOn() const { return m_fireSystemOn; }
  void SetAutoFireOn(bool on) { m_autoFireOn = on; }
  bool IsAutoFireOn() const { return m_autoFireOn; }

  void onEnter() override;
  void update(float dt) override;

 private:
  bool initWithParam(const LauncherParam& param);
  int Side() const;
  const std::vector<Vehicle*>* OpposingList() const;
  // One shot drawn; true when that emptied the magazine (the reload then starts).
  bool TakeShot();
  bool EmptyMagazine();
  void AutoFireAtEach();
  void AutoFireAircraft();
  void AutoFireBarrage();
  void AutoFireHeavyMissile();
  void AutoFireSweep();
  void SalvoTick(float dt);
  // The extra list's value at index, or the default past its end.
  int Extra(size_t index, int fallback) const;
  void ReportShot() const;

  Vehicle* m_container = nullptr;  // the parent ship
  float m_reloadLeft = 0;          // frames
  int m_shotsLeft = 1;
  LauncherParam m_param;
  int m_launchWait = 0;         // frames, without the time scale
  int m_firePointGroupId = -1;  // type 12: the map's fire point group, -1 for none
  int m_volleyIndex = 0;
  kv::Vec2 m_salvoPoint;
  int m_salvoLeft = 0;
  bool m_fireSystemOn = true;
  bool m_autoFireOn = true;
  int m_index = 0;
  bool m_autoFiring = false;  // inside FireSysUpdate
  bool m_salvoAuto = false;   // the running salvo was started by automatic fire
};
