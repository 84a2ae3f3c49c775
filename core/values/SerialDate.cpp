#include "core/values/SerialDate.h"

#include <cmath>

namespace {
const qint64 kEpochJulian = QDate(1899, 12, 30).toJulianDay();
constexpr double kFirst = -657434.0;  // 1 January 100
constexpr double kLast = 2958465.0;   // 31 December 9999
}  // namespace

namespace SerialDate {

double FromDate(const QDate& date) {
  if (!date.isValid()) return 0.0;
  return static_cast<double>(date.toJulianDay() - kEpochJulian);
}

QDate ToDate(double serial) {
  if (!std::isfinite(serial)) return {};
  // Before the epoch the whole part still counts the day and the fraction
  // the time (-1.25 is 29 December 1899, 6 am), so the day is the whole part.
  const double day = std::trunc(serial);
  if (day < kFirst || day > kLast) return {};
  return QDate::fromJulianDay(kEpochJulian + static_cast<qint64>(day));
}

}  // namespace SerialDate
