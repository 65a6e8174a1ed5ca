#pragma once
// A scroll view showing a list of cells from a data source, creating only the visible ones and
// reusing the cells that scroll out of sight.
//
// Layout. Cells line up along the direction (horizontal: left to right; vertical: top-down or
// bottom-up fill order) at their sizes from the data source; the content size is their total
// (the view's size across). A vertical top-down table starts showing cell 0 at the top. When
// every cell fits inside the view the table does not scroll at all (no bounce either).
//
// Cells. reloadData() asks for the count (and the sizes) again, recycles every shown cell and
// asks for the visible ones; until the next reload only indices below that count are asked for; scrolling recycles the cells that leave the view and asks for those that come
// into it. tableCellAtIndex should take a cell from dequeueCell() when there is one. Counts
// above kMaxCells, non-finite or negative sizes, and null cells from the data source are logged
// and treated as nothing to show.
//
// Touch (one finger). Down on a cell → tableCellHighlight; once the touch turns into a scroll →
// tableCellUnhighlight; released without scrolling, on the same cell → tableCellUnhighlight then
// tableCellTouched. A second finger or a cancel unhighlights. Claims without swallowing, like
// every scroll view.
//
// The data source and the delegate are not retained: they must outlive the table.

#include <map>
#include <vector>

#include "UI/ScrollView.h"

namespace kv {

class TableView;

class TableViewCell : public Node {
 public:
  static constexpr unsigned kInvalidIndex = 0xFFFFFFFFu;
  static TableViewCell* create() { return createAutoreleased<TableViewCell>(); }
  unsigned getIdx() const { return m_idx; }
  void setIdx(unsigned idx) { m_idx = idx; }
  // Called when the cell goes back to the reuse queue.
  virtual void reset() { m_idx = kInvalidIndex; }

 private:
  unsigned m_idx = kInvalidIndex;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size cellSizeForTable(TableView* table) { (void)table; return {}; }
  virtual Size tableCellSizeForIndex(TableView* table, unsigned idx) { (void)idx; return cellSizeForTable(table); }
  virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
  virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

enum class TableViewVerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
 public:
  static constexpr unsigned kMaxCells = 1000000;

  // Lays out the cells at once (reloadData).
  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
  bool init() override { return initWithViewSize(Size(200, 200), nullptr); }
  ~TableView() override;

  void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
  TableViewDataSource* getDataSource() const { return m_dataSource; }
  // Also the scroll view's delegate.
  void setDelegate(TableViewDelegate* delegate);
  TableViewDelegate* getDelegate() const { return m_tableDelegate; }
  void setVerticalFillOrder(TableViewVerticalFillOrder order);
  // Lays the cells out again when they were shown.
  void setDirection(ScrollViewDirection direction) override;
  TableViewVerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

  void reloadData();
  // The cell shown at idx, or nullptr.
  TableViewCell* cellAtIndex(unsigned idx) const;
  // A cell from the reuse queue (autoreleased), or nullptr.
  TableViewCell* dequeueCell();
  // Asks the data source for idx again (when it is in view).
  void updateCellAtIndex(unsigned idx);
  unsigned getNumberOfCells() const { return static_cast<unsigned>(m_positions.empty() ? 0 : m_positions.size() - 1); }
  // Where cell idx lies in the container (bottom-left corner).
  Vec2 offsetFromIndex(unsigned idx) const;
  // The cell under a container point, or kInvalidIndex.
  unsigned indexFromOffset(const Vec2& point) const;
  size_t getShownCellCount() const { return m_used.size(); }
  size_t getQueuedCellCount() const { return m_free.size(); }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  void onScrolled() override;

 private:
  bool isHorizontal() const { return getDirection() == ScrollViewDirection::Horizontal; }
  // Distance of a container point from where the first cell starts, along the direction.
  float alongFromStart(const Vec2& point) const;
  void computePositions();
  void showCell(unsigned idx);
  void recycle(unsigned idx);
  void unhighlightTouched();

  TableViewDataSource* m_dataSource = nullptr;
  TableViewDelegate* m_tableDelegate = nullptr;
  TableViewVerticalFillOrder m_fillOrder = TableViewVerticalFillOrder::BottomUp;
  std::vector<float> m_positions;  // cell starts along the direction, plus the total
  std::map<unsigned, RefPtr<TableViewCell>> m_used;
  std::vector<RefPtr<TableViewCell>> m_free;
  RefPtr<TableViewCell> m_touchedCell;
  bool m_laidOut = false;
  bool m_inLayout = false;
  bool m_offsetToStart = true;  // the next layout starts at the first cell
};

}  // namespace kv
