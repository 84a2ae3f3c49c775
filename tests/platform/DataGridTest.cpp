#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "tests/support/GridKeys.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace {

using DataGridTest = ProgramTest;
using GridKeys::HighlightedRows;
using GridKeys::RowInView;

void Fill(DataGrid& g, const std::vector<QStringList>& rows) {
  g.setCols(static_cast<int>(rows.front().size()));
  g.setRows(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r, c, rows[r][c]);
}

QStringList Column(const DataGrid& g, int col) {
  QStringList out;
  for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
  return out;
}

TEST_F(DataGridTest, CellsByRowAndColumnWithAHeadingRow) {
  DataGrid g;
  Fill(g, {{"Item", "Price"}, {"Milk", "$2.50"}, {"Eggs", "$3.10"}});
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Price"));
  EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Price"));
  EXPECT_EQ(g.model()->rowCount(), 2);
  EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("Eggs"));
  EXPECT_EQ(g.TextMatrix(9, 0), QString());  // outside the grid
  g.AddItem({"Jam", "$4.00", "ignored"});
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("Jam"));
  g.RemoveItem(1);
  EXPECT_EQ(Column(g, 0), (QStringList{"Eggs", "Jam"}));
  g.setRows(6);
  EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("Jam"));  // growing keeps the cells
  EXPECT_EQ(g.TextMatrix(5, 1), QString());
}

TEST_F(DataGridTest, SortsByAHiddenColumnAsNumberOrText) {
  DataGrid g;
  Fill(g, {{"Name", "Key"}, {"ten", "10"}, {"two", "2"}, {"Alpha", "2"}, {"one", "1"}});
  g.setColWidth(1, 0);
  EXPECT_EQ(g.ColWidth(1), 0);
  EXPECT_TRUE(g.isColumnHidden(1));
  g.Sort(1, DataGrid::SortKind::NumberAscending);
  EXPECT_EQ(Column(g, 0), (QStringList{"one", "two", "Alpha", "ten"}));  // equal keys keep their order
  g.Sort(1, DataGrid::SortKind::TextAscending);
  EXPECT_EQ(Column(g, 1), (QStringList{"1", "10", "2", "2"}));
  g.Sort(0, DataGrid::SortKind::TextAscending);
  EXPECT_EQ(Column(g, 0), (QStringList{"Alpha", "one", "ten", "two"}));  // letter case does not count
  g.Sort(1, DataGrid::SortKind::NumberDescending);
  EXPECT_EQ(Column(g, 1), (QStringList{"10", "2", "2", "1"}));
  EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Name"));  // the heading row never moves
  g.setColWidth(1, 80);
  EXPECT_FALSE(g.isColumnHidden(1));
}

TEST_F(DataGridTest, CurrentCellFollowsClicksAndKeys) {
  DataGrid g;
  Fill(g, {{"A", "B"}, {"1", "2"}, {"3", "4"}});
  g.resize(300, 200);
  g.show();
  std::vector<std::pair<int, int>> clicks;
  QObject::connect(&g, &DataGrid::cellClicked, [&](int r, int c) { clicks.push_back({r, c}); });
  const QRect cell = g.visualRect(g.model()->index(1, 1));
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(2, 1));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  int keyRow = -1;
  QObject::connect(&g, &DataGrid::keyPressed, [&](int, int r, int) { keyRow = r; });
  QTest::keyClick(&g, Qt::Key_Up);
  EXPECT_EQ(keyRow, 1);
  EXPECT_EQ(g.Row(), 1);
}

// A grid between two boxes, as a window holds one among its other controls.
class GridBetweenBoxes : public QWidget {
 public:
  GridBetweenBoxes() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    Fill(*grid, {{"A", "B", "C"}, {"1", "2", "3"}, {"4", "5", "6"}});
    resize(300, 300);
  }
  QLineEdit* before = new QLineEdit(this);
  DataGrid* grid = new DataGrid(this);
  QLineEdit* after = new QLineEdit(this);
};

// Tab and Shift+Tab go on to the next and previous control from any cell, the
// last one included, and leave the current cell where it was; the arrows move
// between the cells.
TEST_F(DataGridTest, TabAndShiftTabLeaveTheGridAndTheArrowsMoveBetweenCells) {
  GridBetweenBoxes w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const struct {
    int row, col;
    QKeyCombination key;
    QWidget* next;
  } cases[] = {
      {1, 0, QKeyCombination(Qt::Key_Tab), w.after},
      {2, 2, QKeyCombination(Qt::Key_Tab), w.after},
      {1, 0, Qt::ShiftModifier | Qt::Key_Backtab, w.before},
      {2, 2, Qt::ShiftModifier | Qt::Key_Backtab, w.before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " from " + std::to_string(c.row) + "," +
                 std::to_string(c.col));
    w.grid->setFocus();
    w.grid->setRow(c.row);
    w.grid->setCol(c.col);
    QTest::keyClick(w.grid, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(QApplication::focusWidget(), c.next);
    EXPECT_EQ(w.grid->Row(), c.row);
    EXPECT_EQ(w.grid->Col(), c.col);
  }
  w.grid->setFocus();
  w.grid->setRow(1);
  w.grid->setCol(0);
  QTest::keyClick(w.grid, Qt::Key_Right);
  QTest::keyClick(w.grid, Qt::Key_Down);
  EXPECT_EQ(w.grid->Row(), 2);
  EXPECT_EQ(w.grid->Col(), 1);
  EXPECT_EQ(QApplication::focusWidget(), w.grid);
}

// Space, Return and Enter on the highlighted cell are a click on it: the click
// handler runs with that cell, once. With Ctrl or Alt, or on a grid with no
// row, they click nothing. A grid whose cells answer the right button takes
// them as that button's click, at the cell.
TEST_F(DataGridTest, SpaceAndReturnOnACellFireItsClickHandler) {
  GridBetweenBoxes w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QSignalSpy clicks(w.grid, &DataGrid::cellClicked);
  QSignalSpy rightClicks(w.grid, &DataGrid::cellRightClicked);
  const struct {
    QKeyCombination key;
    bool clicks;
  } cases[] = {
      {QKeyCombination(Qt::Key_Space), true},
      {QKeyCombination(Qt::Key_Return), true},
      {Qt::KeypadModifier | Qt::Key_Enter, true},
      {Qt::ControlModifier | Qt::Key_Return, false},
      {Qt::AltModifier | Qt::Key_Space, false},
  };
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    w.grid->setKeysClickWith(button);
    QSignalSpy& spy = button == Qt::LeftButton ? clicks : rightClicks;
    QSignalSpy& other = button == Qt::LeftButton ? rightClicks : clicks;
    for (const auto& c : cases) {
      SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + (button == Qt::LeftButton ? " left" : " right"));
      spy.clear();
      w.grid->setFocus();
      w.grid->setRow(2);
      w.grid->setCol(1);
      QTest::keyClick(w.grid, c.key.key(), c.key.keyboardModifiers());
      ASSERT_EQ(spy.count(), c.clicks ? 1 : 0);
      EXPECT_EQ(other.count(), 0);
      if (!c.clicks) continue;
      EXPECT_EQ(spy[0][0].toInt(), 2);
      EXPECT_EQ(spy[0][1].toInt(), 1);
      if (button == Qt::RightButton) {
        const QRect cell = w.grid->visualRect(w.grid->model()->index(1, 1));
        EXPECT_TRUE(cell.contains(w.grid->viewport()->mapFromGlobal(spy[0][2].toPoint())));
      }
      EXPECT_EQ(w.grid->Row(), 2);
      EXPECT_EQ(w.grid->Col(), 1);
    }
  }
  // No row to click.
  w.grid->setKeysClickWith(Qt::LeftButton);
  clicks.clear();
  w.grid->setRows(1);
  w.grid->setFocus();
  QTest::keyClick(w.grid, Qt::Key_Space);
  QTest::keyClick(w.grid, Qt::Key_Return);
  EXPECT_EQ(clicks.count(), 0);
}

// A grid of many rows between two boxes, shorter than its rows.
class LongGridBetweenBoxes : public GridBetweenBoxes {
 public:
  LongGridBetweenBoxes() {
    std::vector<QStringList> rows{{"A", "B", "C"}};
    for (int r = 1; r <= 40; ++r) rows.push_back({QString::number(r), "x", "y"});
    Fill(*grid, rows);
    grid->setMinimumHeight(0);
    grid->setFixedHeight(160);
  }
};

// A key that acts on a row (Space, Return, Enter) acts on the row shown
// highlighted, exactly as a click does: the row it clicks is highlighted and
// in view, whether the focus came in by Tab or Shift+Tab, and whichever key
// moved the current cell. The current row is the one highlighted at every
// step, so a button that acts on the grid's row acts on the row shown.
TEST_F(DataGridTest, ARowActedOnByKeysIsTheRowShownHighlighted) {
  const struct Case {
    const char* name;
    int clickedFirst;  // a row clicked with the mouse first, 0 for none
    int scrollTo;      // a top row scrolled to (the wheel) before the keys, 0 for none
    std::vector<QKeyCombination> keys;
    int acted;  // the row the last key acts on
    Qt::MouseButton button;
  } cases[] = {
      {"Tab in, Space", 0, 0, {Qt::Key_Tab, Qt::Key_Space}, 1, Qt::LeftButton},
      {"Tab in, Return", 0, 0, {Qt::Key_Tab, Qt::Key_Return}, 1, Qt::LeftButton},
      {"Tab in, Enter", 0, 0, {Qt::Key_Tab, Qt::KeypadModifier | Qt::Key_Enter}, 1, Qt::LeftButton},
      {"Shift+Tab in, Space", 0, 0, {Qt::ShiftModifier | Qt::Key_Backtab}, 1, Qt::LeftButton},
      {"Tab in, Ctrl+End, Space", 0, 0, {Qt::Key_Tab, Qt::ControlModifier | Qt::Key_End, Qt::Key_Space}, 40,
       Qt::LeftButton},
      {"Tab in, Ctrl+End, Ctrl+Home, Return", 0, 0,
       {Qt::Key_Tab, Qt::ControlModifier | Qt::Key_End, Qt::ControlModifier | Qt::Key_Home, Qt::Key_Return}, 1,
       Qt::LeftButton},
      {"Tab in, Down, Down, Space", 0, 0, {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, 3, Qt::LeftButton},
      {"a click on 5, Ctrl+Down, Space", 5, 0, {Qt::ControlModifier | Qt::Key_Down, Qt::Key_Space}, 6, Qt::LeftButton},
      {"a click on 5, Ctrl+Home, Space", 5, 0, {Qt::ControlModifier | Qt::Key_Home, Qt::Key_Space}, 1, Qt::LeftButton},
      {"a click on 5, Ctrl+Space, Return", 5, 0, {Qt::ControlModifier | Qt::Key_Space, Qt::Key_Return}, 5,
       Qt::LeftButton},
      {"a click on 2, scrolled away, Tab in, Space", 2, 30, {Qt::Key_Tab, Qt::Key_Space}, 2, Qt::LeftButton},
      {"right-button grid: Tab in, Space", 0, 0, {Qt::Key_Tab, Qt::Key_Space}, 1, Qt::RightButton},
      {"right-button grid: Tab in, Ctrl+End, Return", 0, 0,
       {Qt::Key_Tab, Qt::ControlModifier | Qt::Key_End, Qt::Key_Return}, 40, Qt::RightButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LongGridBetweenBoxes w;
    w.grid->setKeysClickWith(c.button);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    std::vector<int> acted;
    QObject::connect(w.grid, &DataGrid::cellClicked, [&](int r, int) { acted.push_back(r); });
    QObject::connect(w.grid, &DataGrid::cellRightClicked, [&](int r, int, const QPoint&) { acted.push_back(r); });
    if (c.clickedFirst) {
      w.grid->scrollTo(w.grid->model()->index(c.clickedFirst - 1, 0));
      QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {},
                        w.grid->visualRect(w.grid->model()->index(c.clickedFirst - 1, 0)).center());
      ASSERT_EQ(HighlightedRows(*w.grid), std::vector<int>{c.clickedFirst});
      acted.clear();
    }
    if (c.scrollTo) w.grid->setTopRow(c.scrollTo);
    // Tab starts from the box before the grid, Shift+Tab from the box after
    // it; other keys from the grid, where the click left the focus.
    const bool backwards = c.keys.front().key() == Qt::Key_Backtab;
    if (c.keys.front().key() == Qt::Key_Tab || backwards) (backwards ? w.after : w.before)->setFocus();
    else ASSERT_EQ(QApplication::focusWidget(), w.grid);
    std::vector<QKeyCombination> keys = c.keys;
    if (backwards) keys.push_back(QKeyCombination(Qt::Key_Space));
    for (const QKeyCombination& key : keys) {
      QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
      ASSERT_EQ(QApplication::focusWidget(), w.grid) << QKeySequence(key).toString().toStdString();
      // Whatever the key, the current row is the row shown.
      EXPECT_EQ(HighlightedRows(*w.grid), std::vector<int>{w.grid->Row()})
          << "after " << QKeySequence(key).toString().toStdString();
      EXPECT_TRUE(RowInView(*w.grid, w.grid->Row())) << "after " << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(acted, std::vector<int>{c.acted});
    EXPECT_EQ(w.grid->Row(), c.acted);
  }
  // A click with Ctrl on the highlighted row is a click on it, still highlighted.
  LongGridBetweenBoxes w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QSignalSpy clicks(w.grid, &DataGrid::cellClicked);
  const QPoint at = w.grid->visualRect(w.grid->model()->index(2, 0)).center();
  QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks[1][0].toInt(), 3);
  EXPECT_EQ(HighlightedRows(*w.grid), std::vector<int>{3});
}

// A grid filled again keeps its current row (the windows read it), a sorted
// one keeps it on the row's record, and that row is the one shown
// highlighted.
TEST_F(DataGridTest, TheCurrentRowStaysTheRowShownWhenTheRowsAreFilledAgain) {
  const struct Case {
    const char* name;
    std::function<void(DataGrid&)> refill;
    int row;
  } cases[] = {
      {"rows set again", [](DataGrid& g) { Fill(g, {{"A", "B", "C"}, {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}}); }, 1},
      {"rows filled with redraw off",
       [](DataGrid& g) {
         g.setRedraw(false);
         Fill(g, {{"A", "B", "C"}, {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}});
         g.setRedraw(true);
       },
       1},
      {"sorted", [](DataGrid& g) { g.Sort(0, DataGrid::SortKind::NumberDescending); }, 3},
      {"sorted with redraw off",
       [](DataGrid& g) {
         g.setRedraw(false);
         g.Sort(0, DataGrid::SortKind::NumberDescending);
         g.setRedraw(true);
       },
       3},
      {"a row source", [](DataGrid& g) { g.SetRowSource(3, [](int r, int c) { return QString::number(r * 10 + c); }); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridBetweenBoxes w;
    w.grid->AddItem({"7", "8", "9"});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(w.grid->model()->index(0, 1)).center());
    ASSERT_EQ(w.grid->Row(), 1);
    QSignalSpy moves(w.grid, &DataGrid::currentRowChanged);
    c.refill(*w.grid);
    EXPECT_EQ(w.grid->Row(), c.row);
    EXPECT_EQ(w.grid->Col(), 1);
    EXPECT_EQ(HighlightedRows(*w.grid), std::vector<int>{c.row});
    EXPECT_EQ(w.grid->currentIndex(), w.grid->model()->index(c.row - 1, 1));
    // A row kept is no move; a row that follows its record moved.
    EXPECT_EQ(moves.count(), c.row == 1 ? 0 : 1);
  }
  // A grid left with no data rows has no current row.
  GridBetweenBoxes w;
  w.grid->setRow(2);
  w.grid->setRows(1);
  EXPECT_EQ(w.grid->Row(), 0);
  EXPECT_TRUE(HighlightedRows(*w.grid).empty());
}

// The right button let go over a data cell is that cell's right click, at
// the pointer; over the empty space below the rows it is none.
TEST_F(DataGridTest, TheRightButtonOverACellIsItsRightClick) {
  GridBetweenBoxes w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QSignalSpy rightClicks(w.grid, &DataGrid::cellRightClicked);
  const QPoint at = w.grid->visualRect(w.grid->model()->index(1, 2)).center();
  QTest::mouseClick(w.grid->viewport(), Qt::RightButton, {}, at);
  ASSERT_EQ(rightClicks.count(), 1);
  EXPECT_EQ(rightClicks[0][0].toInt(), 2);
  EXPECT_EQ(rightClicks[0][1].toInt(), 2);
  EXPECT_EQ(rightClicks[0][2].toPoint(), w.grid->viewport()->mapToGlobal(at));
  QTest::mouseClick(w.grid->viewport(), Qt::RightButton, {}, QPoint(5, w.grid->viewport()->height() - 3));
  EXPECT_EQ(rightClicks.count(), 1);
}

TEST(GridWheelTest, RowsThatFitPerNotchAtLeastTen) {
  EXPECT_EQ(GridWheel::Step(3000, 250), 12);
  EXPECT_EQ(GridWheel::Step(3000, 400), 10);
  EXPECT_EQ(GridWheel::Step(3000, 0), 10);
  struct Case {
    int top, delta, step, rows, expected;
  };
  const Case cases[] = {
      {30, 120, 12, 100, 18}, {5, 120, 12, 100, 1}, {1, 120, 12, 100, 1},
      {30, -120, 12, 100, 42}, {95, -120, 12, 100, 99}, {99, -120, 12, 100, 99}, {1, -120, 10, 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(GridWheel::NewTopRow(c.top, c.delta, c.step, c.rows), c.expected);
}

}  // namespace
