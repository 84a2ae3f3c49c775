/*
 * Tests PurgeRange on the sales journal, a file of fixed-length records. Each test writes a
 * journal plus a backup holding stale text, purges an inclusive date range, then checks the Result
 * counts, the journal left behind, and that the backup now matches it. SetUp builds four records;
 * writeJournal must run before each purge.
 */
#include "core/files/DataFolders.h"
#include "core/files/RecordCodec.h"
#include "reports/JournalPurge.h"
#include "tests/reports/SalesJournalFixture.h"
#include "tests/support/DataFolderTest.h"

#include <QDir>

using namespace JournalPurge;
using PostingRecords::kSalesJournalLength;

namespace {

class JournalPurgeTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    // Three dated records and one whose date cannot be read; in the cases below the letters a, b,
    // c map to nov30, dec1, dec14, and any other letter maps to nan.
    nov30 = JournalRecord("1", {2026, 11, 30}, "A1");
    dec1 = JournalRecord("2", {2026, 12, 1}, "A1");
    dec14 = JournalRecord("3", {2026, 12, 14}, "B2");
    nan = JournalRecordWithNaNDate("4", "A1");
  }
  Result purge(const QDate& start, const QDate& end) {
    // Each record's date is read at kSalesJournalDateOffset within the record.
    return PurgeRange(QStringLiteral("/InvoiceSalesJournal.txt"), kSalesJournalLength,
                      [](const char* r) { return RecordBytes::GetDate(r + PostingRecords::kSalesJournalDateOffset); },
                      start, end);
  }
  void writeJournal(const QByteArray& bytes) {
    writeFile("/InvoiceSalesJournal.txt", bytes);
    // The stale backup lets each test see it replaced by the purged journal.
    writeFile("/Backup/InvoiceSalesJournal.txt", "old copy");
  }
  QByteArray nov30, dec1, dec14, nan;
};

TEST_F(JournalPurgeTest, RemovesExactlyTheRangeAndRefreshesTheCopy) {
  struct Case {
    QDate start, end;
    const char* kept;  // which records stay, in order
  };
  // Trace of the first case: 12/1 to 12/14 removes dec1 and dec14 and keeps nov30 and nan ("aD"),
  // so kept is 2 and removed is 2.
  const Case cases[] = {
      {{2026, 12, 1}, {2026, 12, 14}, "aD"},  // the default range: both ends purged
      {{2026, 12, 2}, {2026, 12, 13}, "abcD"},  // nothing in range: same records, same order
      {{2000, 1, 1}, {2026, 12, 14}, "D"},  // an unreadable date is kept
  };
  for (const Case& c : cases) {
    writeJournal(nov30 + dec1 + dec14 + nan);
    const Result r = purge(c.start, c.end);
    QByteArray expected;
    for (const char* k = c.kept; *k; ++k)
      expected += *k == 'a' ? nov30 : *k == 'b' ? dec1 : *k == 'c' ? dec14 : nan;
    EXPECT_EQ(r.outcome, Outcome::Purged) << c.kept;
    EXPECT_EQ(r.kept, qstrlen(c.kept));
    EXPECT_EQ(r.removed, 4 - qstrlen(c.kept));
    EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), expected) << c.kept;
    EXPECT_EQ(readFile("/Backup/InvoiceSalesJournal.txt"), expected) << c.kept;
  }
}

TEST_F(JournalPurgeTest, AFullRangeLeavesEmptyFilesAndATornTailIsDroppedAndLogged) {
  // The third record is cut to 60 bytes. It counts as neither kept nor removed, so removed is 2;
  // the cut is only logged.
  writeJournal(nov30 + dec1 + dec14.left(60));
  const Result r = purge({2026, 11, 1}, {2026, 12, 14});
  EXPECT_EQ(r.outcome, Outcome::Purged);
  EXPECT_EQ(r.removed, 2);
  EXPECT_TRUE(exists("/InvoiceSalesJournal.txt"));
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").size(), 0);
  EXPECT_EQ(readFile("/Backup/InvoiceSalesJournal.txt").size(), 0);
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("InvoiceSalesJournal.txt ended in part of a record"));
}

TEST_F(JournalPurgeTest, AMissingJournalIsRestoredFromItsCopyFirstOrLeftMissing) {
  // With only the backup present, the purge restores the journal from it and then removes dec1,
  // leaving nov30 in both files.
  writeFile("/Backup/InvoiceSalesJournal.txt", nov30 + dec1);
  EXPECT_EQ(purge({2026, 12, 1}, {2026, 12, 14}).outcome, Outcome::Purged);
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), nov30);
  EXPECT_EQ(readFile("/Backup/InvoiceSalesJournal.txt"), nov30);

  QFile::remove(path("/InvoiceSalesJournal.txt"));
  QFile::remove(path("/Backup/InvoiceSalesJournal.txt"));
  // With both files gone, nothing is removed and no journal is created.
  EXPECT_EQ(purge({2026, 12, 1}, {2026, 12, 14}).removed, 0);
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
}

TEST_F(JournalPurgeTest, ALargeJournalStreamsThroughWhole) {
  // More records than one block holds, and more than a 16-bit count.
  QByteArray journal;
  const int n = 40000;
  journal.reserve(static_cast<qsizetype>(n) * kSalesJournalLength);
  // Every fourth record is dec1, so of 40000 records, 10000 are removed and 30000 are kept.
  for (int i = 0; i < n; ++i) journal += i % 4 == 0 ? dec1 : nov30;
  writeJournal(journal);
  const Result r = purge({2026, 12, 1}, {2026, 12, 1});
  EXPECT_EQ(r.removed, n / 4);
  EXPECT_EQ(r.kept, n - n / 4);
  const QByteArray after = readFile("/InvoiceSalesJournal.txt");
  ASSERT_EQ(after.size(), static_cast<qsizetype>(n - n / 4) * kSalesJournalLength);
  EXPECT_FALSE(after.contains(dec1));
}

}  // namespace
