#pragma once
// What the weapons and projectiles share: the opposing force of a side, the engine's time scale,
// pictures of the battle atlas, the effects they drop, and the turn that makes a picture face its
// motion.

#include <string>
#include <vector>

#include "Base/Geometry.h"

namespace kv {
class Sprite;
}  // namespace kv
class Vehicle;

// The list a projectile of that side hurts: the enemy list for side 2 (kSidePlayer), the
// player's list otherwise; nullptr without a battle.
const std::vector<Vehicle*>* OpposingForce(int side);
// The engine scheduler's time scale (1 at normal speed).
float EngineTimeScale();

// A sprite of the atlas frame, or nullptr when the atlas has no such frame (nothing is logged:
// callers fall back to a default picture or show none).
kv::Sprite* WeaponSprite(const std::string& frame);
// The first of the two frames that exists as a sprite, else nullptr.
kv::Sprite* WeaponSprite(const std::string& frame, const std::string& fallback);

// Effects in the battle's batches; nothing without a battle or when the art is missing.
void AddSmokePuff(const kv::Vec2& position);
void AddWaterSplash(const kv::Vec2& position);
// An explosion of the pack's animation; `big` with a wave ring of that range. Returns whether one
// was added.
bool AddExplosion(const kv::Vec2& position, const std::string& animation, bool big = false,
                  float waveRange = 0);
// A "ship_explode" explosion scaled to a diameter of 2 x radius.
void AddBlast(const kv::Vec2& position, float radius);

// The rotation that turns a picture drawn facing -y toward the motion `delta`:
// -(degrees(atan2(dy, dx)) + 90).
float RotationForMotion(const kv::Vec2& delta);
// The mathematical modulo: 0..m-1 whatever the sign of v (m > 0).
inline int ModPositive(int v, int m) {
  const int r = v % m;
  return r < 0 ? r + m : r;
}
