#pragma once

#include "core/values/Money.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

// The taxes report's reading of "/TaxRecords.txt": the tax records of a date
// range under the chosen tax heading (or either), held compactly as their
// record bytes with their date, and the exact sum of each tax.
namespace TaxJournal {

struct Taxes {
  QByteArray records;       // the shown records, one after the other, in file order
  std::vector<QDate> dates;  // the date of each shown record
  qint64 count = 0;
  Money sums[2];             // first tax, second tax
  int unreadableAmounts = 0;  // shown as stored, added to no sum
  bool unreadable = false;  // the journal is there but could not be read (logged)

  const char* record(qint64 i) const;  // i from 0
};

// A heading as a tax record stores it: encoded, cut to its 20 characters,
// blanks removed at both ends.
QByteArray StoredHeading(const QString& heading);

// `selection` is the caption of the selected option ("Both" for either tax);
// `first` and `second` the captions of the two tax options. A record is shown
// when its date (read from its text) lies in the range, and its tax name,
// trimmed, equals the selection (or the selection is "Both") and equals the
// first or the second caption (the second when both are equal). A date no
// reading fits is never shown.
Taxes Load(const QDate& start, const QDate& end, const QString& selection, const QString& first,
           const QString& second);

// The date of a tax record's date text; invalid when no reading fits.
QDate RecordDate(const char* record);

// Reads record dates as RecordDate does, each distinct date text once. A
// text in the plain numeric short date form of the locale (as "12/5/2026"
// for "M/d/yyyy") is read straight from its bytes; any other goes through
// RecordDate.
class DateReader {
 public:
  DateReader();
  QDate operator()(const char* record);

  // The date of a plain numeric date text, or an invalid date when the text
  // is not in that form or names no day (RecordDate then decides).
  QDate Plain(QByteArrayView text) const;

 private:
  // One part of the short date form: a number (day, month or four-digit
  // year) or a run of separators.
  struct Part {
    char field = 0;   // 'd', 'M', 'y', or 0 for separators
    int minDigits = 0, maxDigits = 0;
    QByteArray separators;
  };
  std::vector<Part> form_;  // empty when the form is not plain numbers
  QHash<QByteArray, QDate> known_;
  QByteArray lastText_;
  QDate last_;
};

// The text of a column of a record: 0 tax name, 1 reference, 2 date (given),
// 3 amount in the currency format (as stored when it cannot be read).
QString Cell(const char* record, const QDate& date, int col);

}  // namespace TaxJournal
