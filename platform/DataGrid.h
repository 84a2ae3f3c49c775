#pragma once

#include "platform/GridOrder.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

class DataGridModel;

// The data grid of the windows: a heading row 0 and data rows 1 to Rows() - 1,
// cells addressed by row and column, columns of width 0 hidden (used as sort
// keys), sorting by a column as text or as number, a current row and column,
// a top row, and click and key events that tell the row and column. Built on
// a model and view, so a grid of tens of thousands of rows fills and sorts
// quickly.
class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);

  int Rows() const;
  void setRows(int rows);  // at least 1 (the heading row)
  int Cols() const;
  void setCols(int cols);

  QString TextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  // Appends a data row holding the texts (missing ones empty).
  void AddItem(const QStringList& texts);
  // Removes data row `row` (1 or more).
  void RemoveItem(int row);

  // Row-source mode, for grids of many records: the data rows 1 to `rows` are
  // not held as texts; a cell's text is asked of `text` (row from 1, column)
  // when the view or TextMatrix needs it. The heading row stays the grid's
  // own. The rows of a source are not edited one by one (setTextMatrix,
  // AddItem, RemoveItem and Sort leave them alone); setRows leaves the mode
  // with empty rows.
  using RowSource = std::function<QString(int row, int col)>;
  void SetRowSource(int rows, RowSource text);
  bool HasRowSource() const;

  // The heading row and the columns from a format string: headings separated
  // by "|", each one's first character "<" (left), "^" (centred) or ">"
  // (right) aligning its column, the heading's text (blanks included) setting
  // the column's width. Text after a ";" is ignored (no row headings).
  void FormatString(const QString& format);

  // Column widths in pixels; 0 hides the column.
  int ColWidth(int col) const;
  void setColWidth(int col, int width);
  void setColAlignment(int col, Qt::Alignment alignment);

  // GenericAscending: cells that read as numbers compare by value and come
  // before the others, which compare as text without regard to case.
  enum class SortKind { TextAscending, TextDescending, NumberAscending, NumberDescending, GenericAscending };
  // Sorts the data rows by one column; rows with equal keys keep their order.
  void Sort(int col, SortKind kind);

  // How the generic order reads a cell as a number (currency text included);
  // nullopt for a cell that is no number. The program installs its own
  // reader of typed amounts; without one, the locale's plain numbers and
  // currency texts are read.
  using NumberReader = GridOrder::NumberReader;
  static void SetNumberReader(NumberReader reader);

  // The current row and column. A current data row is always the row shown
  // highlighted, however it became current (a click, a key, the focus coming
  // in by Tab, the program); row 0 is no current row, nothing highlighted.
  // Filling or sorting the rows again keeps the current row (a sort keeps it
  // on its record).
  int Row() const { return row_; }
  int Col() const { return col_; }
  void setRow(int row);
  void setCol(int col);
  int TopRow() const;
  void setTopRow(int row);

  // While off, cell changes are not shown; turning it on shows them all at
  // once. Fast filling of large grids.
  void setRedraw(bool on);

  // The rows the grid shows at once, as the mouse wheel counts them.
  int VisibleRows() const;
  // The wheel moves the top row when the grid is the one hooked for the wheel.
  void setWheelScrolls(bool on) { wheelScrolls_ = on; }
  bool wheelScrolls() const { return wheelScrolls_; }

  // Space, Return and Enter on the current cell are a click on it, of the left
  // button (cellClicked) unless the grid's cells answer the right one
  // (cellRightClicked, at the cell): the row is highlighted and brought into
  // view first, as a click leaves it.
  void setKeysClickWith(Qt::MouseButton button) { keyButton_ = button; }

 signals:
  void cellClicked(int row, int col);
  void cellDoubleClicked(int row, int col);
  // The right button let go over a data cell, or a key that stands for it:
  // the cell, and the point on the screen where a pop-up menu opens.
  void cellRightClicked(int row, int col, const QPoint& globalPos);
  void keyPressed(int key, int row, int col);
  // The current row moved (a click, a key, or the program): the new row, 0
  // when no row is current.
  void currentRowChanged(int row);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  void syncCurrent(const QModelIndex& index);
  void highlight(const QModelIndex& index);
  // After the rows were handed to the view again: the current cell and its
  // highlight come back at Row() and Col(), with no move signalled.
  void showCurrent();

  DataGridModel* model_;
  int row_ = 0;
  int col_ = 0;
  bool wheelScrolls_ = false;
  Qt::MouseButton keyButton_ = Qt::LeftButton;
  bool restoring_ = false;
};

// Mouse wheel rule of the grids: the rows that fit in the grid (its height
// over the height of its heading row, truncated) per notch, at least 10, the
// top row kept between row 1 and the last row.
namespace GridWheel {
int Step(int gridHeight, int headingRowHeight);
int NewTopRow(int topRow, int delta, int step, int rows);
}  // namespace GridWheel
