#include "Battle/CAstar.h"

#include <cstdlib>
#include <utility>

namespace {

std::unique_ptr<CAstar>& sharedSlot() {
  static std::unique_ptr<CAstar> finder;
  return finder;
}

}  // namespace

CAstar* CAstar::SharedPathFinder() {
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_unique<CAstar>();
  return slot.get();
}

void CAstar::DeleteSharedPathFinder() { sharedSlot().reset(); }

bool CAstar::Init(std::span<const int> grid, int width, int height) {
  m_cells.clear();
  m_open.clear();
  m_route.clear();
  m_openCount = 0;
  m_width = m_height = m_stride = 0;
  m_searchBase = 0;
  m_expansions = 0;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (static_cast<int64_t>(count) > kMaxCells || grid.size() != count) return false;

  const size_t stride = static_cast<size_t>(width) + 2;
  m_cells.assign(stride * (static_cast<size_t>(height) + 2), Cell{kBlocked, 0, kNoCell, 0});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (grid[static_cast<size_t>(y) * width + x] != 1)
        m_cells[(y + 1) * stride + (x + 1)].mark = 0;
    }
  }
  // Positions 1 .. count, plus the grandchildren PopHeap reads ahead past the last entry.
  m_open.assign(2 * count + 4, OpenEntry{0, 0});
  m_width = width;
  m_height = height;
  m_stride = static_cast<int>(stride);
  return true;
}

void CAstar::ResetAstar() {
  m_openCount = 0;
  // Every mark below the new base reads as unvisited. Before the base could run into kBlocked,
  // the marks are reset for real.
  if (m_searchBase >= kBlocked - 8) {
    for (Cell& c : m_cells) {
      if (c.mark != kBlocked) c.mark = 0;
    }
    m_searchBase = 0;
  }
  m_searchBase += 4;
}

AstarNode* CAstar::FindPath(int sx, int sy, int ex, int ey) {
  ResetAstar();
  m_expansions = 0;
  const auto inside = [this](int x, int y) {
    return x >= 0 && x < m_width && y >= 0 && y < m_height;
  };
  if (!inside(ex, ey) || !inside(sx, sy)) return nullptr;
  if (sx == ex && sy == ey) return nullptr;
  const uint32_t goal = static_cast<uint32_t>((ey + 1) * m_stride + (ex + 1));
  if (m_cells[goal].mark == kBlocked) return nullptr;

  m_goalX = ex + 1;
  m_goalY = ey + 1;
  const uint32_t start = static_cast<uint32_t>((sy + 1) * m_stride + (sx + 1));
  Cell& s = m_cells[start];
  // A blocked start is accepted: it keeps its blocked mark, which no neighbour update passes.
  if (s.mark != kBlocked) s.mark = m_searchBase + kClosedMark;
  s.g = 0;
  s.parent = kNoCell;
  // The start sits at position 1 without being sifted. Every pushed node has f >= 10 and so stays
  // below its f of 0: the first node taken is the start again, which is expanded a second time
  // (changing nothing) and is never the goal.
  m_open[1] = OpenEntry{0, start};
  m_openCount = 1;
  Expand(start);
  PopHeap();
  Expand(start);

  uint32_t current = start;
  for (;;) {
    if (m_openCount == 0) return BuildRoute(current);
    current = m_open[1].cell;
    m_cells[current].mark = m_searchBase + kClosedMark;
    if (current == goal) return BuildRoute(current);
    PopHeap();
    Expand(current);
  }
}

// The common outcomes (a blocked, closed or open cell that does not improve) take one test each;
// this is inlined into the expansion of all eight neighbours.
inline void CAstar::UpdateNode(uint32_t cell, int32_t step, int32_t h, uint32_t parent, int32_t parentG) {
  Cell& c = m_cells[cell];
  const int32_t g = parentG + step;
  if (c.mark < m_searchBase) {
    // Not reached yet by this search (blocked cells and this search's cells mark higher).
    c.mark = m_searchBase + kOpenMark;
    c.g = g;
    c.parent = parent;
    PushHeap(cell, g + h);
  } else if (c.mark == m_searchBase + kOpenMark && g < c.g) {
    c.g = g;
    c.parent = parent;
    m_open[c.heapPos].f = g + h;
    SiftUp(c.heapPos);
  }
}

void CAstar::Expand(uint32_t cell) {
  ++m_expansions;
  const int x = static_cast<int>(cell % static_cast<uint32_t>(m_stride));
  const int y = static_cast<int>(cell / static_cast<uint32_t>(m_stride));
  const int32_t g = m_cells[cell].g;
  // Estimates of the three columns and rows around the cell.
  const int32_t hx[3] = {10 * std::abs(x - 1 - m_goalX), 10 * std::abs(x - m_goalX),
                         10 * std::abs(x + 1 - m_goalX)};
  const int32_t hy[3] = {10 * std::abs(y - 1 - m_goalY), 10 * std::abs(y - m_goalY),
                         10 * std::abs(y + 1 - m_goalY)};
  const uint32_t up = cell - m_stride, down = cell + m_stride;
  // The expansion order and step costs decide between routes of equal cost.
  UpdateNode(up, 10, hx[1] + hy[0], cell, g);
  UpdateNode(up + 1, 14, hx[2] + hy[0], cell, g);
  UpdateNode(cell + 1, 10, hx[2] + hy[1], cell, g);
  UpdateNode(down + 1, 14, hx[2] + hy[2], cell, g);
  UpdateNode(down, 10, hx[1] + hy[2], cell, g);
  UpdateNode(down - 1, 14, hx[0] + hy[2], cell, g);
  UpdateNode(cell - 1, 10, hx[0] + hy[1], cell, g);
  UpdateNode(up - 1, 14, hx[0] + hy[0], cell, g);
}

void CAstar::PushHeap(uint32_t cell, int32_t f) {
  ++m_openCount;
  m_open[m_openCount] = OpenEntry{f, cell};
  SiftUp(m_openCount);
}

void CAstar::SiftUp(uint32_t pos) {
  const OpenEntry e = m_open[pos];
  // Equal f never moves a node up.
  while (pos != 1 && e.f < m_open[pos / 2].f) {
    m_open[pos] = m_open[pos / 2];
    m_cells[m_open[pos].cell].heapPos = pos;
    pos /= 2;
  }
  m_open[pos] = e;
  m_cells[e.cell].heapPos = pos;
}

void CAstar::PopHeap() {
  const uint32_t count = --m_openCount;
  if (count == 0) return;
  const OpenEntry e = m_open[count + 1];
  // The last entry moves down from position 1 (a hole travels with it and is filled at the end).
  // Read as a whole, the rule "stay when f(u) < f(2u), else 2u; then 2u + 1 when f(v) >= f(2u + 1)"
  // moves the entry to the right child when f(left) >= f(right), to the left child otherwise, and
  // stops as soon as the entry's f is below the smaller child's. The four grandchildren are read
  // before the choice is made, so each level waits for one comparison, not for a load; m_open has
  // room for these reads past the last entry.
  uint32_t u = 1;
  int32_t fl = m_open[2].f, fr = m_open[3].f;
  while (2 * u < count) {
    const OpenEntry* g = &m_open[4 * u];
    const int32_t ga = g[0].f, gb = g[1].f, gc = g[2].f, gd = g[3].f;
    // Selections by mask: as branches they would be mispredicted half the time.
    const uint32_t right = fl >= fr ? 1u : 0u;
    const int32_t mask = -static_cast<int32_t>(right);
    if (e.f < ((fr & mask) | (fl & ~mask))) break;
    const uint32_t v = 2 * u + right;
    m_open[u] = m_open[v];
    m_cells[m_open[u].cell].heapPos = u;
    u = v;
    fl = (gc & mask) | (ga & ~mask);
    fr = (gd & mask) | (gb & ~mask);
  }
  if (2 * u == count && e.f >= m_open[count].f) {
    // Only a left child: ties move the entry down too.
    m_open[u] = m_open[count];
    m_cells[m_open[u].cell].heapPos = u;
    u = count;
  }
  m_open[u] = e;
  m_cells[e.cell].heapPos = u;
}

AstarNode* CAstar::BuildRoute(uint32_t stop) {
  size_t length = 0;
  for (uint32_t c = stop; c != kNoCell; c = m_cells[c].parent) ++length;
  m_route.resize(length);
  uint32_t c = stop;
  for (size_t i = 0; i < length; ++i, c = m_cells[c].parent) {
    AstarNode& n = m_route[i];
    n.x = static_cast<int32_t>(c % static_cast<uint32_t>(m_stride)) - 1;
    n.y = static_cast<int32_t>(c / static_cast<uint32_t>(m_stride)) - 1;
    n.walkable = m_cells[c].mark != kBlocked ? 1 : 0;
    n.g = m_cells[c].g;
    // The start keeps the reset values: its estimate is never computed.
    n.h = i + 1 < length ? 10 * (std::abs(n.x + 1 - m_goalX) + std::abs(n.y + 1 - m_goalY)) : 0;
    n.f = n.g + n.h;
    n.state = AstarNode::kClosed;
    n.parent = i + 1 < length ? &m_route[i + 1] : nullptr;
  }
  return &m_route[0];
}
