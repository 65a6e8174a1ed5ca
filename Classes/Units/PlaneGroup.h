#pragma once
// A fighter group (launcher types 2, 10, 14-16), and the flight every fighter, helicopter and
// vertical take-off craft shares. Aircraft are homing weapons: their homing target is their
// carrier (the ship that launched them, none for some), their remembered point the destination.
// They can be intercepted by anti-missile batteries (the air raid excepted).
//
// The shared frame: ReachTargetCheck first; when it holds, the aircraft leaves the registry and
// goes (Destroy). Otherwise Straight flies on along the heading (Expired once outside the map);
// the other modes steer toward GetTargetPos at turnRate x time scale and move by speed per frame
// x time scale; the pictures follow the motion (SetSpriteRotaton). A carrier that leaves the map
// counts as a carrier that died.
//
// The group: speed per frame = projectile speed / 60, heading 180, turn rate 6, Seeking toward
// the destination, radar range = the launcher range. Entering the scene it puts three Planes
// (same side, settings and carrier) into the projectile layer at z 9 at the formation offsets
// (0, -13), (20, 13), (-20, 13), growing from scale 0 to 1 over 0.6 s; sound 9. Each frame the
// group node turns to the motion and each escort stands at its offset carried through the group's
// transform, its pictures turned with the group. Reaching the destination (the hit square, its
// sides times the time scale, holds it) it turns Homing (Straight without a carrier) and sweeps
// its radar: every opposing unit within radar range that is not Dead (for side 1 no base either);
// with any, escort i attacks unit i mod count, the formation breaks up and the group expires.
// Homing, it lands when the carrier's rectangle meets its hit square (its escorts with it).
//
// Interception (BeIntercept) takes the first escort out with an explosion; when none is left, the
// group leaves the registry and goes with an "explode_small". Leaving the scene takes the
// remaining escorts with it.

#include <vector>

#include "Base/Ref.h"
#include "Units/TrackingMissile.h"

class Plane;

class PlaneGroup : public TrackingMissile {
 public:
  static constexpr int kEscortZ = 9;
  static constexpr int kSoundPlane = 9;

  static PlaneGroup* create(int side, const LauncherParam& param);

  // True when the aircraft is done (landed, expired).
  virtual bool ReachTargetCheck();
  // Turns the aircraft's pictures (and, for the group, the group and its formation).
  virtual void SetSpriteRotaton(float rotation);

  void TargetDead(Vehicle* unit) override;
  kv::Vec2 GetTargetPos() const override;
  void LaunchEffect() override {}
  void BeIntercept() override;
  bool IsCanBeIntercept() const override { return true; }
  void DestroyWithExplode() override;

  // The carrier while it lives on the map, else nullptr. The link itself outlives the carrier's
  // death (a hit names it as the attacker, which then credits nobody).
  Vehicle* GetCarrier() const;
  float GetRadarRange() const { return m_radarRange; }
  float GetTurnRate() const { return m_turnRate; }
  const std::vector<kv::RefPtr<Plane>>& GetEscorts() const { return m_escorts; }
  // The formation offset of escort i (in the group's own space).
  kv::Vec2 GetFormationOffset(size_t i) const;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  PlaneGroup();
  ~PlaneGroup() override;
  bool initWithAircraft(int side, const LauncherParam& param);

  // One frame of the shared flight.
  void FlyFrame();
  // Homing on the carrier while it lives, else Straight.
  void TurnHome();
  // The hit square, its sides times the time scale, holds the destination.
  bool ReachesDestination() const;
  // The carrier's rectangle meets the hit square.
  bool TouchesCarrier() const;
  // The opposing units within radar range that are not Dead (for side 1 no bases), in list order;
  // with `insideMap` only those inside the map.
  std::vector<Vehicle*> RadarSweep(bool insideMap) const;
  bool InRadar(const Vehicle* unit, bool insideMap) const;
  // The first of them, or nullptr.
  Vehicle* FirstInRadar(bool insideMap) const;
  // Pictures of the art index from the plane table, else the defaults; the shadow at
  // (0.4 w, -0.5 h) of the picture.
  void BuildPlanePictures(const char* picture, const char* shadow);
  // The fighter's and helicopter's end: picture at opacity 128, shadow hidden, updates stopped,
  // a 0.5 s fade, then off the map. Once only.
  void FadeAway();
  void PlaceEscorts(float rotation);

  std::vector<kv::RefPtr<Plane>> m_escorts;
  std::vector<kv::Vec2> m_formation;
  float m_radarRange = 0;
  bool m_holding = false;  // the frame's flight stops (a helicopter hovering)
  bool m_fading = false;
  bool m_formed = false;       // the escorts were put up once
  bool m_carrierLost = false;  // told that the carrier left the map
};
