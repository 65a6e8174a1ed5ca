#pragma once
// An aimed launch: the call a ship's launcher makes at a picked map point or unit, by the
// launcher's type, as the player's aiming and the autopilot both use it.
//
//   0, 13                    LaunchMissile at the point
//   2, 10, 14, 15, 16        LaunchPlane
//   3                        LaunchBomberPlane, from beyond the right edge (the x of tile
//                            (columns + 10, 0)) to beyond the left (tile (-10, 0)), at the point's
//                            y
//   4                        LaunchLaserGun
//   5                        LaunchSubMarine, only when the point's tile is open water
//   7                        LaunchNuclear
//   8, 9, 17, 18, 26         LaunchHelicopter
//   11                       LaunchB52
//   24                       LaunchHelicopter, only over open water
//   25                       LaunchFullMissileAttack
//   27                       LaunchAirAssault
//   1                        LaunchTackingMissile at the unit (none: refused)
//   6                        LaunchAllFire, at once
//   any other type           no call: it counts as launched
//
// Returns the ship call's answer (true exactly when the launch emptied the magazine), true for
// the types that count as launched without a call, and false for an index outside the ship's
// launchers, a point over land for types 5 and 24 (the caller shows the refusal), or no battle.

#include "Base/Geometry.h"

class Battleship;
class Vehicle;

bool LaunchAt(Battleship& ship, int index, const kv::Vec2& point, Vehicle* target);

// Whether the launcher type launches only over open water (5 and 24): over land LaunchAt refuses
// it, and the player's aiming shows the refusal instead of calling.
bool LaunchNeedsOpenWater(int launcherType);
