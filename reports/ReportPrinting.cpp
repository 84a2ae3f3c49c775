#include "reports/ReportPrinting.h"

#include "core/printing/PrinterRoutines.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/PrintCanvas.h"

namespace ReportPrinting {

using namespace PrinterRoutines;

void PrintCentred(const QString& text, const QString& widthOf) {
  PrintCanvas& p = Printer();
  const float pageWidth = static_cast<float>(p.ScaleWidth());
  const float width = static_cast<float>(p.TextWidth(widthOf.isEmpty() ? text : widthOf));
  p.CurrentX = (pageWidth - width) / 2.0f;
  p.PrintLine(text);
}

void PrintRightAligned(const QString& text, int rightEdgeTwips, bool lineEnd) {
  PrintCanvas& p = Printer();
  p.CurrentX = rightEdgeTwips - p.TextWidth(text);
  if (lineEnd)
    p.PrintLine(text);
  else
    p.Print(text);
}

bool NeedsNewPage(const QString& cellText) {
  PrintCanvas& p = Printer();
  return p.CurrentY + p.TextHeight(cellText) >= p.ScaleHeight();
}

void PrintRule() {
  PrintCanvas& p = Printer();
  p.CurrentY += 100;
  const quint32 ink = p.ForeColor;
  p.ForeColor = 0;
  p.Line(720, p.CurrentY, 13680, p.CurrentY);
  p.ForeColor = ink;
}

void PrintPageHeader(const QString& title, const QDate& start, const QDate& end, float letterheadX,
                     float letterheadY, const std::vector<Heading>& headings) {
  PrintCanvas& p = Printer();
  p.PrintLine();
  SetPrintFont(14, true, false);
  PrintCentred(title);
  SetPrintFont(8, true, false);
  PrintCentred(QStringLiteral("from ") + RegionalText::FormatShortDate(start) + QStringLiteral(" to ") +
                   RegionalText::FormatShortDate(end),
               QStringLiteral("from 2/11/2003 to 2/33/2003"));
  SetPrintFont(8, false, false);
  OMPrint::PrintBusinessHeader(letterheadX, letterheadY, 12);
  SetPrintPosition(7, 0.5f);
  p.PrintLine(RegionalText::FormatShortDate(Clock::Today()));
  SetPrintFont(10, true, false);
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
