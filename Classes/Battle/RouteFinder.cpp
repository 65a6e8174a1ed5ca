#include "Battle/RouteFinder.h"

#include <algorithm>

bool FindPath8Dir(CAstar& finder, int sx, int sy, int ex, int ey, std::vector<kv::Vec2>& path,
                  bool compress) {
  const AstarNode* stop = finder.FindPath(sx, sy, ex, ey);
  // The start has no parent and is not part of the route.
  if (!stop || !stop->parent) return false;

  path.clear();
  for (const AstarNode* n = stop; n->parent; n = n->parent) {
    path.emplace_back(static_cast<float>(n->x), static_cast<float>(n->y));
  }
  std::reverse(path.begin(), path.end());
  if (compress && path.size() >= 3) CompressPath(path);
  return true;
}

void CompressPath(std::vector<kv::Vec2>& path) {
  const size_t n = path.size();
  if (n < 3) return;  // the rule keeps every point of such a path
  // In place: by step i at most i - 1 points are kept, so a write never reaches the points
  // path[i - 1] and path[i] that this and later steps still read.
  size_t kept = 0;
  kv::Vec2 previous(0, 0);
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || i == n - 1) {
      path[kept++] = path[i];
      continue;
    }
    const kv::Vec2 d = path[i] - path[i - 1];
    if (d == previous) continue;
    previous = d;
    if (i != 1) path[kept++] = path[i - 1];
  }
  path.resize(kept);
}
