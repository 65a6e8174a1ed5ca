// Table views: fill orders, cell reuse while scrolling, highlight / touch sequences, tables whose
// cells all fit, and a data source that misbehaves.

#include <algorithm>
#include <string>

#include "UI/TableView.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::Vec2;

// Plays data source and delegate at once, so a test can set what the table is told and read back
// what it did. The counters tell requests (asked) from cells really built (created); the gap
// between them is what the reuse test relies on.
struct Source : kv::TableViewDataSource, kv::TableViewDelegate {
  kv::Size cellSizeForTable(kv::TableView*) override { return cellSize; }
  unsigned numberOfCellsInTableView(kv::TableView*) override { return count; }
  kv::TableViewCell* tableCellAtIndex(kv::TableView* table, unsigned idx) override {
    // Counted before the null exit, so a refused request counts too.
    ++asked;
    if (giveNull) return nullptr;
    // A recycled cell comes first; a new one is made only when the table has none to hand back.
    // That keeps created equal to the number of distinct cells.
    kv::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = kv::TableViewCell::create();
      ++created;
    }
    // Set on recycled cells as well, since cellSize may have changed since the cell was last used.
    cell->setContentSize(cellSize);
    return cell;
  }
  void tableCellTouched(kv::TableView*, kv::TableViewCell* cell) override { log.push_back("touched " + idx(cell)); }
  void tableCellHighlight(kv::TableView*, kv::TableViewCell* cell) override { log.push_back("highlight " + idx(cell)); }
  void tableCellUnhighlight(kv::TableView*, kv::TableViewCell* cell) override { log.push_back("unhighlight " + idx(cell)); }
  static std::string idx(kv::TableViewCell* cell) { return std::to_string(cell->getIdx()); }

  kv::Size cellSize{200, 50};
  unsigned count = 100;
  bool giveNull = false;
  int asked = 0;
  int created = 0;
  // Delegate calls in the order they arrive, as "event index". It grows until a test clears it.
  std::vector<std::string> log;
};

// The source is a fixture member, so it still exists while TearDown runs; tables hold only its
// address.
class TableViewTest : public UITest {
 protected:
  // A 200 × 200 view at (100, 100): four 50-point rows at a time.
  kv::TableView* makeTable(kv::ScrollViewDirection direction, kv::TableViewVerticalFillOrder order) {
    // Set source.count and source.cellSize before calling this: reloadData lays the cells out from
    // them, using the direction and fill order given just before it.
    kv::TableView* table = kv::TableView::create(&source, {200, 200});
    table->setDirection(direction);
    table->setVerticalFillOrder(order);
    table->setDelegate(&source);
    table->setPosition(100, 100);
    table->reloadData();
    scene->addChild(table);
    return table;
  }
  // Lists the indices that have a cell right now, in ascending order, by probing up to
  // source.count.
  std::vector<unsigned> shown(kv::TableView* table) {
    std::vector<unsigned> out;
    for (unsigned i = 0; i < source.count; ++i) {
      if (table->cellAtIndex(i)) out.push_back(i);
    }
    return out;
  }
  Source source;
};

TEST_F(TableViewTest, CellsLineUpInTheFillOrder) {
  using D = kv::ScrollViewDirection;
  using F = kv::TableViewVerticalFillOrder;
  source.count = 10;
  // Ten 50-point cells make 500 points of content. Top-down puts row 0 at 500 - 50 = 450 and row 3
  // at 300, and starts at offset 200 - 500 = -300 so the top rows show. Bottom-up and horizontal
  // count up from 0, so cell 3 sits at 150 and the offset starts at 0.
  const struct {
    const char* what;
    D direction;
    F order;
    kv::Size cell;
    Vec2 cell0, cell3;
    Vec2 startOffset;
  } cases[] = {
      {"vertical top-down", D::Vertical, F::TopDown, {200, 50}, {0, 450}, {0, 300}, {0, -300}},
      {"vertical bottom-up", D::Vertical, F::BottomUp, {200, 50}, {0, 0}, {0, 150}, {0, 0}},
      {"horizontal", D::Horizontal, F::TopDown, {50, 200}, {0, 0}, {150, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    source.cellSize = c.cell;
    kv::TableView* table = makeTable(c.direction, c.order);
    EXPECT_EQ(table->getContentOffset(), c.startOffset);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), c.cell0);
    ASSERT_NE(table->cellAtIndex(3), nullptr);
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), c.cell3);
    EXPECT_EQ(shown(table), (std::vector<unsigned>{0, 1, 2, 3}));
    // The scene is shared by the cases, so the table goes before the next one is added.
    table->removeFromParentAndCleanup(true);
  }
}

TEST_F(TableViewTest, ScrollingReusesCells) {
  kv::TableView* table = makeTable(kv::ScrollViewDirection::Vertical, kv::TableViewVerticalFillOrder::TopDown);
  EXPECT_EQ(source.created, 4);
  // Half a row down: rows 1…5 show (row 1 and 5 partly).
  table->setContentOffset(table->getContentOffset() + Vec2(0, 75));
  // The content is 5000 high and starts at offset -4800. At -4725 the view covers 4725 to 4925,
  // which cuts row 1 (4900 to 4950) and row 5 (4700 to 4750).
  EXPECT_EQ(shown(table), (std::vector<unsigned>{1, 2, 3, 4, 5}));
  while (table->getContentOffset().y < 0) table->setContentOffset({0, std::min(0.0f, table->getContentOffset().y + 20)});
  // Steps of 20 from -4725 reach -5, and the clamp to 0 makes the last one land exactly on the
  // end.
  EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));  // the bottom end
  EXPECT_EQ(shown(table), (std::vector<unsigned>{96, 97, 98, 99}));
  // A 200-point window touches at most five 50-point rows, so the limit leaves room for one spare.
  EXPECT_LE(source.created, 6) << "cells are reused, not made per row";
  for (unsigned i : shown(table)) {
    kv::TableViewCell* cell = table->cellAtIndex(i);
    EXPECT_EQ(cell->getIdx(), i);
    // Top-down over 100 rows: row 99 lies at 0 and row 96 at 150.
    EXPECT_EQ(cell->getPosition(), Vec2(0, 50.0f * (99 - i)));
    EXPECT_EQ(cell->getParent(), table->getContainer());
  }
  // Cells that scrolled away must also have left the container, not just the index lookup.
  EXPECT_EQ(table->getContainer()->getChildrenCount(), 4u);

  // Asking again for one cell replaces it; reloading asks for every shown cell.
  const int asked = source.asked;
  table->updateCellAtIndex(97);
  EXPECT_EQ(source.asked, asked + 1);
  table->updateCellAtIndex(3);  // not shown: nothing to ask
  EXPECT_EQ(source.asked, asked + 1);
  source.count = 50;
  table->reloadData();
  EXPECT_EQ(table->getNumberOfCells(), 50u);
  EXPECT_EQ(table->getShownCellCount(), 4u);
}

TEST_F(TableViewTest, TouchesHighlightAndSelectCells) {
  using P = kv::TouchPhase;
  struct Step {
    P phase;
    Vec2 p;
  };
  // The view spans y 100 to 300. The wobble moves under 4 points and still selects; the drag moves
  // 20 at once, which drops the highlight and the selection. A touch begun at y 350 is outside, so
  // its release inside counts for nothing.
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> log;
  } cases[] = {
      // Row 0 is the top row: y 250…300; row 1 below it.
      {"tap", {{P::Began, {200, 280}}, {P::Ended, {200, 280}}}, {"highlight 0", "unhighlight 0", "touched 0"}},
      {"small wobble is still a tap", {{P::Began, {200, 230}}, {P::Moved, {203, 232}}, {P::Ended, {203, 232}}},
       {"highlight 1", "unhighlight 1", "touched 1"}},
      {"drag", {{P::Began, {200, 230}}, {P::Moved, {200, 250}}, {P::Moved, {200, 270}}, {P::Ended, {200, 270}}},
       {"highlight 1", "unhighlight 1"}},
      {"cancelled", {{P::Began, {200, 280}}, {P::Cancelled, {200, 280}}}, {"highlight 0", "unhighlight 0"}},
      {"outside the view", {{P::Began, {200, 350}}, {P::Ended, {200, 280}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv::TableView* table = makeTable(kv::ScrollViewDirection::Vertical, kv::TableViewVerticalFillOrder::TopDown);
    // The source outlives the table of each case, so entries of the previous case are dropped
    // here.
    source.log.clear();
    for (const Step& s : c.steps) touch(s.phase, s.p);
    EXPECT_EQ(source.log, c.log);
    table->removeFromParentAndCleanup(true);
    step(30);
  }
}

TEST_F(TableViewTest, WhenEveryCellFitsTheTableDoesNotScroll) {
  source.count = 3;
  source.cellSize = {150, 180};
  kv::TableView* table = makeTable(kv::ScrollViewDirection::Horizontal, kv::TableViewVerticalFillOrder::TopDown);
  // Three 150-point cells take 450 points: too wide for the 200-point view from makeTable, but
  // they fit in 600.
  table->setViewSize({600, 200});
  table->setContentOffset({0, 0});
  down({150, 200});
  move({200, 200});
  move({400, 200});
  up({400, 200});
  // Half a second of frames, so that a glide or bounce after the release would show.
  step(30);
  EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
  // Cells still take taps.
  source.log.clear();
  tap({420, 200});  // x 320 in the view = cell 2
  EXPECT_EQ(source.log, (std::vector<std::string>{"highlight 2", "unhighlight 2", "touched 2"}));
  source.log.clear();
  // x 550 in the view, while the cells end at 450.
  tap({650, 200});  // inside the view, past the last cell
  EXPECT_TRUE(source.log.empty());
}

// Both handlers have priority -130. Had the swallowing shop been asked first, the table would have
// logged nothing; the shop's own counts show that the table lets the touch through.
TEST_F(TableViewTest, AskedBeforeTheShopItSitsOnAndClaimsWithoutSwallowing) {
  Witness shop(-130, true);  // the shop's swallowing handler, registered first
  kv::TableView* table = makeTable(kv::ScrollViewDirection::Vertical, kv::TableViewVerticalFillOrder::TopDown);
  table->setTouchPriority(-130);
  tap({200, 280});
  EXPECT_EQ(source.log.back(), "touched 0");
  EXPECT_EQ(shop.began, 1);
  EXPECT_EQ(shop.ended, 1);
}

TEST_F(TableViewTest, MisbehavingDataSourcesAreSurvived) {
  LogCapture logs;
  source.giveNull = true;
  kv::TableView* table = makeTable(kv::ScrollViewDirection::Vertical, kv::TableViewVerticalFillOrder::TopDown);
  EXPECT_EQ(table->getShownCellCount(), 0u);
  EXPECT_TRUE(logs.contains("no cell"));
  tap({200, 280});
  EXPECT_TRUE(source.log.empty());

  source.giveNull = false;
  // One past the limit: the whole count is refused and the table ends up empty, not cut down to
  // the maximum.
  source.count = kv::TableView::kMaxCells + 1;
  table->reloadData();
  EXPECT_EQ(table->getNumberOfCells(), 0u);
  EXPECT_TRUE(logs.contains("refused"));

  // A valid count again, so the NaN height alone accounts for the empty result.
  source.count = 5;
  source.cellSize = {200, NAN};
  table->reloadData();
  EXPECT_EQ(table->getContentSize().height, 0);
  EXPECT_EQ(table->getShownCellCount(), 0u);
}

// Hidden while the finger is down (the table itself or a board holding it): the release selects
// nothing, though the highlight is still taken back; shown again, a tap selects.
TEST_F(TableViewTest, HiddenWhileTheFingerIsDownTheReleaseSelectsNothing) {
  kv::Node* board = kv::Node::create();
  scene->addChild(board);
  for (bool hideBoard : {false, true}) {
    SCOPED_TRACE(hideBoard ? "board hidden" : "table hidden");
    kv::TableView* table = makeTable(kv::ScrollViewDirection::Vertical, kv::TableViewVerticalFillOrder::TopDown);
    // The table only changes parent, hence no cleanup. Under the board, it can be hidden directly
    // or through its parent.
    table->removeFromParentAndCleanup(false);
    board->addChild(table);
    kv::Node* hidden = hideBoard ? board : static_cast<kv::Node*>(table);
    source.log.clear();
    down({200, 280});
    // Hidden between press and release, when row 0 is already highlighted.
    hidden->setVisible(false);
    up({200, 280});
    EXPECT_EQ(source.log, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
    hidden->setVisible(true);
    source.log.clear();
    tap({200, 280});
    EXPECT_EQ(source.log, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    table->removeFromParentAndCleanup(true);
    step(30);
  }
}

}  // namespace
}  // namespace kv::test
