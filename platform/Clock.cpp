#include "platform/Clock.h"

namespace {
QDate fixedToday;  // invalid while the system clock is in use
}

namespace Clock {

QDate Today() {
  return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void SetToday(const QDate& date) { fixedToday = date; }

void UseSystemClock() { fixedToday = QDate(); }

}  // namespace Clock
