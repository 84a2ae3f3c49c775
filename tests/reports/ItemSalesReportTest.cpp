/*
 * Exercises the item sales report form against sold-item journals built in the test folder, with a
 * recording canvas installed as the printer so that printed text, positions and pages can be
 * checked. Each test writes the journal with Sold, fills the item list and ticks names through
 * window, shows the form (which loads the grids), then drives its buttons and menu entries and
 * checks the grids, the prompts answered through messages, the files left behind and the recorded
 * drawing. FileFaults makes chosen status checks or reads fail, so the tests can cover journals
 * that are read only in part and purges that are interrupted. The report range is expected to run
 * from 11/14/2026 to 12/14/2026.
 */
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/hub/MainMenu.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "reports/frmSalesReport.h"
#include "scheduling/PostingRecords.h"
#include "tests/support/PaperBounds.h"
#include "tests/support/ProgramTest.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <functional>

using Kind = RecordingCanvas::Kind;

namespace {

const QString kSold = QStringLiteral("/SoldItems.txt");

// Encodes one sold-item record with the journal's own layout, so a test can join several records
// into a journal byte for byte; the invoice defaults to 1001, which is the invoice seen in the
// expected grid rows.
QByteArray Sold(const QString& item, const QDate& date, qint16 units, const QString& invoice = QStringLiteral("1001")) {
  PostingRecords::SoldItemRecord r{item, date, invoice, units};
  return PostingRecords::SoldItemLayout().encode(r);
}

class ItemSalesReportTest : public ProgramTest {
 protected:
  RecordingCanvas canvas;
  // Each test starts with the data folders made, the recording canvas as printer and item lists
  // loaded from no item file.
  void SetUp() override {
    ProgramTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    InstallPrinter(&canvas);
    LoadInventoriedItems();  // no item file: empty lists
  }
  // The printer is detached before the base tear-down, and the item lists are reloaded after it so
  // that they follow the files the base leaves rather than this test's items.
  void TearDown() override {
    InstallPrinter(nullptr);
    ProgramTest::TearDown();
    LoadInventoriedItems();
  }
  // The item file holds these names and the item lists are refilled from it.
  void items(const QStringList& names) {
    // Records are joined in the order given, and the report's list sorts them itself, so tests can
    // pass names in any order.
    QByteArray file;
    for (const QString& n : names) {
      InventoriedItemRecord r;
      r.Description = n;
      file += ItemFiles::InventoriedLayout().encode(r);
    }
    writeFile("/OMInventoriedItems.txt", file);
    LoadInventoriedItems();
  }
  // The form is fetched before the item file is written, so the refill reaches its list. Ticking
  // comes last because a refill clears every tick.
  frmSalesReport& window(const QStringList& names, const QStringList& ticked) {
    auto& w = Forms::Get<frmSalesReport>();
    items(names);
    tick(w, ticked);
    return w;
  }
  // Only names the list shows exactly are ticked; a name not listed is ignored without error.
  static void tick(frmSalesReport& w, const QStringList& ticked) {
    for (int i = 0; i < w.lstSalesItems->count(); ++i)
      if (ticked.contains(w.lstSalesItems->item(i)->text())) w.lstSalesItems->item(i)->setCheckState(Qt::Checked);
  }
  // Row 0 is skipped as the heading row, and each cell is joined with '|', so the empty row
  // closing the sales grid reads "|||" for its four columns.
  static QStringList Rows(DataGrid* g) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
      out << cells.join(u'|');
    }
    return out;
  }
  // Returns in recorded order every text drawing whose string matches exactly, so [0] is the first
  // time the string was drawn and back() the last.
  std::vector<RecordingCanvas::Op> texts(const QString& text) const {
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.ops)
      if (op.kind == Kind::Text && op.text == text) out.push_back(op);
    return out;
  }
};

// Checks the caption built from the business name, the button captions, the disabled Print button
// and the grid widths. The instructions frame starts hidden, is shown from its menu entry and is
// hidden again by the Close button. The stored start date is expected to be 11/14/2026.
TEST_F(ItemSalesReportTest, ControlsCaptionAndInstructions) {
  LiveSettings().BusinessName = QStringLiteral("Harbour Bakery");
  frmSalesReport& w = window({}, {});
  Forms::ShowForm(w);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Item Sales Report for Harbour Bakery"));
  EXPECT_EQ(w.cmdSales[3]->text(), QStringLiteral("Load &Grid"));
  EXPECT_EQ(w.cmdSales[5]->text(), QStringLiteral("&Close Window"));
  EXPECT_FALSE(w.cmdSales[4]->isEnabled());
  EXPECT_EQ(w.cmdIncome[3]->toolTip(), QStringLiteral("Generates a Report for all time"));
  EXPECT_EQ(w.fgSalesItems->Cols(), 4);
  EXPECT_EQ(w.fgTotals->Cols(), 2);
  EXPECT_EQ(w.mnuDelete->text(), QStringLiteral("Delete Records"));
  EXPECT_FALSE(w.SavesLayout());
  const auto labels = w.fraInstructions->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 13);
  EXPECT_EQ(labels[5]->text(), QStringLiteral("The Grid will load automitically"));
  EXPECT_TRUE(w.fraInstructions->isHidden());
  w.mnuInstructions->trigger();
  EXPECT_FALSE(w.fraInstructions->isHidden());
  w.cmdSales[5]->click();
  EXPECT_TRUE(w.fraInstructions->isHidden());
  EXPECT_EQ(w.StoredStart(), QDate(2026, 11, 14));
}

// The menu bar's two entries, which have no menu of their own, are used from
// the keyboard: F10, the arrows and Return.
TEST_F(ItemSalesReportTest, TheMenuBarEntriesAreUsedByFTenTheArrowsAndReturn) {
  // Key clicks go to the focused widget, or to the active window when nothing has focus, and a
  // short wait after each lets the menu bar react.
  frmSalesReport& w = window({"Apple"}, {});
  Forms::ShowForm(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const auto press = [](Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(), key);
    QTest::qWait(20);
  };
  ASSERT_TRUE(w.fraInstructions->isHidden());
  // F10 then Right then Return triggers the second entry, which shows the instructions.
  for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Right, Qt::Key_Return}) press(key);
  EXPECT_FALSE(w.fraInstructions->isHidden());
  messages.expect(MsgAnswer::No);
  // F10 then Return triggers the first entry, which asks the delete question; it is answered No,
  // so nothing is purged.
  for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Return}) press(key);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete Sales Records"));
}

TEST_F(ItemSalesReportTest, DetailRowsInFileOrderAndTotalsInListOrder) {
  // "  Apple " is padded and "apple" differs only in case. The expected rows show that the padded
  // name matches Apple and is shown trimmed, while the lower-case one never matches, so Apple's
  // total is 3 + 4 = 7, not 16.
  writeFile(kSold, Sold("Apple", {2026, 12, 1}, 3) + Sold("Bread", {2026, 12, 2}, 5) +
                       Sold("Cheese", {2026, 12, 3}, 2) + Sold("  Apple ", {2026, 12, 4}, 4) +
                       Sold("apple", {2026, 12, 4}, 9));
  frmSalesReport& w = window({"Cheese", "Bread", "Apple"}, {"Apple", "Cheese"});
  Forms::ShowForm(w);
  // Detail rows follow the journal's order and the empty row ends them. The totals follow the
  // list, which is sorted, so Apple comes before Cheese even though the names were given as
  // Cheese, Bread, Apple.
  EXPECT_EQ(Rows(w.fgSalesItems), (QStringList{"Apple|12/1/2026|1001|3", "Cheese|12/3/2026|1001|2",
                                               "Apple|12/4/2026|1001|4", "|||"}));
  EXPECT_EQ(Rows(w.fgTotals), (QStringList{"Apple|7", "Cheese|2"}));
  EXPECT_TRUE(w.cmdSales[4]->isEnabled());
}

TEST_F(ItemSalesReportTest, TheListIsSortedWithoutRegardToCaseAndTicksDropAtARefill) {
  writeFile(kSold, Sold("cherry", {2026, 12, 1}, 1) + Sold("banana", {2026, 12, 1}, 2) + Sold("Apple", {2026, 12, 1}, 3));
  // " Apple" is listed as "Apple", and sorting ignores case, which puts banana between Apple and
  // cherry.
  frmSalesReport& w = window({"banana", " Apple", "cherry"}, {"Apple", "banana", "cherry"});
  QStringList listed;
  for (int i = 0; i < w.lstSalesItems->count(); ++i) listed << w.lstSalesItems->item(i)->text();
  EXPECT_EQ(listed, (QStringList{"Apple", "banana", "cherry"}));
  Forms::ShowForm(w);
  EXPECT_EQ(Rows(w.fgTotals), (QStringList{"Apple|3", "banana|2", "cherry|1"}));
  // Refilling the list from a new item file drops every tick, even for a name that is still
  // listed.
  items({"Apple"});
  EXPECT_TRUE(w.TickedItems().isEmpty());
}

TEST_F(ItemSalesReportTest, ANameListedTwiceGivesOneRowPerRecordAndOneTotal) {
  // Each sale is 20000 units, and 20000 + 20000 = 40000 does not fit the record's qint16 field, so
  // the total must be summed in a wider type to read 40000.
  writeFile(kSold, Sold("Apple", {2026, 12, 1}, 20000) + Sold("Apple", {2026, 12, 2}, 20000));
  frmSalesReport& w = window({"Apple", "Apple", "Pear"}, {"Apple", "Pear"});
  Forms::ShowForm(w);
  // Two records plus the heading and the empty row make 4 rows. The duplicated name gives one
  // total, and Pear, with no sales, gives none.
  EXPECT_EQ(w.fgSalesItems->Rows(), 4);
  EXPECT_EQ(Rows(w.fgTotals), (QStringList{"Apple|40000"}));
}

TEST_F(ItemSalesReportTest, TheActivationRangeIsThirtyDaysAndNoSalesLeaveTheHeadingOnly) {
  // 11/14 is the first day of the range and is shown; 11/13 falls one day before it and is left
  // out.
  writeFile(kSold, Sold("Apple", {2026, 11, 14}, 1) + Sold("Apple", {2026, 11, 13}, 1));
  frmSalesReport& w = window({"Apple", "Pear"}, {"Apple", "Pear"});
  Forms::ShowForm(w);
  EXPECT_EQ(Rows(w.fgSalesItems), (QStringList{"Apple|11/14/2026|1001|1", "|||"}));
  EXPECT_EQ(Rows(w.fgTotals), (QStringList{"Apple|1"}));
  w.cmdIncome_Click(1);  // this month: no sales
  // With no sales, the totals grid keeps only its heading and the sales grid keeps its heading and
  // the empty row.
  EXPECT_EQ(w.fgTotals->Rows(), 1);
  EXPECT_EQ(w.fgSalesItems->Rows(), 2);
}

TEST_F(ItemSalesReportTest, LoadSelectResetAndThePrintButton) {
  writeFile(kSold, Sold("Apple", {2026, 12, 1}, 3));
  frmSalesReport& w = window({"Apple", "Pear"}, {"Apple"});
  Forms::ShowForm(w);
  ASSERT_EQ(w.fgSalesItems->Rows(), 3);
  // Printing turns Print off until the next load.
  w.cmdSales[4]->click();
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_FALSE(w.cmdSales[4]->isEnabled());

  w.cmdSales[2]->click();  // Reset All
  EXPECT_TRUE(w.TickedItems().isEmpty());
  EXPECT_EQ(w.fgSalesItems->Rows(), 2);
  EXPECT_EQ(w.fgTotals->Rows(), 2);
  // Load Grid with nothing ticked leaves the grid as Reset All left it.
  w.cmdSales[3]->click();  // nothing ticked: nothing changes
  EXPECT_EQ(w.fgSalesItems->Rows(), 2);
  w.cmdSales[1]->click();  // Select All
  EXPECT_EQ(w.TickedItems(), (QStringList{"Apple", "Pear"}));
  // A start date after the only sale loads no row, and Print stays off. Moving the start back to
  // the sale's date turns it on again.
  w.DTPicker1[0]->setValue(QDate(2026, 12, 5));
  w.cmdSales[3]->click();  // adds no row
  EXPECT_FALSE(w.cmdSales[4]->isEnabled());
  w.DTPicker1[0]->setValue(QDate(2026, 12, 1));
  w.cmdSales[3]->click();
  EXPECT_TRUE(w.cmdSales[4]->isEnabled());

  // If the printer cannot open, a message is shown and Print stays on, so the report can be tried
  // again.
  canvas.failToOpen = true;
  messages.expect(MsgAnswer::Ok);
  w.cmdSales[4]->click();
  EXPECT_TRUE(w.cmdSales[4]->isEnabled());
}

// A reload that could not read the journal whole leaves the grids with none
// or only part of the sales: Print is off until a load reads it whole.
TEST_F(ItemSalesReportTest, AJournalNotReadWholeAtTheLoadTurnsPrintOffUntilALoadReadsItWhole) {
  // Each case arms a different way for the reload to fail to read the journal whole: a status
  // check that fails, or a journal that is missing while the read of its copy fails.
  const struct Case {
    const char* fault;
    std::function<void()> arm;
  } cases[] = {
      {"the journal cannot be looked at", [] { FileFaults::FailStatusCheck(kSold); }},
      {"the journal is missing and its copy cannot be read",
       [this] {
         // The copy is written from the journal before the journal is removed, so the copy has the
         // same record and only the failing read keeps it from being used.
         writeFile("/Backup/SoldItems.txt", readFile(kSold));
         QFile::remove(path(kSold));
         FileFaults::FailRead(kSold);
       }},
  };
  frmSalesReport& w = window({"Apple", "Pear"}, {"Apple"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    writeFile(kSold, Sold("Apple", {2026, 12, 1}, 3));
    Forms::ShowForm(w);
    ASSERT_EQ(Rows(w.fgTotals), (QStringList{"Apple|3"}));
    ASSERT_TRUE(w.cmdSales[4]->isEnabled());
    // The state of the first load is cleared, so the checks below count only what the failed load
    // and the print attempt produce.
    canvas.ops.clear();
    canvas.documents = 0;
    messages.prompts.clear();

    c.arm();
    messages.expect(MsgAnswer::Ok);
    w.cmdSales[3]->click();  // Load Grid
    // A failed check count above zero shows the armed fault was actually hit during the load.
    EXPECT_GT(FileFaults::FailedChecks(), 0);
    ASSERT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("SoldItems.txt could not be read; its records are not shown."));
    EXPECT_FALSE(w.cmdSales[4]->isEnabled());
    // Clicking the disabled Print adds no prompt and draws nothing.
    w.cmdSales[4]->click();  // Print Report
    EXPECT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(canvas.documents, 0);
    EXPECT_TRUE(canvas.ops.empty());

    // With faults off, a reload reads the journal whole, turns Print on and prints one document.
    FileFaults::Off();
    w.cmdSales[3]->click();
    ASSERT_TRUE(w.cmdSales[4]->isEnabled());
    w.cmdSales[4]->click();
    EXPECT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(canvas.documents, 1);
    EXPECT_EQ(texts("Apple").size(), 2u);  // its sale and its total
    Forms::HideForm(w);
  }
}

TEST_F(ItemSalesReportTest, APurgeKeepingNothingRemovesTheJournalAndReturnsToTheMenu) {
  // Other data files of fixed sizes are present so the purge runs with them on disk.
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  writeFile(kSold, Sold("Apple", {2026, 12, 1}, 3));
  writeFile("/Backup/SoldItems.txt", Sold("Apple", {2026, 12, 1}, 3));
  frmSalesReport& w = window({"Apple"}, {"Apple"});
  Forms::ShowForm(w);
  // Both questions of the purge are answered Yes. The first shows the range and defaults to No.
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);
  w.mnuDelete->trigger();
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This will delete ALL Sales Item Records dated\r\n11/14/2026 "
                                                     "through 12/14/2026\r\nClick Yess to Delete"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete Sales Records"));
  EXPECT_EQ(messages.prompts[0].defaultButton, MsgAnswer::No);
  // Keeping no record deletes both the journal and its backup copy, and the form hands over to the
  // main menu.
  EXPECT_FALSE(exists(kSold));
  EXPECT_FALSE(exists("/Backup/SoldItems.txt"));
  EXPECT_EQ(Forms::ActiveForm(), &MainMenu::Window());
}

TEST_F(ItemSalesReportTest, APurgeKeepsRecordsOutsideTheRangeAndUnreadableDates) {
  QByteArray damaged = Sold("Apple", {2026, 12, 2}, 1);
  // The record's 8 date bytes are overwritten so its date cannot be read.
  damaged.replace(PostingRecords::kSoldItemDateOffset, 8, QByteArray::fromHex("000000000000f87f"));
  const QByteArray old = Sold("Apple", {2026, 10, 1}, 2);
  writeFile(kSold, old + Sold("Apple", {2026, 12, 1}, 3) + damaged);
  frmSalesReport& w = window({"Apple"}, {"Apple"});
  Forms::ShowForm(w);
  // Heading, the 12/1 sale and the empty row: the October sale is outside the range and the
  // damaged one is left out.
  EXPECT_EQ(w.fgSalesItems->Rows(), 3);  // the damaged date is not shown
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);
  w.mnuDelete_Click();
  // Only the in-range record is purged. The old and damaged records stay in their order in the
  // journal and in the backup, and the form stays open because records remain.
  EXPECT_EQ(readFile(kSold), old + damaged);
  EXPECT_EQ(readFile("/Backup/SoldItems.txt"), old + damaged);
  EXPECT_TRUE(w.isVisible());
}

// A purge that keeps records never removes the journal: a status check of it
// that fails (each one of the purge in turn) is no empty journal, so neither
// it nor its copy is deleted; the journal holds the records kept, or all of
// them when the purge did not take place.
TEST_F(ItemSalesReportTest, AFailedLookAfterAPurgeNeverRemovesTheRecordsKept) {
  const QByteArray old = Sold("Apple", {2026, 10, 1}, 2), recent = Sold("Apple", {2026, 12, 1}, 3);
  frmSalesReport& w = window({"Apple"}, {"Apple"});
  messages.allowUnscripted(true);
  int tripped = 0;
  // The k-th status check of the journal is made to fail on each pass. When a pass trips no check,
  // the purge has run past all of its checks and the loop ends.
  for (int k = 1; k < 60; ++k) {
    SCOPED_TRACE(k);
    writeFile(kSold, old + recent);
    writeFile("/Backup/SoldItems.txt", old + recent);
    Forms::ShowForm(w);
    messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::Yes);
    FileFaults::FailStatusCheck(kSold, k);
    w.mnuDelete_Click();
    const bool failed = FileFaults::FailedChecks() > 0;
    FileFaults::Off();
    messages.allowUnscripted(true);
    while (messages.pending() > 0) messages.message({});  // answers a refused purge did not ask for
    if (!failed) break;
    ++tripped;
    ASSERT_TRUE(exists(kSold));
    // After a failed check the journal holds either the kept record alone or both records, never
    // fewer.
    EXPECT_TRUE(readFile(kSold) == old || readFile(kSold) == old + recent);
    ASSERT_TRUE(exists("/Backup/SoldItems.txt"));
  }
  // At least one pass must have tripped a check, or the loop tested nothing.
  EXPECT_GT(tripped, 0);
  FileFaults::Off();
}

TEST_F(ItemSalesReportTest, ThePrintoutAndItsPageBreaks) {
  LiveSettings().BusinessName = QStringLiteral("Harbour Bakery");
  writeFile(kSold, Sold("Apple", {2026, 12, 1}, 3) + Sold("Pear", {2026, 12, 2}, 4));
  frmSalesReport& w = window({"Apple", "Pear"}, {"Apple", "Pear"});
  Forms::ShowForm(w);
  w.cmdSales[4]->click();
  const auto title = texts("Item Sales Report");
  ASSERT_EQ(title.size(), 1u);
  // "Item Sales Report" has 17 characters, so the centred x is (12240 - 2380) / 2 = 4930.
  EXPECT_DOUBLE_EQ(title[0].x, (12240 - 17 * 140) / 2.0);
  const auto today = texts("12/14/2026");
  ASSERT_EQ(today.size(), 1u);
  EXPECT_DOUBLE_EQ(today[0].x, 7 * 1440);
  EXPECT_DOUBLE_EQ(today[0].y, 0.75 * 1440);
  const auto name = texts("Harbour Bakery");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_DOUBLE_EQ(name[0].x, 1440);
  const QString range = QStringLiteral("Report Date Range: 11/14/2026 to 12/14/2026");
  ASSERT_EQ(texts(range).size(), 1u);
  // The range text has 43 characters: (12240 - 43 * 120) / 2 = (12240 - 5160) / 2 = 3540.
  EXPECT_DOUBLE_EQ(texts(range)[0].x, (12240 - range.size() * 120) / 2.0);
  const auto by = texts("Item Sales by Invoice");
  ASSERT_EQ(by.size(), 1u);
  EXPECT_DOUBLE_EQ(by[0].y, 2880);
  const auto units = texts("Units Sold");
  ASSERT_EQ(units.size(), 1u);
  // "Units Sold" is right-aligned: 10 characters at 100 each end at 9360, so x = 8360. The "4"
  // below it stands at 9360 - 100 = 9260.
  EXPECT_DOUBLE_EQ(units[0].x, 9360 - 10 * 100);
  const auto apple = texts("Apple");
  ASSERT_EQ(apple.size(), 2u);  // a detail row and a total
  EXPECT_DOUBLE_EQ(apple[0].y, 3600);
  // The empty detail row prints as an empty line before the totals heading.
  const auto pear = texts("Pear");
  const auto heading = texts("Total Items Sold (This Date Range)");
  ASSERT_EQ(heading.size(), 1u);
  // Three line steps after the last sale: the empty row, then one empty line, then the heading.
  EXPECT_DOUBLE_EQ(heading[0].y, pear[0].y + 230 * 3);  // the empty row, then one empty line
  EXPECT_EQ(texts("4").back().x, 9360 - 100);

  // Many ticked items: the break among the totals names the totals list and
  // repeats its heading, not the sales list's headings.
  canvas.ops.clear();
  // Seventy items, each with one sale, give 70 detail rows and 70 totals, enough to spread the
  // totals over a page break.
  QStringList items;
  QByteArray journal;
  for (int i = 0; i < 70; ++i) {
    items << QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0'));
    journal += Sold(items.back(), {2026, 12, 1}, 1);
  }
  writeFile(kSold, journal);
  this->items(items);
  w.cmdSales[1]->click();
  w.cmdSales[3]->click();
  w.cmdSales[4]->click();
  const auto total = texts("Total Items Sold (This Date Range)");
  ASSERT_EQ(total.size(), 2u);
  // The totals start on page 2 and run onto page 3, where their heading is repeated at the same y
  // as the sales headings stand on their pages.
  EXPECT_EQ(total[0].page, 2);
  EXPECT_EQ(total[1].page, 3);
  EXPECT_DOUBLE_EQ(total[1].y, 2880);  // where the sales list's headings stand on its pages
  const auto last = texts("Item 69");
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].page, 3);
  const auto itemName = texts("Item Name");
  ASSERT_EQ(itemName.size(), 2u);
  EXPECT_EQ(itemName[1].page, 3);
  // On page 3 the column heading sits two steps of 276 below the totals heading: 2880 + 552 =
  // 3432.
  EXPECT_DOUBLE_EQ(itemName[1].y, 2880 + 276 * 2);
  EXPECT_EQ(texts("Item Sales by Invoice").size(), 2u);
  EXPECT_EQ(texts("Item Sales by Invoice")[1].page, 2);
}

TEST_F(ItemSalesReportTest, TheTotalsHeadingNeverStandsAloneAtThePageFoot) {
  QByteArray journal;
  // Fifty-two rows and the empty row fill page 1, so the totals heading would be left alone at its
  // foot if it were printed there.
  for (int i = 0; i < 52; ++i) journal += Sold("Apple", {2026, 12, 1}, 1);  // 52 rows and the empty one fill page 1
  writeFile(kSold, journal);
  frmSalesReport& w = window({"Apple"}, {"Apple"});
  Forms::ShowForm(w);
  w.cmdSales[4]->click();
  const auto heading = texts("Total Items Sold (This Date Range)");
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[0].page, 2);
  // The page the totals begin on carries no headings of the sales list.
  EXPECT_EQ(texts("Item Sales by Invoice").size(), 1u);
  EXPECT_EQ(texts("Units Sold").size(), 1u);
  EXPECT_DOUBLE_EQ(heading[0].y, 2880);
  EXPECT_EQ(texts("Item Name")[0].page, 2);
  // No drawing may reach past 15840 once its font height, taken as size times 23, is added to y.
  for (const auto& op : canvas.ops) EXPECT_LE(op.y + op.font.size * 23, 15840) << op.text.toStdString();
}

// However many sales rows come before them, the totals list's name and
// heading stand on the page of its first row, and a page carries the sales
// list's headings only over sales rows (the empty row after them included).
TEST_F(ItemSalesReportTest, TheTotalsBeginWithTheirHeadingAndFirstRowOnOnePage) {
  frmSalesReport& w = window({"Apple"}, {"Apple"});
  Forms::ShowForm(w);
  // Journals of 44 to 56 rows move the end of the sales rows across the foot of the first page.
  // Distinct invoices keep every row its own record.
  for (int n = 44; n <= 56; ++n) {
    QByteArray journal;
    for (int i = 0; i < n; ++i) journal += Sold("Apple", {2026, 12, 1}, 1, QStringLiteral("I%1").arg(i));
    writeFile(kSold, journal);
    w.cmdSales[3]->click();
    canvas.ops.clear();
    w.cmdSales[4]->click();
    const auto heading = texts("Total Items Sold (This Date Range)");
    const auto itemName = texts("Item Name");
    const auto apple = texts("Apple");  // the sales rows, then the total
    ASSERT_EQ(heading.size(), 1u) << n;
    ASSERT_EQ(itemName.size(), 1u) << n;
    ASSERT_EQ(apple.size(), static_cast<size_t>(n + 1)) << n;
    EXPECT_EQ(heading[0].page, apple.back().page) << n;
    EXPECT_EQ(itemName[0].page, apple.back().page) << n;
    const int lastSalesPage = apple[n - 1].page;
    const auto salesHeadings = texts("Item Sales by Invoice");
    // One "Item Sales by Invoice" per page up to the last page with a sales row means the sales
    // headings appear only over sales rows.
    ASSERT_EQ(salesHeadings.size(), static_cast<size_t>(lastSalesPage)) << n;
    EXPECT_TRUE(BelowTheBottom(canvas).isEmpty()) << n << ": " << BelowTheBottom(canvas).join(u'\n').toStdString();
  }
}

// A PDF canvas that tells how many pages its document had.
class CountingPdfCanvas : public PdfCanvas {
 public:
  using PdfCanvas::PdfCanvas;
  int pages = 0;

 protected:
  // The page count is read before the base class finishes the document, while Page() still reports
  // the last page.
  bool FinishDocument() override {
    pages = Page();
    return PdfCanvas::FinishDocument();
  }
};

TEST_F(ItemSalesReportTest, ThePdfHasEveryPage) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // The test is skipped rather than failed when the poppler tools are not on the path.
  if (pdfinfo.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  QByteArray journal;
  for (int i = 0; i < 70; ++i) journal += Sold(QStringLiteral("Spring Water"), {2026, 12, 1}, 2);
  writeFile(kSold, journal);
  frmSalesReport& w = window({"Spring Water"}, {"Spring Water"});
  Forms::ShowForm(w);
  const QString file = path("/items.pdf");
  CountingPdfCanvas pdf(file);
  InstallPrinter(&pdf);
  w.cmdSales[4]->click();
  // The recording canvas is put back before the checks, so tear-down detaches the printer it
  // installed.
  InstallPrinter(&canvas);
  QProcess info;
  info.start(pdfinfo, {file});
  ASSERT_TRUE(info.waitForFinished(30000));
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(m.captured(1).toInt(), pdf.pages);
  EXPECT_GE(pdf.pages, 2);
  QProcess text;
  text.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  // The title must appear once per page, so every page carries it; 70 sales of 2 units give the
  // total of 140 checked below.
  EXPECT_EQ(out.count(QStringLiteral("Item Sales Report")), pdf.pages);
  EXPECT_TRUE(out.contains(QStringLiteral("Total Items Sold (This Date Range)")));
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Spring Water\\s+140"))));
}

}  // namespace
