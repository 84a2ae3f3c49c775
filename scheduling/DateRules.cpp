#include "scheduling/DateRules.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/values/RegionalText.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QSet>
#include <cstring>

namespace {

const QString kHolidays = QStringLiteral("/Holidays.txt");

// The holiday list, parsed again only when the file's bytes change: a scan
// that moves thousands of deliveries reads the small file each time but
// parses it once. nullptr when the file is there but cannot be looked at or
// read now: no list at all, never an empty one.
int heldLists = 0;       // HolidayListHeld objects alive
bool heldListRead = false;  // the list was read while they live

const QSet<QDate>* Holidays() {
  static QSet<QDate> dates;
  static QByteArray parsed;
  static bool cached = false;
  static bool unreadable = false;
  if (heldLists > 0 && heldListRead) return unreadable ? nullptr : &dates;
  heldListRead = heldLists > 0;
  QByteArray bytes;
  unreadable = false;
  switch (BasicDiskRoutines::LookUp(kHolidays)) {
    case BasicDiskRoutines::Presence::Missing:
      break;
    case BasicDiskRoutines::Presence::Unknown:
      unreadable = true;
      break;
    case BasicDiskRoutines::Presence::File: {
      // A list of holidays is a few hundred bytes: one past the data-file
      // limit is refused, never loaded, and the dates go unchecked.
      constexpr qint64 limit = TextLimits::kDataFile;
      const QString path = AppFolder::Resolve(kHolidays).value_or(QString());
      CheckedFiles::WholeFile read = CheckedFiles::ReadWholeFile(path, limit);
      if (read.bytes) {
        bytes = std::move(*read.bytes);
      } else if (read.tooLarge) {
        ProgramLog::FileSkipped(path,
                                QStringLiteral("it is larger than %1 bytes, more than such a file can hold").arg(limit));
      } else if (!read.missing) {
        ProgramLog::Line(QStringLiteral("%1 could not be read (%2); no date is taken to be off the holidays")
                             .arg(kHolidays, QString::fromLocal8Bit(std::strerror(read.error))));
        unreadable = true;
      }
      break;
    }
  }
  if (unreadable) return nullptr;
  if (cached && bytes == parsed) return &dates;
  dates.clear();
  TextReader in(bytes);
  while (!in.atEnd()) {
    QDate d;
    if (in.input(d)) dates.insert(d);  // an unreadable line is skipped
  }
  parsed = bytes;
  cached = true;
  return &dates;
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

bool CheckHolidayKnown(QDate& d) {
  const QSet<QDate>* list = Holidays();
  if (!list) {
    NextWorkDay(d);
    return false;
  }
  const QSet<QDate>& holidays = *list;
  for (;;) {
    while (holidays.contains(d)) {
      MsgBox(RegionalText::FormatShortDate(d) + QStringLiteral(" is  a Scheduled Holiday") + u'\n' +
             QStringLiteral("A day will be added, then re-checked"));
      d = d.addDays(1);
    }
    const QDate before = d;
    if (NextWorkDay(d) == before || !holidays.contains(d)) return true;
  }
}

QDate CheckHoliday(QDate& d) {
  if (!CheckHolidayKnown(d))
    MsgBox(QStringLiteral("Holidays.txt cannot be read now: ") + RegionalText::FormatShortDate(d) +
           QStringLiteral(" could not be checked against the Scheduled Holidays"));
  return d;
}

HolidayListHeld::HolidayListHeld() { ++heldLists; }

HolidayListHeld::~HolidayListHeld() {
  if (--heldLists == 0) heldListRead = false;
}

}  // namespace ProgramUniqueRoutines
