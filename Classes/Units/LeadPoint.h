#pragma once
// The lead point of a shot: where a target sailing on at its speed and heading will be when a
// projectile of speed v (points per second) from `from` gets there. For a target whose move state
// is PathSet, Moving or Dead (2 or more) it is target + targetSpeed x t x (sin h, cos h), with
// t = distance(from, target) / v and h the heading in radians (0 points up, the ship picture's
// rotation); for any other state, or a speed v that is not above 0, the target itself.

#include "Base/Geometry.h"

kv::Vec2 GetLaunchPositionSmart(const kv::Vec2& from, float projectileSpeed, const kv::Vec2& target,
                                float heading, float targetSpeed, int moveState);
