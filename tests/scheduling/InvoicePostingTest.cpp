/*
 * Exercises InvoicePosting::PostInvoice, which writes an invoice into the sold items, sales
 * journal, tax records, customer ledger and its backup copy, advances the invoice counter and then
 * reschedules or deletes the delivery; it also tests the InvoiceCounter and ledger helpers that
 * posting relies on. Each case builds a folder with the PostingTest helpers, scripts message-box
 * answers with messages.expect in the order the prompts come, and compares files byte for byte or
 * as a books() snapshot. A refused posting must leave books() unchanged. The parameterised fault
 * tests make FileFaults fail or stop the k-th file operation, and every file must end either as
 * before or as after a clean posting, with RecoverInterruptedPosting standing in for the next
 * start.
 */
#include "core/files/FileFaults.h"
#include "core/files/ReplaceLeftovers.h"
#include "core/settings/SetupSettings.h"
#include "scheduling/PostingRecords.h"
#include "scheduling/PostingWriters.h"
#include "tests/scheduling/PostingTestData.h"

using namespace PostingTestData;
using InvoicePosting::Outcome;

namespace {

// Title that every posting error prompt carries; postRefused and the fault tests find their prompt
// by it.
const QString kPostingError = QStringLiteral("Posting Error");

class InvoicePostingTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    // Faults are switched off on entry and on exit, so a fault armed by one test never hits
    // another test's file operations.
    FileFaults::Off();
  }
  void TearDown() override {
    FileFaults::Off();
    PostingTest::TearDown();
  }

  // The golden start: a weekly delivery on the picked date, the counter at 20260001.
  void weeklyStart() {
    addDelivery(kSlip, "12/14/2026", "True", "0000001");
    // The golden invoice carries number 20260001, so the counter must hold it; a posting under a
    // number the counter does not hold is refused.
    ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
  }
  // Same slip and date, but not recurring and with no step code, so a posting deletes or keeps the
  // slip as ckDelete says instead of moving it.
  void oneTimeStart() {
    addDelivery(kSlip, "12/14/2026", "False", "");
    ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
  }

  // Posts an invoice that must be refused: it takes a snapshot of the books, scripts one Ok for
  // the error prompt, then checks the outcome, that no file changed, the prompt title and its
  // fixed closing sentence. The result is returned so the caller can check the reason text.
  InvoicePosting::Result postRefused(const InvoicePosting::InvoiceToPost& in) {
    const auto before = books();
    messages.expect(MsgAnswer::Ok);
    const auto result = InvoicePosting::PostInvoice(in);
    EXPECT_EQ(result.outcome, Outcome::Refused) << result.reason.toStdString();
    EXPECT_EQ(books(), before) << "a refused posting changed a file";
    EXPECT_EQ(messages.prompts.back().title, kPostingError);
    EXPECT_TRUE(messages.prompts.back().text.endsWith(
        QStringLiteral(". Nothing was written and the delivery is unchanged.")));
    return result;
  }
};

// The recurring slip is kept by answering No to the delete question, and an Ok then dismisses the
// rescheduled notice. Each book must equal its golden bytes, the backup ledger must equal the
// ledger, and the counter file must read 20260002 with a CRLF ending.
TEST_F(InvoicePostingTest, TheGoldenInvoicePostsTheGoldenBytesAndMovesItsDeliveryOn) {
  weeklyStart();
  messages.expect(MsgAnswer::No);  // keep the recurring slip
  messages.expect(MsgAnswer::Ok);  // rescheduled
  const auto result = InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
  ASSERT_EQ(result.outcome, Outcome::Posted) << result.reason.toStdString();

  EXPECT_EQ(readFile("/SoldItems.txt"), GoldenSoldItems());
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), GoldenJournal());
  EXPECT_EQ(readFile("/TaxRecords.txt"), GoldenTaxes());
  EXPECT_EQ(readFile("/OMActiveAccounts/A100.txt"), GoldenLedger());
  EXPECT_EQ(readFile("/Backup/OMActiveAccounts/A100.txt"), GoldenLedger());
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260002\r\n"));
  // A successful posting leaves no posting note behind; a note left on disk makes the next posting
  // refuse as interrupted, as the torn-files test shows.
  EXPECT_FALSE(exists(InvoicePosting::kPostingNote));

  // Line 2 moves a week on; every other line stays byte for byte.
  QByteArray expected = DeliveryFile(kSlip, "12/21/2026", "True", "0000001");
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260005.txt"), expected);
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Would you like to DELETE the Recurring Slip?"));
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("The Recurring Delivery Slip has been Rescheduled"));
  // LoadInvoiceNumber reads back the advanced counter, so the next posting would use 20260002.
  EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260002);
}

// Runs once with ckDelete 1 and once with 0, emptying the folder between runs. Only the delete
// path raises a notice, so an Ok is scripted only then; the sales journal gets the same golden
// record either way.
TEST_F(InvoicePostingTest, AOneTimeDeliveryGoesOrStaysAsTheDeleteOptionSays) {
  for (const quint8 ckDelete : {quint8(1), quint8(0)}) {
    SCOPED_TRACE(ckDelete);
    emptyFolder();
    LiveSettings().ckDelete = ckDelete;
    oneTimeStart();
    if (ckDelete) messages.expect(MsgAnswer::Ok);  // deleted
    const auto result = InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
    ASSERT_EQ(result.outcome, Outcome::Posted);
    // With ckDelete 0 both the delivery file and its item file stay; with 1 both are removed.
    EXPECT_EQ(exists("/OmbrelDelivery/Deliveries/20260005.txt"), ckDelete == 0);
    EXPECT_EQ(exists("/OmbrelDelivery/DeliveryItems/20260005.txt"), ckDelete == 0);
    if (ckDelete) {
      EXPECT_EQ(messages.prompts.back().text,
                QStringLiteral("Delivery Slip 20260005 scheduled for 12/14/2026 has been Deleted"));
    }
    EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), GoldenJournal());
  }
}

// Each case varies the rows, the inventoried names, the two taxes and any SoldItems bytes already
// present. It then checks what was appended, how many tax records were written, and that the
// journal got exactly one record.
TEST_F(InvoicePostingTest, RecordsFollowTheRowsTheTaxesAndTheFilesAlreadyThere) {
  struct Case {
    const char* what;
    std::vector<InvoicePosting::InvoiceRow> rows;
    QStringList inventoried;
    const char* tax1;
    const char* tax2;
    QByteArray soldItemsBefore;
    QByteArray soldItemsAfter;  // the bytes appended
    int taxRecords;
  };
  const QByteArray nine = QByteArray(900, 'x');
  // Builds one expected SoldItems record: the name padded to 60, the Hex form of kDec14, the
  // invoice number padded to 20, then the Hex units text.
  auto sold = [](const char* name, const char* units) {
    return Padded(name, 60) + Hex(kDec14) + Padded("20260001", 20) + Hex(units);
  };
  // Gift card and Typed words are not inventoried, so nothing goes to SoldItems, while two nonzero
  // taxes give two tax records. A $0.00 tax gives no record, and neither does -$1.00. The
  // fractional units 2.5 and 3.5 round half to even. A name listed with extra blanks counts once,
  // and an empty or blank row name never matches, even an empty inventoried name.
  const std::vector<Case> cases = {
      {"non-inventoried rows only", {{"1", "Gift card"}, {"3", "Typed words"}}, {"Bread"}, "$5.00", "$2.50", {}, {}, 2},
      {"halves to even", {{"2.5", "Bread"}, {"3.5", "Rolls"}}, {"Bread", "Rolls"}, "$0.00", "$2.50", {},
       sold("Bread", "0200") + sold("Rolls", "0400"), 1},
      {"a name listed twice gives one record", {{"1", "Bread"}}, {"Bread", "Bread ", " Bread"}, "$0.00", "$0.00", {},
       sold("Bread", "0100"), 0},
      {"the empty row never matches", {{"1", ""}, {"", " "}}, {"", "Bread"}, "-$1.00", "$0.00", {}, {}, 0},
      {"900 bytes take the next record at 11", {{"4", "Bread"}}, {"Bread"}, "$5.00", "$0.00", nine,
       sold("Bread", "0400"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emptyFolder();
    // The file is written only when the case has earlier bytes, so the other cases start with no
    // SoldItems.txt at all.
    if (!c.soldItemsBefore.isEmpty()) writeFile("/SoldItems.txt", c.soldItemsBefore);
    oneTimeStart();
    auto in = GoldenInvoice(kSlip);
    in.rows = c.rows;
    in.inventoriedNames = InvoicePosting::InventoriedNameSet(c.inventoried);
    in.tax1 = QLatin1String(c.tax1);
    in.tax2 = QLatin1String(c.tax2);
    // With this fixture's settings the one-time slip is deleted after posting, so one Ok answers
    // that notice.
    messages.expect(MsgAnswer::Ok);  // deleted
    ASSERT_EQ(InvoicePosting::PostInvoice(in).outcome, Outcome::Posted);
    EXPECT_EQ(readFile("/SoldItems.txt"), c.soldItemsBefore + c.soldItemsAfter);
    // SoldItems.txt must not be created when there is nothing to append.
    EXPECT_EQ(exists("/SoldItems.txt"), !(c.soldItemsBefore + c.soldItemsAfter).isEmpty());
    // Tax records have a fixed length, so the file size counts them.
    EXPECT_EQ(readFile("/TaxRecords.txt").size(), c.taxRecords * PostingRecords::kTaxLength);
    EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").size(), PostingRecords::kSalesJournalLength);
  }
}

// Names of the inventoried items that could not be read: an invoice with a
// row that names anything is refused, since its sold items cannot be told;
// one whose rows name nothing has none and is posted.
TEST_F(InvoicePostingTest, AnInvoiceWhoseSoldItemsCannotBeToldIsRefused) {
  oneTimeStart();
  auto in = GoldenInvoice(kSlip);
  // Resetting the set stands for an item file that could not be read.
  in.inventoriedNames.reset();
  const auto result = postRefused(in);
  EXPECT_EQ(result.reason,
            QStringLiteral("the item file OMInventoriedItems.txt cannot be read, so its sold items cannot be told"));
  EXPECT_FALSE(exists("/SoldItems.txt"));

  // A single row whose name is one blank names nothing, so the unreadable item file no longer
  // blocks the posting, and no SoldItems.txt is made.
  in.rows = {{QStringLiteral("1"), QStringLiteral(" ")}};
  messages.expect(MsgAnswer::Ok);  // deleted
  ASSERT_EQ(InvoicePosting::PostInvoice(in).outcome, Outcome::Posted);
  EXPECT_FALSE(exists("/SoldItems.txt"));
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").size(), PostingRecords::kSalesJournalLength);
}

// Subtotal 100.00 plus 7.00 of taxes plus the 5.00 charge gives the 112.00 total. The record must
// keep 10000, 700, no discount and 11200 cents, each in its own field, rather than folding the tax
// or the charge into another amount.
TEST_F(InvoicePostingTest, TheJournalKeepsSubtotalTaxDiscountAndTotalApart) {
  oneTimeStart();
  auto in = GoldenInvoice(kSlip);
  in.tax1 = QStringLiteral("$4.50");
  in.grandTotal = QStringLiteral("$112.00");  // 100 + 7 + the 5.00 charge
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(InvoicePosting::PostInvoice(in).outcome, Outcome::Posted);
  PostingRecords::SalesJournalRecord r;
  ASSERT_TRUE(PostingRecords::SalesJournalLayout().decode(readFile("/InvoiceSalesJournal.txt"), r));
  EXPECT_EQ(r.SubTotal, Money::FromCents(10000));
  EXPECT_EQ(r.Tax, Money::FromCents(700));
  EXPECT_EQ(r.Discount, Money());
  EXPECT_EQ(r.Total, Money::FromCents(11200));
}

// Each case spoils one field of the golden invoice and expects a refusal whose reason contains the
// given text. Some cases give only part of the reason.
TEST_F(InvoicePostingTest, WhatCannotBeStoredIsRefusedWithNothingWritten) {
  struct Case {
    const char* what;
    std::function<void(InvoicePosting::InvoiceToPost&)> change;
    const char* reason;
  };
  // 40000 units get the same reason as letters. A 14-character total and a tax with three decimals
  // are too long for their fields. A blank account, a subtotal that is no amount, a number other
  // than the counter's, an empty number, a picked date the delivery no longer has, and a slip with
  // no delivery file are all refused.
  const std::vector<Case> cases = {
      {"units that are no number", [](auto& in) { in.rows[0].units = QStringLiteral("abc"); },
       "the units \"abc\" of Bread are no whole number"},
      {"units past 16 bits", [](auto& in) { in.rows[0].units = QStringLiteral("40000"); },
       "the units \"40000\" of Bread are no whole number"},
      {"a total too long for its field", [](auto& in) { in.grandTotal = QStringLiteral("$12,345,678.95"); },
       "the total $12,345,678.95 is too long"},
      {"a tax too long for its field", [](auto& in) { in.tax2 = QStringLiteral("$1,234,567.891"); },
       "is too long for the tax records"},
      {"no account", [](auto& in) { in.accountNo = QStringLiteral("   "); }, "no account number"},
      {"a subtotal that is no amount", [](auto& in) { in.subTotal = QStringLiteral("lots"); }, "is no amount"},
      {"a number the counter does not hold", [](auto& in) { in.invoiceText = QStringLiteral("20260000"); },
       "the invoice counter no longer holds 20260000"},
      {"a blank form's empty number", [](auto& in) { in.invoiceText.clear(); }, "is no invoice number"},
      {"a delivery moved meanwhile", [](auto& in) { in.pickedDate = QDate(2026, 12, 15); },
       "the delivery is no longer on 12/15/2026"},
      {"a delivery gone meanwhile", [](auto& in) { in.slip = QStringLiteral("20269999"); },
       "its delivery file is missing"},
  };
  // One start serves every case, because postRefused checks that each refusal leaves every file as
  // it was.
  oneTimeStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = GoldenInvoice(kSlip);
    c.change(in);
    const auto result = postRefused(in);
    EXPECT_TRUE(result.reason.contains(QLatin1String(c.reason))) << result.reason.toStdString();
  }
}

TEST_F(InvoicePostingTest, TornOrFullFilesAndAnInterruptedPostingRefuse) {
  oneTimeStart();
  // Journal records are 125 bytes long (see ALargeJournalTakesItsRecordAtItsEnd), so 1000010 bytes
  // are 8000 records plus 10 bytes; the posting is refused before anything is appended.
  writeFile("/InvoiceSalesJournal.txt", QByteArray(1000010, ' '));
  EXPECT_EQ(postRefused(GoldenInvoice(kSlip)).reason,
            QStringLiteral("InvoiceSalesJournal.txt ends in part of a record"));
  // The torn journal is removed first, so each later refusal has a single cause.
  QFile::remove(path("/InvoiceSalesJournal.txt"));
  // Ledger records are 155 bytes long, so 466 bytes are three records and one stray byte.
  writeFile("/OMActiveAccounts/A100.txt", QByteArray(155 * 3 + 1, ' '));
  EXPECT_EQ(postRefused(GoldenInvoice(kSlip)).reason, QStringLiteral("A100.txt ends in part of a record"));
  // A copy that holds more than its ledger keeps history the ledger lost.
  writeFile("/OMActiveAccounts/A100.txt", QByteArray(155, 'a'));
  // One ledger record against a 310-byte copy of two records: the copy is the longer one, so the
  // posting is refused and the copy is not overwritten.
  writeFile("/Backup/OMActiveAccounts/A100.txt", QByteArray(310, 'a'));
  EXPECT_TRUE(postRefused(GoldenInvoice(kSlip)).reason.contains(QLatin1String("holds more than the ledger")));
  QFile::remove(path("/Backup/OMActiveAccounts/A100.txt"));
  // A posting note left on disk marks an earlier posting that did not finish, and any new posting
  // is refused until it is dealt with.
  writeFile(InvoicePosting::kPostingNote, "\"Posting\",\"20260000\",\"1\"\r\n");
  EXPECT_TRUE(postRefused(GoldenInvoice(kSlip)).reason.contains(QLatin1String("earlier posting was interrupted")));
}

// 40000 records of 125 bytes make exactly 5000000 bytes, so the new record must start at offset
// 5000000 and equal the golden journal record.
TEST_F(InvoicePostingTest, ALargeJournalTakesItsRecordAtItsEnd) {
  oneTimeStart();
  const QByteArray old(40000 * 125, ' ');
  writeFile("/InvoiceSalesJournal.txt", old);
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(kSlip)).outcome, Outcome::Posted);
  const QByteArray after = readFile("/InvoiceSalesJournal.txt");
  ASSERT_EQ(after.size(), 5000000 + 125);
  EXPECT_EQ(after.mid(5000000), GoldenJournal());
}

// Both answers are scripted: the delete question comes first and is answered No, then the error
// prompt takes the Ok. Even so, nothing is written.
TEST_F(InvoicePostingTest, ARecurringDeliveryWithNoNextDateIsRefused) {
  addDelivery(kSlip, "12/14/2026", "True", "");  // recurring, but no code to step by
  ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
  const auto before = books();
  messages.expect(MsgAnswer::No);
  messages.expect(MsgAnswer::Ok);
  const auto result = InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_EQ(result.reason, QStringLiteral("the recurring delivery has no next date"));
  EXPECT_EQ(books(), before);
}

// LedgerName trims the account number and percent-encodes a slash, a backslash, a leading dot,
// percent, a colon, and é as its Latin-1 byte %E9. It keeps letters, digits, blanks, ()+#@_- and
// inner dots, and gives an empty name for a blank number.
TEST_F(InvoicePostingTest, LedgerNamesStayInTheLedgerFolder) {
  using CommonAccountRoutines::LedgerName;
  EXPECT_EQ(LedgerName(QStringLiteral(" A100 ")), QStringLiteral("A100.txt"));
  EXPECT_EQ(LedgerName(QStringLiteral("12/5")), QStringLiteral("12%2F5.txt"));
  EXPECT_EQ(LedgerName(QStringLiteral("..\\CustomerData")), QStringLiteral("%2E.%5CCustomerData.txt"));
  EXPECT_EQ(LedgerName(QStringLiteral("J. Smith (B)+#@_-")), QStringLiteral("J. Smith (B)+#@_-.txt"));
  EXPECT_EQ(LedgerName(QStringLiteral("50%:é")), QStringLiteral("50%25%3A%E9.txt"));
  EXPECT_EQ(LedgerName(QStringLiteral("  ")), QString());

  // Posted under such a number, the ledger lands in its folder and nothing else moves.
  writeFile("/CustomerData.txt", QByteArray(328, 'c'));
  oneTimeStart();
  auto in = GoldenInvoice(kSlip);
  in.accountNo = QStringLiteral("..\\CustomerData");
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(InvoicePosting::PostInvoice(in).outcome, Outcome::Posted);
  // CustomerData.txt, which the name would reach if its dot and backslash were left as they are,
  // keeps its 328 bytes.
  EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray(328, 'c'));
  // The new ledger is 310 bytes, two 155-byte records. Its account field, 25 wide at offset 45
  // after the 45-wide name, holds the number as typed.
  EXPECT_EQ(readFile("/OMActiveAccounts/%2E.%5CCustomerData.txt").size(), 310);
  EXPECT_EQ(readFile("/OMActiveAccounts/%2E.%5CCustomerData.txt").mid(45, 25), Padded("..\\CustomerData", 25));
}

// BackupAccountFile appends to the copy when the copy is the ledger or a leading part of it. It
// replaces the copy when the copy is absent, differs or ends torn. It refuses, leaving the copy
// untouched, when the copy is longer than the ledger; in every other case the copy ends equal to
// the ledger.
TEST_F(InvoicePostingTest, TheLedgerCopyIsAppendedToWhileItFollowsTheLedgerAndReplacedOtherwise) {
  using CommonAccountRoutines::CopyRefresh;
  const QByteArray r1(155, '1'), r2(155, '2'), r3(155, '3');
  struct Case {
    const char* what;
    QByteArray ledger;
    std::optional<QByteArray> copy;
    CopyRefresh refresh;
  };
  const std::vector<Case> cases = {
      {"copy equal to the ledger", r1 + r2, r1 + r2, CopyRefresh::Appended},
      {"copy behind the ledger", r1 + r2, r1, CopyRefresh::Appended},
      {"no copy", r1 + r2, std::nullopt, CopyRefresh::Replaced},
      {"copy that differs", r1 + r2, r1 + r3, CopyRefresh::Replaced},
      {"copy with a torn end", r1 + r2, r1 + "x", CopyRefresh::Replaced},
      {"copy longer than the ledger", r1, r1 + r2, CopyRefresh::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emptyFolder();
    writeFile("/OMActiveAccounts/A1.txt", c.ledger);
    if (c.copy) writeFile("/Backup/OMActiveAccounts/A1.txt", *c.copy);
    EXPECT_EQ(CommonAccountRoutines::BackupAccountFile(QStringLiteral("A1")), c.refresh);
    EXPECT_EQ(readFile("/Backup/OMActiveAccounts/A1.txt"),
              c.refresh == CopyRefresh::Refused ? *c.copy : c.ledger);
  }
}

// The ledger is missing, but its copy holds the two golden records (310 bytes). Posting rebuilds
// the ledger from the copy and adds only the invoice record.
TEST_F(InvoicePostingTest, AMissingLedgerComesBackFromItsCopyWithoutASecondPreviousBalance) {
  oneTimeStart();
  const QByteArray history = GoldenLedger();
  writeFile("/Backup/OMActiveAccounts/A100.txt", history);
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(kSlip)).outcome, Outcome::Posted);
  const QByteArray ledger = readFile("/OMActiveAccounts/A100.txt");
  // Three records: the first 310 bytes are the history. The third record's 60-wide description, at
  // 310 + 45 + 25 + 15 = 395, holds the invoice number rather than a second Previous Balance line.
  ASSERT_EQ(ledger.size(), 3 * 155);
  EXPECT_EQ(ledger.left(310), history);
  EXPECT_EQ(ledger.mid(310 + 85, 60), Padded("20260001", 60));
  EXPECT_EQ(readFile("/Backup/OMActiveAccounts/A100.txt"), ledger);
}

// A delivery that a change waiting for the next start names is not posted:
// nothing is asked or written, the operator is told it waits, and the next
// start finishes the change with the delivery and its items whole.
TEST_F(InvoicePostingTest, ADeliveryAChangeWaitsForIsNotPostedAndStaysWhole) {
  // With ckDelete 1 a one-time delivery would be deleted if it were posted, so the refusal is
  // tested on the delete path too.
  LiveSettings().ckDelete = 1;
  for (const DeliveryKind& kind : kDeliveryKinds) {
    SCOPED_TRACE(kind.recurring);
    // The bytes heldDelivery returns are what expectFinishedAtNextStart later checks the delivery
    // against.
    const QByteArray moved = heldDelivery(kind);
    ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
    const auto before = books();

    messages.expect(MsgAnswer::Ok);
    const auto result = InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(books(), before);
    // Only the held-delivery error is shown; no delete or reschedule question comes before it.
    EXPECT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts.back().text, HeldText(kSlip));
    EXPECT_EQ(messages.prompts.back().title, kPostingError);

    expectFinishedAtNextStart(moved);
    // The counter did not advance, so invoice 20260001 is still free.
    EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
  }
}

// --- the invoice counter ---------------------------------------------------

class InvoiceCounterTest : public PostingTest {
 protected:
  // A journal of one record for that invoice number, dated today.
  void journalEndingWith(const char* number) {
    PostingRecords::SalesJournalRecord r;
    r.InvoiceNo = QLatin1String(number);
    r.InvoiceDate = Today();
    writeFile("/InvoiceSalesJournal.txt", PostingRecords::SalesJournalLayout().encode(r));
  }
  // A ledger of two 155-byte records (name 45, account 25, date 15, description 60, amount 10): a
  // Previous Balance line, and one whose description is the invoice number.
  void ledgerHolding(const char* number) {
    writeFile("/OMActiveAccounts/B7.txt",
              Padded("Bo", 45) + Padded("B7", 25) + Padded("1/2/2026", 15) + Padded("Previous Balance", 60) +
                  Padded("$0.00", 10) + Padded("Bo", 45) + Padded("B7", 25) + Padded("1/2/2026", 15) +
                  Padded(number, 60) + Padded("3", 10));
  }
};

// When the counter is missing, unreadable, zero or behind, it moves to one past the number found
// in the last journal record or in a ledger; a counter ahead of the journal is kept. With no
// number anywhere the result is 20260001. In every case the file ends holding the result with
// CRLF, and only the case that was behind tells the operator.
TEST_F(InvoiceCounterTest, TheCounterNeverFallsBehindWhatIsPosted) {
  struct Case {
    const char* what;
    std::optional<QByteArray> counter;
    const char* lastJournal;  // "" for no journal
    const char* ledger;       // "" for no ledger
    qint32 expected;
    bool told;
  };
  const std::vector<Case> cases = {
      {"missing, no journals", std::nullopt, "", "", 20260001, false},
      {"unreadable, last journal 20260007", QByteArray("abc\r\n"), "20260007", "", 20260008, false},
      {"zero", QByteArray("0\r\n"), "", "", 20260001, false},
      {"missing, journals purged, ledger holds 20260041", std::nullopt, "", "20260041", 20260042, false},
      {"20260003, last journal 20260009", QByteArray("20260003\r\n"), "20260009", "", 20260010, true},
      {"ahead of the journal", QByteArray("20260050\r\n"), "20260009", "", 20260050, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emptyFolder();
    // Prompts are cleared for each case, so the count below sees only this load.
    messages.prompts.clear();
    if (c.counter) writeFile("/OMInvoiceNo.txt", *c.counter);
    if (*c.lastJournal) journalEndingWith(c.lastJournal);
    if (*c.ledger) ledgerHolding(c.ledger);
    if (c.told) messages.expect(MsgAnswer::Ok);
    EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), c.expected);
    EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray::number(c.expected) + "\r\n");
    ASSERT_EQ(messages.prompts.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(messages.prompts[0].text,
                QStringLiteral("The invoice number has been moved on from 20260003 to 20260010: invoice 20260009 "
                               "is already in the sales journal."));
    }
  }
}

// A stale counter copy under Backup is ignored and deleted by the load; NextInvoiceNumber then
// writes the next number to the main file.
TEST_F(InvoiceCounterTest, AnOldCopyUnderBackupIsNeitherReadNorKept) {
  writeFile("/Backup/OMInvoiceNo.txt", "20250001\r\n");
  EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
  EXPECT_FALSE(exists("/Backup/OMInvoiceNo.txt"));
  EXPECT_TRUE(InvoiceCounter::NextInvoiceNumber(20260001));
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260002\r\n"));
}

// 2147483647 is the largest qint32, so NextInvoiceNumber reports false and leaves the file alone,
// and a posting under that number is refused before any book changes.
TEST_F(InvoiceCounterTest, AtTheLargestNumberThePostingIsRefused) {
  writeFile("/OMInvoiceNo.txt", "2147483647\r\n");
  EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), 2147483647);
  EXPECT_FALSE(InvoiceCounter::NextInvoiceNumber(2147483647));
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("2147483647\r\n"));
  addDelivery(kSlip, "12/14/2026", "False", "");
  auto in = GoldenInvoice(kSlip);
  in.invoiceText = QStringLiteral("2147483647");
  const auto before = books();
  messages.expect(MsgAnswer::Ok);
  const auto result = InvoicePosting::PostInvoice(in);
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_EQ(result.reason, QStringLiteral("the invoice number cannot advance past 2147483647"));
  EXPECT_EQ(books(), before);
}

// --- failures at every step -------------------------------------------------

struct Start {
  // Label shown for the parameter; recurring and code fill the delivery's flag and step code.
  const char* what;
  const char* recurring;
  const char* code;
};
// Lets gtest print the label instead of the raw bytes when it names a parameter.
void PrintTo(const Start& s, std::ostream* os) { *os << s.what; }

class PostingFaultTest : public InvoicePostingTest, public ::testing::WithParamInterface<Start> {
 protected:
  // Runs before each attempt: a fresh folder, deleting of one-time slips on, the counter at
  // 20260001 and no prompts left, so every attempt starts from the same books.
  void start() {
    emptyFolder();
    LiveSettings().ckDelete = 1;
    addDelivery(kSlip, "12/14/2026", GetParam().recurring, GetParam().code);
    ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
    messages.prompts.clear();
  }
};

// A clean posting first records the books as they are after success. Then for k = 1, 2, ... the
// k-th file operation fails, and the loop ends at the first k the posting never reaches, whose
// result must be the clean one. A fault that trips either did not matter, leaving the posted
// books, or fails the posting with every file as before and one error prompt giving the reason.
TEST_P(PostingFaultTest, AFailureAtAnyWriteLeavesEveryFileAsItWas) {
  messages.allowUnscripted(true);  // the recurring slip is kept: the unscripted answer is No
  start();
  const auto before = books();
  ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(kSlip)).outcome, Outcome::Posted);
  const auto posted = books();
  // Without a change, the comparisons below could not tell a rollback from a success.
  ASSERT_NE(posted, before);

  int failures = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    start();
    FileFaults::FailOperation(k);
    const auto result = InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    if (!tripped) {
      EXPECT_EQ(result.outcome, Outcome::Posted);
      EXPECT_EQ(books(), posted);
      break;
    }
    ++failures;
    const auto now = books();
    if (result.outcome == Outcome::Posted) {
      // The failed operation did not matter (a copy the posting does not need).
      EXPECT_EQ(now, posted);
      continue;
    }
    EXPECT_EQ(result.outcome, Outcome::Failed) << result.reason.toStdString();
    EXPECT_EQ(now, before);
    ASSERT_EQ(promptsTitled(kPostingError), 1);
    EXPECT_EQ(lastPromptTitled(kPostingError),
              QStringLiteral("Invoice 20260001 for delivery slip 20260005 was not posted: ") + result.reason +
                  QStringLiteral(". Nothing was written and the delivery is unchanged."));
    EXPECT_FALSE(result.reason.isEmpty());
  }
  EXPECT_GE(failures, 10);
}

// Here the k-th operation stops the posting as if the program ended there. Recovery then runs as
// at the next start, followed by removal of leftovers from stopped file replacements. The books
// must be untouched or fully posted, the posting note must be gone, and the recovery prompt must
// say which. At least 8 stops must be undone and at least one completed.
TEST_P(PostingFaultTest, AStopAtAnyWriteIsUndoneOrCompletedAtTheNextStart) {
  messages.allowUnscripted(true);
  start();
  const auto before = books();
  ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(kSlip)).outcome, Outcome::Posted);
  const auto posted = books();

  int undone = 0, completed = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    start();
    FileFaults::StopAtOperation(k);
    InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    if (!tripped) break;
    // The program starts again.
    messages.prompts.clear();
    EXPECT_TRUE(InvoicePosting::RecoverInterruptedPosting());
    BasicDiskRoutines::RemoveStoppedReplaceLeftovers();
    const auto now = books();
    EXPECT_TRUE(now == before || now == posted);
    EXPECT_FALSE(exists(InvoicePosting::kPostingNote));
    const QString told = lastPromptTitled(QStringLiteral("Posting Recovery"));
    // A recovery message with neither word is checked only by the before-or-posted check above.
    if (told.contains(QLatin1String("undone"))) {
      ++undone;
      EXPECT_EQ(now, before);
    } else if (told.contains(QLatin1String("completed"))) {
      ++completed;
      EXPECT_EQ(now, posted);
    }
  }
  EXPECT_GE(undone, 8);
  EXPECT_GE(completed, 1);
}

// A status check or a read that fails while an invoice is posted is never
// taken for a missing or empty book, also when a write fails after it: the
// posting is refused or undone (at once, or at the next start), or
// completes, and no journal, ledger or copy is removed or cut for it.
TEST_P(PostingFaultTest, AStatusCheckOrReadThatFailsNeverCostsABook) {
  messages.allowUnscripted(true);
  // The books already hold an earlier invoice, so that each has something to lose.
  const auto startWithBooks = [&] {
    start();
    addDelivery(QStringLiteral("20260006"), "12/14/2026", "False", "");
    ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(QStringLiteral("20260006"))).outcome, Outcome::Posted);
    messages.prompts.clear();
  };
  // startWithBooks first posts invoice 20260001 for slip 20260006, so the journal, ledger and copy
  // are not empty when this second invoice, 20260002, is posted.
  InvoicePosting::InvoiceToPost second = GoldenInvoice(kSlip);
  second.invoiceText = QStringLiteral("20260002");
  startWithBooks();
  const auto before = books();
  ASSERT_EQ(InvoicePosting::PostInvoice(second).outcome, Outcome::Posted);
  const auto posted = books();
  // For each kind of fault, k picks which status check or read fails. The outer loop ends at the
  // first k the posting never reaches, the inner loop at the first write j it never reaches.
  for (auto choose : {FileFaults::FailStatusCheck, FileFaults::FailRead}) {
    int failures = 0;
    for (int k = 1; k < 400; ++k) {
      bool checkTripped = false;
      // With the check failing, no write fails (j = 0), then each write in turn.
      for (int j = 0; j < 100; ++j) {
        SCOPED_TRACE(testing::Message() << (choose == FileFaults::FailRead ? "read " : "status check ") << k
                                        << ", write " << j);
        startWithBooks();
        if (j > 0) FileFaults::FailOperation(j);
        choose(QString(), k, 1);
        const auto result = InvoicePosting::PostInvoice(second);
        checkTripped = FileFaults::FailedChecks() > 0;
        const bool writeTripped = FileFaults::Tripped();
        FileFaults::Off();
        // A check that did not trip means k is past every check; a write that did not trip means j
        // is past every write.
        if (!checkTripped || (j > 0 && !writeTripped)) break;
        ++failures;
        // The program starts again.
        EXPECT_TRUE(InvoicePosting::RecoverInterruptedPosting());
        EXPECT_EQ(books(), result.outcome == Outcome::Posted ? posted : before) << result.reason.toStdString();
      }
      if (!checkTripped) break;
    }
    EXPECT_GE(failures, 1);
  }
}

// Each test runs once for a kept recurring slip and once for a deleted one-time slip; the test
// name ends in the recurring flag, True or False.
INSTANTIATE_TEST_SUITE_P(Deliveries, PostingFaultTest,
                         ::testing::Values(Start{"recurring kept", "True", "0000001"},
                                           Start{"one time deleted", "False", ""}),
                         [](const auto& info) { return std::string(info.param.recurring); });

}  // namespace
