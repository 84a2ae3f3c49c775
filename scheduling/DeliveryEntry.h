#pragma once

#include "core/files/ChangeList.h"
#include "core/values/Money.h"
#include "scheduling/DeliverySlipRoutines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

// The rules of the delivery window that need no window: units and capacity,
// line amounts, the week-day mask, the slip's lines and how a slip is stored.
namespace DeliveryEntry {

inline constexpr int kMaxLines = 100;
inline constexpr int kMaxUnits = 32767;
inline constexpr int kUnitsBoxLength = 10;
inline constexpr int kMaxVehicles = 255;

// Units as typed: digits with at most one ".", the same in every locale. An
// empty text is 0 units; anything else is no number (nullopt). Kept to four
// decimals, more round half to even.
std::optional<Money> ReadUnits(QStringView text);

// Units as a whole number, halves to even (1.5 is 2, 2.5 is 2, 0.5 is 0).
qint64 WholeUnits(Money units);

enum class UnitsCheck { Ok, TooFew, TooMany, OverCapacity };
// The checks of a post: at least 1 and at most 32767 units after rounding, and
// no more than the capacity when there is one (a zero capacity is no limit).
UnitsCheck CheckUnits(QStringView text, Money capacity, bool ignoreCapacity);

// "<units> exceeds the load capacity" / "of <vehicle>" / "Enter a lower delivery amount".
QString CapacityMessage(const QString& unitsText, const QString& vehicle);

// Whether a key typed into a units cell of the grid may stand: the new text
// must read as units, be no more than 32767 after rounding and, unless the
// capacity is ignored or 0, no more than the capacity.
bool AcceptsRetypedUnits(const QString& newText, Money capacity, bool ignoreCapacity);

// Price times units, as a currency amount (four decimals, halves to even).
Money LineAmount(Money price, Money units);

// A capacity text of a vehicle: a number, else 0 (no limit).
Money CapacityOf(QStringView text);

// One vehicle as the capacity check reads it.
struct VehicleLoad {
  QString Name;
  QString Capacity;
  bool Mixed = false;
  QString CapacityUnits;
};

// The capacity and units prompt of the named vehicle; the last record of that
// name counts. Found false when no record has the name.
struct VehicleCapacity {
  bool found = false;
  Money capacity;
  QString prompt;  // "Enter Quantity" for a mixed load, else "Enter " + units
};
VehicleCapacity FindVehicleCapacity(const std::vector<VehicleLoad>& vehicles, const QString& name);

// The week days of the work week (Sunday first): 5 Monday to Friday, 61
// Monday to Saturday, 62 Sunday to Friday, 7 every day.
std::array<bool, 7> WorkWeekDays(int workDays);

// Seven "0"/"1", Sunday first.
QString BuildWeekDayMask(const std::array<bool, 7>& ticked);

// The date moved on to the first ticked day in Sunday-to-Saturday order
// (not the nearest ticked day). `reached` tells whether that day was met
// within seven days; with no day ticked the date stays.
QDate AlignStartToFirstDay(const QDate& date, const std::array<bool, 7>& ticked, bool& reached);

// The frequency entries of the list and the code of entries 0 to 6.
const QStringList& FrequencyEntries();
QString FrequencyCode(int index);

// "Prepared " and the date in the short date form with a four-digit year.
QString PreparedReference(const QDate& today);

// The slip as it is stored: the delivery file's 22 lines.
struct DeliverySlip {
  QString SlipNo;
  QDate Date;
  QString Time;
  bool Recurring = false;
  QString Frequency;
  QString Vehicle;
  QString AccountNo;
  QString AccountName;
  QString Reference;
  QString Attention;
  std::array<QString, 6> SoldTo;
  std::array<QString, 6> DeliverTo;
};

// The bytes of the slip's delivery file.
QByteArray DeliveryFileBytes(const DeliverySlip& slip);

// Writes the delivery file and the items file of the slip as one change of
// two files (BasicDiskRoutines::ReplaceFilesTogether): Done, both files new;
// Unchanged, both as they were (also when the slip number is no number or a
// change waiting for the next start names either file); AtNextStart, the next
// start leaves both new or both as they were, and until then neither is written.
BasicDiskRoutines::ChangeOutcome StoreDeliveryFiles(const DeliverySlip& slip,
                                                    const std::vector<DeliverySlipRoutines::ItemRow>& rows,
                                                    const QString& amount);

}  // namespace DeliveryEntry
