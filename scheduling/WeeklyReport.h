#pragma once

#include "core/printing/PrinterRoutines.h"

#include <QDate>
#include <QString>
#include <functional>

// The printed report of the scheduled deliveries of a date range: landscape,
// one line per listed delivery in the order listed, under a header with the
// title, the report date, the letterhead and the range.
namespace WeeklyReport {

struct Report {
  QDate start;
  QDate end;
  int rows = 0;
  // The text of row r (from 1) in column c (0 slip, 1 account number, 2
  // account name, 3 date, 4 time, 5 vehicle).
  std::function<QString(int row, int col)> cell;
};

inline const QString kTitle = QStringLiteral("Scheduled Deliveries by Date Range");
// The pages after the first have always carried this spelling; it stays as
// the operators know it.
inline const QString kContinuationTitle = QStringLiteral("Scheduled Delveries by Date Range");

// The whole report as one document, without a printer dialog; a failure is
// shown as a print error and the program goes on.
PrinterRoutines::PrintOutcome PrintWeeklySchedule(const Report& report);

// The page header: title, report date, letterhead, range and column headings.
// Leaves the position where the rows begin: (1.0 in, 1.75 in), or as much
// lower as a long letterhead pushed the column headings below their 1.6 in.
void PrintWeeklyHeader(const Report& report, const QString& title);
void PrintWeeklyColumnHeadings(double y);
// One line per row from the position the header left, a new page (with
// `title`) when the page is nearly full, an empty line after every fifth row
// of a page. Free texts end before the next column.
void PrintWeeklyRows(const Report& report, const QString& title);
void NewWeeklyPage(const Report& report, const QString& title);

}  // namespace WeeklyReport
