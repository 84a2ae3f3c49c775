#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The item sales report's reading of "\SoldItems.txt": the sold-item records
// of a date range whose item is one of the ticked names, held compactly as
// their record bytes, and the units sold per ticked name.
namespace SoldItemsJournal {

struct Total {
  QString name;
  qint64 units = 0;
};

struct Sales {
  QByteArray records;  // the shown records, one after the other, in file order
  qint64 count = 0;
  // One per distinct ticked name that has sales in the range, in list order.
  std::vector<Total> totals;
  bool unreadable = false;  // the journal is there but could not be read (logged)

  const char* record(qint64 i) const;  // i from 0
};

// `ticked`: the ticked entries in list order. A record is shown when its date
// lies in the range (both ends included) and its item name, blanks removed at
// both ends, equals a ticked entry without surrounding blanks (letter case
// counts). Names are looked up in a hash, so the work grows with the records
// only. A missing journal (and copy) gives nothing; a torn last record is not
// read.
Sales Load(const QDate& start, const QDate& end, const QStringList& ticked);

// The text of a detail column of a record: 0 item name, 1 sale date, 2
// invoice number, 3 units sold.
QString Cell(const char* record, int col);

}  // namespace SoldItemsJournal
