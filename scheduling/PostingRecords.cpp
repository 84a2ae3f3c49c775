/*
 * Builds the fixed-width layouts of the four posting record kinds, each once on first call as a
 * function-local static and returned by reference for every writer and reader. Fields are encoded
 * in the order they are chained.
 */
#include "scheduling/PostingRecords.h"

namespace PostingRecords {

const RecordLayout<SoldItemRecord>& SoldItemLayout() {
  // Item name, sale date, invoice number, then the units as a 16-bit integer.
  static const auto layout = RecordLayout<SoldItemRecord>()
                                 .text(&SoldItemRecord::ItemName, 60)
                                 .date(&SoldItemRecord::SaleDate)
                                 .text(&SoldItemRecord::InvoiceNo, 20)
                                 .int16(&SoldItemRecord::UnitsSold);
  return layout;
}

const RecordLayout<SalesJournalRecord>& SalesJournalLayout() {
  static const auto layout = RecordLayout<SalesJournalRecord>()
                                 .text(&SalesJournalRecord::AccountName, 45)
                                 .text(&SalesJournalRecord::AccountNo, 20)
                                 .text(&SalesJournalRecord::InvoiceNo, 20)
                                 .date(&SalesJournalRecord::InvoiceDate)
                                 .currency(&SalesJournalRecord::SubTotal)
                                 .currency(&SalesJournalRecord::Tax)
                                 .currency(&SalesJournalRecord::Discount)
                                 .currency(&SalesJournalRecord::Total);
  return layout;
}

const RecordLayout<TaxRecord>& TaxLayout() {
  // Date and amount are stored as text: 20 + 15 + 30 + 10 = 75 bytes, kTaxLength.
  static const auto layout = RecordLayout<TaxRecord>()
                                 .text(&TaxRecord::TaxName, 20)
                                 .text(&TaxRecord::TaxDate, 15)
                                 .text(&TaxRecord::Reference, 30)
                                 .text(&TaxRecord::Amount, 10);
  return layout;
}

const RecordLayout<AccountLedgerRecord>& AccountLedgerLayout() {
  // 45 + 25 + 15 + 60 + 10 = 155 bytes, kAccountLedgerLength.
  static const auto layout = RecordLayout<AccountLedgerRecord>()
                                 .text(&AccountLedgerRecord::Name, 45)
                                 .text(&AccountLedgerRecord::AccountNo, 25)
                                 .text(&AccountLedgerRecord::EntryDate, 15)
                                 .text(&AccountLedgerRecord::Description, 60)
                                 .text(&AccountLedgerRecord::Amount, 10);
  return layout;
}

}  // namespace PostingRecords
