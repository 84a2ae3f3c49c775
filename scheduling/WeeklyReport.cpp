#include "scheduling/WeeklyReport.h"

#include "core/printing/PrintCells.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/PrintCanvas.h"

#include <algorithm>
#include <vector>

namespace WeeklyReport {

using namespace PrinterRoutines;

namespace {
constexpr float kRowsLeft = 1.0f;
constexpr float kRowsTop = 1.75f;
constexpr float kHeadingsTop = 1.6f;
constexpr float kRangeX = 4.0f;       // the range captions, beside the letterhead
constexpr double kRowGap = 72;        // twips above each row
constexpr double kBottomRoom = 1080;  // a row needs this much below it on the page
constexpr float kRowColumns[6] = {1.1f, 2.2f, 3.75f, 5.6f, 6.9f, 8.1f};
// The slip number and the date are printed whole; the account number, name,
// time and vehicle end before the next column.
constexpr bool kWholeColumn[6] = {true, false, false, true, false, false};
}  // namespace

PrintOutcome PrintWeeklySchedule(const Report& report) {
  const QString title = TitleOn(QStringLiteral("Scheduled Deliveries"), report.start) + QStringLiteral(" to ") +
                        report.end.toString(Qt::ISODate);
  return RunPrintJob(title, false, [&report](PrintCanvas&) {
    SetupPrinter(QStringLiteral("Landscape"), LiveSettings().ckColor);
    PrintWeeklyHeader(report, kTitle);
    PrintWeeklyRows(report, kContinuationTitle);
  });
}

void PrintWeeklyHeader(const Report& report, const QString& title) {
  PrintCanvas& p = Printer();
  // Heading ink, kept for the whole report.
  SetPrintColor(true);
  SetPrintFont(14, true, true);
  p.CurrentX = (p.ScaleWidth() - p.TextWidth(title)) / 2;
  p.PrintLine(title);

  SetPrintFont(14, true, false);
  SetPrintPosition(7.0f, 0.5f);
  p.PrintLine(QStringLiteral("Report Date ") + RegionalText::FormatShortDate(Clock::Today()));

  // The range captions and dates stand beside the letterhead's first lines: a
  // line too long for the room left of them goes on to a second line, whole.
  SetPrintFont(10, false, false);
  const double rangeLeft = PrintCells::Inches(kRangeX);
  const QRectF range(rangeLeft, PrintCells::Inches(0.5f), p.ScaleWidth() - rangeLeft, 2 * p.TextHeight());
  OMPrint::PrintBusinessHeader(1.0f, 0.5f, 12, 0, range);
  // A letterhead of many lines pushes the headings, and the rows with them,
  // down under its last line.
  const double shift = std::max(0.0, p.CurrentY - PrintCells::Inches(kHeadingsTop));

  SetPrintPosition(kRangeX, 0.5f);
  p.PrintLine(QStringLiteral("Starting Date "));
  SetPrintPosition(kRangeX, 0);
  p.PrintLine(QStringLiteral("Ending Date "));

  SetPrintFont(10, true, false);
  SetPrintPosition(5.25f, 0.5f);
  p.PrintLine(RegionalText::FormatShortDate(report.start));
  SetPrintPosition(5.25f, 0);
  p.PrintLine(RegionalText::FormatShortDate(report.end));

  PrintWeeklyColumnHeadings(PrintCells::Inches(kHeadingsTop) + shift);
  SetPrintPosition(kRowsLeft, 0);
  p.CurrentY = PrintCells::Inches(kRowsTop) + shift;
}

void PrintWeeklyColumnHeadings(double y) {
  PrintCanvas& p = Printer();
  SetPrintFont(10, true, true);
  p.CurrentY = y;
  SetPrintPosition(1.0f, 0);
  p.Print(QStringLiteral("Delivery No."));
  SetPrintPosition(2.2f, 0);
  p.Print(QStringLiteral("Account No"));
  SetPrintPosition(3.75f, 0);
  p.Print(QStringLiteral("Account Name"));
  SetPrintPosition(5.5f, 0);
  p.Print(QStringLiteral("Delivery Date"));
  SetPrintPosition(6.7f, 0);
  p.Print(QStringLiteral("Time Scheduled"));
  SetPrintPosition(8.2f, 0);
  p.PrintLine(QStringLiteral("Vehicle"));
  SetPrintFont(10, false, false);
}

void PrintWeeklyRows(const Report& report, const QString& title) {
  PrintCanvas& p = Printer();
  int counter = 0;
  for (int r = 1; r <= report.rows; ++r) {
    if (!RoomFor(kBottomRoom)) {
      NewWeeklyPage(report, title);
      counter = 0;
    }
    p.CurrentY += kRowGap;
    std::vector<PrintCells::Cell> cells;
    for (int c = 0; c < 6; ++c) {
      const double x = PrintCells::Inches(kRowColumns[c]);
      cells.push_back(kWholeColumn[c] ? PrintCells::Cell::Whole(x, report.cell(r, c))
                                      : PrintCells::Cell::Text(x, report.cell(r, c)));
    }
    PrintCells::PrintRow(cells, p.ScaleWidth());
    if (++counter == 5) {
      counter = 0;
      p.PrintLine();
    }
  }
}

void NewWeeklyPage(const Report& report, const QString& title) {
  Printer().NewPage();
  PrintWeeklyHeader(report, title);
}

}  // namespace WeeklyReport
