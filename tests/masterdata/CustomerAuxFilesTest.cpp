#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "masterdata/CustomerAuxFiles.h"
#include "tests/masterdata/CustomerWindowFixture.h"
#include "tests/support/DataFolderTest.h"

#include <QPlainTextEdit>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

using BasicDiskRoutines::ChangeOutcome;

class CustomerAuxFilesTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  }
  void TearDown() override {
    FileFaults::Off();
    DataFolderTest::TearDown();
  }
  static CustomerAuxFiles::Boxes Texts(const QString& word) {
    CustomerAuxFiles::Boxes texts;
    for (int n = 0; n < CustomerAuxFiles::kBoxes; ++n) texts[static_cast<size_t>(n)] = word + QString::number(n);
    return texts;
  }
  QString box(const QString& account, int n) const { return CustomerAuxFiles::BoxFile(account, n); }
  // Every file and folder of the data folder by name, with each file's bytes.
  QStringList entries() const {
    QStringList all;
    QDirIterator it(path(QStringLiteral("/")), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString p = it.next();
      if (p.contains(QLatin1String("ProgramLog"))) continue;
      QFile f(p);
      all << QDir(path(QStringLiteral("/"))).relativeFilePath(p) +
                 (f.open(QIODevice::ReadOnly) ? u' ' + QString::fromLatin1(f.readAll().toHex()) : QString());
    }
    all.sort();
    return all;
  }
};

// A save of the boxes that fails at any step leaves no folder it made: the
// account's folders are as they were, whichever of them were there before.
TEST_F(CustomerAuxFilesTest, AFailedSaveRemovesTheFoldersItMade) {
  struct Case {
    const char* what;
    QStringList before;  // the folders there before the save
  };
  const Case cases[] = {
      {"a new account", {}},
      {"an account with one box folder", {QStringLiteral("/AuxFiles/A7"), QStringLiteral("/AuxFiles/A7/AuxFile0")}},
      {"no notes folder at all", {}},
  };
  for (const Case& c : cases) {
    bool tripped = true;
    for (int k = 1; tripped && k < 200; ++k) {
      QDir(path(QStringLiteral("/AuxFiles/A7"))).removeRecursively();
      if (QString::fromLatin1(c.what) == u"no notes folder at all") QDir(path(QStringLiteral("/AuxFiles"))).removeRecursively();
      for (const QString& folder : c.before) ASSERT_TRUE(QDir().mkpath(path(folder)));
      const QStringList folders = entries();
      FileFaults::FailOperation(k);
      const ChangeOutcome outcome = CustomerAuxFiles::WriteBoxes(QStringLiteral("A7"), Texts(QStringLiteral("note ")));
      tripped = FileFaults::Tripped();
      FileFaults::Off();
      if (outcome == ChangeOutcome::Done) {
        for (int n = 0; n < CustomerAuxFiles::kBoxes; ++n)
          EXPECT_EQ(readFile(box(QStringLiteral("A7"), n)), "note " + QByteArray::number(n) + "\r\n") << c.what << k;
        continue;
      }
      EXPECT_EQ(outcome, ChangeOutcome::Unchanged) << c.what << ", failure at " << k;
      EXPECT_EQ(entries(), folders) << c.what << ", failure at " << k;
    }
    EXPECT_FALSE(tripped) << c.what;
  }
}

// A box or the headings that cannot be looked at or read when they are shown
// are never saved over: the save is refused and the file stays byte for
// byte, until a read that succeeds shows what it holds.
TEST_F(CustomerAuxFilesTest, ANoteThatCouldNotBeReadIsNeverSavedOver) {
  struct Case {
    const char* what;
    std::function<void()> fail;
  };
  const Case cases[] = {
      {"a failed look", [] { FileFaults::FailStatusCheck(QStringLiteral("A7/AuxFile2/Data.txt")); }},
      {"a failed read", [] { FileFaults::FailRead(QStringLiteral("A7/AuxFile2/Data.txt")); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(CustomerAuxFiles::WriteBoxes(QStringLiteral("A7"), Texts(QStringLiteral("kept "))), ChangeOutcome::Done);
    const auto before = Contents(path(QStringLiteral("/AuxFiles")));
    c.fail();
    EXPECT_FALSE(CustomerAuxFiles::ReadBox(QStringLiteral("A7"), 2).has_value()) << c.what;
    FileFaults::Off();
    EXPECT_EQ(CustomerAuxFiles::WriteBoxes(QStringLiteral("A7"), Texts(QStringLiteral("typed "))),
              ChangeOutcome::Unchanged)
        << c.what;
    EXPECT_EQ(Contents(path(QStringLiteral("/AuxFiles"))), before) << c.what;
    EXPECT_TRUE(CustomerAuxFiles::NotReadNow(QStringLiteral("A7")).join(u' ').contains(QStringLiteral("AuxFile2"))) << c.what;
    // Read again whole, the box may be saved.
    EXPECT_EQ(CustomerAuxFiles::ReadBox(QStringLiteral("A7"), 2), QStringLiteral("kept 2")) << c.what;
    EXPECT_TRUE(CustomerAuxFiles::NotReadNow(QStringLiteral("A7")).isEmpty()) << c.what;
    EXPECT_EQ(CustomerAuxFiles::WriteBoxes(QStringLiteral("A7"), Texts(QStringLiteral("typed "))), ChangeOutcome::Done)
        << c.what;
  }

  const QStringList headings = {"Birthday", "Dog", "Gate", "Notes", "Pay", "Keys"};
  ASSERT_TRUE(CustomerAuxFiles::SaveHeadings(headings));
  const QByteArray saved = readFile(CustomerAuxFiles::kHeadingsFile);
  for (const Case& c : {Case{"a failed look", [] { FileFaults::FailStatusCheck(QStringLiteral("AuxHeadings.txt")); }},
                        Case{"a failed read", [] { FileFaults::FailRead(QStringLiteral("AuxHeadings.txt")); }}}) {
    c.fail();
    EXPECT_FALSE(CustomerAuxFiles::ReadHeadings().has_value()) << c.what;
    FileFaults::Off();
    EXPECT_TRUE(CustomerAuxFiles::HeadingsNotReadNow()) << c.what;
    EXPECT_FALSE(CustomerAuxFiles::SaveHeadings({"", "", "", "", "", ""})) << c.what;
    EXPECT_EQ(readFile(CustomerAuxFiles::kHeadingsFile), saved) << c.what;
    EXPECT_EQ(CustomerAuxFiles::ReadHeadings(), headings) << c.what;
    EXPECT_TRUE(CustomerAuxFiles::SaveHeadings(headings)) << c.what;
  }
  // A missing box or headings file is no file to keep: it is written.
  QFile::remove(path(CustomerAuxFiles::kHeadingsFile));
  EXPECT_FALSE(CustomerAuxFiles::ReadHeadings().has_value());
  EXPECT_TRUE(CustomerAuxFiles::SaveHeadings(headings));
}

class NotesWindowTest : public CustomerWindowTesting::CustomerWindowTest {};

// Through the customer window: a box that could not be read when the notes
// were shown is shown empty, the save is refused naming its file, the typed
// notes stay on the screen and the file keeps its bytes.
TEST_F(NotesWindowTest, ASaveOverANoteNotReadNamesItAndKeepsTheTypedNotes) {
  using namespace CustomerTestData;
  writeFile("/CustomerData.txt", Customers({Person("A100", "Ann", "One")}));
  writeFile("/AuxFiles/A100/AuxFile2/Data.txt", "Dog bites\r\n");
  FileFaults::FailRead(QStringLiteral("A100/AuxFile2/Data.txt"), 1, 1000);
  frmCustomer& w = open();
  w.mnuAux_Click();
  FileFaults::Off();
  ASSERT_TRUE(w.fraAux->isVisibleTo(&w));
  EXPECT_TRUE(w.txtAux[2]->toPlainText().isEmpty());
  w.txtAux[0]->setPlainText(QStringLiteral("typed"));
  messages.expect(MsgAnswer::Ok);
  w.cmdSaveAux_Click(2);
  const QString said = messages.prompts.back().text;
  EXPECT_TRUE(said.startsWith(QStringLiteral("The Aux Data could not be saved\nfor Account A100\n"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("AuxFile2"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("could not be read when the notes were shown"))) << said.toStdString();
  EXPECT_EQ(readFile("/AuxFiles/A100/AuxFile2/Data.txt"), "Dog bites\r\n");
  EXPECT_FALSE(exists("/AuxFiles/A100/AuxFile0/Data.txt"));
  EXPECT_TRUE(w.fraAux->isVisibleTo(&w));
  EXPECT_EQ(w.txtAux[0]->toPlainText(), QStringLiteral("typed"));
}

}  // namespace
