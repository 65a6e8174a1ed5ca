#pragma once
// A sea mine ("navalmine.png"), laid by helicopters. It turns a full turn every 20 s and pulses
// between scale 0.95 and 1.0 (1 s each way) forever. The first unit of the enemy list, inside the
// map and not Dead, whose rectangle cut to a square of its smaller side (keeping its lower-left
// corner) meets the mine's picture rectangle sets it off: every enemy unit inside the map within
// the radius gets ChangeSpeedTo(speed factor, seconds), a "ship_explode" of the radius shows, and
// the mine goes. Mines hurt nobody and react to the enemy list only, whoever laid them.

#include "Sprites/Sprite.h"

class UnderWaterMine : public kv::Sprite {
 public:
  static UnderWaterMine* create(const kv::Vec2& position, float speedFactor, float radius,
                                int seconds);

  float GetRadius() const { return m_radius; }
  int GetDuration() const { return m_seconds; }
  float GetSpeedFactor() const { return m_speedFactor; }

  void onEnter() override;
  void update(float dt) override;

 private:
  void SetOff();

  float m_radius = 0;
  int m_seconds = 0;
  float m_speedFactor = 1.0f;
};
