#pragma once

#include "core/values/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

// The invoice report's reading of the sales journal: the invoices of a date
// range, for every account or one, held compactly as their record bytes, with
// the four sums; and the texts of the report's columns made from a record.
namespace InvoiceJournal {

struct Invoices {
  QByteArray records;  // the shown records, one after the other, in file order
  qint64 count = 0;
  // In the order of the report's totals: sub-total, discount, tax, total.
  Money subTotal, discount, tax, total;
  bool sumOverflow = false;  // a damaged amount was left out of the sums
  bool unreadable = false;  // the journal is there but could not be read (logged)

  const char* record(qint64 i) const;  // i from 0
};

// The journal's records dated start to end (both included), of every account
// or only of the account whose number, blanks removed at both ends, equals
// `account` with blanks removed at both ends (letter case counts). A journal
// missing with a copy under "/Backup" is restored first; a torn last record
// is not read.
Invoices Load(const QDate& start, const QDate& end, bool allAccounts, const QString& account);

// The text of a report column of a record: 0 invoice number, 1 invoice date,
// 2 account number, 3 account name (each trimmed or as a short date), 4 to 7
// sub-total, discount, tax and grand total in the regional currency format.
QString Cell(const char* record, int col);
inline constexpr int kColumns = 8;

// The first field (the account number, 20 characters as stored) of every
// record of the customer file, in file order, read without asking to write
// it; `present` false when the file is missing (and has no copy) or cannot be
// read (`unreadable`, logged).
struct AccountList {
  bool present = false;
  bool unreadable = false;
  QStringList accounts;
};
AccountList ReadAccountNumbers();

}  // namespace InvoiceJournal
