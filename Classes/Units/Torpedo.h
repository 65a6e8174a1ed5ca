#pragma once
// A torpedo: a homing weapon under water. Picture "torpedo_1.png" at half opacity running the
// pack's "torpedo" animation (none when the pack lacks it), no launch splash, sound 11, and every
// 0.03 s a bubble ("smoke3.png", end scale 0.3) in the underwater effects behind it: at
// (x - d sin a, y - d cos a), d = 0.4 x the picture's height, a = its rotation + 180 degrees. It
// steers and hits as a homing weapon; when its target dies it goes Straight, with no new target.

#include "Units/TrackingMissile.h"

class Torpedo : public TrackingMissile {
 public:
  static Torpedo* create(int side, const LauncherParam& param);

  void TargetDead(Vehicle* unit) override;
  void LaunchEffect() override {}
  void onEnter() override;

 private:
  void Bubble(float dt);
};
