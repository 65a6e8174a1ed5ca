#pragma once
// The early-warning air raid (launcher type 27). Fire ignores both points: the raid comes in from
// beyond the right edge, at the map position of tile (columns + 10, rows / 2), heading 270
// (toward -x), its picture turned to 90 so that the nose (the art faces -y) leads; it registers
// itself but cannot be intercepted. Speed per frame = projectile speed / 60, turn rate 6, radar
// range 500.
//
// Entering the scene it puts nine escort Planes into the projectile layer at z 9 at the offsets
// (-180, 0), (-130, -70), (-130, 70), (-80, -120), (-80, 120), (-30, -170), (-30, 170),
// (-80, 40), (-80, -40) from it (map axes, not turned), each registered (so each can be
// intercepted) and tagged with its index; sound 9.
//
// Each frame it flies straight on, keeps the escorts at their offsets, and goes once it has been
// inside the map and is outside again. While escorts remain, each opposing unit within 500 points
// that is not Dead and not yet attacked gets n escorts, the first of the formation, with
// q = int(hp / escort damage), n = q + 1 when hp - q > 0, else q (so hp 120 against damage 60
// sends 3); an escort damage of 0 or less sends one. Each detached escort flies at
// int(1.5 x projectile speed) / 60 a frame at its unit with no carrier, then Straight off the map.
// An escort that leaves the registry (intercepted) leaves the formation. Leaving the scene takes
// the remaining escorts out of the registry and off the map.

#include <cstdint>
#include <vector>

#include "Units/PlaneGroup.h"

class AirAssault : public PlaneGroup {
 public:
  static constexpr float kRadarRange = 500;
  static constexpr float kPictureRotation = 90;
  static constexpr float kColumnsBeyond = 10;

  static AirAssault* create(int side, const LauncherParam& param);

  virtual void Fire(const kv::Vec2& from, const kv::Vec2& to);
  // How many escorts a unit of that many hit points draws against that escort damage.
  static int EscortsFor(int hp, int damage);
  // Battle serials of the units escorts were sent at, in order.
  const std::vector<uint32_t>& GetAttacked() const { return m_attacked; }

  bool IsCanBeIntercept() const override { return false; }
  void InterceptTargetDead(TrackingMissile* weapon) override;
  bool ReachTargetCheck() override;
  void SetSpriteRotaton(float rotation) override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  AirAssault() = default;
  void AttackCheck();

  std::vector<uint32_t> m_attacked;
  bool m_enteredMap = false;
};
