/*
 * Prints the inventory either as one landscape report with seven figure columns or as portrait
 * tally sheets, one document per location. PrintInventory chooses the form by comparing the title
 * with kReportTitle. PrintInventoryHeader draws the letterhead, title, location, date and the
 * column headings of that form. PrintBody then lays out the rows through a cell builder for that
 * form, and prints the header again on each new page.
 */
#include "masterdata/InventoryReport.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/PrintCanvas.h"

namespace InventoryReport {
namespace {

using PrinterRoutines::SetPrintFont;
using PrinterRoutines::SetPrintPosition;

constexpr double kTwipsPerInch = 1440.0;
// Right edges of the report's columns 2 to 8 (twips), and the x of their headings.
constexpr double kReportEdges[7] = {5760, 7200, 8496, 10080, 11664, 12960, 14400};
// Each heading starts a quarter to half an inch left of its column's right edge: Unit Cost begins
// at 3.5 in while its figures end at 5760 twips (4.0 in), and When At begins at 9.75 in with
// figures ending at 10.0 in.
constexpr float kReportHeadings[7] = {3.5f, 4.5f, 5.5f, 6.5f, 7.75f, 8.5f, 9.75f};
// The blank counting line starts at 4.0 in, under the On-Hand Count heading.
constexpr double kTallyLineX = 5760;
// Reorder figures end at 6.5 in, to the right of the Reorder When At heading at 6.0 in.
constexpr double kTallyReorderEdge = 9360;
// The portrait tally sheet's date ends here: at the report's 9.0 in it would fall off the page.
constexpr double kTallyDateEdge = 7.5 * kTwipsPerInch;

// Any title other than kReportTitle prints as tally sheets.
bool IsReport(const QString& title) { return title == kReportTitle; }

void PrintRightAligned(PrintCanvas& p, double edge, const QString& text, bool lineEnd) {
  // The start is found by taking the text's width in the current font, so the font must be set
  // before this call.
  p.CurrentX = edge - p.TextWidth(text);
  if (lineEnd) p.PrintLine(text);
  else p.Print(text);
}

// The rows with an empty line after every fifth, a new page (header again,
// count restarted) when five more lines would not fit. The description at
// 1.0 in ends before the row's next column.
void PrintBody(const QString& title, const QString& location, const Rows& rows,
               const std::function<std::vector<PrintCells::Cell>(const QStringList&)>& cellsOf) {
  PrintCanvas& p = Printer();
  p.PrintLine();
  int counter = 0;
  for (const QStringList& row : rows) {
    // The room check comes before each row, so a page breaks while five lines are still free; the
    // count restarts, so the first group on the new page again has five rows.
    if (!PrinterRoutines::RoomFor(5 * p.TextHeight(row.value(0)))) {
      p.NewPage();
      PrintInventoryHeader(title, location);
      counter = 0;
    }
    // row.value gives an empty string for a missing column, so a short row prints blanks rather
    // than failing.
    std::vector<PrintCells::Cell> cells{PrintCells::Cell::Text(PrintCells::Inches(1.0f), row.value(0))};
    for (PrintCells::Cell& cell : cellsOf(row)) cells.push_back(std::move(cell));
    PrintCells::PrintRow(cells, p.ScaleWidth());
    // Rows 1 to 5 are followed by a blank line, then rows 6 to 10, and so on.
    if (++counter == 5) {
      counter = 0;
      p.PrintLine();
    }
  }
}

}  // namespace

void PrintInventory(const QString& title, const Rows& rows, const QStringList& locations) {
  const QString jobTitle = PrinterRoutines::TitleOn(title, Clock::Today());
  const auto outcome = PrinterRoutines::RunPrintJob(jobTitle, true, [&](PrintCanvas& p) {
    if (IsReport(title)) {
      // The report is printed once, landscape, with no location under the title.
      PrinterRoutines::SetupPrinter(QStringLiteral("Landscape"), 2);
      PrintInventoryHeader(title, QString());
      PrintInventoryReportBody(title, QString(), rows);
      return;
    }
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), 2);
    for (const QString& location : locations) {
      // Empty location names are skipped; for two locations the same rows print twice, each set
      // under its own location.
      if (location.isEmpty()) continue;
      PrintInventoryHeader(title, location);
      PrintTallySheetBody(title, location, rows);
      p.EndDoc();  // each location is a document of its own
    }
  });
  if (outcome == PrinterRoutines::PrintOutcome::Cancelled) MsgBox(QStringLiteral("The Inventory will not be Printed"));
}

void PrintInventoryHeader(const QString& title, const QString& location) {
  PrintCanvas& p = Printer();
  const QString date = QStringLiteral("Date ") + RegionalText::FormatShortDate(Clock::Today());
  // The letterhead when the business's data is there to print.
  if (BasicDiskRoutines::LookUp(QStringLiteral("/MyBusinessData.txt")) == BasicDiskRoutines::Presence::File) {
    // The tally sheet's date stands on the letterhead's first line.
    double limit = 0;
    // Only the tally sheet limits the letterhead, so it stops before the date; the report passes
    // 0.
    if (!IsReport(title)) {
      SetPrintFont(10, false, false);
      // A date 1.0 in wide gives a limit of 10800 - 1440 = 9360 twips.
      limit = kTallyDateEdge - p.TextWidth(date);
    }
    OMPrint::PrintBusinessHeader(1.0f, 0.65f, 10, limit);
  }
  const double x = (p.ScaleWidth() - p.TextWidth(title)) / 2;
  SetPrintFont(12, true, true);
  p.CurrentY = 0.4 * kTwipsPerInch;
  p.CurrentX = x;
  p.Print(title);
  if (!location.isEmpty()) {
    SetPrintPosition(5.75f, 0.4f);
    // The location cell is cut at the page's right edge.
    PrintCells::PrintCell(QStringLiteral("Location: ") + location, p.ScaleWidth(), false);
  }
  SetPrintFont(10, false, false);
  if (IsReport(title)) {
    SetPrintPosition(9.0f, 0.4f);
    p.PrintLine(date);
  } else {
    p.CurrentY = 0.65 * kTwipsPerInch;
    // Right-aligned, the date ends at 7.5 in whatever its length.
    PrintRightAligned(p, kTallyDateEdge, date, true);
  }
  if (IsReport(title)) PrintReportColumnHeadings();
  else PrintTallyColumnHeadings();
}

void PrintReportColumnHeadings() {
  PrintCanvas& p = Printer();
  SetPrintFont(10, true, false);
  SetPrintPosition(1.0f, 2.0f);
  p.Print(QStringLiteral("Description"));
  const char* const names[7] = {"Unit Cost", "Sell Price", "On-Hand", "Disc Price", "Disc Qty", "Reorder Qty",
                                 "When At"};
  // The last heading ends the line, and the empty line after it leaves a gap before the first row.
  for (int i = 0; i < 7; ++i) {
    SetPrintPosition(kReportHeadings[i], 0);
    if (i < 6) p.Print(QLatin1String(names[i]));
    else p.PrintLine(QLatin1String(names[i]));
  }
  p.PrintLine();
}

void PrintTallyColumnHeadings() {
  PrintCanvas& p = Printer();
  SetPrintFont(10, true, false);
  SetPrintPosition(1.0f, 2.0f);
  p.Print(QStringLiteral("Description"));
  SetPrintPosition(4.0f, 0);
  p.Print(QStringLiteral("On-Hand Count"));
  SetPrintPosition(6.0f, 0);
  p.PrintLine(QStringLiteral("Reorder When At"));
  p.PrintLine();
}

void PrintInventoryReportBody(const QString& title, const QString& location, const Rows& rows) {
  PrintBody(title, location, rows, [](const QStringList& row) {
    std::vector<PrintCells::Cell> cells;
    // Row columns 2 to 8 map to kReportEdges[0] to [6]: column 4 prints under On-Hand, ending at
    // 8496 twips with its heading at 5.5 in; row column 1 is never printed.
    for (int c = 2; c <= 8; ++c)
      cells.push_back(PrintCells::Cell::Figure(kReportEdges[c - 2], row.value(c),
                                               PrintCells::Inches(kReportHeadings[c - 2])));
    return cells;
  });
}

void PrintTallySheetBody(const QString& title, const QString& location, const Rows& rows) {
  PrintBody(title, location, rows, [](const QStringList& row) {
    // Each tally row holds the description, a blank line to write the count on, and the reorder
    // level from row column 8.
    return std::vector<PrintCells::Cell>{PrintCells::Cell::Whole(kTallyLineX, QStringLiteral("_______________")),
                                         PrintCells::Cell::Figure(kTallyReorderEdge, row.value(8))};
  });
}

}  // namespace InventoryReport
