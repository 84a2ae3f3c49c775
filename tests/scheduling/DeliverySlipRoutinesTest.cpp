/*
 * Tests the delivery store. A scan loads numbered delivery files into a table in slip order, drops
 * and logs files that are not deliveries, and can hand past ones to a handler. A rewrite changes
 * chosen lines of one delivery file and keeps the rest byte for byte. Items files are saved and
 * read back line by line. Slot lookup, the hour sort key and the slip counter are checked too.
 * Folder snapshots show that a refused or unreadable call changed nothing.
 */
#include "core/files/FileFaults.h"
#include "platform/Clock.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "tests/support/ProgramTest.h"
#include <QDir>
#include <QDirIterator>
#include <functional>

using namespace DeliverySlipRoutines;

namespace {

// A delivery file as the delivery window writes it.
QByteArray DeliveryFile(const char* slip, const char* date, const char* time = "08:00am",
                        const char* vehicle = "Van 1", const char* recurring = "False",
                        const char* code = "") {
  // Builds 22 lines ending in CRLF. The first ten are plain, in the order listed, and two quoted
  // six-line address blocks follow.
  QByteArray b;
  for (const char* line : {slip, date, time, recurring, code, vehicle, "A100", "Harbour Bakery", "PO 77", "Back door"})
    b += QByteArray(line) + "\r\n";
  for (const char* line : {"Harbour Bakery", "12 Quay St", "", "Springfield", "IL", "62701"})
    b += "\"" + QByteArray(line) + "\"\r\n";
  for (const char* line : {"Harbour Bakery", "3 Dock Rd", "Unit 2", "Springfield", "IL", "62702"})
    b += "\"" + QByteArray(line) + "\"\r\n";
  return b;
}

class DeliveryStoreTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
    QDir(path("/")).mkpath("OmbrelDelivery/DeliveryItems");
  }
  void addDelivery(const char* slip, const QByteArray& content) {
    writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(QLatin1String(slip)), content);
  }
  // Lists each file under the delivery folder with its bytes in hex, sorted so the iterator's
  // order does not matter. Equal snapshots mean no file was added, removed or changed.
  QStringList snapshot() {
    QStringList s;
    QDirIterator it(path("/OmbrelDelivery"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      QFile file(f);
      file.open(QIODevice::ReadOnly);
      s << f + u'=' + QString::fromLatin1(file.readAll().toHex());
    }
    s.sort();
    return s;
  }
};

TEST_F(DeliveryStoreTest, TheScanHoldsLinesOneToTenOfEachFileInSlipOrder) {
  addDelivery("20260010", DeliveryFile("20260010", "12/20/2026", "07.15am", "Truck", "True", "0000001"));
  addDelivery("20260002", DeliveryFile("20260002", "12/18/2026"));
  addDelivery("9", DeliveryFile("9", "1/4/2027"));
  // Stems sort as numbers, so 9 comes before 20260002. Each field keeps its line's text as
  // written, such as a time with a point.
  LoadDeliveries(false);
  ASSERT_EQ(ScheduledCount(), 3);
  const auto& t = Scheduled();
  EXPECT_EQ(t[0].FileStem, QStringLiteral("9"));
  EXPECT_EQ(t[1].FileStem, QStringLiteral("20260002"));
  EXPECT_EQ(t[2].FileStem, QStringLiteral("20260010"));
  const ScheduledDelivery& e = t[2];
  EXPECT_EQ(e.SlipNo, QStringLiteral("20260010"));
  EXPECT_EQ(e.Date, QStringLiteral("12/20/2026"));
  EXPECT_EQ(e.Time, QStringLiteral("07.15am"));
  EXPECT_EQ(e.Recurring, QStringLiteral("True"));
  EXPECT_EQ(e.Frequency, QStringLiteral("0000001"));
  EXPECT_EQ(e.Vehicle, QStringLiteral("Truck"));
  EXPECT_EQ(e.AccountNo, QStringLiteral("A100"));
  EXPECT_EQ(e.AccountName, QStringLiteral("Harbour Bakery"));
  EXPECT_EQ(e.Reference, QStringLiteral("PO 77"));
  EXPECT_EQ(e.Attention, QStringLiteral("Back door"));
}

TEST_F(DeliveryStoreTest, WhatIsNoDeliveryIsLeftOutAndLogged) {
  addDelivery("20260001", DeliveryFile("20260001", "12/18/2026"));
  writeFile("/OmbrelDelivery/Deliveries/TempFile.txt", DeliveryFile("20260099", "12/18/2026"));
  addDelivery("notes", DeliveryFile("20260098", "12/18/2026"));
  addDelivery("20260002", "20260002\r\n12/18/2026\r\n08:00am\r\n");                  // torn
  addDelivery("20260003", DeliveryFile("20260003", "next Tuesday"));                 // no date
  writeFile("/OmbrelDelivery/Deliveries/20260004.TXT", DeliveryFile("20260004", "12/18/2026"));  // not "<slip>.txt"
  // The scan deletes TempFile.txt. A stem that is no number, a three-line file and an unreadable
  // date are left out and named in the log. An upper-case extension is left out too.
  LoadDeliveries(false);
  ASSERT_EQ(ScheduledCount(), 1);
  EXPECT_EQ(Scheduled()[0].FileStem, QStringLiteral("20260001"));
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/TempFile.txt"));
  const QByteArray log = readFile("/ProgramLog.txt");
  EXPECT_TRUE(log.contains("notes.txt"));
  EXPECT_TRUE(log.contains("20260002.txt"));
  EXPECT_TRUE(log.contains("20260003.txt"));
  // An empty or missing folder is an empty table.
  QDir(path("/OmbrelDelivery/Deliveries")).removeRecursively();
  LoadDeliveries(false);
  EXPECT_EQ(ScheduledCount(), 0);
}

TEST_F(DeliveryStoreTest, PastDeliveriesAreHandedOnOnlyWhenAskedAndOnlyBeforeToday) {
  addDelivery("20260001", DeliveryFile("20260001", "12/13/2026"));  // yesterday
  addDelivery("20260002", DeliveryFile("20260002", "12/14/2026"));  // today
  addDelivery("20260003", DeliveryFile("20260003", "11/2/2025"));
  std::vector<QString> handled;
  // The scan with false neither calls the handler nor touches any file. With true it passes each
  // delivery dated before today, in slip order, and today's is held back.
  SetPastDeliveryHandler([&](const ScheduledDelivery& d) { handled.push_back(d.FileStem); });

  const QStringList before = snapshot();
  LoadDeliveries(false);
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(snapshot(), before);

  LoadDeliveries(true);
  EXPECT_EQ(handled, (std::vector<QString>{"20260001", "20260003"}));
}

TEST_F(DeliveryStoreTest, RewriteReplacesTheDateAndKeepsEveryOtherByte) {
  const QByteArray original = DeliveryFile("20260001", "12/18/2026", "07.15am", "Van 1", "True", "0000001");
  addDelivery("20260001", original);
  // With the flag true only the date changes, though a time and a code are given.
  ASSERT_TRUE(RewriteDeliveryFile("20260001", true, "12/25/2026", "01:00pm", "0000002"));
  QByteArray expected = original;
  expected.replace("12/18/2026", "12/25/2026");
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260001.txt"), expected);

  // With the flag false the time and code are written too. A vehicle passed later replaces the
  // vehicle line, while the address lines stay as they were and no temporary file is left.
  ASSERT_TRUE(RewriteDeliveryFile("20260001", false, "1/8/2027", "01:00pm", "0000002"));
  const QString vehicle = QStringLiteral("Truck");
  ASSERT_TRUE(RewriteDeliveryFile("20260001", true, "1/8/2027", "", "", &vehicle));
  const QList<QByteArray> lines = readFile("/OmbrelDelivery/Deliveries/20260001.txt").split('\n');
  EXPECT_EQ(lines[1], "1/8/2027\r");
  EXPECT_EQ(lines[2], "01:00pm\r");
  EXPECT_EQ(lines[4], "0000002\r");
  EXPECT_EQ(lines[5], "Truck\r");
  EXPECT_EQ(lines[10], "\"Harbour Bakery\"\r");
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/TempFile.txt"));
}

TEST_F(DeliveryStoreTest, RewriteRefusesATornFileOrABadSlipAndChangesNothing) {
  // 200 bytes cut the file inside its second address block. The refusal leaves it untouched and
  // logs its name.
  const QByteArray torn = DeliveryFile("20260001", "12/18/2026").left(200);
  addDelivery("20260001", torn);
  EXPECT_FALSE(RewriteDeliveryFile("20260001", true, "12/25/2026", "", ""));
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260001.txt"), torn);
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("20260001.txt"));
  // A slip with path steps is refused.
  EXPECT_FALSE(RewriteDeliveryFile("../../Settings", true, "12/25/2026", "", ""));
  // A line 2 that is no date, or a new date that is none, is refused too.
  const QByteArray undated = DeliveryFile("20260005", "soon");
  addDelivery("20260005", undated);
  EXPECT_FALSE(RewriteDeliveryFile("20260005", true, "12/25/2026", "", ""));
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260005.txt"), undated);
  const QByteArray dated = DeliveryFile("20260006", "12/18/2026");
  addDelivery("20260006", dated);
  EXPECT_FALSE(RewriteDeliveryFile("20260006", true, "later", "", ""));
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260006.txt"), dated);
  // A missing delivery is refused and not created.
  EXPECT_FALSE(RewriteDeliveryFile("20269999", true, "12/25/2026", "", ""));  // no such file
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20269999.txt"));
}

TEST_F(DeliveryStoreTest, ItemsFileRoundTripsCellsWithCommas) {
  std::vector<ItemRow> rows = {
      {"2", "Bread, rye", "$3.50", "$7.00"},
      {"1", "Oven", "$1,250.00", "$1,250.00"},
  };
  QString amount = QStringLiteral("$1,257.00");
  // The padded slip is trimmed before it names the file. The layout is slip, row count, four lines
  // per row, then the quoted total. Commas stay inside cells since each cell has its own line.
  ASSERT_TRUE(SaveDeliveryItems(" 20260001 ", rows, amount));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/20260001.txt"),
            QByteArray("20260001\r\n2\r\n2\r\nBread, rye\r\n$3.50\r\n$7.00\r\n1\r\nOven\r\n$1,250.00\r\n"
                       "$1,250.00\r\n\"$1,257.00\"\r\n"));
  const DeliveryItems back = ReadDeliveryItems("20260001");
  ASSERT_TRUE(back.found);
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_EQ(back.rows[0].description, QStringLiteral("Bread, rye"));
  EXPECT_EQ(back.rows[1].price, QStringLiteral("$1,250.00"));
  EXPECT_EQ(back.rows[1].amount, QStringLiteral("$1,250.00"));
  EXPECT_EQ(back.amount, QStringLiteral("$1,257.00"));
}

TEST_F(DeliveryStoreTest, NoItemsGiveThreeLinesAndAnEmptyAmountBecomesZero) {
  QString amount;
  // The amount is passed by reference, and an empty one is written back as $0.00. No rows give
  // three lines.
  ASSERT_TRUE(SaveDeliveryItems("20260001", {}, amount));
  EXPECT_EQ(amount, QStringLiteral("$0.00"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/20260001.txt"), QByteArray("20260001\r\n0\r\n\"$0.00\"\r\n"));
  // A line break typed into a cell cannot shift the lines after it.
  QString total = QStringLiteral("$1.00");
  // A line break in a cell is stored as a space, keeping every cell on one line.
  ASSERT_TRUE(SaveDeliveryItems("20260002", {{"1", "two\nlines", "$1.00", "$1.00"}}, total));
  EXPECT_EQ(ReadDeliveryItems("20260002").rows.at(0).description, QStringLiteral("two lines"));
  // A missing items file reads as no items; a bad slip writes nothing.
  const DeliveryItems none = ReadDeliveryItems("20260003");
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.rows.empty());
  EXPECT_FALSE(SaveDeliveryItems("../x", {}, amount));
}

// A delivery file or items file that cannot be looked at or read now is never
// taken for a damaged or an empty one: the rewrite writes nothing and says the
// file was not written (not that it is damaged), and the items read as not to
// be shown or posted, never as a slip with no items.
TEST_F(DeliveryStoreTest, AFileThatCannotBeReadNowIsNeitherDamagedNorEmpty) {
  addDelivery("20260001", DeliveryFile("20260001", "12/18/2026"));
  QString amount = QStringLiteral("$7.00");
  ASSERT_TRUE(SaveDeliveryItems("20260001", {{"2", "Bread, rye", "$3.50", "$7.00"}}, amount));
  const QStringList before = snapshot();

  // With the delivery file unreadable, the rewrite says NotWritten rather than damaged, and the
  // snapshot shows no write.
  FileFaults::FailRead(QStringLiteral("Deliveries/20260001.txt"));
  EXPECT_EQ(RewriteDeliveryFile("20260001", DeliveryChange{QStringLiteral("12/25/2026"), {}, {}, {}}),
            RewriteResult::NotWritten);
  FileFaults::Off();
  EXPECT_EQ(snapshot(), before);

  const std::pair<const char*, std::function<void()>> failures[] = {
      {"a failed look", [] { FileFaults::FailStatusCheck(QStringLiteral("DeliveryItems/20260001.txt")); }},
      {"a failed read", [] { FileFaults::FailRead(QStringLiteral("DeliveryItems/20260001.txt")); }},
  };
  // A failed status check and a failed read both mark the items damaged with no rows, so callers
  // can tell them from a slip with no items.
  for (const auto& [what, fail] : failures) {
    SCOPED_TRACE(what);
    fail();
    const DeliveryItems items = ReadDeliveryItems("20260001");
    FileFaults::Off();
    EXPECT_TRUE(items.damaged);
    EXPECT_TRUE(items.rows.empty());
    EXPECT_EQ(snapshot(), before);
  }
  // Read again once it can be, the items are all there.
  EXPECT_EQ(ReadDeliveryItems("20260001").rows.size(), 1u);
}

TEST_F(DeliveryStoreTest, IsDeliveryScheduledFindsAnotherDeliveryInTheSameSlot) {
  addDelivery("20260001", DeliveryFile("20260001", "12/18/2026", "08:00am", "Van 1"));
  addDelivery("20260002", DeliveryFile("20260002", "12/18/2026", "09:00am", "Van 1"));
  LoadDeliveries(false);
  // Returns the slip of another delivery on the same date, time and vehicle, or empty. The fourth
  // argument names a slip to skip, such as the one being edited.
  EXPECT_EQ(IsDeliveryScheduled(QDate(2026, 12, 18), "08:00am", "Van 1"), QStringLiteral("20260001"));
  EXPECT_EQ(IsDeliveryScheduled(QDate(2026, 12, 18), "08:00am", "Van 1", "20260001"), QString());
  EXPECT_EQ(IsDeliveryScheduled(QDate(2026, 12, 18), "08:00am", "Truck"), QString());
  EXPECT_EQ(IsDeliveryScheduled(QDate(2026, 12, 19), "08:00am", "Van 1"), QString());
  EXPECT_EQ(IsDeliveryScheduled(QDate(2026, 12, 18), "09:00am", "Van 1", "20260001"), QStringLiteral("20260002"));
}

TEST(HourSortKeyTest, RanksTheElevenHours) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"07", "1"}, {u"08", "2"}, {u"09", "3"}, {u"10", "4"}, {u"11", "5"}, {u"01", "6"},
      {u"02", "7"}, {u"03", "8"}, {u"04", "9"}, {u"05", "10"}, {u"06", "11"},
      {u"12", ""},  {u"7", ""},   {u"", ""},    {u"13", ""}};
  // Two-digit hours 07 to 11 rank 1 to 5 and 01 to 06 rank 6 to 11, so morning hours sort first.
  // 12, a one-digit hour, empty text and 13 get no key.
  for (const auto& [hour, key] : cases) EXPECT_EQ(HourSortKey(hour), QString::fromLatin1(key));
}

using CounterTest = DeliveryStoreTest;

TEST_F(CounterTest, AMissingZeroOrUnreadableCounterStartsAtTheYearAndOne) {
  // Missing, zero, non-numeric, negative and empty text each restart at the year followed by 0001,
  // and that number is stored back.
  for (const char* content : {static_cast<const char*>(nullptr), "0\r\n", "abc\r\n", "-5\r\n", ""}) {
    if (content) {
      writeFile("/ODDeliveryNo.txt", content);
    } else {
      QFile::remove(path("/ODDeliveryNo.txt"));
    }
    ASSERT_TRUE(DeliveryCounter::LoadDeliveryNo());
    EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260001) << (content ? content : "(none)");
    EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260001\r\n"));
  }
}

TEST_F(CounterTest, TheStoredNumberIsKeptAndAdvancedPastNumbersInUse) {
  writeFile("/ODDeliveryNo.txt", "20260005\r\n");
  writeFile("/Backup/ODDeliveryNo.txt", "20260001\r\n");
  addDelivery("20260005", DeliveryFile("20260005", "12/18/2026"));  // typed by the operator earlier
  addDelivery("20260006", DeliveryFile("20260006", "12/18/2026"));
  // The stored 20260005 and 20260006 are both in use, so loading moves on to 20260007 and writes
  // it. The backup copy is removed.
  ASSERT_TRUE(DeliveryCounter::LoadDeliveryNo());
  EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260007);
  EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260007\r\n"));
  EXPECT_FALSE(exists("/Backup/ODDeliveryNo.txt"));

  // Each update moves one on and skips numbers in use. 20260007 goes to 20260008; from there
  // 20260009 is taken, so the result is 20260010.
  ASSERT_TRUE(DeliveryCounter::UpdateDeliveryCounter());
  EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260008);
  addDelivery("20260009", DeliveryFile("20260009", "12/18/2026"));
  ASSERT_TRUE(DeliveryCounter::UpdateDeliveryCounter());
  EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260010);
  EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260010\r\n"));
}

TEST_F(CounterTest, ANewYearDoesNotRestartTheCounter) {
  writeFile("/ODDeliveryNo.txt", "20260412\r\n");
  Clock::SetToday(QDate(2027, 1, 4));
  // A number from an earlier year is kept as stored when today falls in a later year.
  ASSERT_TRUE(DeliveryCounter::LoadDeliveryNo());
  EXPECT_EQ(DeliveryCounter::NextSlipNo, 20260412);
}

}  // namespace
