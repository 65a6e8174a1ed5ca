#pragma once
// The camera records, one class chosen by the record id:
//   0  jump so that the tile is centred (clamped to the map);
//   1  glide to the tile at `speed` points per second and resume the script when it arrives;
//   2  the same toward the unit;
//   3  follow the unit from now on, at most speed / 60 points per frame on each axis;
//   44, 45  as 1 and 2 without waiting.
// A glide that cannot start never leaves the script asleep: with a speed of 0 or less the camera
// jumps to the target instead, and a missing unit moves nothing; both continue at once.

#include "Base/Geometry.h"
#include "Script/ScriptCmd.h"

class ScriptCmd_Camera : public ScriptCmd {
 public:
  ScriptCmd_Camera(const kv::Vec2& tile, int unitId, int speed)
      : m_tile(tile), m_unitId(unitId), m_speed(speed) {}
  bool Excute() override;

 private:
  bool Glide(bool wait);

  kv::Vec2 m_tile;
  int m_unitId = -1;
  int m_speed = 0;
};
