#pragma once

#include <QDate>
#include <QString>
#include <vector>

// The frame the printed reports share, drawn on the printer canvas.
namespace ReportPrinting {

// Prints the text centred on the page width, on the current line, with a line
// end, and returns its x. The x position is worked out in single precision
// from the width of `widthOf` (the text itself when empty).
double PrintCentred(const QString& text, const QString& widthOf = QString());

// Prints the text with its right end at `rightEdge` twips.
void PrintRightAligned(const QString& text, int rightEdgeTwips, bool lineEnd);

// True when a row whose cell holds `cellText` does not fit on the page: the
// current y plus the cell's text height is at or beyond the page height.
bool NeedsNewPage(const QString& cellText);

// Moves down 100 twips and draws the report's rule from 720 to 13,680 twips
// in black; the ink in use stays.
void PrintRule();

// A column heading: its x position in inches and its text.
struct Heading {
  float x;
  QString text;
};

// The page header of the taxes and invoice reports: an empty line, the title
// (14 points bold, centred), the range line "from <start> to <end>" (8 points
// bold, centred as the widest such line), the letterhead at the given place
// (lower when its business name would reach the centred lines) with today's
// date beside it, the column headings (10 points bold) at 2 inches, the rule,
// and the position (1, 2.5) where the rows begin.
void PrintPageHeader(const QString& title, const QDate& start, const QDate& end, float letterheadX,
                     float letterheadY, const std::vector<Heading>& headings);

}  // namespace ReportPrinting
