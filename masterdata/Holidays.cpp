#include "masterdata/Holidays.h"

#include "core/files/BasicDiskRoutines.h"

namespace Holidays {

QList<QDate> ReadHolidays() {
  QList<QDate> dates;
  if (!BasicDiskRoutines::FileExists(kHolidaysFile)) return dates;
  TextInputFile in = BasicDiskRoutines::OpenForInput(kHolidaysFile);
  while (!in.atEnd()) {
    QDate date;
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
