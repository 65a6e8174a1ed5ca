#pragma once
// A submarine (launcher type 5), placed at the commanded point in the projectile layer at z -1.
// It is no unit: nothing can target or damage it.
//
// Entering the scene: "submarine_0.png" turned 270 at opacity 0 and a ripple turned 270 running
// "submarine_water_enter" over and over; sound 16. The picture fades in over 0.6 s; then the
// ripple runs "submarine_water_stop" and the frame starts. Each frame the time left (frames, from
// the launcher's reload) falls by the time scale; at 0 or below it dives. Otherwise the first
// opposing unit, in list order, within the launcher's range that is not Dead gets one torpedo
// (the launcher's settings) and the submarine dives. Diving: the frame stops; 1 s later the
// ripple runs "submarine_water_enter" once while the picture fades out over 0.6 s, the ripple
// hides and the submarine goes. A missing picture or animation shows nothing.

#include <cstdint>

#include "Core/Node.h"
#include "Units/WeaponParams.h"

namespace kv {
class Sprite;
}  // namespace kv

class Submarine : public kv::Node {
 public:
  static constexpr float kFadeSeconds = 0.6f;
  static constexpr float kDiveDelay = 1.0f;
  static constexpr int kSoundSubmarine = 16;

  // `shooterSerial`: the battle serial of the launching ship, for the battle hash.
  static Submarine* create(int side, const LauncherParam& param, uint32_t shooterSerial);

  int GetSide() const { return m_side; }
  float GetTimeLeft() const { return m_timeLeft; }
  bool IsDiving() const { return m_diving; }
  uint32_t GetShooterSerial() const { return m_shooterSerial; }
  const LauncherParam& GetParam() const { return m_param; }
  kv::Sprite* GetPicture() const { return m_picture; }
  kv::Sprite* GetRipple() const { return m_ripple; }

  void onEnter() override;
  void update(float dt) override;

 private:
  Submarine() = default;
  bool initWithLauncher(int side, const LauncherParam& param, uint32_t shooterSerial);
  void Surfaced();
  void Dive();
  void Submerge(float dt);
  void HideRipple();
  void RunRipple(const char* animation, bool forever);

  LauncherParam m_param;
  kv::Sprite* m_picture = nullptr;  // a child
  kv::Sprite* m_ripple = nullptr;   // a child
  float m_timeLeft = 0;             // frames
  int m_side = kSidePlayer;
  uint32_t m_shooterSerial = 0;
  bool m_diving = false;
  bool m_built = false;
};
