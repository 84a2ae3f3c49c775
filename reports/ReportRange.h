#pragma once

#include <QDate>

// The date range of the report windows: the four presets and the rule that
// decides whether a journal record belongs to the range.
namespace ReportRange {

struct Range {
  QDate start;
  QDate end;
  bool operator==(const Range&) const = default;
};

enum Preset : int { LastMonth = 0, MonthToDate = 1, YearToDate = 2, Eternity = 3 };

// The range a preset gives on `today`, computed as whole dates (the first and
// last day of a month are found from the first day of a month, never by
// setting a day into another month).
Range PresetRange(int preset, const QDate& today);

// Both ends included; a record with no valid date belongs to no range.
inline bool InRange(const QDate& date, const QDate& start, const QDate& end) {
  return date.isValid() && start <= date && date <= end;
}

}  // namespace ReportRange
