/*
 * Fits operator text into printed columns, measuring each width with the printer canvas. FitText
 * cuts a text by binary search, CellText keeps one blank's width free before the next column, and
 * PrintCell and PrintRow set the canvas's CurrentX and print.
 */
#include "core/printing/PrintCells.h"

#include "platform/PrintCanvas.h"

#include <algorithm>

namespace PrintCells {

// The product stays in float and is widened only on return.
double Inches(float inches) { return static_cast<float>(inches * 1440.0f); }

QString FitText(const QString& text, double width) {
  const PrintCanvas& p = Printer();
  if (p.TextWidth(text) <= width) return text;
  const auto cut = [&](qsizetype n) {
    QString s = text.left(n);
    while (s.endsWith(u' ')) s.chop(1);
    return s + kCutMark;
  };
  // When the mark alone is too wide, no beginning can fit, so the search is skipped.
  if (p.TextWidth(kCutMark) > width) return QString();
  // The longest beginning that fits with the mark: widths grow with the length.
  qsizetype fits = 0, tooLong = text.size();
  // Invariant: cut(fits) fits and cut(tooLong) does not. fits starts at 0, the mark alone, which
  // was just checked; tooLong starts at the whole text, which failed. For 10 characters the search
  // tries 5, then 7 or 2, and so on, for about four measurements.
  while (tooLong - fits > 1) {
    const qsizetype mid = (fits + tooLong) / 2;
    if (p.TextWidth(cut(mid)) <= width) fits = mid;
    else tooLong = mid;
  }
  return cut(fits);
}

QString CellText(const QString& text, double x, double limit) {
  return FitText(text, limit - x - Printer().TextWidth(QStringLiteral(" ")));
}

void PrintCell(const QString& text, double limit, bool lineEnd) {
  PrintCanvas& p = Printer();
  const QString shown = CellText(text, p.CurrentX, limit);
  if (lineEnd) p.PrintLine(shown);
  else p.Print(shown);
}

void PrintRow(const std::vector<Cell>& cells, double rightLimit, bool lineEnd) {
  PrintCanvas& p = Printer();
  // Where each cell starts, measured once: a right-aligned column starts at
  // its heading or its figure, whichever is further left.
  std::vector<double> starts(cells.size());
  for (size_t j = 0; j < cells.size(); ++j) {
    const Cell& c = cells[j];
    if (!c.rightAligned) {
      starts[j] = c.x;
      continue;
    }
    // A right-aligned cell's x is its right edge, so its figure starts one text width to the left.
    const double figure = c.x - p.TextWidth(c.text);
    starts[j] = c.heading >= 0 ? std::min(figure, c.heading) : figure;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    QString shown = cell.text;
    if (cell.rightAligned) {
      p.CurrentX = cell.x - p.TextWidth(cell.text);
    } else {
      p.CurrentX = cell.x;
      if (!cell.whole) {
        double limit = rightLimit;
        // Only starts strictly to the right of this cell limit it. The cell itself, and cells at
        // the same x or further left, never do.
        for (const double s : starts)
          if (s > cell.x) limit = std::min(limit, s);
        shown = CellText(cell.text, cell.x, limit);
      }
    }
    if (lineEnd && i + 1 == cells.size()) p.PrintLine(shown);
    else p.Print(shown);
  }
  // An empty row with a line end still moves to the next line.
  if (lineEnd && cells.empty()) p.PrintLine();
}

}  // namespace PrintCells
