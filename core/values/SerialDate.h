#pragma once

#include <QDate>

// Dates as the data files store them: a count of days since 30 December 1899,
// the fraction being the time of day.
namespace SerialDate {

double FromDate(const QDate& date);  // an invalid date gives 0 (30 December 1899)

// The day of a stored value, the time of day dropped. Values that are not a
// number or lie outside the years 100 to 9999 give an invalid date.
QDate ToDate(double serial);

}  // namespace SerialDate
