#pragma once

#include <QDate>

// The one clock the program asks for "today". Tests fix it to a date of their own.
namespace Clock {

QDate Today();

// Fixes "today" to the given date until UseSystemClock() is called.
void SetToday(const QDate& date);
void UseSystemClock();

}  // namespace Clock
