#pragma once
// The battle's grid search: A* over eight directions with integer step costs (10 straight,
// 14 diagonal) and a Manhattan estimate, on the walk grid of the map being played.
//
// The routes it finds are the game's routes, so the search keeps its exact tie rules: the fixed
// neighbour order, the double expansion of the start, the Manhattan estimate (which can
// overestimate, so a route is not always the cheapest) and the open list's heap rules (equal f
// never moves a node up on push; on pop ties move a node down and the right child wins between
// equal children). Two things are faster than a plain reading and change no result: nodes are
// reset lazily by a search number instead of a pass over the grid, and each open node knows its
// heap position, so an improved node is sifted up without scanning the open list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct AstarNode {
  enum State : uint8_t { kUnvisited = 1, kOpen = 2, kClosed = 4 };

  uint8_t walkable = 0;  // 1 open water, 0 blocked
  int32_t g = 0;         // cost from the start along the best known path
  int32_t h = 0;         // estimate to the goal: 10 x Manhattan distance
  int32_t f = 0;         // g + h; the open list is ordered on it
  uint8_t state = kUnvisited;
  int32_t x = 0;         // column
  int32_t y = 0;         // row, 0 at the top
  AstarNode* parent = nullptr;  // predecessor on the best known path; none for the start

  // Bookkeeping of the fast search: the open-list position while open, and the number of the
  // search that last touched the node (a node of an older search reads as unvisited).
  uint32_t heapIndex = 0;
  uint32_t searchId = 0;
};

class CAstar {
 public:
  // Largest grid side and cell count Init accepts; larger grids are refused.
  static constexpr int kMaxSide = 4096;
  static constexpr int64_t kMaxCells = int64_t{kMaxSide} * kMaxSide;

  // The process-wide path finder, created empty on first use. The map loader replaces it for
  // every map with DeleteSharedPathFinder() and a fresh SharedPathFinder()->Init(...).
  static CAstar* SharedPathFinder();
  static void DeleteSharedPathFinder();

  CAstar() = default;
  CAstar(const CAstar&) = delete;
  CAstar& operator=(const CAstar&) = delete;

  // Builds the node table from a row-major walk grid (value 1 blocked, anything else open).
  // Refuses (returns false and leaves an empty finder, on which every search is refused) a size
  // outside 1..kMaxSide per side or a grid whose entry count is not width x height.
  bool Init(std::span<const int> grid, int width, int height);

  // Searches from (sx, sy) to (ex, ey). Returns the node the search stopped at: the goal when it
  // was reached, otherwise the last node expanded (the start itself when nothing around it is
  // open). Returns none when either end lies outside the grid, start equals goal, or the goal is
  // blocked; a blocked start is accepted. The returned node and its parent chain stay valid
  // until the next search or Init; other nodes' fields are not meaningful between searches.
  AstarNode* FindPath(int sx, int sy, int ex, int ey);

  // Sets every node to unvisited and empties the open list (FindPath does this itself).
  void ResetAstar();

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Nodes expanded by the last search, counting the start's two expansions.
  int64_t GetExpansionCount() const { return expansions_; }

 private:
  AstarNode& node(int x, int y) { return nodes_[static_cast<size_t>(y) * width_ + x]; }
  void UpdateNode(int x, int y, int step, AstarNode* parent);
  void PushHeap(AstarNode* n);
  void SiftUp(uint32_t pos);
  void PopHeap();
  void Expand(AstarNode* current);

  std::vector<AstarNode> nodes_;   // rows x columns, row-major
  std::vector<AstarNode*> open_;   // 1-based binary heap, room for every node + 1
  uint32_t openCount_ = 0;
  int width_ = 0;
  int height_ = 0;
  int goalX_ = 0;
  int goalY_ = 0;
  uint32_t searchId_ = 0;
  int64_t expansions_ = 0;
};
