/*
 * Exercises the delivery creation window through its click handlers, keys and prompts, with today
 * fixed to Wednesday 6/10/2026 and a five-day week. The base fixture writes two priced items, one
 * non-priced item, three vehicles and a customer handover, then opens the window.
 * DeliveryStoreTest builds a two-line slip and compares the stored delivery and items files byte
 * for byte with Golden and GoldenItems. DeliveryTemplateTest saves, loads and deletes line
 * templates. Answers are queued with messages.expect before each action and the texts read back
 * after it, while FileFaults makes Store fail at chosen steps to check that no slip is half
 * written and no number is given twice.
 */
#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/files/RecordCodec.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/KeyFilter.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliveryTemplates.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/frmDelivery.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/support/GridKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace M = OmbrelDeliveryMasterModule;

namespace {

// Shown when the slip reaches its hundredth line, whether by posting or by loading a template.
const QString kFull = QStringLiteral("The Slip is full");

// Today is Wednesday 10 June 2026, the work week Monday to Friday.
class DeliveryWindowTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    // The date is fixed before the folders and the window, so every activation proposes 6/10/2026
    // and the tests can expect 20260001 as the first slip number.
    Clock::SetToday(QDate(2026, 6, 10));
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
    M::WorkDays = 5;
    M::AlarmsOn = true;
    // Items and vehicles exist, so the main menu shows without sending the operator on.
    writeFile("/CustomerData.txt", QByteArray(328, ' '));
    InventoriedItemRecord gravel, salt;
    gravel.Description = QStringLiteral("Gravel");
    gravel.SellPrice = Money::FromCents(1250);
    salt.Description = QStringLiteral("Salt");
    salt.SellPrice = Money::FromCents(35);
    // Gravel at $12.50 is item row 0 and Salt at $0.35 is row 1; the amounts expected below are
    // reckoned from these prices.
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(1, gravel), ItemFiles::ItemSave::Saved);
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(2, salt), ItemFiles::ItemSave::Saved);
    NonInventoriedItemRecord pallet;
    pallet.Description = QStringLiteral("Pallet");
    ASSERT_EQ(ItemFiles::WriteNonInventoriedRecord(1, pallet), ItemFiles::ItemSave::Saved);
    // Truck holds 10 Gallons, Open has the capacity "abc" that VehicleCapacity reads as zero, and
    // Van is flagged true; the list shows them sorted, so Open is row 0.
    ASSERT_TRUE(VehicleFiles::WriteVehicles(
        {{QStringLiteral("Truck"), QStringLiteral("10"), false, QStringLiteral("Gallons"), QStringLiteral("Oil")},
         {QStringLiteral("Open"), QStringLiteral("abc"), false, QStringLiteral("lbs"), QStringLiteral("Sand")},
         {QStringLiteral("Van"), QStringLiteral("5"), true, QStringLiteral("lbs"), QStringLiteral("N/A")}}));
    // The time list as the start-up fills it.
    w().lstTime->addItems(ProgramUniqueRoutines::DeliveryTimeTexts());
    w().lstTime->setCurrentRow(ProgramUniqueRoutines::kDefaultTimeIndex);
    // The vehicle window hands out the names in file order.
    HandOutVehicleList({QStringLiteral("Truck"), QStringLiteral("Open"), QStringLiteral("Van")});
    // The handover fills both the sold-to labels and the deliver-to boxes, which is why Golden
    // writes the same block twice.
    customer.AcctNo = QStringLiteral("A1");
    customer.Customer = QStringLiteral("Ann Lee");
    customer.Street = QStringLiteral("1 Elm St");
    customer.Address2 = QStringLiteral("Apt 2");
    customer.Address3 = QStringLiteral("Peoria");
    customer.State = QStringLiteral("IL");
    customer.Address4 = QStringLiteral("61602");
    open();
  }

  frmDelivery& w() { return Forms::Get<frmDelivery>(); }
  // TakeCustomer comes before ShowForm because the activation copies the handover into the window;
  // an empty handover therefore shows up as empty names.
  void open() {
    frmDelivery::TakeCustomer(customer);
    Forms::ShowForm(w());
  }
  // Hiding the window first makes ShowForm run a fresh activation, which empties the slip and
  // refills the lists.
  void reopen() {
    Forms::HideForm(w());
    open();
  }
  void vehicle(const QString& name) {
    w().lstVehicles->setCurrentItem(w().lstVehicles->findItems(name, Qt::MatchExactly).value(0));
  }
  // Clicking the item takes its price before the units are posted.
  void item(int row) {
    w().lstItems->setCurrentRow(row);
    w().lstItems_Click();
  }
  // cmdPost_Click(1) posts a priced item line; cmdPost_Click(0) posts a non-priced line.
  void post(const QString& units, int itemRow = 0) {
    item(itemRow);
    w().txtUnits->setText(units);
    w().cmdPost_Click(1);
  }
  // Recurring with frequency row 7 opens the day frame. ckMulti runs from 1 to 7, Sunday to
  // Saturday, and each tick sets its position in the seven-character DeliveryFrequency, so Monday
  // and Thursday give "0100100".
  void multipleDays(std::initializer_list<int> days) {
    w().optRecurring_Click(0);
    w().lstFrequency->setCurrentRow(7);
    for (int d : days) w().ckMulti[d]->setChecked(true);
  }
  QString cell(int row, int col) { return w().fgDelivery->TextMatrix(row, col); }
  QStringList texts() {
    QStringList t;
    for (const MessagePrompt& p : messages.prompts) t << p.text;
    return t;
  }
  // The counter file holds the number the next activation proposes, followed by CRLF.
  QByteArray counter() { return readFile("/ODDeliveryNo.txt"); }

  CustomerHandover customer;
};

TEST_F(DeliveryWindowTest, ActivationStartsANewSlipForTheCustomer) {
  frmDelivery& d = w();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Delivery Creation"));
  EXPECT_EQ(d.txtDeliveryNo->text(), QStringLiteral("20260001"));
  EXPECT_EQ(d.DTShip->Value(), QDate(2026, 6, 10));
  EXPECT_EQ(d.lstVehicles->item(0)->text(), QStringLiteral("Open"));  // sorted, first selected
  EXPECT_EQ(d.lstVehicles->currentRow(), 0);
  EXPECT_EQ(d.lblCustomer[0]->text(), QStringLiteral("Ann Lee"));
  EXPECT_EQ(d.lblCustomer[11]->text(), QStringLiteral("61602"));
  EXPECT_EQ(d.txtShipto[4]->text(), QStringLiteral("IL"));
  EXPECT_TRUE(d.txtShipto[6]->text().isEmpty());
  EXPECT_FALSE(d.fraSetup->isHidden());
  EXPECT_TRUE(d.fraItems->isHidden());
  EXPECT_TRUE(d.fraTemplates->isHidden());  // no template yet
  EXPECT_EQ(d.txtTotal->text(), QStringLiteral("$0.00"));
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(DeliveryWindowTest, SameAsSoldToRestoresTheBlockAndLeavesTheAttentionLine) {
  frmDelivery& d = w();
  d.txtShipto[1]->setText(QStringLiteral("Elsewhere"));
  d.txtShipto[6]->setText(QStringLiteral("Bob"));
  // Index 0 copies the sold-to block back into boxes 0 to 5 and index 1 clears them; box 6, the
  // attention line, is kept either way.
  d.cmdShipToAddress_Click(0);
  EXPECT_EQ(d.txtShipto[1]->text(), QStringLiteral("1 Elm St"));
  EXPECT_EQ(d.txtShipto[6]->text(), QStringLiteral("Bob"));
  d.cmdShipToAddress_Click(1);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(d.txtShipto[i]->text().isEmpty());
  EXPECT_EQ(d.txtShipto[6]->text(), QStringLiteral("Bob"));
}

// Both cases tick Monday and Thursday, and the first delivery lands on Monday 6/15. A holiday on
// 6/15 moves it to Tuesday 6/16 with one message, and each Close/Accept beeps once.
TEST_F(DeliveryWindowTest, CloseAcceptMovesToTheFirstTickedDayPastHolidays) {
  struct Case {
    std::initializer_list<int> days;
    QByteArray holidays;
    QDate date;
    int beeps;
    int holidayMessages;
  } cases[] = {
      {{2, 5}, "", QDate(2026, 6, 15), 1, 0},
      {{2, 5}, "#2026-06-15#\r\n", QDate(2026, 6, 16), 1, 1},
  };
  for (const Case& c : cases) {
    // Holidays are written as #yyyy-mm-dd# lines; reopening clears the previous case's frequency.
    writeFile("/Holidays.txt", c.holidays);
    reopen();
    messages.prompts.clear();
    messages.beeps = 0;
    multipleDays(c.days);
    for (int i = 0; i < c.holidayMessages; ++i) messages.expect(MsgAnswer::Ok);
    // cmdInvoice_Click(3) is Close/Accept: it sets the first date, records the ticked days and
    // hides the day frame.
    w().cmdInvoice_Click(3);
    EXPECT_EQ(w().DTShip->Value(), c.date);
    EXPECT_EQ(messages.beeps, c.beeps);
    EXPECT_EQ(int(messages.prompts.size()), c.holidayMessages);
    EXPECT_EQ(w().DeliveryFrequency, QStringLiteral("0100100"));
    EXPECT_TRUE(w().fraMulti->isHidden());
  }
}

TEST_F(DeliveryWindowTest, SaturdayAloneInASixDayWeekAndNoDayAtAll) {
  // This WorkDays value gives a week in which Saturday (ckMulti[7]) can be ticked and Sunday
  // (ckMulti[1]) cannot.
  M::WorkDays = 61;
  reopen();
  EXPECT_FALSE(w().ckMulti[1]->isEnabled());
  EXPECT_TRUE(w().ckMulti[7]->isEnabled());
  multipleDays({7});
  w().cmdInvoice_Click(3);
  EXPECT_EQ(w().DeliveryFrequency, QStringLiteral("0000001"));
  EXPECT_EQ(w().DTShip->Value(), QDate(2026, 6, 13));

  // Choosing row 1 and then row 7 again with nothing newly ticked leaves no day chosen, so
  // Close/Accept refuses and keeps the frame open.
  w().lstFrequency->setCurrentRow(1);
  multipleDays({});
  messages.expect(MsgAnswer::Ok);
  w().cmdInvoice_Click(3);
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Select at least one Day of the Week")});
  EXPECT_FALSE(w().fraMulti->isHidden());
}

TEST_F(DeliveryWindowTest, WeeklyAfterMultipleWeekDays) {
  multipleDays({2});
  EXPECT_FALSE(w().fraMulti->isHidden());
  // Row 1 hides the day frame and sets the frequency to "0000001".
  w().lstFrequency->setCurrentRow(1);
  EXPECT_TRUE(w().fraMulti->isHidden());
  EXPECT_EQ(w().DeliveryFrequency, QStringLiteral("0000001"));
}

TEST_F(DeliveryWindowTest, EachActivationStartsOneTimeWithTheWorkWeeksDays) {
  w().optRecurring_Click(0);
  // Row 3 sets "0000003". On the next activation the recurring choice, the frequency and the list
  // all revert, and with WorkDays 7 every day box is enabled.
  w().lstFrequency->setCurrentRow(3);
  EXPECT_TRUE(w().Recurring());
  EXPECT_EQ(w().DeliveryFrequency, QStringLiteral("0000003"));
  EXPECT_FALSE(w().ckMulti[1]->isEnabled());
  M::WorkDays = 7;
  reopen();
  EXPECT_TRUE(w().optRecurring[1]->isChecked());
  EXPECT_FALSE(w().Recurring());
  EXPECT_TRUE(w().DeliveryFrequency.isEmpty());
  EXPECT_TRUE(w().lstFrequency->isHidden());
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(w().ckMulti[i]->isEnabled()) << i;
}

TEST_F(DeliveryWindowTest, ContinueWithBothNamesEmptyShowsBothMessages) {
  // An empty handover leaves both the customer and deliver-to names blank; both messages come, in
  // that order, and the window stays on setup.
  customer = CustomerHandover();
  reopen();
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Ok);
  EXPECT_FALSE(w().Continue());
  EXPECT_EQ(texts(), (QStringList{QStringLiteral("Something is Wrong with your Customer Data"),
                                  QStringLiteral("You have not entered Deliver to Data")}));
  EXPECT_FALSE(w().fraSetup->isHidden());
}

TEST_F(DeliveryWindowTest, ContinueTellsTheRecurrenceAndLeadsToTheItems) {
  w().optRecurring_Click(0);
  messages.expect(MsgAnswer::Ok);
  EXPECT_TRUE(w().Continue());
  // A recurring Continue first tells the first date and the frequency, then fills the reference
  // with today and enables saving a template.
  EXPECT_EQ(texts(), QStringList{QStringLiteral(" The 1st Delivery will be made on 6/10/2026\nand will re-occurr Weekly")});
  EXPECT_EQ(w().txtReference->text(), QStringLiteral("Prepared 6/10/2026"));
  EXPECT_TRUE(w().cmdTemplate[2]->isEnabled());
  EXPECT_FALSE(w().fraItems->isHidden());
  EXPECT_TRUE(w().fraSetup->isHidden());
}

// Continue pressed from the keyboard leaves the focus on the item list, where
// the operator goes next, for a one-time delivery as after the recurrence
// message; never on ReDo, which clears the slip.
TEST_F(DeliveryWindowTest, ContinueByKeysPutsTheFocusOnTheItemList) {
  // Key events reach only the active window, so the test waits for it before each round.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  for (const int option : {1, 0}) {
    SCOPED_TRACE(option == 1 ? "one time" : "recurring");
    reopen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    // Option 1 is one time and 0 is recurring; only recurring shows the message, which is answered
    // with Ok.
    w().optRecurring[option]->click();
    if (option == 0) messages.expect(MsgAnswer::Ok);
    w().cmdInvoice[0]->setFocus();
    QTest::keyClick(w().cmdInvoice[0], Qt::Key_Return);
    ASSERT_FALSE(w().fraItems->isHidden());
    // The control of the window that has the keys.
    EXPECT_EQ(w().focusWidget(), w().lstItems);
  }
}

TEST_F(DeliveryWindowTest, UnitsArePostedAsTypedAndPricedExactly) {
  struct Case {
    const char* units;
    const char* amount;  // empty: refused
    const char* message;
  } cases[] = {
      {"1.5", "$18.75", nullptr},
      {"0.5", "", "Enter Units to Deliver"},
      {"2.5", "$31.25", nullptr},
      {"", "", "Enter Units to Deliver"},
      {"32767.5", "", "Enter no more than 32767 Units"},
  };
  vehicle(QStringLiteral("Open"));  // capacity "abc": no limit
  EXPECT_TRUE(w().VehicleCapacity().isZero());
  // Each case starts from an empty slip: 1.5 × $12.50 = $18.75 and 2.5 × $12.50 = $31.25. 0.5 and
  // empty are refused with one message, and 32767.5 with another.
  for (const Case& c : cases) {
    w().ClearInvoice();
    messages.prompts.clear();
    if (c.message) messages.expect(MsgAnswer::Ok);
    post(QLatin1String(c.units));
    if (c.message) {
      EXPECT_EQ(texts(), QStringList{QLatin1String(c.message)}) << c.units;
      EXPECT_EQ(w().LineCount, 0) << c.units;
    } else {
      EXPECT_EQ(w().LineCount, 1) << c.units;
      // Units are kept as typed, not reformatted.
      EXPECT_EQ(cell(1, 0), QLatin1String(c.units));
      EXPECT_EQ(cell(1, 1), QStringLiteral("Gravel"));
      EXPECT_EQ(cell(1, 2), QStringLiteral("$12.50"));
      EXPECT_EQ(cell(1, 3), QLatin1String(c.amount)) << c.units;
      EXPECT_EQ(w().txtTotal->text(), QLatin1String(c.amount));
    }
  }
}

TEST_F(DeliveryWindowTest, TheVehiclesLoadCapacityHoldsUnlessIgnored) {
  vehicle(QStringLiteral("Truck"));
  // The units label names the Truck's measure, and 10 units fit its capacity of 10.
  EXPECT_EQ(w().Label4[2]->text(), QStringLiteral("Enter Gallons"));
  post(QStringLiteral("10"));
  EXPECT_EQ(w().LineCount, 1);
  messages.expect(MsgAnswer::Ok);
  // 10.5 is over the capacity, so it is refused, the units box is reset to "0" and nothing is
  // posted.
  post(QStringLiteral("10.5"));
  EXPECT_EQ(texts(), QStringList{QStringLiteral("10.5 exceeds the load capacity\nof Truck\nEnter a lower delivery amount")});
  EXPECT_EQ(w().txtUnits->text(), QStringLiteral("0"));
  EXPECT_EQ(w().LineCount, 1);
  // With the capacity box ticked, the same 10.5 is posted.
  w().ckCapacity->setChecked(true);
  post(QStringLiteral("10.5"));
  EXPECT_EQ(w().LineCount, 2);
  vehicle(QStringLiteral("Van"));
  EXPECT_EQ(w().Label4[2]->text(), QStringLiteral("Enter Quantity"));
  EXPECT_TRUE(w().VehicleCapacity().isZero());  // ticked when chosen: no capacity loaded
}

TEST_F(DeliveryWindowTest, TheTotalIsTheSumOfTheAmountsAsShown) {
  post(QStringLiteral("1.5"), 1);
  post(QStringLiteral("1.5"), 1);
  // Each line is 1.5 × $0.35 = $0.525, shown as $0.53; the total adds the shown amounts to $1.06,
  // not the exact $1.05.
  EXPECT_EQ(cell(1, 3), QStringLiteral("$0.53"));
  EXPECT_EQ(cell(2, 3), QStringLiteral("$0.53"));
  EXPECT_EQ(w().txtTotal->text(), QStringLiteral("$1.06"));
  EXPECT_EQ(w().Total, *Money::ParsePlain(u"1.06"));
}

TEST_F(DeliveryWindowTest, TheHundredthLineFillsTheSlip) {
  for (int i = 1; i <= 100; ++i) {
    // Only the hundredth post raises kFull, which is answered with Ok.
    if (i == 100) messages.expect(MsgAnswer::Ok);
    post(QStringLiteral("1"));
  }
  EXPECT_EQ(texts(), QStringList{kFull});
  EXPECT_FALSE(w().cmdPost[0]->isEnabled());
  EXPECT_FALSE(w().cmdPost[1]->isEnabled());
  // Posts of either kind are ignored after that, so LineCount stays 100 and no new message
  // appears.
  post(QStringLiteral("1"));
  w().cboNonPricedDescription->setEditText(QStringLiteral("Note"));
  w().txtNonPriced->setText(QStringLiteral("1"));
  w().cmdPost_Click(0);
  EXPECT_EQ(w().LineCount, 100);
  EXPECT_EQ(messages.prompts.size(), 1u);
  // A fresh activation empties the slip and enables posting again.
  reopen();
  EXPECT_TRUE(w().cmdPost[1]->isEnabled());
}

TEST_F(DeliveryWindowTest, NonPricedLinesAreFree) {
  // The non-priced menu sets the quantity box to "0"; a non-priced line is priced at $0.00.
  w().mnuNonInvoiced_Click();
  EXPECT_EQ(w().txtNonPriced->text(), QStringLiteral("0"));
  w().cboNonPricedDescription->setEditText(QStringLiteral("Pallet"));
  w().txtNonPriced->setText(QStringLiteral("7"));
  w().cmdPost_Click(0);
  EXPECT_EQ(cell(1, 1), QStringLiteral("Pallet"));
  EXPECT_EQ(cell(1, 2), QStringLiteral("$0.00"));
  EXPECT_EQ(cell(1, 3), QStringLiteral("$0.00"));
  // An empty description beeps and posts nothing.
  w().cboNonPricedDescription->setEditText(QString());
  w().cmdPost_Click(0);
  EXPECT_EQ(w().LineCount, 1);
  EXPECT_EQ(messages.beeps, 1);
}

TEST_F(DeliveryWindowTest, RetypingUnitsInTheGrid) {
  post(QStringLiteral("2"));
  post(QStringLiteral("1"));
  DataGrid& g = *w().fgDelivery;
  g.setRow(1);
  g.setCol(0);
  // Row 1 holds "2" and a typed digit is appended: 23 × $12.50 = $287.50, for a total of $287.50 +
  // $12.50 = $300.00.
  w().fgDelivery_KeyPress('3');
  EXPECT_EQ(cell(1, 0), QStringLiteral("23"));
  EXPECT_EQ(cell(1, 3), QStringLiteral("$287.50"));
  EXPECT_EQ(w().txtTotal->text(), QStringLiteral("$300.00"));
  g.setRow(2);
  // Row 2 holds "1"; typing ".2" gives "1.2", and a second point beeps and is refused.
  w().fgDelivery_KeyPress('.');
  w().fgDelivery_KeyPress('2');
  messages.beeps = 0;
  w().fgDelivery_KeyPress('.');
  EXPECT_EQ(cell(2, 0), QStringLiteral("1.2"));
  EXPECT_EQ(messages.beeps, 1);
  // Backspace (8) empties the whole cell and zeroes its amount; "4" then gives $50.00 and a total
  // of $287.50 + $50.00 = $337.50.
  w().fgDelivery_KeyPress(8);
  EXPECT_EQ(cell(2, 0), QString());
  EXPECT_EQ(cell(2, 3), QStringLiteral("$0.00"));
  w().fgDelivery_KeyPress('4');
  EXPECT_EQ(cell(2, 0), QStringLiteral("4"));
  EXPECT_EQ(cell(2, 3), QStringLiteral("$50.00"));
  EXPECT_EQ(w().txtTotal->text(), QStringLiteral("$337.50"));
  // Past the lines nothing is typed.
  g.setRow(3);
  w().fgDelivery_KeyPress('5');
  EXPECT_EQ(cell(3, 0), QString());
}

// By keys: Tab into the lines, perhaps an arrow to another line, then a
// digit or Backspace: the units retyped are those of the line shown
// highlighted.
TEST_F(DeliveryWindowTest, TypedUnitsGoToTheLineShownHighlighted) {
  post(QStringLiteral("2"));
  post(QStringLiteral("1"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  ASSERT_TRUE(GridKeys::TabTo(w().fgDelivery));
  const struct Step {
    const char* name;
    std::vector<QKeyCombination> keys;
    int line;                  // the line highlighted
    QStringList units;         // the units of lines 1 and 2 after the keys
  } steps[] = {
      {"Tab in, 3 (the next free line)", {QKeyCombination(Qt::Key_3)}, 3, {"2", "1"}},
      {"Ctrl+Home, 3", {Qt::ControlModifier | Qt::Key_Home, QKeyCombination(Qt::Key_3)}, 1, {"23", "1"}},
      {"Down, 3", {QKeyCombination(Qt::Key_Down), QKeyCombination(Qt::Key_3)}, 2, {"23", "13"}},
      {"Up, Backspace", {QKeyCombination(Qt::Key_Up), QKeyCombination(Qt::Key_Backspace)}, 1, {"", "13"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    GridKeys::Press(step.keys);
    // After each step exactly one row is highlighted, and it is the one whose units the keys
    // changed.
    EXPECT_EQ(GridKeys::HighlightedRows(*w().fgDelivery), std::vector<int>{step.line});
    EXPECT_EQ((QStringList{cell(1, 0), cell(2, 0)}), step.units);
  }
}

TEST_F(DeliveryWindowTest, DeletingTheOnlyLineEmptiesTheSlip) {
  post(QStringLiteral("2"));
  w().fgDelivery->setRow(1);
  // MouseUp on a filled row shows the pop-up and returns true.
  EXPECT_TRUE(w().fgDelivery_MouseUp(true));
  // No keeps the line; Yes deletes it, and the question has No as its default button.
  messages.expect(MsgAnswer::No);
  w().mnuDeleteItem_Click();
  EXPECT_EQ(w().LineCount, 1);
  messages.expect(MsgAnswer::Yes);
  w().mnuDeleteItem_Click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Delete item Gravel from Invoice?"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Item Deletion"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  EXPECT_EQ(w().LineCount, 0);
  EXPECT_EQ(cell(1, 1), QString());
  EXPECT_EQ(w().txtTotal->text(), QStringLiteral("$0.00"));
  EXPECT_FALSE(w().fgDelivery_MouseUp(true));  // an empty row shows no pop-up
}

// ---------------------------------------------------------------- Store

class DeliveryStoreTest : public DeliveryWindowTest {
 protected:
  // Builds the slip that Golden and GoldenItems describe: Truck, attention "Back door", a Gravel
  // line of 1.5 and a non-priced Pallet line of 2. It is one-time unless the test made it
  // recurring first.
  void slip() {
    vehicle(QStringLiteral("Truck"));
    w().txtShipto[6]->setText(QStringLiteral("Back door"));
    ASSERT_TRUE(w().Continue());
    post(QStringLiteral("1.5"));
    w().mnuNonInvoiced_Click();
    w().cboNonPricedDescription->setEditText(QStringLiteral("Pallet"));
    w().txtNonPriced->setText(QStringLiteral("2"));
    w().cmdPost_Click(0);
  }
  // The stored delivery file holds slip number, date, time, recurring flag, empty code, vehicle,
  // account, name, reference and attention line. Then come the sold-to and deliver-to blocks of
  // six quoted lines each, every line ended by CRLF.
  static QByteArray Golden(const QByteArray& slip) {
    return slip + "\r\n6/10/2026\r\n08:00am\r\nFalse\r\n\r\nTruck\r\nA1\r\nAnn Lee\r\nPrepared 6/10/2026\r\nBack door\r\n"
                  "\"Ann Lee\"\r\n\"1 Elm St\"\r\n\"Apt 2\"\r\n\"Peoria\"\r\n\"IL\"\r\n\"61602\"\r\n"
                  "\"Ann Lee\"\r\n\"1 Elm St\"\r\n\"Apt 2\"\r\n\"Peoria\"\r\n\"IL\"\r\n\"61602\"\r\n";
  }
  // The items file holds the slip number and the line count 2, then four lines per slip line
  // (units, description, price, amount), then the quoted total.
  static QByteArray GoldenItems(const QByteArray& slip) {
    return slip + "\r\n2\r\n1.5\r\nGravel\r\n$12.50\r\n$18.75\r\n2\r\nPallet\r\n$0.00\r\n$0.00\r\n\"$18.75\"\r\n";
  }
};

TEST_F(DeliveryStoreTest, TheFirstStoreWritesBothFilesAndAdvancesTheCounter) {
  // The counter proposes 20260001; a successful store moves it to 20260002, hides the window and
  // clears the slip.
  EXPECT_EQ(counter(), QByteArray("20260001\r\n"));
  slip();
  w().cmdStore_Click();
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260001.txt"), Golden("20260001"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/20260001.txt"), GoldenItems("20260001"));
  EXPECT_EQ(counter(), QByteArray("20260002\r\n"));
  EXPECT_FALSE(w().isVisible());
  EXPECT_EQ(w().LineCount, 0);
  EXPECT_TRUE(w().txtDeliveryNo->text().isEmpty());
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(DeliveryStoreTest, ATypedNumberNamesTheFilesAndTheCounterStillAdvances) {
  // A typed number names both files, and the counter still moves past the number it proposed.
  w().txtDeliveryNo->setText(QStringLiteral("500"));
  slip();
  w().cmdStore_Click();
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/500.txt"), Golden("500"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/500.txt"), GoldenItems("500"));
  EXPECT_EQ(counter(), QByteArray("20260002\r\n"));
}

TEST_F(DeliveryStoreTest, ARecurringSlipKeepsItsCodeAndLineBreaksBecomeBlanks) {
  w().optRecurring_Click(0);
  messages.expect(MsgAnswer::Ok);
  // A line break in the reference is stored as a blank, so the reference stays on one file line.
  w().txtReference->setText(QStringLiteral("PO\n12"));
  slip();
  w().cmdStore_Click();
  // Splitting on LF leaves each CR in place; index 3 is the recurring flag and index 4 the
  // frequency code set by the recurring choice.
  const QList<QByteArray> lines = readFile("/OmbrelDelivery/Deliveries/20260001.txt").split('\n');
  EXPECT_EQ(lines[3], QByteArray("True\r"));
  EXPECT_EQ(lines[4], QByteArray("0000001\r"));
  EXPECT_EQ(lines[8], QByteArray("PO 12\r"));
}

TEST_F(DeliveryStoreTest, AnExistingNumberIsReplacedOnlyOnYes) {
  writeFile("/OmbrelDelivery/Deliveries/700.txt", "old delivery");
  writeFile("/OmbrelDelivery/DeliveryItems/700.txt", "old items");
  w().txtDeliveryNo->setText(QStringLiteral("700"));
  slip();
  // No leaves both files, the counter, the lines and the typed number as they were; Yes on the
  // next Store replaces both files and advances the counter.
  messages.expect(MsgAnswer::No);
  w().cmdStore_Click();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Delivery Slip 700 already exists\nPress Yes to Replace it")});
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delivery Exists"));
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/700.txt"), QByteArray("old delivery"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/700.txt"), QByteArray("old items"));
  EXPECT_EQ(counter(), QByteArray("20260001\r\n"));
  EXPECT_EQ(w().LineCount, 2);
  EXPECT_EQ(w().txtDeliveryNo->text(), QStringLiteral("700"));
  messages.expect(MsgAnswer::Yes);
  w().cmdStore_Click();
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/700.txt"), Golden("700"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/700.txt"), GoldenItems("700"));
  EXPECT_EQ(counter(), QByteArray("20260002\r\n"));
}

// A slip stored under the number of a delivery that a change waiting for the
// next start names would be overwritten when that start finishes the change:
// it is not stored, nothing is asked or written, the operator is told the
// delivery waits, and the slip stays in the window.
TEST_F(DeliveryStoreTest, ADeliveryAChangeWaitsForIsNotReplaced) {
  writeFile("/OmbrelDelivery/Deliveries/700.txt", "old delivery");
  writeFile("/OmbrelDelivery/DeliveryItems/700.txt", "old items");
  LeaveChangeForNextStart(QStringLiteral("/OmbrelDelivery/Deliveries"),
                          {{QStringLiteral("700.txt"), "moved delivery"}});
  w().txtDeliveryNo->setText(QStringLiteral("700"));
  slip();
  messages.expect(MsgAnswer::Ok);
  w().cmdStore_Click();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Delivery Slip 700 is waiting for a change to be finished at the next "
                                                "start of the program. Until then it cannot be posted, replaced, "
                                                "rescheduled or deleted.")});
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/700.txt"), QByteArray("old delivery"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/700.txt"), QByteArray("old items"));
  EXPECT_EQ(counter(), QByteArray("20260001\r\n"));
  EXPECT_EQ(w().LineCount, 2);
  EXPECT_TRUE(w().isVisible());

  // Finishing the waiting change writes its bytes to the deliveries file only; the items file
  // keeps its old bytes.
  BasicDiskRoutines::FinishInterruptedReplacement();
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/700.txt"), QByteArray("moved delivery"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/700.txt"), QByteArray("old items"));
}

TEST_F(DeliveryStoreTest, StoreChecksTheSlipFirstAndWritesNothingWhenACheckFails) {
  struct Case {
    const char* what;
    std::function<void(frmDelivery&)> spoil;
    QStringList messages;
  } cases[] = {
      {"no items", [](frmDelivery& d) { d.ClearInvoice(); }, {QStringLiteral("The Delivery contains no Items")}},
      {"deliver-to empty", [](frmDelivery& d) { d.txtShipto[0]->clear(); },
       {QStringLiteral("You have not entered Deliver to Data")}},
      {"slip number empty", [](frmDelivery& d) { d.txtDeliveryNo->clear(); },
       {QStringLiteral("You have not entered an Delivery Number")}},
      {"slip number with a point", [](frmDelivery& d) { d.txtDeliveryNo->setText(QStringLiteral("12.5")); },
       {QStringLiteral("The Delivery Number must be numeric with no special characters")}},
      {"day frame open",
       [](frmDelivery& d) {
         // The day frame is opened and left without Close/Accept.
         d.optRecurring_Click(0);
         d.lstFrequency->setCurrentRow(7);
       },
       {QStringLiteral("Click Close/Accept to set the Delivery Days")}},
      {"a line without units",
       [](frmDelivery& d) {
         // Row 2 is the Pallet line, and Backspace empties its units.
         d.fgDelivery->setRow(2);
         d.fgDelivery->setCol(0);
         d.fgDelivery_KeyPress(8);
       },
       {QStringLiteral("Enter Units to Deliver")}},
  };
  // Each round starts from a fresh activation and a valid slip, then spoils one thing. It expects
  // one message, no file in either folder and the counter unchanged.
  slip();
  for (const Case& c : cases) {
    reopen();
    slip();
    messages.prompts.clear();
    c.spoil(w());
    for (int i = 0; i < c.messages.size(); ++i) messages.expect(MsgAnswer::Ok);
    w().cmdStore_Click();
    EXPECT_EQ(texts(), c.messages) << c.what;
    EXPECT_TRUE(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files).isEmpty()) << c.what;
    EXPECT_TRUE(QDir(path("/OmbrelDelivery/DeliveryItems")).entryList(QDir::Files).isEmpty()) << c.what;
    EXPECT_EQ(counter(), QByteArray("20260001\r\n")) << c.what;
  }
  // Prompts are cleared every round, so only the last case's one message remains.
  EXPECT_EQ(messages.prompts.size(), 1u);
}

TEST_F(DeliveryStoreTest, AFailedStoreLeavesNoFileAndKeepsTheSlipAndItsNumberUnused) {
  slip();
  // The counter moves past the slip's number (one step), then the deliveries
  // folder cannot take a file. (A folder that is a file is one whose files
  // cannot be looked at: see the test below.)
  FileFaults::StopAtOperation(2);
  messages.expect(MsgAnswer::Ok);
  w().cmdStore_Click();
  EXPECT_TRUE(FileFaults::Tripped());
  FileFaults::Off();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Delivery Slip 20260001 could not be stored")});
  EXPECT_TRUE(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(path("/OmbrelDelivery/DeliveryItems")).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(counter(), QByteArray("20260002\r\n"));  // 20260001 is left unused
  // The slip stays in the window for another try.
  EXPECT_EQ(w().LineCount, 2);
  EXPECT_TRUE(w().isVisible());
}

// A store over a delivery whose second file cannot take its name, and whose
// way back cannot be recorded, is settled only by the next start: the
// operator is told so and the slip stays in the window, its number counted;
// the next start leaves both files new, and nothing of the store beside them.
TEST_F(DeliveryStoreTest, AStoreLeftForTheNextStartIsToldAndFinishedThen) {
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt", "old delivery");
  writeFile("/OmbrelDelivery/DeliveryItems/20260001.txt", "old items");
  slip();
  // The first answer replaces the existing 20260001, and the second acknowledges the message that
  // follows.
  messages.expect(MsgAnswer::Yes);  // replace the delivery of that number
  messages.expect(MsgAnswer::Ok);
  // The counter (1 step), the list (4), two new files (3 each), the list
  // turned forward (2), the delivery file's second name and rename, the items
  // file's second name, then its rename (17) fails and the way back cannot
  // be recorded.
  FileFaults::FailOperation(17);
  FileFaults::AlsoFailOperation(18, false);
  w().cmdStore_Click();
  FileFaults::Off();
  // The two prompts are the replace question and the message about the next start.
  ASSERT_EQ(texts().size(), 2);
  EXPECT_EQ(texts()[1], QStringLiteral("Delivery Slip 20260001 could not be stored now\nThe change will be finished "
                                       "at the next start of the program, which either stores this slip or leaves "
                                       "Delivery Slip 20260001 as it was; look for it in the scheduled deliveries "
                                       "then."));
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().LineCount, 2);
  EXPECT_EQ(counter(), QByteArray("20260002\r\n"));

  BasicDiskRoutines::FinishInterruptedReplacement();
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/20260001.txt"), Golden("20260001"));
  EXPECT_EQ(readFile("/OmbrelDelivery/DeliveryItems/20260001.txt"), GoldenItems("20260001"));
  // Only the final names remain in each folder after the next start.
  EXPECT_EQ(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files), QStringList{"20260001.txt"});
  EXPECT_EQ(QDir(path("/OmbrelDelivery/DeliveryItems")).entryList(QDir::Files), QStringList{"20260001.txt"});
}

// Whichever step of a Store fails (the counter's new self, its rename, a
// file of the slip), no two deliveries are given one number: a counter that
// could not be moved past the slip's number stores nothing and says so, naming
// the counter; a failed Store leaves its number unused. The operator stores
// the slip again when told it was not, the invoice is posted (a one-time
// delivery's files go), and the next delivery is proposed another number.
TEST_F(DeliveryStoreTest, NoFailedStepOfAStoreGivesOneNumberToTwoDeliveries) {
  const QString slipFile = QStringLiteral("/OmbrelDelivery/Deliveries/20260001.txt");
  const QString itemsFile = QStringLiteral("/OmbrelDelivery/DeliveryItems/20260001.txt");
  // The file names of both folders together; the list is empty when nothing is stored.
  const auto storedFiles = [this] {
    return QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files) +
           QDir(path("/OmbrelDelivery/DeliveryItems")).entryList(QDir::Files);
  };
  // A failing step may raise messages that are not scripted one by one.
  messages.allowUnscripted(true);
  // One Store with a failure; true when the failure was reached.
  const auto storeFailing = [&](const std::function<void()>& fail) {
    // Each round empties both folders and sets the counter back to 20260001, so every round starts
    // clean and proposes the same number.
    for (const char* folder : {"/OmbrelDelivery/Deliveries", "/OmbrelDelivery/DeliveryItems"})
      for (const QString& f : QDir(path(QLatin1String(folder))).entryList(QDir::Files))
        QFile::remove(path(QLatin1String(folder) + u'/' + f));
    writeFile("/ODDeliveryNo.txt", "20260001\r\n");
    reopen();
    EXPECT_EQ(w().txtDeliveryNo->text(), QStringLiteral("20260001"));
    slip();
    messages.prompts.clear();
    fail();
    w().cmdStore_Click();
    // A fault counts as reached if the stop tripped, a status check failed or a write open was
    // refused; a fault that was not reached means the Store ran to its end.
    const bool reached = FileFaults::Tripped() || FileFaults::FailedChecks() > 0 || FileFaults::RefusedWriteOpens() > 0;
    FileFaults::Off();

    const bool stored = exists(slipFile);
    // Both files or neither: a slip is never half stored.
    EXPECT_EQ(exists(itemsFile), stored);
    if (!reached) EXPECT_TRUE(stored);
    const bool counterStood = counter() == QByteArray("20260001\r\n");
    if (counterStood) {
      // The counter stands at the slip's number: nothing is stored, and the operator is told.
      EXPECT_FALSE(stored);
      EXPECT_TRUE(storedFiles().isEmpty());
      EXPECT_EQ(texts().value(texts().size() - 1),
                QStringLiteral("Delivery Slip 20260001 was not stored: the slip counter ODDeliveryNo.txt could not be "
                               "moved past its number. Nothing was written; try again later."));
    }
    // Once told that the slip was not stored, the operator stores it again with no fault, and this
    // must succeed with no message.
    if (!stored) {
      EXPECT_FALSE(texts().isEmpty());
      EXPECT_TRUE(w().isVisible());
      messages.prompts.clear();
      w().cmdStore_Click();  // tried again
      EXPECT_TRUE(exists(slipFile));
      EXPECT_TRUE(messages.prompts.empty());
    }
    // Stored at the first try or the second, the window is hidden.
    EXPECT_FALSE(w().isVisible());
    // The invoice posted: a one-time delivery's two files go.
    QFile::remove(path(slipFile));
    QFile::remove(path(itemsFile));
    open();
    // After the posted delivery's files go, the next activation must propose a number other than
    // 20260001.
    EXPECT_NE(w().txtDeliveryNo->text(), QStringLiteral("20260001"));
    EXPECT_FALSE(w().txtDeliveryNo->text().isEmpty());
    // The pair is (fault reached, counter stood at the slip's number).
    return std::pair{reached, counterStood};
  };

  {
    SCOPED_TRACE("the counter's new self cannot be made");
    EXPECT_EQ(storeFailing([] { FileFaults::RefuseWriteOpens(); }), std::pair(true, true));
  }
  {
    SCOPED_TRACE("the counter's new self cannot take its name");
    EXPECT_EQ(storeFailing([] { FileFaults::FailRename(QStringLiteral("/ODDeliveryNo.txt")); }),
              std::pair(true, true));
  }
  bool reached = true;
  // Fails operation k for k = 1, 2, ... until some k is never reached, which means every step of a
  // Store has been failed once; the limit of 60 stops a loop that would not end.
  for (int k = 1; reached; ++k) {
    SCOPED_TRACE(testing::Message() << "failing step " << k);
    ASSERT_LE(k, 60);
    reached = storeFailing([k] { FileFaults::FailOperation(k); }).first;
  }
}

// ---------------------------------------------------------------- templates

class DeliveryTemplateTest : public DeliveryWindowTest {
 protected:
  // Queues the name for the input prompt and, if given, the answer to the replace question;
  // cmdTemplate_Click(2) is Save.
  void save(const QString& name, std::optional<MsgAnswer> replace = std::nullopt) {
    messages.expectInput(name);
    if (replace) messages.expect(*replace);
    w().cmdTemplate_Click(2);
  }
  // Posts lines of 1, 2, ..., n units of Gravel.
  void lines(int n) {
    w().ClearInvoice();
    for (int i = 1; i <= n; ++i) post(QString::number(i));
  }
  void select(const QString& file) {
    w().flstDeliveryTemplates->setCurrentItem(w().flstDeliveryTemplates->findItems(file, Qt::MatchExactly).value(0));
  }
  // Templates are stored under /Templates/Deliveries as <name>.txt.
  QByteArray tpl(const QString& name) { return readFile("/Templates/Deliveries/" + name + ".txt"); }
};

TEST_F(DeliveryTemplateTest, AShorterTemplateReplacesALongerOne) {
  lines(5);
  save(QStringLiteral("Route A"));
  // Each saved line is 70 bytes, so five lines make 350.
  EXPECT_EQ(tpl(QStringLiteral("Route A")).size(), 5 * 70);
  EXPECT_FALSE(w().fraTemplates->isHidden());
  EXPECT_EQ(w().flstDeliveryTemplates->currentItem()->text(), QStringLiteral("Route A.txt"));
  lines(3);
  // Three lines are saved over five; loading must give three, so the shorter file keeps no old
  // tail.
  save(QStringLiteral("Route A"), MsgAnswer::Yes);
  EXPECT_EQ(messages.prompts.back().text,
            QStringLiteral("A Template Named Route Aalready Exists.\nPress Yes to Replace the Existing Template"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Template Exists"));
  reopen();
  select(QStringLiteral("Route A.txt"));
  // cmdTemplate_Click(0) is Load: units 3 give $37.50, and 1 + 2 + 3 = 6 units give a total of
  // $75.00.
  w().cmdTemplate_Click(0);
  EXPECT_EQ(w().LineCount, 3);
  EXPECT_EQ(cell(3, 0), QStringLiteral("3"));
  EXPECT_EQ(cell(3, 3), QStringLiteral("$37.50"));
  EXPECT_EQ(w().txtTotal->text(), QStringLiteral("$75.00"));
  EXPECT_FALSE(w().fraItems->isHidden());  // Load goes on as Continue
}

TEST_F(DeliveryTemplateTest, PricesKeepTheirBytesAcrossLocales) {
  post(QStringLiteral("2"));
  save(QStringLiteral("A"));
  const QByteArray a = tpl(QStringLiteral("A"));
  // The price field starts at byte 55 and is 10 bytes wide, written with a point and padded with
  // spaces.
  EXPECT_EQ(a.mid(55, 10), QByteArray("12.5      "));
  // Loaded and saved again under German, which uses a decimal comma, the template must come out
  // byte for byte the same; the locale is restored before the comparison.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  reopen();
  select(QStringLiteral("A.txt"));
  w().cmdTemplate_Click(0);
  save(QStringLiteral("B"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(tpl(QStringLiteral("B")), a);
}

TEST_F(DeliveryTemplateTest, UnusableNamesAreRefusedAndNothingIsWritten) {
  post(QStringLiteral("2"));
  // A blank name, a path, a name with a point and a 65-character name are each refused after the
  // input prompt, so every name gives two prompts.
  for (const QString& name : {QStringLiteral("  "), QStringLiteral("../x"), QStringLiteral("a.b"), QString(65, u'x')}) {
    messages.prompts.clear();
    messages.expectInput(name);
    messages.expect(MsgAnswer::Ok);
    w().cmdTemplate_Click(2);
    ASSERT_EQ(messages.prompts.size(), 2u) << name.toStdString();
    EXPECT_EQ(messages.prompts[1].text, QStringLiteral("This Template Name cannot be used\nDo not enter /\\,.-:;*?\"<>| "
                                                       "Characters or more than 64 Characters"));
    EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Save Invoice Template"));
  }
  EXPECT_TRUE(QDir(path("/Templates/Deliveries")).entryList(QDir::Files).isEmpty());
  // 64 characters is the longest name accepted; its one line gives 70 bytes.
  save(QString(64, u'x'));
  EXPECT_EQ(tpl(QString(64, u'x')).size(), 70);
}

TEST_F(DeliveryTemplateTest, ATemplateLongerThanASlipFillsIt) {
  QByteArray bytes;
  // 101 encoded lines, one more than a slip holds.
  for (int i = 0; i < 101; ++i)
    bytes += DeliveryTemplates::Layout().encode({QStringLiteral("1"), QStringLiteral("Gravel"), QStringLiteral("12.5"), QStringLiteral("True")});
  writeFile("/Templates/Deliveries/Big.txt", bytes);
  reopen();
  select(QStringLiteral("Big.txt"));
  messages.expect(MsgAnswer::Ok);
  w().cmdTemplate_Click(0);
  EXPECT_EQ(w().LineCount, 100);
  EXPECT_EQ(texts(), QStringList{kFull});
  EXPECT_FALSE(w().cmdPost[1]->isEnabled());
}

TEST_F(DeliveryTemplateTest, DeleteAsksOnceAndTheLastOneDisablesTheButtons) {
  post(QStringLiteral("2"));
  save(QStringLiteral("A"));
  // cmdTemplate_Click(1) is Delete: Cancel keeps the file and Ok removes it.
  messages.expect(MsgAnswer::Cancel);
  w().cmdTemplate_Click(1);
  EXPECT_TRUE(exists("/Templates/Deliveries/A.txt"));
  messages.expect(MsgAnswer::Ok);
  w().cmdTemplate_Click(1);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This will Delete Template\nA.txt"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Template Deletion"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::Cancel);
  EXPECT_FALSE(exists("/Templates/Deliveries/A.txt"));
  // With the only template gone, Load and Delete are disabled.
  EXPECT_FALSE(w().cmdTemplate[0]->isEnabled());
  EXPECT_FALSE(w().cmdTemplate[1]->isEnabled());
}

TEST_F(DeliveryWindowTest, AnEmptiedSlipNumberIsReloaded) {
  // cmdInvoice_Click(4) empties the slip number; leaving the box reloads it from the counter with
  // a message.
  w().cmdInvoice_Click(4);
  EXPECT_TRUE(w().txtDeliveryNo->text().isEmpty());
  messages.expect(MsgAnswer::Ok);
  w().txtDeliveryNo_LostFocus();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("The Delivery Number has been reloaded")});
  EXPECT_EQ(w().txtDeliveryNo->text(), QStringLiteral("20260001"));
}

TEST_F(DeliveryWindowTest, EachActivationRefillsTheItemListsAndAClickTakesTheSamePrice) {
  EXPECT_EQ(w().lstItems->count(), 2);
  EXPECT_EQ(w().cboNonPricedDescription->itemText(0), QStringLiteral("Pallet"));
  InventoriedItemRecord sand;
  sand.Description = QStringLiteral("Sand");
  sand.SellPrice = Money::FromCents(700);
  // A third item written after the activation appears only after reopening; its $7.00 price is
  // taken on click, so 2 units make $14.00.
  ASSERT_EQ(ItemFiles::WriteInventoriedRecord(3, sand), ItemFiles::ItemSave::Saved);
  reopen();
  ASSERT_EQ(w().lstItems->count(), 3);
  w().lstItems->setCurrentRow(2);
  w().lstItems_Click();
  EXPECT_EQ(w().lstPrice->currentItem()->text(), QStringLiteral("$7.00"));
  w().txtUnits->setText(QStringLiteral("2"));
  w().cmdPost_Click(1);
  EXPECT_EQ(cell(1, 3), QStringLiteral("$14.00"));
}

TEST_F(DeliveryWindowTest, TheBoxesRefuseWhatWouldSpoilTheFiles) {
  frmDelivery& d = w();
  // A double quote can be neither typed nor pasted into an address line.
  messages.allowUnscripted(true);
  // The quote is dropped from the paste and the rest is appended to "Ann Lee".
  PasteThroughKeyFilter(d.txtShipto[0], QStringLiteral("A\"B"));
  QTest::keyClick(d.txtShipto[6], '"');
  EXPECT_EQ(d.txtShipto[0]->text(), QStringLiteral("Ann LeeAB"));
  EXPECT_TRUE(d.txtShipto[6]->text().isEmpty());
  // The slip number takes digits only; a decimal point beeps and is refused.
  messages.beeps = 0;
  d.txtDeliveryNo->clear();
  QTest::keyClicks(d.txtDeliveryNo, QStringLiteral("12.5"));
  EXPECT_EQ(d.txtDeliveryNo->text(), QStringLiteral("125"));
  EXPECT_EQ(messages.beeps, 1);
  // A units box showing "0" is emptied by the next key and takes ten characters.
  d.txtUnits->setText(QStringLiteral("0"));
  // Eleven digits are typed: the first replaces the "0" and the eleventh is refused.
  QTest::keyClicks(d.txtUnits, QStringLiteral("12345678901"));
  EXPECT_EQ(d.txtUnits->text(), QStringLiteral("1234567890"));
}

TEST_F(DeliveryWindowTest, APickedDateIsKeptOffHolidaysAndThePast) {
  writeFile("/Holidays.txt", "#2026-06-12#\r\n");
  w().DTShip->setValue(QDate(2026, 6, 12));
  messages.expect(MsgAnswer::Ok);
  // 6/12 is a holiday Friday and is told once, and the weekend after it moves the date to Monday
  // 6/15; dates before today cannot be picked.
  w().DTShip_Change();
  EXPECT_EQ(w().DTShip->Value(), QDate(2026, 6, 15));  // Friday a holiday, then the weekend
  EXPECT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(w().DTShip->minimumDate(), QDate(2026, 6, 10));
}

TEST_F(DeliveryWindowTest, ATypedDateGoesThroughTheSameChecksOnceItIsComplete) {
  writeFile("/Holidays.txt", "#2026-06-12#\r\n");
  const QString invalid = QStringLiteral("Your Calendar Selection is Invalid");
  struct Case {
    const char* typed;
    bool leaveTheBox;  // instead of Return
    QDate date;
    int holidayMessages;
    bool invalidMessage;
  } cases[] = {
      {"6/12/2026", false, QDate(2026, 6, 15), 1, false},  // a holiday (Friday), then the weekend
      {"6/13/2026", false, QDate(2026, 6, 15), 0, false},  // a Saturday: the next work day
      {"6/9/2026", false, QDate(2026, 6, 10), 0, true},    // yesterday
      {"6/22/26", false, QDate(2026, 6, 22), 0, false},    // a two-digit year
      {"6/16/2026", true, QDate(2026, 6, 16), 0, false},
      {"6/1", false, QDate(2026, 6, 10), 0, false},        // not a whole date: nothing changes
  };
  for (const Case& c : cases) {
    reopen();
    messages.prompts.clear();
    DatePicker* box = w().DTShip;
    box->setFocus();
    box->selectAll();
    // One Ok is queued for each expected message: one per holiday crossed, plus one for an invalid
    // date.
    for (int i = 0; i < c.holidayMessages + (c.invalidMessage ? 1 : 0); ++i) messages.expect(MsgAnswer::Ok);
    QTest::keyClicks(box, QLatin1String(c.typed));
    // Leaving the box checks the typed date just as Return does.
    if (c.leaveTheBox)
      w().txtReference->setFocus();
    else
      QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->Value(), c.date) << c.typed;
    EXPECT_EQ(texts().contains(invalid), c.invalidMessage) << c.typed;
    EXPECT_EQ(int(messages.prompts.size()), c.holidayMessages + (c.invalidMessage ? 1 : 0)) << c.typed;
    EXPECT_EQ(box->minimumDate(), QDate(2026, 6, 10)) << c.typed;
  }
}

TEST_F(DeliveryWindowTest, LeavingWithMenuAndComingBackStartsANewSlipWithTheSameNumber) {
  post(QStringLiteral("2"));
  // cmdInvoice_Click(1) leaves for the menu without storing, so the number stays unused and is
  // proposed again on the next activation.
  w().cmdInvoice_Click(1);
  EXPECT_FALSE(w().isVisible());
  open();
  EXPECT_EQ(w().LineCount, 0);
  EXPECT_EQ(cell(1, 1), QString());
  EXPECT_EQ(w().txtDeliveryNo->text(), QStringLiteral("20260001"));
}

// A slip or a template whose file cannot be looked at now is no new one: it
// is neither stored nor saved over the file without the operator's Yes, and
// the operator is told which cannot be read.
TEST_F(DeliveryTemplateTest, AFileThatCannotBeLookedAtIsNeverReplacedUnasked) {
  struct Case {
    const char* what;
    const char* failing;  // the file's name as its status check sees it; none: the folder is a file
    bool slip;            // stored as slip 700, or saved as template "Route A"
  };
  const Case cases[] = {
      {"a slip stored under a number already used", "/Deliveries/700.txt", true},
      {"a slip stored where the deliveries folder is a file", nullptr, true},
      {"a template saved under a name already used", "/Templates/Deliveries/Route A.txt", false},
  };
  messages.allowUnscripted(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds the folders; the deliveries 700 file is written only where its status
    // check is made to fail.
    QDir(path("/OmbrelDelivery")).removeRecursively();
    if (c.failing) writeFile("/OmbrelDelivery/Deliveries/700.txt", "old delivery");
    writeFile("/OmbrelDelivery/DeliveryItems/700.txt", "old items");
    writeFile("/Templates/Deliveries/Route A.txt", "old template");
    reopen();
    vehicle(QStringLiteral("Truck"));
    ASSERT_TRUE(w().Continue());
    post(QStringLiteral("1.5"));
    // The folder turns into a file once the slip has its number: no free
    // number can be told where the folder cannot be looked in.
    if (!c.failing) {
      QDir(path("/OmbrelDelivery/Deliveries")).removeRecursively();
      writeFile("/OmbrelDelivery/Deliveries", "not a folder");
    }
    // Snapshots of both trees, neither of which may change.
    const auto before = Contents(path("/OmbrelDelivery")), templates = Contents(path("/Templates"));
    messages.prompts.clear();
    // Only the named file's status check fails, and exactly once.
    if (c.failing) FileFaults::FailStatusCheck(QLatin1String(c.failing));
    if (c.slip) {
      w().txtDeliveryNo->setText(QStringLiteral("700"));
      w().cmdStore_Click();
    } else {
      messages.expectInput(QStringLiteral("Route A"));
      w().cmdTemplate_Click(2);
    }
    EXPECT_EQ(FileFaults::FailedChecks(), c.failing ? 1 : 0);
    FileFaults::Off();
    EXPECT_EQ(Contents(path("/OmbrelDelivery")), before);
    EXPECT_EQ(Contents(path("/Templates")), templates);
    // The last prompt must say what cannot be read.
    const QString told = messages.prompts.empty() ? QString() : messages.prompts.back().text;
    EXPECT_TRUE(told.contains(QStringLiteral("cannot be read now"))) << told.toStdString();
  }
}

}  // namespace
