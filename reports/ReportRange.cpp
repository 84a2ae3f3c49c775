/*
 * Computes the preset ranges from the first day of today's month, letting QDate handle month
 * lengths.
 */
#include "reports/ReportRange.h"

namespace ReportRange {

Range PresetRange(int preset, const QDate& today) {
  const QDate firstOfMonth(today.year(), today.month(), 1);
  switch (preset) {
    case LastMonth:
      // For a today in March, last month runs from the first of February to the day before the
      // first of March, whatever February's length.
      return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case MonthToDate:
      return {firstOfMonth, today};
    case YearToDate:
      return {QDate(today.year(), 1, 1), today};
    // Eternity, and any other unknown preset number, runs from a fixed start date to today.
    default:
      return {QDate(2000, 1, 1), today};
  }
}

}  // namespace ReportRange
