/*
 * Drives the scheduled-deliveries window, frmWeekly, through its buttons, grid clicks and keys
 * against delivery and items files written under a fixed clock, and checks what it lists, asks and
 * writes. The WeeklyTest fixture sets today, creates the data folders and writes slips whose
 * fields come from WeeklyDeliveryFile. open() fills the time and vehicle lists as start-up would
 * and then shows the window. Showing the window is what resets it and rescans the folder, so each
 * test adds its files before calling open() and then loads the grid with a button. The cmdweekly
 * indexes used here are 0 for the menu, 1 Today, 3 Load Grid, 5/6/7 range presets, 2 Remove, 8
 * Reschedule, 9 Save Delivery and 10 to leave the frame.
 */
#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/VehicleLists.h"
#include "masterdata/frmVehicle.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "scheduling/DeliveryEntry.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/WeeklySchedule.h"
#include "scheduling/frmWeekly.h"
#include "tests/scheduling/WeeklyTestData.h"
#include "tests/support/GridKeys.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <map>

namespace {

namespace M = OmbrelDeliveryMasterModule;

const QDate kToday(2026, 6, 10);  // a Wednesday

class WeeklyTest : public ProgramTest {
 protected:
  // The clock is set before the folders are made and before any window opens, so every default
  // range and minimum date in these tests is built from kToday.
  void SetUp() override {
    ProgramTest::SetUp();
    Clock::SetToday(kToday);
    ProgramUniqueRoutines::CreateDataFolders();
  }
  void TearDown() override {
    // Empties the shared vehicle list so names handed out by one test do not reach the lists of
    // the next.
    HandOutVehicleList({});
    ProgramTest::TearDown();
  }
  QString fileName(const QString& slip) const { return QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip); }
  QString itemsName(const QString& slip) const {
    return QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(slip);
  }
  // Writes a delivery slip and its items file under the same slip number; the items file holds the
  // slip number, a zero line and a quoted $0.00 total.
  void add(const QString& slip, const QString& date, const QString& time = QStringLiteral("08:00am"),
           const QString& vehicle = QStringLiteral("Van A"), const QString& recurring = QStringLiteral("False"),
           const QString& code = QString()) {
    writeFile(fileName(slip), WeeklyDeliveryFile(slip, date, time, vehicle, recurring, code));
    writeFile(itemsName(slip), slip.toLatin1() + "\r\n0\r\n\"$0.00\"\r\n");
  }
  // The window shown from the menu, its lists filled as start-up fills them.
  frmWeekly& open() {
    // Forms::Get returns the one window instance, so a test that calls open() twice gets the same
    // window, still holding any state that activation does not reset.
    frmWeekly& w = Forms::Get<frmWeekly>();
    // Without the clear, a second open() would append a second copy of the times and shift every
    // index.
    w.lstTime->clear();  // as start-up fills it
    w.lstTime->addItems(ProgramUniqueRoutines::DeliveryTimeTexts());
    w.lstTime->setCurrentIndex(ProgramUniqueRoutines::kDefaultTimeIndex);
    // The vehicles are given in this order on purpose: index 0 is "Van B", 1 is "Van A" and 2 is
    // "Van", which the filter test picks by row.
    HandOutVehicleList({QStringLiteral("Van B"), QStringLiteral("Van A"), QStringLiteral("Van")});
    Forms::ShowForm(w);
    return w;
  }
  // Row 0 is the header, so reading starts at row 1. An empty grid still has one blank row, and
  // then this returns {""}.
  static QStringList Column(frmWeekly& w, int col) {
    QStringList out;
    for (int r = 1; r < w.fgWeekly->Rows(); ++r) out << w.fgWeekly->TextMatrix(r, col);
    return out;
  }
  // The operator clicks a cell of the grid.
  static void ClickCell(frmWeekly& w, int row, int col) {
    w.fgWeekly->setRow(row);
    w.fgWeekly->setCol(col);
    // Setting row and column first, then calling the handler, reproduces what a mouse click on the
    // cell does without needing the window on screen.
    w.fgWeekly_Click();
  }
  static void Range(frmWeekly& w, const QDate& start, const QDate& end) {
    w.DTStarting->setValue(start);
    w.DTEnding->setValue(end);
  }
  // Splits the slip file on CRLF, so index 1 is the date, 2 the time and 5 the vehicle, as the
  // reschedule tests read them.
  QStringList lines(const QString& slip) const {
    return QString::fromLatin1(readFile(fileName(slip))).split(QStringLiteral("\r\n"));
  }
};

// Showing the window sets the range from today to one month on, pins the start and reschedule
// minimums to today, hides the key columns 7 to 9 and rescans the deliveries folder.
TEST_F(WeeklyTest, ActivationResetsTheRangeTheFilterAndTheGridAndRescansTheFolder) {
  add("1", "6/12/2026");
  frmWeekly& w = open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("View Scheduled Deliveries"));
  EXPECT_EQ(w.layoutGroup(), QStringLiteral("OmbrelDelivery/frmWeekly"));
  EXPECT_EQ(w.DTStarting->Value(), kToday);
  EXPECT_EQ(w.DTEnding->Value(), QDate(2026, 7, 10));
  EXPECT_EQ(w.DTStarting->minimumDate(), kToday);
  EXPECT_EQ(w.dtReschedule->minimumDate(), kToday);
  // The ending picker may show a date before today; such a date is caught on entry instead, as
  // AnEndingDateBeforeTodayIsResetAsTheSwitchesSay checks.
  EXPECT_LT(w.DTEnding->minimumDate(), kToday);
  // Before any load the grid is the header plus one blank row, even though slip 1 is already in
  // range.
  EXPECT_EQ(w.fgWeekly->Rows(), 2);
  EXPECT_EQ(DeliverySlipRoutines::ScheduledCount(), 1);
  EXPECT_EQ(w.lstTime->count(), 44);
  EXPECT_EQ(w.lstTime->currentText(), QStringLiteral("08:00am"));
  for (int c = 7; c < 10; ++c) EXPECT_EQ(w.fgWeekly->ColWidth(c), 0) << c;

  // Load, filter by vehicle, open the frame; then come back from the menu.
  w.cmdweekly_Click(3);
  EXPECT_EQ(w.fgWeekly->Rows(), 2);
  EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QStringLiteral("1"));
  w.ckVehicle->click();
  EXPECT_TRUE(w.lstVehicles->isEnabled());
  EXPECT_TRUE(w.Label1[9]->isHidden());
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  EXPECT_FALSE(w.fraReschedule->isHidden());
  add("2", "6/13/2026");
  // The menu, with the files it looks for, takes over.
  writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  // Going to the menu hides the window. Showing it again must untick the filter, hide the frame,
  // empty the grid and rescan, which picks up slip 2, added while the window was open.
  w.cmdweekly_Click(0);
  EXPECT_FALSE(w.isVisible());
  EXPECT_NE(Forms::ActiveForm(), &w);
  Forms::ShowForm(w);
  EXPECT_FALSE(w.ckVehicle->isChecked());
  EXPECT_FALSE(w.lstVehicles->isEnabled());
  EXPECT_FALSE(w.Label1[9]->isHidden());
  EXPECT_TRUE(w.fraReschedule->isHidden());
  EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QString());
  EXPECT_EQ(DeliverySlipRoutines::ScheduledCount(), 2);
  EXPECT_TRUE(w.cmdweekly[1]->hasFocus() || !QApplication::focusWindow());
}

// A preset keeps the start at today and ends on the same day of a later month, clipped to that
// month's last day. For example, 1/31 plus one month has no Feb 31, so it ends on 2/28; the
// 2/29/2024 plus one year case gives 2/28/2025.
TEST_F(WeeklyTest, PresetsEndOnTheSameDayOfTheLaterMonthClippedToItsEnd) {
  struct Case {
    QDate today;
    int button;
    QDate end;
  };
  const Case cases[] = {
      {QDate(2026, 1, 31), 6, QDate(2026, 2, 28)}, {QDate(2026, 1, 31), 7, QDate(2026, 4, 30)},
      {QDate(2024, 2, 29), 5, QDate(2025, 2, 28)}, {kToday, 1, kToday},
      {kToday, 6, QDate(2026, 7, 10)},
  };
  for (const Case& c : cases) {
    Clock::SetToday(c.today);
    frmWeekly& w = open();
    w.cmdweekly_Click(c.button);
    EXPECT_EQ(w.DTStarting->Value(), c.today) << c.button;
    EXPECT_EQ(w.DTEnding->Value(), c.end) << c.today.toString().toStdString() << " " << c.button;
    // Hiding the window lets the next case's open() re-run activation under the new today.
    Forms::HideForm(w);
  }
}

// Slips 3 (after the range) and 4 (before today) are left out, while both 6/10 and 7/10 are
// listed, so the range includes both ends.
TEST_F(WeeklyTest, LoadGridListsBothEndsOfTheRangeInDateAndTimeOrder) {
  add("1", "6/10/2026", "09:30am");
  add("2", "7/10/2026", "08:00am");
  add("3", "7/11/2026", "08:00am");  // after the range
  add("4", "6/9/2026", "08:00am");   // before today
  add("5", "6/20/2026", "01:15pm");
  add("6", "6/20/2026", "09:30am");
  add("7", "6/20/2026", "11:45am");
  add("8", "6/20/2026", "01:00pm");
  add("9", "6/20/2026", "07.15am");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);  // Next Month: today to 7/10/2026
  // Times sort by the time key and not by text: "07.15am" comes before "09:30am" even with its
  // dot, and "01:00pm" follows "11:45am".
  EXPECT_EQ(Column(w, 0), QStringList({"1", "9", "6", "7", "8", "5", "2"}));
  EXPECT_EQ(Column(w, 4),
            QStringList({"09:30am", "07.15am", "09:30am", "11:45am", "01:00pm", "01:15pm", "08:00am"}));
  EXPECT_EQ(Column(w, 3).front(), QStringLiteral("6/10/2026"));
  EXPECT_EQ(Column(w, 3).back(), QStringLiteral("7/10/2026"));
  EXPECT_EQ(Column(w, 9), Column(w, 0));  // the file stems

  // "Today" lists only today.
  w.cmdweekly_Click(1);
  EXPECT_EQ(Column(w, 0), QStringList({"1"}));

  // An end before the start lists nothing.
  Range(w, QDate(2026, 6, 21), QDate(2026, 6, 20));
  w.cmdweekly_Click(3);
  EXPECT_EQ(w.fgWeekly->Rows(), 2);
  EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QString());
}

// Sorting uses the hidden date key rather than the displayed m/d/yyyy text, which would put
// 1/2/2027 before 12/28/2026.
TEST_F(WeeklyTest, AYearEndRangeListsDecemberFirst) {
  add("1", "1/5/2027", "07.15am");
  add("2", "12/28/2026", "01:45pm");
  add("3", "1/2/2027", "08:00am");
  add("4", "12/31/2026", "06:45pm");
  frmWeekly& w = open();
  Range(w, QDate(2026, 12, 28), QDate(2027, 1, 5));
  w.cmdweekly_Click(3);
  EXPECT_EQ(Column(w, 0), QStringList({"2", "4", "3", "1"}));
  // The date key is the year followed by the three-digit day of the year: 12/28/2026 is day
  // 334+28=362, giving "2026362", and 1/5/2027 gives "2027005".
  EXPECT_EQ(Column(w, 7), QStringList({"2026362", "2026365", "2027002", "2027005"}));
  // These time keys are the values TimeKey returns for each slip's time; they sort in time order,
  // not in text order.
  EXPECT_EQ(Column(w, 8), QStringList({"645", "1145", "200", "115"}));
}

TEST_F(WeeklyTest, TheKeysAndTheFrequencyColumn) {
  // Calls the key builders directly, so the values asserted in the grid can be checked without
  // loading a window.
  EXPECT_EQ(WeeklySchedule::DateKey(QDate(2027, 1, 5)), QStringLiteral("2027005"));
  EXPECT_EQ(WeeklySchedule::TimeKey(QStringLiteral("07.15am")), QStringLiteral("115"));
  EXPECT_EQ(WeeklySchedule::TimeKey(QStringLiteral("01:45pm")), QStringLiteral("645"));

  add("1", "6/11/2026", "08:00am", "Van A", "True", "0000002");
  add("2", "6/12/2026", "08:00am", "Van A", "True", "0100100");
  add("3", "6/13/2026", "08:00am", "Van A", "False", "0000001");
  add("4", "6/14/2026", "08:00am", "Van A", "False", "");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  // A slip whose recurring field is False is "One Time" whatever its code, including the empty
  // code of slip 4.
  EXPECT_EQ(Column(w, 6), QStringList({"Bi-Monthly", "Multiple Days", "One Time", "One Time"}));
}

TEST_F(WeeklyTest, TheVehicleFilterMatchesTheSelectedNameExactly) {
  add("1", "6/11/2026", "08:00am", "Van A");
  add("2", "6/12/2026", "08:00am", "Van A");
  add("3", "6/12/2026", "09:00am", "Van B");
  add("4", "6/13/2026", "09:00am", "");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  EXPECT_EQ(Column(w, 0), QStringList({"1", "2", "3", "4"}));

  w.ckVehicle->click();
  // No vehicle selected: only a delivery with no vehicle matches.
  w.cmdweekly_Click(3);
  // With the box ticked and no row chosen, only slip 4, whose vehicle field is empty, matches.
  EXPECT_EQ(Column(w, 0), QStringList({"4"}));

  struct Case {
    int entry;
    QStringList slips;
  };
  // Entry 2 is "Van", which matches no slip, because "Van A" only starts with it; the filter needs
  // the whole name to match.
  const Case cases[] = {{1, {"1", "2"}}, {2, {""}}, {0, {"3"}}};  // "Van A", "Van", "Van B"
  for (const Case& c : cases) {
    w.lstVehicles->setCurrentRow(c.entry);
    w.lstVehicles_Click();
    // Choosing another vehicle clears the grid, so stale rows of the old vehicle cannot be acted
    // on before the next load.
    EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QString()) << "a new vehicle empties the grid";
    w.cmdweekly_Click(3);
    EXPECT_EQ(Column(w, 0), c.slips) << c.entry;
  }

  // Unticked, every vehicle is listed again.
  w.ckVehicle->click();
  EXPECT_FALSE(w.lstVehicles->isEnabled());
  w.cmdweekly_Click(3);
  EXPECT_EQ(Column(w, 0).size(), 4);
}

TEST_F(WeeklyTest, OnlyARowOfADeliveryEnablesRemoveAndReschedule) {
  add("1", "6/11/2026");
  frmWeekly& w = open();
  // Nothing listed: the one empty row is no delivery.
  ClickCell(w, 1, 0);
  EXPECT_FALSE(w.cmdweekly[2]->isEnabled());
  EXPECT_FALSE(w.cmdweekly[8]->isEnabled());
  w.cmdweekly_Click(6);
  EXPECT_FALSE(w.cmdweekly[2]->isEnabled());  // a load chooses nothing
  ClickCell(w, 1, 3);
  EXPECT_TRUE(w.cmdweekly[2]->isEnabled());
  EXPECT_TRUE(w.cmdweekly[8]->isEnabled());

  // Shown again with an empty grid: nothing is chosen, the buttons are off
  // and act on nothing.
  Forms::HideForm(w);
  // Activation empties the grid and clears the choice. The following Remove and Reschedule clicks
  // must then ask nothing, show no frame and keep slip 1's file.
  Forms::ShowForm(w);
  EXPECT_FALSE(w.cmdweekly[2]->isEnabled());
  EXPECT_FALSE(w.cmdweekly[8]->isEnabled());
  w.cmdweekly_Click(2);
  EXPECT_FALSE(w.cmdweekly[2]->isEnabled());
  w.cmdweekly_Click(8);
  EXPECT_TRUE(w.fraReschedule->isHidden());
  EXPECT_TRUE(messages.prompts.empty());
  EXPECT_TRUE(exists(fileName("1")));
}

// Remove and Reschedule act on the delivery of the current row, however it
// became current, and only while one is chosen: a removal, a grid load or a
// preset leaves nothing chosen.
TEST_F(WeeklyTest, RemoveAndRescheduleActOnTheDeliveryOfTheCurrentRow) {
  add("1", "6/11/2026");
  add("2", "6/12/2026");
  add("3", "6/13/2026");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  // Moving the current row without a click still changes the target, so Reschedule names slip 3,
  // not the clicked slip 1.
  w.fgWeekly->setRow(3);  // the current row moves on without a click
  w.cmdweekly_Click(8);
  EXPECT_EQ(w.lblDelivery->text(), QStringLiteral("3"));
  w.cmdweekly_Click(10);

  ClickCell(w, 1, 0);
  w.fgWeekly->setRow(2);
  // Remove asks two Yes/No questions and then reports with an Ok box, so three answers are queued.
  for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Ok}) messages.expect(a);
  w.cmdweekly_Click(2);
  EXPECT_FALSE(exists(fileName("2")));
  EXPECT_TRUE(exists(fileName("1")));
  EXPECT_FALSE(w.cmdweekly[2]->isEnabled());
  EXPECT_FALSE(w.cmdweekly[8]->isEnabled());
  w.cmdweekly_Click(8);
  EXPECT_TRUE(w.fraReschedule->isHidden());

  // After each of Load Grid (3), Next Month (6) and Today (1), nothing is chosen and both buttons
  // turn off, even though a row was just clicked.
  for (int refill : {3, 6, 1}) {
    ClickCell(w, 1, 0);
    ASSERT_TRUE(w.cmdweekly[8]->isEnabled());
    w.cmdweekly_Click(refill);
    EXPECT_FALSE(w.cmdweekly[2]->isEnabled()) << refill;
    EXPECT_FALSE(w.cmdweekly[8]->isEnabled()) << refill;
  }
}

// The operator's own clicks and keys: a click on a Delivery No chooses its
// delivery, a click on another row's cell or the Down key chooses that row's,
// and Remove asks about the slip of the highlighted row.
TEST_F(WeeklyTest, AClickOnAnotherRowOrTheArrowKeysChooseTheHighlightedDelivery) {
  add("20260004", "6/11/2026");
  add("20260005", "6/12/2026");
  add("20260006", "6/13/2026");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ASSERT_EQ(Column(w, 0), QStringList({"20260004", "20260005", "20260006"}));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Real mouse clicks land on the cell's centre in viewport coordinates. The model index is row -
  // 1 because the model does not count the header row that Rows() includes.
  auto click = [&](int row, int col) {
    const QRect cell = w.fgWeekly->visualRect(w.fgWeekly->model()->index(row - 1, col));
    QTest::mouseClick(w.fgWeekly->viewport(), Qt::LeftButton, {}, cell.center());
  };
  click(1, 0);
  EXPECT_TRUE(w.cmdweekly[2]->isEnabled());
  click(2, 3);
  w.cmdweekly_Click(8);
  EXPECT_EQ(w.lblDelivery->text(), QStringLiteral("20260005"));
  w.cmdweekly_Click(10);

  w.fgWeekly->setFocus();
  // From row 2 (model row 1), Down moves the current model row to 2, that is, grid row 3, slip
  // 20260006, and enables both buttons without a click.
  QTest::keyClick(w.fgWeekly, Qt::Key_Down);
  ASSERT_EQ(w.fgWeekly->currentIndex().row(), 2);
  EXPECT_TRUE(w.cmdweekly[2]->isEnabled());
  EXPECT_TRUE(w.cmdweekly[8]->isEnabled());
  // Answering No to the first question leaves the grid and files untouched, so the asked slip
  // number is the only effect checked.
  messages.expect(MsgAnswer::No);
  w.cmdweekly_Click(2);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("This will DELETE or RESCHEDULE (if Recurring) Slip No 20260006\nClick Yes to Delete"));
  EXPECT_EQ(Column(w, 0), QStringList({"20260004", "20260005", "20260006"}));

  // Up again chooses the row above; Reschedule shows it.
  QTest::keyClick(w.fgWeekly, Qt::Key_Up);
  w.cmdweekly_Click(8);
  EXPECT_EQ(w.lblDelivery->text(), QStringLiteral("20260005"));
}

// By keys alone: Load Grid, Tab into the grid, an arrow to a delivery,
// Tab on to Remove Delivery and Return: the question names the delivery the
// arrow highlighted, which Tab never moved.
TEST_F(WeeklyTest, TheKeysReachRemoveDeliveryForTheHighlightedDelivery) {
  add("20260004", "6/11/2026");
  add("20260005", "6/12/2026");
  add("20260006", "6/13/2026");
  frmWeekly& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  ASSERT_EQ(QApplication::focusWidget(), w.cmdweekly[1]);
  // Alt+L reaches the load button from the focused button; the wait then runs until the header
  // plus the three slips are listed.
  QTest::keyClick(w.cmdweekly[1], Qt::Key_L, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.fgWeekly->Rows() == 4; }, 1000));
  const auto tabTo = [&](QWidget* control) {
    // The 40-press cap stops the loop if the control is never reached by Tab, so the test fails
    // instead of hanging.
    for (int i = 0; i < 40 && QApplication::focusWidget() != control; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == control;
  };
  ASSERT_TRUE(tabTo(w.fgWeekly));
  w.fgWeekly->setRow(1);
  QTest::keyClick(w.fgWeekly, Qt::Key_Down);
  ASSERT_EQ(w.fgWeekly->Row(), 2);
  ASSERT_TRUE(tabTo(w.cmdweekly[2]));
  // Tabbing out of the grid must not move its current row, or Remove would ask about another slip.
  EXPECT_EQ(w.fgWeekly->Row(), 2);
  messages.expect(MsgAnswer::No);
  QTest::keyClick(w.cmdweekly[2], Qt::Key_Return);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("This will DELETE or RESCHEDULE (if Recurring) Slip No 20260005\nClick Yes to Delete"));
}

// By keys alone: Load Grid, Tab into the grid, perhaps a key to another row
// or Space on it, then Tab to Reschedule and Return: the frame names the
// delivery of the row shown highlighted, in view.
TEST_F(WeeklyTest, RescheduleByKeysTakesTheDeliveryOfTheRowShownHighlighted) {
  add("20260004", "6/11/2026");
  add("20260005", "6/12/2026");
  add("20260006", "6/13/2026");
  const struct Case {
    const char* name;
    std::vector<QKeyCombination> keys;
  } cases[] = {
      {"Tab in", {}},
      {"Tab in, Space", {QKeyCombination(Qt::Key_Space)}},
      {"Tab in, Ctrl+End, Return", {Qt::ControlModifier | Qt::Key_End, QKeyCombination(Qt::Key_Return)}},
  };
  // Each case opens a fresh window, presses its keys in the grid and checks that exactly one row
  // is highlighted, is in view, and is the one Reschedule names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmWeekly& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.cmdweekly[1]);
    QTest::keyClick(w.cmdweekly[1], Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.fgWeekly->Rows() == 4; }, 1000));
    ASSERT_TRUE(GridKeys::TabTo(w.fgWeekly));
    GridKeys::Press(c.keys);
    const std::vector<int> lit = GridKeys::HighlightedRows(*w.fgWeekly);
    EXPECT_EQ(lit.size(), 1u) << "rows highlighted";
    // When the count is not exactly one, row 0, the header, is compared, so the check fails
    // without indexing an empty vector.
    const int litRow = lit.size() == 1 ? lit[0] : 0;
    if (litRow) {
      EXPECT_TRUE(GridKeys::RowInView(*w.fgWeekly, litRow));
    }
    ASSERT_TRUE(GridKeys::TabTo(w.cmdweekly[8]));
    QTest::keyClick(w.cmdweekly[8], Qt::Key_Return);
    EXPECT_FALSE(w.fraReschedule->isHidden());
    EXPECT_EQ(w.lblDelivery->text(), w.fgWeekly->TextMatrix(litRow, 0));
    w.cmdweekly_Click(10);
    // Unloading and processing deletes makes the next case build a new window, so no highlight
    // carries over.
    Forms::Unload(w);
    ProcessDeletes();
  }
}

TEST_F(WeeklyTest, RemoveActsOnTheSlipOfTheRowAndAsksTwice) {
  add("3", "6/15/2026", "08:00am");
  // Slip 7 sorts first by date even though slip 3 was written first, so the removed slip must come
  // from the row, not from the order of the slip table.
  add("7", "6/11/2026", "08:00am");  // first in the grid, second in the table
  add("12", "6/11/2026", "09:00am", "Van A", "True", "0000001");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ASSERT_EQ(Column(w, 0), QStringList({"7", "12", "3"}));

  // No to either question: nothing changes, Remove is disabled.
  for (int declined = 0; declined < 2; ++declined) {
    ClickCell(w, 1, 0);
    // On the second pass the first question gets Yes and the second No, so three prompts are
    // recorded in all: one, then two.
    if (declined == 1) messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::No);
    w.cmdweekly_Click(2);
    EXPECT_FALSE(w.cmdweekly[2]->isEnabled());
    EXPECT_TRUE(exists(fileName("7")));
    EXPECT_EQ(Column(w, 0), QStringList({"7", "12", "3"}));
  }
  ASSERT_EQ(messages.prompts.size(), 3u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("This will DELETE or RESCHEDULE (if Recurring) Slip No 7\nClick Yes to Delete"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Confirm Delete"));
  EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(messages.prompts[2].text, QStringLiteral("Are you sure?"));
  EXPECT_EQ(messages.prompts[2].title, QStringLiteral("Confirm Delete"));

  // A one-time slip goes with its items file, even with ckDelete unticked.
  LiveSettings().ckDelete = 0;
  ClickCell(w, 1, 0);
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  w.cmdweekly_Click(2);
  EXPECT_FALSE(exists(fileName("7")));
  EXPECT_FALSE(exists(itemsName("7")));
  EXPECT_TRUE(exists(fileName("3")));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Delivery Slip 7 scheduled for 6/11/2026 has been Deleted"));
  EXPECT_EQ(Column(w, 0), QStringList({"12", "3"}));
  // The slip table drops it as well: FindDelivery returns -1 and two slips remain.
  EXPECT_EQ(DeliverySlipRoutines::FindDelivery(QStringLiteral("7")), -1);
  EXPECT_EQ(DeliverySlipRoutines::ScheduledCount(), 2);
}

// A delivery that a change waiting for the next start names is neither
// removed nor rescheduled from the view: nothing is asked, the operator is
// told it waits, and the next start finishes the change with the delivery and
// its items whole.
TEST_F(WeeklyTest, ADeliveryAChangeWaitsForIsNeitherRemovedNorRescheduled) {
  add("7", "6/11/2026");
  add("12", "6/12/2026", "09:00am", "Van A", "True", "0000001");
  const std::map<QString, QByteArray> moved = {
      {"7", WeeklyDeliveryFile("7", "6/18/2026", "08:00am", "Van A")},
      {"12", WeeklyDeliveryFile("12", "6/19/2026", "09:00am", "Van A", "True", "0000001")}};
  // Leaves replacements of both slip files waiting for the next start, so both slips count as
  // taken by a change that is not finished.
  LeaveChangeForNextStart(QStringLiteral("/OmbrelDelivery/Deliveries"),
                          {{"7.txt", moved.at("7")}, {"12.txt", moved.at("12")}});
  const QByteArray before7 = readFile(fileName("7")), before12 = readFile(fileName("12"));
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ASSERT_EQ(Column(w, 0), QStringList({"7", "12"}));

  struct Case {
    int row;
    bool reschedule;  // Save Delivery in the reschedule frame; otherwise Remove
    const char* slip;
  };
  // Removing slip 7, removing slip 12, then saving a new date for slip 12 must each show only the
  // one notice and write nothing.
  for (const Case& c : {Case{1, false, "7"}, Case{2, false, "12"}, Case{2, true, "12"}}) {
    SCOPED_TRACE(c.reschedule ? "reschedule" : "remove");
    messages.prompts.clear();
    messages.expect(MsgAnswer::Ok);
    ClickCell(w, c.row, 0);
    if (c.reschedule) {
      w.cmdweekly_Click(8);
      w.dtReschedule->setValue(QDate(2026, 6, 26));
      w.cmdweekly_Click(9);
    } else {
      w.cmdweekly_Click(2);
    }
    EXPECT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts.back().text,
              QStringLiteral("Delivery Slip %1 is waiting for a change to be finished at the next start of the "
                             "program. Until then it cannot be posted, replaced, rescheduled or deleted.")
                  .arg(c.slip));
    EXPECT_EQ(readFile(fileName("7")), before7);
    EXPECT_EQ(readFile(fileName("12")), before12);
    EXPECT_TRUE(exists(itemsName("7")));
    EXPECT_TRUE(exists(itemsName("12")));
    EXPECT_EQ(Column(w, 0), QStringList({"7", "12"}));
  }

  // Runs what the next start does; afterwards each slip file holds its moved contents and its
  // items file is still there.
  BasicDiskRoutines::FinishInterruptedReplacement();
  for (const auto& [slip, bytes] : moved) {
    EXPECT_EQ(readFile(fileName(slip)), bytes) << slip.toStdString();
    EXPECT_EQ(readFile(itemsName(slip)), slip.toLatin1() + "\r\n0\r\n\"$0.00\"\r\n") << slip.toStdString();
  }
}

// Return answers either question with its default button, No: nothing goes.
TEST_F(WeeklyTest, ReturnOnEitherRemoveQuestionKeepsTheDelivery) {
  add("7", "6/11/2026");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  for (int returnAt = 0; returnAt < 2; ++returnAt) {
    SCOPED_TRACE(returnAt);
    messages.prompts.clear();
    ClickCell(w, 1, 0);
    if (returnAt == 1) messages.expect(MsgAnswer::Yes);
    // Return presses each question's default button, No, so on either pass nothing is removed.
    messages.expectReturn();
    w.cmdweekly_Click(2);
    ASSERT_EQ(messages.prompts.size(), static_cast<size_t>(returnAt + 1));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Confirm Delete"));
    EXPECT_TRUE(exists(fileName("7")));
    EXPECT_TRUE(exists(itemsName("7")));
    EXPECT_EQ(Column(w, 0), QStringList({"7"}));
  }
}

TEST_F(WeeklyTest, ARecurringSlipKeptIsMovedOnAndItsRowTakesItsNewPlace) {
  // A recurring slip kept on removal is moved on rather than deleted: this weekly one moves from
  // today, 6/10, to 6/17.
  add("1", "6/10/2026", "08:00am", "Van A", "True", "0000001");  // weekly, dated today
  add("2", "6/12/2026", "08:00am");
  add("3", "6/20/2026", "08:00am");
  const QByteArray before = readFile(fileName("1"));
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ASSERT_EQ(Column(w, 0), QStringList({"1", "2", "3"}));
  ClickCell(w, 1, 0);
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);
  // The third question offers to delete the recurring slip; No keeps it and reschedules it
  // instead.
  messages.expect(MsgAnswer::No);  // keep the recurring slip
  messages.expect(MsgAnswer::Ok);
  w.cmdweekly_Click(2);
  EXPECT_EQ(messages.prompts[2].text, QStringLiteral("Would you like to DELETE the Recurring Slip?"));
  EXPECT_EQ(messages.prompts[3].text, QStringLiteral("The Recurring Delivery Slip has been Rescheduled"));
  EXPECT_EQ(lines("1")[1], QStringLiteral("6/17/2026"));
  QByteArray expected = before;
  // Only the date text changes; every other byte of the file must stay the same.
  expected.replace("6/10/2026", "6/17/2026");
  EXPECT_EQ(readFile(fileName("1")), expected);
  // The row is re-sorted in place, so slip 1 moves behind slip 2 (6/12) rather than being
  // reloaded.
  EXPECT_EQ(Column(w, 0), QStringList({"2", "1", "3"}));
  EXPECT_EQ(w.fgWeekly->TextMatrix(2, 3), QStringLiteral("6/17/2026"));
  EXPECT_EQ(DeliverySlipRoutines::Scheduled()[0].Date, QStringLiteral("6/17/2026"));

  // Moved out of the listed range: its row leaves the grid.
  LiveSettings().ckOnDay = 0;
  w.cmdweekly_Click(1);  // today only
  add("4", "6/10/2026", "09:00am", "Van A", "True", "0000004");
  // Slip 4 is written after the window loaded its deliveries, so the table is reloaded before Load
  // Grid can list it.
  DeliverySlipRoutines::LoadDeliveries(false);
  w.cmdweekly_Click(3);
  ASSERT_EQ(Column(w, 0), QStringList({"4"}));
  ClickCell(w, 1, 0);
  for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Ok}) messages.expect(a);
  w.cmdweekly_Click(2);
  // Slip 4 moves three months on, out of the today-only range, so its row leaves and the grid
  // drops back to its single blank row.
  EXPECT_EQ(lines("4")[1], QStringLiteral("9/10/2026"));
  EXPECT_EQ(w.fgWeekly->Rows(), 2);
  EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QString());
}

// Today is Monday 4/20 and the slip is dated Friday 4/24. The next ticked day after its date is
// Monday 4/27, not Wednesday 4/22 after today.
TEST_F(WeeklyTest, AWeekdayMaskRemovedEarlyMovesToItsNextTickedDayAfterItsDate) {
  Clock::SetToday(QDate(2026, 4, 20));                                 // a Monday
  add("5", "4/24/2026", "08:00am", "Van A", "True", "0101010");  // Mon, Wed, Fri; dated Friday
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Ok}) messages.expect(a);
  w.cmdweekly_Click(2);
  EXPECT_EQ(lines("5")[1], QStringLiteral("4/27/2026"));
  EXPECT_EQ(Column(w, 3), QStringList({"4/27/2026"}));
}

TEST_F(WeeklyTest, SaveDeliveryReplacesTheDateTimeAndVehicleAndKeepsEveryOtherByte) {
  add("1", "6/12/2026", "08:00am", "Van A", "True", "0000001");
  add("2", "6/15/2026", "09:00am", "Van B");
  const QByteArray before = readFile(fileName("1"));
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  EXPECT_FALSE(w.fraReschedule->isHidden());
  EXPECT_EQ(w.lblDelivery->text(), QStringLiteral("1"));
  EXPECT_EQ(w.lblAccount->text(), QStringLiteral("A100"));
  EXPECT_EQ(w.lblAccountName->text(), QStringLiteral("Harbour Bakery"));
  EXPECT_EQ(w.lblVehicle->text(), QStringLiteral("Van A"));
  EXPECT_EQ(w.dtReschedule->Value(), QDate(2026, 6, 12));
  EXPECT_EQ(w.lstTime->currentText(), QStringLiteral("08:00am"));
  // The frame opens with the slip's own date, time and vehicle already selected, so Save with no
  // change writes the same values.
  EXPECT_EQ(w.lstRescheduleVehicles->currentText(), QStringLiteral("Van A"));

  // A click on another row does not change the delivery the frame moves.
  ClickCell(w, 2, 0);
  w.dtReschedule->setValue(QDate(2026, 6, 19));
  w.lstTime->setCurrentIndex(w.lstTime->findText(QStringLiteral("02:30pm")));
  w.lstRescheduleVehicles->setCurrentIndex(w.lstRescheduleVehicles->findText(QStringLiteral("Van B")));
  w.cmdweekly_Click(9);
  EXPECT_TRUE(messages.prompts.empty());
  QStringList expected = QString::fromLatin1(before).split(QStringLiteral("\r\n"));
  expected[1] = QStringLiteral("6/19/2026");
  expected[2] = QStringLiteral("02:30pm");
  expected[5] = QStringLiteral("Van B");
  EXPECT_EQ(readFile(fileName("1")), expected.join(QStringLiteral("\r\n")).toLatin1());
  EXPECT_TRUE(w.fraReschedule->isHidden());
  EXPECT_FALSE(w.cmdweekly[8]->isEnabled());
  // Saving hides the frame, disables Reschedule and empties the grid but keeps the chosen range.
  EXPECT_EQ(w.DTEnding->Value(), QDate(2026, 7, 10));
  EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QString());
  EXPECT_EQ(DeliverySlipRoutines::Scheduled()[0].Time, QStringLiteral("02:30pm"));
}

// A delivery is rescheduled only once its file and the holiday list could be
// looked at: a look that fails leaves its file byte for byte, never moves it
// onto a holiday it could not see, and names what cannot be read.
TEST_F(WeeklyTest, ARescheduleThatCannotLookAtItsFileOrTheHolidaysWritesNothing) {
  // Each case makes one status check fail, first on the holiday list and then on the slip file,
  // and expects the file unchanged and a message naming what could not be read.
  const std::pair<const char*, const char*> cases[] = {{"/Holidays.txt", "Holidays.txt cannot be read now"},
                                                       {"/Deliveries/1.txt", "Delivery Slip 1 cannot be read now"}};
  for (const auto& [failing, told] : cases) {
    SCOPED_TRACE(failing);
    // A clean start for each case, so the fault is hit by a new window and not one left from the
    // previous case.
    Forms::UnloadAll();
    ProcessDeletes();
    add("1", "6/12/2026", "08:00am", "Van A");
    writeFile("/Holidays.txt", "#2026-06-19#\r\n");
    const QByteArray before = readFile(fileName("1"));
    frmWeekly& w = open();
    w.cmdweekly_Click(6);
    ClickCell(w, 1, 0);
    w.cmdweekly_Click(8);
    w.dtReschedule->setValue(QDate(2026, 6, 19));
    messages.prompts.clear();
    // Prompts here are not scripted one by one, since the fault decides which messages appear.
    messages.allowUnscripted(true);
    FileFaults::FailStatusCheck(QLatin1String(failing));
    w.cmdweekly_Click(9);
    // Exactly one check failed, so the message shown comes from that fault and not from a second
    // read.
    EXPECT_EQ(FileFaults::FailedChecks(), 1);
    FileFaults::Off();
    messages.allowUnscripted(false);
    EXPECT_EQ(readFile(fileName("1")), before);
    ASSERT_FALSE(messages.prompts.empty());
    EXPECT_TRUE(messages.prompts.back().text.startsWith(QLatin1String(told))) << messages.prompts.back().text.toStdString();
  }
}

TEST_F(WeeklyTest, SaveOntoAnotherSlipsSlotAsksFirst) {
  add("1", "6/12/2026", "08:00am", "Van A");
  add("2", "6/19/2026", "02:30pm", "Van B");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  // Its own slot, unchanged: no question.
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  // Saving a slip onto its own unchanged slot asks no question and closes the frame.
  w.cmdweekly_Click(9);
  EXPECT_TRUE(messages.prompts.empty());
  EXPECT_TRUE(w.fraReschedule->isHidden());
  // Reloading the grid clears the choice left by the first save, so reschedule() clicks the row
  // again.
  w.cmdweekly_Click(6);
  const auto reschedule = [&] {
    ClickCell(w, 1, 0);
    w.cmdweekly_Click(8);
    w.dtReschedule->setValue(QDate(2026, 6, 19));
    w.lstTime->setCurrentIndex(w.lstTime->findText(QStringLiteral("02:30pm")));
    w.lstRescheduleVehicles->setCurrentIndex(w.lstRescheduleVehicles->findText(QStringLiteral("Van B")));
  };
  reschedule();
  const QByteArray before = readFile(fileName("1"));
  messages.expect(MsgAnswer::No);
  // Slip 2 already holds 6/19 02:30pm Van B. No keeps slip 1's file as it was and leaves the frame
  // open for another try.
  w.cmdweekly_Click(9);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delivery Slip 2 is already scheduled for this Date, Time and "
                                                     "Vehicle\nClick Yes to Reschedule anyway"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Confirm Reschedule"));
  EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(readFile(fileName("1")), before);
  EXPECT_FALSE(w.fraReschedule->isHidden());

  messages.expect(MsgAnswer::Yes);
  w.cmdweekly_Click(9);
  EXPECT_EQ(lines("1")[1], QStringLiteral("6/19/2026"));
  EXPECT_EQ(lines("1")[2], QStringLiteral("02:30pm"));
  EXPECT_TRUE(w.fraReschedule->isHidden());
}

// When the slip's time or vehicle is not in the lists, both lists show no selection (index -1),
// and Save keeps the old time and vehicle text.
TEST_F(WeeklyTest, ATimeOrVehicleTheListsCannotShowIsKept) {
  add("1", "6/12/2026", "12:00pm", "Old Truck");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  EXPECT_EQ(w.lstTime->currentIndex(), -1);
  EXPECT_EQ(w.lstRescheduleVehicles->currentIndex(), -1);
  w.dtReschedule->setValue(QDate(2026, 6, 15));
  w.cmdweekly_Click(9);
  const QStringList l = lines("1");
  EXPECT_EQ(l[1], QStringLiteral("6/15/2026"));
  EXPECT_EQ(l[2], QStringLiteral("12:00pm"));
  EXPECT_EQ(l[5], QStringLiteral("Old Truck"));
}

// The picked date is moved off holidays one day at a time and off weekends, each holiday being
// reported. Only after that is the slot checked against other slips, and the stored date is named
// only when it differs from the pick.
TEST_F(WeeklyTest, ThePickedDateIsKeptOffHolidaysAndDaysOffBeforeTheDoubleBookingQuestion) {
  const QString holiday = QStringLiteral(" is  a Scheduled Holiday\nA day will be added, then re-checked");
  const QString clash = QStringLiteral("Delivery Slip 2 is already scheduled for this Date, Time and Vehicle\n"
                                       "Click Yes to Reschedule anyway");
  // A date moved on is named once it is stored.
  const auto stored = [](const char* date) { return QStringLiteral("Delivery Slip 1 has been Rescheduled for ") + date; };
  struct Case {
    const char* what;
    QByteArray holidays;
    QDate picked;
    QDate stored;
    QStringList prompts;
  } cases[] = {
      {"a work day", "", QDate(2026, 6, 17), QDate(2026, 6, 17), {}},
      {"a holiday Friday, then the weekend", "#2026-06-12#\r\n", QDate(2026, 6, 12), QDate(2026, 6, 15),
       {QStringLiteral("6/12/2026") + holiday, stored("6/15/2026")}},
      {"a Saturday", "", QDate(2026, 6, 13), QDate(2026, 6, 15), {stored("6/15/2026")}},
      {"two holidays in a row", "#2026-06-17#\r\n#2026-06-16#\r\n", QDate(2026, 6, 16), QDate(2026, 6, 18),
       {QStringLiteral("6/16/2026") + holiday, QStringLiteral("6/17/2026") + holiday, stored("6/18/2026")}},
      {"moved onto another slip's slot", "#2026-06-19#\r\n", QDate(2026, 6, 19), QDate(2026, 6, 22),
       {QStringLiteral("6/19/2026") + holiday, clash, stored("6/22/2026")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    add("1", "6/11/2026", "08:00am", "Van A");
    add("2", "6/22/2026", "08:00am", "Van A");
    writeFile("/Holidays.txt", c.holidays);
    messages.prompts.clear();
    frmWeekly& w = open();
    w.cmdweekly_Click(6);
    ClickCell(w, 1, 0);
    w.cmdweekly_Click(8);
    ASSERT_EQ(w.lblDelivery->text(), QStringLiteral("1"));
    w.dtReschedule->setValue(c.picked);
    // The clash question is answered Yes and every notice Ok, so each case runs through to a
    // stored date.
    for (const QString& text : c.prompts) messages.expect(text == clash ? MsgAnswer::Yes : MsgAnswer::Ok);
    w.cmdweekly_Click(9);
    QStringList shown;
    for (const MessagePrompt& p : messages.prompts) shown << p.text;
    EXPECT_EQ(shown, c.prompts);
    // The stored date is compared in the short-date format used to write it, so the check follows
    // that format.
    EXPECT_EQ(lines("1")[1], RegionalText::FormatShortDate(c.stored));
    EXPECT_TRUE(w.fraReschedule->isHidden());
    Forms::HideForm(w);
  }
}

// The frame stays open on slip 1 while Remove deletes it; Save then reports that the slip is gone,
// writes no file back, closes the frame and empties the grid.
TEST_F(WeeklyTest, SaveAfterTheSlipWasRemovedSaysItNoLongerExists) {
  add("1", "6/12/2026", "08:00am");
  add("2", "6/13/2026", "08:00am");
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  // Removed while the frame stays open.
  for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Ok}) messages.expect(a);
  w.cmdweekly_Click(2);
  ASSERT_FALSE(exists(fileName("1")));
  messages.expect(MsgAnswer::Ok);
  w.cmdweekly_Click(9);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Delivery Slip 1 no longer exists"));
  EXPECT_FALSE(exists(fileName("1")));
  EXPECT_TRUE(w.fraReschedule->isHidden());
  EXPECT_EQ(w.fgWeekly->TextMatrix(1, 0), QString());
  EXPECT_EQ(DeliverySlipRoutines::ScheduledCount(), 1);
}

// A new date that cannot be written leaves the delivery as it was and says
// so: its file is not damaged, it could not be written.
TEST_F(WeeklyTest, ASaveDeliveryThatCannotBeWrittenSaysSo) {
  add("7", "6/11/2026");
  const QByteArray before = readFile(fileName("7"));
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  w.dtReschedule->setValue(QDate(2026, 6, 26));
  messages.expect(MsgAnswer::Ok);
  // Failing the first file operation makes the write of the new date fail; the slip file stays as
  // it was and the row stays listed.
  FileFaults::FailOperation(1);
  w.cmdweekly_Click(9);
  EXPECT_TRUE(FileFaults::Tripped());
  FileFaults::Off();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("Delivery Slip 7 could not be rescheduled: its file could not be written. It keeps its date."));
  EXPECT_EQ(readFile(fileName("7")), before);
  EXPECT_EQ(Column(w, 0), QStringList{"7"});
}

// Remove takes the delivery file first: a removal that fails at any step
// never leaves the delivery listed without its items, and it is said to be
// deleted only once its file is gone. An items file left behind is no
// delivery, and a slip stored later under the number replaces it with its own.
TEST_F(WeeklyTest, ARemovalThatFailsNeverLeavesADeliveryWithoutItsItems) {
  // Fails the k-th file operation of a removal for k = 1, 2 and so on, until a run trips no fault,
  // so every step of the removal is made to fail once.
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    // Hiding the window lets open() run activation again and rescan the folder rewritten by add().
    if (Forms::IsLoaded<frmWeekly>()) Forms::HideForm(Forms::Get<frmWeekly>());
    // Removes any items file left by a failed earlier pass, so add() starts each pass from the
    // same two files.
    QFile::remove(path(itemsName("7")));
    add("7", "6/11/2026");
    frmWeekly& w = open();
    w.cmdweekly_Click(6);
    ClickCell(w, 1, 0);
    messages.prompts.clear();
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Ok}) messages.expect(a);
    FileFaults::FailOperation(k);
    w.cmdweekly_Click(2);
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    ASSERT_EQ(messages.prompts.size(), 3u);
    // Either the slip file stands with its items and the grid and prompt say it was not deleted,
    // or it is gone and it is reported deleted; no third outcome is accepted.
    if (exists(fileName("7"))) {
      EXPECT_TRUE(exists(itemsName("7")));
      EXPECT_EQ(messages.prompts[2].text, QStringLiteral("Delivery Slip 7 could not be deleted."));
      EXPECT_EQ(Column(w, 0), QStringList{"7"});
    } else {
      EXPECT_EQ(messages.prompts[2].text, QStringLiteral("Delivery Slip 7 scheduled for 6/11/2026 has been Deleted"));
      EXPECT_EQ(Column(w, 0), QStringList{""});
      EXPECT_EQ(DeliverySlipRoutines::ScheduledCount(), 0);
    }
    // A run that tripped no fault was a full removal, so every failing step has been covered.
    if (!tripped) break;
  }
  // An items file the removal could not take away is replaced by the next
  // slip of that number, with its own items.
  QFile::remove(path(fileName("7")));
  // An items file left behind with no slip file, as a failed removal can leave.
  writeFile(itemsName("7"), "7\r\n0\r\n\"$0.00\"\r\n");
  DeliveryEntry::DeliverySlip slip;
  slip.SlipNo = QStringLiteral("7");
  slip.Date = QDate(2026, 6, 12);
  ASSERT_EQ(DeliveryEntry::StoreDeliveryFiles(slip, {{"1", "Sand", "$2.00", "$2.00"}}, QStringLiteral("$2.00")),
            BasicDiskRoutines::ChangeOutcome::Done);
  // Storing slip 7 replaces the leftover items file with its own one item, Sand, and its total.
  EXPECT_EQ(readFile(itemsName("7")), QByteArray("7\r\n1\r\n1\r\nSand\r\n$2.00\r\n$2.00\r\n\"$2.00\"\r\n"));
}

TEST_F(WeeklyTest, ExitWithoutSavingWritesNothing) {
  add("1", "6/12/2026", "08:00am");
  const QByteArray before = readFile(fileName("1"));
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  ClickCell(w, 1, 0);
  w.cmdweekly_Click(8);
  w.dtReschedule->setValue(QDate(2026, 6, 30));
  // Button 10 closes the frame and drops the picked date without writing.
  w.cmdweekly_Click(10);
  EXPECT_TRUE(w.fraReschedule->isHidden());
  EXPECT_FALSE(w.cmdweekly[8]->isEnabled());
  EXPECT_EQ(readFile(fileName("1")), before);
}

TEST_F(WeeklyTest, AnEndingDateBeforeTodayIsResetAsTheSwitchesSay) {
  frmWeekly& w = open();
  // Tries all four settings of the alarm and prompt switches: a beep only when alarms are on and
  // an Ok message only when prompts are on. Each time the end date is reset to today.
  for (bool alarms : {false, true}) {
    for (bool prompts : {false, true}) {
      M::AlarmsOn = alarms;
      M::PromptsOn = prompts;
      messages.prompts.clear();
      messages.beeps = 0;
      if (prompts) messages.expect(MsgAnswer::Ok);
      w.DTEnding->setFocus();
      // An end date before today is typed and confirmed with Return, as the operator would enter
      // it.
      w.DTEnding->setDate(QDate(2026, 6, 1));
      QTest::keyClick(w.DTEnding, Qt::Key_Return);
      EXPECT_EQ(w.DTEnding->Value(), kToday) << alarms << prompts;
      EXPECT_EQ(messages.beeps, alarms ? 1 : 0);
      ASSERT_EQ(messages.prompts.size(), prompts ? 1u : 0u);
      if (prompts) {
        EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Your Date Selection was Invalid"));
        EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Invalid Date"));
      }
    }
  }
  // A later date is taken as it is.
  w.DTEnding->setDate(QDate(2026, 8, 1));
  QTest::keyClick(w.DTEnding, Qt::Key_Return);
  EXPECT_EQ(w.DTEnding->Value(), QDate(2026, 8, 1));
}

TEST_F(WeeklyTest, TheVehicleWindowFillsBothVehicleListsInFileOrder) {
  frmWeekly& w = Forms::Get<frmWeekly>();
  // Two fixed-width records padded with spaces, with "Van C" written before "Van A", so file order
  // differs from sorted order.
  writeFile("/Vehicles.txt", QByteArray("Van C").leftJustified(137, ' ') + QByteArray("Van A").leftJustified(137, ' '));
  // Loading the vehicle window fills both of frmWeekly's vehicle lists, which are checked right
  // after without showing either window.
  Forms::Get<frmVehicle>();
  const QStringList expected = {QStringLiteral("Van C"), QStringLiteral("Van A")};
  QStringList filter, reschedule;
  for (int i = 0; i < w.lstVehicles->count(); ++i) filter << w.lstVehicles->item(i)->text();
  for (int i = 0; i < w.lstRescheduleVehicles->count(); ++i) reschedule << w.lstRescheduleVehicles->itemText(i);
  EXPECT_EQ(filter, expected);
  EXPECT_EQ(reschedule, expected);
}

}  // namespace
