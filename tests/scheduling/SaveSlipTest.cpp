#include "core/files/FileFaults.h"
#include "core/settings/SetupSettings.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/SaveSlip.h"
#include "tests/scheduling/PostingTestData.h"

#include <QDir>

using namespace PostingTestData;
using DeliverySlipRoutines::ItemRow;
using DeliverySlipRoutines::SaveSlipAsOneTime;

namespace {

const std::vector<ItemRow> kRows = {{"2", "Bread", "$40.00", "$80.00"}, {"1", "Jam, strawberry", "$1,250.00", "$1,250.00"}};
const QString kSubtotal = QStringLiteral("$1,330.00");

// The items file the new slip gets.
QByteArray NewItems(const char* slip) {
  return QByteArray(slip) +
         "\r\n2\r\n2\r\nBread\r\n$40.00\r\n$80.00\r\n1\r\nJam, strawberry\r\n$1,250.00\r\n$1,250.00\r\n\"$1,330.00\"\r\n";
}

class SaveSlipTest : public PostingTest {
 protected:
  void TearDown() override {
    FileFaults::Off();
    PostingTest::TearDown();
  }
  QByteArray deliveryOf(const char* slip) const {
    return readFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(QLatin1String(slip)));
  }
  QByteArray itemsOf(const char* slip) const {
    return readFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(QLatin1String(slip)));
  }
};

TEST_F(SaveSlipTest, AOneTimeSlipIsReplacedByTheNewSlipWhateverTheDeleteOption) {
  LiveSettings().ckDelete = 0;
  // Lines 11 to 22 are copied as they stand, line ends and all.
  QByteArray source = DeliveryFile(kSlip, "12/18/2026", "False", "");
  const qsizetype tail = source.indexOf("\"Ann Baker\"");
  source = source.left(tail) + QByteArray(source.mid(tail)).replace("\r\n", "\n").replace("Quay", "Qu\x81y");
  writeFile("/OmbrelDelivery/Deliveries/20260005.txt", source);
  writeFile("/OmbrelDelivery/DeliveryItems/20260005.txt", ItemsFile(kSlip));
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt", DeliveryFile("20260001", "12/18/2026", "False", ""));

  messages.expect(MsgAnswer::Ok);  // the source deleted
  EXPECT_EQ(SaveSlipAsOneTime(kSlip, kRows, kSubtotal), QStringLiteral("20260002"));

  QByteArray expected = "20260002\r\n12/18/2026\r\n08.00am\r\nFalse\r\n\r\nVan 1\r\nA100\r\nAnn Baker\r\n"
                        "Updated 12/14/2026\r\nBack door\r\n" +
                        source.mid(tail);
  EXPECT_EQ(deliveryOf("20260002"), expected);
  EXPECT_EQ(itemsOf("20260002"), NewItems("20260002"));
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260005.txt"));
  EXPECT_FALSE(exists("/OmbrelDelivery/DeliveryItems/20260005.txt"));
  EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260003\r\n"));
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delivery Slip 20260005 scheduled for 12/18/2026 has been Deleted"));
}

TEST_F(SaveSlipTest, ARecurringSlipIsOfferedForDeletionAndOtherwiseMovedOn) {
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
    emptyFolder();
    messages.prompts.clear();
    addDelivery(kSlip, "12/14/2026", "True", "0000001");
    messages.expect(answer);
    messages.expect(MsgAnswer::Ok);
    EXPECT_EQ(SaveSlipAsOneTime(kSlip, kRows, kSubtotal), QStringLiteral("20260001"));
    const QByteArray fresh = deliveryOf("20260001");
    // A one-time slip: no frequency code of its own, whatever the source had.
    EXPECT_TRUE(fresh.startsWith("20260001\r\n12/14/2026\r\n08.00am\r\nFalse\r\n\r\nVan 1\r\n")) << fresh.constData();
    EXPECT_EQ(itemsOf("20260001"), NewItems("20260001"));
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Would you like to DELETE the Recurring Slip?"));
    if (answer == MsgAnswer::No) {
      EXPECT_EQ(deliveryOf(kSlip), DeliveryFile(kSlip, "12/21/2026", "True", "0000001"));
      EXPECT_EQ(itemsOf(kSlip), ItemsFile(kSlip));
    } else {
      EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260005.txt"));
    }
  }
}

TEST_F(SaveSlipTest, AFailureAtAnyWriteLeavesNoNewSlipAndTheSourceAsItWas) {
  LiveSettings().ckDelete = 0;
  messages.allowUnscripted(true);
  const auto start = [&] {
    emptyFolder();
    addDelivery(kSlip, "12/18/2026", "False", "");
    writeFile("/ODDeliveryNo.txt", "20260001\r\n");
  };
  start();
  const auto before = books();
  ASSERT_FALSE(SaveSlipAsOneTime(kSlip, kRows, kSubtotal).isEmpty());
  const auto saved = books();
  ASSERT_NE(saved, before);

  int failures = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    start();
    messages.prompts.clear();
    FileFaults::FailOperation(k);
    const QString slip = SaveSlipAsOneTime(kSlip, kRows, kSubtotal);
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    if (!tripped) break;
    ++failures;
    if (slip.isEmpty()) {
      EXPECT_EQ(books(), before);
      EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260001.txt"));
      EXPECT_FALSE(exists("/OmbrelDelivery/DeliveryItems/20260001.txt"));
    } else {
      // Only a last step failed (the counter's, or the removal of what the
      // new slip's change kept beside its files, which the next start and
      // scan take away): the slip stands, and the next load of the counter
      // finds the next free number anyway.
      BasicDiskRoutines::FinishInterruptedReplacement();
      DeliverySlipRoutines::LoadDeliveries(false);
      BasicDiskRoutines::WaitForRemovals();
      auto now = books();
      now.erase("/ODDeliveryNo.txt");
      auto expected = saved;
      expected.erase("/ODDeliveryNo.txt");
      EXPECT_EQ(now, expected);
    }
  }
  EXPECT_GE(failures, 4);
}

// A stop of the program at any step of a saved slip never leaves the new
// slip's delivery file without its items file, or its items without it: after
// the next start both are there or neither, and nothing of the save beside
// them; the slip it came from keeps its items while its file stands.
TEST_F(SaveSlipTest, AStopAtAnyStepLeavesTheNewSlipWithItsItemsOrNotAtAll) {
  LiveSettings().ckDelete = 0;
  messages.allowUnscripted(true);
  const QString newDelivery = QStringLiteral("/OmbrelDelivery/Deliveries/20260001.txt");
  const QString newItems = QStringLiteral("/OmbrelDelivery/DeliveryItems/20260001.txt");
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    ASSERT_LT(k, 100);
    emptyFolder();
    addDelivery(kSlip, "12/18/2026", "False", "");
    writeFile("/ODDeliveryNo.txt", "20260001\r\n");
    FileFaults::StopAtOperation(k);
    SaveSlipAsOneTime(kSlip, kRows, kSubtotal);
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    // The next start.
    BasicDiskRoutines::FinishInterruptedReplacement();
    DeliverySlipRoutines::LoadDeliveries(false);
    BasicDiskRoutines::WaitForRemovals();
    EXPECT_EQ(exists(newDelivery), exists(newItems));
    EXPECT_TRUE(!exists(newItems) || itemsOf("20260001") == NewItems("20260001"));
    EXPECT_TRUE(!exists(QStringLiteral("/OmbrelDelivery/Deliveries/20260005.txt")) ||
                exists(QStringLiteral("/OmbrelDelivery/DeliveryItems/20260005.txt")));
    for (const char* folder : {"/OmbrelDelivery/Deliveries", "/OmbrelDelivery/DeliveryItems"})
      for (const QString& name : QDir(path(QLatin1String(folder))).entryList(QDir::Files))
        EXPECT_TRUE(name == u"20260001.txt" || name == u"20260005.txt") << folder << '/' << name.toStdString();
    if (!tripped) break;
  }
}

// A new slip whose second file cannot take its name, and whose way back
// cannot be recorded, is settled by the next start: the operator is told so,
// the slip it came from is left as it was, and the next start leaves the new
// slip whole.
TEST_F(SaveSlipTest, ANewSlipLeftForTheNextStartIsToldAndTheSourceIsLeftAlone) {
  LiveSettings().ckDelete = 0;
  addDelivery(kSlip, "12/18/2026", "False", "");
  writeFile("/ODDeliveryNo.txt", "20260001\r\n");
  const QByteArray source = deliveryOf(kSlip);
  // The counter (1 step), the list (4), two new files (3 each), the list
  // turned forward (2), the delivery file's second name and rename, the items
  // file's second name, then its rename (17) fails and the way back cannot be
  // recorded.
  FileFaults::FailOperation(17);
  FileFaults::AlsoFailOperation(18, false);
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(SaveSlipAsOneTime(kSlip, kRows, kSubtotal), QString());
  FileFaults::Off();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("Delivery Slip 20260005 could not be saved as a new slip now: the next start of the program "
                           "either writes the new slip 20260001 or leaves it unwritten. Delivery Slip 20260005 is "
                           "unchanged."));
  EXPECT_EQ(deliveryOf(kSlip), source);
  EXPECT_EQ(itemsOf(kSlip), ItemsFile(kSlip));
  BasicDiskRoutines::FinishInterruptedReplacement();
  EXPECT_EQ(itemsOf("20260001"), NewItems("20260001"));
  EXPECT_TRUE(deliveryOf("20260001").startsWith("20260001\r\n12/18/2026\r\n"));
  EXPECT_EQ(deliveryOf(kSlip), source);
}

TEST_F(SaveSlipTest, NoSlipIsSavedFromADeliveryThatIsGoneOrDamaged) {
  writeFile("/OmbrelDelivery/Deliveries/20260007.txt", "20260007\r\n12/18/2026\r\n08.00am\r\n");
  const auto before = books();
  for (const char* slip : {"20260006", "20260007", ""}) {
    SCOPED_TRACE(slip);
    messages.expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveSlipAsOneTime(QLatin1String(slip), kRows, kSubtotal).isEmpty());
    EXPECT_EQ(books(), before);
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Save Slip"));
  }
}

// No slip is saved from a delivery that a change waiting for the next start
// names: it would be deleted or moved on. Nothing is asked or written, the
// operator is told it waits, and the next start finishes the change with the
// delivery and its items whole.
TEST_F(SaveSlipTest, NoSlipIsSavedFromADeliveryAChangeWaitsFor) {
  for (const DeliveryKind& kind : kDeliveryKinds) {
    SCOPED_TRACE(kind.recurring);
    const QByteArray moved = heldDelivery(kind);
    const auto before = books();

    messages.expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveSlipAsOneTime(kSlip, kRows, kSubtotal).isEmpty());
    EXPECT_EQ(books(), before);
    EXPECT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts.back().text, HeldText(kSlip));

    expectFinishedAtNextStart(moved);
  }
}

}  // namespace
