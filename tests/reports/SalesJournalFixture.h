#pragma once

#include "core/files/RecordCodec.h"
#include "scheduling/PostingRecords.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// Sales journal records for the report tests, written with the shared codec.
inline QByteArray JournalRecord(const QString& invoiceNo, const QDate& date, const QString& account,
                                Money subTotal = Money::FromCents(10000), Money tax = Money::FromCents(700),
                                Money total = Money::FromCents(11200), const QString& name = QStringLiteral("Customer")) {
  PostingRecords::SalesJournalRecord r;
  r.AccountName = name;
  r.AccountNo = account;
  r.InvoiceNo = invoiceNo;
  r.InvoiceDate = date;
  r.SubTotal = subTotal;
  r.Tax = tax;
  r.Total = total;
  return PostingRecords::SalesJournalLayout().encode(r);
}

// A record whose date bytes are not a number.
inline QByteArray JournalRecordWithNaNDate(const QString& invoiceNo, const QString& account) {
  QByteArray bytes = JournalRecord(invoiceNo, QDate(2026, 12, 5), account);
  bytes.replace(PostingRecords::kSalesJournalDateOffset, 8, QByteArray::fromHex("000000000000f87f"));
  return bytes;
}
