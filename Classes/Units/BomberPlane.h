#pragma once
// A bomber formation (launcher type 3, commanded only). Launch places it at `from` and keeps `to`;
// it flies straight along heading 270 (toward -x) the whole way at projectile speed / 60 a frame
// (times the time scale), its node turned to 90 so that every bomber's nose (the art faces -y)
// leads. It goes when its hit square (side = the splash radius) holds `to`, or when it leaves the
// map after having been inside it. It is not registered: it cannot be intercepted.
//
// One bomber per magazine shot, at most 32 (none for a magazine of 0 or less): bomber i of n
// stands at (x0 - 50 i, -50 i - 20) in the formation's own space, x0 = (50 n - 50) / 2, showing
// "plane_b2.png" at (0, -20) with its shadow "plane_b2_s.png" offset by (w / 3, 2 h / 3); its drop
// counter starts at int(u x 20) (a draw per bomber, in order, on entering). Sound 9.
//
// Each frame, while the formation is inside the map, every bomber whose counter x time scale
// exceeds 20 drops a bomb and its counter returns to 0; then every counter rises by 1. A bomb
// (BombNode, z 8) falls from (x + by, y - bx) — the bomber's place turned with the formation —
// with heading 270, speed 0.2 x projectile speed, the splash radius and the damage.

#include <vector>

#include "Units/TrackingMissile.h"

class BomberPlane : public TrackingMissile {
 public:
  static constexpr int kMaxBombers = 32;
  static constexpr float kHeading = 270;
  static constexpr float kFormationRotation = 90;

  static BomberPlane* create(int side, const LauncherParam& param);
  void Launch(const kv::Vec2& from, const kv::Vec2& to);

  // True when the hit square holds the destination.
  bool ReachTargetCheck() const;
  const std::vector<kv::Node*>& GetBombers() const { return m_bombers; }
  const std::vector<int>& GetDropCounters() const { return m_counters; }
  // The picture of bomber i, or nullptr.
  kv::Sprite* GetBomberPicture(size_t i) const;

  void TargetDead(Vehicle*) override {}
  void LaunchEffect() override {}
  void onEnter() override;
  void update(float dt) override;

 private:
  BomberPlane() = default;
  void DropBomb(size_t bomber);

  std::vector<kv::Node*> m_bombers;  // children
  std::vector<kv::Sprite*> m_pictures;
  std::vector<int> m_counters;
  bool m_enteredMap = false;
  bool m_built = false;
};
