/*
 * Drives the print-schedules window through its fixture helpers and checks what the user sees. It
 * covers the schedule grid filled from delivery files for one vehicle and date, the work-day rules
 * of the date controls, and row marks made by click, key and button. It also covers the slip shown
 * for a clicked row, and the window's controls, activation, focus order and stored layout. Each
 * test writes delivery files with add, opens the window with open, then either calls the window's
 * handlers directly or sends it keys. Prompts, beeps and program ends are counted in messages and
 * programEnds, and each expected prompt is scripted with messages.expect before the action that
 * raises it.
 */
#include "core/files/DataFolders.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/Holidays.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/PrintSchedule.h"
#include "scheduling/frmPrintSchedules.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/scheduling/PrintWindowTestData.h"
#include "tests/support/GridKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

namespace M = OmbrelDeliveryMasterModule;
using PrintSchedule::kSlipCol;

// Fixture with file-writing helpers and grid readers on top of ListsTest; its helpers call the
// window's handlers directly, so a test gets a handler's effect right after the call.
class PrintWindowTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    // Runs after the base set-up, so each test has the program's data folders in place before add
    // writes any delivery or item file.
    ProgramUniqueRoutines::CreateDataFolders();
  }
  // The stem is the file name without .txt and need not equal the slip number written inside it,
  // as the two-files test shows.
  QString deliveryName(const QString& stem) const { return QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(stem); }
  QString itemsName(const QString& stem) const { return QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(stem); }
  void add(const TestDelivery& d) { writeFile(deliveryName(d.slip), d.file()); }
  // Short form: a delivery on Truck 1 on 12/14/2026, the vehicle and date the window opens on,
  // with the customer named after the slip so work-list entries can be told apart.
  void add(const QString& slip, const QString& time, const QString& vehicle = QStringLiteral("Truck 1"),
           const QString& date = QStringLiteral("12/14/2026")) {
    TestDelivery d;
    d.slip = slip;
    d.time = time;
    d.vehicle = vehicle;
    d.date = date;
    d.name = QStringLiteral("Customer ") + slip;
    add(d);
  }
  // The window as the main menu shows it (its activation reads the table again).
  frmPrintSchedules& open(const QStringList& vehicles = {QStringLiteral("Truck 1"), QStringLiteral("Van")}) {
    // Deliveries are loaded and the vehicle list handed out before the form is shown, so the
    // showing, which reads the table again, already sees every file the test added.
    DeliverySlipRoutines::LoadDeliveries(false);
    HandOutVehicleList(vehicles);
    // The tests keep using w after a second open, relying on Get handing back the same window each
    // time.
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    Forms::ShowForm(w);
    return w;
  }
  static QStringList Column(frmPrintSchedules& w, int col) {
    QStringList out;
    // Starts at row 1 because row 0 holds the headings; a grid with only its heading gives an
    // empty list.
    for (int r = 1; r < w.fgSchedule->Rows(); ++r) out << w.fgSchedule->TextMatrix(r, col);
    return out;
  }
  static QStringList Row(frmPrintSchedules& w, int row) {
    QStringList out;
    // Reads the eight visible columns 0 to 7 only; column 8, the hidden sort column, is checked on
    // its own.
    for (int c = 0; c < 8; ++c) out << w.fgSchedule->TextMatrix(row, c);
    return out;
  }
  static void Click(frmPrintSchedules& w, int row, int col) {
    w.fgSchedule->setRow(row);
    w.fgSchedule->setCol(col);
    // The current cell is set first because the click handler takes no row or column and works
    // from Row and Col.
    w.fgSchedule_Click();
  }
  static void SelectVehicle(frmPrintSchedules& w, int index) { w.lstVehicles->setCurrentRow(index); }
  static void PickDate(frmPrintSchedules& w, const QDate& date) {
    w.DTPicker1->setValue(date);
    // The change handler is called by hand after the value is set; it may move the date on, so
    // tests read PickedDate afterwards rather than trusting the date passed in.
    w.DTPicker1_Change();
  }
  static QList<int> MarkedRows(frmPrintSchedules& w) {
    QList<int> out;
    // The heading row 0 is never asked; an empty list means no row is marked.
    for (int r = 1; r < w.fgSchedule->Rows(); ++r)
      if (w.IsMarked(r)) out << r;
    return out;
  }
};

// ---- The schedule grid ----

TEST_F(PrintWindowTest, AVehiclesDeliveriesOfTheDateAreListedInTimeOrder) {
  // Ann is the one delivery built field by field, recurring and with a code; she is listed second
  // because her 08:15am comes after the 07:30am slip.
  TestDelivery ann;
  ann.slip = QStringLiteral("20260001");
  ann.time = QStringLiteral("08:15am");
  ann.recurring = QStringLiteral("True");
  ann.code = QStringLiteral("0000001");
  add(ann);
  add(QStringLiteral("20260002"), QStringLiteral("07:30am"));
  add(QStringLiteral("20260003"), QStringLiteral("11:45am"));
  add(QStringLiteral("20260004"), QStringLiteral("01:00pm"));
  add(QStringLiteral("20260005"), QStringLiteral("06:00pm"));
  // These two stay out of the grid: one is on the Van and one on the next day, while the window
  // opens on Truck 1 and 12/14/2026.
  add(QStringLiteral("20260006"), QStringLiteral("09:00am"), QStringLiteral("Van"));
  add(QStringLiteral("20260007"), QStringLiteral("09:00am"), QStringLiteral("Truck 1"), QStringLiteral("12/15/2026"));

  frmPrintSchedules& w = open();
  EXPECT_EQ(w.fgSchedule->Cols(), 9);
  EXPECT_EQ(w.fgSchedule->TextMatrix(0, 3), QStringLiteral(" Delivery Slip No"));
  // Column 8 has zero width, so it is hidden; its five values rise row by row in the same order as
  // the times, which is the order the grid is sorted in.
  EXPECT_EQ(w.fgSchedule->ColWidth(8), 0);
  EXPECT_EQ(Column(w, 8), (QStringList{"130", "215", "545", "600", "1100"}));
  EXPECT_EQ(Column(w, kSlipCol), (QStringList{"20260002", "20260001", "20260003", "20260004", "20260005"}));
  EXPECT_EQ(Row(w, 2), (QStringList{"", "Ann Lee", "1001", "20260001", "08:15am", "$0.00", "True", "Weekly"}));
  EXPECT_EQ(w.StemOfRow(2), QStringLiteral("20260001"));
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Truck 1 - 12/14/2026"));
  EXPECT_EQ(w.lblWeekday->text(), QStringLiteral("Monday"));
  EXPECT_EQ(w.PickedVehicle(), QStringLiteral("Truck 1"));
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 14));
}

TEST_F(PrintWindowTest, ADeliveryMovedOrDeletedSinceTheScanIsLeftOutSilently) {
  for (const char* t : {"08:15am", "07:30am", "11:45am", "01:00pm", "06:00pm"})
    add(QString::number(20260001 + QString::fromLatin1(t).left(2).toInt()), QString::fromLatin1(t));
  frmPrintSchedules& w = open();
  ASSERT_EQ(w.ScheduleRowCount(), 5);
  // What a scan's handling of past deliveries does behind the table's back.
  ASSERT_TRUE(DeliverySlipRoutines::RewriteDeliveryFile(QStringLiteral("20260008"), true,
                                                        QStringLiteral("12/21/2026"), QString(), QString()));
  // Slip 20260008 (07:30am) has just been moved to 12/21/2026 and 20260002 (01:00pm) is now
  // deleted, so the reload keeps only 08:15am, 11:45am and 06:00pm and raises no prompt about the
  // two that went.
  QFile::remove(path(deliveryName(QStringLiteral("20260002"))));
  w.LoadScheduleGrid();
  EXPECT_EQ(Column(w, 4), (QStringList{"08:15am", "11:45am", "06:00pm"}));
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(PrintWindowTest, TheVehicleAndDateLineNamesTheVehicleAndTheDateShown) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  add(QStringLiteral("2"), QStringLiteral("09:15am"), QStringLiteral("Van"));
  frmPrintSchedules& w = open();
  // Index 1 is the Van, the second name open hands out.
  SelectVehicle(w, 1);
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Van - 12/14/2026"));
  EXPECT_EQ(Column(w, kSlipCol), QStringList{"2"});
  // Button 6 is Select All; it marks the Van's one row and fills the work list, which the date
  // change below must empty.
  w.cmdPrint_Click(6);  // select all
  ASSERT_EQ(w.lstWorkSchedule->count(), 1);
  PickDate(w, QDate(2026, 12, 16));
  EXPECT_EQ(w.fgSchedule->Rows(), 1);
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Van - 12/16/2026"));
  EXPECT_EQ(w.lstWorkSchedule->count(), 0);  // the marks of the other date are gone with its rows
  EXPECT_EQ(w.lblWeekday->text(), QStringLiteral("Wednesday"));
  // From Wednesday 12/16 the up arrow goes to Thursday and down comes back; both are plain work
  // days.
  w.UpDown1_UpClick();
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Van - 12/17/2026"));
  w.UpDown1_DownClick();
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Van - 12/16/2026"));
  // A date moved on past a non-work day is named as moved.
  PickDate(w, QDate(2026, 12, 19));
  // 12/19/2026 is a Saturday, so the pick lands on Monday 12/21 and the vehicle and date line
  // shows the moved date, not the one picked.
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 21));
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Van - 12/21/2026"));
}

TEST_F(PrintWindowTest, WithoutVehiclesTheGridHasOnlyItsHeadingAndNothingIsSaid) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  // With an empty vehicle list nothing is picked, so the grid keeps just its heading row and the
  // vehicle and date line stays blank.
  frmPrintSchedules& w = open({});
  EXPECT_EQ(w.fgSchedule->Rows(), 1);
  EXPECT_TRUE(w.Label1[14]->text().isEmpty());
  EXPECT_TRUE(messages.prompts.empty());
}

// ---- Dates ----

TEST_F(PrintWindowTest, TheArrowsStepToTheNextAndTheLastWorkDay) {
  frmPrintSchedules& w = open();
  // From Friday 12/18 the up arrow skips Saturday and Sunday to Monday 12/21, and the down arrow
  // skips them back again.
  PickDate(w, QDate(2026, 12, 18));
  w.UpDown1_UpClick();
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 21));
  EXPECT_EQ(w.lblWeekday->text(), QStringLiteral("Monday"));
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Truck 1 - 12/21/2026"));
  w.UpDown1_DownClick();
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 18));
  EXPECT_EQ(w.lblWeekday->text(), QStringLiteral("Friday"));
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(PrintWindowTest, SteppingBackFromTodayResetsToTodayWithBeepAndMessageWhenSwitchedOn) {
  frmPrintSchedules& w = open();
  // The window opens on 12/14/2026, the day it treats as today, so one step back lands before it;
  // the prompt is scripted before the click that raises it.
  messages.expect(MsgAnswer::Ok);
  w.UpDown1_DownClick();
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 14));
  EXPECT_EQ(messages.beeps, 1);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Date has been Reset to Next Available Work Day"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Invalid Date"));

  // With prompts and alarms switched off, the same step still resets the date, but the beep and
  // prompt counts stay at one.
  M::PromptsOn = false;
  M::AlarmsOn = false;
  w.UpDown1_DownClick();
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 14));
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_EQ(messages.prompts.size(), 1u);
}

TEST_F(PrintWindowTest, SteppingOntoAHolidayTellsOfItAndMovesOn) {
  // Wednesday 12/16 is written as the only holiday before the window opens.
  ASSERT_TRUE(Holidays::WriteHolidays({QDate(2026, 12, 16)}));
  frmPrintSchedules& w = open();
  PickDate(w, QDate(2026, 12, 15));
  messages.expect(MsgAnswer::Ok);
  // Up from Tuesday 12/15 lands on the holiday, says so once and moves on to Thursday 12/17.
  w.UpDown1_UpClick();
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 17));
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("12/16/2026 is  a Scheduled Holiday\nA day will be added, then re-checked"));
  // Going back passes the holiday without a word.
  w.UpDown1_DownClick();
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 15));
  EXPECT_EQ(messages.prompts.size(), 1u);
}

// ---- Marks ----

TEST_F(PrintWindowTest, AClickInTheSelectColumnLeavesOnlyThatRowMarkedAndASecondClickUnmarksIt) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  add(QStringLiteral("2"), QStringLiteral("09:15am"));
  frmPrintSchedules& w = open();
  // Row 1 is marked first, then row 2; the second click clears row 1's mark, so clicks leave at
  // most one row marked.
  Click(w, 1, 0);
  Click(w, 2, 0);
  EXPECT_EQ(MarkedRows(w), QList<int>{2});
  // A marked row's Select cell holds a space followed by the « sign.
  EXPECT_EQ(w.fgSchedule->TextMatrix(2, 0), QStringLiteral(" \u00AB"));
  // Button 12, Toggle Delivery Slip, follows the mark: enabled once a row is marked and disabled
  // once the mark is cleared.
  EXPECT_TRUE(w.cmdPrint[1]->isEnabled());
  EXPECT_TRUE(w.cmdPrint[12]->isEnabled());
  Click(w, 2, 0);
  EXPECT_TRUE(MarkedRows(w).isEmpty());
  EXPECT_FALSE(w.cmdPrint[12]->isEnabled());
  // A click on the heading row only disables the toggle.
  Click(w, 1, 0);
  Click(w, 0, 0);
  EXPECT_FALSE(w.cmdPrint[12]->isEnabled());
  EXPECT_EQ(MarkedRows(w), QList<int>{1});
}

// Space and Return on the highlighted cell of the Select column mark and
// unmark its row as a click does, and Toggle Delivery Slip follows.
TEST_F(PrintWindowTest, SpaceAndReturnInTheSelectColumnMarkTheRowAsAClickDoes) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  add(QStringLiteral("2"), QStringLiteral("09:15am"));
  frmPrintSchedules& w = open();
  // Keys go to the grid only after the window is active, so the test waits for that before setting
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.fgSchedule->setFocus();
  w.fgSchedule->setRow(1);
  w.fgSchedule->setCol(0);
  // Down moves the current row from 1 to 2 before Space, so the mark shows that the key acts on
  // the row after the move; Return then unmarks that same row.
  QTest::keyClick(w.fgSchedule, Qt::Key_Down);
  QTest::keyClick(w.fgSchedule, Qt::Key_Space);
  EXPECT_EQ(MarkedRows(w), QList<int>{2});
  EXPECT_TRUE(w.cmdPrint[12]->isEnabled());
  QTest::keyClick(w.fgSchedule, Qt::Key_Return);
  EXPECT_TRUE(MarkedRows(w).isEmpty());
  EXPECT_FALSE(w.cmdPrint[12]->isEnabled());
}

// By keys alone: Tab into the schedule, perhaps a key to another row, then
// Space or Return in the Select column: the row marked is the row shown
// highlighted, in view.
TEST_F(PrintWindowTest, TheKeysMarkTheRowShownHighlighted) {
  // Thirty deliveries at one time put the last row far from the first, so the Ctrl+End and Home
  // case checks that the row Return marks is the one lit and in view.
  for (int i = 0; i < 30; ++i) add(QString::number(100 + i), QStringLiteral("08:00am"));
  const struct Case {
    const char* name;
    std::vector<QKeyCombination> keys;
  } cases[] = {
      {"Tab in, Space", {QKeyCombination(Qt::Key_Space)}},
      {"Tab in, Ctrl+End, Home, Return",
       {Qt::ControlModifier | Qt::Key_End, QKeyCombination(Qt::Key_Home), QKeyCombination(Qt::Key_Return)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens the window afresh and unloads it at the end, with its deletion processed, so
    // the second case does not see the first case's mark.
    frmPrintSchedules& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.ScheduleRowCount(), 30);
    ASSERT_TRUE(GridKeys::TabTo(w.fgSchedule));
    // The row a key will act on is shown before the key.
    EXPECT_EQ(GridKeys::HighlightedRows(*w.fgSchedule), std::vector<int>{w.fgSchedule->Row()});
    GridKeys::Press(c.keys);
    const std::vector<int> lit = GridKeys::HighlightedRows(*w.fgSchedule);
    EXPECT_EQ(lit.size(), 1u) << "rows highlighted";
    // If not exactly one row is lit, litRow falls back to 0, so the mark check below fails too
    // rather than using a missing row.
    const int litRow = lit.size() == 1 ? lit[0] : 0;
    if (litRow) {
      EXPECT_TRUE(GridKeys::RowInView(*w.fgSchedule, litRow));
    }
    EXPECT_EQ(MarkedRows(w), QList<int>{litRow});
    Forms::Unload(w);
    ProcessDeletes();
  }
}

TEST_F(PrintWindowTest, ThreeHundredDeliveriesAreAllListedAndAColumnClickStillLeavesOneMark) {
  // Three hundred deliveries at the same time; all must be listed and Select All must reach every
  // one.
  for (int i = 0; i < 300; ++i) add(QString::number(1000 + i), QStringLiteral("08:00am"));
  frmPrintSchedules& w = open();
  ASSERT_EQ(w.ScheduleRowCount(), 300);
  w.cmdPrint_Click(6);
  EXPECT_EQ(MarkedRows(w).size(), 300);
  EXPECT_EQ(w.lstWorkSchedule->count(), 300);
  // A click in the last row's Select column drops the other 299 marks and leaves the work list
  // holding only that row's column 1 text.
  Click(w, 300, 0);
  EXPECT_EQ(MarkedRows(w), QList<int>{300});
  // The work list names the one delivery marked now.
  ASSERT_EQ(w.lstWorkSchedule->count(), 1);
  EXPECT_EQ(w.lstWorkSchedule->item(0)->text(), w.fgSchedule->TextMatrix(300, 1));
  // Button 7, Deselect All, empties both the marks and the work list.
  w.cmdPrint_Click(7);
  EXPECT_TRUE(MarkedRows(w).isEmpty());
  EXPECT_EQ(w.lstWorkSchedule->count(), 0);
}

TEST_F(PrintWindowTest, ReturnAndSpaceOnSelectAllMarkEveryRowAndFillTheWorkList) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  add(QStringLiteral("2"), QStringLiteral("07:15am"));
  frmPrintSchedules& w = open();
  // The key goes to the Select All button itself, not its handler; slip 2 is at 07:15am, so
  // Customer 2 heads the work list.
  QTest::keyClick(w.cmdPrint[6], Qt::Key_Return);
  EXPECT_EQ(MarkedRows(w), (QList<int>{1, 2}));
  EXPECT_EQ(w.lstWorkSchedule->item(0)->text(), QStringLiteral("Customer 2"));
  w.cmdPrint_Click(7);
  // After Deselect All, Space on the same button marks both rows again.
  QTest::keyClick(w.cmdPrint[6], Qt::Key_Space);
  EXPECT_EQ(MarkedRows(w), (QList<int>{1, 2}));
}

TEST_F(PrintWindowTest, TypingInTheGridChangesNoCell) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  frmPrintSchedules& w = open();
  const QStringList before = Row(w, 1);
  // The current index is set through the model on the slip column before a digit, Backspace and
  // Return are typed.
  w.fgSchedule->setCurrentIndex(w.fgSchedule->model()->index(0, kSlipCol));
  QTest::keyClick(w.fgSchedule, Qt::Key_9);
  QTest::keyClick(w.fgSchedule, Qt::Key_Backspace);
  QTest::keyClick(w.fgSchedule, Qt::Key_Return);
  // Read over its eight visible columns, the row must be unchanged after the keys.
  EXPECT_EQ(Row(w, 1), before);
}

// ---- The slip shown ----

TEST_F(PrintWindowTest, AClickedRowShowsItsSlipWithCellsWholeAndTheFilesAmount) {
  TestDelivery d;
  d.slip = QStringLiteral("7");
  // The sold-to name and ship-to line both hold a comma, so the test shows they come back whole
  // rather than cut at the comma.
  d.soldTo[0] = QStringLiteral("Lee, Ann");
  d.shipTo[1] = QStringLiteral("9 Oak Rd, Unit 4");
  add(d);
  // The items file lists one line of 2 at $625.00 with a file total of $1,250.00, the amount both
  // total labels must show.
  writeFile(itemsName(QStringLiteral("7")),
            TestItemsFile(QStringLiteral("7"), {{"2", "Oak table, large", "$625.00", "$1,250.00"}},
                          QStringLiteral("$1,250.00")));
  frmPrintSchedules& w = open();
  // Column 2 is clicked, not Select, so the slip loads without the row being marked.
  Click(w, 1, 2);
  EXPECT_EQ(w.lblCustomer[0]->text(), QStringLiteral("Lee, Ann"));
  EXPECT_EQ(w.lblCustomer[5]->text(), QStringLiteral("62701"));
  EXPECT_EQ(w.txtShipto[1]->text(), QStringLiteral("9 Oak Rd, Unit 4"));
  EXPECT_EQ(w.lblAcctNo->text(), QStringLiteral("1001"));
  EXPECT_EQ(w.lblTime->text(), QStringLiteral("08:00am"));
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$0.00"));
  ASSERT_EQ(w.fgItems->Rows(), 2);
  EXPECT_EQ(w.fgItems->TextMatrix(1, 0), QStringLiteral("2"));
  EXPECT_EQ(w.fgItems->TextMatrix(1, 1), QStringLiteral("Oak table, large"));
  EXPECT_EQ(w.fgItems->TextMatrix(1, 2), QStringLiteral("$625.00"));
  EXPECT_EQ(w.fgItems->TextMatrix(1, 3), QStringLiteral("$1,250.00"));
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$1,250.00"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$1,250.00"));
  EXPECT_EQ(w.SlipRow(), 1);
  EXPECT_EQ(w.SlipStem(), QStringLiteral("7"));
  // A column other than Select marks nothing.
  EXPECT_FALSE(w.IsMarked(1));

  // Without its items file the slip has no items.
  QFile::remove(path(itemsName(QStringLiteral("7"))));
  // LoadSlip still succeeds without the items file; the items grid keeps only its heading and the
  // total reads $0.00.
  EXPECT_TRUE(w.LoadSlip(QStringLiteral("7")));
  EXPECT_EQ(w.fgItems->Rows(), 1);
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$0.00"));
}

TEST_F(PrintWindowTest, AClickedRowShowsTheSlipOfItsOwnFileWhenTwoFilesCarryOneSlipNumber) {
  TestDelivery first;
  first.slip = QStringLiteral("20260001");
  first.time = QStringLiteral("08:00am");
  first.soldTo[0] = QStringLiteral("First Customer");
  add(first);
  // The copy keeps slip 20260001 but is written under stem 20260009 at 09:00am, so both rows show
  // one slip number and only the stem tells them apart.
  TestDelivery copy = first;
  copy.time = QStringLiteral("09:00am");
  copy.soldTo[0] = QStringLiteral("Second Customer");
  writeFile(deliveryName(QStringLiteral("20260009")), copy.file());
  frmPrintSchedules& w = open();
  ASSERT_EQ(Column(w, kSlipCol), (QStringList{"20260001", "20260001"}));
  // Row 2 is the 09:00am delivery; the slip shown must come from that row's own file, stem
  // 20260009, not from the first file carrying the number.
  Click(w, 2, 1);
  EXPECT_EQ(w.lblCustomer[0]->text(), QStringLiteral("Second Customer"));
  EXPECT_EQ(w.lblTime->text(), QStringLiteral("09:00am"));
  EXPECT_EQ(w.SlipRow(), 2);
  EXPECT_EQ(w.SlipStem(), QStringLiteral("20260009"));
  Click(w, 1, 1);
  EXPECT_EQ(w.lblCustomer[0]->text(), QStringLiteral("First Customer"));
  EXPECT_EQ(w.SlipStem(), QStringLiteral("20260001"));
}

TEST_F(PrintWindowTest, ARowWhoseFilesAreGoneSaysSoHidesTheSlipAndIsNotMarked) {
  add(QStringLiteral("7"), QStringLiteral("08:15am"));
  add(QStringLiteral("8"), QStringLiteral("09:15am"));
  frmPrintSchedules& w = open();
  Click(w, 1, 1);
  // The frame is shown by hand so the failing click below can be seen to hide it.
  w.fraSlip->setVisible(true);
  QFile::remove(path(deliveryName(QStringLiteral("7"))));
  // A file cut short is no slip either.
  writeFile(deliveryName(QStringLiteral("8")), QByteArray("8\r\n12/14/2026\r\n09:15am\r\n"));
  messages.expect(MsgAnswer::Ok);
  // A click in row 1's Select column after its file is gone raises one prompt naming slip 7,
  // clears the slip and marks nothing.
  Click(w, 1, 0);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delivery Slip 7 cannot be read"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delivery Slip"));
  EXPECT_TRUE(w.fraSlip->isHidden());
  EXPECT_TRUE(w.lblCustomer[0]->text().isEmpty());
  EXPECT_FALSE(w.IsMarked(1));
  messages.expect(MsgAnswer::Ok);
  // Calling LoadSlip directly on the short file returns false and raises the same kind of prompt
  // for slip 8.
  EXPECT_FALSE(w.LoadSlip(QStringLiteral("8")));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Delivery Slip 8 cannot be read"));
}

TEST_F(PrintWindowTest, TheSlipButtonsHideAndToggleTheSlip) {
  add(QStringLiteral("7"), QStringLiteral("08:15am"));
  frmPrintSchedules& w = open();
  Click(w, 1, 0);
  // With row 1 marked, button 12 shows the slip and the invoice-number frame; a second press hides
  // the slip.
  w.cmdPrint_Click(12);
  EXPECT_FALSE(w.fraSlip->isHidden());
  EXPECT_FALSE(w.fraInvoiceNo->isHidden());
  EXPECT_EQ(w.fraSlip->title(), QStringLiteral("Delivery Slip 7"));
  w.cmdPrint_Click(12);
  EXPECT_TRUE(w.fraSlip->isHidden());
  // Shown once more, the slip is then hidden by button 5, Close Window without Updating Slip.
  w.cmdPrint_Click(12);
  w.cmdPrint_Click(5);
  EXPECT_TRUE(w.fraSlip->isHidden());
}

TEST_F(PrintWindowTest, TheSlipFramesTitleNamesTheSlipItShows) {
  add(QStringLiteral("7"), QStringLiteral("08:15am"));
  add(QStringLiteral("8"), QStringLiteral("09:15am"));
  add(QStringLiteral("9"), QStringLiteral("10:15am"));
  frmPrintSchedules& w = open();
  Click(w, 1, 0);
  w.cmdPrint_Click(12);
  ASSERT_FALSE(w.fraSlip->isHidden());
  EXPECT_EQ(w.fraSlip->title(), QStringLiteral("Delivery Slip 7"));
  // Another row clicked: its slip and its number.
  Click(w, 2, 1);
  EXPECT_EQ(w.lblTime->text(), QStringLiteral("09:15am"));
  EXPECT_EQ(w.fraSlip->title(), QStringLiteral("Delivery Slip 8"));
  // Keys move the current row without loading its slip: the title stays with the slip shown.
  w.fgSchedule->setRow(3);
  w.cmdPrint_Click(12);
  w.cmdPrint_Click(12);
  EXPECT_EQ(w.fraSlip->title(), QStringLiteral("Delivery Slip 8"));
  // A slip that cannot be read leaves no number behind.
  QFile::remove(path(deliveryName(QStringLiteral("9"))));
  messages.expect(MsgAnswer::Ok);
  // After the failed load of slip 9, the title falls back to the bare Delivery Slip it has when
  // the window loads.
  Click(w, 3, 1);
  EXPECT_EQ(w.fraSlip->title(), QStringLiteral("Delivery Slip"));
}

// ---- The window ----

TEST_F(PrintWindowTest, ControlsAtLoad) {
  // Get alone builds the window without showing it, so these are the control states before any
  // activation.
  frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Delivery Schedules and Invoices"));
  EXPECT_EQ(w.layoutGroup(), QStringLiteral("OmbrelDelivery/frmPrintSchedules"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.ckPrintWorkSchedule->isChecked());
  EXPECT_FALSE(w.ckMInvoices->isChecked());
  EXPECT_FALSE(w.cmdPrint[8]->isEnabled());
  EXPECT_TRUE(w.fraSlip->isHidden());
  EXPECT_TRUE(w.fraTax->isHidden());
  EXPECT_TRUE(w.fraInvoiceNo->isHidden());
  EXPECT_TRUE(w.fraAddItems->isHidden());
  // Captions and tips of the fourteen cmdPrint buttons in index order, compared exactly as the
  // window sets them; other tests press indices 0, 5, 6, 7 and 12 by number.
  const struct {
    const char* caption;
    const char* tip;
  } buttons[14] = {
      {"Return to &Menu", "Return to  Main Menu"},
      {"Enter to Grid", "Enter Delivery Charge to the Grid"},
      {"Clear->", "Clear the Delivery Charge"},
      {"&Print", "Print the Delivery schedule and/or Invoices"},
      {"Add Items", ""},
      {"Close Window without Updating Slip", "Slip will not be updated"},
      {"&Select All", "Marks All Deliveries"},
      {"Deselect &All", "Unmarks All Deliveries"},
      {"Save Slip", ""},
      {"Add Items to Delivery Slip", "All Selected Items will be added to this Delivery"},
      {"Close Window without Adding Items", "Items will NOT be Added"},
      {"Add to Grid", "Calculate Item Total and add to grid"},
      {"Toggle Delivery Slip", "Unmarks All Deliveries"},
      {"Cancel Add Item", "Calculate Item Total and add to grid"},
  };
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(w.cmdPrint[i]->text(), QLatin1String(buttons[i].caption)) << i;
    EXPECT_EQ(w.cmdPrint[i]->toolTip(), QLatin1String(buttons[i].tip)) << i;
    // Every button except Save Slip, index 8, starts enabled.
    EXPECT_EQ(w.cmdPrint[i]->isEnabled(), i != 8) << i;
  }
  const struct {
    QWidget* control;
    const char* tip;
  } tips[] = {
      {w.DTPicker1, "Scan this date"},
      {w.UpDown1[0], "next or previous date"},
      {w.UpDown1[1], "next or previous date"},
      {w.lstVehicles, "Select an Assignment"},
      {w.fgSchedule, "Displays Deliveries by date and vehicle"},
      {w.ckPrintWorkSchedule, "If checked, Delivery List will Print"},
      {w.ckMInvoices, "if checked, Invoices for selected Deliveries"},
      {w.ckPopulated, "Unchecked- Prints Blank Invoices"},
  };
  for (const auto& t : tips) EXPECT_EQ(t.control->toolTip(), QLatin1String(t.tip)) << t.tip;
  EXPECT_EQ(w.ckPrintWorkSchedule->text(), QStringLiteral("Print Delivery Schedule"));
  EXPECT_EQ(w.ckMInvoices->text(), QStringLiteral("Print Invoices"));
  EXPECT_EQ(w.ckPopulated->text(), QStringLiteral("Populate Invoices"));
  EXPECT_EQ(w.optTax[0]->text(), QStringLiteral("Calculate Primary Tax ONLY"));
  EXPECT_EQ(w.optTax[1]->text(), QStringLiteral("Calculate Secondary Tax ONLY"));
  EXPECT_EQ(w.optTax[2]->text(), QStringLiteral("Calculate Both Taxes"));
  EXPECT_EQ(w.fraSchedule->title(), QStringLiteral("Scheduled Deliveries"));
  EXPECT_EQ(w.fraSlip->title(), QStringLiteral("Delivery Slip"));
  EXPECT_EQ(w.fraInvoiceNo->title(), QStringLiteral("Invoice No (if Printed)"));
  EXPECT_EQ(w.fraAddItems->title(), QStringLiteral("Add Items to Current Delivery"));
  QStringList notes;
  // The add-items notes are gathered from the frame's child labels, so the check does not depend
  // on their order.
  for (const QLabel* l : w.fraAddItems->findChildren<QLabel*>()) notes << l->text();
  for (const char* note : {"Items will be Added to This Delivery Only",
                           "If Delivery is reucurring, item will not be added to next Delivery",
                           "Click Sel for each item, enter Quantity", "Click Qty to Change Quantity", "Quantity",
                           "Item Total is Automatically Calculated"})
    EXPECT_TRUE(notes.contains(QLatin1String(note))) << note;
  EXPECT_EQ(w.fgItems->TextMatrix(0, 2), QStringLiteral("            Unit Cost"));
  EXPECT_EQ(w.fgAddItems->TextMatrix(0, 4), QStringLiteral("    Item Total"));
  EXPECT_EQ(w.WeekdayNames.size(), 7);
}

TEST_F(PrintWindowTest, ActivationStartsAgainButAnActivationEventOfTheSystemDoesNot) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  // The live settings are set before open so the activation picks them up: populated invoices on
  // and a $4.50 delivery charge.
  LiveSettings().ckPopulateInvoices = 1;
  LiveSettings().ckDeliveryCharge = 1;
  LiveSettings().txtDeliveryCharge = QStringLiteral("$4.50");
  frmPrintSchedules& w = open();
  EXPECT_TRUE(w.ckPopulated->isChecked());
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$4.50"));
  EXPECT_EQ(w.lblTax1->text(), QStringLiteral("$0.00"));
  EXPECT_FALSE(w.cmdPrint[12]->isEnabled());

  // Row 1 is marked and the date and vehicle are changed, giving state for the two kinds of
  // activation to keep or reset.
  Click(w, 1, 0);
  PickDate(w, QDate(2026, 12, 15));
  SelectVehicle(w, 1);
  // The window system's own activation (after a message box, say) resets nothing.
  QEvent activate(QEvent::WindowActivate);
  // A WindowActivate event sent straight to the window leaves the changed date and vehicle in
  // place.
  QCoreApplication::sendEvent(&w, &activate);
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 15));
  EXPECT_EQ(w.PickedVehicle(), QStringLiteral("Van"));

  // Hiding and showing the form, the menu's way back in, starts again on 12/14/2026, Truck 1 and
  // no marks.
  Forms::HideForm(w);
  Forms::ShowForm(w);
  EXPECT_EQ(w.PickedDate(), QDate(2026, 12, 14));
  EXPECT_EQ(w.PickedVehicle(), QStringLiteral("Truck 1"));
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("Truck 1 - 12/14/2026"));
  EXPECT_TRUE(MarkedRows(w).isEmpty());
}

TEST_F(PrintWindowTest, ReturnToMenuHidesTheWindowAndShowsTheMenu) {
  frmPrintSchedules& w = open();
  messages.allowUnscripted(true);  // the menu's own notes on missing files
  // Button 0 is Return to Menu; it hides the window rather than closing it, since the close-box
  // test shows a close ends the program.
  w.cmdPrint_Click(0);
  EXPECT_FALSE(w.isVisible());
  EXPECT_NE(Forms::ActiveForm(), &w);
}

// The operator works in the grid, leaves for the menu and comes back: Tab
// and Shift+Tab still go round every control of the window, the print
// options, the charge box and Print included, and leave the grid's row as it
// was.
TEST_F(PrintWindowTest, ShownAgainAfterWorkInTheGridTabReachesEveryControl) {
  add(QStringLiteral("1"), QStringLiteral("08:15am"));
  add(QStringLiteral("2"), QStringLiteral("09:15am"));
  messages.allowUnscripted(true);  // the menu's own notes on missing files
  frmPrintSchedules& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.fgSchedule->setFocus();
  QTest::keyClick(w.fgSchedule, Qt::Key_Down);
  // Alt+M triggers Return to &Menu, so the window is left by key, and the wait gives the hide time
  // to take effect.
  QTest::keyClick(w.fgSchedule, Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 1000));
  open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.fgSchedule->setFocus();  // where the desktop gives the focus back: the control last used
  // The current row is saved so that both tab directions can be checked to leave it where it was.
  const int row = w.fgSchedule->Row();
  const QList<QWidget*> wanted = {w.DTPicker1,  w.lstVehicles, w.ckPrintWorkSchedule, w.ckMInvoices,
                                  w.ckPopulated, w.txtDeliveryCharge, w.cmdPrint[3],   w.cmdPrint[0]};
  for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    SCOPED_TRACE(mods ? "Shift+Tab" : "Tab");
    QList<QWidget*> reached;
    // Sixty presses leave room for a full round in each direction; every wanted control must be
    // reached at least once.
    for (int i = 0; i < 60; ++i) {
      QTest::keyClick(QApplication::focusWidget(), mods ? Qt::Key_Backtab : Qt::Key_Tab, mods);
      reached << QApplication::focusWidget();
    }
    for (QWidget* control : wanted) EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
    EXPECT_EQ(w.fgSchedule->Row(), row);
  }
}

TEST_F(PrintWindowTest, TheCloseBoxEndsTheProgram) {
  frmPrintSchedules& w = open();
  w.close();
  // Closing the window once ends the program once, as counted by programEnds.
  EXPECT_EQ(programEnds, 1);
}

TEST_F(PrintWindowTest, AStoredLayoutOffTheScreenIsPulledBack) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    // Placed 400 pixels past the right and bottom edges of the primary screen's usable area, then
    // saved under the window's layout group.
    w.setGeometry(screen.right() + 400, screen.bottom() + 400, 900, 600);
    LayoutStore::Save(&w, w.layoutGroup());
    // The window is unloaded and its deletion processed, so the next Get builds a window that
    // reads the stored layout.
    Forms::Unload(w);
    ProcessDeletes();
  }
  frmPrintSchedules& again = Forms::Get<frmPrintSchedules>();
  // The reloaded window must overlap the screen and have its top-left corner on it.
  EXPECT_TRUE(screen.intersects(again.geometry()));
  EXPECT_TRUE(screen.contains(again.geometry().topLeft()));
}

}  // namespace
