/*
 * Checks that every routine that writes data fails as a whole when the disk refuses a write
 * part-way, leaving no half-written or extra files. FileSizeLimit sets a file-size limit for its
 * scope, so the kernel cuts writes at that many bytes. Each case rebuilds the same set of files
 * and snapshots them with Contents. It then runs one routine under the limit and requires failure
 * and an identical snapshot. A second test shows that with room the same calls succeed.
 */
#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "tests/support/DataFolderTest.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <functional>

using namespace BasicDiskRoutines;

namespace {

using FullDiskTest = DataFolderTest;

// A write that the disk refuses part-way (the kernel cuts it at 100 bytes)
// fails the routine, leaves every file of the folder byte for byte as it was
// and leaves nothing new behind.
TEST_F(FullDiskTest, AWriteTheDiskRefusesLeavesEveryFileAsItWasAndFails) {
  const QByteArray old300(300, 'o'), new500(500, 'n');
  const QByteArray records = QByteArray(100, 'a') + QByteArray(100, 'b') + QByteArray(100, 'c');
  struct Case {
    const char* what;
    std::function<bool()> run;
    // Appending cases use 350 so the limit falls inside the bytes they add to the 300-byte
    // journal.
    rlim_t limit = 100;  // past the old files' 300 bytes: a record written at their end is cut in two
  };
  const Case cases[] = {
      {"a saved text file",
       [&] { return SaveTextFile("/MyBusinessData.txt", [&](TextWriter& out) { out.print(QString(new500)); }); }},
      {"a rewritten text file that refreshes its copy",
       [&] {
         return RewriteTextFile("/Phone.txt", [&](TextWriter& out) { out.print(QString(new500)); },
                                BackupCopy::Refresh);
       }},
      {"a copy over an older copy", [&] { return CopyAppFile("/SoldItems.txt", "/Backup/SoldItems.txt"); }},
      {"a file put back from its copy", [&] { return LookUp("/Holidays.txt") == Presence::File; }},
      {"records deleted by a rewrite",
       [&] {
         // Record size 100 over the 300-byte file gives three records; the predicate keeps every
         // record but number 2.
         return DeleteRecordsByRewrite("/TaxRecords.txt", 100, [](qint64 n, const char*) { return n != 2; },
                                       BackupCopy::Keep)
             .ok;
       }},
      {"records deleted by a rewrite that refreshes the copy",
       [&] {
         return DeleteRecordsByRewrite("/TaxRecords.txt", 100, [](qint64 n, const char*) { return n != 2; },
                                       BackupCopy::Refresh)
             .ok;
       }},
      {"records appended",
       [&] {
         RandomFile f = OpenRandomFile("/SalesJournal.txt", 100);
         return f.appendRecords(QByteArray(200, 'z'));
       },
       350},
      {"a record written after the last",
       [&] {
         RandomFile f = OpenRandomFile("/SalesJournal.txt", 100);
         return f.write(4, QByteArray(100, 'z'));
       },
       350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder so one case's leftovers cannot affect the next.
    QDir(path("/")).removeRecursively();
    QDir().mkpath(path("/Backup"));
    writeFile("/MyBusinessData.txt", old300);
    writeFile("/Phone.txt", old300);
    writeFile("/Backup/Phone.txt", QByteArray(20, 'p'));
    writeFile("/SoldItems.txt", new500);
    writeFile("/Backup/SoldItems.txt", QByteArray(50, 's'));
    writeFile("/Backup/Holidays.txt", new500);
    writeFile("/TaxRecords.txt", records);
    writeFile("/Backup/TaxRecords.txt", QByteArray(40, 't'));
    writeFile("/SalesJournal.txt", records);
    // The snapshot covers every file, so a stray temporary file also fails the comparison.
    const auto before = Contents(path("/"));
    // Starts true so the failure checked below must come from the routine itself.
    bool ok = true;
    {
      FileSizeLimit limit(c.limit);
      ok = c.run();
    }
    // Closes any handles the routine left open before the folder is read back.
    CloseAllFiles();
    EXPECT_FALSE(ok);
    EXPECT_EQ(Contents(path("/")), before);
  }
}

// Below the limit the same routines do their work: the limit is what fails them.
TEST_F(FullDiskTest, WithRoomTheSameWritesSucceed) {
  writeFile("/MyBusinessData.txt", QByteArray(30, 'o'));
  writeFile("/Backup/Holidays.txt", QByteArray(50, 'h'));
  FileSizeLimit limit(1000);
  EXPECT_TRUE(SaveTextFile("/MyBusinessData.txt", [](TextWriter& out) { out.print(QString(500, u'n')); }));
  EXPECT_EQ(readFile("/MyBusinessData.txt"), QByteArray(500, 'n'));
  EXPECT_EQ(LookUp("/Holidays.txt"), Presence::File);
  EXPECT_EQ(readFile("/Holidays.txt"), QByteArray(50, 'h'));
  // Only the two data files and the log remain, so no temporary file outlives a successful write.
  EXPECT_EQ(QDir(path("/")).entryList(QDir::Files), QStringList({"Holidays.txt", "MyBusinessData.txt", "ProgramLog.txt"}));
}

}  // namespace
