#pragma once

#include "scheduling/DeliverySlipRoutines.h"

#include <QDate>
#include <QString>
#include <vector>

// The scheduled deliveries of a date range, for every vehicle or one, in date
// and time order: what the scheduled-deliveries view lists. The rows keep
// their own copy of each delivery's lines, so they stay right while the
// table changes under them, and a row is found and moved by its file stem.
namespace WeeklySchedule {

// The range (both ends included) and the vehicle a listing was made with.
struct Filter {
  QDate start;
  QDate end;
  bool byVehicle = false;
  QString vehicle;  // exact match; empty matches only deliveries with no vehicle
};

bool Fits(const Filter& filter, const QDate& date, const QString& vehicle);

// The date key: the four-digit year and the day of the year in three digits
// ("2027005"), so that a later date has a greater key.
QString DateKey(const QDate& date);
// The time key: the rank of the hour and the minutes ("07.15am" is "115",
// "01:45pm" is "645").
QString TimeKey(const QString& time);

// The Frequency column: a delivery whose recurring line is "False" is "One
// Time" whatever its code; otherwise the name of its code.
QString FrequencyText(const ScheduledDelivery& delivery);

struct Row {
  ScheduledDelivery delivery;
  QDate date;
  qint64 dateKey = 0;
  qint64 timeKey = 0;
};

Row MakeRow(const ScheduledDelivery& delivery, const QDate& date);

// The ten columns of a row: slip, account number, account name, date (short
// form), time, vehicle, frequency, date key, time key, file stem.
inline constexpr int kColumns = 10;
QString Cell(const Row& row, int col);

// Rows in order: date key, then time key, both as numbers; deliveries of the
// same date and time in slip order.
bool RowLess(const Row& a, const Row& b);

class Listing {
 public:
  // Lists the table's deliveries that fit the filter, in order.
  void Fill(const std::vector<ScheduledDelivery>& table, const Filter& filter);
  void Clear();

  const std::vector<Row>& rows() const { return rows_; }
  int size() const { return static_cast<int>(rows_.size()); }
  const Filter& filter() const { return filter_; }

  // Index of the row of the delivery whose file is "<stem>.txt"; -1 when none.
  // `hint` is where the caller last saw it.
  int Find(const QString& stem, int hint = -1) const;

  // Brings one delivery up to date: its row leaves the listing, and comes
  // back at its place in order when the delivery still exists and fits the
  // filter the listing was made with.
  void Update(const QString& stem, const std::optional<ScheduledDelivery>& now, int hint = -1);

 private:
  Filter filter_;
  std::vector<Row> rows_;
};

}  // namespace WeeklySchedule
