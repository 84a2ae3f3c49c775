#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "tests/support/DataFolderTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <map>

using namespace BasicDiskRoutines;

namespace {

using LookUpTest = DataFolderTest;

TEST_F(LookUpTest, RestoresAMissingFileFromItsBackupCopy) {
  writeFile("/Backup/Holidays.txt", "#2026-12-25#\r\n");
  EXPECT_EQ(LookUp("/Holidays.txt"), Presence::File);
  EXPECT_EQ(readFile("/Holidays.txt"), QByteArray("#2026-12-25#\r\n"));
  EXPECT_EQ(readFile("/Backup/Holidays.txt"), QByteArray("#2026-12-25#\r\n"));
  // Either separator finds the same copy.
  writeFile("/Backup/Settings.txt", "8\r\n");
  EXPECT_EQ(LookUp("\\Settings.txt"), Presence::File);
  EXPECT_TRUE(exists("/Settings.txt"));
}

TEST_F(LookUpTest, AnswersMissingAndCreatesNothingWhenNeitherExists) {
  EXPECT_EQ(LookUp("/Holidays.txt"), Presence::Missing);
  EXPECT_FALSE(exists("/Holidays.txt"));
  EXPECT_FALSE(exists("/Backup"));
  // A folder is not a file, and a name leading outside is never looked at.
  QDir(path("/")).mkdir("Templates");
  EXPECT_EQ(LookUp("/Templates"), Presence::Missing);
  EXPECT_EQ(LookUp("/../Holidays.txt"), Presence::Missing);
}

using RecordCountTest = DataFolderTest;

TEST_F(RecordCountTest, LengthOverRecordLengthWithHalvesToEven) {
  struct Case {
    int bytes;
    int recordLength;
    int count;
  };
  const Case cases[] = {{0, 328, 0}, {656, 328, 2}, {492, 328, 2}, {164, 328, 0},
                        {820, 328, 2}, {1148, 328, 4}, {329, 328, 1}};
  for (const Case& c : cases) {
    writeFile("/CustomerData.txt", QByteArray(c.bytes, 'x'));
    EXPECT_EQ(GetRecordCount("/CustomerData.txt", c.recordLength), c.count) << c.bytes;
  }
  EXPECT_EQ(GetRecordCount("/Missing.txt", 328), 0);
  writeFile("/Backup/Vehicles.txt", QByteArray(274, 'v'));
  EXPECT_EQ(GetRecordCount("/Vehicles.txt", 137), 2);  // restored first
}

using RandomFileTest = DataFolderTest;

TEST_F(RandomFileTest, ReadsWritesAndAppendsByRecordNumber) {
  RandomFile f = OpenRandomFile("/Vehicles.txt", 4);
  ASSERT_TRUE(f.isOpen());
  EXPECT_TRUE(exists("/Vehicles.txt"));  // created empty
  EXPECT_TRUE(f.append("AAAA"));
  EXPECT_TRUE(f.append("BBBB"));
  EXPECT_TRUE(f.write(1, QByteArray("aaaa")));
  EXPECT_FALSE(f.write(0, QByteArray("zzzz")));
  EXPECT_FALSE(f.write(1, QByteArray("too long")));
  EXPECT_EQ(f.read(1), QByteArray("aaaa"));
  EXPECT_EQ(f.read(2), QByteArray("BBBB"));
  EXPECT_TRUE(f.read(3).isEmpty());
  EXPECT_EQ(f.readAll(), QByteArray("aaaaBBBB"));
  f.close();
  EXPECT_EQ(readFile("/Vehicles.txt"), QByteArray("aaaaBBBB"));
}

TEST_F(RandomFileTest, APartialRecordIsNeverReadAndAnAppendReplacesIt) {
  writeFile("/SoldItems.txt", QByteArray("1111222"));  // a torn second record
  RandomFile f = OpenRandomFile("/SoldItems.txt", 4);
  EXPECT_EQ(f.wholeRecords(), 1);
  EXPECT_TRUE(f.hasPartialRecord());
  EXPECT_TRUE(f.read(2).isEmpty());
  EXPECT_EQ(f.readAll(), QByteArray("1111"));
  // Writing past the torn record would make a record of it: refused.
  EXPECT_FALSE(f.write(3, QByteArray("9999")));
  EXPECT_TRUE(f.append("3333"));
  EXPECT_FALSE(f.hasPartialRecord());
  f.close();
  EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("11113333"));
}

TEST_F(RandomFileTest, FilesPastThe16BitLimitWork) {
  const int count = 40000;
  QByteArray content;
  for (int i = 1; i <= count; ++i) content += QByteArray::number(i).rightJustified(5, '0');
  writeFile("/Big.txt", content);
  EXPECT_EQ(GetRecordCount("/Big.txt", 5), count);
  RandomFile f = OpenRandomFile("/Big.txt", 5);
  EXPECT_EQ(f.read(count), QByteArray("40000"));
  EXPECT_EQ(f.read(32768), QByteArray("32768"));
  EXPECT_TRUE(f.append("40001"));
  EXPECT_EQ(f.wholeRecords(), count + 1);
}

TEST_F(RandomFileTest, TypedRecordsThroughALayout) {
  struct Rec {
    QString name;
    Money price;
  };
  const auto layout = RecordLayout<Rec>().text(&Rec::name, 6).currency(&Rec::price);
  RandomFile f = OpenRandomFile("/Items.txt", layout.length());
  ASSERT_TRUE(f.put(1, layout, Rec{QStringLiteral("Milk"), Money::FromCents(250)}));
  Rec back;
  ASSERT_TRUE(f.get(1, layout, back));
  EXPECT_EQ(back.name, QStringLiteral("Milk"));
  EXPECT_EQ(back.price, Money::FromCents(250));
  EXPECT_FALSE(f.get(2, layout, back));
}

using OpenFilesTest = DataFolderTest;

TEST_F(OpenFilesTest, DeleteAppFileClosesEveryOpenFileFirst) {
  RandomFile a = OpenRandomFile("/A.txt", 4);
  RandomFile b = OpenSecondRandomFile("/B.txt", 4);
  ASSERT_TRUE(a.isOpen() && b.isOpen());
  EXPECT_TRUE(DeleteAppFile("/NotThere.txt"));  // nothing to delete, files still closed
  EXPECT_FALSE(a.isOpen());
  EXPECT_FALSE(b.isOpen());
  EXPECT_FALSE(a.append("late"));  // a closed file takes no more writes
  EXPECT_TRUE(DeleteAppFile("/A.txt"));
  EXPECT_FALSE(exists("/A.txt"));
  EXPECT_TRUE(exists("/B.txt"));
}

TEST_F(OpenFilesTest, OutputReplacesTheOldFileOnlyWhenClosedWhole) {
  writeFile("/Settings.txt", "old\r\n");
  {
    TextOutputFile out = OpenForOutput("\\Settings.txt");
    ASSERT_TRUE(out.isOpen());
    out.writeLine({qint64(8), qint64(61), false, true, true});
    EXPECT_EQ(readFile("/Settings.txt"), QByteArray("old\r\n"));  // not yet
    EXPECT_TRUE(out.close());
  }
  EXPECT_EQ(readFile("/Settings.txt"), QByteArray("8,61,#FALSE#,#TRUE#,#TRUE#\r\n"));

  // An output dropped before its writer closed it, by closing all files or
  // by going out of scope, leaves the old file.
  writeFile("/Prompts.txt", "#TRUE#,#TRUE#\r\n");
  TextOutputFile out = OpenForOutput("/Prompts.txt");
  out.writeLine({false});
  CloseAllFiles();
  out.printLine("written after the close");
  EXPECT_FALSE(out.close());
  EXPECT_EQ(readFile("/Prompts.txt"), QByteArray("#TRUE#,#TRUE#\r\n"));
  {
    TextOutputFile dropped = OpenForOutput("/Prompts.txt");
    dropped.writeLine({false});
  }
  EXPECT_EQ(readFile("/Prompts.txt"), QByteArray("#TRUE#,#TRUE#\r\n"));
  EXPECT_THROW(RewriteTextFile(
                   "/Prompts.txt",
                   [](TextWriter& w) {
                     w.writeLine({false});
                     throw std::runtime_error("stopped half-way");
                   },
                   BackupCopy::Keep),
               std::runtime_error);
  EXPECT_EQ(readFile("/Prompts.txt"), QByteArray("#TRUE#,#TRUE#\r\n"));

  // A folder that does not exist: nothing opens, nothing is written.
  TextOutputFile lost = OpenForOutput("/NoSuchFolder/File.txt");
  EXPECT_FALSE(lost.isOpen());
  lost.printLine("x");
  EXPECT_FALSE(lost.close());
  EXPECT_FALSE(exists("/NoSuchFolder"));
}

TEST_F(OpenFilesTest, InputOfAMissingFileIsReportedAndReadsNothing) {
  TextInputFile in = OpenForInput("/Missing.txt");
  EXPECT_FALSE(in.isOpen());
  EXPECT_FALSE(in.lineInput().has_value());
  writeFile("/Phone.txt", "#FALSE#\r\n2\r\n");
  TextInputFile phone = OpenForInput("/Phone.txt");
  ASSERT_TRUE(phone.isOpen());
  bool daisy = true;
  qint16 port = 0;
  EXPECT_TRUE(phone.input(daisy) && phone.input(port));
  EXPECT_FALSE(daisy);
  EXPECT_EQ(port, 2);
  EXPECT_EQ(OpenFileCount(), 0);  // reading holds no file open
}

using FileRoutinesTest = DataFolderTest;

TEST_F(FileRoutinesTest, DeleteFileAndBackupRemovesBoth) {
  writeFile("/Holidays.txt", "a");
  writeFile("/Backup/Holidays.txt", "b");
  EXPECT_TRUE(DeleteFileAndBackup("/Holidays.txt"));
  EXPECT_FALSE(exists("/Holidays.txt"));
  EXPECT_FALSE(exists("/Backup/Holidays.txt"));
  EXPECT_TRUE(DeleteFileAndBackup("/Holidays.txt"));  // silent when there is nothing to do
}

TEST_F(FileRoutinesTest, EnsureAppFolderNeedsItsParent) {
  EXPECT_TRUE(EnsureAppFolder("/Templates"));
  EXPECT_TRUE(EnsureAppFolder("/Templates"));
  EXPECT_FALSE(EnsureAppFolder("/Missing/Child"));
  EXPECT_FALSE(exists("/Missing"));
  EXPECT_FALSE(EnsureAppFolder("/../Escape"));
}

TEST_F(FileRoutinesTest, CopyAppFileReplacesTheDestinationOnlyWhenComplete) {
  writeFile("/CustomerData.txt", "new");
  writeFile("/Backup/CustomerData.txt", "old");
  EXPECT_TRUE(CopyAppFile("/CustomerData.txt", "/Backup/CustomerData.txt"));
  EXPECT_EQ(readFile("/Backup/CustomerData.txt"), QByteArray("new"));
  EXPECT_FALSE(CopyAppFile("/Missing.txt", "/Backup/CustomerData.txt"));
  EXPECT_EQ(readFile("/Backup/CustomerData.txt"), QByteArray("new"));
  EXPECT_FALSE(CopyAppFile("/CustomerData.txt", "/NoFolder/CustomerData.txt"));
  QDir(path("/")).mkdir("Folder");
  EXPECT_FALSE(CopyAppFile("/CustomerData.txt", "/Folder"));
  EXPECT_TRUE(QFileInfo(path("/Folder")).isDir());
}

TEST_F(FileRoutinesTest, RenameAppFileRefusesAnExistingName) {
  writeFile("/TemporaryFile.txt", "new");
  writeFile("/SoldItems.txt", "old");
  EXPECT_FALSE(RenameAppFile("/TemporaryFile.txt", "/SoldItems.txt"));
  EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("old"));
  EXPECT_EQ(readFile("/TemporaryFile.txt"), QByteArray("new"));
  ASSERT_TRUE(DeleteAppFile("/SoldItems.txt"));
  EXPECT_TRUE(RenameAppFile("/TemporaryFile.txt", "/SoldItems.txt"));
  EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("new"));
  EXPECT_FALSE(exists("/TemporaryFile.txt"));
}

TEST_F(FileRoutinesTest, ReplaceWithTemporaryFileSwapsInOneStep) {
  writeFile("/TaxRecords.txt", "old");
  writeFile("/Backup/TaxRecords.txt", "old copy");
  writeFile("/TemporaryFile.txt", "new");
  EXPECT_TRUE(ReplaceWithTemporaryFile("/TaxRecords.txt"));
  EXPECT_EQ(readFile("/TaxRecords.txt"), QByteArray("new"));
  EXPECT_FALSE(exists("/Backup/TaxRecords.txt"));
  EXPECT_FALSE(exists("/TemporaryFile.txt"));
}

TEST_F(FileRoutinesTest, AFailedReplaceLeavesTheOriginalAndItsCopy) {
  writeFile("/TaxRecords.txt", "old");
  writeFile("/Backup/TaxRecords.txt", "old copy");
  // No temporary file at all.
  EXPECT_FALSE(ReplaceWithTemporaryFile("/TaxRecords.txt"));
  EXPECT_EQ(readFile("/TaxRecords.txt"), QByteArray("old"));
  EXPECT_EQ(readFile("/Backup/TaxRecords.txt"), QByteArray("old copy"));
  // The rename itself fails: the target is a non-empty folder.
  writeFile("/TemporaryFile.txt", "new");
  writeFile("/Journal/inside.txt", "x");
  EXPECT_FALSE(ReplaceWithTemporaryFile("/Journal"));
  EXPECT_EQ(readFile("/TemporaryFile.txt"), QByteArray("new"));
  EXPECT_EQ(readFile("/Journal/inside.txt"), QByteArray("x"));
}

TEST_F(FileRoutinesTest, RewriteTextFileDropsTheCopyOnlyAfterTheNewFileIsInPlace) {
  writeFile("/WorkDays.txt", "5\r\n");
  writeFile("/Backup/WorkDays.txt", "5\r\n");
  EXPECT_TRUE(RewriteTextFile("\\WorkDays.txt", [](TextWriter& w) { w.writeLine({qint64(61)}); },
                              BackupCopy::Remove));
  EXPECT_EQ(readFile("/WorkDays.txt"), QByteArray("61\r\n"));
  EXPECT_FALSE(exists("/Backup/WorkDays.txt"));

  writeFile("/Backup/Sub/WorkDays.txt", "copy");
  EXPECT_FALSE(RewriteTextFile("/Sub/WorkDays.txt", [](TextWriter& w) { w.writeLine({qint64(7)}); },
                               BackupCopy::Remove));
  EXPECT_EQ(readFile("/Backup/Sub/WorkDays.txt"), QByteArray("copy"));  // the only copy stays

  EXPECT_TRUE(RewriteTextFile("/Holidays.txt", [](TextWriter& w) { w.writeLine({QDate(2026, 12, 25)}); },
                              BackupCopy::Refresh));
  EXPECT_EQ(readFile("/Backup/Holidays.txt"), QByteArray("#2026-12-25#\r\n"));
}

class ExitBackupTest : public DataFolderTest {};

TEST_F(ExitBackupTest, CopiesTheElevenFilesAndLeavesOldCopiesOfMissingOnes) {
  ASSERT_EQ(ExitBackupList().size(), 11);
  EXPECT_EQ(ExitBackupList().first(), QStringLiteral("CompanyLogo.txt"));
  EXPECT_EQ(ExitBackupList().last(), QStringLiteral("SpeedNumbers.txt"));
  QDir(path("/")).mkdir("Backup");
  writeFile("/CustomerData.txt", "customers now");
  writeFile("/Backup/CustomerData.txt", "customers");  // a shorter copy: a longer one is kept (RecordSavesTest)
  writeFile("/Backup/SoldItems.txt", "sold before");  // SoldItems.txt itself is missing
  writeFile("/Settings.txt", "not on the list");
  RandomFile open = OpenRandomFile("/TaxRecords.txt", 75);
  open.append(QByteArray(75, 't'));

  EXPECT_EQ(BackupDataFiles(), 0);
  EXPECT_FALSE(open.isOpen());  // closed before copying
  EXPECT_EQ(readFile("/Backup/CustomerData.txt"), QByteArray("customers now"));
  EXPECT_EQ(readFile("/Backup/SoldItems.txt"), QByteArray("sold before"));
  EXPECT_FALSE(exists("/SoldItems.txt"));
  EXPECT_EQ(readFile("/Backup/TaxRecords.txt"), QByteArray(75, 't'));
  EXPECT_FALSE(exists("/Backup/Settings.txt"));
}

TEST_F(ExitBackupTest, GoesOnPastAFileThatCannotBeCopied) {
  writeFile("/Backup/CompanyLogo.txt/blocker", "a folder where the copy should go");
  writeFile("/CompanyLogo.txt", "logo");
  writeFile("/SpeedNumbers.txt", "numbers");
  EXPECT_EQ(BackupDataFiles(), 1);
  EXPECT_EQ(readFile("/Backup/SpeedNumbers.txt"), QByteArray("numbers"));
}

class RecordRewriteTest : public DataFolderTest {};

TEST_F(RecordRewriteTest, KeepsTheChosenRecordsInOrder) {
  writeFile("/SoldItems.txt", "AAAABBBBCCCCDDDD");
  writeFile("/Backup/SoldItems.txt", "stale");
  std::vector<int> seen;
  const auto r = DeleteRecordsByRewrite(
      "/SoldItems.txt", 4,
      [&](int n, const char* rec) {
        seen.push_back(n);
        return rec[0] != 'B' && rec[0] != 'D';
      },
      BackupCopy::Refresh);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.kept, 2);
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("AAAACCCC"));
  EXPECT_EQ(readFile("/Backup/SoldItems.txt"), QByteArray("AAAACCCC"));
}

TEST_F(RecordRewriteTest, TypedRecordsAndTheBackupCopyRemoved) {
  struct Item {
    QString name;
    qint16 stock = 0;
  };
  const auto layout = RecordLayout<Item>().text(&Item::name, 4).int16(&Item::stock);
  {
    RandomFile f = OpenRandomFile("/OMInventoriedItems.txt", layout.length());
    f.append(layout.encode(Item{"Milk", 3}));
    f.append(layout.encode(Item{"Eggs", 0}));
    f.append(layout.encode(Item{"Jam", 7}));
  }
  writeFile("/Backup/OMInventoriedItems.txt", "old copy");
  const auto r = DeleteRecordsByRewrite<Item>(
      "/OMInventoriedItems.txt", layout, [](int n, const Item&) { return n != 2; }, BackupCopy::Remove);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(readFile("/OMInventoriedItems.txt"), QByteArray("Milk\x03\x00Jam \x07\x00", 12));
  EXPECT_FALSE(exists("/Backup/OMInventoriedItems.txt"));
}

TEST_F(RecordRewriteTest, DropsATornLastRecordAndIgnoresAStaleScratchFile) {
  writeFile("/TaxRecords.txt", "AAAABB");
  writeFile("/TemporaryFile.txt", "ZZZZZZZZZZZZ");
  const auto r = DeleteRecordsByRewrite("/TaxRecords.txt", 4, [](int, const char*) { return true; },
                                        BackupCopy::Keep);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.droppedPartialRecord);
  EXPECT_EQ(readFile("/TaxRecords.txt"), QByteArray("AAAA"));
}

TEST_F(RecordRewriteTest, KeepingNothingLeavesAnEmptyFileAndAMissingFileIsLeftMissing) {
  writeFile("/InvoiceSalesJournal.txt", "AAAABBBB");
  QDir(path("/")).mkdir("Backup");
  auto r = DeleteRecordsByRewrite("/InvoiceSalesJournal.txt", 4, [](int, const char*) { return false; },
                                  BackupCopy::Refresh);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(exists("/InvoiceSalesJournal.txt"));
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), QByteArray());
  EXPECT_EQ(readFile("/Backup/InvoiceSalesJournal.txt"), QByteArray());

  r = DeleteRecordsByRewrite("/Missing.txt", 4, [](int, const char*) { return true; }, BackupCopy::Keep);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(exists("/Missing.txt"));
}

// The files of the data folder but the program's log.
QStringList DataFiles() {
  QStringList files = QDir(AppFolder::Path()).entryList(QDir::Files);
  files.removeAll(QStringLiteral("ProgramLog.txt"));
  return files;
}

// Several files replaced as one step: a failure at any of its writes and
// renames leaves every file as it was (a missing one missing) and nothing of
// the step behind, and says so; past the last, every file holds its new
// bytes, and what a later failure leaves (a second name, the list) is only
// what a later start or change removes.
TEST_F(FileRoutinesTest, FilesReplacedTogetherAreAllNewOrAllAsTheyWere) {
  using BasicDiskRoutines::ChangeOutcome;
  using BasicDiskRoutines::ReplaceFilesTogether;
  const std::vector<BasicDiskRoutines::FileReplacement> files = {
      {"/A.txt", "new a"}, {"/B.txt", "new b"}, {"/C.txt", "new c"}};
  // The list (made, written, on the disk, its name on the disk), three new
  // files (each made, written and on the disk), the list turned forward
  // (written, on the disk), the second names of A and B and of C's new self,
  // three renames; then the three second names' removals and the list's.
  constexpr int kWrites = 4 + 3 * 3 + 2 + 3 + 3;
  constexpr int kSecondNames = 3;
  constexpr int kListRemoval = kWrites + kSecondNames + 1;
  for (int k = 1; k <= kListRemoval + 1; ++k) {
    SCOPED_TRACE(k);
    writeFile("/A.txt", "old a");
    writeFile("/B.txt", "old b");
    QFile::remove(path("/C.txt"));
    for (const char* old : {"/A.txt.old", "/B.txt.old", "/C.txt.old", "/Replacing.lst"}) QFile::remove(path(old));
    FileFaults::FailOperation(k);
    const ChangeOutcome outcome = ReplaceFilesTogether(files);
    EXPECT_EQ(FileFaults::Tripped(), k <= kListRemoval);
    FileFaults::Off();
    const bool replaced = k > kWrites;
    EXPECT_EQ(outcome, replaced ? ChangeOutcome::Done : ChangeOutcome::Unchanged);
    EXPECT_EQ(readFile("/A.txt"), QByteArray(replaced ? "new a" : "old a"));
    EXPECT_EQ(readFile("/B.txt"), QByteArray(replaced ? "new b" : "old b"));
    EXPECT_EQ(exists("/C.txt"), replaced);
    // A list that could not be removed stays until the next change removes it.
    EXPECT_EQ(exists("/Replacing.lst"), k == kListRemoval);
    const bool secondNameLeft = k > kWrites && k <= kWrites + kSecondNames;
    EXPECT_EQ(DataFiles().size(), (replaced ? 3 : 2) + (k == kListRemoval ? 1 : 0) + (secondNameLeft ? 1 : 0));
  }
}

// A stop of the program in the middle of a replacement of several files (a
// crash, a power cut: nothing after the stop reaches the disk) is finished at
// the next start: every file is its old or its new self, all of them alike,
// and nothing of the step is left beside them.
TEST_F(FileRoutinesTest, FilesReplacedTogetherThatAStopInterruptedAreFinishedAtTheNextStart) {
  using BasicDiskRoutines::ReplaceFilesTogether;
  // Files the program changes together (a list naming others is not acted on).
  const std::vector<BasicDiskRoutines::FileReplacement> files = {
      {"/CustomerData.txt", "new a"}, {"/CycleInfo.txt", "new b"}, {"/ContractInfo.txt", "new c"}};
  // The list, new files, the list turned forward, second names and renames,
  // the second names' removals, the list's removal.
  constexpr int kWrites = 4 + 3 * 3 + 2 + 3 + 3 + 3 + 1;
  for (int k = 1; k <= kWrites + 1; ++k) {
    SCOPED_TRACE(k);
    writeFile("/CustomerData.txt", "old a");
    writeFile("/CycleInfo.txt", "old b");
    QFile::remove(path("/ContractInfo.txt"));
    FileFaults::StopAtOperation(k);
    ReplaceFilesTogether(files);
    FileFaults::Off();
    BasicDiskRoutines::FinishInterruptedReplacement();
    // The files are new once their list said forward (its state word written).
    const bool replaced = k > 4 + 3 * 3 + 1;
    EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray(replaced ? "new a" : "old a"));
    EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray(replaced ? "new b" : "old b"));
    EXPECT_EQ(exists("/ContractInfo.txt"), replaced);
    EXPECT_EQ(DataFiles().size(), replaced ? 3 : 2);
  }
  // A start with nothing interrupted changes nothing.
  EXPECT_EQ(BasicDiskRoutines::FinishInterruptedReplacement(), 0);
  EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("new a"));
}

// Every file below the data folder with its bytes, but the program's log.
std::map<QString, QByteArray> FileBytes() {
  std::map<QString, QByteArray> files;
  const QString root = AppFolder::Path();
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    QFile f(p);
    files[p.mid(root.size())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
  }
  files.erase(QStringLiteral("/ProgramLog.txt"));
  return files;
}

// A file that a change waiting for the next start names (the file, or its new
// self) is neither written, deleted, renamed nor brought back by any routine
// of the file layer until a start finishes the change; the same routine on a
// file no list names does its work.
TEST_F(FileRoutinesTest, NoRoutineChangesAFileThatAChangeWaitingForTheNextStartNames) {
  const QString folder = QStringLiteral("/OmbrelDelivery/Deliveries");
  writeFile(folder + "/20260005.txt", "old 5");
  writeFile("/Backup" + folder + "/20260005.txt", "copy 5");
  writeFile("/Backup" + folder + "/20260007.txt", "copy 7");
  // 20260005 there, 20260007 not yet: both wait for their new selves.
  LeaveChangeForNextStart(folder, {{"20260005.txt", "new 5"}, {"20260007.txt", "new 7"}});

  enum Target { There, Missing, NewSelf };
  const std::map<Target, QString> held = {{There, folder + "/20260005.txt"},
                                          {Missing, folder + "/20260007.txt"},
                                          {NewSelf, folder + "/20260005.txt.new"}};
  const std::map<Target, QString> free = {{There, folder + "/20260006.txt"},
                                          {Missing, folder + "/20260008.txt"},
                                          {NewSelf, folder + "/20260006.txt.new"}};
  const QString spare = folder + "/Spare.txt";
  const auto write = [](const QString& text) {
    return [text](TextWriter& out) { out.printLine(text); };
  };
  struct Case {
    const char* routine;
    Target target;
    std::function<bool(const QString&)> run;
  };
  const Case cases[] = {
      {"DeleteAppFile", There, [](const QString& n) { return DeleteAppFile(n); }},
      {"DeleteAppFile of a new self", NewSelf, [](const QString& n) { return DeleteAppFile(n); }},
      {"DeleteFileAndBackup", There, [](const QString& n) { return DeleteFileAndBackup(n); }},
      {"DeleteFileAndBackupTogether", There, [](const QString& n) { return DeleteFileAndBackupTogether(n); }},
      {"RenameAppFile from it", There, [&](const QString& n) { return RenameAppFile(n, folder + "/Renamed.txt"); }},
      {"RenameAppFile onto it", Missing, [&](const QString& n) { return RenameAppFile(spare, n); }},
      {"CopyAppFile onto it", There, [&](const QString& n) { return CopyAppFile(spare, n); }},
      {"ReplaceWithTemporaryFile", There, [](const QString& n) { return ReplaceWithTemporaryFile(n); }},
      {"RewriteTextFile", There,
       [&](const QString& n) { return RewriteTextFile(n, write("rewritten"), BackupCopy::Remove); }},
      {"SaveTextFile", There, [&](const QString& n) { return SaveTextFile(n, write("saved")); }},
      {"OpenForOutput", Missing,
       [](const QString& n) {
         TextOutputFile out = OpenForOutput(n);
         out.printLine("written");
         return out.isOpen() && out.close();
       }},
      {"OpenRandomFile", There,
       [](const QString& n) {
         RandomFile f = OpenRandomFile(n, 1);
         return f.isOpen() && f.append("x");
       }},
      {"OpenSecondRandomFile", Missing, [](const QString& n) { return OpenSecondRandomFile(n, 1).isOpen(); }},
      {"DeleteRecordsByRewrite", There,
       [](const QString& n) {
         return DeleteRecordsByRewrite(n, 1, [](qint64, const char*) { return false; }, BackupCopy::Keep).replaced;
       }},
      {"StagedFolderRewrite", There,
       [&](const QString& n) {
         StagedFolderRewrite batch(folder);
         return batch.stage(QFileInfo(n).fileName(), "staged") && batch.commit().replaced.size() == 1;
       }},
      {"LookUp bringing back its copy", Missing, [](const QString& n) { return LookUp(n) == Presence::File; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    // The files no list names, as each case finds them.
    writeFile(free.at(There), "old 6");
    writeFile(free.at(NewSelf), "a new self of 6");
    QFile::remove(path(free.at(Missing)));
    QFile::remove(path(folder + "/Renamed.txt"));
    writeFile("/Backup" + free.at(There), "copy 6");
    writeFile("/Backup" + free.at(Missing), "copy 8");
    writeFile(spare, "spare");
    writeFile(kTemporaryFile, "temporary");

    const auto before = FileBytes();
    EXPECT_FALSE(c.run(held.at(c.target)));
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(c.run(free.at(c.target)));
  }

  // The next start puts the new selves in place, and the files are free again.
  BasicDiskRoutines::FinishInterruptedReplacement();
  EXPECT_EQ(readFile(held.at(There)), QByteArray("new 5"));
  EXPECT_EQ(readFile(held.at(Missing)), QByteArray("new 7"));
  EXPECT_FALSE(exists(held.at(NewSelf)));
  EXPECT_FALSE(HeldUntilNextStart(held.at(There)));
  EXPECT_TRUE(DeleteAppFile(held.at(There)));
}

}  // namespace
