/*
 * Draws the shared parts of printed reports on the printer canvas, moving its CurrentX and
 * CurrentY as it prints. PrintPageHeader builds on the other routines. It prints the centred title
 * and range line and notes where they fell, then places the letterhead clear of them, followed by
 * the headings and the rule. It sets each font before measuring text in it.
 */
#include "reports/ReportPrinting.h"

#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/PrintCanvas.h"

#include <algorithm>

namespace ReportPrinting {

using namespace PrinterRoutines;

double PrintCentred(const QString& text, const QString& widthOf) {
  PrintCanvas& p = Printer();
  const float pageWidth = static_cast<float>(p.ScaleWidth());
  const float width = static_cast<float>(p.TextWidth(widthOf.isEmpty() ? text : widthOf));
  // Half of the space left beside the text: on a page 12,000 wide, a text 4,000 wide starts at
  // 4,000.
  const double x = (pageWidth - width) / 2.0f;
  p.CurrentX = x;
  p.PrintLine(text);
  return x;
}

void PrintRightAligned(const QString& text, int rightEdgeTwips, bool lineEnd) {
  PrintCanvas& p = Printer();
  // The text's width is taken from the right edge, so a text 1,500 twips wide ending at 9,000
  // starts at 7,500.
  p.CurrentX = rightEdgeTwips - p.TextWidth(text);
  if (lineEnd)
    p.PrintLine(text);
  else
    p.Print(text);
}

bool NeedsNewPage(const QString& cellText) {
  return !RoomFor(Printer().TextHeight(cellText));
}

void PrintRule() {
  PrintCanvas& p = Printer();
  p.CurrentY += 100;
  const quint32 ink = p.ForeColor;
  p.ForeColor = 0;
  p.Line(720, p.CurrentY, 13680, p.CurrentY);
  p.ForeColor = ink;
}

namespace {

// Where a printed line stands across the page, and its bottom.
struct Span {
  double left, right, bottom;
};

// PrintCentred, telling where the text went.
Span PrintCentredSpan(const QString& text, const QString& widthOf = QString()) {
  PrintCanvas& p = Printer();
  // The y is taken before printing, because PrintCentred ends the line and moves CurrentY down;
  // the bottom is that y plus the text's height.
  const double y = p.CurrentY;
  const double left = PrintCentred(text, widthOf);
  return {left, left + p.TextWidth(text), y + p.TextHeight(text)};
}

}  // namespace

void PrintPageHeader(const QString& title, const QDate& start, const QDate& end, float letterheadX,
                     float letterheadY, const std::vector<Heading>& headings) {
  PrintCanvas& p = Printer();
  p.PrintLine();
  SetPrintFont(14, true, false);
  const Span titleLine = PrintCentredSpan(title);
  SetPrintFont(8, true, false);
  // The range line is centred by the width of a fixed sample text, so its x stays the same
  // whatever dates are printed.
  const Span rangeLine = PrintCentredSpan(QStringLiteral("from ") + RegionalText::FormatShortDate(start) +
                                              QStringLiteral(" to ") + RegionalText::FormatShortDate(end),
                                          QStringLiteral("from 2/11/2003 to 2/33/2003"));

  // The letterhead ends before today's date beside it. A business name long
  // enough to reach the centred lines above starts under them.
  const double dateX = PrintCells::Inches(7);
  const double nameX = PrintCells::Inches(letterheadX);
  SetPrintFont(12, true, false);
  // The name's right end is measured in 12-point bold, using the text CellText gives for the span
  // from nameX to dateX.
  const double nameRight = nameX + p.TextWidth(PrintCells::CellText(LiveSettings().BusinessName, nameX, dateX));
  double top = PrintCells::Inches(letterheadY);
  // A line and the name overlap when their spans cross. A title from 4,000 to 8,000 and a name
  // from 1,440 to 5,000 cross, so the letterhead starts at the title's bottom if that is lower.
  for (const Span& line : {titleLine, rangeLine})
    if (line.left < nameRight && nameX < line.right) top = std::max(top, line.bottom);
  SetPrintFont(8, false, false);
  p.CurrentY = top;
  OMPrint::PrintBusinessHeader(letterheadX, 0, 12, dateX);
  SetPrintPosition(7, 0.5f);
  p.PrintLine(RegionalText::FormatShortDate(Clock::Today()));
  SetPrintFont(10, true, false);
  // Only the last heading ends the line, so every heading shares one line at 2 inches.
  for (size_t i = 0; i < headings.size(); ++i) {
    SetPrintPosition(headings[i].x, 2);
    if (i + 1 == headings.size())
      p.PrintLine(headings[i].text);
    else
      p.Print(headings[i].text);
  }
  PrintRule();
  SetPrintPosition(1, 2.5f);
}

}  // namespace ReportPrinting
