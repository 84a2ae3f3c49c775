// The report windows over files they may read but not write, and over writes
// that fail: a readable journal is always shown, a purge or a deletion that
// cannot write says so, and every file is left as it was or as asked.

#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/hub/MainMenu.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "platform/DataGrid.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmSalesReport.h"
#include "reports/frmTaxForm.h"
#include "scheduling/PostingRecords.h"
#include "tests/reports/SalesJournalFixture.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <functional>
#include <unistd.h>

namespace {

const QString kNothingDeleted = QStringLiteral("The records could not be deleted. Nothing was changed.");
const QString kCopyNotRefreshed =
    QStringLiteral("The records were deleted, but the copy in the Backup folder could not be brought up to date.");

QByteArray Sold(const QDate& date, qint16 units) {
  return PostingRecords::SoldItemLayout().encode(
      PostingRecords::SoldItemRecord{QStringLiteral("Apple"), date, QStringLiteral("1001"), units});
}
QByteArray Tax(const QString& date, const QString& amount) {
  return PostingRecords::TaxLayout().encode(
      PostingRecords::TaxRecord{QStringLiteral("Sales Tax"), date, QStringLiteral("1001"), amount});
}

// One report window as these tests drive it: its journal, a record inside the
// default range and one outside it, its grid's record rows and its purge.
struct Report {
  const char* name;
  QString journal;
  QByteArray inRange, outside;
  QString purgeTitle;
  std::function<Form&()> show;
  std::function<int()> rows;
  std::function<void()> purge;
};

class ReportWritesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    // What the main menu needs to show without sending the operator elsewhere.
    writeFile("/Vehicles.txt", QByteArray(137, ' '));
    writeFile("/CustomerData.txt", QByteArray("A1").leftJustified(328, ' ') + QByteArray("B2").leftJustified(328, ' '));
    InventoriedItemRecord apple;
    apple.Description = QStringLiteral("Apple");
    writeFile("/OMInventoriedItems.txt", ItemFiles::InventoriedLayout().encode(apple));
    LoadInventoriedItems();
    LiveSettings().cboTaxHeading1 = QStringLiteral("Sales Tax");
    LiveSettings().cboTaxHeading2 = QStringLiteral("City Tax");
    LiveSettings().ckApply2ndTax = 1;
  }
  void TearDown() override {
    FileFaults::Off();
    for (const char* name : {"/InvoiceSalesJournal.txt", "/SoldItems.txt", "/TaxRecords.txt", "/CustomerData.txt"})
      QFile::setPermissions(path(QString::fromLatin1(name)), QFile::ReadOwner | QFile::WriteOwner);
    ProgramTest::TearDown();
    LoadInventoriedItems();
  }

  std::vector<Report> reports() {
    return {
        {"invoice", PostingRecords::kSalesJournalFile, JournalRecord("2", {2026, 12, 5}, "A1"),
         JournalRecord("1", {2026, 10, 1}, "A1"), QStringLiteral("Delete Sales Records"),
         [] () -> Form& {
           auto& w = Forms::Get<frmInvoiceReport>();
           Forms::ShowForm(w);
           return w;
         },
         [] { return Forms::Get<frmInvoiceReport>().fgSales->Rows() - 1; },
         [] { Forms::Get<frmInvoiceReport>().cmdSales_Click(2); }},
        {"item sales", QStringLiteral("/SoldItems.txt"), Sold({2026, 12, 5}, 3), Sold({2026, 10, 1}, 2),
         QStringLiteral("Delete Sales Records"),
         [] () -> Form& {
           auto& w = Forms::Get<frmSalesReport>();
           w.lstSalesItems->item(0)->setCheckState(Qt::Checked);
           Forms::ShowForm(w);
           return w;
         },
         // The records and one empty row after them.
         [] { return Forms::Get<frmSalesReport>().fgSalesItems->Rows() - 2; },
         [] { Forms::Get<frmSalesReport>().mnuDelete_Click(); }},
        {"taxes", PostingRecords::kTaxRecordsFile, Tax("12/5/2026", "1.25"), Tax("10/1/2026", "2.50"),
         QStringLiteral("Delete Tax Records"),
         [] () -> Form& {
           auto& w = Forms::Get<frmTaxForm>();
           Forms::ShowForm(w);
           return w;
         },
         [] { return Forms::Get<frmTaxForm>().fgTax->Rows() - 1; },
         [] { Forms::Get<frmTaxForm>().cmdTax_Click(3); }},
    };
  }
  static QString Copy(const Report& r) { return QStringLiteral("/Backup") + r.journal; }

  // Files of the data folder and "/Backup" other than those the fixture
  // writes and the journals.
  QStringList strayFiles() const {
    const QStringList known = {QStringLiteral("Vehicles.txt"),       QStringLiteral("CustomerData.txt"),
                               QStringLiteral("OMInventoriedItems.txt"), QStringLiteral("ProgramLog.txt"),
                               QStringLiteral("WindowLayout.ini"),   QStringLiteral("InvoiceSalesJournal.txt"),
                               QStringLiteral("SoldItems.txt"),      QStringLiteral("TaxRecords.txt")};
    QStringList stray;
    for (const QString& folder : {QStringLiteral("/"), QStringLiteral("/Backup/")})
      for (const QString& name : QDir(path(folder)).entryList(QDir::Files))
        if (!known.contains(name)) stray << folder + name;
    return stray;
  }

  // The journal the process can read but not write: shown whole, and a purge
  // says it changed nothing.
  void expectReadOnlyJournalShown(const std::function<void(const Report&)>& makeReadOnly) {
    for (const Report& r : reports()) {
      SCOPED_TRACE(r.name);
      const QByteArray start = r.outside + r.inRange;
      writeFile(r.journal, start);
      writeFile(Copy(r), start);
      makeReadOnly(r);
      r.show();
      EXPECT_EQ(r.rows(), 1);
      EXPECT_TRUE(messages.prompts.empty());

      messages.prompts.clear();
      messages.expect(MsgAnswer::Yes);
      messages.expect(MsgAnswer::Yes);
      messages.expect(MsgAnswer::Ok);
      r.purge();
      ASSERT_EQ(messages.prompts.size(), 3u);
      EXPECT_EQ(messages.prompts[2].text, kNothingDeleted);
      EXPECT_EQ(messages.prompts[2].title, r.purgeTitle);
      EXPECT_EQ(readFile(r.journal), start);
      EXPECT_EQ(readFile(Copy(r)), start);
      EXPECT_EQ(r.rows(), 1);
      messages.prompts.clear();
      FileFaults::Off();
    }
  }
};

TEST_F(ReportWritesTest, AJournalTheProgramMayNotWriteIsShownWholeAndThePurgeSaysItChangedNothing) {
  // The file layer refuses every open for writing, as a read-only file or
  // medium does, whoever runs the tests; the loads never ask for one.
  expectReadOnlyJournalShown([](const Report&) { FileFaults::RefuseWriteOpens(); });
  FileFaults::RefuseWriteOpens();
  auto& w = Forms::Get<frmInvoiceReport>();
  w.Form_Activate();
  EXPECT_EQ(FileFaults::RefusedWriteOpens(), 0);
  // The customer file is read the same way for the account list.
  ASSERT_EQ(w.lstAccounts->count(), 2);
  EXPECT_EQ(w.lstAccounts->item(1)->text(), QStringLiteral("B2").leftJustified(20, u' '));
}

TEST_F(ReportWritesTest, AJournalWithModeReadOnlyIsShownWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, who may write any file; the open mode is covered above";
  expectReadOnlyJournalShown([this](const Report& r) {
    QFile::setPermissions(path(r.journal), QFile::ReadOwner | QFile::ReadGroup);
    QFile::setPermissions(path("/CustomerData.txt"), QFile::ReadOwner | QFile::ReadGroup);
  });
  EXPECT_EQ(Forms::Get<frmInvoiceReport>().lstAccounts->count(), 2);
}

TEST_F(ReportWritesTest, APurgeWhoseWriteFailsLeavesTheFilesOldOrPurgedAndSaysWhich) {
  for (const Report& r : reports()) {
    // A purge keeping a record, and (item sales) one keeping nothing, which
    // then deletes the journal and its copy and returns to the menu.
    for (const bool keepNothing : {false, true}) {
      if (keepNothing && r.journal != u"/SoldItems.txt") continue;
      const QByteArray start = keepNothing ? r.inRange : r.outside + r.inRange;
      const QByteArray purged = keepNothing ? QByteArray() : r.outside;
      int outcomes[4] = {};
      bool finished = false;
      for (int k = 1; k <= 20 && !finished; ++k) {
        SCOPED_TRACE(testing::Message() << r.name << (keepNothing ? ", nothing kept" : "") << ", write " << k);
        writeFile(r.journal, start);
        writeFile(Copy(r), start);
        Form& w = r.show();
        messages.prompts.clear();
        messages.expect(MsgAnswer::Yes);
        messages.expect(MsgAnswer::Yes);
        messages.allowUnscripted(true);
        FileFaults::FailOperation(k);
        r.purge();
        finished = !FileFaults::Tripped();
        FileFaults::Off();
        messages.allowUnscripted(false);

        ASSERT_GE(messages.prompts.size(), 2u);
        EXPECT_EQ(messages.prompts[0].title, r.purgeTitle);
        EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Are you Sure?"));
        // Both questions delete on Yes: Return answers No to each.
        EXPECT_EQ(messages.prompts[0].defaultButton, MsgAnswer::No);
        EXPECT_EQ(messages.prompts[1].defaultButton, MsgAnswer::No);
        const bool journalThere = exists(r.journal), copyThere = exists(Copy(r));
        const QByteArray journal = readFile(r.journal), copy = readFile(Copy(r));
        if (journalThere && journal == start) {
          ++outcomes[0];
          EXPECT_EQ(copy, start);
          ASSERT_EQ(messages.prompts.size(), 3u);
          EXPECT_EQ(messages.prompts[2].text, kNothingDeleted);
          EXPECT_EQ(messages.prompts[2].title, r.purgeTitle);
          EXPECT_EQ(r.rows(), 1);  // the grid shows the file
        } else if (journalThere && journal == purged && copy == start) {
          ++outcomes[1];
          ASSERT_EQ(messages.prompts.size(), 3u);
          EXPECT_EQ(messages.prompts[2].text, kCopyNotRefreshed);
          EXPECT_EQ(r.rows(), 0);
        } else if (journalThere) {
          // Purged, and the copy with it; an empty journal that could not be
          // deleted stays beside its empty copy and the window shows it.
          ++outcomes[2];
          EXPECT_EQ(journal, purged);
          EXPECT_TRUE(copyThere);
          EXPECT_EQ(copy, purged);
          EXPECT_EQ(messages.prompts.size(), 2u);
          EXPECT_TRUE(w.isVisible());
          EXPECT_EQ(r.rows(), 0);
        } else {
          ++outcomes[3];
          EXPECT_TRUE(keepNothing);
          EXPECT_FALSE(copyThere);
          // The ending deletes a copy that could not be brought up to date too.
          if (messages.prompts.size() != 2u) {
            ASSERT_EQ(messages.prompts.size(), 3u);
            EXPECT_EQ(messages.prompts[2].text, kCopyNotRefreshed);
          }
          EXPECT_EQ(Forms::ActiveForm(), &MainMenu::Window());
        }
        QStringList stray = strayFiles();
        // A journal whose deletion failed at its very end is left under a
        // second name, which the log names; the next deletion removes it.
        if (stray == QStringList{QStringLiteral("/") + r.journal.mid(1) + QStringLiteral(".deleted")}) {
          EXPECT_TRUE(readFile("/ProgramLog.txt").contains(".deleted could not be deleted; it is left."));
          QFile::remove(path(stray[0]));
          stray.clear();
        }
        EXPECT_TRUE(stray.isEmpty()) << stray.join(u' ').toStdString();
      }
      EXPECT_TRUE(finished);
      EXPECT_GE(outcomes[0], 1);
      EXPECT_GE(outcomes[1], keepNothing ? 0 : 1);
      EXPECT_GE(outcomes[2], keepNothing ? 1 : 0);
      EXPECT_GE(outcomes[keepNothing ? 3 : 2], 1);
    }
  }
}

TEST_F(ReportWritesTest, DeleteAllWhoseWriteFailsKeepsJournalAndCopyTogetherAndSaysSo) {
  const QString journal = PostingRecords::kSalesJournalFile, copy = QStringLiteral("/Backup/InvoiceSalesJournal.txt");
  const QByteArray start = JournalRecord("1", {2026, 12, 2}, "A1") + JournalRecord("2", {2026, 12, 3}, "B2");
  auto& w = Forms::Get<frmInvoiceReport>();
  int unchanged = 0;
  bool finished = false;
  for (int k = 1; k <= 10 && !finished; ++k) {
    SCOPED_TRACE(testing::Message() << "write " << k);
    writeFile(journal, start);
    writeFile(copy, start);
    Forms::ShowForm(w);
    ASSERT_EQ(w.fgSales->Rows(), 3);
    messages.prompts.clear();
    messages.expect(MsgAnswer::Yes);
    messages.allowUnscripted(true);
    FileFaults::FailOperation(k);
    w.cmdSales_Click(4);
    finished = !FileFaults::Tripped();
    FileFaults::Off();
    messages.allowUnscripted(false);

    ASSERT_GE(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete ALL Sales Records"));
    if (exists(journal)) {
      ++unchanged;
      EXPECT_EQ(readFile(journal), start);
      EXPECT_EQ(readFile(copy), start);
      ASSERT_EQ(messages.prompts.size(), 2u);
      EXPECT_EQ(messages.prompts[1].text, kNothingDeleted);
      EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Delete ALL Sales Records"));
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(w.fgSales->Rows(), 3);
    } else {
      EXPECT_FALSE(exists(copy));
      EXPECT_EQ(messages.prompts.size(), 1u);
      EXPECT_EQ(Forms::ActiveForm(), &MainMenu::Window());
    }
    // Only the journal's second name may be left, by a failure at the very end.
    QStringList left = QDir(path("/")).entryList({QStringLiteral("InvoiceSalesJournal*")}, QDir::Files);
    left += QDir(path("/Backup")).entryList({QStringLiteral("InvoiceSalesJournal*")}, QDir::Files);
    if (exists(journal)) left.removeOne(QStringLiteral("InvoiceSalesJournal.txt"));
    if (exists(copy)) left.removeOne(QStringLiteral("InvoiceSalesJournal.txt"));
    if (!left.isEmpty()) {
      EXPECT_EQ(left, QStringList{QStringLiteral("InvoiceSalesJournal.txt.deleted")});
      EXPECT_TRUE(readFile("/ProgramLog.txt").contains("InvoiceSalesJournal.txt.deleted could not be deleted"));
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_GE(unchanged, 2);  // the journal's move aside, and the copy's deletion
}

}  // namespace
