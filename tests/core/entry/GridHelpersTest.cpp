/*
 * Tests two grid helpers. ClearGrid shrinks a filled grid to its heading row plus one blank row.
 * FlexGrid's hook gives wheel scrolling to one grid at a time. Fill is the shared setup: it sizes
 * a grid from a list of rows and writes every cell.
 */
#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "platform/DataGrid.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QWheelEvent>

namespace {

using GridHelpersTest = ProgramTest;

// rows.front() needs at least one row, and the column count is taken from that first row alone.
void Fill(DataGrid& g, const std::vector<QStringList>& rows) {
  g.setCols(static_cast<int>(rows.front().size()));
  g.setRows(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r, c, rows[r][c]);
}

TEST_F(GridHelpersTest, ClearGridLeavesTheHeadingAndOneEmptyRow) {
  DataGrid g;
  Fill(g, {{"A", "B", "C", "D"}, {"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "0", "1", "2"}, {"3", "4", "5", "6"}});
  ProgramUniqueRoutines::ClearGrid(g);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Cols(), 4);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.TextMatrix(1, c), QString());
  EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("D"));
}

TEST_F(GridHelpersTest, OnlyTheHookedGridTakesTheWheelRule) {
  DataGrid a, b;
  a.setCols(1);
  a.setRows(200);
  a.resize(200, 300);
  a.show();
  FlexGrid::UnhookGrid();  // without a hook: nothing happens
  EXPECT_EQ(FlexGrid::HookedGrid(), nullptr);
  FlexGrid::HookGrid(nullptr, &a);
  EXPECT_TRUE(a.wheelScrolls());
  FlexGrid::HookGrid(nullptr, &b);  // a second hook replaces the first
  EXPECT_FALSE(a.wheelScrolls());
  EXPECT_TRUE(b.wheelScrolls());
  FlexGrid::HookGrid(nullptr, &a);
  // The step is read after the hook. One notch down (delta -120) is expected to move the top row
  // from 1 to 1 plus the visible row count, e.g. 1 + 10 = 11 when ten rows show.
  const int step = a.VisibleRows();
  QWheelEvent down(QPointF(10, 10), a.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(a.viewport(), &down);
  EXPECT_EQ(a.TopRow(), 1 + step);
  FlexGrid::UnhookGrid();
  EXPECT_FALSE(a.wheelScrolls());
}

}  // namespace
