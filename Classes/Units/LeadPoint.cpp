/*
 * Aims ahead of a moving target, taking the flight time from the distance to where it is now.
 */
#include "Units/LeadPoint.h"

#include <cmath>

kv::Vec2 GetLaunchPositionSmart(const kv::Vec2& from, float projectileSpeed, const kv::Vec2& target,
                                float heading, float targetSpeed, int moveState) {
  if (moveState < 2 || !(projectileSpeed > 0)) return target;
  // At distance 400 and projectile speed 200, t is 2, so a target doing 30 at heading 90 is led by
  // 60 along x.
  const float t = from.distance(target) / projectileSpeed;
  const float h = heading * 3.14159265358979f / 180.0f;
  return target + kv::Vec2(std::sin(h), std::cos(h)) * (targetSpeed * t);
}
