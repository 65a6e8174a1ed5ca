#include "Battle/CAstar.h"

#include <cstdlib>
#include <utility>

namespace {

std::unique_ptr<CAstar>& sharedSlot() {
  static std::unique_ptr<CAstar> finder;
  return finder;
}

// The expansion order and step costs; the order decides between routes of equal cost.
struct Step {
  int dx, dy, cost;
};
constexpr Step kSteps[8] = {
    {0, -1, 10}, {+1, -1, 14}, {+1, 0, 10}, {+1, +1, 14},
    {0, +1, 10}, {-1, +1, 14}, {-1, 0, 10}, {-1, -1, 14},
};

}  // namespace

CAstar* CAstar::SharedPathFinder() {
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_unique<CAstar>();
  return slot.get();
}

void CAstar::DeleteSharedPathFinder() { sharedSlot().reset(); }

bool CAstar::Init(std::span<const int> grid, int width, int height) {
  nodes_.clear();
  open_.clear();
  openCount_ = 0;
  width_ = height_ = 0;
  searchId_ = 0;
  expansions_ = 0;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (static_cast<int64_t>(cells) > kMaxCells || grid.size() != cells) return false;

  nodes_.resize(cells);
  open_.assign(cells + 1, nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      AstarNode& n = nodes_[i];
      n.walkable = grid[i] != 1 ? 1 : 0;
      n.x = x;
      n.y = y;
    }
  }
  width_ = width;
  height_ = height;
  return true;
}

void CAstar::ResetAstar() {
  openCount_ = 0;
  if (++searchId_ == 0) {
    // The search number wrapped: every stored number may now look current, so reset for real.
    for (AstarNode& n : nodes_) n.searchId = 0;
    searchId_ = 1;
  }
}

AstarNode* CAstar::FindPath(int sx, int sy, int ex, int ey) {
  ResetAstar();
  expansions_ = 0;
  const auto inside = [this](int x, int y) { return x >= 0 && x < width_ && y >= 0 && y < height_; };
  if (!inside(ex, ey) || !inside(sx, sy)) return nullptr;
  if (sx == ex && sy == ey) return nullptr;
  if (!node(ex, ey).walkable) return nullptr;

  goalX_ = ex;
  goalY_ = ey;
  AstarNode* start = &node(sx, sy);
  start->searchId = searchId_;
  start->g = start->h = start->f = 0;
  start->parent = nullptr;
  start->state = AstarNode::kClosed;
  // The start sits at position 1 without being sifted; with f 0 it is taken first again, so it
  // is expanded twice (the second time changes nothing).
  open_[1] = start;
  start->heapIndex = 1;
  openCount_ = 1;

  AstarNode* current = start;
  for (;;) {
    Expand(current);
    if (openCount_ == 0) return current;
    current = open_[1];
    current->state = AstarNode::kClosed;
    if (current->x == ex && current->y == ey) return current;
    PopHeap();
  }
}

void CAstar::Expand(AstarNode* current) {
  ++expansions_;
  for (const Step& s : kSteps) UpdateNode(current->x + s.dx, current->y + s.dy, s.cost, current);
}

void CAstar::UpdateNode(int x, int y, int step, AstarNode* parent) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  AstarNode& n = node(x, y);
  if (!n.walkable) return;
  if (n.searchId != searchId_) {
    n.searchId = searchId_;
    n.state = AstarNode::kUnvisited;
  }
  if (n.state == AstarNode::kClosed) return;

  n.h = 10 * (std::abs(x - goalX_) + std::abs(y - goalY_));
  const int32_t g = parent->g + step;
  if (n.state != AstarNode::kOpen) {
    n.parent = parent;
    n.g = g;
    n.f = g + n.h;
    PushHeap(&n);
  } else if (g < n.g) {
    n.parent = parent;
    n.g = g;
    n.f = g + n.h;
    SiftUp(n.heapIndex);
  }
}

void CAstar::PushHeap(AstarNode* n) {
  n->state = AstarNode::kOpen;
  ++openCount_;
  open_[openCount_] = n;
  n->heapIndex = openCount_;
  SiftUp(openCount_);
}

void CAstar::SiftUp(uint32_t pos) {
  AstarNode* n = open_[pos];
  // Equal f never moves a node up.
  while (pos != 1 && n->f < open_[pos / 2]->f) {
    AstarNode* above = open_[pos / 2];
    open_[pos] = above;
    above->heapIndex = pos;
    pos /= 2;
  }
  open_[pos] = n;
  n->heapIndex = pos;
}

void CAstar::PopHeap() {
  open_[1] = open_[openCount_];
  open_[1]->heapIndex = 1;
  --openCount_;
  const uint32_t count = openCount_;
  uint32_t u = 1;
  for (;;) {
    const uint32_t left = 2 * u;
    uint32_t v;
    if (left < count) {
      // Ties move the node down; between equal children the right one wins.
      v = open_[u]->f < open_[left]->f ? u : left;
      if (open_[v]->f >= open_[left + 1]->f) v = left + 1;
    } else if (left == count) {
      if (open_[u]->f < open_[left]->f) break;
      v = left;
    } else {
      break;
    }
    if (v == u) break;
    std::swap(open_[u], open_[v]);
    open_[u]->heapIndex = u;
    open_[v]->heapIndex = v;
    u = v;
  }
}
