/*
 * Feeds the delivery loader, the rewriter and the items reader with damaged, oversized and torn
 * files. Good deliveries must still load while bad ones are skipped and logged, and the largest
 * text any reader held must stay within the line or file limit. The fixture makes the Deliveries
 * and DeliveryItems folders, and add writes a delivery file named after its slip. Later tests
 * cover damaged holiday lines, slip-counter wrap-around, the free-number search and hour sort
 * keys.
 */
#include "core/files/AppFiles.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "scheduling/DateRules.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <limits>

using namespace DeliverySlipRoutines;

namespace {

// Ten CRLF lines, slip and date first with the fifth (the code) empty, then twelve quoted "x"
// lines. The loader accepts this file as a delivery.
QByteArray GoodDelivery(const char* slip, const char* date) {
  QByteArray b;
  for (const char* line : {slip, date, "08:00am", "False", "", "Van 1", "A100", "Harbour Bakery", "PO 77", ""})
    b += QByteArray(line) + "\r\n";
  for (int i = 0; i < 12; ++i) b += "\"x\"\r\n";
  return b;
}

class DamagedDeliveriesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
    QDir(path("/")).mkpath("OmbrelDelivery/DeliveryItems");
  }
  void add(const QString& slip, const QByteArray& content) {
    writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip), content);
  }
};

TEST_F(DamagedDeliveriesTest, HugeEndlessAndRandomFilesAreSkippedWithoutBeingLoaded) {
  struct Bad {
    const char* slip;
    QByteArray content;
    const char* logged;
  };
  // 64 KiB of seeded random bytes, the same on every run.
  QByteArray random(64 * 1024, Qt::Uninitialized);
  QRandomGenerator rng(20261214);
  for (char& c : random) c = char(rng.bounded(256));
  QByteArray longLines;
  // Ten lines of 20 KiB each, longer than any delivery line may be. The 5 KiB digit line below is
  // too long as well.
  for (int i = 0; i < 10; ++i) longLines += QByteArray(20 * 1024, 'L') + "\r\n";
  const Bad bad[] = {
      {"20260100", QByteArray(50 * 1024 * 1024, 'A'), "larger than"},  // 50 MB with no line end
      {"20260101", random, "its date"},
      {"20260102", longLines, "longer than"},
      {"20260103", QByteArray(5 * 1024, '7') + "\r\n", "longer than"},
  };
  for (const Bad& b : bad) add(QLatin1String(b.slip), b.content);
  add(QStringLiteral("20260001"), GoodDelivery("20260001", "12/18/2026"));
  add(QStringLiteral("20260002"), GoodDelivery("20260002", "12/19/2026"));

  // Resetting the high-water mark first lets the check below show that even the 50 MB file was
  // never read whole.
  ResetLargestTextRead();
  LoadDeliveries(false);
  ASSERT_EQ(ScheduledCount(), 2);
  EXPECT_EQ(Scheduled()[0].FileStem, QStringLiteral("20260001"));
  EXPECT_EQ(Scheduled()[1].FileStem, QStringLiteral("20260002"));
  // No reader ever held more than one line of the longest a delivery file may have.
  EXPECT_LE(LargestTextRead(), kDeliveryLineLimit);
  const QByteArray log = readFile("/ProgramLog.txt");
  for (const Bad& b : bad) {
    // Each bad slip has a "<slip>.txt:" log entry, and its reason appears within the next 200
    // bytes.
    const qsizetype at = log.indexOf(QByteArray(b.slip) + ".txt:");
    ASSERT_GE(at, 0) << b.slip;
    EXPECT_TRUE(log.mid(at, 200).contains(b.logged)) << b.slip << ": " << log.mid(at, 200).constData();
  }
}

// An unchanged bad file is logged once however many loads see it. Changing its content counts as
// new damage, so the count rises to 2.
TEST_F(DamagedDeliveriesTest, EachStartLogsAnUnchangedBadFileOnlyOnce) {
  add(QStringLiteral("20260003"), "20260003\r\n");
  LoadDeliveries(false);
  LoadDeliveries(false);
  LoadDeliveries(false);
  EXPECT_EQ(readFile("/ProgramLog.txt").count("20260003.txt"), 1);
  add(QStringLiteral("20260003"), "20260003\r\nstill torn\r\n");
  LoadDeliveries(false);
  EXPECT_EQ(readFile("/ProgramLog.txt").count("20260003.txt"), 2);
}

TEST_F(DamagedDeliveriesTest, AnOversizedRewriteOrItemsFileIsRefused) {
  // Padding a good delivery past kDeliveryFileLimit makes the rewrite refuse the file.
  add(QStringLiteral("20260004"), GoodDelivery("20260004", "12/18/2026") + QByteArray(kDeliveryFileLimit, ' '));
  EXPECT_FALSE(RewriteDeliveryFile(QStringLiteral("20260004"), true, QStringLiteral("12/25/2026"), "", ""));
  // An items file of kDataFile bytes yields no rows, and no read held more than the delivery file
  // limit.
  writeFile("/OmbrelDelivery/DeliveryItems/20260004.txt", "20260004\r\n1\r\n" + QByteArray(TextLimits::kDataFile, 'i'));
  ResetLargestTextRead();
  const DeliveryItems items = ReadDeliveryItems(QStringLiteral("20260004"));
  EXPECT_TRUE(items.rows.empty());
  EXPECT_LE(LargestTextRead(), kDeliveryFileLimit);
}

TEST_F(DamagedDeliveriesTest, AnItemsFileWithFewerRowsThanItsCountIsDamagedAndLogged) {
  // One item row is four lines, so the "whole" case has count 2, two rows and a quoted total.
  const QByteArray row = "2\r\nBread\r\n$40.00\r\n$80.00\r\n";
  const struct {
    const char* what;
    QByteArray content;
    bool damaged;
    size_t rows;
    const char* logged;
  } cases[] = {
      {"whole", "20260005\r\n2\r\n" + row + row + "\"$160.00\"\r\n", false, 2, nullptr},
      {"no items", "20260005\r\n0\r\n\"$0.00\"\r\n", false, 0, nullptr},
      {"count above the rows", "20260005\r\n3\r\n" + row + row + "\"$83.00\"\r\n", true, 2,
       "fewer item rows than its count of 3"},
      {"amount missing", "20260005\r\n1\r\n" + row, true, 1, "its amount is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is removed per case, so each case sees only its own entries. Whole files must log
    // nothing.
    QFile::remove(path("/ProgramLog.txt"));
    writeFile("/OmbrelDelivery/DeliveryItems/20260005.txt", c.content);
    const DeliveryItems items = ReadDeliveryItems(QStringLiteral("20260005"));
    EXPECT_TRUE(items.found);
    EXPECT_EQ(items.damaged, c.damaged);
    EXPECT_EQ(items.rows.size(), c.rows);
    const QByteArray log = exists("/ProgramLog.txt") ? readFile("/ProgramLog.txt") : QByteArray();
    if (c.logged) {
      EXPECT_TRUE(log.contains("20260005.txt")) << log.constData();
      EXPECT_TRUE(log.contains(c.logged)) << log.constData();
    } else {
      EXPECT_TRUE(log.isEmpty()) << log.constData();
    }
  }
}

TEST_F(DamagedDeliveriesTest, ABrokenHolidayLineCostsOnlyThatLine) {
  // The unclosed "\"Christmas" line is skipped alone: both holidays around it still move the date
  // one day, with one message each.
  writeFile("/Holidays.txt", "#2026-12-24#\r\n\"Christmas\r\n#2026-12-31#\r\n");
  // A seven-day week, so only the holiday rule moves the date.
  OmbrelDeliveryMasterModule::WorkDays = 7;
  for (QDate holiday : {QDate(2026, 12, 24), QDate(2026, 12, 31)}) {
    messages.prompts.clear();
    messages.expect(MsgAnswer::Ok);
    QDate d = holiday;
    EXPECT_EQ(ProgramUniqueRoutines::CheckHoliday(d), holiday.addDays(1));
    EXPECT_EQ(messages.prompts.size(), 1u);
  }
}

using SlipCounterTest = DamagedDeliveriesTest;

TEST_F(SlipCounterTest, AtTheTopOfTheRangeTheLowestFreeNumberFromTheYearsFirstIsProposed) {
  // The counter file holds the largest qint32. With that slip and 20260001 both taken, loading
  // proposes 20260002 and writes it back.
  const qint32 top = std::numeric_limits<qint32>::max();
  writeFile("/ODDeliveryNo.txt", QByteArray::number(top) + "\r\n");
  add(QString::number(top), GoodDelivery("2147483647", "12/18/2026"));
  add(QStringLiteral("20260001"), GoodDelivery("20260001", "12/18/2026"));
  ASSERT_TRUE(DeliveryCounter::LoadDeliveryNo());
  EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260002);
  EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260002\r\n"));

  // Advancing from the top number itself wraps the same way.
  DeliveryCounter::NextSlipNo = top;
  ASSERT_TRUE(DeliveryCounter::UpdateDeliveryCounter());
  EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260002);
}

// FreeSlipNo searches from "from" up to "last", then wraps to "first". Traces: from 5 with only 5
// used gives 6; from 6 with 6 used wraps to 3; from 5 with 3, 5 and 6 used gives 4; a full range
// gives nullopt.
TEST_F(SlipCounterTest, ARangeWithEveryNumberInUseIsRefused) {
  struct Case {
    qint32 from, first, last;
    std::vector<qint32> used;
    std::optional<qint32> free;
  };
  const Case cases[] = {
      {5, 3, 6, {3, 4, 5, 6}, std::nullopt},
      {5, 3, 6, {3, 5, 6}, 4},
      {5, 3, 6, {5}, 6},
      {6, 3, 6, {6}, 3},
      {3, 3, 3, {3}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty Deliveries folder. A file's existence marks its number as
    // used; its content is not read.
    QDir(path("/OmbrelDelivery/Deliveries")).removeRecursively();
    QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
    for (qint32 n : c.used) add(QString::number(n), "x");
    EXPECT_EQ(DeliveryCounter::FreeSlipNo(c.from, c.first, c.last), c.free) << c.from << " in " << c.first << "-" << c.last;
  }
}

TEST(HourTextsTest, HourSortKeyRanksEveryHourOfTheTimeListInListOrder) {
  const QStringList& times = ProgramUniqueRoutines::DeliveryTimeTexts();
  // 44 time texts at four per hour span 11 hours.
  ASSERT_EQ(times.size(), 44);
  for (int i = 0; i < times.size(); ++i)
    EXPECT_EQ(HourSortKey(QStringView(times[i]).left(2)), QString::number(i / 4 + 1)) << times[i].toStdString();
}

}  // namespace
