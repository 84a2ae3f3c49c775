/*
 * Date rules for scheduling: weekday numbers counted from Sunday, moving a date off non-working
 * days by the WorkDays setting, and stepping past holidays listed in Holidays.txt. CheckHoliday
 * reads the list through a cache and alternates holiday skipping with NextWorkDay until the date
 * settles.
 */
#include "DateRules.h"

#include "AppFolder.h"
#include "BasicDiskRoutines.h"
#include "OmbrelDeliveryMasterModule.h"
#include "RegionalText.h"

#include <MessageService.h>

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kHolidays = QStringLiteral("/Holidays.txt");

// The holiday list, read again only when the file changes: a scan that moves
// thousands of deliveries reads it once, not once per delivery.
const QSet<QDate>& Holidays() {
  static QSet<QDate> dates;
  static QString cachedPath;
  // Set to -1 when the file is missing, so the list loads again once the file returns, even under
  // the same path.
  static qint64 cachedSize = -1;
  static QDateTime cachedTime;
  if (!BasicDiskRoutines::FileExists(kHolidays)) {
    dates.clear();
    cachedSize = -1;
    return dates;
  }
  const QString path = AppFolder::Resolve(kHolidays).value_or(QString());
  const QFileInfo info(path);
  if (path == cachedPath && info.size() == cachedSize && info.lastModified() == cachedTime) return dates;
  dates.clear();
  TextInputFile in = BasicDiskRoutines::OpenForInput(kHolidays);
  while (!in.atEnd()) {
    QDate d;
    if (in.input(d)) dates.insert(d);  // an unreadable line is skipped
  }
  cachedPath = path;
  cachedSize = info.size();
  cachedTime = info.lastModified();
  return dates;
}

}  // namespace

namespace ProgramUniqueRoutines {

// Qt counts Monday 1 to Sunday 7; this gives Sunday 1, Monday 2, Saturday 7.
int Weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

// Moves b to a's weekday within b's Sunday-first week: a Wednesday (4) and b a Friday (6) gives b
// minus two days.
QDate AlignToWeekday(const QDate& a, const QDate& b) { return b.addDays(Weekday(a) - Weekday(b)); }

// Changes d in place and returns it: with 5 a Saturday and a Sunday both go to Monday; 61 moves
// only a Sunday, 62 only a Saturday; any other value leaves d alone.
QDate NextWorkDay(QDate& d) {
  const int w = Weekday(d);
  switch (OmbrelDeliveryMasterModule::WorkDays) {
    case 5:
      if (w == 7) d = d.addDays(2);
      else if (w == 1) d = d.addDays(1);
      break;
    case 61:
      if (w == 1) d = d.addDays(1);
      break;
    case 62:
      if (w == 7) d = d.addDays(1);
      break;
    default:
      break;
  }
  return d;
}

QDate CheckHoliday(QDate& d) {
  const QSet<QDate>& holidays = Holidays();
  for (;;) {
    while (holidays.contains(d)) {
      MsgBox(RegionalText::FormatShortDate(d) + QStringLiteral(" is  a Scheduled Holiday") + u'\n' +
             QStringLiteral("A day will be added, then re-checked"));
      d = d.addDays(1);
    }
    const QDate before = d;
    // Done when no work-day move happened or the moved date is no holiday; otherwise the loop
    // skips again: with 5, a Friday holiday goes to Saturday, then Monday, and a holiday Monday
    // then goes on to Tuesday.
    if (NextWorkDay(d) == before || !holidays.contains(d)) return d;
  }
}

}  // namespace ProgramUniqueRoutines
