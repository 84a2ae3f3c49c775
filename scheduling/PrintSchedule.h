#pragma once

#include "scheduling/DeliverySlipRoutines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What the print window shows of one date and one vehicle: the rows of its
// schedule grid and the slip of a delivery. No window here, so it is tested
// and measured on its own.
namespace PrintSchedule {

// The schedule grid's heading row; nine columns: the mark, customer, account
// number, slip number, time, delivery charge, recurring, frequency and the
// hidden time key.
QString HeadingFormat();
inline constexpr int kColumns = 9;
inline constexpr int kMarkCol = 0, kCustomerCol = 1, kAccountCol = 2, kSlipCol = 3, kTimeCol = 4,
                     kChargeCol = 5, kRecurringCol = 6, kFrequencyCol = 7, kKeyCol = 8;

// The mark of a chosen row: a blank and the left-pointing double angle
// quotation mark.
QString Mark();

// The time key: the rank of the hour and the minutes ("07:30am" is "130",
// "01:00pm" is "600"), so that the times sort as numbers from 07:00am to 06:45pm.
QString TimeKey(const QString& time);

struct Row {
  QString stem;  // the delivery file's name without ".txt": what the row's slip is read and posted by
  QString cells[kColumns];
  qint64 key = 0;  // the time key as a number
  bool keyIsNumber = true;  // false: a time outside the time list, listed after the others
};

// A row of a delivery as its file reads now (column 0 empty, the charge 0).
Row MakeRow(const ScheduledDelivery& delivery);

// Reads one delivery's file again (lines 1 to 10); nullopt when it is gone.
using DeliveryReader = std::function<std::optional<ScheduledDelivery>(const QString& stem)>;

// The deliveries of the date and vehicle in time order, equal times in table
// order. The candidates are the table's entries of that date and vehicle
// (exact vehicle name); each one's file is read again, and a delivery is
// listed only when its file still holds that date and vehicle: one moved,
// deleted or unreadable since the last scan is left out. No other file is
// opened.
std::vector<Row> BuildRows(const std::vector<ScheduledDelivery>& table, const QDate& date, const QString& vehicle,
                           const DeliveryReader& read = DeliverySlipRoutines::ReadDelivery);
// The same, each file read by ReadDeliveryFile: the slip numbers (file stems)
// of the candidates whose files cannot be read now go to `unread`, for the
// caller to tell; those deliveries are left out.
std::vector<Row> BuildRows(const std::vector<ScheduledDelivery>& table, const QDate& date, const QString& vehicle,
                           QStringList& unread);

// The two address blocks of a delivery file (lines 11 to 16 sold-to, 17 to 22
// deliver-to: name, street, apartment, city, state, zip), each line's one
// quoted value. nullopt when the file is missing or shorter than 22 lines.
struct SlipAddresses {
  QString soldTo[6];
  QString shipTo[6];
};
std::optional<SlipAddresses> ReadSlipAddresses(const QString& stem);

}  // namespace PrintSchedule
