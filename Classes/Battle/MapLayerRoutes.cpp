// The routes units ask the battle map layer for: the walk-grid search between two tiles.

#include <cmath>

#include "Battle/CAstar.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/RouteFinder.h"

namespace {

// A tile coordinate as the search takes it; false for one that is no whole number in int range.
bool ToGridIndex(float value, int* out) {
  if (!std::isfinite(value) || std::fabs(value) > 1e9f) return false;
  *out = int(value);
  return true;
}

}  // namespace

bool MapLayerHelper::FindRoute(const kv::Vec2& fromTile, const kv::Vec2& toTile,
                               std::vector<kv::Vec2>& route) const {
  int sx = 0, sy = 0, ex = 0, ey = 0;
  if (!ToGridIndex(fromTile.x, &sx) || !ToGridIndex(fromTile.y, &sy) ||
      !ToGridIndex(toTile.x, &ex) || !ToGridIndex(toTile.y, &ey))
    return false;
  return FindPath8Dir(*CAstar::SharedPathFinder(), sx, sy, ex, ey, route, true);
}
