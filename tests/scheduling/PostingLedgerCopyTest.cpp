/*
 * Checks that posting invoice 20260001 keeps the ledger copy under Backup in step with the ledger,
 * even when one file operation fails or stops partway. Each test first runs a clean posting from
 * start() to record the books before and after. It then repeats the posting from the same start
 * with the fault set at operation k = 1, 2, … and ends the loop once a run no longer trips the
 * fault. A failed run must report Failed and leave the books as they were. A stopped run, after
 * recovery and leftover removal, must match either the before or the after books.
 */
#include "core/files/FileFaults.h"
#include "core/files/ReplaceLeftovers.h"
#include "core/settings/SetupSettings.h"
#include "tests/scheduling/PostingTestData.h"

using namespace PostingTestData;
using InvoicePosting::Outcome;

namespace {

// Books that already hold invoice 20260000, with a ledger copy under Backup
// that either follows the ledger or holds a record of its own (the copy is
// then replaced whole by a posting).
struct CopyStart {
  const char* what;
  // When false, start() writes a copy whose total differs from the ledger's, so only a whole
  // replacement of the copy can make the two equal again.
  bool copyFollows;
};
void PrintTo(const CopyStart& s, std::ostream* os) { *os << s.what; }

class PostingLedgerCopyTest : public PostingTest, public ::testing::WithParamInterface<CopyStart> {
 protected:
  void TearDown() override {
    FileFaults::Off();
    PostingTest::TearDown();
  }

  // Replaces every occurrence, so the journal, items, taxes and ledger all name the earlier
  // invoice while the counter still gives out 20260001.
  static QByteArray Earlier(QByteArray golden) { return golden.replace("20260001", "20260000"); }

  void start() {
    emptyFolder();
    LiveSettings().ckDelete = 1;
    addDelivery(kSlip, "12/14/2026", "True", "0000001");
    const QByteArray ledger = Earlier(GoldenLedger());
    writeFile("/InvoiceSalesJournal.txt", Earlier(GoldenJournal()));
    writeFile("/SoldItems.txt", Earlier(GoldenSoldItems()));
    writeFile("/TaxRecords.txt", Earlier(GoldenTaxes()));
    writeFile("/OMActiveAccounts/A100.txt", ledger);
    QByteArray copy = ledger;
    // "112.5" and "99.75" are both five characters, so the copy keeps the ledger's record width
    // and differs only in that amount.
    if (!GetParam().copyFollows) copy.replace("112.5", "99.75");
    writeFile("/Backup/OMActiveAccounts/A100.txt", copy);
    writeFile("/OMInvoiceNo.txt", "20260001\r\n");
    ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
    messages.prompts.clear();
  }

  // The files of the folder but an old copy left aside by a posting that stands.
  std::map<QString, QByteArray> booksWithoutLeftovers() const {
    auto files = books();
    std::erase_if(files, [](const auto& f) { return f.first.endsWith(QLatin1String(".posting")); });
    return files;
  }
};

TEST_P(PostingLedgerCopyTest, AFailureAtAnyWriteLeavesTheLedgerCopyAsItWas) {
  messages.allowUnscripted(true);  // the recurring slip is kept
  start();
  const auto before = books();
  ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(kSlip)).outcome, Outcome::Posted);
  const auto posted = books();
  // Holds for both parameters: even a copy with its own record ends up byte for byte equal to the
  // ledger.
  EXPECT_EQ(readFile("/Backup/OMActiveAccounts/A100.txt"), readFile("/OMActiveAccounts/A100.txt"));

  int failures = 0;
  // k counts the posting's file operations; once k passes the last one, no fault trips and the
  // loop ends.
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    start();
    FileFaults::FailOperation(k);
    const auto result = InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    if (!tripped) break;
    // A fault late enough can still leave a posting that stands; only the old copies it leaves
    // aside, with the .posting suffix, are ignored.
    if (result.outcome == Outcome::Posted) {
      EXPECT_EQ(booksWithoutLeftovers(), posted);
      continue;
    }
    ++failures;
    EXPECT_EQ(result.outcome, Outcome::Failed) << result.reason.toStdString();
    EXPECT_EQ(books(), before) << result.reason.toStdString();
  }
  // Requires at least ten operations whose failure rolls the posting back, so the loop really ran
  // across the writes.
  EXPECT_GE(failures, 10);
}

TEST_P(PostingLedgerCopyTest, AStopAtAnyWriteIsUndoneOrCompletedWithTheLedgerCopy) {
  messages.allowUnscripted(true);
  start();
  const auto before = books();
  ASSERT_EQ(InvoicePosting::PostInvoice(GoldenInvoice(kSlip)).outcome, Outcome::Posted);
  const auto posted = books();

  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    start();
    FileFaults::StopAtOperation(k);
    InvoicePosting::PostInvoice(GoldenInvoice(kSlip));
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    if (!tripped) break;
    messages.prompts.clear();
    // Prompts are cleared so recovery's prompts are the only ones recorded for this k.
    EXPECT_TRUE(InvoicePosting::RecoverInterruptedPosting());
    BasicDiskRoutines::RemoveStoppedReplaceLeftovers();
    const auto now = booksWithoutLeftovers();
    EXPECT_TRUE(now == before || now == posted);
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, PostingLedgerCopyTest,
                         ::testing::Values(CopyStart{"copy follows the ledger", true},
                                           CopyStart{"copy holds a record of its own", false}),
                         [](const auto& info) { return info.param.copyFollows ? "Follows" : "OwnRecord"; });

}  // namespace
