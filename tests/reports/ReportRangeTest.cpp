/*
 * Checks that PresetRange turns a preset and a today date into whole start and end dates, and that
 * InRange treats both ends as inside while rejecting an invalid date.
 */
#include "reports/ReportRange.h"

#include <gtest/gtest.h>

using namespace ReportRange;

namespace {

TEST(ReportRangeTest, PresetsAreWholeDates) {
  struct Case {
    int preset;
    QDate today, start, end;
  };
  // A today of 31 March 2024 still yields all of February, ending on the leap day 29, and January
  // 2026 reaches back to December 2025.
  const Case cases[] = {
      {LastMonth, {2024, 3, 15}, {2024, 2, 1}, {2024, 2, 29}},
      {LastMonth, {2024, 3, 31}, {2024, 2, 1}, {2024, 2, 29}},
      {LastMonth, {2026, 1, 10}, {2025, 12, 1}, {2025, 12, 31}},
      {LastMonth, {2026, 5, 31}, {2026, 4, 1}, {2026, 4, 30}},
      {MonthToDate, {2026, 4, 1}, {2026, 4, 1}, {2026, 4, 1}},
      {MonthToDate, {2026, 12, 14}, {2026, 12, 1}, {2026, 12, 14}},
      {YearToDate, {2026, 12, 14}, {2026, 1, 1}, {2026, 12, 14}},
      {Eternity, {2026, 12, 14}, {2000, 1, 1}, {2026, 12, 14}},
  };
  for (const Case& c : cases) {
    const Range r = PresetRange(c.preset, c.today);
    // The preset number and today's date are streamed so a failure names its case.
    EXPECT_EQ(r.start, c.start) << c.preset << " " << c.today.toString().toStdString();
    EXPECT_EQ(r.end, c.end) << c.preset << " " << c.today.toString().toStdString();
  }
}

TEST(ReportRangeTest, BothEndsBelongAndAnUnreadableDateNever) {
  const QDate start(2026, 12, 1), end(2026, 12, 14);
  EXPECT_TRUE(InRange(start, start, end));
  EXPECT_TRUE(InRange(end, start, end));
  EXPECT_FALSE(InRange(QDate(2026, 11, 30), start, end));
  EXPECT_FALSE(InRange(QDate(2026, 12, 15), start, end));
  // A default QDate is invalid and never falls in any range.
  EXPECT_FALSE(InRange(QDate(), start, end));
}

}  // namespace
