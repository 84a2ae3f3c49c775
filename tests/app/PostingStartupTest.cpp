#include "app/ProgramUniqueRoutines.h"
#include "core/files/FileFaults.h"
#include "masterdata/CustomerFiles.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "tests/scheduling/PostingTestData.h"

using namespace PostingTestData;

namespace {

using PostingStartupTest = PostingTest;

TEST_F(PostingStartupTest, AnInterruptedPostingIsUndoneBeforeThePastDeliveriesAreHandled) {
  addDelivery(kSlip, "12/13/2026", "False", "");
  ASSERT_EQ(InvoiceCounter::LoadInvoiceNumber(), 20260001);
  const auto before = books();

  // The program stops while it writes the sold items.
  auto invoice = GoldenInvoice(kSlip);
  invoice.pickedDate = QDate(2026, 12, 13);
  messages.allowUnscripted(true);
  FileFaults::StopAtOperation(3);
  InvoicePosting::PostInvoice(invoice);
  FileFaults::Off();
  ASSERT_TRUE(exists(InvoicePosting::kPostingNote));
  ASSERT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260002\r\n"));
  messages.allowUnscripted(false);
  messages.prompts.clear();

  // The next start.
  bool noteGoneAtScan = false;
  std::map<QString, QByteArray> booksAtScan;
  DeliverySlipRoutines::SetPastDeliveryHandler([&](const ScheduledDelivery&) {
    noteGoneAtScan = !exists(InvoicePosting::kPostingNote);
    booksAtScan = books();
  });
  messages.expect(MsgAnswer::Ok);
  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  EXPECT_TRUE(noteGoneAtScan);
  for (const auto& [name, bytes] : before) EXPECT_EQ(booksAtScan[name], bytes) << name.toStdString();
  EXPECT_FALSE(booksAtScan.count("/SoldItems.txt"));
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Posting Recovery"));
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("Invoice 20260001 for delivery slip 20260005 was being posted when the program stopped. "
                           "Its posting has been undone: the books and the invoice number are as they were before "
                           "it, and the delivery is unchanged."));
}

// A customer delete that a stop interrupted between its renames (the customer
// file compacted, the contract and cycle files not yet) is finished at the
// next start, before any window reads the files: the records stay parallel.
TEST_F(PostingStartupTest, ACustomerDeleteInterruptedBetweenItsRenamesIsFinishedAtTheNextStart) {
  const auto records = [](int length, std::initializer_list<char> marks) {
    QByteArray bytes;
    for (char m : marks) bytes += QByteArray(length, m);
    return bytes;
  };
  writeFile("/CustomerData.txt", records(328, {'a', 'b', 'c', 'd'}));
  writeFile("/ContractInfo.txt", records(386, {'a', 'b', 'c', 'd'}));
  writeFile("/CycleInfo.txt", records(69, {'a', 'b', 'c', 'd'}));
  // The list (4 steps), three new files (3 each), the list turned forward
  // (2), then the customer file's second name and rename: the program stops
  // at the cycle file's second name, and on the way back that a stop cannot
  // begin.
  FileFaults::StopAtOperation(18);
  EXPECT_EQ(CustomerFiles::DeleteCustomer(2, 4), BasicDiskRoutines::ChangeOutcome::AtNextStart);
  FileFaults::Off();
  ASSERT_EQ(readFile("/CustomerData.txt"), records(328, {'a', 'c', 'd'}));
  ASSERT_EQ(readFile("/CycleInfo.txt"), records(69, {'a', 'b', 'c', 'd'}));

  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  EXPECT_EQ(readFile("/CustomerData.txt"), records(328, {'a', 'c', 'd'}));
  EXPECT_EQ(readFile("/CycleInfo.txt"), records(69, {'a', 'c', 'd'}));
  EXPECT_EQ(readFile("/ContractInfo.txt"), records(386, {'a', 'c', 'd'}));
  EXPECT_FALSE(exists("/CustomerData.txt.old"));
}

// A list of a change of several files that cannot be read at a start holds
// every file such a change may name until a start can read it: the operator
// is told so once, with the list's name, and not once for every past delivery
// the start leaves alone. What is refused later names the list too.
TEST_F(PostingStartupTest, AListThatCannotBeReadIsToldOnceAtTheStartWithItsName) {
  addDelivery(kSlip, "12/7/2026", "True", "0000001");
  addDelivery(QStringLiteral("20260006"), "12/8/2026", "True", "0000001");
  writeFile("/Replacing.lst", "forward\r\n");
  const auto before = books();
  FileFaults::FailListRead(1);
  messages.expect(MsgAnswer::Ok);
  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  FileFaults::Off();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Changes Waiting"));
  EXPECT_TRUE(messages.prompts[0].text.startsWith(QStringLiteral(
      "Replacing.lst, the list of a change of several files that a stop of the program interrupted, could not be "
      "read at this start")))
      << messages.prompts[0].text.toStdString();
  for (const auto& [name, bytes] : before) EXPECT_EQ(readFile(name), bytes) << name.toStdString();
  EXPECT_EQ(DeliverySlipRoutines::DeliveryHeldText(kSlip),
            QStringLiteral("Delivery Slip 20260005 cannot be posted, replaced, rescheduled or deleted until a start of "
                           "the program can read Replacing.lst."));
}

}  // namespace
