/*
 * Checks and converts what the operator types on a delivery slip, and writes the slip's two files.
 * ReadUnits, WholeUnits and CheckUnits test a load against kMaxUnits and a vehicle's capacity,
 * which FindVehicleCapacity reads together with its prompt. The work-week and mask helpers build
 * the weekday code of a multi-day slip. DeliveryFileBytes lays out the delivery file line by line,
 * and StoreDeliveryFiles writes it with the items file in one change.
 */
#include "scheduling/DeliveryEntry.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/values/RegionalText.h"
#include "scheduling/DateRules.h"


namespace DeliveryEntry {

namespace {

// A text goes on one line of a file: a line break inside it would shift every line after it.
QString OneLine(QString text) {
  // Each break character becomes a space, so "a\r\nb" becomes "a  b" and the line count stays
  // fixed.
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

}  // namespace

std::optional<Money> ReadUnits(QStringView text) {
  // Empty text reads as zero units, which CheckUnits then rejects as too few.
  if (text.isEmpty()) return Money();
  int points = 0, digits = 0;
  // Only digits and points are allowed: a sign, space or comma refuses the text. "1.5" passes,
  // while "." and "1.2.3" fail the count below.
  for (QChar c : text) {
    if (c == u'.')
      ++points;
    else if (c >= u'0' && c <= u'9')
      ++digits;
    else
      return std::nullopt;
  }
  if (points > 1 || digits == 0) return std::nullopt;
  // Far more digits than any load: no number of units.
  if (text.size() > 20) return std::nullopt;
  return Money::ParsePlain(text);
}

qint64 WholeUnits(Money units) {
  const qint64 u = units.units();
  qint64 whole = u / Money::kScale;
  const qint64 rest = u % Money::kScale;
  if (rest > Money::kScale / 2 || (rest == Money::kScale / 2 && whole % 2 != 0)) ++whole;
  return whole;
}

// Checked in order: unreadable text or a load that rounds below 1 ("0.4") is too few, then above
// kMaxUnits is too many. A zero capacity sets no limit, and capacity is compared with the exact
// units, so 10.2 against 10 is over.
UnitsCheck CheckUnits(QStringView text, Money capacity, bool ignoreCapacity) {
  const std::optional<Money> units = ReadUnits(text);
  if (!units) return UnitsCheck::TooFew;
  const qint64 whole = WholeUnits(*units);
  if (whole < 1) return UnitsCheck::TooFew;
  if (whole > kMaxUnits) return UnitsCheck::TooMany;
  if (!ignoreCapacity && !capacity.isZero() && *units > capacity) return UnitsCheck::OverCapacity;
  return UnitsCheck::Ok;
}

QString CapacityMessage(const QString& unitsText, const QString& vehicle) {
  return unitsText + QStringLiteral(" exceeds the load capacity") + u'\n' + QStringLiteral("of ") + vehicle + u'\n' +
         QStringLiteral("Enter a lower delivery amount");
}

// Unlike CheckUnits there is no lower bound: empty text or "0" is accepted.
bool AcceptsRetypedUnits(const QString& newText, Money capacity, bool ignoreCapacity) {
  const std::optional<Money> units = ReadUnits(newText);
  if (!units) return false;
  if (WholeUnits(*units) > kMaxUnits) return false;
  if (!ignoreCapacity && !capacity.isZero() && *units > capacity) return false;
  return true;
}

// A product that checkedTimes cannot give counts as a zero amount.
Money LineAmount(Money price, Money units) { return price.checkedTimes(units).value_or(Money()); }

// Blank or unreadable capacity text gives zero, which CheckUnits treats as no limit.
Money CapacityOf(QStringView text) {
  const QStringView t = text.trimmed();
  if (const auto units = ReadUnits(t); units && !t.isEmpty()) return *units;
  return Money();
}

// Only the first kMaxVehicles entries are searched. Only the stored name is trimmed, and because
// the loop does not stop at a match, the last matching vehicle wins; with no match, found stays
// false.
VehicleCapacity FindVehicleCapacity(const std::vector<VehicleLoad>& vehicles, const QString& name) {
  VehicleCapacity result;
  const int count = std::min<int>(int(vehicles.size()), kMaxVehicles);
  for (int i = 0; i < count; ++i) {
    const VehicleLoad& v = vehicles[i];
    if (v.Name.trimmed() != name) continue;
    result.found = true;
    result.capacity = CapacityOf(v.Capacity);
    result.prompt = v.Mixed ? QStringLiteral("Enter Quantity") : QStringLiteral("Enter ") + v.CapacityUnits.trimmed();
  }
  return result;
}

// Sunday-first flags matching NextWorkDay: 61 drops Sunday, 62 drops Saturday and 7 keeps every
// day; any other value, 5 included, gives Monday to Friday.
std::array<bool, 7> WorkWeekDays(int workDays) {
  switch (workDays) {
    case 61: return {false, true, true, true, true, true, true};
    case 62: return {true, true, true, true, true, true, false};
    case 7: return {true, true, true, true, true, true, true};
    default: return {false, true, true, true, true, true, false};
  }
}

// Monday to Friday ticked gives "0111110".
QString BuildWeekDayMask(const std::array<bool, 7>& ticked) {
  QString mask(7, u'0');
  for (int i = 0; i < 7; ++i)
    if (ticked[i]) mask[i] = u'1';
  return mask;
}

// The date moves forward, by at most six days, onto the first ticked weekday in Sunday-first
// order. Seven days cover every weekday, so reached is false only when nothing is ticked, and then
// the date is returned unchanged.
QDate AlignStartToFirstDay(const QDate& date, const std::array<bool, 7>& ticked, bool& reached) {
  reached = false;
  int first = -1;
  for (int i = 0; i < 7 && first < 0; ++i)
    if (ticked[i]) first = i + 1;
  if (first < 0) return date;
  QDate d = date;
  for (int step = 0; step < 7; ++step) {
    if (ProgramUniqueRoutines::Weekday(d) == first) {
      reached = true;
      return d;
    }
    d = d.addDays(1);
  }
  return d;
}

// The first seven entries follow the step digits of FixedStep, so the index of one of them, given
// to FrequencyCode, makes its code.
const QStringList& FrequencyEntries() {
  static const QStringList entries = {
      QStringLiteral("Daily"),         QStringLiteral("Weekly"),   QStringLiteral("Bi-Monthly"),
      QStringLiteral("Monthly"),       QStringLiteral("Quarterly"), QStringLiteral("Semi-Annually"),
      QStringLiteral("Annually"),      QStringLiteral("Multiple Week Days")};
  return entries;
}

// Index 3 gives "0000003", monthly.
QString FrequencyCode(int index) { return QStringLiteral("000000") + QString::number(index); }

QString PreparedReference(const QDate& today) {
  return QStringLiteral("Prepared ") + RegionalText::FormatShortDate(today);
}

// Fixed line order: slip number, date, time, recurring, frequency, vehicle, account number and
// name, reference and attention, then one line for each SoldTo and each DeliverTo entry. Time,
// frequency and vehicle are not trimmed.
QByteArray DeliveryFileBytes(const DeliverySlip& s) {
  TextBuffer out;
  out.printLine(OneLine(s.SlipNo.trimmed()));
  out.printLine(RegionalText::FormatShortDate(s.Date));
  out.printLine(OneLine(s.Time));
  out.printLine(s.Recurring ? QStringLiteral("True") : QStringLiteral("False"));
  out.printLine(OneLine(s.Frequency));
  out.printLine(OneLine(s.Vehicle));
  out.printLine(OneLine(s.AccountNo.trimmed()));
  out.printLine(OneLine(s.AccountName.trimmed()));
  out.printLine(OneLine(s.Reference.trimmed()));
  out.printLine(OneLine(s.Attention.trimmed()));
  for (const QString& line : s.SoldTo) out.writeLine({OneLine(line.trimmed())});
  for (const QString& line : s.DeliverTo) out.writeLine({OneLine(line.trimmed())});
  return out.bytes();
}

BasicDiskRoutines::ChangeOutcome StoreDeliveryFiles(const DeliverySlip& slip,
                                                    const std::vector<DeliverySlipRoutines::ItemRow>& rows,
                                                    const QString& amount) {
  using BasicDiskRoutines::ChangeOutcome;
  const QString number = slip.SlipNo.trimmed();
  // A number that fails IsSlipNumber, or either file being held, leaves both files as they were
  // before any bytes are built.
  if (!DeliverySlipRoutines::IsSlipNumber(number)) return ChangeOutcome::Unchanged;
  const QString deliveryName = DeliverySlipRoutines::DeliveryFileName(number);
  const QString itemsName = DeliverySlipRoutines::ItemsFileName(number);
  if (BasicDiskRoutines::RefuseHeld(deliveryName) || BasicDiskRoutines::RefuseHeld(itemsName))
    return ChangeOutcome::Unchanged;

  TextBuffer items;
  DeliverySlipRoutines::WriteDeliveryItems(items, number, rows, amount);
  // One change of both files: a delivery is never left beside items of another slip.
  return BasicDiskRoutines::ReplaceFilesTogether({{deliveryName, DeliveryFileBytes(slip)}, {itemsName, items.bytes()}});
}

}  // namespace DeliveryEntry
