// Times filling the data grid with 50,000 rows of 10 columns and sorting it by
// a hidden numeric column, beside a floor measured in the same run: building
// the same strings with no grid. Ends with "grid_vs_floor <ratio>".
//
//   bench_grid [rows]      (default 50000)

#include "platform/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

QString CellText(int row, int col) {
  switch (col) {
    case 0: return QString::number(20260001 + (row * 7919) % 100000);
    case 1: return QStringLiteral("Customer %1").arg(row);
    case 9: return QString::number((row * 104729) % 1000003);  // the hidden sort key
    default: return QStringLiteral("cell %1,%2").arg(row).arg(col);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int cols = 10;

  double floor = 1e18, grid = 1e18, fill = 0, sort = 0;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    std::vector<QString> strings;
    strings.reserve(static_cast<size_t>(rows) * cols);
    for (int r = 1; r <= rows; ++r)
      for (int c = 0; c < cols; ++c) strings.push_back(CellText(r, c));
    floor = std::min(floor, t.nsecsElapsed() / 1e6);

    DataGrid g;
    g.resize(800, 600);
    g.show();
    QApplication::processEvents();
    t.restart();
    g.setRedraw(false);
    g.setCols(cols);
    g.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r)
      for (int c = 0; c < cols; ++c) g.setTextMatrix(r, c, CellText(r, c));
    g.setColWidth(9, 0);
    g.setRedraw(true);
    const double filled = t.nsecsElapsed() / 1e6;
    g.Sort(9, DataGrid::SortKind::NumberAscending);
    QApplication::processEvents();
    const double total = t.nsecsElapsed() / 1e6;
    if (total < grid) {
      grid = total;
      fill = filled;
      sort = total - filled;
    }
    if (g.TextMatrix(1, 9).toInt() > g.TextMatrix(2, 9).toInt()) std::printf("sort FAILED\n");
  }
  std::printf("rows %d, cols %d: fill %.1f ms, sort %.1f ms, grid %.1f ms, floor %.1f ms\n", rows, cols, fill, sort,
              grid, floor);
  std::printf("grid_vs_floor %.2f\n", grid / floor);
  return 0;
}
