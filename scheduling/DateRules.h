#pragma once

#include <QDate>

// The date rules that keep a delivery off days outside the work week and off
// the business's holidays. Weekdays count Sunday = 1 to Saturday = 7.
namespace ProgramUniqueRoutines {

int Weekday(const QDate& date);

// b moved onto the weekday of a, within b's own Sunday-to-Saturday week.
QDate AlignToWeekday(const QDate& a, const QDate& b);

// d moved off the days outside the work week (WorkDays); the moved date is
// also left in d.
QDate NextWorkDay(QDate& d);

// d moved past every holiday of Holidays.txt it falls on, telling the
// operator of each, and off the days outside the work week; a day reached
// that way is checked again until the date stops moving. The moved date is
// also left in d. A holiday list that cannot be read now (not a missing one,
// which holds no holidays) moves d off the days outside the work week only,
// and the operator is told that the date was not checked.
QDate CheckHoliday(QDate& d);

// The same for a date that is written with a delivery: false, with d moved
// off the days outside the work week only and nothing said, when the holiday
// list cannot be read now. The caller then writes no delivery on d.
bool CheckHolidayKnown(QDate& d);

// While one of these lives, the holiday list is read once and then held: for
// a run of many date moves during which nothing can change the list (the
// start-up handling of past deliveries).
class HolidayListHeld {
 public:
  HolidayListHeld();
  ~HolidayListHeld();
  HolidayListHeld(const HolidayListHeld&) = delete;
  HolidayListHeld& operator=(const HolidayListHeld&) = delete;
};

}  // namespace ProgramUniqueRoutines
