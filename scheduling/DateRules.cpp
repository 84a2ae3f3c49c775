#include "scheduling/DateRules.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/values/RegionalText.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QSet>

namespace {

const QString kHolidays = QStringLiteral("/Holidays.txt");

// The holiday list, parsed again only when the file's bytes change: a scan
// that moves thousands of deliveries reads the small file each time but
// parses it once.
int heldLists = 0;       // HolidayListHeld objects alive
bool heldListRead = false;  // the list was read while they live

const QSet<QDate>& Holidays() {
  static QSet<QDate> dates;
  static QByteArray parsed;
  static bool cached = false;
  if (heldLists > 0 && heldListRead) return dates;
  heldListRead = heldLists > 0;
  QByteArray bytes;
  if (BasicDiskRoutines::FileExists(kHolidays)) {
    QFile f(AppFolder::Resolve(kHolidays).value_or(QString()));
    // A list of holidays is a few hundred bytes: one past the data-file
    // limit is refused, never loaded, and the dates go unchecked.
    constexpr qint64 limit = TextLimits::kDataFile;
    if (f.open(QIODevice::ReadOnly)) {
      if (f.size() <= limit) bytes = f.read(limit + 1);
      if (f.size() > limit || bytes.size() > limit) {
        bytes.clear();
        ProgramLog::FileSkipped(f.fileName(),
                                QStringLiteral("it is larger than %1 bytes, more than such a file can hold").arg(limit));
      }
    }
  }
  if (cached && bytes == parsed) return dates;
  dates.clear();
  TextReader in(bytes);
  while (!in.atEnd()) {
    QDate d;
    if (in.input(d)) dates.insert(d);  // an unreadable line is skipped
  }
  parsed = bytes;
  cached = true;
  return dates;
}

}  // namespace

namespace ProgramUniqueRoutines {

int Weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QDate AlignToWeekday(const QDate& a, const QDate& b) { return b.addDays(Weekday(a) - Weekday(b)); }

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
    if (NextWorkDay(d) == before || !holidays.contains(d)) return d;
  }
}

HolidayListHeld::HolidayListHeld() { ++heldLists; }

HolidayListHeld::~HolidayListHeld() {
  if (--heldLists == 0) heldListRead = false;
}

}  // namespace ProgramUniqueRoutines
