#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "masterdata/CustomerAuxFiles.h"
#include "masterdata/VehicleFiles.h"
#include "tests/support/DataFolderTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <unistd.h>

namespace {

// The list of a change of several files, as the program writes it: its state
// word, then each file's name, its new self's name and whether the file was
// there before, then their count, every line ended by CR LF.
QByteArray List(const char* state, std::initializer_list<std::array<QByteArray, 3>> entries) {
  QByteArray list = QByteArray(state) + "\r\n";
  for (const auto& e : entries) list += e[0] + "\r\n" + e[1] + "\r\n" + e[2] + "\r\n";
  return list + QByteArray::number(static_cast<int>(entries.size())) + "\r\n";
}

// Every file below a folder with its bytes; a link is named as a link.
std::map<QString, QByteArray> Files(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QFileInfo info(p);
    const QString name = p.mid(folder.size());
    if (info.isSymLink()) {
      files[name] = "link to " + info.symLinkTarget().toUtf8();
    } else if (info.isFile()) {
      QFile f(p);
      files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    } else {
      files[name] = "folder";
    }
  }
  return files;
}

class ReplacingListTest : public DataFolderTest {
 public:
  using DataFolderTest::path;
  using DataFolderTest::writeFile;
  // Gives a file of the data folder a second name (a hard link).
  void link(const QString& file, const QString& second) {
    QFile::remove(path(second));
    ASSERT_EQ(::link(QFile::encodeName(path(file)).constData(), QFile::encodeName(path(second)).constData()), 0);
  }

 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(outside_.isValid());
    start_ = QDir::currentPath();
    // A folder outside the data folder with files of the names a recovery
    // touches; the program is started from it.
    for (const char* name : {"x.txt", "x.txt.new", "x.txt.old", ".old", "CustomerData.txt", "CustomerData.txt.old"})
      writeOutside(name, QByteArray("outside ") + name);
    ASSERT_TRUE(QDir::setCurrent(outside_.path()));
    writeFixtureFiles();
    writeFile("/Backup/CustomerData.txt", "customers backup");
    writeFile("/Vehicles.txt", QByteArray(137, 'v'));
    ASSERT_TRUE(QFile::link(outside_.path(), path("/Linked")));
  }
  void TearDown() override {
    QDir::setCurrent(start_);
    DataFolderTest::TearDown();
  }
  // The files of the fixture as they were made, each a name of its own.
  void writeFixtureFiles() {
    for (const char* name : {"/CustomerData.txt", "/CustomerData.new", "/CustomerData.txt.old", "/SoldItems.txt"})
      QFile::remove(path(QLatin1String(name)));
    writeFile("/CustomerData.txt", "customers");
    writeFile("/CustomerData.new", "customers staged");
    writeFile("/CustomerData.txt.old", "customers old");
    writeFile("/SoldItems.txt", "sold items");
  }
  void writeOutside(const QString& name, const QByteArray& bytes) {
    QFile f(outside_.path() + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString data() const { return path("/"); }
  QString outside() const { return outside_.path(); }

 private:
  QTemporaryDir outside_;
  QString start_;
};

// A list the program did not write, or cannot read, is kept aside under a
// name no later start reads, logged once, and acted on not at all: no file
// inside or outside the data folder changes. A genuine list is finished.
TEST_F(ReplacingListTest, OnlyAListOfTheProgramsOwnIsActedOnAnyOtherIsSetAsideUntouched) {
  const QByteArray genuine = List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                              {"/CycleInfo.txt", "/CycleInfo.new", "1"}});
  QByteArray lfOnly = genuine;
  lfOnly.replace("\r\n", "\n");
  struct Case {
    const char* what;
    QByteArray list;
    std::function<void(ReplacingListTest&)> more;  // further files the case needs
    QByteArray second = {};  // a second list ("/Replacing.2.lst"), also set aside
  };
  const QByteArray customersAndCycles = List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                                         {"/CycleInfo.txt", "/CycleInfo.new", "1"}});
  const QByteArray customersAndCyclesBack = List("undoing", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                                             {"/CycleInfo.txt", "/CycleInfo.new", "1"}});
  // A new self or a second name that is also the journal's name.
  const auto journalAs = [](const char* name) {
    return [name](ReplacingListTest& t) { t.link("/SoldItems.txt", QLatin1String(name)); };
  };
  const Case cases[] = {
      {"a .. part", List("forward", {{"/../x.txt", "/../x.txt.new", "1"}, {"/CustomerData.txt", "/CustomerData.new", "1"}}), {}},
      {"a .. part out of the folder the program started from", List("forward", {{"/..", "/...new", "1"}, {"/A", "/A.new", "1"}}), {}},
      {"a backslash", List("forward", {{"/Linked\\x.txt", "/Linked\\x.txt.new", "1"}, {"/CustomerData.txt", "/CustomerData.new", "1"}}), {}},
      {"a NUL", List("forward", {{QByteArray("/Customer\0Data.txt", 18), "/CustomerData.new", "1"}, {"/SoldItems.txt", "/SoldItems.txt.new", "1"}}), {}},
      {"an empty name", List("forward", {{"", ".new", "1"}, {"/SoldItems.txt", "/SoldItems.txt.new", "1"}}), {}},
      {"an absolute path", List("forward", {{outside().toUtf8() + "/x.txt", outside().toUtf8() + "/x.txt.new", "1"}, {"/SoldItems.txt", "/SoldItems.txt.new", "1"}}), {}},
      {"the sold items moved over the customers", List("forward", {{"/CustomerData.txt", "/SoldItems.txt", "1"}, {"/ContractInfo.txt", "/ContractInfo.new", "1"}}), {}},
      {"the backup copy put in place of the customers", List("forward", {{"/CustomerData.txt", "/Backup/CustomerData.txt", "1"}, {"/CycleInfo.txt", "/CycleInfo.new", "1"}}), {}},
      {"a folder linked outside", List("forward", {{"/Linked/x.txt", "/Linked/x.txt.new", "1"}, {"/Linked/CustomerData.txt", "/Linked/CustomerData.txt.new", "1"}}), {}},
      {"one byte cut", genuine.chopped(1), {}},
      {"CR LF turned into LF", lfOnly, {}},
      {"a count that does not match", genuine.chopped(3) + "3\r\n", {}},
      {"one file named twice", List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"}, {"/CustomerData.txt", "/CustomerData.new", "1"}}), {}},
      {"a state that is none", List("sideway", {{"/CustomerData.txt", "/CustomerData.new", "1"}}), {}},
      {"a mark that is neither there, missing nor removed", List("forward", {{"/CustomerData.txt", "/CustomerData.new", "-1"}, {"/CycleInfo.txt", "/CycleInfo.new", "1"}}), {}},
      {"a journal the program never changes together", List("forward", {{"/SoldItems.txt", "/SoldItems.txt.new", "1"}, {"/CustomerData.txt", "/CustomerData.new", "1"}}),
       [](ReplacingListTest& t) { t.writeFile("/SoldItems.txt.new", "sold items staged"); }},
      {"a journal taken back as if the change had made it", List("undoing", {{"/SoldItems.txt", "/SoldItems.txt.new", "0"}, {"/CycleInfo.txt", "/CycleInfo.new", "1"}}), {}},
      {"a target that is a folder", List("forward", {{"/Folder.txt", "/Folder.txt.new", "1"}, {"/CustomerData.txt", "/CustomerData.new", "1"}}),
       [](ReplacingListTest& t) {
         ASSERT_TRUE(QDir().mkpath(t.path("/Folder.txt")));
         t.writeFile("/Folder.txt.new", "staged");
       }},
      {"a new self that is the journal too, forward", customersAndCycles, journalAs("/CustomerData.new")},
      {"a new self that is the journal too, undoing", customersAndCyclesBack, journalAs("/CustomerData.new")},
      {"a second name that is the journal too, forward", customersAndCycles, journalAs("/CustomerData.txt.old")},
      {"a second name that is the journal too, undoing", customersAndCyclesBack, journalAs("/CustomerData.txt.old")},
      {"a new self that is also the file's own second name and the journal", customersAndCycles,
       [](ReplacingListTest& t) {
         t.link("/SoldItems.txt", "/CustomerData.new");
         t.link("/SoldItems.txt", "/CustomerData.txt.old");
       }},
      {"two lists naming one file", customersAndCycles, {},
       List("undoing", {{"/ContractInfo.txt", "/ContractInfo.new", "1"}, {"/CustomerData.txt", "/CustomerData.new", "1"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path("/ProgramLog.txt"));
    QFile::remove(path("/Replacing.lst.set-aside"));
    QFile::remove(path("/Replacing.2.lst.set-aside"));
    if (c.more) c.more(*this);
    writeFile("/Replacing.lst", c.list);
    if (!c.second.isEmpty()) writeFile("/Replacing.2.lst", c.second);
    auto inside = Files(data());
    const auto outsideBefore = Files(outside());
    inside.erase("/Replacing.lst");
    inside.erase("/Replacing.2.lst");

    BasicDiskRoutines::FinishInterruptedReplacement();

    auto after = Files(data());
    EXPECT_FALSE(exists("/Replacing.lst"));
    EXPECT_FALSE(exists("/Replacing.2.lst"));
    EXPECT_EQ(readFile("/Replacing.lst.set-aside"), c.list);
    after.erase("/Replacing.lst.set-aside");
    if (!c.second.isEmpty()) {
      EXPECT_EQ(readFile("/Replacing.2.lst.set-aside"), c.second);
    }
    after.erase("/Replacing.2.lst.set-aside");
    const QString log = QString::fromUtf8(after["/ProgramLog.txt"]);
    after.erase("/ProgramLog.txt");
    EXPECT_EQ(after, inside);
    EXPECT_EQ(Files(outside()), outsideBefore);
    EXPECT_EQ(log.count(QStringLiteral("Replacing.lst.set-aside")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Replacing.2.lst.set-aside")), c.second.isEmpty() ? 0 : 1) << log.toStdString();

    // Nothing of it stops a later change of a file it does not name.
    EXPECT_TRUE(VehicleFiles::WriteVehicles({VehicleRecord{}}));
    EXPECT_EQ(readFile("/Vehicles.txt").size(), VehicleFiles::Layout().length());
    writeFile("/Vehicles.txt", QByteArray(137, 'v'));
    QDir(path("/Folder.txt")).removeRecursively();
    QFile::remove(path("/Folder.txt.new"));
    QFile::remove(path("/SoldItems.txt.new"));
    writeFixtureFiles();
  }
}

// A change that a stop interrupted, as its list says: put forward once its new
// files were all written, taken back once the way back began, and dropped
// while its new files were being written. Files staged and never listed go.
TEST_F(ReplacingListTest, AGenuineListIsFinishedTheWayItSays) {
  struct Case {
    const char* state;
    const char* customers;  // what the customer file holds after the next start
    const char* cycles;
  };
  const Case cases[] = {
      {"forward", "customers staged", "cycles staged"},
      {"undoing", "customers", "cycles"},
      {"staging", "customers", "cycles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The customer file already replaced, its old self under its second name;
    // the cycle file not yet; the contract file, missing before, replaced.
    writeFile("/CustomerData.txt", "customers staged");
    writeFile("/CustomerData.txt.old", "customers");
    QFile::remove(path("/CustomerData.new"));
    writeFile("/CycleInfo.txt", "cycles");
    writeFile("/CycleInfo.txt.old", "cycles");
    writeFile("/CycleInfo.new", "cycles staged");
    writeFile("/ContractInfo.txt", "contracts staged");
    // A file that was not there before keeps a second name of its new self
    // while the change runs: the proof that the change itself put it there.
    QFile::remove(path("/ContractInfo.txt.old"));
    ASSERT_EQ(::link(QFile::encodeName(path("/ContractInfo.txt")).constData(),
                     QFile::encodeName(path("/ContractInfo.txt.old")).constData()),
              0);
    if (QLatin1String(c.state) == QLatin1String("staging")) {
      writeFile("/CustomerData.txt", "customers");
      QFile::remove(path("/CustomerData.txt.old"));
      QFile::remove(path("/CycleInfo.txt.old"));
      writeFile("/CustomerData.new", "customers staged");
      QFile::remove(path("/ContractInfo.txt"));
      QFile::remove(path("/ContractInfo.txt.old"));
      writeFile("/ContractInfo.new", "contr");  // torn by the stop
    }
    writeFile("/Replacing.lst", List(c.state, {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                               {"/CycleInfo.txt", "/CycleInfo.new", "1"},
                                               {"/ContractInfo.txt", "/ContractInfo.new", "0"}}));
    const auto outsideBefore = Files(outside());

    BasicDiskRoutines::FinishInterruptedReplacement();

    EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray(c.customers));
    EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray(c.cycles));
    EXPECT_EQ(exists("/ContractInfo.txt"), QLatin1String(c.state) == QLatin1String("forward"));
    for (const char* gone : {"/Replacing.lst", "/Replacing.lst.set-aside", "/CustomerData.new", "/CustomerData.txt.old",
                             "/CycleInfo.new", "/CycleInfo.txt.old", "/ContractInfo.new", "/ContractInfo.txt.old"})
      EXPECT_FALSE(exists(QLatin1String(gone))) << gone;
    EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("sold items"));
    EXPECT_EQ(readFile("/Backup/CustomerData.txt"), QByteArray("customers backup"));
    EXPECT_EQ(Files(outside()), outsideBefore);
  }
}

// A change that removes files (a delivery replaced by a new slip: the new
// slip's file made, the old delivery and its items removed) is finished the
// way its list says: forward, the removed files go; back, they return from
// their second names; while staging, nothing was removed.
TEST_F(ReplacingListTest, AListThatRemovesFilesIsFinishedTheWayItSays) {
  const QString deliveries = QStringLiteral("/OmbrelDelivery/Deliveries/");
  const QString items = QStringLiteral("/OmbrelDelivery/DeliveryItems/");
  ASSERT_TRUE(QDir().mkpath(path(deliveries)) && QDir().mkpath(path(items)));
  struct Case {
    const char* state;
    bool replaced;  // the new slip in place, the old delivery and its items gone
  };
  for (const Case& c : {Case{"forward", true}, Case{"undoing", false}, Case{"staging", false}}) {
    SCOPED_TRACE(c.state);
    for (const QString& folder : {deliveries, items})
      for (const QString& name : QDir(path(folder)).entryList(QDir::Files)) QFile::remove(path(folder + name));
    const bool staging = QLatin1String(c.state) == QLatin1String("staging");
    // The stop came after the new slip was put in place and the old delivery
    // removed (its second name keeps it), before its items were removed.
    if (staging) {
      writeFile(deliveries + "20260001.txt.new", "new sl");  // torn by the stop
      writeFile(deliveries + "20260005.txt", "old delivery");
    } else {
      writeFile(deliveries + "20260001.txt", "new slip");
      link(deliveries + "20260001.txt", deliveries + "20260001.txt.old");
      writeFile(deliveries + "20260005.txt.old", "old delivery");
    }
    writeFile(items + "20260005.txt", "old items");
    if (!staging) link(items + "20260005.txt", items + "20260005.txt.old");
    writeFile("/Replacing.lst",
              List(c.state, {{"/OmbrelDelivery/Deliveries/20260001.txt", "/OmbrelDelivery/Deliveries/20260001.txt.new", "0"},
                             {"/OmbrelDelivery/Deliveries/20260005.txt", "/OmbrelDelivery/Deliveries/20260005.txt.new", "-"},
                             {"/OmbrelDelivery/DeliveryItems/20260005.txt", "/OmbrelDelivery/DeliveryItems/20260005.txt.new", "-"}}));
    const auto outsideBefore = Files(outside());

    BasicDiskRoutines::FinishInterruptedReplacement();

    std::map<QString, QByteArray> expected;
    if (c.replaced) {
      expected[deliveries + "20260001.txt"] = "new slip";
    } else {
      expected[deliveries + "20260005.txt"] = "old delivery";
      expected[items + "20260005.txt"] = "old items";
    }
    std::map<QString, QByteArray> now;
    for (const QString& folder : {deliveries, items})
      for (const QString& name : QDir(path(folder)).entryList(QDir::Files)) now[folder + name] = readFile(folder + name);
    EXPECT_EQ(now, expected);
    EXPECT_FALSE(exists("/Replacing.lst"));
    EXPECT_FALSE(exists("/Replacing.lst.set-aside"));
    EXPECT_EQ(Files(outside()), outsideBefore);
  }
}

// The way back removes a file that was not there before only when the change
// itself put it there (its second name is the same file): a list that says a
// file was missing never takes away a file that was already there.
TEST_F(ReplacingListTest, TheWayBackRemovesOnlyAFileTheChangeItselfPutInPlace) {
  QFile::remove(path("/CustomerData.new"));
  writeFile("/CycleInfo.txt", "cycles");
  writeFile("/Replacing.lst", List("undoing", {{"/CustomerData.txt", "/CustomerData.new", "0"},
                                               {"/CycleInfo.txt", "/CycleInfo.new", "0"}}));
  const auto outsideBefore = Files(outside());

  BasicDiskRoutines::FinishInterruptedReplacement();

  EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers"));
  EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("cycles"));
  EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("sold items"));
  EXPECT_EQ(Files(outside()), outsideBefore);
}

// A list of the program's earlier versions (no state word, a file's name and
// its new self's) was on the disk only while its change went forward: the
// next start finishes it so.
TEST_F(ReplacingListTest, AListOfAnEarlierVersionIsFinishedForward) {
  writeFile("/CustomerData.txt", "customers staged");
  QFile::remove(path("/CustomerData.new"));
  writeFile("/CycleInfo.txt", "cycles");
  writeFile("/CycleInfo.new", "cycles staged");
  writeFile("/Replacing.lst", "/CustomerData.txt\r\n/CustomerData.new\r\n/CycleInfo.txt\r\n/CycleInfo.new\r\n2\r\n");
  const auto outsideBefore = Files(outside());

  BasicDiskRoutines::FinishInterruptedReplacement();

  EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers staged"));
  EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("cycles staged"));
  for (const char* gone : {"/Replacing.lst", "/Replacing.lst.set-aside", "/CycleInfo.new", "/CustomerData.txt.old"})
    EXPECT_FALSE(exists(QLatin1String(gone))) << gone;
  EXPECT_EQ(Files(outside()), outsideBefore);
}

// What a stop left of a change that wrote no list, or of one whose list
// went (a new self not yet in place, a second name not yet removed), goes at
// the next start; the files themselves stay as they are.
TEST_F(ReplacingListTest, StagedFilesNoListNamesAreRemovedAtTheNextStart) {
  writeFile("/Vehicles.txt.new", "vehicles staged");
  writeFile("/CycleInfo.txt", "cycles");
  writeFile("/CycleInfo.new", "cycles staged");
  writeFile("/ContractInfo.txt.old", "contracts old");
  const auto outsideBefore = Files(outside());

  BasicDiskRoutines::FinishInterruptedReplacement();

  for (const char* gone : {"/Vehicles.txt.new", "/CycleInfo.new", "/ContractInfo.txt.old", "/CustomerData.new",
                           "/CustomerData.txt.old"})
    EXPECT_FALSE(exists(QLatin1String(gone))) << gone;
  EXPECT_EQ(readFile("/Vehicles.txt"), QByteArray(137, 'v'));
  EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("cycles"));
  EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers"));
  EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("sold items"));
  EXPECT_EQ(Files(outside()), outsideBefore);
}

// A list that cannot be finished at a start stays for the next one, named
// once in the log however many starts it waits, and is finished once it can be.
TEST_F(ReplacingListTest, AListThatCannotBeFinishedYetIsLoggedOnceAndFinishedLater) {
  writeFile("/CycleInfo.txt", "cycles");
  writeFile("/CycleInfo.new", "cycles staged");
  const QByteArray list = List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                           {"/CycleInfo.txt", "/CycleInfo.new", "1"}});
  writeFile("/Replacing.lst", list);
  QFile::remove(path("/ProgramLog.txt"));
  FileFaults::StopAtOperation(1);  // no rename can be made
  BasicDiskRoutines::FinishInterruptedReplacement();
  BasicDiskRoutines::FinishInterruptedReplacement();
  FileFaults::Off();
  EXPECT_EQ(readFile("/Replacing.lst"), list);
  EXPECT_FALSE(exists("/Replacing.lst.set-aside"));
  EXPECT_EQ(QString::fromUtf8(readFile("/ProgramLog.txt")).count(QStringLiteral("could not be finished")), 1);

  BasicDiskRoutines::FinishInterruptedReplacement();
  EXPECT_FALSE(exists("/Replacing.lst"));
  EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers staged"));
  EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("cycles staged"));
}

// A list that cannot be opened or read whole now (a share not ready, no
// descriptor left) is not judged: it stays for the next start, named once in
// the log, and until then no file a list could name is written nor any of
// their new selves or second names swept away. A start that reads it whole
// finishes the change.
TEST_F(ReplacingListTest, AListThatCannotBeReadNowStaysForTheNextStartWithEveryFileItCouldNameHeld) {
  struct Case {
    const char* what;
    int failing;  // the list's read that fails: its open, or its read
  };
  for (const Case c : {Case{"its open", 1}, Case{"its read", 2}}) {
    SCOPED_TRACE(c.what);
    // Stopped half-way forward: the customers in place, the others not yet.
    writeFile("/CustomerData.txt", "customers staged");
    writeFile("/CustomerData.txt.old", "customers");
    QFile::remove(path("/CustomerData.new"));
    writeFile("/CycleInfo.txt", "cycles");
    writeFile("/CycleInfo.txt.old", "cycles");
    writeFile("/CycleInfo.new", "cycles staged");
    writeFile("/ContractInfo.txt", "contracts");
    writeFile("/ContractInfo.new", "contracts staged");
    const QByteArray list = List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                             {"/CycleInfo.txt", "/CycleInfo.new", "1"},
                                             {"/ContractInfo.txt", "/ContractInfo.new", "1"}});
    writeFile("/Replacing.lst", list);
    QFile::remove(path("/ProgramLog.txt"));
    auto inside = Files(data());
    const auto outsideBefore = Files(outside());
    inside.erase("/ProgramLog.txt");

    for (int start = 0; start < 2; ++start) {
      FileFaults::FailListRead(c.failing);
      BasicDiskRoutines::FinishInterruptedReplacement();
      FileFaults::Off();
      auto after = Files(data());
      const QString log = QString::fromUtf8(after["/ProgramLog.txt"]);
      after.erase("/ProgramLog.txt");
      EXPECT_EQ(after, inside);
      EXPECT_EQ(Files(outside()), outsideBefore);
      EXPECT_EQ(log.count(QStringLiteral("Replacing.lst")), 1) << log.toStdString();
      for (const char* held : {"/CustomerData.txt", "/ContractInfo.txt", "/AuxFiles/A1/AuxFile0/Data.txt",
                               "/OmbrelDelivery/Deliveries/20260001.txt"})
        EXPECT_TRUE(BasicDiskRoutines::HeldUntilNextStart(QLatin1String(held))) << held;
      EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(QStringLiteral("/Vehicles.txt")));
      EXPECT_EQ(BasicDiskRoutines::ReplaceFilesTogether({{"/CustomerData.txt", "x"}, {"/CycleInfo.txt", "y"}}),
                BasicDiskRoutines::ChangeOutcome::Unchanged);
      EXPECT_TRUE(VehicleFiles::WriteVehicles({VehicleRecord{}}));
      writeFile("/Vehicles.txt", QByteArray(137, 'v'));
    }

    BasicDiskRoutines::FinishInterruptedReplacement();
    EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers staged"));
    EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("cycles staged"));
    EXPECT_EQ(readFile("/ContractInfo.txt"), QByteArray("contracts staged"));
    for (const char* gone : {"/Replacing.lst", "/Replacing.lst.set-aside", "/CustomerData.new", "/CustomerData.txt.old",
                             "/CycleInfo.new", "/CycleInfo.txt.old", "/ContractInfo.new", "/ContractInfo.txt.old"})
      EXPECT_FALSE(exists(QLatin1String(gone))) << gone;
    EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(QStringLiteral("/CustomerData.txt")));
  }
}

// The new selves and second names of the files a set-aside list names are
// kept for a person to look at: no later start, and no read of the folders
// they lie in, sweeps them away while the list is kept. What it does not
// name goes as usual.
TEST_F(ReplacingListTest, TheFilesASetAsideListNamesAreKeptAtEveryLaterStart) {
  ASSERT_TRUE(QDir().mkpath(path("/OmbrelDelivery/Deliveries")));
  writeFile("/CycleInfo.txt", "cycles");
  writeFile("/CycleInfo.new", "cycles staged");
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt", "delivery");
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt.new", "delivery staged");
  writeFile("/OmbrelDelivery/Deliveries/20260002.txt.new", "not named");
  writeFile("/AuxFiles/A1/AuxFile2/Data.txt", "note\r\n");
  writeFile("/AuxFiles/A1/AuxFile2/Data.txt.old", "note old\r\n");
  // The journal named among the customer files: not a list of the program's own.
  const QByteArray list = List("undoing", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                           {"/SoldItems.txt", "/SoldItems.txt.new", "0"},
                                           {"/CycleInfo.txt", "/CycleInfo.new", "1"},
                                           {"/OmbrelDelivery/Deliveries/20260001.txt", "/OmbrelDelivery/Deliveries/20260001.txt.new", "1"},
                                           {"/AuxFiles/A1/AuxFile2/Data.txt", "/AuxFiles/A1/AuxFile2/Data.txt.new", "1"}});
  writeFile("/Replacing.lst", list);
  writeFile("/ContractInfo.txt.old", "contracts old");  // named by no list
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    BasicDiskRoutines::FinishInterruptedReplacement();
    BasicDiskRoutines::StagedFolderRewrite::RemoveUnlistedFiles(
        "/OmbrelDelivery/Deliveries", {"20260001.txt.new", "20260002.txt.new"});
    EXPECT_TRUE(CustomerAuxFiles::ReadBox(QStringLiteral("A1"), 2).has_value());
    BasicDiskRoutines::WaitForRemovals();
    EXPECT_EQ(readFile("/Replacing.lst.set-aside"), list);
    EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers"));
    EXPECT_EQ(readFile("/CustomerData.new"), QByteArray("customers staged"));
    EXPECT_EQ(readFile("/CustomerData.txt.old"), QByteArray("customers old"));
    EXPECT_EQ(readFile("/CycleInfo.new"), QByteArray("cycles staged"));
    EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260001.txt.new"), QByteArray("delivery staged"));
    EXPECT_EQ(readFile("/AuxFiles/A1/AuxFile2/Data.txt.old"), QByteArray("note old\r\n"));
    EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("sold items"));
    if (start > 0) {
      EXPECT_FALSE(exists("/ContractInfo.txt.old"));
      EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260002.txt.new"));
    }
  }
}

// What a set-aside list names beside a file may be the only copy of one side
// of a change that was never finished: a later change of the file does not
// write over it nor remove it while the list is kept, and changes nothing;
// once a person has taken the list away, the change goes ahead.
TEST_F(ReplacingListTest, ALaterChangeKeepsTheNewSelvesAndSecondNamesASetAsideListNames) {
  ASSERT_TRUE(QDir().mkpath(path("/OmbrelDelivery/Deliveries")));
  // Stopped half-way forward, its list's line ends changed since: the
  // customers in place with their old self beside them, the cycles not yet.
  writeFile("/CustomerData.txt", "customers staged");
  writeFile("/CustomerData.txt.old", "customers");
  QFile::remove(path("/CustomerData.new"));
  writeFile("/CycleInfo.txt", "cycles");
  writeFile("/CycleInfo.new", "cycles staged");
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt", "delivery");
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt.new", "delivery staged");
  QByteArray list = List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                     {"/CycleInfo.txt", "/CycleInfo.new", "1"},
                                     {"/OmbrelDelivery/Deliveries/20260001.txt",
                                      "/OmbrelDelivery/Deliveries/20260001.txt.new", "1"}});
  list.replace("\r\n", "\n");
  writeFile("/Replacing.lst", list);
  BasicDiskRoutines::FinishInterruptedReplacement();
  ASSERT_EQ(readFile("/Replacing.lst.set-aside"), list);
  const auto kept = Files(data());

  using BasicDiskRoutines::ChangeOutcome;
  EXPECT_EQ(BasicDiskRoutines::ReplaceFilesTogether({{"/CustomerData.txt", "a"}, {"/CycleInfo.txt", "b"}}),
            ChangeOutcome::Unchanged);
  EXPECT_EQ(BasicDiskRoutines::ReplaceFilesTogether({{"/CycleInfo.txt", "b"}}), ChangeOutcome::Unchanged);
  {
    BasicDiskRoutines::StagedFolderRewrite batch(QStringLiteral("/OmbrelDelivery/Deliveries"));
    EXPECT_FALSE(batch.stage(QStringLiteral("20260001.txt"), "moved"));
    EXPECT_TRUE(batch.commit().replaced.isEmpty());
  }
  BasicDiskRoutines::WaitForRemovals();
  auto after = Files(data());
  after.erase("/ProgramLog.txt");
  auto before = kept;
  before.erase("/ProgramLog.txt");
  EXPECT_EQ(after, before);

  QFile::remove(path("/Replacing.lst.set-aside"));
  BasicDiskRoutines::FinishInterruptedReplacement();
  EXPECT_EQ(BasicDiskRoutines::ReplaceFilesTogether({{"/CustomerData.txt", "a"}, {"/CycleInfo.txt", "b"}}),
            ChangeOutcome::Done);
  EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("b"));
}

// A stop between making a list and writing it whole leaves it empty, or cut
// inside its first write: nothing was replaced yet. The next start removes it
// and the new files it names, without a word, and sweeps as usual.
TEST_F(ReplacingListTest, AListCutInsideItsFirstWriteIsRemovedQuietlyWithItsNewFiles) {
  const QByteArray whole = List("staging", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                            {"/CycleInfo.txt", "/CycleInfo.new", "1"},
                                            {"/ContractInfo.txt", "/ContractInfo.new", "0"}});
  const qsizetype firstEntry = whole.indexOf("/CustomerData.txt");
  const qsizetype secondEntry = whole.indexOf("/CycleInfo.txt");
  for (const qsizetype cut : {qsizetype(0), qsizetype(4), firstEntry - 1, firstEntry, firstEntry + 5,
                              secondEntry, secondEntry + 17, whole.size() - 3, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    writeFixtureFiles();
    writeFile("/CycleInfo.txt", "cycles");
    writeFile("/Replacing.lst", whole.left(cut));
    QFile::remove(path("/ProgramLog.txt"));
    const auto outsideBefore = Files(outside());

    BasicDiskRoutines::FinishInterruptedReplacement();

    for (const char* gone : {"/Replacing.lst", "/Replacing.lst.set-aside", "/CustomerData.new", "/CustomerData.txt.old",
                             "/ProgramLog.txt"})
      EXPECT_FALSE(exists(QLatin1String(gone))) << gone;
    EXPECT_EQ(readFile("/CustomerData.txt"), QByteArray("customers"));
    EXPECT_EQ(readFile("/CycleInfo.txt"), QByteArray("cycles"));
    EXPECT_FALSE(exists("/ContractInfo.txt"));
    EXPECT_EQ(readFile("/SoldItems.txt"), QByteArray("sold items"));
    EXPECT_EQ(Files(outside()), outsideBefore);
    EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(QStringLiteral("/CustomerData.txt")));
  }
  // Cut, but not as the program writes a list first: set aside as before.
  for (const QByteArray& other : {List("undoing", {{"/CustomerData.txt", "/CustomerData.new", "1"}}).chopped(2),
                                  whole.left(firstEntry) + "/SoldItems.txt\r\n/Sold",
                                  QByteArray("\0\0\0\0", 4)}) {
    SCOPED_TRACE(other.toStdString());
    QFile::remove(path("/Replacing.lst.set-aside"));
    writeFile("/Replacing.lst", other);
    BasicDiskRoutines::FinishInterruptedReplacement();
    EXPECT_FALSE(exists("/Replacing.lst"));
    EXPECT_EQ(readFile("/Replacing.lst.set-aside"), other);
  }
}

}  // namespace
