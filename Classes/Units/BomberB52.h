#pragma once
// The heavy bomber (launcher type 11), and the flight of the supply transport
// (AirPackageDropper.h), which is a heavy bomber with other settings.
//
// Fire ignores `from`: it starts at the map position of tile (columns + 10, r x rows), r uniform
// in [0, 1) — beyond the right edge — and keeps the course int(degrees(atan2(y - ty, x - tx)) +
// 270) mod 360 (0..359) all the way, at projectile speed / 60 a frame times the time scale. Its
// pictures turn with the motion (the art faces -y) and every 10 / speed seconds four smoke puffs
// ("smoke3.png") fall at its position + (b cos a, -b sin a), b = 13, -13, 25, -25, a = the
// picture's rotation. The first time it comes within 80 points of `to` it drops n = the
// multi-hit value clamped to 1..4 loads (DropBomb) at the offsets (30, 0), (-30, 0), (0, -30),
// (0, 30) — only (0, 0) for n = 1 — turned by the picture's rotation a (x' = x cos a - y sin a,
// y' = x sin a + y cos a); after the drop it goes once outside the map. A speed of 0 or less
// drops on `to` at once and goes, with no smoke.
//
// The heavy bomber's load is a cluster bomb (z 8) from its position + offset at `to` + offset,
// heading = the picture's rotation + 180, speed half its own, its splash radius and damage, in
// variant 1 when the art index's picture is "plane_b52a.png" (0 otherwise, and for an index with
// no picture). Pictures: those of the art index (plane table), else "plane_b52b.png" when the
// weapon family's level is above 3 and "plane_b52a.png" otherwise, with "plane_b52_s.png"; the
// shadow at (0.8 w, -0.5 h). Sound 9.

#include <vector>

#include "Units/Missile.h"

class BomberB52 : public Missile {
 public:
  static constexpr float kDropReach = 80;
  static constexpr float kColumnsBeyond = 10;

  static BomberB52* create(int side, const LauncherParam& param);

  virtual void Fire(const kv::Vec2& from, const kv::Vec2& to);
  void Fire(const kv::Vec2& from, const kv::Vec2& to, float) override { Fire(from, to); }
  // Drops one load at the offset (already turned).
  virtual void DropBomb(const kv::Vec2& offset);
  // The offsets of the drop for that multi-hit value, unturned.
  static std::vector<kv::Vec2> DropOffsets(int multiHit);

  float GetCourse() const { return m_course; }
  bool HasDropped() const { return m_dropped; }
  int GetVariant() const;

  void Explode() override;
  void EffectUpdate(float seconds) override;
  void onEnter() override;
  void update(float dt) override;

 protected:
  BomberB52() = default;
  bool initWithBomber(int side, const LauncherParam& param);
  // The pictures and the sound of entering.
  virtual void BuildBomberPictures();
  void DropAll();

  float m_course = 0;
  bool m_dropped = false;
  float m_smokeInterval = 0;
  float m_smokeTime = 0;
  bool m_built = false;
};
