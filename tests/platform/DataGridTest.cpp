#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

using DataGridTest = ProgramTest;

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
