/*
 * Builds the ordered list of scheduled deliveries for a date range and, optionally, one vehicle.
 * Fill parses each delivery's date, keeps the ones Fits accepts, turns each into a row with
 * numeric date and time keys, and sorts the rows with RowLess. Update later takes out one
 * delivery's row by its file stem and, if the new version still fits the stored filter, puts it
 * back at its sorted place, so the listing stays in order without a refill. Cell gives the text of
 * each of the ten columns.
 */
#include "scheduling/WeeklySchedule.h"

#include "core/values/RegionalText.h"
#include "scheduling/DeliveryDates.h"

#include <algorithm>

namespace WeeklySchedule {

bool Fits(const Filter& filter, const QDate& date, const QString& vehicle) {
  // A date that does not parse is invalid and is never listed.
  if (!date.isValid() || date < filter.start || date > filter.end) return false;
  return !filter.byVehicle || vehicle == filter.vehicle;
}

QString DateKey(const QDate& date) {
  return QStringLiteral("%1%2").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
}

QString TimeKey(const QString& time) {
  // The hour is the first two characters and the minutes are characters 3 and 4, so the separator
  // at index 2 is skipped whatever it is.
  return DeliverySlipRoutines::HourSortKey(QStringView(time).left(2)) + time.mid(3, 2);
}

QString FrequencyText(const ScheduledDelivery& delivery) {
  if (delivery.Recurring == u"False") return QStringLiteral("One Time");
  return DeliverySlipRoutines::FrequencyName(delivery.Frequency);
}

namespace {
// A key compared as a number: text that is no whole number counts as 0.
qint64 KeyNumber(const QString& key) {
  bool ok = false;
  const qint64 n = key.toLongLong(&ok);
  return ok ? n : 0;
}
}  // namespace

Row MakeRow(const ScheduledDelivery& delivery, const QDate& date) {
  Row row;
  row.delivery = delivery;
  row.date = date;
  // The same order as DateKey, but as a number: 5 January 2027 gives 2027 * 1000 + 5 = 2027005.
  row.dateKey = static_cast<qint64>(date.year()) * 1000 + date.dayOfYear();
  // A time whose key is not a whole number sorts as 0, ahead of every time with a positive key.
  row.timeKey = KeyNumber(TimeKey(delivery.Time));
  return row;
}

QString Cell(const Row& row, int col) {
  const ScheduledDelivery& d = row.delivery;
  switch (col) {
    case 0: return d.SlipNo;
    case 1: return d.AccountNo;
    case 2: return d.AccountName;
    case 3: return RegionalText::FormatShortDate(row.date);
    case 4: return d.Time;
    case 5: return d.Vehicle;
    case 6: return FrequencyText(d);
    case 7: return DateKey(row.date);
    case 8: return TimeKey(d.Time);
    case 9: return d.FileStem;
    default: return QString();
  }
}

bool RowLess(const Row& a, const Row& b) {
  if (a.dateKey != b.dateKey) return a.dateKey < b.dateKey;
  if (a.timeKey != b.timeKey) return a.timeKey < b.timeKey;
  // Only the file stems break ties, so rows with equal keys do not take their order from the
  // table.
  return DeliverySlipRoutines::SlipLess(a.delivery.FileStem, b.delivery.FileStem);
}

void Listing::Fill(const std::vector<ScheduledDelivery>& table, const Filter& filter) {
  filter_ = filter;
  rows_.clear();
  for (const ScheduledDelivery& e : table) {
    // The vehicle test first: it is cheaper than reading the date.
    if (filter.byVehicle && e.Vehicle != filter.vehicle) continue;
    const QDate date = RegionalText::ParseDate(e.Date);
    if (!Fits(filter, date, e.Vehicle)) continue;
    rows_.push_back(MakeRow(e, date));
  }
  std::sort(rows_.begin(), rows_.end(), RowLess);
}

void Listing::Clear() { rows_.clear(); }

int Listing::Find(const QString& stem, int hint) const {
  // The hint is checked first, so an index the caller still holds costs one comparison. Otherwise
  // a linear scan returns the first row with that stem.
  if (hint >= 0 && hint < size() && rows_[hint].delivery.FileStem == stem) return hint;
  for (int i = 0; i < size(); ++i)
    if (rows_[i].delivery.FileStem == stem) return i;
  return -1;
}

void Listing::Update(const QString& stem, const std::optional<ScheduledDelivery>& now, int hint) {
  const int at = Find(stem, hint);
  // The old row is always removed; an empty `now` means the delivery is gone, and nothing comes
  // back.
  if (at >= 0) rows_.erase(rows_.begin() + at);
  if (!now) return;
  const QDate date = RegionalText::ParseDate(now->Date);
  if (!Fits(filter_, date, now->Vehicle)) return;
  Row row = MakeRow(*now, date);
  // upper_bound puts the row after any rows that compare equal to it, so the vector stays sorted
  // without a full sort.
  rows_.insert(std::upper_bound(rows_.begin(), rows_.end(), row, RowLess), std::move(row));
}

}  // namespace WeeklySchedule
