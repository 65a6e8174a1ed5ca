#pragma once
// The battle's grid search: A* over eight directions with integer step costs (10 straight,
// 14 diagonal) and a Manhattan estimate, on the walk grid of the map being played.
//
// The routes it finds are the game's routes, so the search keeps its exact tie rules: the fixed
// neighbour order, the double expansion of the start, the Manhattan estimate (which can
// overestimate, so a route is not always the cheapest) and the open list's heap rules (equal f
// never moves a node up on push; on pop ties move a node down and the right child wins between
// equal children). The heap holds exactly the entries, in exactly the positions, that the plain
// form of the algorithm gives; only the bookkeeping around it is faster and changes no result:
//  - nodes are reset lazily by a search number instead of a pass over the grid;
//  - each open cell knows its heap position, so an improved node is sifted up without a scan;
//  - heap entries carry their f, so heap moves compare within the open list;
//  - the cells are compact (16 bytes) and framed by a blocked border, so neighbours need no
//    bounds checks.
// The full AstarNode records are written only for the route the search returns. Costs stay far
// inside 32 bits: at most 14 per step over at most kMaxCells steps.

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
};

class CAstar {
 public:
  // Largest grid side and cell count Init accepts; larger grids are refused.
  static constexpr int kMaxSide = 4096;
  static constexpr int64_t kMaxCells = int64_t{kMaxSide} * kMaxSide;

  // The process-wide path finder, created empty on first use. The map loader replaces it for
  // every map with DeleteSharedPathFinder() and a fresh SharedPathFinder()->Init(...): unlike the
  // managers (Base/Singleton.h) it is deleted on purpose, so it keeps a pointer of its own.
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
  // blocked; a blocked start is accepted. The returned node and its parent chain (back to the
  // start, which has none) describe the route found; they stay valid until the next search or
  // Init.
  AstarNode* FindPath(int sx, int sy, int ex, int ey);

  // Sets every node to unvisited and empties the open list (FindPath does this itself).
  void ResetAstar();

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // Nodes expanded by the last search, counting the start's two expansions.
  int64_t GetExpansionCount() const { return m_expansions; }

 private:
  // One grid cell as the search sees it. mark is kBlocked, or m_searchBase + kOpenMark /
  // kClosedMark for a cell this search opened or closed; any smaller value is a cell this search
  // has not reached yet.
  struct Cell {
    uint32_t mark;
    int32_t g;
    uint32_t parent;   // cell index; kNoCell for the start
    uint32_t heapPos;  // position in the open list while open
  };
  struct OpenEntry {
    int32_t f;
    uint32_t cell;
  };
  static constexpr uint32_t kBlocked = 0xFFFFFFFFu;
  static constexpr uint32_t kNoCell = 0xFFFFFFFFu;
  static constexpr uint32_t kOpenMark = 1;
  static constexpr uint32_t kClosedMark = 2;

  void Expand(uint32_t cell);
  void UpdateNode(uint32_t cell, int32_t step, int32_t h, uint32_t parent, int32_t parentG);
  void PushHeap(uint32_t cell, int32_t f);
  void SiftUp(uint32_t pos);
  void PopHeap();
  AstarNode* BuildRoute(uint32_t stop);

  std::vector<Cell> m_cells;       // (height + 2) rows of (width + 2), the outer frame blocked
  std::vector<OpenEntry> m_open;   // 1-based binary heap, room for every cell + 1
  std::vector<AstarNode> m_route;  // the returned node and its parent chain
  uint32_t m_openCount = 0;
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;  // width + 2
  int m_goalX = 0;   // goal in framed coordinates
  int m_goalY = 0;
  uint32_t m_searchBase = 0;
  int64_t m_expansions = 0;
};
