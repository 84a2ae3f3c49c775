#pragma once

#include "core/files/RecordCodec.h"
#include "core/values/Money.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// The records a confirmed invoice is posted as: the sold items, the sales
// journal, the tax records and the customer's account ledger. The reports read
// the first three; each file has one layout here, shared by every writer and
// reader.
namespace PostingRecords {

// One inventoried item sold on an invoice ("\SoldItems.txt", 90 bytes).
struct SoldItemRecord {
  QString ItemName;   // 60
  QDate SaleDate;     // 8
  QString InvoiceNo;  // 20
  qint16 UnitsSold = 0;
};

// One invoice ("/InvoiceSalesJournal.txt", 125 bytes).
struct SalesJournalRecord {
  QString AccountName;  // 45
  QString AccountNo;    // 20
  QString InvoiceNo;    // 20
  QDate InvoiceDate;    // 8
  Money SubTotal;
  Money Tax;
  Money Discount;
  Money Total;
};

// One tax of an invoice ("/TaxRecords.txt", 75 bytes); the date and the amount
// are stored as text.
struct TaxRecord {
  QString TaxName;    // 20
  QString TaxDate;    // 15, the short date
  QString Reference;  // 30
  QString Amount;     // 10, plain amount text
};

// One entry of a customer's ledger ("/OMActiveAccounts/<account>.txt", 155 bytes).
struct AccountLedgerRecord {
  QString Name;         // 45
  QString AccountNo;    // 25
  QString EntryDate;    // 15, the short date
  QString Description;  // 60
  QString Amount;       // 10
};

inline constexpr int kSoldItemLength = 90;
inline constexpr int kSalesJournalLength = 125;
inline constexpr int kTaxLength = 75;
inline constexpr int kAccountLedgerLength = 155;

inline const QString kSoldItemsFile = QStringLiteral("\\SoldItems.txt");
inline const QString kSalesJournalFile = QStringLiteral("/InvoiceSalesJournal.txt");
inline const QString kTaxRecordsFile = QStringLiteral("/TaxRecords.txt");
inline const QString kLedgerFolder = QStringLiteral("/OMActiveAccounts");

const RecordLayout<SoldItemRecord>& SoldItemLayout();
const RecordLayout<SalesJournalRecord>& SalesJournalLayout();
const RecordLayout<TaxRecord>& TaxLayout();
const RecordLayout<AccountLedgerRecord>& AccountLedgerLayout();

// Where each record keeps its date, for readers that look at the date alone.
inline constexpr int kSoldItemDateOffset = 60;
inline constexpr int kSalesJournalDateOffset = 85;
inline constexpr int kTaxDateOffset = 20;
inline constexpr int kTaxDateWidth = 15;

}  // namespace PostingRecords
