/*
 * Checks a DataGrid fed by a row source: a row count plus a callback that makes each cell's text
 * on request, while the headings set by FormatString stay in row 0. Editing calls are ignored for
 * sourced rows. ClearGrid drops the source and returns to ordinary editable rows, and a source of
 * zero rows is not kept.
 */
#include "core/entry/ProgramUniqueRoutines.h"
#include "platform/DataGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(RowSourceGridTest, CellsComeFromTheSourceAndTheHeadingsStay) {
  DataGrid grid;
  // Each heading's leading ^, < or > sets its column's alignment and is removed from the text,
  // while the padding spaces stay. The longer Name heading is expected to give the wider column.
  grid.FormatString(QStringLiteral("^No  |<Name      |>Amount"));
  ASSERT_EQ(grid.Cols(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("No  "));
  EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Name      "));
  EXPECT_GT(grid.ColWidth(1), grid.ColWidth(0));
  EXPECT_EQ(grid.model()->index(0, 2).isValid(), false);  // no data rows yet

  int asked = 0;
  grid.SetRowSource(40000, [&](int row, int col) {
    ++asked;
    return QStringLiteral("%1/%2").arg(row).arg(col);
  });
  EXPECT_TRUE(grid.HasRowSource());
  // 40000 data rows plus the heading row make 40001, and grid row r asks the source for row r.
  EXPECT_EQ(grid.Rows(), 40001);
  EXPECT_EQ(grid.TextMatrix(40000, 2), QStringLiteral("40000/2"));
  EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Amount"));
  // The model counts from the first data row, so model row 9 is grid row 10 and reads 10/1.
  EXPECT_EQ(grid.model()->data(grid.model()->index(9, 1), Qt::DisplayRole).toString(), QStringLiteral("10/1"));
  EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_LT(asked, 100);  // texts are made when asked for, not at hand-over

  // Rows of a source are not edited one by one.
  grid.setTextMatrix(5, 0, QStringLiteral("x"));
  // setTextMatrix, RemoveItem and AddItem on a sourced grid change nothing: the count stays and
  // row 5 still reads from the source.
  grid.RemoveItem(5);
  grid.AddItem({QStringLiteral("y")});
  EXPECT_EQ(grid.Rows(), 40001);
  EXPECT_EQ(grid.TextMatrix(5, 0), QStringLiteral("5/0"));

  // ClearGrid leaves the headings and one empty row.
  ProgramUniqueRoutines::ClearGrid(grid);
  EXPECT_FALSE(grid.HasRowSource());
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 0), QString());
  EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Name      "));
  grid.setTextMatrix(1, 0, QStringLiteral("typed"));
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("typed"));

  // A source of zero rows is not installed, so only the heading row remains.
  grid.SetRowSource(0, [](int, int) { return QStringLiteral("never"); });
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_FALSE(grid.HasRowSource());
}

}  // namespace
