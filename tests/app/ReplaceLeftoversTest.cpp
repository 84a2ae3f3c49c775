#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/files/ReplaceLeftovers.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "reports/JournalPurge.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliveryTemplates.h"
#include "scheduling/InvoiceCounter.h"
#include "app/ProgramUniqueRoutines.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <unistd.h>

namespace {

using namespace BasicDiskRoutines;

// A journal of 40 records of 125 bytes, record i dated 1 January 2026 plus i
// days (its first byte tells which).
QByteArray Journal() {
  QByteArray bytes;
  for (int i = 0; i < 40; ++i) bytes += QByteArray(125, static_cast<char>('0' + i));
  return bytes;
}

QDate DateOf(const char* record) { return QDate(2026, 1, 1).addDays(record[0] - '0'); }

using Put = std::function<void(const QString&, const QByteArray&)>;

struct Writer {
  const char* what;
  std::function<void(const Put&)> setUp;  // the files before it runs
  std::function<void()> run;
};

class ReplaceLeftoversTest : public DataFolderTest {
 protected:
  void put(const QString& name, const QByteArray& bytes) { writeFile(name, bytes); }

  // The data folder as a fresh start lays it out, with the writer's files.
  void reset(const Writer& w) {
    QDir(path(QStringLiteral("/"))).removeRecursively();
    QDir().mkpath(path(QStringLiteral("/")));
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
    w.setUp([this](const QString& name, const QByteArray& bytes) { writeFile(name, bytes); });
  }

  // The next start: a change of several files is finished, then the sweep.
  static void nextStart() {
    FileFaults::Off();
    FinishInterruptedReplacement();
    RemoveStoppedReplaceLeftovers();
    WaitForRemovals();
  }

  std::map<QString, QString> files() const {
    std::map<QString, QString> all = Contents(path(QStringLiteral("/")));
    all.erase(QStringLiteral("ProgramLog.txt"));  // it tells what happened; the records are asserted
    return all;
  }
};

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"Settings.txt and its copy", [](const Put&) {},
       [] {
         OmbrelDeliveryMasterModule::WorkDays = 61;
         OmbrelDeliveryMasterModule::SaveSettings();
       }},
      {"a set-up file, its copy removed",
       [](const Put& put) {
         put(QStringLiteral("/Backup/PrintColors.txt"), "0\r\n0\r\n");
       },
       [] {
         LiveSettings().cboCopies = QStringLiteral("2");
         SetupFiles::SavePrintColors();
       }},
      {"the slip counter",
       [](const Put& put) { put(QStringLiteral("/ODDeliveryNo.txt"), "20260010\r\n"); },
       [] { DeliveryCounter::SaveDeliveryCounter(20260011); }},
      {"the invoice counter",
       [](const Put& put) { put(QStringLiteral("/OMInvoiceNo.txt"), "20260041\r\n"); },
       [] { InvoiceCounter::WriteInvoiceNumber(20260042); }},
      {"a journal purged and its copy refreshed",
       [](const Put& put) {
         put(QStringLiteral("/InvoiceSalesJournal.txt"), Journal());
         put(QStringLiteral("/Backup/InvoiceSalesJournal.txt"), Journal().left(125 * 30));
       },
       [] {
         JournalPurge::PurgeRange(QStringLiteral("/InvoiceSalesJournal.txt"), 125, DateOf, QDate(2026, 1, 3),
                                  QDate(2026, 1, 9));
       }},
      {"the exit's copies, the customer file among them",
       [](const Put& put) {
         put(QStringLiteral("/CustomerData.txt"), QByteArray(3 * 1024, 'c'));
         put(QStringLiteral("/Backup/CustomerData.txt"), QByteArray(2 * 1024, 'b'));
         put(QStringLiteral("/MyBusinessData.txt"), "\"Ombrel Deliveries\"\r\n");
       },
       [] { CopyDataFilesToBackup(); }},
      {"the customer file put back from its copy",
       [](const Put& put) {
         put(QStringLiteral("/Backup/CustomerData.txt"), QByteArray(2048, 'b'));
       },
       [] { LookUp(QStringLiteral("/CustomerData.txt")); }},
      {"a delivery file and its items file",
       [](const Put& put) {
         put(QStringLiteral("/OmbrelDelivery/Deliveries/20260005.txt"), "old delivery\r\n");
         put(QStringLiteral("/OmbrelDelivery/DeliveryItems/20260005.txt"), "old items\r\n");
       },
       [] {
         RewriteTextFile(QStringLiteral("/OmbrelDelivery/Deliveries/20260005.txt"),
                         [](TextWriter& out) { out.printLine(QStringLiteral("new delivery")); }, BackupCopy::Keep);
         RewriteTextFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/20260005.txt"),
                         [](TextWriter& out) { out.printLine(QStringLiteral("new items")); }, BackupCopy::Keep);
       }},
      {"a ledger's copy",
       [](const Put& put) {
         put(QStringLiteral("/OMActiveAccounts/A100.txt"), QByteArray(600, 'l'));
         put(QStringLiteral("/Backup/OMActiveAccounts/A100.txt"), QByteArray(300, 'l'));
       },
       [] {
         CopyAppFile(QStringLiteral("/Backup/OMActiveAccounts/A100.txt"),
                     QStringLiteral("/Backup/OMActiveAccounts/A100.txt.posting"));
         CopyAppFile(QStringLiteral("/OMActiveAccounts/A100.txt"), QStringLiteral("/Backup/OMActiveAccounts/A100.txt"));
       }},
      {"a delivery template", [](const Put&) {},
       [] {
         DeliveryTemplates::SaveTemplate(QStringLiteral("Weekly"),
                                         {{QStringLiteral("2"), QStringLiteral("Bread"), QStringLiteral("3.5"),
                                           QStringLiteral("True")}});
       }},
  };
  return writers;
}

// A stop at every step of each writer, then the next start: nothing the
// stopped replace began is left, and every file is, byte for byte, what it
// was before or what the writer makes of it.
TEST_F(ReplaceLeftoversTest, AStopAtEveryStepOfAWriterLeavesNothingAfterTheNextStart) {
  for (const Writer& w : Writers()) {
    reset(w);
    const std::map<QString, QString> before = files();
    w.run();
    const std::map<QString, QString> done = files();
    ASSERT_NE(before, done) << w.what;
    bool tripped = true;
    for (int k = 1; tripped && k < 60; ++k) {
      reset(w);
      FileFaults::StopAtOperation(k);
      w.run();
      tripped = FileFaults::Tripped();
      nextStart();
      const std::map<QString, QString> after = files();
      for (const auto& [name, text] : after) {
        const bool old = before.count(name) && before.at(name) == text;
        const bool made = done.count(name) && done.at(name) == text;
        EXPECT_TRUE(old || made) << w.what << ", stop at " << k << ": " << name.toStdString() << " " << text.toStdString();
      }
      for (const auto& [name, text] : before) {
        if (!after.count(name)) {
          EXPECT_FALSE(done.count(name)) << w.what << ", stop at " << k << ": " << name.toStdString() << " is gone";
        }
      }
    }
    EXPECT_FALSE(tripped) << w.what;
  }
}

// The sweep removes a stopped replace's new self beside the program's own
// files, in each folder the replace writes into, and nothing else.
TEST_F(ReplaceLeftoversTest, OnlyANewSelfBesideAFileOfTheProgramGoes) {
  struct Name {
    const char* name;
    bool goes;
  };
  const Name names[] = {
      {"/Settings.txt.k3x9q0", true},  // beside no Settings.txt: a new file stopped
      {"/CustomerData.txt.0a1b2c", true},
      {"/ODDeliveryNo.txt.5xk2z1", true},
      {"/WindowLayout.ini.x1y2z3", true},
      {"/Backup/CustomerData.txt.ab12cd", true},
      {"/Backup/InvoiceSalesJournal.txt.q00000", true},
      {"/OMActiveAccounts/A100.txt.a1b2c3", true},
      {"/Backup/OMActiveAccounts/A100.txt.a1b2c3", true},
      {"/Backup/OMActiveAccounts/A100.txt.posting.a1b2c3", true},
      {"/OmbrelDelivery/Deliveries/20260005.txt.q1w2e3", true},
      {"/OmbrelDelivery/DeliveryItems/20260005.txt.zz9zz9", true},
      {"/Templates/Deliveries/Weekly.txt.000abc", true},
      {"/Notes.txt.abc", false},  // a file of the operator's, beside nothing of ours
      {"/Notes.txt.abc123", false},
      {"/Notes.txt", false},
      {"/Backup/Notes.txt.abc123", false},
      {"/Settings.txt.new", false},  // a change of several files' own names
      {"/Settings.txt.old", false},
      // The operator's own copies beside the program's files.
      {"/CustomerData.txt.backup", false},
      {"/Holidays.txt.bak", false},
      {"/Backup/CustomerData.txt.1", false},
      {"/Holidays.txt.orig", false},
      {"/OmbrelDelivery/Deliveries/20260010.txt.save", false},
      {"/Backup/OMActiveAccounts/A100.txt.copy", false},
      {"/Settings.txt.q", false},
      {"/Settings.txt.5xk2", false},
      {"/Settings.txt.abcdef", false},
      {"/Settings.txt.BAK1", false},  // not a name the replace gives
      {"/Settings.txt.abc1234", false},
      {"/Settings.txt.ab-123", false},
      {"/Settings.txt.", false},
      {"/Settings.txtabc123", false},
      {"/OmbrelDelivery/Deliveries/20260005.abc123", false},
      {"/OmbrelDelivery/Deliveries/20260007.txt.new", false},
      {"/AuxFiles/AcctNo 1/AuxFile0/Data.txt.abc123", false},  // no replace writes there
      {"/2026/Settings.txt.abc123", false},
      {"/Desktop/Settings.txt.abc123", false},
  };
  ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  for (const Name& n : names) put(QString::fromLatin1(n.name), QByteArray("bytes of ") + n.name);
  // A change of a delivery file waiting for the next start keeps its new self.
  LeaveChangeForNextStart(QStringLiteral("/OmbrelDelivery/Deliveries"), {{QStringLiteral("20260009.txt"), "waits\r\n"}});
  const QByteArray waiting = readFile(QStringLiteral("/OmbrelDelivery/Deliveries/20260009.txt.new"));
  ASSERT_EQ(waiting, "waits\r\n");
  // A link and a folder of a new self's name are not files the replace made.
  const QString outside = path(QStringLiteral("/Desktop/Settings.txt.abc123"));
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                      QFile::encodeName(path(QStringLiteral("/PrintColors.txt.l1nk00"))).constData()),
            0);
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("/Phone.txt.f0lder"))));

  EXPECT_EQ(RemoveStoppedReplaceLeftovers(), 12);

  for (const Name& n : names) {
    if (n.goes) {
      EXPECT_FALSE(exists(QString::fromLatin1(n.name))) << n.name;
    } else {
      EXPECT_EQ(readFile(QString::fromLatin1(n.name)), QByteArray("bytes of ") + n.name) << n.name;
    }
  }
  EXPECT_EQ(readFile(QStringLiteral("/OmbrelDelivery/Deliveries/20260009.txt.new")), waiting);
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("/PrintColors.txt.l1nk00"))).isSymLink());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("/Phone.txt.f0lder"))).isDir());
  EXPECT_TRUE(readFile(QStringLiteral("/ProgramLog.txt")).contains("Settings.txt.k3x9q0"));
}

class ReplaceLeftoversStartTest : public ProgramTest {};

// The program's own start does it: a purge of a journal stopped before its
// new file took the name leaves a copy as large as the journal, which the
// next start removes, leaving the journal byte for byte.
TEST_F(ReplaceLeftoversStartTest, TheStartRemovesWhatAStoppedPurgeLeft) {
  QByteArray journal;
  for (int i = 0; i < 4000; ++i) journal += QByteArray(125, static_cast<char>('0' + i % 40));
  writeFile("/InvoiceSalesJournal.txt", journal);
  FileFaults::StopAtOperation(1);
  JournalPurge::PurgeRange(QStringLiteral("/InvoiceSalesJournal.txt"), 125, DateOf, QDate(2026, 1, 3),
                           QDate(2026, 1, 9));
  FileFaults::Off();
  const auto leftovers = [this] {
    return QDir(path("/")).entryList({QStringLiteral("InvoiceSalesJournal.txt.*")}, QDir::Files);
  };
  ASSERT_EQ(leftovers().size(), 1);
  // The replace's own name: the file's, a dot and six letters or digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^InvoiceSalesJournal\\.txt\\.[0-9a-z]{6}$"))
                  .match(leftovers().front())
                  .hasMatch())
      << leftovers().front().toStdString();
  EXPECT_EQ(QFileInfo(path("/") + u'/' + leftovers().front()).size(), journal.size() / 40 * 33);  // the kept records

  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  EXPECT_TRUE(leftovers().isEmpty());
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), journal);
  EXPECT_TRUE(messages.prompts.empty());
}

}  // namespace
