/*
 * Holds a grid's cells row by row in one flat vector in DataGridModel, with row 0 as the headings
 * shown in the view's horizontal header, so view row i is grid row i + 1. DataGrid keeps its own
 * current row and column (row_, col_). syncCurrent copies them from the view, and showCurrent puts
 * them back after each model reset. Row inserts, removes and cell changes are signalled only while
 * redraw is on; otherwise setRedraw(true) does one reset. In row-source mode the model keeps only
 * the heading row and asks the source for every other cell. GridWheel holds the wheel arithmetic
 * apart from the widget.
 */
#include "platform/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <numeric>

// Cells row by row, the heading row 0 included; the view shows rows 1 and
// on, row 0 being its horizontal header.
class DataGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The view's rows are the data rows only: a grid of 1 row (headings alone) shows none.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows - 1; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // View row 0 is grid row 1, so the text comes from one row further down.
    if (role == Qt::DisplayRole) return text(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignment(index.column()));
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= cols) return {};
    if (role == Qt::DisplayRole) return cell(0, section);
    return {};
  }

  // Cell (r, c) sits at r * cols + c, worked in size_t; with 3 columns, cell (2, 1) is element 7.
  const QString& cell(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
  // In row-source mode only the heading row comes from cells; data rows are asked of the source.
  QString text(int r, int c) const { return r > 0 && source ? source(r, c) : cell(r, c); }
  QString& cell(int r, int c) { return cells[static_cast<size_t>(r) * cols + c]; }
  Qt::Alignment alignment(int c) const {
    return c < static_cast<int>(aligns.size()) ? aligns[c] : (Qt::AlignLeft | Qt::AlignVCenter);
  }

  // Keeps what fits of the old cells at the same row and column. In row-source mode the source is
  // dropped first, so the data rows come back empty.
  void resize(int newRows, int newCols) {
    if (source) {
      // Leaving row-source mode: only the heading row is held.
      source = nullptr;
      rows = 1;
    }
    // The heading row always stays: setRows(0) leaves 1 row.
    newRows = std::max(newRows, 1);
    newCols = std::max(newCols, 0);
    // The cells are stored row by row, so resizing the vector appends or cuts whole rows at the
    // end.
    if (newCols == cols) {
      // Rows added or dropped at the end: the others stay where they are.
      cells.resize(static_cast<size_t>(newRows) * cols);
      rows = newRows;
      return;
    }
    // A new column count moves every cell, so the overlapping block is moved into a fresh vector.
    std::vector<QString> next(static_cast<size_t>(newRows) * newCols);
    for (int r = 0; r < std::min(rows, newRows); ++r)
      for (int c = 0; c < std::min(cols, newCols); ++c) next[static_cast<size_t>(r) * newCols + c] = std::move(cell(r, c));
    cells = std::move(next);
    rows = newRows;
    cols = newCols;
  }

  // Callers reset only while redraw is on; the view rereads everything.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // These two are unconditional: SetRowSource resets the view whatever the redraw setting.
  void beginReset() { beginResetModel(); }
  void endReset() { endResetModel(); }
  // View row numbers are grid row - 1. While redraw is off nothing is signalled, and turning it
  // back on resets the model instead.
  void beginInsert(int viewRow) { if (redraw) beginInsertRows({}, viewRow, viewRow); }
  void endInsert() { if (redraw) endInsertRows(); }
  void beginRemove(int viewRow) { if (redraw) beginRemoveRows({}, viewRow, viewRow); }
  void endRemove() { if (redraw) endRemoveRows(); }

  // Counts the heading row, so it is 1 or more.
  int rows = 1;
  int cols = 0;
  std::vector<QString> cells;
  std::vector<Qt::Alignment> aligns;
  bool redraw = true;
  DataGrid::RowSource source;  // set: rows 1 and on come from it, `cells` holds row 0 only
};

// The model is created with the grid as its Qt parent, so it is deleted with the grid.
DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataGridModel(this)) {
  setModel(model_);
  verticalHeader()->hide();
  // A heading keeps its weight when its column holds the current cell: a bold
  // heading no longer fits the width its text was measured for.
  horizontalHeader()->setHighlightSections(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab and Shift+Tab go on to the window's next and previous control, as
  // from any other control; the arrows move between the cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Every row gets the font's height plus 6 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The current cell is synced first so the signal carries the clicked cell's grid row (view row +
  // 1).
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
    syncCurrent(i);
    emit cellClicked(row_, col_);
  });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    syncCurrent(i);
    emit cellDoubleClicked(row_, col_);
  });
}

int DataGrid::Rows() const { return model_->rows; }
int DataGrid::Cols() const { return model_->cols; }

void DataGrid::setRows(int rows) {
  model_->resize(rows, model_->cols);
  // A shrink pulls the current row onto the last row left: 10 rows down to 4 with row 7 current
  // leaves row 3.
  row_ = std::min(row_, model_->rows - 1);
  if (model_->redraw) {
    model_->reset();
    showCurrent();
  }
}

void DataGrid::setCols(int cols) {
  model_->resize(model_->rows, cols);
  // An empty grid keeps column 0 as current.
  col_ = std::min(col_, std::max(cols - 1, 0));
  if (model_->redraw) {
    model_->reset();
    showCurrent();
  }
}

QString DataGrid::TextMatrix(int row, int col) const {
  // Any cell outside the grid reads as an empty string.
  if (row < 0 || row >= model_->rows || col < 0 || col >= model_->cols) return {};
  return model_->text(row, col);
}

void DataGrid::setTextMatrix(int row, int col, const QString& text) {
  if (row < 0 || row >= model_->rows || col < 0 || col >= model_->cols) return;
  // Data cells of a row source cannot be written; the call does nothing.
  if (row > 0 && model_->source) return;
  model_->cell(row, col) = text;
  if (!model_->redraw) return;
  // Row 0 is the header, so a heading change is signalled as a header change, not a cell change.
  if (row == 0) {
    emit model_->headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex i = model_->index(row - 1, col);
    emit model_->dataChanged(i, i, {Qt::DisplayRole});
  }
}

void DataGrid::AddItem(const QStringList& texts) {
  if (model_->source) return;
  // The new row takes grid index r, which is view row r - 1, the last one. Texts beyond the column
  // count are dropped.
  const int r = model_->rows;
  model_->beginInsert(r - 1);
  model_->cells.resize(model_->cells.size() + model_->cols);
  ++model_->rows;
  for (int c = 0; c < std::min<int>(texts.size(), model_->cols); ++c) model_->cell(r, c) = texts[c];
  model_->endInsert();
}

void DataGrid::RemoveItem(int row) {
  // The heading row 0 and out-of-range rows are never removed.
  if (model_->source || row < 1 || row >= model_->rows) return;
  model_->beginRemove(row - 1);
  const auto first = model_->cells.begin() + static_cast<ptrdiff_t>(row) * model_->cols;
  model_->cells.erase(first, first + model_->cols);
  --model_->rows;
  model_->endRemove();
  // Only clamped to the last row left; otherwise row_ keeps its number.
  row_ = std::min(row_, model_->rows - 1);
}

void DataGrid::SetRowSource(int rows, RowSource text) {
  model_->beginReset();
  // Only the heading row's cells are kept; the data rows now live in the source.
  model_->cells.resize(static_cast<size_t>(model_->cols));  // the heading row
  model_->rows = std::max(rows, 0) + 1;
  // A count of 0 or less drops the source and leaves the headings alone.
  model_->source = rows > 0 ? std::move(text) : RowSource();
  model_->endReset();
  row_ = std::min(row_, model_->rows - 1);
  showCurrent();
}

bool DataGrid::HasRowSource() const { return static_cast<bool>(model_->source); }

void DataGrid::FormatString(const QString& format) {
  // "<Name|>Load" gives 2 columns: "Name" aligned left and "Load" aligned right, each 12 pixels
  // wider than its heading's text. A heading with no prefix is aligned left and keeps its first
  // character.
  const QStringList headings = format.section(u';', 0, 0).split(u'|');
  setCols(static_cast<int>(headings.size()));
  for (int c = 0; c < headings.size(); ++c) {
    QString heading = headings[c];
    Qt::Alignment align = Qt::AlignLeft;
    if (heading.startsWith(u'<')) {
      heading.remove(0, 1);
    } else if (heading.startsWith(u'^')) {
      align = Qt::AlignHCenter;
      heading.remove(0, 1);
    } else if (heading.startsWith(u'>')) {
      align = Qt::AlignRight;
      heading.remove(0, 1);
    }
    setTextMatrix(0, c, heading);
    setColAlignment(c, align | Qt::AlignVCenter);
    setColWidth(c, fontMetrics().horizontalAdvance(heading) + 12);
  }
}

// A hidden column reports width 0, matching setColWidth's way of hiding one.
int DataGrid::ColWidth(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col); }

void DataGrid::setColWidth(int col, int width) {
  if (col < 0 || col >= model_->cols) return;
  // A width of 0 or less hides the column without touching its stored width.
  setColumnHidden(col, width <= 0);
  if (width > 0) setColumnWidth(col, width);
}

void DataGrid::setColAlignment(int col, Qt::Alignment alignment) {
  if (col < 0) return;
  // Columns without an alignment of their own get left and vertically centred.
  if (static_cast<int>(model_->aligns.size()) <= col) model_->aligns.resize(col + 1, Qt::AlignLeft | Qt::AlignVCenter);
  model_->aligns[col] = alignment;
  // View rows 0 to rows - 2 are all the data rows.
  if (model_->redraw && model_->rows > 1)
    emit model_->dataChanged(model_->index(0, col), model_->index(model_->rows - 2, col), {Qt::TextAlignmentRole});
}

void DataGrid::Sort(int col, SortKind kind) {
  // Fewer than two data rows need no sort; a row source is never sorted.
  if (model_->source || col < 0 || col >= model_->cols || model_->rows <= 2) return;
  const int n = model_->rows - 1;
  // order starts as the grid rows 1 to n. The sort permutes it, then the cells are rebuilt from
  // it.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 1);
  const bool descending = kind == SortKind::TextDescending || kind == SortKind::NumberDescending;
  if (kind == SortKind::GenericAscending) {
    std::vector<QString> texts(n);
    for (int r = 1; r < model_->rows; ++r) texts[r - 1] = model_->cell(r, col);
    const std::vector<int> ranks = GridOrder::GenericRanks(texts);
    // The rows are ordered by the ranks GridOrder::GenericRanks gives the column's texts;
    // stable_sort keeps rows of equal rank in order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ranks[a - 1] < ranks[b - 1]; });
  } else if (kind == SortKind::NumberAscending || kind == SortKind::NumberDescending) {
    // Indexed by grid row, with element 0 unused. A text that is no number reads as 0, so "abc"
    // sorts with "0".
    std::vector<double> keys(model_->rows);
    for (int r = 1; r < model_->rows; ++r) keys[r] = model_->cell(r, col).trimmed().toDouble();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      // Compared without regard to case; descending just flips the comparison.
      const int c = QString::compare(model_->cell(a, col), model_->cell(b, col), Qt::CaseInsensitive);
      return descending ? c > 0 : c < 0;
    });
  }
  std::vector<QString> sorted(model_->cells.size());
  const size_t cols = model_->cols;
  // The heading row is moved over unchanged; row i + 1 then takes the cells of row order[i].
  for (size_t c = 0; c < cols; ++c) sorted[c] = std::move(model_->cells[c]);
  for (int i = 0; i < n; ++i)
    for (size_t c = 0; c < cols; ++c)
      sorted[(i + 1) * cols + c] = std::move(model_->cells[static_cast<size_t>(order[i]) * cols + c]);
  model_->cells = std::move(sorted);
  // The current row moves with its record.
  const int was = row_;
  if (row_ > 0)
    row_ = static_cast<int>(std::find(order.begin(), order.end(), row_) - order.begin()) + 1;
  if (model_->redraw) {
    model_->reset();
    showCurrent();
  }
  // The signal is sent only if the record landed on another row number.
  if (row_ != was) emit currentRowChanged(row_);
}

void DataGrid::SetNumberReader(NumberReader reader) { GridOrder::SetNumberReader(std::move(reader)); }

void DataGrid::setRow(int row) {
  if (row < 0 || row >= model_->rows) return;
  row_ = row;
  // Moving the view's current cell makes currentChanged sync col_ and send currentRowChanged.
  if (row > 0)
    setCurrentIndex(model_->index(row - 1, std::max(col_, 0)));
  else if (currentIndex().isValid())
    selectionModel()->clear();  // no row current: none highlighted
}

// Only moves the view's cell when a data row is current; otherwise just col_ is kept for later.
void DataGrid::setCol(int col) {
  if (col < 0 || col >= model_->cols) return;
  col_ = col;
  if (row_ > 0) setCurrentIndex(model_->index(row_ - 1, col));
}

int DataGrid::TopRow() const {
  const int r = rowAt(0);
  // rowAt gives -1 when no row is at the top of the view (an empty grid), and row 1 is then
  // reported.
  return r < 0 ? 1 : r + 1;
}

void DataGrid::setTopRow(int row) {
  if (model_->rows <= 1) return;
  row = std::clamp(row, 1, model_->rows - 1);
  // With per-item scrolling the scroll bar's value is the view row index. Row 50 in a 20-row grid
  // clamps to 19, so the value is 18.
  verticalScrollBar()->setValue(row - 1);
}

void DataGrid::setRedraw(bool on) {
  if (model_->redraw == on) return;
  model_->redraw = on;
  if (!on) return;
  // One reset shows every change made while redraw was off, then the current cell is restored.
  model_->reset();
  showCurrent();
}

int DataGrid::VisibleRows() const {
  // The heading row's height stands in for a data row's height.
  return GridWheel::Step(height(), horizontalHeader()->height());
}

void DataGrid::wheelEvent(QWheelEvent* event) {
  if (!wheelScrolls_) {
    QTableView::wheelEvent(event);
    return;
  }
  const int delta = event->angleDelta().y();
  // A purely horizontal wheel move does nothing and is not accepted.
  if (delta == 0) return;
  setTopRow(GridWheel::NewTopRow(TopRow(), delta, VisibleRows(), model_->rows));
  event->accept();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const QModelIndex current = currentIndex();
  // A click key counts only with no modifier other than the keypad one, and only on a current
  // cell.
  const bool click = (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
                     !(event->modifiers() & ~Qt::KeypadModifier) && current.isValid();
  // A click key clicks the highlighted cell where it stands (the view's own
  // Space would search the column for a cell beginning with a blank), its row
  // highlighted and in view as a click leaves it.
  if (click) {
    event->accept();
    highlight(current);
    scrollTo(current);
  } else {
    QTableView::keyPressEvent(event);
  }
  // Synced after the view's handling, so keyPressed carries the cell an arrow moved to.
  syncCurrent(currentIndex());
  emit keyPressed(key, row_, col_);
  if (!click) return;
  if (keyButton_ == Qt::RightButton)
    emit cellRightClicked(row_, col_, viewport()->mapToGlobal(visualRect(current).center()));
  else
    emit cellClicked(row_, col_);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event) {
  // The cell under the pointer is found before the view's handling, and only for the right button.
  const QModelIndex at = event->button() == Qt::RightButton ? indexAt(event->position().toPoint()) : QModelIndex();
  QTableView::mouseReleaseEvent(event);
  if (!at.isValid()) return;
  syncCurrent(at);
  // The row is sent as a grid row, the view row + 1.
  emit cellRightClicked(at.row() + 1, at.column(), event->globalPosition().toPoint());
}

void DataGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  // Focus from the mouse or the program is left as the view leaves it.
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) return;
  // The focus coming in from the keyboard finds a current cell, on the rows
  // shown again if none is current, and shows it: a key then acts on the
  // row in view and highlighted.
  if (!currentIndex().isValid() && model_->rows > 1 && model_->cols > 0)
    setCurrentIndex(model_->index(0, std::clamp(col_, 0, model_->cols - 1)));
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  highlight(current);
  scrollTo(current);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  syncCurrent(current);
  // A cell made current without a selection (the view's own first cell when
  // the focus comes in) still has its row highlighted.
  highlight(current);
  // showCurrent sets restoring_, so putting a row back is not reported as a move.
  if (restoring_) return;
  // A column move within the same row sends no signal.
  if (current.row() != previous.row() || current.isValid() != previous.isValid())
    emit currentRowChanged(current.isValid() ? current.row() + 1 : 0);
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  // A cell reached by the mouse or by keys, with Ctrl or not, highlights its
  // row: the highlight never leaves the current row nor stays behind it.
  if (!index.isValid()) return QTableView::selectionCommand(index, event);
  // The flags replace the whole selection with the index's row.
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void DataGrid::highlight(const QModelIndex& index) {
  if (!index.isValid() || !selectionModel()) return;
  const QModelIndexList rows = selectionModel()->selectedRows();
  // The row that is already the only one selected is not selected again.
  if (rows.size() == 1 && rows.front().row() == index.row()) return;
  selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::showCurrent() {
  // Nothing is restored when redraw is off, no data row is current, or there are no columns.
  if (!model_->redraw || row_ < 1 || row_ >= model_->rows || model_->cols == 0) return;
  restoring_ = true;
  selectionModel()->setCurrentIndex(model_->index(row_ - 1, std::clamp(col_, 0, model_->cols - 1)),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  restoring_ = false;
}

void DataGrid::syncCurrent(const QModelIndex& index) {
  // An invalid index leaves the last current row and column as they were.
  if (!index.isValid()) return;
  row_ = index.row() + 1;
  col_ = index.column();
}

namespace GridWheel {

int Step(int gridHeight, int headingRowHeight) {
  // A grid 300 pixels high with a 25-pixel heading fits 12 rows. At 200 pixels it fits 8, raised
  // to 10; a heading of height 0 also gives 10.
  const int fit = headingRowHeight > 0 ? gridHeight / headingRowHeight : 0;
  return std::max(fit, 10);
}

int NewTopRow(int topRow, int delta, int step, int rows) {
  // A positive delta (wheel away) scrolls up, never above row 1.
  if (delta > 0) return std::max(topRow - step, 1);
  // Scrolling down stops at the last row: top 95, step 10 and 100 rows give 99. A grid of headings
  // only gives 1.
  return std::max(std::min(topRow + step, rows - 1), 1);
}

}  // namespace GridWheel
