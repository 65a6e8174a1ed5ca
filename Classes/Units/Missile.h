#pragma once
// A missile at a point. Fire places it at `from` with a water splash and flies it along a cubic
// Bezier curve to `to`, eased in at the curve rate, in straight distance / speed seconds; it ends
// exactly on `to` and explodes there. The curve's first control point is `from` + (u1, u2), u
// uniform in [-150, 150); the second is `to` moved toward `from` on each axis by a uniform
// fraction in [0, 0.3) of that axis's separation (four draws, in that order). A speed that is not
// above 0 explodes at once at `to`, with no trail.
//
// Explosion: the opposing list in list order; a unit within splash radius + 0.25 x the height of
// its rectangle takes the damage (credited to the shooter for side 2, to nobody for side 1); with
// multi-hit 0 only the first such unit. Then "explode_small", big (its ring the splash radius)
// when the splash radius is above 4, and the missile goes.
//
// Pictures: those of the art index, else by picture kind (2 "missile_bgm109", 3
// "missile_nuclear", 4 "missile_df21d", any other "missile_agm84"; shadows with "_s"), the shadow
// offset by (0.8 w, -0.5 h); both turn with the motion (the art faces -y at rotation 0). A smoke
// puff every 5 points travelled; sound 7 on entering.

#include <string>

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Units/UnitLink.h"
#include "Units/WeaponParams.h"

namespace kv {
class Sprite;
}  // namespace kv

class Missile : public kv::Node, public HoldsUnitLinks {
 public:
  static Missile* create(int side, const LauncherParam& param, Vehicle* shooter);

  virtual void Fire(const kv::Vec2& from, const kv::Vec2& to, float curve);
  virtual void Explode();
  // The trail of one frame.
  virtual void EffectUpdate(float seconds);

  void SetImgType(int kind) { m_pictureKind = kind; }
  int GetPictureKind() const { return m_pictureKind; }
  // The square of the splash radius centred on the missile.
  kv::Rect Rect() const;
  int GetSide() const { return m_side; }
  kv::Vec2 GetTargetPoint() const { return m_target; }
  kv::Vec2 GetStartPoint() const { return m_start; }
  const LauncherParam& GetParam() const { return m_param; }
  const UnitLink& GetShooterLink() const { return m_shooter; }
  kv::Sprite* GetPicture() const { return m_picture; }

  void ClearUnitLinks() override { m_shooter.Clear(); }
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  Missile() = default;
  bool initWithWeapon(int side, const LauncherParam& param, Vehicle* shooter);
  void BuildPictures();
  void RemoveMissile();

  kv::Sprite* m_picture = nullptr;  // a child
  kv::Sprite* m_shadow = nullptr;   // a child
  kv::Vec2 m_target;
  kv::Vec2 m_start;
  float m_speed = 0;
  int m_side = kSidePlayer;
  int m_damage = 0;
  kv::Vec2 m_previous;
  float m_splashRadius = 0;
  LauncherParam m_param;
  float m_smokeDistance = 0;
  int m_pictureKind = 1;
  UnitLink m_shooter;
  bool m_trail = true;
};
