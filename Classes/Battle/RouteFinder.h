#pragma once
// The two route operations of the battle map, over a path finder: the battle map layer runs them
// on CAstar::SharedPathFinder(), the tools on a finder of their own.
//
// Routes are lists of whole-numbered tile coordinates (column, row).

#include <vector>

#include "Base/Geometry.h"
#include "Battle/CAstar.h"

// Searches from (sx, sy) to (ex, ey) and, when the search stopped anywhere but the start, replaces
// path by the route from the first step after the start to the stop node (compressed with
// CompressPath when compress is set and it has 3 or more points) and returns true. When the goal
// cannot be reached the route leads to the last node the search expanded and the result is still
// true: ships head as close as they can get. A refused search, or one that never left the start,
// returns false and leaves path unchanged.
bool FindPath8Dir(CAstar& finder, int sx, int sy, int ex, int ey, std::vector<kv::Vec2>& path,
                  bool compress);

// Replaces path by its first point, its last point and every point where the direction of travel
// changes. The direction of the last step is not examined, so a turn made on the final step keeps
// no corner point (enemy routes and unit movement rely on this exact rule).
void CompressPath(std::vector<kv::Vec2>& path);
