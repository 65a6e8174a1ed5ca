#pragma once
// The plain records a battle map gives and the units read: enemy routes, fire points and the map's
// effect markers. Values only; the map loader fills them (Battle/MapRecords.h) and the battle
// copies them into its own lists.

#include <vector>

#include "Base/Geometry.h"

// An enemy route: whole-numbered tile coordinates (column, row), compressed to the entrance, the
// end and every turn, and the N of the "lineN" layer it came from.
struct EvilPath {
  std::vector<kv::Vec2> path;
  int id = 0;
};

// A point a fire-point launcher aims at: a map position (points, bottom-left origin) and the
// whole second it comes due.
struct FirePoint {
  kv::Vec2 position;
  int time = 0;
};

// The fire points of one "fpN" group, by time ascending (equal times keep the map's object order,
// so a battle replays the same), and the group's digit N (0 to 9).
struct FirePointGroup {
  std::vector<FirePoint> points;
  int id = 0;
};

// A marker of the map's "effect" group.
struct MapEffectNode {
  enum Type { kCloud = 0, kSmoke = 1, kEntrance = 2 };

  int type = kCloud;
  kv::Vec2 position;  // map points
  float speed = 0;    // clouds: points per second
  int dir = 0;        // clouds: 0 leftward, 1 rightward; smoke and entrances: degrees
  float scale = 1;    // clouds
  int id = -1;        // entrances: the id waves name
};
