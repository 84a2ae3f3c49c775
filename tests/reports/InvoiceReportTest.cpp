/*
 * Drives the invoice report window against a data folder the fixture prepares. The sales journal
 * and its copy in Backup are written with JournalRecord and the customer records with Customer.
 * The window loads them into the fgSales grid and the four total labels when it is shown or when
 * Load Grid is used. The expectations take the fixture's today as 12/14/2026, so the pickers open
 * on 12/1/2026 to 12/14/2026. Further groups cover the date rules, presets and account filter,
 * purging a range or everything along with failure handling, and the printout, recorded by the
 * RecordingCanvas installed in SetUp and, where poppler-utils is present, written to a PDF.
 */
#include "core/entry/FlexGrid.h"
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/LayoutStore.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/PaperBounds.h"
#include "reports/frmInvoiceReport.h"
#include "tests/reports/SalesJournalFixture.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <limits>

using Kind = RecordingCanvas::Kind;

namespace {

// These paths are in the form the fixture's file helpers take them; path() turns one into a full
// path.
const QString kJournal = QStringLiteral("/InvoiceSalesJournal.txt");
const QString kCopy = QStringLiteral("/Backup/InvoiceSalesJournal.txt");
const QString kInvalid = QStringLiteral("Your Calendar Selection is Invalid");

// Pads the account number to a fixed 328-byte customer record, so several records can be joined
// with +.
QByteArray Customer(const char* account) { return QByteArray(account).leftJustified(328, ' '); }

class InvoiceReportTest : public ProgramTest {
 protected:
  RecordingCanvas canvas;
  void SetUp() override {
    ProgramTest::SetUp();
    // Creates the folders, Backup among them, before any test writes the copy there.
    ProgramUniqueRoutines::CreateDataFolders();
    InstallPrinter(&canvas);
  }
  void TearDown() override {
    // Faults are turned off first, so the file work of teardown is not failed by a fault a test
    // left armed.
    FileFaults::Off();
    // The printer is released before the canvas member it points to is destroyed.
    InstallPrinter(nullptr);
    ProgramTest::TearDown();
  }
  // Showing the window runs its activation, which loads the grid; the tests read the grid right
  // after open.
  frmInvoiceReport& open() {
    auto& w = Forms::Get<frmInvoiceReport>();
    Forms::ShowForm(w);
    return w;
  }
  static QDate Start(frmInvoiceReport& w) { return w.DTPicker1[0]->Value(); }
  static QDate End(frmInvoiceReport& w) { return w.DTPicker1[1]->Value(); }
  // Row 0 is the heading row, so the data rows start at 1.
  static QStringList Column(frmInvoiceReport& w, int col) {
    QStringList out;
    for (int r = 1; r < w.fgSales->Rows(); ++r) out << w.fgSales->TextMatrix(r, col);
    return out;
  }
  // The labels come in the order subtotal, discount, tax, total.
  static QStringList Totals(frmInvoiceReport& w) {
    QStringList out;
    for (QLabel* l : w.lblTotal) out << l->text();
    return out;
  }
  // The user picks a date in a picker and finishes the edit.
  static void Pick(frmInvoiceReport& w, int index, const QDate& date) {
    // setDate changes the picker as typing does; the Return that follows finishes the edit, which
    // is when the window checks the date.
    w.DTPicker1[index]->setDate(date);
    QTest::keyClick(w.DTPicker1[index], Qt::Key_Return);
  }
  // Text operations of the recording, optionally only those with this text.
  std::vector<RecordingCanvas::Op> texts(const QString& text = QString()) const {
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.ops)
      if (op.kind == Kind::Text && (text.isNull() || op.text == text)) out.push_back(op);
    return out;
  }
  void writeMenuFiles() {
    // Written before the tests that reach the main menu; a customer file already written by the
    // test is kept.
    writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
    writeFile("/Vehicles.txt", QByteArray(137, ' '));
    if (!exists("/CustomerData.txt")) writeFile("/CustomerData.txt", Customer("A1"));
  }
};

TEST_F(InvoiceReportTest, ControlsAndTheirTexts) {
  frmInvoiceReport& w = Forms::Get<frmInvoiceReport>();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Invoice Report"));
  EXPECT_EQ(w.layoutGroup(), QStringLiteral("OmbrelInvoicer/frmInvoiceReport"));
  const char* const captions[5][2] = {
      {"&Menu", "Returns to Main Menu"},
      {"&Load Grid", "Loads the Grid with Invoice Data"},
      {"&Delete Records     (by Date Range)", "Deletes ALL Invoice Records"},
      {"&Print Report", "Prints an Invoice Report"},
      {"Delete &ALL Records", "Deletes ALL Invoice Records"},
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w.cmdSales[i]->text(), QLatin1String(captions[i][0]));
    EXPECT_EQ(w.cmdSales[i]->toolTip(), QLatin1String(captions[i][1]));
  }
  const char* const presets[4][2] = {{"L M", "Generates a Report for last Month"},
                                     {"M&TD", "Generates a Report for this Month"},
                                     {"&YTD", "Generates a Report for Current Year"},
                                     {"&Eternity", "Generates a Report for Current Year"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w.cmdIncome[i]->text(), QLatin1String(presets[i][0]));
    EXPECT_EQ(w.cmdIncome[i]->toolTip(), QLatin1String(presets[i][1]));
  }
  EXPECT_EQ(w.optAcct[0]->text(), QStringLiteral("Display All Accounts"));
  EXPECT_EQ(w.optAcct[1]->toolTip(), QStringLiteral("Search for a Single Account"));
  EXPECT_TRUE(w.optAcct[0]->isChecked());
  EXPECT_FALSE(w.lstAccounts->isEnabled());
  EXPECT_EQ(Totals(w), QStringList(4, QStringLiteral("$0.00")));
  EXPECT_EQ(w.fgSales->Cols(), 8);
  // The heading keeps the trailing spaces it is stored with.
  EXPECT_EQ(w.fgSales->TextMatrix(0, 3), QStringLiteral("Account Name                               "));
  EXPECT_EQ(w.Image1->focusPolicy(), Qt::NoFocus);

  // A focused button answers Return.
  Forms::ShowForm(w);
  // GridLoads counts loads, so one Return on the focused Load Grid button adds exactly one.
  const int loads = w.GridLoads();
  w.cmdSales[1]->setFocus();
  QTest::keyClick(w.cmdSales[1], Qt::Key_Return);
  EXPECT_EQ(w.GridLoads(), loads + 1);
}

TEST_F(InvoiceReportTest, TheCloseBoxReleasesTheWheelSavesTheLayoutAndEndsTheProgram) {
  frmInvoiceReport& w = open();
  // While the window is shown, its grid holds the wheel hook; closing releases the hook.
  EXPECT_EQ(FlexGrid::HookedGrid(), w.fgSales);
  w.resize(900, 555);
  w.close();
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(FlexGrid::HookedGrid(), nullptr);
  // Flush writes the kept layouts out so the file can be read, and the window's key appears in it
  // as a section.
  LayoutStore::Flush();
  EXPECT_TRUE(readFile("/WindowLayout.ini").contains("[OmbrelInvoicer]"));
}

TEST_F(InvoiceReportTest, AWindowThatKeepsNoLayoutSavesNone) {
  // The window is built directly rather than through Forms::Get and is shown and hidden by hand;
  // by the hide, any layout to be kept has been kept.
  Form form(QStringLiteral("frmSalesReport"), QStringLiteral("OmbrelDelivery"));
  form.SetLayoutSaving(false);
  form.resize(300, 200);
  Forms::ShowForm(form);
  Forms::HideForm(form);
  LayoutStore::Flush();
  EXPECT_FALSE(readFile("/WindowLayout.ini").contains("frmSalesReport"));
  // With saving turned back on, the same show and hide write the layout.
  form.SetLayoutSaving(true);
  Forms::ShowForm(form);
  Forms::HideForm(form);
  LayoutStore::Flush();
  EXPECT_TRUE(readFile("/WindowLayout.ini").contains("frmSalesReport"));
}

TEST_F(InvoiceReportTest, PresetsSetWholeRangesAndLoadTheGrid) {
  struct Case {
    QDate today;
    int preset;
    QDate start, end;
    int loads;
  };
  // Worked through: on 3/15/2024, last month is 2/1 to 2/29, as 2024 is a leap year, and on 3/31
  // it is the same; on 1/10/2026 it falls back into the December before. This month on 4/1 is the
  // single day 4/1. Year to date runs from January 1 and Eternity from 1/1/2000, both to today.
  // Last month loads the grid twice, the others once.
  const Case cases[] = {
      {{2024, 3, 15}, 0, {2024, 2, 1}, {2024, 2, 29}, 2},
      {{2024, 3, 31}, 0, {2024, 2, 1}, {2024, 2, 29}, 2},
      {{2026, 1, 10}, 0, {2025, 12, 1}, {2025, 12, 31}, 2},
      {{2026, 4, 1}, 1, {2026, 4, 1}, {2026, 4, 1}, 1},
      {{2026, 12, 14}, 2, {2026, 1, 1}, {2026, 12, 14}, 1},
      {{2026, 12, 14}, 3, {2000, 1, 1}, {2026, 12, 14}, 1},
  };
  frmInvoiceReport& w = open();
  for (const Case& c : cases) {
    // The clock changes while the window is hidden, so the next activation runs on the new today.
    Forms::HideForm(w);
    Clock::SetToday(c.today);
    Forms::ShowForm(w);
    const int before = w.GridLoads();
    w.cmdIncome_Click(c.preset);
    EXPECT_EQ(Start(w), c.start) << c.preset;
    EXPECT_EQ(End(w), c.end) << c.preset;
    // After a preset, the pickers, the stored range and the start of the last load all agree.
    EXPECT_EQ(w.StoredStart(), c.start);
    EXPECT_EQ(w.StoredEnd(), c.end);
    EXPECT_EQ(w.GridLoads() - before, c.loads);
    EXPECT_EQ(w.LoadedStart(), c.start);
  }
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(InvoiceReportTest, AFutureDateBeepsAndIsRefused) {
  // With alarms off, the refusal still beeps.
  OmbrelDeliveryMasterModule::AlarmsOn = false;  // the beep does not depend on it
  frmInvoiceReport& w = open();
  messages.expect(MsgAnswer::Ok);
  // 12/15/2026 is one day after today. It is refused with one beep and one message, the end goes
  // back to 12/14, and the stored range is unchanged.
  Pick(w, 1, QDate(2026, 12, 15));
  EXPECT_EQ(messages.beeps, 1);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, kInvalid);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("OmbrelDeliveryScheduler"));
  EXPECT_EQ(End(w), QDate(2026, 12, 14));
  EXPECT_EQ(w.StoredStart(), QDate(2026, 12, 1));
  EXPECT_EQ(w.StoredEnd(), QDate(2026, 12, 14));

  // Today itself is not a future date and is stored without a message.
  Pick(w, 0, QDate(2026, 12, 14));  // today is accepted
  EXPECT_EQ(w.StoredStart(), QDate(2026, 12, 14));
  EXPECT_EQ(messages.prompts.size(), 1u);
}

TEST_F(InvoiceReportTest, AnEndBeforeTheStartTakesTheStartOnceWithoutABeep) {
  frmInvoiceReport& w = open();
  Pick(w, 0, QDate(2026, 12, 10));
  messages.expect(MsgAnswer::Ok);
  // An end of 12/5 before the start of 12/10 brings the message but no beep, and the end takes the
  // start's date.
  Pick(w, 1, QDate(2026, 12, 5));
  EXPECT_EQ(messages.beeps, 0);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, kInvalid);
  EXPECT_EQ(End(w), QDate(2026, 12, 10));
  EXPECT_EQ(w.StoredEnd(), QDate(2026, 12, 10));
  // A start of 12/8 before the end of 12/10 is accepted without a message.
  Pick(w, 0, QDate(2026, 12, 8));
  EXPECT_EQ(messages.prompts.size(), 1u);
  // The one load is the activation's; finishing a date edit does not reload.
  EXPECT_EQ(w.GridLoads(), 1);  // picking dates loads nothing
}

TEST_F(InvoiceReportTest, OneAccountOrAllWithTheirSums) {
  writeFile("/CustomerData.txt", Customer("A1") + Customer("B2"));
  // Record 3's account has a trailing space and still counts as A1. The totals over all three are
  // subtotal 10 + 20 + 5 = 35.00, tax 0.70 + 1.40 + 0.35 = 2.45 and total 37.45.
  writeFile(kJournal, JournalRecord("1", {2026, 12, 2}, "A1", Money::FromCents(1000), Money::FromCents(70),
                                    Money::FromCents(1070)) +
                          JournalRecord("2", {2026, 12, 3}, "B2", Money::FromCents(2000), Money::FromCents(140),
                                        Money::FromCents(2140)) +
                          JournalRecord("3", {2026, 12, 4}, "A1 ", Money::FromCents(500), Money::FromCents(35),
                                        Money::FromCents(535)));
  frmInvoiceReport& w = open();
  EXPECT_EQ(Column(w, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Totals(w), (QStringList{"$35.00", "$0.00", "$2.45", "$37.45"}));
  ASSERT_EQ(w.lstAccounts->count(), 2);
  // The list entries keep the padding they are stored with, 20 characters here.
  EXPECT_EQ(w.lstAccounts->item(0)->text(), QString("A1").leftJustified(20));  // as stored

  // Choosing a single account enables the list with its first entry, A1, selected.
  w.optAcct[1]->click();
  EXPECT_TRUE(w.lstAccounts->isEnabled());
  EXPECT_EQ(w.lstAccounts->currentRow(), 0);
  w.cmdSales[1]->click();
  // Records 1 and 3 belong to A1, giving subtotal 15.00, tax 1.05 and total 16.05; the grid holds
  // exactly the heading and those two rows.
  EXPECT_EQ(w.fgSales->Rows(), 3);  // no empty row below
  EXPECT_EQ(Column(w, 0), (QStringList{"1", "3"}));
  EXPECT_EQ(Totals(w), (QStringList{"$15.00", "$0.00", "$1.05", "$16.05"}));
  // After the load, focus moves to Print Report.
  EXPECT_EQ(w.focusWidget(), w.cmdSales[3]);

  // The activation refills the list and selects the entry of the same text
  // again, wherever it now stands; an entry no longer listed leaves none.
  w.lstAccounts->setCurrentRow(1);
  // B2 is selected, then the customer file is rewritten while the window is hidden; the activation
  // finds B2 at row 2 and loads its one record, 2. With B2 gone from the file, nothing is
  // selected.
  Forms::HideForm(w);
  writeFile("/CustomerData.txt", Customer("C3") + Customer("A1") + Customer("B2"));
  Forms::ShowForm(w);
  ASSERT_EQ(w.lstAccounts->count(), 3);
  EXPECT_EQ(w.lstAccounts->currentRow(), 2);
  EXPECT_EQ(Column(w, 0), (QStringList{"2"}));
  Forms::HideForm(w);
  writeFile("/CustomerData.txt", Customer("C3") + Customer("A1"));
  Forms::ShowForm(w);
  EXPECT_TRUE(w.lstAccounts->selectedItems().isEmpty());
}

TEST_F(InvoiceReportTest, AccountNumbersMatchTrimmedAndCaseSensitive) {
  // Only the upper-case A1 matches record 7; a1, listed first and selected by default, shows only
  // the heading row.
  writeFile("/CustomerData.txt", Customer("a1") + Customer("A1"));
  writeFile(kJournal, JournalRecord("7", {2026, 12, 2}, "A1"));
  frmInvoiceReport& w = open();
  w.optAcct[1]->click();  // "a1" selected
  w.cmdSales_Click(1);
  EXPECT_EQ(w.fgSales->Rows(), 1);
  w.lstAccounts->setCurrentRow(1);
  w.cmdSales_Click(1);
  EXPECT_EQ(Column(w, 0), (QStringList{"7"}));
}

TEST_F(InvoiceReportTest, RowsShowTheirFieldsAndAmountsToTheCent) {
  // The invoice number and the name are trimmed when shown. 123456 units make 12.3456, shown as
  // $12.35. The totals add the exact amounts, 100 + 12.3456 = 112.3456 and 112 + 12.3456 =
  // 124.3456, hence $112.35 and $124.35.
  writeFile(kJournal,
            JournalRecord(" 1001 ", {2026, 12, 14}, "A1", Money::FromCents(10000), Money::FromCents(700),
                          Money::FromCents(11200), QStringLiteral("  Harbour Bakery")) +
                JournalRecord("1002", {2026, 12, 14}, "A1", Money::FromUnits(123456), Money(), Money::FromUnits(123456)));
  frmInvoiceReport& w = open();
  ASSERT_EQ(w.fgSales->Rows(), 3);
  QStringList row;
  for (int c = 0; c < 8; ++c) row << w.fgSales->TextMatrix(1, c);
  EXPECT_EQ(row, (QStringList{"1001", "12/14/2026", "A1", "Harbour Bakery", "$100.00", "$0.00", "$7.00", "$112.00"}));
  EXPECT_EQ(w.fgSales->TextMatrix(2, 4), QStringLiteral("$12.35"));
  EXPECT_EQ(Totals(w), (QStringList{"$112.35", "$0.00", "$7.00", "$124.35"}));
}

TEST_F(InvoiceReportTest, ADamagedAmountThatWouldOverflowTheSumIsLeftOut) {
  // Close to the largest qint64, so adding a second such total overflows.
  const Money huge = Money::FromUnits(std::numeric_limits<qint64>::max() - 10000);
  writeFile(kJournal, JournalRecord("1", {2026, 12, 2}, "A1", Money::FromCents(100), Money(), huge) +
                          JournalRecord("2", {2026, 12, 3}, "A1", Money::FromCents(100), Money(), huge));
  frmInvoiceReport& w = open();
  // Both rows are shown and both subtotals are summed to $2.00, but the total column sums only the
  // first huge amount; the one left out is logged.
  EXPECT_EQ(w.fgSales->Rows(), 3);
  EXPECT_EQ(Totals(w)[0], QStringLiteral("$2.00"));
  EXPECT_EQ(Totals(w)[3], huge.toCurrencyText());
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("too large to add up"));
}

TEST_F(InvoiceReportTest, TheRangeIsWholeDaysAndAnUnreadableDateIsNeverShown) {
  writeFile(kJournal, JournalRecord("1", {2026, 11, 30}, "A1") + JournalRecord("2", {2026, 12, 1}, "A1") +
                          JournalRecord("3", {2026, 12, 14}, "A1") + JournalRecordWithNaNDate("4", "A1"));
  frmInvoiceReport& w = open();
  EXPECT_EQ(Column(w, 1), (QStringList{"12/1/2026", "12/14/2026"}));
  // Eternity moves the start back to 1/1/2000 and brings record 1 in.
  w.cmdIncome_Click(3);
  EXPECT_EQ(Column(w, 0), (QStringList{"1", "2", "3"}));
  // A start earlier still leaves record 4 out.
  w.DTPicker1[0]->setValue(QDate(1899, 12, 1));
  w.cmdSales_Click(1);
  EXPECT_EQ(Column(w, 0), (QStringList{"1", "2", "3"}));
}

TEST_F(InvoiceReportTest, ChoosingSingleAccountClearsGridAndSums) {
  writeFile("/CustomerData.txt", Customer("Z9") + Customer("A1"));
  writeFile(kJournal, JournalRecord("1", {2026, 12, 2}, "A1"));
  frmInvoiceReport& w = open();
  ASSERT_EQ(Totals(w)[3], QStringLiteral("$112.00"));
  // Switching to one account empties the grid to one blank row and zeroes the totals without
  // loading; the first listed account, Z9, is selected.
  w.optAcct[1]->click();
  EXPECT_EQ(w.lstAccounts->currentItem()->text().trimmed(), QStringLiteral("Z9"));
  EXPECT_EQ(w.fgSales->Rows(), 2);
  EXPECT_EQ(w.fgSales->TextMatrix(1, 0), QString());
  EXPECT_EQ(Totals(w), QStringList(4, QStringLiteral("$0.00")));

  w.cmdSales_Click(1);
  // Switching back to all accounts disables the list; the totals stay zero, as no load runs.
  w.optAcct[0]->click();
  EXPECT_FALSE(w.lstAccounts->isEnabled());
  EXPECT_EQ(Totals(w), QStringList(4, QStringLiteral("$0.00")));
}

TEST_F(InvoiceReportTest, FortyThousandInvoicesLoadWholeWithExactSums) {
  // The dates cycle through 9,000 days from 1/1/2001, all inside Eternity's range, so the grid
  // gets one row per record.
  const int n = 40000;
  QByteArray journal;
  journal.reserve(static_cast<qsizetype>(n) * 125);
  for (int i = 0; i < n; ++i)
    journal += JournalRecord(QString::number(i + 1), QDate(2001, 1, 1).addDays(i % 9000), "A1",
                             Money::FromUnits(10001), Money::FromUnits(3), Money::FromUnits(10005));
  writeFile(kJournal, journal);
  frmInvoiceReport& w = open();
  w.cmdIncome_Click(3);
  EXPECT_EQ(w.fgSales->Rows(), n + 1);
  EXPECT_EQ(w.fgSales->TextMatrix(n, 0), QString::number(n));
  // 40,000 x 1.0001 = 40,004.00; 40,000 x 0.0003 = 12.00; 40,000 x 1.0005 = 40,020.00
  EXPECT_EQ(Totals(w), (QStringList{"$40,004.00", "$0.00", "$12.00", "$40,020.00"}));
}

TEST_F(InvoiceReportTest, AMissingJournalIsRestoredFromItsCopyBeforeTheLoad) {
  // Only the copy exists; loading first restores the journal from it and then shows its record.
  writeFile(kCopy, JournalRecord("9", {2026, 12, 3}, "A1"));
  frmInvoiceReport& w = open();
  EXPECT_EQ(Column(w, 0), (QStringList{"9"}));
  EXPECT_TRUE(exists(kJournal));
}

class InvoicePurgeTest : public InvoiceReportTest {
 protected:
  void SetUp() override {
    InvoiceReportTest::SetUp();
    // Records of 11/30, 12/1 and 12/14; the default range covers the last two.
    journal = JournalRecord("1", {2026, 11, 30}, "A1") + JournalRecord("2", {2026, 12, 1}, "A1") +
              JournalRecord("3", {2026, 12, 14}, "B2");
    writeFile(kJournal, journal);
    writeFile(kCopy, journal);
  }
  QByteArray journal;
};

TEST_F(InvoicePurgeTest, NoAtEitherQuestionChangesNothing) {
  frmInvoiceReport& w = open();
  // The first pass answers No to the first question; the second answers Yes to it and No to the
  // second.
  for (int noAt = 1; noAt <= 2; ++noAt) {
    messages.prompts.clear();
    if (noAt == 2) messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::No);
    w.cmdSales_Click(2);
    ASSERT_EQ(messages.prompts.size(), static_cast<size_t>(noAt));
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This will delete all Sales Records \r\nfrom 12/1/2026to 12/14/2026"));
    EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete Sales Records"));
    EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::YesNo);
    // No is the default, so Return on the real box deletes nothing.
    EXPECT_EQ(messages.prompts[0].defaultButton, MsgAnswer::No);
    if (noAt == 2) {
      EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Are you Sure?"));
      EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Delete Verification"));
    }
    // Either No leaves both files unchanged byte for byte.
    EXPECT_EQ(readFile(kJournal), journal);
    EXPECT_EQ(readFile(kCopy), journal);
  }
}

TEST_F(InvoicePurgeTest, TheDefaultRangeIsPurgedAndAStaleScratchFileAddsNothing) {
  // Stale scratch files in both folders; the purge neither adds their records nor leaves the files
  // behind.
  writeFile("/TemporaryFile.txt", JournalRecord("99", {2026, 12, 5}, "A1") + JournalRecord("98", {2026, 1, 5}, "A1"));
  writeFile("/Backup/TemporaryFile.txt", JournalRecord("97", {2026, 1, 5}, "A1"));
  frmInvoiceReport& w = open();
  ASSERT_EQ(w.fgSales->Rows(), 3);
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);
  w.cmdSales_Click(2);
  EXPECT_EQ(messages.prompts.size(), 2u);
  // Only the record of 11/30 survives, the leading 125 bytes of the journal, in both files.
  EXPECT_EQ(readFile(kJournal), journal.left(125));
  EXPECT_EQ(readFile(kCopy), journal.left(125));
  EXPECT_FALSE(exists("/TemporaryFile.txt"));
  EXPECT_FALSE(exists("/Backup/TemporaryFile.txt"));
  // The remaining record lies outside the range, so the reloaded grid has only its heading row.
  EXPECT_EQ(w.fgSales->Rows(), 1);  // the activation reloaded the grid
  EXPECT_EQ(Totals(w)[3], QStringLiteral("$0.00"));
}

TEST_F(InvoicePurgeTest, AMissingJournalAsksNothing) {
  // With neither file present, there is nothing to purge and no question is asked.
  QFile::remove(path(kJournal));
  QFile::remove(path(kCopy));
  frmInvoiceReport& w = open();
  w.cmdSales_Click(2);
  EXPECT_TRUE(messages.prompts.empty());
  EXPECT_FALSE(exists(kJournal));
}

TEST_F(InvoicePurgeTest, AFailureAtAnyStepNeverLosesTheJournal) {
  // What the journal holds after a purge that completes.
  const QByteArray purged = journal.left(125);
  frmInvoiceReport& w = open();
  bool finished = false;
  int unchanged = 0, copyLeft = 0;
  // Pass k fails the k-th file operation of the purge; the loop ends on the first pass that trips
  // no fault, after at most 20 passes.
  for (int k = 1; k <= 20 && !finished; ++k) {
    // Each pass restores both files and reloads the grid, so it starts with three rows.
    writeFile(kJournal, journal);
    writeFile(kCopy, journal);
    w.cmdSales_Click(1);
    messages.prompts.clear();
    messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::Yes);
    // Messages beyond the two scripted Yes answers are allowed, since a fault may bring one.
    messages.allowUnscripted(true);
    FileFaults::FailOperation(k);
    w.cmdSales_Click(2);
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    messages.allowUnscripted(false);
    finished = !tripped;

    const QByteArray now = readFile(kJournal);
    const QString last = messages.prompts.back().text;
    // Each pass ends in one of two states. Either the journal and its copy are untouched and a
    // message says nothing changed, or the journal is purged. A purge whose copy update failed
    // keeps the old copy whole and says so; a purge with no fault has both files purged and no
    // third message.
    if (now == journal) {
      ++unchanged;
      EXPECT_EQ(readFile(kCopy), journal) << k;
      EXPECT_EQ(last, QStringLiteral("The records could not be deleted. Nothing was changed.")) << k;
      EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Sales Records"));
      EXPECT_EQ(w.fgSales->Rows(), 3) << k;  // the grid shows the file
    } else {
      EXPECT_EQ(now, purged) << k;
      EXPECT_EQ(w.fgSales->Rows(), 1) << k;
      if (tripped) {
        ++copyLeft;
        EXPECT_EQ(readFile(kCopy), journal) << k;  // the old copy stays whole
        EXPECT_EQ(last, QStringLiteral("The records were deleted, but the copy in the Backup folder could not be "
                                       "brought up to date."))
            << k;
      } else {
        EXPECT_EQ(readFile(kCopy), purged);
        EXPECT_EQ(messages.prompts.size(), 2u);
      }
    }
    // Whatever failed, no scratch or partial file is left in either folder.
    for (const QString& folder : {QStringLiteral("/"), QStringLiteral("/Backup")}) {
      const QStringList left = QDir(path(folder)).entryList(QDir::Files);
      for (const QString& name : left)
        EXPECT_TRUE(name == u"InvoiceSalesJournal.txt" || name == u"ProgramLog.txt" || name == u"WindowLayout.ini")
            << k << " " << name.toStdString();
    }
  }
  // Both failure outcomes must appear at some k, and the run must end with a pass that completes.
  EXPECT_TRUE(finished);
  EXPECT_GE(unchanged, 1);
  EXPECT_GE(copyLeft, 1);
}

TEST_F(InvoicePurgeTest, DeleteAllAsksOnceAndReturnsToTheMenu) {
  writeMenuFiles();
  frmInvoiceReport& w = open();
  messages.expect(MsgAnswer::Yes);
  // Delete ALL asks one question, removes both the journal and its copy, and returns to the main
  // menu.
  w.cmdSales_Click(4);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This will delete all Sales Records "));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete ALL Sales Records"));
  EXPECT_EQ(messages.prompts[0].defaultButton, MsgAnswer::No);
  EXPECT_FALSE(exists(kJournal));
  EXPECT_FALSE(exists(kCopy));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Forms::ActiveForm(), &MainMenu::Window());

  // Shown again, the window finds no journal: the heading row only and zero totals.
  Forms::ShowForm(w);
  EXPECT_EQ(w.fgSales->Rows(), 1);
  EXPECT_EQ(Totals(w), QStringList(4, QStringLiteral("$0.00")));
}

TEST_F(InvoicePurgeTest, TheMainMenuOpensTheReport) {
  writeMenuFiles();
  Forms::ShowForm(MainMenu::Window());
  // This is the report's button on the main menu; the report's activation loads records 2 and 3 of
  // the fixture's journal.
  MainMenu::Window().findChild<QPushButton*>(QStringLiteral("lblSub_9"))->click();  // "Invoice &Report"
  EXPECT_EQ(Forms::ActiveForm()->formName(), QStringLiteral("frmInvoiceReport"));
  auto& w = Forms::Get<frmInvoiceReport>();
  EXPECT_EQ(w.fgSales->Rows(), 3);
  // Menu returns to the main menu.
  w.cmdSales[0]->click();
  EXPECT_EQ(Forms::ActiveForm(), &MainMenu::Window());
}

class InvoicePrintTest : public InvoiceReportTest {
 protected:
  void writeInvoices(int n) {
    QByteArray journal;
    // Numbers run from 1001 upward, all dated 12/2/2026 inside the default range, with the
    // record's default amounts, which show as $112.00 each.
    for (int i = 1; i <= n; ++i) journal += JournalRecord(QString::number(1000 + i), {2026, 12, 2}, "A1");
    writeFile(kJournal, journal);
  }
};

TEST_F(InvoicePrintTest, TheHeaderRowsAndTotalsStandWhereTheyBelong) {
  // The business name printed at the top left comes from the live settings.
  LiveSettings().BusinessName = QStringLiteral("Harbour Bakery");
  writeInvoices(2);
  frmInvoiceReport& w = open();
  w.cmdSales[3]->click();
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_EQ(canvas.orientation, PrintCanvas::Orientation::Portrait);

  // The recording measures a character as size x 10 twips on a 12,240-twip page.
  const auto title = texts("General Sales Report");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].font.size, 14);
  EXPECT_TRUE(title[0].font.bold);
  // A title of 20 characters at 14 points measures 2,800 twips and is centred at (12,240 - 2,800)
  // / 2 = 4,720.
  EXPECT_DOUBLE_EQ(title[0].x, (12240 - 20 * 140) / 2.0);
  const auto range = texts("from 12/1/2026 to 12/14/2026");
  // The range is centred by the width of a fixed sample, not by the width of its own text.
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0].font.size, 8);
  EXPECT_DOUBLE_EQ(range[0].x, (12240 - 27 * 80) / 2.0);  // the width of "from 2/11/2003 to 2/33/2003"
  const auto name = texts("Harbour Bakery");
  ASSERT_EQ(name.size(), 1u);
  // Positions are in twips, 1,440 to the inch, so the name stands 0.75 in across and 0.4 in down.
  EXPECT_DOUBLE_EQ(name[0].x, 0.75 * 1440);
  EXPECT_DOUBLE_EQ(name[0].y, 0.4 * 1440);
  EXPECT_EQ(name[0].font.size, 12);
  const auto today = texts("12/14/2026");
  ASSERT_EQ(today.size(), 1u);
  EXPECT_DOUBLE_EQ(today[0].x, 7 * 1440);
  EXPECT_DOUBLE_EQ(today[0].y, 0.5 * 1440);
  EXPECT_EQ(today[0].font.size, 10);
  EXPECT_FALSE(today[0].font.bold);

  const struct {
    const char* text;
    double x;
  } headings[] = {{"Invoice", 0.5}, {"Account No", 1.25}, {"Account Name", 2.4}, {"SubTotal", 4.1},
                  {"Discount", 5.2}, {"Tax", 6.4}, {"Total", 7.35}};
  for (const auto& h : headings) {
    const auto op = texts(QLatin1String(h.text));
    ASSERT_EQ(op.size(), 1u) << h.text;
    // The inch value goes through float before scaling, so the expectation carries a float's
    // rounding.
    EXPECT_DOUBLE_EQ(op[0].x, static_cast<float>(h.x) * 1440.0f) << h.text;
    // Headings stand 2 inches down.
    EXPECT_DOUBLE_EQ(op[0].y, 2880);
    EXPECT_TRUE(op[0].font.bold);
  }
  std::vector<RecordingCanvas::Op> rules;
  for (const auto& op : canvas.ops)
    if (op.kind == Kind::Line) rules.push_back(op);
  // Two rules are drawn, the first from 720 to 13,680 twips across, in ink 0.
  ASSERT_EQ(rules.size(), 2u);  // under the headings and above the totals
  EXPECT_DOUBLE_EQ(rules[0].x, 720);
  EXPECT_DOUBLE_EQ(rules[0].x2, 13680);
  EXPECT_EQ(rules[0].ink, 0u);

  const auto first = texts("1001");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_DOUBLE_EQ(first[0].x, 720);
  // The first row stands 0.5 in across and 2.5 in down.
  EXPECT_DOUBLE_EQ(first[0].y, 3600);
  EXPECT_FALSE(first[0].font.bold);
  const auto amounts = texts("$112.00");
  ASSERT_EQ(amounts.size(), 2u);
  // Seven characters at 10 points are 700 twips, so a right edge at 11,088 puts the text at
  // 10,388.
  EXPECT_DOUBLE_EQ(amounts[0].x, 11088 - 7 * 100);  // right-aligned at 11,088 twips
  const auto total = texts("$224.00");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_TRUE(total[0].font.bold);
  EXPECT_DOUBLE_EQ(total[0].x, 11088 - 7 * 100);
  const auto label = texts("Sales Total");
  ASSERT_EQ(label.size(), 1u);
  // The label at 4.5 in shares the total's line.
  EXPECT_DOUBLE_EQ(label[0].x, 4.5 * 1440);
  EXPECT_DOUBLE_EQ(label[0].y, total[0].y);
}

TEST_F(InvoicePrintTest, PageBreaksRepeatTheHeaderAndTotalsNeverFallOffThePage) {
  struct Case {
    int rows;
    int pageOfLastRow;
    int pageOfTotals;
  };
  // Rows start at 2.5 in, 230 twips apart: row 54 would end past the 15,840-twip page.
  const Case cases[] = {{54, 2, 2}, {53, 1, 2}, {40, 1, 1}};
  // Row 54 would start at 3,600 + 53 x 230 = 15,790 and end at 16,020, past the page, so it goes
  // to page 2. Row 53 ends at 15,790 and fits, but the totals then move to page 2. With 40 rows
  // there is room for the totals on page 1.
  for (const Case& c : cases) {
    canvas.ops.clear();
    writeInvoices(c.rows);
    frmInvoiceReport& w = open();
    w.cmdSales_Click(1);
    w.cmdSales_Click(3);
    // The last invoice number is 1000 + rows.
    const auto last = texts(QString::number(1000 + c.rows));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].page, c.pageOfLastRow) << c.rows;
    if (c.rows == 54) {
      // On the second page, row 54 starts again at 2.5 in, below a repeated header.
      EXPECT_EQ(texts(QStringLiteral("1053"))[0].page, 1);
      EXPECT_DOUBLE_EQ(last[0].y, 3600);
      EXPECT_FALSE(last[0].font.bold);
    }
    const auto totals = texts("Goods Sub Total");
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].page, c.pageOfTotals) << c.rows;
    // The title and the headings print once per page.
    const auto titles = texts("General Sales Report");
    ASSERT_EQ(titles.size(), static_cast<size_t>(c.pageOfTotals));
    EXPECT_EQ(titles.back().page, c.pageOfTotals);
    EXPECT_EQ(texts("Account Name").size(), static_cast<size_t>(c.pageOfTotals));
    // BelowTheBottom lists texts placed lower than the page allows; none may appear.
    EXPECT_EQ(BelowTheBottom(canvas), QStringList()) << c.rows;
    // Hidden so that the next pass's open reloads the new journal.
    Forms::HideForm(w);
  }
}

TEST_F(InvoicePrintTest, ThePrintoutStatesTheLoadedRangeAndAFailureIsReported) {
  writeInvoices(1);
  frmInvoiceReport& w = open();
  // The picker changes but no load follows, so the printout states the loaded range.
  w.DTPicker1[0]->setValue(QDate(2026, 11, 1));  // changed, not loaded
  w.cmdSales_Click(3);
  EXPECT_EQ(texts("from 12/1/2026 to 12/14/2026").size(), 1u);

  // The canvas refuses to open; the window reports a print error and leaves the grid and the
  // picker as they were.
  canvas.failToOpen = true;
  messages.expect(MsgAnswer::Ok);
  w.cmdSales_Click(3);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("A Print Error has occurred\r\nThe printer could not be opened."));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Print Error"));
  // The heading plus the one invoice.
  EXPECT_EQ(w.fgSales->Rows(), 2);
  EXPECT_EQ(Start(w), QDate(2026, 11, 1));
}

// A journal that could not be read whole at the last grid load is not
// printed: the grid holds none or only part of its invoices. The next load
// that reads it whole prints again.
TEST_F(InvoicePrintTest, AJournalNotReadWholeAtTheLoadIsNotPrintedUntilALoadReadsItWhole) {
  const struct Case {
    const char* fault;
    std::function<void()> arm;
  } cases[] = {
      {"the journal cannot be looked at",
       [] { FileFaults::FailStatusCheck(QStringLiteral("InvoiceSalesJournal.txt")); }},
      {"the journal is missing and its copy cannot be read",
       [this] {
         // The journal moves into the copy and goes missing, so the load must restore it from a
         // copy whose reading fails.
         writeFile(kCopy, readFile(kJournal));
         QFile::remove(path(kJournal));
         FileFaults::FailRead(QStringLiteral("InvoiceSalesJournal.txt"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    writeInvoices(2);
    frmInvoiceReport& w = open();
    // A good load comes first, so the grid holds both invoices before the fault.
    ASSERT_EQ(Column(w, 0), (QStringList{"1001", "1002"}));
    canvas.ops.clear();
    canvas.documents = 0;
    messages.prompts.clear();

    c.arm();
    messages.expect(MsgAnswer::Ok);
    w.cmdSales[1]->click();  // Load Grid
    // Confirms that the fault was hit during the load.
    EXPECT_GT(FileFaults::FailedChecks(), 0);
    messages.expect(MsgAnswer::Ok);
    // Print refuses with its own message and nothing is drawn or started.
    w.cmdSales[3]->click();  // Print Report
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[0].text,
              QStringLiteral("InvoiceSalesJournal.txt could not be read; its records are not shown."));
    EXPECT_EQ(messages.prompts[1].text, QStringLiteral("InvoiceSalesJournal.txt cannot be read now. The Invoice Report "
                                                       "is not printed: load the grid again later."));
    EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Invoice Report"));
    EXPECT_EQ(canvas.documents, 0);
    EXPECT_TRUE(canvas.ops.empty());

    FileFaults::Off();
    // With faults off, a load reads the journal whole, and printing works again without a message:
    // both invoices and their $224.00 total.
    w.cmdSales[1]->click();
    w.cmdSales[3]->click();
    EXPECT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(canvas.documents, 1);
    EXPECT_EQ(texts("1002").size(), 1u);
    EXPECT_EQ(texts("$224.00").size(), 1u);
    Forms::HideForm(w);
  }
}

// A PDF canvas that tells how many pages its document had.
class CountingPdfCanvas : public PdfCanvas {
 public:
  using PdfCanvas::PdfCanvas;
  int pages = 0;

 protected:
  bool FinishDocument() override {
    // Page() is read before the base class finishes the document.
    pages = Page();
    return PdfCanvas::FinishDocument();
  }
};

TEST_F(InvoicePrintTest, ThePdfHasEveryPageTheLastInvoiceAndTheTotal) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // The PDF is read back with poppler-utils; without its tools, the test is skipped.
  if (pdfinfo.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  writeInvoices(120);
  const QString file = path("/report.pdf");
  int pages = 0;
  {
    // The scope ends the PDF canvas, and the fixture's recording canvas is installed again before
    // that happens.
    CountingPdfCanvas pdf(file);
    InstallPrinter(&pdf);
    frmInvoiceReport& w = open();
    w.cmdSales_Click(3);
    pages = pdf.pages;
    InstallPrinter(&canvas);
  }
  ASSERT_TRUE(exists("/report.pdf"));
  QProcess info;
  info.start(pdfinfo, {file});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
  const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
  const auto m = pagesLine.match(infoText);
  ASSERT_TRUE(m.hasMatch()) << infoText.toStdString();
  const int pdfPages = m.captured(1).toInt();
  // 120 invoices take at least 3 pages, and the page count the canvas saw must match the file's.
  EXPECT_GE(pdfPages, 3);
  EXPECT_EQ(pdfPages, pages);
  for (int page = 1; page <= pdfPages; ++page) {
    QProcess text;
    // One page at a time, with the layout kept so that the label and its amount stay on one line.
    text.start(pdftotext, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                           QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("General Sales Report"))) << page;
    if (page == pdfPages) {
      EXPECT_TRUE(out.contains(QStringLiteral("1120"))) << out.toStdString();
      // 120 invoices at $112.00 make $13,440.00.
      EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Sales Total\\s+\\$13,440\\.00"))))
          << out.toStdString();
    }
  }
}

}  // namespace
