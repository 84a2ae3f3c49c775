#include "scheduling/PrintSchedule.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "scheduling/DeliveryDates.h"

#include <QHash>
#include <algorithm>

using namespace DeliverySlipRoutines;

namespace PrintSchedule {

namespace {

// The dates of the table's date texts. A table of thousands of deliveries
// holds only a few hundred different dates, so each text is read once, not
// once per date or vehicle change.
class DateTexts {
 public:
  // The cache holds for one short date format.
  DateTexts() {
    static QString format;
    const QString now = RegionalText::ShortDateFormat();
    if (now != format) {
      known().clear();
      format = now;
    }
  }
  QDate operator()(const QString& text) const;

 private:
  static QHash<QString, QDate>& known() {
    static QHash<QString, QDate> dates;
    return dates;
  }
};

QDate DateTexts::operator()(const QString& text) const {
  QHash<QString, QDate>& known = DateTexts::known();
  if (const auto it = known.constFind(text); it != known.constEnd()) return *it;
  if (known.size() > 100000) known.clear();
  const QDate date = RegionalText::ParseDate(text);
  known.insert(text, date);
  return date;
}

}  // namespace

QString HeadingFormat() {
  return QStringLiteral(
      "^Select|<Customer                                    |^     Account No|^ Delivery Slip No|^Time          "
      "|^Delivery Charge|^Recurring|^Frequency      |");
}

QString Mark() { return QStringLiteral(" \u00AB"); }

QString TimeKey(const QString& time) { return HourSortKey(QStringView(time).left(2)) + time.mid(3, 2); }

Row MakeRow(const ScheduledDelivery& d) {
  Row row;
  row.stem = d.FileStem;
  row.cells[kCustomerCol] = d.AccountName;
  row.cells[kAccountCol] = d.AccountNo;
  row.cells[kSlipCol] = d.SlipNo;
  row.cells[kTimeCol] = d.Time;
  row.cells[kChargeCol] = Money().toCurrencyText();
  row.cells[kRecurringCol] = d.Recurring;
  row.cells[kFrequencyCol] = FrequencyName(d.Frequency);
  row.cells[kKeyCol] = TimeKey(d.Time);
  row.key = row.cells[kKeyCol].toLongLong(&row.keyIsNumber);
  if (!row.keyIsNumber) row.key = 0;
  return row;
}

std::vector<Row> BuildRows(const std::vector<ScheduledDelivery>& table, const QDate& date, const QString& vehicle,
                           const DeliveryReader& read) {
  std::vector<Row> rows;
  if (!date.isValid()) return rows;
  const DateTexts dateOf;
  for (const ScheduledDelivery& e : table) {
    if (e.Vehicle != vehicle || dateOf(e.Date) != date) continue;
    const std::optional<ScheduledDelivery> now = read(e.FileStem);
    if (!now || now->Vehicle != vehicle || RegionalText::ParseDate(now->Date) != date) continue;
    rows.push_back(MakeRow(*now));
  }
  // The generic order: number keys by value, then the others as text.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.keyIsNumber != b.keyIsNumber) return a.keyIsNumber;
    if (a.keyIsNumber) return a.key < b.key;
    return a.cells[kKeyCol].compare(b.cells[kKeyCol], Qt::CaseInsensitive) < 0;
  });
  return rows;
}

std::vector<Row> BuildRows(const std::vector<ScheduledDelivery>& table, const QDate& date, const QString& vehicle,
                           QStringList& unread) {
  return BuildRows(table, date, vehicle, [&unread](const QString& stem) {
    DeliveryRead read = ReadDeliveryFile(stem);
    if (read.unreadNow) unread << stem;
    return std::move(read.entry);
  });
}

std::optional<SlipAddresses> ReadSlipAddresses(const QString& stem) {
  if (!IsSlipNumber(stem)) return std::nullopt;
  const auto path = AppFolder::Resolve(DeliveryFileName(stem));
  // One that cannot be looked at now is told as unreadable by the caller.
  if (!path || BasicDiskRoutines::LookUp(DeliveryFileName(stem)) != BasicDiskRoutines::Presence::File)
    return std::nullopt;
  TextLineStream in(*path, kDeliveryFileLimit, kDeliveryLineLimit);
  if (!in.isOpen()) {
    if (in.tooLarge()) ProgramLog::FileSkipped(*path, QStringLiteral("it is too large for a delivery file"));
    return std::nullopt;
  }
  QString line;
  for (int i = 0; i < 10; ++i)
    if (in.next(line) != TextLineStream::Read::Line) return std::nullopt;
  SlipAddresses slip;
  for (int i = 0; i < 12; ++i) {
    if (in.next(line) != TextLineStream::Read::Line) return std::nullopt;
    // Each line holds one quoted value; a comma inside the quotes stays in it.
    TextReader value(Cp1252::Encode(line));
    QString text;
    value.input(text);
    (i < 6 ? slip.soldTo[i] : slip.shipTo[i - 6]) = text;
  }
  return slip;
}

}  // namespace PrintSchedule
