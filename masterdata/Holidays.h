#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The business's holidays, "/Holidays.txt": one date a line (#yyyy-mm-dd#),
// in the order the holidays window lists them. The date rules keep every
// delivery off them.
namespace Holidays {

inline const QString kHolidaysFile = QStringLiteral("/Holidays.txt");

// The dates of the file in order, a line that holds no date skipped; none when
// the file is really missing (after LookUp, which may restore the copy);
// nullopt when it cannot be looked at or read whole now, which is never taken
// for an empty list.
std::optional<QList<QDate>> ReadHolidays();

// Rewrites the file with the dates, in one step, then removes its copy under
// "/Backup". No dates give an empty file. False when the file could not be
// replaced: it is then as it was.
bool WriteHolidays(const QList<QDate>& dates);

// Deletes the file and its copy under "/Backup" (the copy first); false when
// the file is still there.
bool DeleteHolidays();

}  // namespace Holidays
