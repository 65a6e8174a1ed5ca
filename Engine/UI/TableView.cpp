/*
 * Converts the sizes a data source reports into running sums along the scroll direction, and uses
 * those sums to decide which cells hang in the container. reloadData() rebuilds the sums and the
 * content size, then calls onScrolled(), which later runs again on scrolling. onScrolled() turns
 * the view's rectangle into a range of indices by binary search, recycles shown cells outside it
 * and has showCell() fetch the absent ones. A shown cell is held in m_used under its index and a
 * spare one waits in m_free. Touches use the same sums to find the cell under the finger.
 */
#include "UI/TableView.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Input/Touch.h"
#include "UI/Enablable.h"

namespace kv {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
  auto* table = new TableView();
  if (!table->initWithViewSize(viewSize, container)) {
    delete table;
    return nullptr;
  }
  table->autorelease();
  table->ScrollView::setDirection(ScrollViewDirection::Vertical);
  table->setDataSource(dataSource);
  // Needs the data source and direction set first. The fill order is still bottom-up here, so the
  // table opens at offset (0, 0) with cell 0 at the bottom.
  table->reloadData();
  return table;
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
  m_tableDelegate = delegate;
  ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(TableViewVerticalFillOrder order) {
  if (order == m_fillOrder) return;
  m_fillOrder = order;
  // Stays set until the next reloadData(), so a change made before the first layout still takes
  // effect there.
  m_offsetToStart = true;
  if (m_laidOut) reloadData();
}

void TableView::setDirection(ScrollViewDirection direction) {
  if (direction == getDirection()) return;
  ScrollView::setDirection(direction);
  m_offsetToStart = true;
  if (m_laidOut) reloadData();
}

// --- Layout ---

void TableView::computePositions() {
  // The leading 0 is there even without cells, so reloadData() can read back(). Cell i spans
  // m_positions[i] to m_positions[i + 1]: sizes 40, 0 and 60 give 0, 40, 40, 100.
  m_positions.assign(1, 0.0f);
  if (!m_dataSource) return;
  unsigned count = m_dataSource->numberOfCellsInTableView(this);
  if (count > kMaxCells) {
    logError("TableView: %u cells refused (at most %u); showing none", count, kMaxCells);
    count = 0;
  }
  m_positions.reserve(count + 1);
  float total = 0;
  for (unsigned i = 0; i < count; ++i) {
    const Size s = m_dataSource->tableCellSizeForIndex(this, i);
    float along = isHorizontal() ? s.width : s.height;
    // A negative or NaN size would break the ascending order that the binary searches rely on.
    if (!std::isfinite(along) || along < 0) {
      logError("TableView: cell %u has size %g x %g; taken as empty", i, s.width, s.height);
      along = 0;
    }
    total += along;
    m_positions.push_back(total);
  }
}

float TableView::alongFromStart(const Vec2& point) const {
  if (isHorizontal()) return point.x;
  // Container y grows upwards while a top-down list grows downwards: with content 100 high, y = 90
  // is 10 from the start.
  if (m_fillOrder == TableViewVerticalFillOrder::TopDown) return getContentSize().height - point.y;
  return point.y;
}

Vec2 TableView::offsetFromIndex(unsigned idx) const {
  if (idx >= getNumberOfCells()) return Vec2();
  if (isHorizontal()) return {m_positions[idx], 0};
  // The bottom edge of a top-down cell is where the next one starts, hence idx + 1. With sizes 40
  // and 60, cell 0 sits at y = 100 - 40 = 60 and cell 1 at 0.
  if (m_fillOrder == TableViewVerticalFillOrder::TopDown) return {0, getContentSize().height - m_positions[idx + 1]};
  return {0, m_positions[idx]};
}

unsigned TableView::indexFromOffset(const Vec2& point) const {
  const unsigned n = getNumberOfCells();
  const float along = alongFromStart(point);
  // Written as !(along >= 0) so that NaN is refused as well.
  if (n == 0 || !(along >= 0) || along >= m_positions[n]) return TableViewCell::kInvalidIndex;
  // The last cell whose start is ≤ along (empty cells are skipped over).
  const auto it = std::upper_bound(m_positions.begin(), m_positions.begin() + n, along);
  // With starts 0, 40, 40 and a total of 100, along = 40 gives index 2, past the empty cell 1. The
  // first start is 0, so the subtraction cannot go below zero.
  return static_cast<unsigned>(it - m_positions.begin()) - 1;
}

void TableView::reloadData() {
  unhighlightTouched();
  while (!m_used.empty()) recycle(m_used.begin()->first);
  computePositions();
  const float total = m_positions.back();
  const Size view = getViewSize();
  // Holds off onScrolled() while the content size and the offset don't match yet; otherwise cells
  // could be fetched for a place the table is about to leave.
  m_inLayout = true;
  ScrollView::setContentSize(isHorizontal() ? Size(total, view.height) : Size(view.width, total));
  if (m_offsetToStart) {
    m_offsetToStart = false;
    // Start at the first cell: the left end, or the top for a top-down list.
    const bool topDown = !isHorizontal() && m_fillOrder == TableViewVerticalFillOrder::TopDown;
    // Relies on the content size set just above: at scale 1, a 200 high view on 500 of content
    // starts at y = -300. Later reloads keep the current offset.
    setContentOffset(topDown ? minContainerOffset() : Vec2());
  }
  m_inLayout = false;
  m_laidOut = true;
  onScrolled();
}

void TableView::onScrolled() {
  if (m_inLayout || !m_laidOut) return;
  const unsigned n = getNumberOfCells();
  if (n == 0 || !m_dataSource) return;
  // The view's rectangle in container space.
  const float scale = getZoomScale();
  const Vec2 offset = getContentOffset();
  const Size view = getViewSize();
  // The offset is the container's position, so the view's corner lies at its negative, divided by
  // the zoom. For a top-down list the lower corner is the farther one from the start, which is why
  // the ends may need swapping.
  const Vec2 lo(-offset.x / scale, -offset.y / scale);
  const Vec2 hi((view.width - offset.x) / scale, (view.height - offset.y) / scale);
  float from = alongFromStart(lo), to = alongFromStart(hi);
  if (from > to) std::swap(from, to);
  const float total = m_positions[n];
  if (to <= 0 || from >= total) {
    while (!m_used.empty()) recycle(m_used.begin()->first);
    return;
  }
  // First cell ending after `from`, last cell starting before `to`.
  const auto start = std::upper_bound(m_positions.begin(), m_positions.begin() + n, std::max(from, 0.0f));
  // With cells of 50 and a range of 75 to 200, the first index is 1 (50 to 100) and the last is 3
  // (150 to 200). Cell 4 starts exactly at 200 and stays out.
  const unsigned startIdx = static_cast<unsigned>(start - m_positions.begin()) - 1;
  const auto end = std::lower_bound(m_positions.begin(), m_positions.begin() + n, std::min(to, total));
  const unsigned endIdx = static_cast<unsigned>(end - m_positions.begin()) - 1;

  // Collected first because recycle() erases from m_used, which would invalidate the loop's
  // iterator.
  std::vector<unsigned> gone;
  for (const auto& [idx, cell] : m_used) {
    if (idx < startIdx || idx > endIdx) gone.push_back(idx);
  }
  // Recycling comes before showing, so the data source can dequeue these cells for the indices
  // that come into view.
  for (unsigned idx : gone) recycle(idx);
  for (unsigned idx = startIdx; idx <= endIdx && idx < n; ++idx) {
    if (!m_used.count(idx)) showCell(idx);
  }
}

void TableView::showCell(unsigned idx) {
  TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
  if (!cell) {
    logError("TableView: the data source gave no cell for %u", idx);
    return;
  }
  for (const auto& [other, used] : m_used) {
    // One node cannot stand at two indices. The refused index stays out of m_used, so the next
    // onScrolled() with it in range asks again.
    if (used.get() == cell) {
      logError("TableView: the data source gave cell %u again for %u; ignored", other, idx);
      return;
    }
  }
  // Holds the cell while the queue and a former parent let go of it.
  RefPtr<TableViewCell> keep(cell);
  m_free.erase(std::remove_if(m_free.begin(), m_free.end(), [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; }),
               m_free.end());
  cell->setIdx(idx);
  cell->ignoreAnchorPointForPosition(false);
  // offsetFromIndex() returns a bottom-left corner, so the anchor must be there too.
  cell->setAnchorPoint({0, 0});
  cell->setPosition(offsetFromIndex(idx));
  if (cell->getParent() != getContainer()) {
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    getContainer()->addChild(cell);
  }
  m_used[idx] = keep;
}

void TableView::recycle(unsigned idx) {
  auto it = m_used.find(idx);
  if (it == m_used.end()) return;
  RefPtr<TableViewCell> cell = it->second;
  m_used.erase(it);
  if (cell == m_touchedCell.get()) unhighlightTouched();
  // Runs before reset(), while the cell still has its index for the delegate to read.
  if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell.get());
  cell->reset();
  if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
  m_free.push_back(cell);
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
  auto it = m_used.find(idx);
  return it == m_used.end() ? nullptr : it->second.get();
}

TableViewCell* TableView::dequeueCell() {
  if (m_free.empty()) return nullptr;
  TableViewCell* cell = m_free.front().get();
  // Erasing the queue's entry drops its reference; retain and autorelease keep the cell alive for
  // the caller.
  cell->retain();
  cell->autorelease();
  m_free.erase(m_free.begin());
  return cell;
}

void TableView::updateCellAtIndex(unsigned idx) {
  if (idx >= getNumberOfCells()) return;
  // Must be read before recycle() removes the entry. Sizes are not asked for again, so the cell
  // returns to the same slot.
  const bool shown = m_used.count(idx) > 0;
  recycle(idx);
  if (shown) showCell(idx);
}

// --- Touch ---

void TableView::unhighlightTouched() {
  if (!m_touchedCell) return;
  // The field is emptied before the delegate runs, so a nested call finds nothing to unhighlight,
  // and the local reference keeps the cell alive meanwhile.
  RefPtr<TableViewCell> cell = std::move(m_touchedCell);
  m_touchedCell.reset();
  if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch) {
  if (!ScrollView::onTouchBegan(touch)) return false;
  if (touchCount() == 1) {
    const unsigned idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
    if (TableViewCell* cell = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx)) {
      m_touchedCell = cell;
      if (m_tableDelegate) m_tableDelegate->tableCellHighlight(this, cell);
    }
  } else {
    unhighlightTouched();
  }
  return true;
}

void TableView::onTouchMoved(Touch* touch) {
  // The base goes first because it decides whether the touch has become a scroll.
  ScrollView::onTouchMoved(touch);
  if (m_touchedCell && isTouchMoved()) unhighlightTouched();
}

void TableView::onTouchEnded(Touch* touch) {
  // A delegate callback may release the table, and the base class is still called afterwards.
  RefPtr<TableView> self(this);
  if (m_touchedCell && touchCount() == 1 && !isTouchMoved()) {
    RefPtr<TableViewCell> cell = m_touchedCell;
    const unsigned idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
    unhighlightTouched();
    // Hidden while the finger was down: the release selects nothing.
    if (idx == cell->getIdx() && cellAtIndex(idx) == cell.get() && m_tableDelegate && acceptsTouches(this)) {
      m_tableDelegate->tableCellTouched(this, cell.get());
    }
  } else {
    unhighlightTouched();
  }
  ScrollView::onTouchEnded(touch);
}

void TableView::onTouchCancelled(Touch* touch) {
  unhighlightTouched();
  ScrollView::onTouchCancelled(touch);
}

void TableView::onExit() {
  unhighlightTouched();
  ScrollView::onExit();
}

}  // namespace kv
