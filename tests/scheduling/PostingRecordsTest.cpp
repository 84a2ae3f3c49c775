/*
 * Checks the byte layouts of the four posting records. Text fields are space-padded, or cut, to
 * fixed widths. Dates and money in the binary records are fixed 8-byte fields, compared against
 * hex. The encoded length must equal each layout's length constant.
 */
#include "scheduling/PostingRecords.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace PostingRecords;

namespace {

// leftJustified with truncation pads with spaces or cuts: "A1" at width 20 gives "A1" plus 18
// spaces, and longer text is shortened to 20.
QByteArray Padded(const char* text, int width) { return QByteArray(text).leftJustified(width, ' ', true); }
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// 14 December 2026 is day 46370 after 30 December 1899.
const char* const kDec14 = "0000000040a4e640";

TEST(PostingRecordsTest, SalesJournalRecordBytes) {
  SalesJournalRecord r;
  r.AccountName = QStringLiteral("Harbour Bakery");
  r.AccountNo = QStringLiteral("A1");
  r.InvoiceNo = QStringLiteral("1001");
  r.InvoiceDate = QDate(2026, 12, 14);
  r.SubTotal = Money::FromCents(10000);
  r.Tax = Money::FromCents(700);
  r.Discount = Money();
  r.Total = Money::FromCents(11200);
  const QByteArray expected = Padded("Harbour Bakery", 45) + Padded("A1", 20) + Padded("1001", 20) + Hex(kDec14) +
                              Hex("40420f0000000000") + Hex("7011010000000000") + Hex("0000000000000000") +
                              Hex("0017110000000000");
  // 45 + 20 + 20 + 8 + 4 × 8 = 125 bytes; checking the length first shows a width change before
  // any byte comparison.
  ASSERT_EQ(SalesJournalLayout().length(), kSalesJournalLength);
  EXPECT_EQ(SalesJournalLayout().encode(r), expected);
  SalesJournalRecord back;
  // The round trip compares only the name, date and total.
  ASSERT_TRUE(SalesJournalLayout().decode(expected, back));
  EXPECT_EQ(back.AccountName, r.AccountName);
  EXPECT_EQ(back.InvoiceDate, r.InvoiceDate);
  EXPECT_EQ(back.Total, r.Total);
  // The date starts after 45 + 20 + 20 = 85 bytes of text.
  EXPECT_EQ(expected.mid(kSalesJournalDateOffset, 8), Hex(kDec14));
}

TEST(PostingRecordsTest, SoldItemRecordBytes) {
  SoldItemRecord r;
  r.ItemName = QStringLiteral("Spring Water 5 gal");
  r.SaleDate = QDate(2026, 12, 14);
  // The leading spaces are stored as given; encode does not trim.
  r.InvoiceNo = QStringLiteral("  1001");  // kept as the caption shows it
  r.UnitsSold = -3;
  // 60 + 8 + 20 + 2 = 90 bytes, the count taking the last two.
  const QByteArray expected = Padded("Spring Water 5 gal", 60) + Hex(kDec14) + Padded("  1001", 20) + Hex("fdff");
  ASSERT_EQ(SoldItemLayout().length(), kSoldItemLength);
  EXPECT_EQ(SoldItemLayout().encode(r), expected);
  EXPECT_EQ(expected.mid(kSoldItemDateOffset, 8), Hex(kDec14));
}

TEST(PostingRecordsTest, TaxAndLedgerRecordsAreTextCutToTheirWidths) {
  TaxRecord t{QStringLiteral("Sales Tax"), QStringLiteral("12/14/2026"),
              QStringLiteral("INV-0000000000000000000000000000042"), QStringLiteral("7.5")};
  // The 35-character invoice text is cut to its 30-byte field.
  const QByteArray tax = Padded("Sales Tax", 20) + Padded("12/14/2026", 15) +
                         QByteArray("INV-0000000000000000000000000000042").left(30) + Padded("7.5", 10);
  ASSERT_EQ(TaxLayout().length(), kTaxLength);
  EXPECT_EQ(TaxLayout().encode(t), tax);
  // The date follows the 20-byte heading and fills 15 bytes.
  EXPECT_EQ(tax.mid(kTaxDateOffset, kTaxDateWidth), Padded("12/14/2026", 15));

  AccountLedgerRecord l{QStringLiteral("Harbour Bakery"), QStringLiteral("A1"), QStringLiteral("12/14/2026"),
                        QStringLiteral("Previous Balance"), QStringLiteral("$0.00")};
  // 45 + 25 + 15 + 60 + 10 = 155 bytes, all text.
  const QByteArray ledger = Padded("Harbour Bakery", 45) + Padded("A1", 25) + Padded("12/14/2026", 15) +
                            Padded("Previous Balance", 60) + Padded("$0.00", 10);
  ASSERT_EQ(AccountLedgerLayout().length(), kAccountLedgerLength);
  EXPECT_EQ(AccountLedgerLayout().encode(l), ledger);
}

}  // namespace
