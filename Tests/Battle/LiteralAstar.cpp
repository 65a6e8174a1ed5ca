#include "LiteralAstar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

LiteralAstar::LiteralAstar(const std::vector<int>& grid, int width, int height)
    : width_(width), height_(height) {
  rows_.resize(height);
  for (int y = 0; y < height; ++y) {
    rows_[y].resize(width);
    for (int x = 0; x < width; ++x) {
      Node& n = rows_[y][x];
      n.walkable = grid[y * width + x] != 1;
      n.x = x;
      n.y = y;
    }
  }
  open_.resize(static_cast<size_t>(width) * height + 1);
  ResetAstar();
}

void LiteralAstar::ResetAstar() {
  for (auto& row : rows_) {
    for (Node& n : row) {
      n.state = 1;
      n.g = n.h = n.f = 0;
      n.parent = nullptr;
    }
  }
  count_ = 0;
}

LiteralResult LiteralAstar::FindPath(int sx, int sy, int ex, int ey) {
  LiteralResult r;
  ResetAstar();
  if (ex < 0 || ex > width_ - 1 || ey < 0 || ey > height_ - 1) return r;
  if (sx < 0 || sx > width_ - 1 || sy < 0 || sy > height_ - 1) return r;
  if (sx == ex && sy == ey) return r;
  if (!rows_[ey][ex].walkable) return r;

  goalX_ = ex;
  goalY_ = ey;
  Node* start = &rows_[sy][sx];
  start->state = 4;
  open_[1] = start;
  count_ = 1;
  Node* current = start;
  Node* stop = nullptr;
  for (;;) {
    ++r.expansions;
    UpdateNode(current->x, current->y - 1, 10, current);
    UpdateNode(current->x + 1, current->y - 1, 14, current);
    UpdateNode(current->x + 1, current->y, 10, current);
    UpdateNode(current->x + 1, current->y + 1, 14, current);
    UpdateNode(current->x, current->y + 1, 10, current);
    UpdateNode(current->x - 1, current->y + 1, 14, current);
    UpdateNode(current->x - 1, current->y, 10, current);
    UpdateNode(current->x - 1, current->y - 1, 14, current);
    if (count_ == 0) {
      stop = current;
      break;
    }
    current = open_[1];
    current->state = 4;
    if (current->x == ex && current->y == ey) {
      stop = current;
      break;
    }
    PopHeap();
  }
  r.found = true;
  r.stopX = stop->x;
  r.stopY = stop->y;
  for (Node* n = stop; n->parent; n = n->parent) r.route.emplace_back(n->x, n->y);
  std::reverse(r.route.begin(), r.route.end());
  return r;
}

void LiteralAstar::UpdateNode(int x, int y, int step, Node* parent) {
  if (x < 0 || x > width_ - 1 || y < 0 || y > height_ - 1) return;
  Node& n = rows_[y][x];
  if (!n.walkable || n.state == 4) return;
  n.h = 10 * (std::abs(x - goalX_) + std::abs(y - goalY_));
  const int g = parent->g + step;
  if (n.state != 2) {
    n.parent = parent;
    n.g = g;
    n.f = g + n.h;
    PushHeap(&n);
    return;
  }
  if (g < n.g) {
    n.parent = parent;
    n.g = g;
    n.f = g + n.h;
    for (int pos = 1; pos <= count_; ++pos) {
      if (open_[pos]->x == x && open_[pos]->y == y) {
        SiftUp(pos);
        break;
      }
    }
  }
}

void LiteralAstar::PushHeap(Node* n) {
  n->state = 2;
  ++count_;
  open_[count_] = n;
  SiftUp(count_);
}

void LiteralAstar::SiftUp(int pos) {
  while (pos != 1 && open_[pos]->f < open_[pos / 2]->f) {
    std::swap(open_[pos], open_[pos / 2]);
    pos /= 2;
  }
}

void LiteralAstar::PopHeap() {
  open_[1] = open_[count_];
  --count_;
  int u = 1;
  for (;;) {
    int v;
    if (2 * u < count_) {
      v = open_[u]->f < open_[2 * u]->f ? u : 2 * u;
      if (open_[v]->f >= open_[2 * u + 1]->f) v = 2 * u + 1;
    } else if (2 * u == count_) {
      if (open_[u]->f < open_[2 * u]->f) return;
      v = 2 * u;
    } else {
      return;
    }
    if (v == u) return;
    std::swap(open_[u], open_[v]);
    u = v;
  }
}
