#pragma once
// A helicopter (launcher types 8, 9, 17, 18; 24 lays a sea mine). Turn rate 10, Seeking toward
// its destination, radar range = the launcher range, missiles = the multi-hit value (at least 1).
//
// Launch (Init): the heading points at the destination. Take-off: the pictures start at scale 0.3
// turned to the start heading (the carrier's picture rotation + 180), turn to face the
// destination over 2 s while growing to 1.0 (the shadow to 0.8) over 1.5 s; the shared flight
// (PlaneGroup.h) starts only after those 2 s.
//
// On reaching the destination (the hit square times the time scale holds it) it hovers:
//   - the mine layer (type 24), with an extra list L of at least two values, lays a sea mine of
//     speed factor L[0] / 100 for int(L[1] / 60) whole seconds and radius L[2] (50 with exactly
//     two values) at z -3, then returns to base; with fewer values it lays nothing and returns.
//   - the others fire every second at the first opposing unit within radar range, not Dead,
//     inside the map (for side 1 no base): a missile at its lead point for speed 400 (the
//     helicopter's reload and damage, splash radius, magazine 1, art index 10, credited to the
//     carrier, picture kind 0, curve 3). After the last missile, or on the fifth tick without a
//     target over the whole sortie (never reset), it returns to base.
// Returning: Homing on the carrier (Straight without one), the fire timer stopped, and the flight
// resumes 1 s later. It lands when the carrier's rectangle meets its hit square.
//
// Pictures: those of the art index, else "plane_uh60.png", its "_s" shadow, and the rotor of the
// plane table (else "plane_uh60_p.png") at (0.5 w, 0.4 h) of the picture turning 1080 degrees a
// second; sound 28. Its end (Destroy) fades it out as a fighter's does.

#include "Units/PlaneGroup.h"

class Helicopter : public PlaneGroup {
 public:
  static constexpr float kTakeOffSeconds = 2.0f;
  static constexpr int kEmptyScansHome = 5;
  static constexpr int kSoundHelicopter = 28;

  static Helicopter* create(int side, const LauncherParam& param);

  void SetStartHeading(float heading) { m_startHeading = heading; }
  float GetStartHeading() const { return m_startHeading; }
  int GetEmptyScans() const { return m_emptyScans; }
  int GetMissilesLeft() const { return m_missilesLeft; }
  // The take-off is over and the flight runs (or hovers).
  bool IsAirborne() const { return m_airborne; }
  // Over its destination, laying its mine or firing (its flight stopped).
  bool IsHovering() const { return m_holding; }
  // The rotation the take-off turns the pictures to.
  float GetTakeOffRotation() const { return m_takeOffRotation; }

  void TargetDead(Vehicle* unit) override;
  void Init() override;
  kv::Vec2 GetTargetPos() const override;
  void Destroy() override;
  bool ReachTargetCheck() override;
  void SetSpriteRotaton(float rotation) override;
  void onEnter() override;

 protected:
  Helicopter() = default;
  bool initWithHelicopter(int side, const LauncherParam& param);
  // The pictures (the rotor only when `rotor` names a default), the take-off, the sound.
  void EnterWith(const char* picture, const char* shadow, const char* rotor, int sound);
  void StartFlight(float dt);
  void ReturnToBase();

  float m_startHeading = 0;
  int m_emptyScans = 0;
  int m_missilesLeft = 1;
  float m_takeOffRotation = 0;
  bool m_airborne = false;
  bool m_entered = false;

 private:
  void Hover();
  void LayMine();
  void FireTick(float dt);
  void ResumeFlight(float dt);
};
