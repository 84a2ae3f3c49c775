#pragma once

#include <QString>
#include <vector>

// Free text in the columns of a printout. A name, a street, an item or any
// other text typed by the operator ends before the next column starts: when
// it would run on, it is cut and ends with "...". Figures, dates and numbers
// are printed whole. Widths are measured by the printer canvas itself, in its
// current font and x units, so the cut matches what is drawn.
namespace PrintCells {

inline const QString kCutMark = QStringLiteral("...");

// Inches as the layouts give them, in twips, computed in single precision as
// the position helpers do (0.9 in is 1296 twips).
double Inches(float inches);

// The text whole when it is at most `width` wide; otherwise its longest
// beginning that fits with "..." after it (trailing blanks dropped), or
// nothing when not even "..." fits.
QString FitText(const QString& text, double width);

// What a free-text cell starting at x shows when the next column starts at
// `limit`: the text fitted so that a blank's width stays free before it.
QString CellText(const QString& text, double x, double limit);

// Prints a free-text cell at the current position, ending before `limit`,
// with or without a line end.
void PrintCell(const QString& text, double limit, bool lineEnd);

// One cell of a printed line.
struct Cell {
  QString text;
  double x = 0;               // where a left-aligned cell starts; a right-aligned cell's right edge
  bool rightAligned = false;  // right-aligned cells are never cut
  bool whole = false;         // a left-aligned figure, date or number: never cut
  double heading = -1;        // a right-aligned column's heading x, where the column starts when left of its figure

  static Cell Text(double x, const QString& text) { return {text, x, false, false, -1}; }
  static Cell Whole(double x, const QString& text) { return {text, x, false, true, -1}; }
  static Cell Figure(double rightEdge, const QString& text, double heading = -1) {
    return {text, rightEdge, true, true, heading};
  }
};

// Prints the cells on the current line, in their order. A free-text cell
// ends before the nearest start of another cell to its right (a
// right-aligned column starts at its heading or its figure, whichever is
// further left), or before `rightLimit` when none is. With `lineEnd` the last
// cell ends the line.
void PrintRow(const std::vector<Cell>& cells, double rightLimit, bool lineEnd = true);

}  // namespace PrintCells
