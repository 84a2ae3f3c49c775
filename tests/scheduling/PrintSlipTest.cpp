/*
 * Drives the print-schedules window through its handlers, mostly called directly, to check the
 * slip it shows. It covers the delivery charge box and how each schedule row keeps its own charge,
 * plain and graduated taxes and the grand total, and the add-items frame that marks items, takes
 * quantities and appends them to the slip. The fixture writes delivery and item files first, and
 * open() then loads them and shows the window, so every test writes its files before calling
 * open(). The cmdPrint_Click indexes stand for the window's buttons; for example 1 applies the
 * charge, 4 opens the add-items frame, 9 adds the marked items to the slip and 10 closes the frame
 * without adding.
 */
#include "core/files/DataFolders.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/ItemFiles.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/frmPrintSchedules.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/scheduling/PrintWindowTestData.h"
#include "tests/support/GridKeys.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

namespace M = OmbrelDeliveryMasterModule;

// The slip shown in the print window: its charge, taxes and totals, and the
// items added to it.
class PrintSlipTest : public ListsTest {
 protected:
  // Creates the data folders after the base setup, so the files written by the helpers below have
  // folders to go into.
  void SetUp() override {
    ListsTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
  }
  // Writes the delivery file and its item file under the slip number. Each item row is quantity,
  // description, price and total, and amount is the items total stored in the file.
  void addSlip(const QString& slip, const QList<QStringList>& items, const QString& amount,
               const QString& time = QStringLiteral("08:00am")) {
    TestDelivery d;
    d.slip = slip;
    d.time = time;
    writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip), d.file());
    writeFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(slip), TestItemsFile(slip, items, amount));
  }
  // Widget $12.50 and Gadget $3.00 inventoried, Pallet not.
  void addItemFiles() {
    InventoriedItemRecord widget;
    widget.Description = QStringLiteral("Widget");
    widget.SellPrice = Money::FromCents(1250);
    InventoriedItemRecord gadget;
    gadget.Description = QStringLiteral("Gadget");
    gadget.SellPrice = Money::FromCents(300);
    NonInventoriedItemRecord pallet;
    pallet.Description = QStringLiteral("Pallet");
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(1, widget), ItemFiles::ItemSave::Saved);
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(2, gadget), ItemFiles::ItemSave::Saved);
    ASSERT_EQ(ItemFiles::WriteNonInventoriedRecord(1, pallet), ItemFiles::ItemSave::Saved);
    // Loads the lists again after writing the records, so the window shown later sees these three
    // items.
    LoadInventoriedItems();
    LoadNonInventoriedItems();
  }
  // Reads the deliveries from the files already written and offers the single vehicle "Truck 1"
  // before showing the window.
  frmPrintSchedules& open() {
    DeliverySlipRoutines::LoadDeliveries(false);
    HandOutVehicleList({QStringLiteral("Truck 1")});
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    Forms::ShowForm(w);
    return w;
  }
  // Sets the current cell and calls the click handler, the same path a mouse click takes. In the
  // schedule grid, column 0 marks a row for a charge, while the other columns only show that row's
  // slip.
  static void Click(frmPrintSchedules& w, int row, int col) {
    w.fgSchedule->setRow(row);
    w.fgSchedule->setCol(col);
    w.fgSchedule_Click();
  }
  static void ClickItem(frmPrintSchedules& w, int row, int col) {
    w.fgAddItems->setRow(row);
    w.fgAddItems->setCol(col);
    w.fgAddItems_Click();
  }
  // The add-items grid has five columns: mark, quantity, description, price and total. The slip
  // grid below has four, the same without the mark.
  static QStringList AddRow(frmPrintSchedules& w, int row) {
    QStringList out;
    for (int c = 0; c < 5; ++c) out << w.fgAddItems->TextMatrix(row, c);
    return out;
  }
  static QStringList SlipRow(frmPrintSchedules& w, int row) {
    QStringList out;
    for (int c = 0; c < 4; ++c) out << w.fgItems->TextMatrix(row, c);
    return out;
  }
  // Marks an add-items row, types the quantity and adds it to the grid.
  static void AddQuantity(frmPrintSchedules& w, int row, const QString& quantity) {
    // Column 1 opens the row's quantity box, and button 11 enters the typed quantity into that
    // row.
    ClickItem(w, row, 1);
    w.txtQuantity->setText(quantity);
    w.cmdPrint_Click(11);
  }
  // Turns on both taxes in the live settings, which the window reads when it opens.
  static void TaxesBoth(const char* rate1, const char* rate2) {
    SetupSettings& s = LiveSettings();
    s.ckApply1stTax = 1;
    s.ckApply2ndTax = 1;
    s.cboRate1 = QString::fromLatin1(rate1);
    s.cboRate2 = QString::fromLatin1(rate2);
  }
};

// ---- Delivery charge ----

TEST_F(PrintSlipTest, AChargeGoesToTheMarkedRowAndEachDeliveryKeepsItsOwn) {
  addSlip(QStringLiteral("1"), {}, QStringLiteral("$0.00"), QStringLiteral("08:00am"));
  addSlip(QStringLiteral("2"), {}, QStringLiteral("$0.00"), QStringLiteral("09:00am"));
  frmPrintSchedules& w = open();

  // Column 1 shows the slip without marking the row, so applying a charge is refused with a
  // message. The box goes back to $0.00 and the grid's charge column is left as it was.
  Click(w, 1, 1);
  w.txtDeliveryCharge->setText(QStringLiteral("7.5"));
  messages.expect(MsgAnswer::Ok);
  w.cmdPrint_Click(1);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("You have not selected a Delivery from the Grid"));
  EXPECT_EQ(messages.prompts[0].title, ProgramTitle());
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 5), QStringLiteral("$0.00"));

  // Column 0 marks row 1. The typed 7.5 is formatted as $7.50, written into column 5 and shown,
  // and as the only amount it is also the grand total.
  Click(w, 1, 0);
  w.txtDeliveryCharge->setText(QStringLiteral("7.5"));
  w.cmdPrint_Click(1);
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 5), QStringLiteral("$7.50"));
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$7.50"));
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$7.50"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$7.50"));

  // Each slip shows the charge stored in its own grid row: $0.00 for row 2, and $7.50 again for
  // row 1.
  Click(w, 2, 1);
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$0.00"));
  Click(w, 1, 2);
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$7.50"));

  // An empty box is no charge.
  w.txtDeliveryCharge->clear();
  w.cmdPrint_Click(1);
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 5), QStringLiteral("$0.00"));
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$0.00"));

  // A click on the charge column and "Clear->" reset the box.
  w.txtDeliveryCharge->setText(QStringLiteral("3"));
  Click(w, 2, 5);
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$0.00"));
  w.txtDeliveryCharge->setText(QStringLiteral("3"));
  w.cmdPrint_Click(2);
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$0.00"));
  // Neither reset asks anything, so the only prompt is still the first one.
  EXPECT_EQ(messages.prompts.size(), 1u);
}

TEST_F(PrintSlipTest, AChargeForARowReachedByKeysLeavesTheSlipShownAlone) {
  addSlip(QStringLiteral("1"), {{"1", "Lamp", "$20.00", "$20.00"}}, QStringLiteral("$20.00"), QStringLiteral("08:00am"));
  addSlip(QStringLiteral("2"), {}, QStringLiteral("$0.00"), QStringLiteral("09:00am"));
  frmPrintSchedules& w = open();
  w.cmdPrint_Click(6);
  Click(w, 1, 1);
  w.fgSchedule->setFocus();
  // The Down key moves the current row to 2 without a click, so the charge lands in row 2. The
  // labels still show slip 1, whose $20.00 item makes up the whole grand total.
  QTest::keyClick(w.fgSchedule, Qt::Key_Down);
  ASSERT_EQ(w.fgSchedule->Row(), 2);
  w.txtDeliveryCharge->setText(QStringLiteral("7.5"));
  w.cmdPrint_Click(1);
  EXPECT_EQ(w.fgSchedule->TextMatrix(2, 5), QStringLiteral("$7.50"));
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$20.00"));
  // Clicking row 2 shows its own $7.50 charge, and with no items that is also the grand total.
  Click(w, 2, 1);
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$7.50"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$7.50"));
}

TEST_F(PrintSlipTest, TheFirstKeyInTheChargeBoxReplacesTheZeroAndOnlyAmountKeysGoIn) {
  frmPrintSchedules& w = open();
  ASSERT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$0.00"));
  // The "5" replaces the $0.00, the "x" beeps, and the second "." is dropped without a beep, which
  // leaves "5.25".
  QTest::keyClicks(w.txtDeliveryCharge, QStringLiteral("5x.2.5"));
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("5.25"));
  EXPECT_EQ(messages.beeps, 1);  // the letter
}

// A delivery with no charge is typed as a lone 0 over the charge shown; a
// digit after that 0 is a leading zero.
TEST_F(PrintSlipTest, AZeroTypedOverTheChargeIsNoCharge) {
  addSlip(QStringLiteral("1"), {}, QStringLiteral("$0.00"), QStringLiteral("08:00am"));
  frmPrintSchedules& w = open();
  Click(w, 1, 0);
  w.txtDeliveryCharge->setText(QStringLiteral("7.5"));
  w.cmdPrint_Click(1);
  ASSERT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("$7.50"));
  w.txtDeliveryCharge->setFocus();
  w.txtDeliveryCharge->selectAll();
  QTest::keyClicks(w.txtDeliveryCharge, QStringLiteral("05"));
  EXPECT_EQ(w.txtDeliveryCharge->text(), QStringLiteral("0"));
  EXPECT_EQ(messages.beeps, 1);  // the 5
  // Applied, the lone 0 clears the charge from both the row and the labels.
  w.cmdPrint_Click(1);
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 5), QStringLiteral("$0.00"));
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$0.00"));
}

// ---- Taxes and totals ----

TEST_F(PrintSlipTest, TheGrandTotalAddsSubtotalChargeAndTaxesAndAnAddedItemRecomputesAllButTheCharge) {
  TaxesBoth("5", "2.5");
  addItemFiles();
  addSlip(QStringLiteral("1"), {{"8", "Widget", "$12.50", "$100.00"}}, QStringLiteral("$100.00"));
  frmPrintSchedules& w = open();
  // With both taxes applied, the "both" option is the one checked when the window opens.
  EXPECT_TRUE(w.optTax[2]->isChecked());
  Click(w, 1, 0);
  EXPECT_FALSE(w.fraTax->isHidden());
  EXPECT_EQ(w.lblTaxHeading1->text(), QStringLiteral("Sales Tax"));
  // The taxes are 5% and 2.5% of the $100.00 subtotal.
  EXPECT_EQ(w.lblTax1->text(), QStringLiteral("$5.00"));
  EXPECT_EQ(w.lblTax2->text(), QStringLiteral("$2.50"));
  w.txtDeliveryCharge->setText(QStringLiteral("5"));
  w.cmdPrint_Click(1);
  // The grand total is 100.00 + 5.00 charge + 5.00 + 2.50 = 112.50.
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$112.50"));

  w.cmdPrint_Click(4);
  AddQuantity(w, 2, QStringLiteral("10"));  // Gadget, $30.00
  w.cmdPrint_Click(9);
  // The subtotal is 100 + 30 = 130. The taxes become 6.50 and 3.25 and the charge stays 5.00, so
  // the grand total is 130 + 5 + 6.50 + 3.25 = 144.75.
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$130.00"));
  EXPECT_EQ(w.lblTax1->text(), QStringLiteral("$6.50"));
  EXPECT_EQ(w.lblTax2->text(), QStringLiteral("$3.25"));
  EXPECT_EQ(w.lblCharge->text(), QStringLiteral("$5.00"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$144.75"));

  // A single tax chosen with the option buttons.
  w.optTax[0]->click();
  EXPECT_FALSE(w.optTax[2]->isChecked());
  // Called directly on $100.00, ComputeTaxes with only the first option selected gives the first
  // tax alone.
  w.ComputeTaxes(Money::FromCents(10000));
  EXPECT_EQ(w.lblTax1->text(), QStringLiteral("$5.00"));
  EXPECT_EQ(w.lblTax2->text(), QStringLiteral("$0.00"));
}

TEST_F(PrintSlipTest, AGraduatedTaxAtOrBelowTheLimitKeepsItsPlainFormAndAddsToTheCent) {
  SetupSettings& s = LiveSettings();
  s.ckApply1stTax = 1;
  s.ckApplyGraduated = 1;
  s.cboRate1 = QStringLiteral("5");
  s.cboRate2 = QStringLiteral("8");
  s.txtGradulated[0] = QStringLiteral("$500.00");
  s.txtGradulated[1] = QStringLiteral("$10.00");
  addSlip(QStringLiteral("1"), {{"1", "Lamp", "$46.66", "$46.66"}}, QStringLiteral("$46.66"));
  frmPrintSchedules& w = open();
  // Only the first tax is applied, so its option is checked and the other two are disabled.
  EXPECT_TRUE(w.optTax[0]->isChecked());
  EXPECT_FALSE(w.optTax[1]->isEnabled());
  EXPECT_FALSE(w.optTax[2]->isEnabled());
  Click(w, 1, 1);
  // 46.66 is not above the $500.00 limit, so the tax is 5%, 2.333, shown in bare form as "2.33".
  // The grand total is 46.66 + 2.33 = 48.99.
  EXPECT_EQ(w.lblTax1->text(), QStringLiteral("2.33"));
  EXPECT_EQ(w.lblTax2->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$48.99"));
}

TEST_F(PrintSlipTest, WithoutTaxesTheTaxFrameIsHiddenAndAnUnreadableAmountIsToldOncePerActivation) {
  // The stored items total "n/a" is not an amount.
  addSlip(QStringLiteral("1"), {{"1", "Lamp", "$5.00", "$5.00"}}, QStringLiteral("n/a"));
  frmPrintSchedules& w = open();
  EXPECT_FALSE(w.optTax[0]->isChecked() || w.optTax[1]->isChecked() || w.optTax[2]->isChecked());
  messages.expect(MsgAnswer::Ok);
  Click(w, 1, 1);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("n/a cannot be read as an amount; it counts as 0"));
  EXPECT_TRUE(w.fraTax->isHidden());
  // No tax is set up, so the tax frame stays hidden. The unreadable stored total counts as 0 in
  // the subtotal label.
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$0.00"));
  // A second click in the same activation gives no new prompt.
  Click(w, 1, 1);
  EXPECT_EQ(messages.prompts.size(), 1u);
  // Hiding and showing again starts a new activation, so the same amount is reported once more.
  Forms::HideForm(w);
  Forms::ShowForm(w);
  messages.expect(MsgAnswer::Ok);
  Click(w, 1, 1);
  EXPECT_EQ(messages.prompts.size(), 2u);
  // The items' own totals still add up.
  w.CalcSubtotal();
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$5.00"));
}

// ---- Adding items ----

// By keys: Tab into the grid of items to add, perhaps keys to another row,
// then Space in the Select column: the item marked is that of the row shown
// highlighted, in view.
TEST_F(PrintSlipTest, TheKeysMarkTheItemShownHighlighted) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {{"2", "Widget", "$12.50", "$25.00"}}, QStringLiteral("$25.00"));
  const struct Case {
    const char* name;
    std::vector<QKeyCombination> keys;
  } cases[] = {
      {"Tab in, Space", {QKeyCombination(Qt::Key_Space)}},
      {"Tab in, Ctrl+End, Home, Space",
       {Qt::ControlModifier | Qt::Key_End, QKeyCombination(Qt::Key_Home), QKeyCombination(Qt::Key_Space)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmPrintSchedules& w = open();
    // The window must be active before key events can reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Click(w, 1, 1);
    w.cmdPrint_Click(4);
    ASSERT_FALSE(w.fraAddItems->isHidden());
    ASSERT_TRUE(GridKeys::TabTo(w.fgAddItems));
    GridKeys::Press(c.keys);
    const std::vector<int> lit = GridKeys::HighlightedRows(*w.fgAddItems);
    EXPECT_EQ(lit.size(), 1u) << "rows highlighted";
    std::vector<int> marked;
    for (int r = 1; r < w.fgAddItems->Rows(); ++r)
      if (!w.fgAddItems->TextMatrix(r, 0).isEmpty()) marked.push_back(r);
    // The marked rows must be exactly the highlighted rows, with the row in view.
    EXPECT_EQ(marked, lit);
    for (const int r : lit) EXPECT_TRUE(GridKeys::RowInView(*w.fgAddItems, r));
    // Unloads and processes the deletes, so the next case gets a freshly built window.
    Forms::Unload(w);
    ProcessDeletes();
  }
}

TEST_F(PrintSlipTest, AnAddedItemIsAppendedAndTheAddGridIsFilledAgainAsAtStartUp) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {{"2", "Widget", "$12.50", "$25.00"}}, QStringLiteral("$25.00"));
  frmPrintSchedules& w = open();
  // One header row plus Widget, Gadget and Pallet.
  ASSERT_EQ(w.fgAddItems->Rows(), 4);
  // Before any slip is shown, the non-inventoried Pallet shows $0.00 for price and total and no
  // quantity.
  EXPECT_EQ(AddRow(w, 3), (QStringList{"", "", "Pallet", "$0.00", "$0.00"}));
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  EXPECT_FALSE(w.fraAddItems->isHidden());
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("0"));
  // With slip 1 shown, the Widget row carries the slip's quantity 2 and total $25.00.
  EXPECT_EQ(AddRow(w, 1), (QStringList{"", "2", "Widget", "$12.50", "$25.00"}));

  // Column 0 marks the row with " «" and disables the grid until a quantity is entered.
  ClickItem(w, 2, 0);
  EXPECT_EQ(w.fgAddItems->TextMatrix(2, 0), QStringLiteral(" \u00AB"));
  EXPECT_FALSE(w.fgAddItems->isEnabled());
  QTest::keyClicks(w.txtQuantity, QStringLiteral("3"));
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("3"));
  // 3 × $3.00 = $9.00. The grid is enabled again and the quantity box goes back to "0".
  w.cmdPrint_Click(11);
  EXPECT_TRUE(w.fgAddItems->isEnabled());
  EXPECT_EQ(AddRow(w, 2), (QStringList{" \u00AB", "3", "Gadget", "$3.00", "$9.00"}));
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("0"));

  // Button 9 closes the frame and appends Gadget, making 25 + 9 = 34. It enables Save Slip
  // (cmdPrint[8]) and fills the add grid again with empty quantities and totals.
  w.cmdPrint_Click(9);
  EXPECT_TRUE(w.fraAddItems->isHidden());
  ASSERT_EQ(w.fgItems->Rows(), 3);
  EXPECT_EQ(SlipRow(w, 1), (QStringList{"2", "Widget", "$12.50", "$25.00"}));
  EXPECT_EQ(SlipRow(w, 2), (QStringList{"3", "Gadget", "$3.00", "$9.00"}));
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$34.00"));
  EXPECT_TRUE(w.cmdPrint[8]->isEnabled());
  ASSERT_EQ(w.fgAddItems->Rows(), 4);
  EXPECT_EQ(AddRow(w, 1), (QStringList{"", "", "Widget", "$12.50", ""}));
  EXPECT_EQ(AddRow(w, 2), (QStringList{"", "", "Gadget", "$3.00", ""}));
  EXPECT_EQ(AddRow(w, 3), (QStringList{"", "", "Pallet", "$0.00", "$0.00"}));
}

TEST_F(PrintSlipTest, AMarkedItemOnTheSlipTakesTodaysPriceAndItsNewUnits) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {{"2", "Widget", "$11.00", "$22.00"}, {"1", "Pallet", "$0.00", "$0.00"}},
          QStringLiteral("$22.00"));
  frmPrintSchedules& w = open();
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  ClickItem(w, 1, 1);
  // The box opens with the slip's quantity of 2.
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("2"));
  w.txtQuantity->setText(QStringLiteral("5"));
  w.cmdPrint_Click(11);
  w.cmdPrint_Click(9);
  ASSERT_EQ(w.fgItems->Rows(), 3);
  // The slip's $11.00 is replaced by the current $12.50, so 5 × 12.50 = 62.50. Pallet is
  // unchanged.
  EXPECT_EQ(SlipRow(w, 1), (QStringList{"5", "Widget", "$12.50", "$62.50"}));
  EXPECT_EQ(SlipRow(w, 2), (QStringList{"1", "Pallet", "$0.00", "$0.00"}));
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$62.50"));
}

TEST_F(PrintSlipTest, AClearedItemLeavesTheSlipOnlyWhenTheOperatorSaysYes) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {{"2", "Widget", "$12.50", "$25.00"}, {"3", "Gadget", "$3.00", "$9.00"}},
          QStringLiteral("$34.00"));
  frmPrintSchedules& w = open();
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  ClickItem(w, 1, 0);  // marked, the quantity box waits
  messages.expect(MsgAnswer::No);
  w.cmdPrint_Click(13);  // "Cancel Add Item" on the marked row asks first
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Do you want to Clear this Item?"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Clear Item"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  EXPECT_EQ(messages.prompts.back().buttons, MsgButtons::YesNo);
  // After No, the row keeps its quantity 2 and the grid is enabled again.
  EXPECT_EQ(w.fgAddItems->TextMatrix(1, 1), QStringLiteral("2"));
  EXPECT_TRUE(w.fgAddItems->isEnabled());
  messages.expect(MsgAnswer::Yes);
  // Clicking column 0 of the marked row asks the same question, and Yes clears the row.
  ClickItem(w, 1, 0);
  EXPECT_EQ(AddRow(w, 1), (QStringList{"", "", "Widget", "$12.50", ""}));
  // Applied, the slip loses Widget and only Gadget's $9.00 remains.
  w.cmdPrint_Click(9);
  ASSERT_EQ(w.fgItems->Rows(), 2);
  EXPECT_EQ(SlipRow(w, 1), (QStringList{"3", "Gadget", "$3.00", "$9.00"}));
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$9.00"));
}

TEST_F(PrintSlipTest, AClearedItemThatIsShownAgainOrBelongsToAnotherSlipStaysOnItsSlip) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {{"2", "Widget", "$12.50", "$25.00"}}, QStringLiteral("$25.00"), QStringLiteral("08:00am"));
  addSlip(QStringLiteral("2"), {{"4", "Widget", "$12.50", "$50.00"}}, QStringLiteral("$50.00"), QStringLiteral("09:00am"));
  frmPrintSchedules& w = open();

  // Cleared, the frame closed, then opened again: the slip's Widget is shown again and stays.
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  ClickItem(w, 1, 1);
  w.cmdPrint_Click(11);
  messages.expect(MsgAnswer::Yes);
  ClickItem(w, 1, 0);
  ASSERT_EQ(w.fgAddItems->TextMatrix(1, 1), QString());
  // Button 10 closes the frame without applying, so the clearing is dropped and reopening shows
  // the Widget again.
  w.cmdPrint_Click(10);
  w.cmdPrint_Click(4);
  EXPECT_EQ(AddRow(w, 1), (QStringList{"", "2", "Widget", "$12.50", "$25.00"}));
  w.cmdPrint_Click(9);
  ASSERT_EQ(w.fgItems->Rows(), 2);
  EXPECT_EQ(SlipRow(w, 1), (QStringList{"2", "Widget", "$12.50", "$25.00"}));

  // Cleared while slip 1 was shown, then slip 2 clicked: slip 2 keeps its Widget.
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  ClickItem(w, 1, 1);
  w.cmdPrint_Click(11);
  messages.expect(MsgAnswer::Yes);
  ClickItem(w, 1, 0);
  // The clearing was made on slip 1's add grid. Slip 2 is then shown and applied, and it keeps its
  // Widget ×4 at $50.00.
  Click(w, 2, 1);
  w.cmdPrint_Click(9);
  ASSERT_EQ(w.fgItems->Rows(), 2);
  EXPECT_EQ(SlipRow(w, 1), (QStringList{"4", "Widget", "$12.50", "$50.00"}));
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$50.00"));
}

TEST_F(PrintSlipTest, ANoughtOrEmptyQuantityIsEnteredWithAWarningAndTooManyUnitsAreRefused) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {}, QStringLiteral("$0.00"));
  frmPrintSchedules& w = open();
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  // Each of "0", empty and "." warns and beeps, and the row gets quantity "0" with a $0.00 total.
  for (const QString& typed : {QStringLiteral("0"), QString(), QStringLiteral(".")}) {
    messages.expect(MsgAnswer::Ok);
    AddQuantity(w, 2, typed);
    EXPECT_EQ(messages.prompts.back().text, QStringLiteral(" Enter a Quantity")) << typed.toStdString();
    EXPECT_EQ(messages.prompts.back().title, ProgramTitle());
    EXPECT_EQ(w.fgAddItems->TextMatrix(2, 1), QStringLiteral("0")) << typed.toStdString();
    EXPECT_EQ(w.fgAddItems->TextMatrix(2, 4), QStringLiteral("$0.00")) << typed.toStdString();
  }
  EXPECT_EQ(messages.beeps, 3);

  // Too many units, also more than an amount can hold, are refused as typed.
  for (const QString& typed : {QStringLiteral("40000"), QStringLiteral("99999999999999999999")}) {
    messages.expect(MsgAnswer::Ok);
    AddQuantity(w, 1, typed);
    EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The Quantity cannot be more than 32767"))
        << typed.toStdString();
    EXPECT_EQ(w.fgAddItems->TextMatrix(1, 1), QString());
    EXPECT_EQ(w.txtQuantity->text(), typed);
    EXPECT_FALSE(w.fgAddItems->isEnabled());
    w.cmdPrint_Click(13);  // "Cancel Add Item": Qty is empty, nothing is asked
  }
  // The largest allowed quantity is accepted: 32767 × 12.50 = 409,587.50.
  ClickItem(w, 1, 1);
  w.txtQuantity->setText(QStringLiteral("32767"));
  w.cmdPrint_Click(11);
  EXPECT_EQ(w.fgAddItems->TextMatrix(1, 4), QStringLiteral("$409,587.50"));

  // With alarms and prompts off, a zero quantity adds no beep, so the count stays at 3.
  M::AlarmsOn = false;
  M::PromptsOn = false;
  AddQuantity(w, 2, QStringLiteral("0"));
  EXPECT_EQ(messages.beeps, 3);
}

TEST_F(PrintSlipTest, MarkedItemsWithoutAQuantityAreNotAddedAndAreNamed) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {}, QStringLiteral("$0.00"));
  frmPrintSchedules& w = open();
  Click(w, 1, 1);
  w.cmdPrint_Click(4);
  ClickItem(w, 2, 0);
  w.cmdPrint_Click(10);  // closed before "Add to Grid"
  EXPECT_TRUE(w.fraAddItems->isHidden());
  // The mark survives closing the frame.
  EXPECT_EQ(w.fgAddItems->TextMatrix(2, 0), QStringLiteral(" \u00AB"));
  w.cmdPrint_Click(4);
  ClickItem(w, 3, 0);
  messages.expect(MsgAnswer::Ok);
  // Gadget and Pallet are marked without a quantity. They are named in row order, nothing is
  // added, and the slip grid keeps only its header.
  w.cmdPrint_Click(9);
  EXPECT_EQ(messages.prompts.back().text,
            QStringLiteral("These items have no Quantity and were not added:\nGadget\nPallet"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Add Items"));
  EXPECT_EQ(w.fgItems->Rows(), 1);
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$0.00"));
}

TEST_F(PrintSlipTest, SaveSlipIsOnOnlyAfterItemsWereAddedToTheSlipShown) {
  addItemFiles();
  addSlip(QStringLiteral("1"), {}, QStringLiteral("$0.00"));
  frmPrintSchedules& w = open();
  // Shows slip 1, adds one Widget and applies, which must turn Save Slip on.
  const auto addOne = [&] {
    Click(w, 1, 1);
    w.cmdPrint_Click(4);
    AddQuantity(w, 1, QStringLiteral("1"));
    w.cmdPrint_Click(9);
    ASSERT_TRUE(w.cmdPrint[8]->isEnabled());
  };
  addOne();
  // Clicking the slip again, even the same one, turns Save Slip off.
  Click(w, 1, 1);
  EXPECT_FALSE(w.cmdPrint[8]->isEnabled());
  addOne();
  // Changing the date turns Save Slip off. Changing back is only needed so addOne finds the slip
  // again.
  w.DTPicker1->setValue(QDate(2026, 12, 15));
  w.DTPicker1_Change();
  EXPECT_FALSE(w.cmdPrint[8]->isEnabled());
  w.DTPicker1->setValue(QDate(2026, 12, 14));
  w.DTPicker1_Change();
  addOne();
  // A new activation also starts with Save Slip off.
  Forms::HideForm(w);
  Forms::ShowForm(w);
  EXPECT_FALSE(w.cmdPrint[8]->isEnabled());
}

}  // namespace
