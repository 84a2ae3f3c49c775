/*
 * Reads, writes and deletes the holidays file through BasicDiskRoutines, keeping a missing file
 * apart from one that cannot be read now.
 */
#include "masterdata/Holidays.h"

#include "core/files/BasicDiskRoutines.h"

namespace Holidays {

std::optional<QList<QDate>> ReadHolidays() {
  QList<QDate> dates;
  // Missing returns an empty list at once; Unknown returns nullopt, so a failed look-up is never
  // read as no holidays.
  switch (BasicDiskRoutines::LookUp(kHolidaysFile)) {
    case BasicDiskRoutines::Presence::Missing:
      return dates;
    case BasicDiskRoutines::Presence::Unknown:
      return std::nullopt;
    case BasicDiskRoutines::Presence::File:
      break;
  }
  TextInputFile in = BasicDiskRoutines::OpenForInput(kHolidaysFile);
  if (!in.isOpen()) return std::nullopt;
  while (!in.atEnd()) {
    QDate date;
    // A line that does not read as a date is dropped, and reading goes on.
    if (in.input(date)) dates.append(date);
  }
  return dates;
}

bool WriteHolidays(const QList<QDate>& dates) {
  return BasicDiskRoutines::SaveTextFile(kHolidaysFile, [&](TextWriter& out) {
    for (const QDate& d : dates) out.writeLine({d});
  });
}

bool DeleteHolidays() { return BasicDiskRoutines::DeleteFileAndBackup(kHolidaysFile); }

}  // namespace Holidays
