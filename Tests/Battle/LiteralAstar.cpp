/*
 * Finds a route on a grid by A* over eight neighbours, a straight step costing 10 and a diagonal
 * 14. FindPath closes one node per turn, offers it to its neighbours as parent through UpdateNode
 * and takes the next from the top of a binary heap ordered by f. A node's state (1 untouched, 2
 * open, 4 closed) has to change together with its place in the heap. The estimate h is ten times
 * the Manhattan distance, which is too high for diagonals, so the route need not be the cheapest.
 */
#include "LiteralAstar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

LiteralAstar::LiteralAstar(const std::vector<int>& grid, int width, int height)
    : m_width(width), m_height(height) {
  m_rows.resize(height);
  for (int y = 0; y < height; ++y) {
    m_rows[y].resize(width);
    for (int x = 0; x < width; ++x) {
      Node& n = m_rows[y][x];
      n.walkable = grid[y * width + x] != 1;
      n.x = x;
      n.y = y;
    }
  }
  // The heap starts at index 1, hence one extra slot. A node is pushed at most once per search, so
  // this size is enough.
  m_open.resize(static_cast<size_t>(width) * height + 1);
  ResetAstar();
}

void LiteralAstar::ResetAstar() {
  for (auto& row : m_rows) {
    for (Node& n : row) {
      n.state = 1;
      n.g = n.h = n.f = 0;
      n.parent = nullptr;
    }
  }
  m_count = 0;
}

LiteralResult LiteralAstar::FindPath(int sx, int sy, int ex, int ey) {
  LiteralResult r;
  ResetAstar();
  if (ex < 0 || ex > m_width - 1 || ey < 0 || ey > m_height - 1) return r;
  if (sx < 0 || sx > m_width - 1 || sy < 0 || sy > m_height - 1) return r;
  if (sx == ex && sy == ey) return r;
  if (!m_rows[ey][ex].walkable) return r;

  m_goalX = ex;
  m_goalY = ey;
  Node* start = &m_rows[sy][sx];
  start->state = 4;
  m_open[1] = start;
  m_count = 1;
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
    // Running out of open nodes is no failure: the search stops at the node it expanded last and
    // still reports found, so callers compare stopX and stopY with the goal.
    if (m_count == 0) {
      stop = current;
      break;
    }
    current = m_open[1];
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
  if (x < 0 || x > m_width - 1 || y < 0 || y > m_height - 1) return;
  Node& n = m_rows[y][x];
  if (!n.walkable || n.state == 4) return;
  n.h = 10 * (std::abs(x - m_goalX) + std::abs(y - m_goalY));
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
    for (int pos = 1; pos <= m_count; ++pos) {
      if (m_open[pos]->x == x && m_open[pos]->y == y) {
        SiftUp(pos);
        break;
      }
    }
  }
}

void LiteralAstar::PushHeap(Node* n) {
  n->state = 2;
  ++m_count;
  m_open[m_count] = n;
  SiftUp(m_count);
}

void LiteralAstar::SiftUp(int pos) {
  while (pos != 1 && m_open[pos]->f < m_open[pos / 2]->f) {
    std::swap(m_open[pos], m_open[pos / 2]);
    pos /= 2;
  }
}

void LiteralAstar::PopHeap() {
  m_open[1] = m_open[m_count];
  --m_count;
  int u = 1;
  for (;;) {
    int v;
    if (2 * u < m_count) {
      v = m_open[u]->f < m_open[2 * u]->f ? u : 2 * u;
      // On equal f the right child wins, and an equal left child beats the parent. These ties
      // decide which of several routes comes out.
      if (m_open[v]->f >= m_open[2 * u + 1]->f) v = 2 * u + 1;
    } else if (2 * u == m_count) {
      if (m_open[u]->f < m_open[2 * u]->f) return;
      v = 2 * u;
    } else {
      return;
    }
    if (v == u) return;
    std::swap(m_open[u], m_open[v]);
    u = v;
  }
}
