/*
 * Builds customer, contract and cycle records and their encoded file bytes for tests to write into
 * a data folder. Person fills every field a customer test relies on, with the account name made of
 * first and last name. Company reuses Person with blank names. Customers concatenates encoded
 * records in the order given, so record n of the file is element n - 1.
 */
#pragma once

#include "masterdata/CustomerRecords.h"

#include <QByteArray>
#include <vector>

// Customer, contract and cycle records to lay out in a test's data folder.
namespace CustomerTestData {

inline CustomerRecord Person(const QString& acct, const QString& first, const QString& last,
                             const QString& city = QStringLiteral("Springfield")) {
  CustomerRecord r;
  r.AcctNo = acct;
  r.FirstName = first;
  r.LastName = last;
  r.AcctName = first + u' ' + last;
  r.City = city;
  r.ServiceCity = city;
  r.State = QStringLiteral("IL");
  r.Zip = QStringLiteral("62701");
  r.Address4 = QStringLiteral("62701");
  r.Phone = QStringLiteral("217-555-0100");
  r.AcctType = QStringLiteral("Individual");
  return r;
}

inline CustomerRecord Company(const QString& acct, const QString& name) {
  // Keeps Person's address, phone and city fields and blanks the first and last names. AcctName is
  // then replaced by the business name.
  CustomerRecord r = Person(acct, QString(), QString());
  r.AcctName = name;
  r.AcctType = QStringLiteral("Business");
  return r;
}

inline QByteArray Customers(const std::vector<CustomerRecord>& records) {
  QByteArray bytes;
  for (const CustomerRecord& r : records) bytes += CustomerRecords::CustomerLayout().encode(r);
  return bytes;
}

// Contract and cycle records told apart by their first field ("C1", "Y1", ...).
inline QByteArray Contracts(int count) {
  QByteArray bytes;
  for (int i = 1; i <= count; ++i) {
    ContractRecord r;
    // Numbered from 1, so contract record n carries "Cn". A test can tell which records a delete
    // kept.
    r.F1 = QStringLiteral("C%1").arg(i);
    bytes += CustomerRecords::ContractLayout().encode(r);
  }
  return bytes;
}

inline QByteArray Cycles(int count) {
  QByteArray bytes;
  for (int i = 1; i <= count; ++i) {
    CycleRecord r;
    r.F1 = QStringLiteral("Y%1").arg(i);
    bytes += CustomerRecords::CycleLayout().encode(r);
  }
  return bytes;
}

}  // namespace CustomerTestData
