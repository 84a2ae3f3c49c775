#include "scheduling/WeeklyReport.h"

#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/PrintCanvas.h"

namespace WeeklyReport {

using namespace PrinterRoutines;

namespace {
constexpr float kRowsLeft = 1.0f;
constexpr float kRowsTop = 1.75f;
constexpr double kRowGap = 72;        // twips above each row
constexpr double kBottomRoom = 1080;  // a row needs this much below it on the page
constexpr float kRowColumns[6] = {1.1f, 2.2f, 3.75f, 5.6f, 6.9f, 8.1f};
}  // namespace

PrintOutcome PrintWeeklySchedule(const Report& report) {
  return RunPrintJob(false, [&report](PrintCanvas&) {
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

  OMPrint::PrintBusinessHeader(1.0f, 0.5f, 12);

  SetPrintPosition(4.0f, 0.5f);
  p.PrintLine(QStringLiteral("Starting Date "));
  SetPrintPosition(4.0f, 0);
  p.PrintLine(QStringLiteral("Ending Date "));

  SetPrintFont(10, true, false);
  SetPrintPosition(5.25f, 0.5f);
  p.PrintLine(RegionalText::FormatShortDate(report.start));
  SetPrintPosition(5.25f, 0);
  p.PrintLine(RegionalText::FormatShortDate(report.end));

  PrintWeeklyColumnHeadings();
}

void PrintWeeklyColumnHeadings() {
  PrintCanvas& p = Printer();
  SetPrintFont(10, true, true);
  SetPrintPosition(1.0f, 1.6f);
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
  SetPrintPosition(kRowsLeft, kRowsTop);
  int counter = 0;
  for (int r = 1; r <= report.rows; ++r) {
    if (p.CurrentY + kBottomRoom >= p.ScaleHeight()) {
      NewWeeklyPage(report, title);
      counter = 0;
    }
    p.CurrentY += kRowGap;
    for (int c = 0; c < 6; ++c) {
      SetPrintPosition(kRowColumns[c], 0);
      if (c < 5)
        p.Print(report.cell(r, c));
      else
        p.PrintLine(report.cell(r, c));
    }
    if (++counter == 5) {
      counter = 0;
      p.PrintLine();
    }
  }
}

void NewWeeklyPage(const Report& report, const QString& title) {
  Printer().NewPage();
  PrintWeeklyHeader(report, title);
  SetPrintPosition(kRowsLeft, kRowsTop);
}

}  // namespace WeeklyReport
