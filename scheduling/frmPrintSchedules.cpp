/*
 * Lets an operator pick a date and a vehicle, list that day's scheduled deliveries in a grid, mark
 * the ones to print, and open one delivery slip to adjust its charge and items. Form_Load builds
 * the widgets once, and each activation runs Initform, which reloads the deliveries, picks the
 * date, and selects the first vehicle. LoadScheduleGrid rebuilds rows_, and ShowRows copies them
 * into fgSchedule, so grid row r always matches rows_[r-1]. Clicking a row loads its slip through
 * LoadSlipAt, which records slipRow_ and slipStem_ and has SlipMoney work out the subtotal, taxes
 * and grand total. The add-items panel marks and prices items in fgAddItems, and AddItemsToSlip
 * merges them into fgItems and enables Save Slip.
 */
#include "scheduling/frmPrintSchedules.h"

#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/Holidays.h"
#include "masterdata/ItemLists.h"
#include "masterdata/VehicleLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/KeyFilter.h"
#include "platform/MessageService.h"
#include "scheduling/DateRules.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace PrintSchedule;

namespace {

// Caption and tooltip of one command button; a null tip leaves that button without a tooltip.
struct ButtonText {
  const char* caption;
  const char* tip;
};

// The index into this table is the button's number in cmdPrint, and cmdPrint_Click dispatches on
// that same number: entry 3, "&Print", is button 3 and runs PrintCycle. Reordering entries, or
// changing the count of 14, must be matched in the loop in Form_Load and in the switch.
const ButtonText kButtons[14] = {
    {"Return to &Menu", "Return to  Main Menu"},
    {"Enter to Grid", "Enter Delivery Charge to the Grid"},
    {"Clear->", "Clear the Delivery Charge"},
    {"&Print", "Print the Delivery schedule and/or Invoices"},
    {"Add Items", nullptr},
    {"Close Window without Updating Slip", "Slip will not be updated"},
    {"&Select All", "Marks All Deliveries"},
    {"Deselect &All", "Unmarks All Deliveries"},
    {"Save Slip", nullptr},
    {"Add Items to Delivery Slip", "All Selected Items will be added to this Delivery"},
    {"Close Window without Adding Items", "Items will NOT be Added"},
    {"Add to Grid", "Calculate Item Total and add to grid"},
    {"Toggle Delivery Slip", "Unmarks All Deliveries"},
    {"Cancel Add Item", "Calculate Item Total and add to grid"},
};

// Currency text of a default Money. It is the window's text for "no amount", and the charge box's
// key filter compares against it, so both must come from this one function.
QString Zero() { return Money().toCurrencyText(); }

// A caption label of the window's own, sunken like a data field.
QLabel* Field(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  // Callers that make several fields under one name, such as the six customer lines, set a
  // numbered object name afterwards.
  l->setObjectName(QString::fromLatin1(name));
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(90);
  return l;
}

}  // namespace

// Only names the form and its application; no widget exists until Form_Load runs.
frmPrintSchedules::frmPrintSchedules()
    : Form(QStringLiteral("frmPrintSchedules"), QStringLiteral("OmbrelDelivery")) {}

// Builds every widget, layout and signal connection once. It fills in no data; Initform does that
// on each activation.
void frmPrintSchedules::Form_Load() {
  setWindowTitle(QStringLiteral("Print Delivery Schedules and Invoices"));

  // Each click passes the button's table index to cmdPrint_Click; a "&" in a caption gives Qt's
  // Alt-key mnemonic.
  for (int i = 0; i < 14; ++i) {
    cmdPrint[i] = new QPushButton(QString::fromLatin1(kButtons[i].caption), this);
    cmdPrint[i]->setObjectName(QStringLiteral("cmdPrint_%1").arg(i));
    if (kButtons[i].tip) cmdPrint[i]->setToolTip(QString::fromLatin1(kButtons[i].tip));
    connect(cmdPrint[i], &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
  }
  // Save Slip stays disabled until AddItemsToSlip has changed the slip shown.
  cmdPrint[8]->setEnabled(false);

  // Date and vehicle.
  DTPicker1 = new DatePicker(this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker1->setToolTip(QStringLiteral("Scan this date"));
  // A date change runs the whole chain: past-date check, holiday check, weekday label, and grid
  // rebuild.
  connect(DTPicker1, &DatePicker::Change, this, [this] { DTPicker1_Change(); });
  auto* upDown = new QWidget(this);
  upDown->setToolTip(QStringLiteral("next or previous date"));
  auto* upDownLayout = new QVBoxLayout(upDown);
  upDownLayout->setContentsMargins(0, 0, 0, 0);
  upDownLayout->setSpacing(0);
  // Index 1 is made first so the up arrow sits above the down arrow in the vertical layout; index
  // 0 is the down arrow.
  for (int i : {1, 0}) {
    UpDown1[i] = new QToolButton(upDown);
    UpDown1[i]->setObjectName(i == 1 ? QStringLiteral("UpDown1_Up") : QStringLiteral("UpDown1_Down"));
    UpDown1[i]->setArrowType(i == 1 ? Qt::UpArrow : Qt::DownArrow);
    UpDown1[i]->setToolTip(QStringLiteral("next or previous date"));
    UpDown1[i]->setAutoRaise(false);
    upDownLayout->addWidget(UpDown1[i]);
  }
  connect(UpDown1[0], &QToolButton::clicked, this, [this] { UpDown1_DownClick(); });
  connect(UpDown1[1], &QToolButton::clicked, this, [this] { UpDown1_UpClick(); });
  lblWeekday = Field(this, "lblWeekday");

  lstVehicles = new QListWidget(this);
  lstVehicles->setObjectName(QStringLiteral("lstVehicles"));
  lstVehicles->setToolTip(QStringLiteral("Select an Assignment"));
  lstVehicles->setMaximumHeight(110);
  // When the list is cleared the row becomes -1, and that builds no grid.
  connect(lstVehicles, &QListWidget::currentRowChanged, this, [this](int row) {
    // A change of the selected entry, by mouse or keys, is the list's click.
    if (row >= 0) lstVehicles_Click();
  });

  // The schedule grid.
  fgSchedule = new DataGrid(this);
  fgSchedule->setObjectName(QStringLiteral("fgSchedule"));
  fgSchedule->setToolTip(QStringLiteral("Displays Deliveries by date and vehicle"));
  fgSchedule->FormatString(HeadingFormat());
  // A width of 0 keeps the key column out of view while its cells still hold their text.
  fgSchedule->setColWidth(kKeyCol, 0);
  connect(fgSchedule, &DataGrid::cellClicked, this, [this] { fgSchedule_Click(); });

  fraSchedule = new QGroupBox(QStringLiteral("Scheduled Deliveries"), this);
  fraSchedule->setObjectName(QStringLiteral("fraSchedule"));
  lstWorkSchedule = new QListWidget(fraSchedule);
  lstWorkSchedule->setObjectName(QStringLiteral("lstWorkSchedule"));
  // The only Label1 element this window creates; LoadScheduleGrid writes the vehicle and date into
  // it.
  Label1[14] = new QLabel(fraSchedule);
  Label1[14]->setObjectName(QStringLiteral("Label1_14"));
  auto* scheduleLayout = new QVBoxLayout(fraSchedule);
  scheduleLayout->addWidget(Label1[14]);
  scheduleLayout->addWidget(lstWorkSchedule);

  ckPrintWorkSchedule = new QCheckBox(QStringLiteral("Print Delivery Schedule"), this);
  ckPrintWorkSchedule->setObjectName(QStringLiteral("ckPrintWorkSchedule"));
  ckPrintWorkSchedule->setToolTip(QStringLiteral("If checked, Delivery List will Print"));
  // The schedule prints by default; invoices are off until the operator or the set-up checks them.
  ckPrintWorkSchedule->setChecked(true);
  ckMInvoices = new QCheckBox(QStringLiteral("Print Invoices"), this);
  ckMInvoices->setObjectName(QStringLiteral("ckMInvoices"));
  ckMInvoices->setToolTip(QStringLiteral("if checked, Invoices for selected Deliveries"));
  ckPopulated = new QCheckBox(QStringLiteral("Populate Invoices"), this);
  ckPopulated->setObjectName(QStringLiteral("ckPopulated"));
  ckPopulated->setToolTip(QStringLiteral("Unchecked- Prints Blank Invoices"));

  const char* const taxCaptions[3] = {"Calculate Primary Tax ONLY", "Calculate Secondary Tax ONLY",
                                      "Calculate Both Taxes"};
  for (int i = 0; i < 3; ++i) {
    optTax[i] = new QRadioButton(QString::fromLatin1(taxCaptions[i]), this);
    optTax[i]->setObjectName(QStringLiteral("optTax_%1").arg(i));
    // The window keeps the one choice itself: the set-up may leave none chosen.
    optTax[i]->setAutoExclusive(false);
    // optTax_Click keeps exactly one option checked, because auto-exclusivity is turned off above.
    connect(optTax[i], &QRadioButton::clicked, this, [this, i] { optTax_Click(i); });
  }

  txtDeliveryCharge = new QLineEdit(this);
  txtDeliveryCharge->setObjectName(QStringLiteral("txtDeliveryCharge"));
  // ValidateChargeKey decides which key code reaches the box, and the filter returns that code.
  InstallKeyFilter(txtDeliveryCharge, [this](int code, const QString& text) {
    const int entered = VerifyDataRoutines::ValidateChargeKey(code, text);
    // A box showing no charge is emptied, so that the typed character replaces it.
    if (txtDeliveryCharge->text() == Zero()) txtDeliveryCharge->clear();
    return entered;
  });

  // The slip shown.
  fraSlip = new QGroupBox(QStringLiteral("Delivery Slip"), this);
  fraSlip->setObjectName(QStringLiteral("fraSlip"));
  auto* slip = new QGridLayout(fraSlip);
  slip->addWidget(new QLabel(QStringLiteral("Sold To"), fraSlip), 0, 0);
  slip->addWidget(new QLabel(QStringLiteral("Deliver To"), fraSlip), 0, 1);
  // Six address lines: sold-to labels in column 0 and editable ship-to boxes in column 1, both on
  // grid rows 1 to 6.
  for (int i = 0; i < 6; ++i) {
    lblCustomer[i] = Field(fraSlip, "lblCustomer");
    lblCustomer[i]->setObjectName(QStringLiteral("lblCustomer_%1").arg(i));
    txtShipto[i] = new QLineEdit(fraSlip);
    txtShipto[i]->setObjectName(QStringLiteral("txtShipto_%1").arg(i));
    slip->addWidget(lblCustomer[i], 1 + i, 0);
    slip->addWidget(txtShipto[i], 1 + i, 1);
  }
  lblAcctNo = Field(fraSlip, "lblAcctNo");
  lblTime = Field(fraSlip, "lblTime");
  auto* ids = new QHBoxLayout;
  ids->addWidget(new QLabel(QStringLiteral("Account No"), fraSlip));
  ids->addWidget(lblAcctNo);
  ids->addWidget(new QLabel(QStringLiteral("Time"), fraSlip));
  ids->addWidget(lblTime);
  slip->addLayout(ids, 7, 0, 1, 2);

  // Column 0 is units, 1 description, 2 unit cost and 3 item total. ShowSlipItems, CalcSubtotal,
  // PrefillAddItems and MergeAddedItems all use these indices.
  fgItems = new DataGrid(fraSlip);
  fgItems->setObjectName(QStringLiteral("fgItems"));
  fgItems->FormatString(QStringLiteral("^Units|<Product Description          |^            Unit Cost|^         Item Total"));
  // One row means only the heading row, so the grid holds no items.
  fgItems->setRows(1);
  slip->addWidget(fgItems, 8, 0, 1, 2);

  fraTax = new QGroupBox(fraSlip);
  fraTax->setObjectName(QStringLiteral("fraTax"));
  lblTaxHeading1 = new QLabel(fraTax);
  lblTaxHeading1->setObjectName(QStringLiteral("lblTaxHeading1"));
  lblTaxHeading2 = new QLabel(fraTax);
  lblTaxHeading2->setObjectName(QStringLiteral("lblTaxHeading2"));
  lblTax1 = Field(fraTax, "lblTax1");
  lblTax2 = Field(fraTax, "lblTax2");
  auto* tax = new QGridLayout(fraTax);
  tax->addWidget(lblTaxHeading1, 0, 0);
  tax->addWidget(lblTax1, 0, 1);
  tax->addWidget(lblTaxHeading2, 1, 0);
  tax->addWidget(lblTax2, 1, 1);
  // The tax frame appears only once LoadSlipAt or CalcSubtotal finds a tax applied in the set-up.
  fraTax->setVisible(false);

  lblTotal = Field(fraSlip, "lblTotal");
  lblCharge = Field(fraSlip, "lblCharge");
  lblGrandtotal = Field(fraSlip, "lblGrandtotal");
  auto* totals = new QGridLayout;
  totals->addWidget(new QLabel(QStringLiteral("Subtotal"), fraSlip), 0, 0);
  totals->addWidget(lblTotal, 0, 1);
  totals->addWidget(fraTax, 1, 0, 1, 2);
  totals->addWidget(new QLabel(QStringLiteral("Delivery Charge"), fraSlip), 2, 0);
  totals->addWidget(lblCharge, 2, 1);
  totals->addWidget(new QLabel(QStringLiteral("Grand Total"), fraSlip), 3, 0);
  totals->addWidget(lblGrandtotal, 3, 1);
  totals->setRowStretch(4, 1);

  fraInvoiceNo = new QGroupBox(QStringLiteral("Invoice No (if Printed)"), fraSlip);
  fraInvoiceNo->setObjectName(QStringLiteral("fraInvoiceNo"));
  lblInvoice = Field(fraInvoiceNo, "lblInvoice");
  (new QVBoxLayout(fraInvoiceNo))->addWidget(lblInvoice);
  // Stays hidden until the toggle button, case 12, shows it.
  fraInvoiceNo->setVisible(false);

  auto* slipButtons = new QVBoxLayout;
  slipButtons->addWidget(fraInvoiceNo);
  slipButtons->addWidget(cmdPrint[4]);
  slipButtons->addWidget(cmdPrint[8]);
  slipButtons->addWidget(cmdPrint[5]);
  slipButtons->addStretch();
  slip->addLayout(totals, 9, 1);
  slip->addLayout(slipButtons, 9, 0);
  // The slip panel is hidden until the toggle button opens it.
  fraSlip->setVisible(false);

  // Adding items.
  fraAddItems = new QGroupBox(QStringLiteral("Add Items to Current Delivery"), this);
  fraAddItems->setObjectName(QStringLiteral("fraAddItems"));
  fgAddItems = new DataGrid(fraAddItems);
  fgAddItems->setObjectName(QStringLiteral("fgAddItems"));
  // The five columns here match kSelCol through kItemTotalCol, which are defined further down.
  fgAddItems->FormatString(
      QStringLiteral("^Sel|^Qty   |^Description                           |^Sell Price  |^    Item Total"));
  fgAddItems->setRows(1);
  connect(fgAddItems, &DataGrid::cellClicked, this, [this] { fgAddItems_Click(); });
  txtQuantity = new QLineEdit(fraAddItems);
  txtQuantity->setObjectName(QStringLiteral("txtQuantity"));
  // Only keys that ValidateNumericKey accepts reach the quantity box.
  InstallKeyFilter(txtQuantity,
                   [](int code, const QString& text) { return VerifyDataRoutines::ValidateNumericKey(code, text); });
  // Installed after the key filter, so it sees the key first.
  txtQuantity->installEventFilter(this);
  auto* add = new QGridLayout(fraAddItems);
  const auto note = [this](const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), fraAddItems);
    l->setWordWrap(true);
    return l;
  };
  add->addWidget(note("Items will be Added to This Delivery Only"), 0, 0, 1, 3);
  add->addWidget(note("If Delivery is reucurring, item will not be added to next Delivery"), 1, 0, 1, 3);
  add->addWidget(note("Click Sel for each item, enter Quantity"), 2, 0, 1, 3);
  add->addWidget(note("Click Qty to Change Quantity"), 3, 0, 1, 3);
  add->addWidget(fgAddItems, 4, 0, 1, 3);
  add->addWidget(note("Quantity"), 5, 0);
  add->addWidget(txtQuantity, 5, 1);
  add->addWidget(note("Item Total is Automatically Calculated"), 5, 2);
  add->addWidget(cmdPrint[11], 6, 0);
  add->addWidget(cmdPrint[13], 6, 1);
  add->addWidget(cmdPrint[9], 7, 0);
  add->addWidget(cmdPrint[10], 7, 1);
  fraAddItems->setVisible(false);

  // The window: choices on the left, the grid in the middle, the slip on the right.
  auto* date = new QHBoxLayout;
  date->addWidget(DTPicker1, 1);
  date->addWidget(upDown);
  auto* left = new QVBoxLayout;
  left->addLayout(date);
  left->addWidget(lblWeekday);
  left->addWidget(lstVehicles);
  left->addWidget(ckPrintWorkSchedule);
  left->addWidget(ckMInvoices);
  left->addWidget(ckPopulated);
  for (QRadioButton* o : optTax) left->addWidget(o);
  auto* charge = new QHBoxLayout;
  charge->addWidget(cmdPrint[2]);
  charge->addWidget(txtDeliveryCharge, 1);
  left->addLayout(charge);
  left->addWidget(cmdPrint[1]);
  left->addSpacing(8);
  left->addWidget(cmdPrint[6]);
  left->addWidget(cmdPrint[7]);
  left->addWidget(cmdPrint[12]);
  left->addWidget(cmdPrint[3]);
  left->addStretch();
  left->addWidget(cmdPrint[0]);

  auto* middle = new QVBoxLayout;
  middle->addWidget(fgSchedule, 3);
  middle->addWidget(fraAddItems, 3);
  middle->addWidget(fraSchedule, 1);

  // A row of three parts: the options column, the grids in the middle at stretch 3, and the slip
  // at stretch 2.
  auto* main = new QHBoxLayout(this);
  main->addLayout(left);
  main->addLayout(middle, 3);
  main->addWidget(fraSlip, 2);

  setTabOrder(DTPicker1, lstVehicles);
  resize(1280, 760);

  // Index 0 is Sunday. DTPicker1_Change subtracts 1 from ProgramUniqueRoutines::Weekday, so a
  // Weekday of 1 shows Sunday, and an index out of range shows an empty label through value().
  WeekdayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                  QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                  QStringLiteral("Saturday")};

  fgSchedule->setRows(1);
  // The vehicle window hands over the vehicles' names, the item lists the
  // items the add-items grid offers.
  RegisterVehicleListTaker(this, [this](const QStringList& names) { TakeVehicleList(names); });
  RegisterItemListTaker(this, [this](const ItemLists& lists) { TakeItemLists(lists); });
}

// Every activation rebuilds the window's data, so coming back from another window shows deliveries
// as they are stored now.
void frmPrintSchedules::Form_Activate() { Initform(); }

void frmPrintSchedules::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmPrintSchedules::Form_Unload() {
  // Unhooks only when this form holds the hook, so another form's hooked grid is left alone.
  if (FlexGrid::HookedForm() == this) FlexGrid::UnhookGrid();
}

void frmPrintSchedules::Initform() {
  // With both sets emptied, unreadable amounts and unread slips are reported again, once each,
  // after every activation.
  told_.clear();
  toldUnread_.clear();
  // Nothing has been added to a slip yet, so Save Slip starts disabled.
  cmdPrint[8]->setEnabled(false);

  // 1. No work list, no rows; the table read again as the folder holds it
  // now (a delivery stored a moment ago included), past deliveries left for
  // the start-up to process.
  lstWorkSchedule->clear();
  rows_.clear();
  fgSchedule->setRows(1);
  DeliverySlipRoutines::LoadDeliveries(false);
  // The grid is rebuilt with no row clicked, so no slip is shown: the one
  // shown before may have been posted and deleted since.
  EmptySlip();

  // 2. The next work day from today.
  QDate start = Clock::Today();
  // Calling DTPicker1_Change directly makes sure the past-date check, weekday label and grid
  // follow this date.
  DTPicker1->setValue(ProgramUniqueRoutines::CheckHoliday(start));
  DTPicker1_Change();

  // 3. The first vehicle: its click shows the date and builds the grid.
  if (lstVehicles->count() > 0) {
    {
      // With signals blocked, setting row 0 cannot fire lstVehicles_Click, so the explicit call
      // below builds the grid exactly once, whether or not the row changed.
      const QSignalBlocker quiet(lstVehicles);
      lstVehicles->setCurrentRow(0);
    }
    lstVehicles_Click();
  }

  // 4.
  cmdPrint[12]->setEnabled(false);

  // 5. The invoice number, then the tax options.
  LoadInvoiceNumber();
  // SetupTaxOptions starts from the options' current state, read through TaxOptionState.
  SetupTaxOptions();

  // 6.-8. The defaults of the set-up.
  const SetupSettings& s = LiveSettings();
  // Each default applies only when its set-up flag equals 1; with no fixed charge, the charge box
  // shows Zero().
  ckPopulated->setChecked(s.ckPopulateInvoices == 1);
  txtDeliveryCharge->setText(s.ckDeliveryCharge == 1 ? s.txtDeliveryCharge : Zero());
  lblTax1->setText(Zero());
  lblTax2->setText(Zero());
}

// A date before today is reset to today, with a beep and a message if the master switches allow
// them. The date then passes through CheckHoliday, and the weekday label and grid follow. For
// example, a Weekday of 3 shows WeekdayNames[2], "Tuesday".
void frmPrintSchedules::DTPicker1_Change() {
  const QDate today = Clock::Today();
  if (DTPicker1->Value() < today) {
    DTPicker1->setValue(today);
    if (OmbrelDeliveryMasterModule::AlarmsOn) Beep();
    if (OmbrelDeliveryMasterModule::PromptsOn)
      MsgBox(QStringLiteral("Date has been Reset to Next Available Work Day"), MsgButtons::Ok,
             QStringLiteral("Invalid Date"));
  }
  QDate date = DTPicker1->Value();
  DTPicker1->setValue(ProgramUniqueRoutines::CheckHoliday(date));
  lblWeekday->setText(WeekdayNames.value(ProgramUniqueRoutines::Weekday(DTPicker1->Value()) - 1));
  LoadScheduleGrid();
}

// Steps one day forward; DTPicker1_Change then passes the new date through CheckHoliday.
void frmPrintSchedules::UpDown1_UpClick() {
  DTPicker1->setValue(DTPicker1->Value().addDays(1));
  DTPicker1_Change();
}

void frmPrintSchedules::UpDown1_DownClick() {
  // Back a day at a time to the nearest work day that is no holiday; the
  // holidays passed are not announced on the way back.
  // Only a date shown: a list that cannot be read now steps back over the
  // days off alone, and the date's own check below tells the operator.
  const QList<QDate> holidays = Holidays::ReadHolidays().value_or(QList<QDate>());
  // Starts one day back and keeps stepping back while NextWorkDay moves the date away from d or d
  // is a listed holiday. If d and the day before both fail, the date ends two days back. Since the
  // result can fall before today, DTPicker1_Change may then reset it to today.
  QDate d = DTPicker1->Value().addDays(-1);
  // The cap of 3660 steps makes the loop end even if no earlier date passes.
  for (int guard = 0; guard < 3660; ++guard) {
    QDate moved = d;
    if (ProgramUniqueRoutines::NextWorkDay(moved) == d && !holidays.contains(d)) break;
    d = d.addDays(-1);
  }
  DTPicker1->setValue(d);
  DTPicker1_Change();
}

void frmPrintSchedules::lstVehicles_Click() { LoadScheduleGrid(); }

// Rebuilds rows_ for the chosen date and vehicle, gives every row the starting charge, shows them,
// and reports slips that could not be read, but only those not reported before.
void frmPrintSchedules::LoadScheduleGrid() {
  // A rebuilt grid has no marks, and no slip of it has been completed yet.
  cmdPrint[8]->setEnabled(false);
  // An empty name means no vehicle is selected, and that gives an empty grid and a blank label.
  const QString vehicle = PickedVehicle();
  // The line names the vehicle and the date the grid shows, whichever of them changed.
  Label1[14]->setText(vehicle.isEmpty() ? QString()
                                        : vehicle + QStringLiteral(" - ") + RegionalText::FormatShortDate(PickedDate()));
  QStringList unread;
  if (vehicle.isEmpty())
    rows_.clear();
  else
    rows_ = BuildRows(DeliverySlipRoutines::Scheduled(), PickedDate(), vehicle, unread);
  // What the scan could not read now may be of this date and vehicle too.
  unread_ = DeliverySlipRoutines::NotReadByScan();
  unread_.add(unread);
  const QString charge = StartingCharge();
  // Every rebuild writes the starting charge into each row, so charges entered with Enter to Grid,
  // which change only fgSchedule, are replaced when the grid is rebuilt.
  for (Row& row : rows_) row.cells[kChargeCol] = charge;
  ShowRows();
  if (vehicle.isEmpty()) return;
  // A report goes out only when the set grew. Rebuilding the same vehicle twice with the same
  // unread slips reports them once, and the folder's own failure counts as one entry.
  const qsizetype told = toldUnread_.size();
  if (unread_.folder) toldUnread_.insert(QString());
  for (const QString& slip : unread_.slips) toldUnread_.insert(slip);
  if (toldUnread_.size() != told) DeliverySlipRoutines::TellNotShown(unread_, windowTitle());
}

QString frmPrintSchedules::StartingCharge() {
  // A fixed charge of the set-up is every delivery's charge; a charge that
  // may vary (0) is entered row by row.
  const SetupSettings& s = LiveSettings();
  if (s.ckDeliveryCharge != 1) return Zero();
  QStringList unreadable;
  // ReadAmount collects text it could not parse, and TellUnreadable shows each such text once.
  const Money charge = SlipMoney::ReadAmount(s.txtDeliveryCharge, &unreadable);
  TellUnreadable(unreadable);
  return charge.toCurrencyText();
}

// Copies rows_ into the grid, with rows_[r] on grid row r+1 under the heading row. Redraw is off
// while the cells are written. The current row becomes the first delivery, or the heading when
// there are none.
void frmPrintSchedules::ShowRows() {
  fgSchedule->setRedraw(false);
  ProgramUniqueRoutines::ClearGrid(*fgSchedule);
  fgSchedule->setRows(static_cast<int>(rows_.size()) + 1);
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    for (int c = 0; c < kColumns; ++c) fgSchedule->setTextMatrix(r + 1, c, rows_[static_cast<size_t>(r)].cells[c]);
  fgSchedule->setRedraw(true);
  fgSchedule->setRow(rows_.empty() ? 0 : 1);
  fgSchedule->setCol(0);
  // With no slip loaded for these rows, EnterCharge no longer writes to the slip labels.
  slipRow_ = 0;
  // The marks went with the old rows, and so do their customers.
  lstWorkSchedule->clear();
}

// Any click on a delivery row first loads its slip, whichever column was clicked. Only the mark
// column then changes marks; the charge column clears the charge box.
void frmPrintSchedules::fgSchedule_Click() {
  cmdPrint[12]->setEnabled(false);
  const int row = fgSchedule->Row();
  // The heading row and positions outside the grid do nothing.
  if (row < 1 || row >= fgSchedule->Rows()) return;
  if (!fgSchedule->TextMatrix(row, kSlipCol).isEmpty()) {
    // A slip that can no longer be read is not marked.
    if (!LoadSlip(fgSchedule->TextMatrix(row, kSlipCol))) {
      SetMark(row, false);
      return;
    }
  }
  const int col = fgSchedule->Col();
  if (col != kMarkCol) {
    if (col == kChargeCol) ClearCharge();
    return;
  }
  // The row is unmarked only when it was the one marked row; a click on a
  // row among several marked ones leaves that row alone marked.
  bool othersMarked = false;
  for (int r = 1; r < fgSchedule->Rows(); ++r) {
    if (r == row || !IsMarked(r)) continue;
    othersMarked = true;
    SetMark(r, false);
  }
  const bool mark = !IsMarked(row) || othersMarked;
  SetMark(row, mark);
  // Enter to Grid is enabled here but never disabled in this code.
  if (IsMarked(row)) {
    cmdPrint[12]->setEnabled(true);
    cmdPrint[1]->setEnabled(true);
  }
  // The work list names the deliveries marked now.
  FillWorkScheduleList();
}

// Does nothing for the heading row or positions outside the grid, and rewrites the cell only when
// the mark changes.
void frmPrintSchedules::SetMark(int row, bool marked) {
  if (row < 1 || row >= fgSchedule->Rows()) return;
  // Only a delivery can be marked: a row without a slip number has nothing to print.
  if (marked && fgSchedule->TextMatrix(row, kSlipCol).isEmpty()) return;
  const QString mark = marked ? Mark() : QString();
  if (fgSchedule->TextMatrix(row, kMarkCol) != mark) fgSchedule->setTextMatrix(row, kMarkCol, mark);
}

// Dispatches on the index in kButtons.
void frmPrintSchedules::cmdPrint_Click(int index) {
  switch (index) {
    case 0:
      FlexGrid::UnhookGrid();
      MainMenu::ReturnFrom(*this);
      break;
    case 1:
      EnterCharge();
      break;
    case 2:
      ClearCharge();
      break;
    case 3:
      PrintCycle();
      break;
    case 4:
      // Opens the add-items panel with the quantity box at 0 and the slip's current items copied
      // into it.
      fraAddItems->setVisible(true);
      txtQuantity->setText(QStringLiteral("0"));
      PrefillAddItems();
      break;
    case 5:
      fraSlip->setVisible(false);
      break;
    case 6:
      // SetMark skips rows without a slip number, so only deliveries get marked.
      for (int r = 1; r < fgSchedule->Rows(); ++r) SetMark(r, true);
      FillWorkScheduleList();
      break;
    case 7:
      for (int r = 1; r < fgSchedule->Rows(); ++r) SetMark(r, false);
      lstWorkSchedule->clear();
      break;
    case 8:
      SaveSlip();
      break;
    case 9:
      AddItemsToSlip();
      break;
    case 10:
      fraAddItems->setVisible(false);
      break;
    case 11:
      AddToGrid();
      break;
    case 12:
      // Shows or hides the slip; the invoice-number frame is made visible either way.
      fraSlip->setVisible(!fraSlip->isVisible());
      fraInvoiceNo->setVisible(true);  // the frame's title names the slip it shows
      break;
    case 13:
      fgAddItems_Click();
      fgAddItems->setEnabled(true);
      break;
    default:
      break;
  }
}

// Lists the customer of each marked row, top to bottom in grid order.
void frmPrintSchedules::FillWorkScheduleList() {
  lstWorkSchedule->clear();
  for (int r = 1; r < fgSchedule->Rows(); ++r)
    if (IsMarked(r)) lstWorkSchedule->addItem(fgSchedule->TextMatrix(r, kCustomerCol));
}

// The row count without the heading row.
int frmPrintSchedules::ScheduleRowCount() const { return fgSchedule->Rows() - 1; }

bool frmPrintSchedules::IsMarked(int row) const {
  return row >= 1 && row < fgSchedule->Rows() && !fgSchedule->TextMatrix(row, kMarkCol).isEmpty();
}

QString frmPrintSchedules::SlipOfRow(int row) const {
  return row >= 1 && row < fgSchedule->Rows() ? fgSchedule->TextMatrix(row, kSlipCol) : QString();
}

// Reads rows_, not the grid; this is right only while the grid still shows the rows that ShowRows
// copied from rows_.
QString frmPrintSchedules::StemOfRow(int row) const {
  return row >= 1 && row <= static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row) - 1].stem : QString();
}

QString frmPrintSchedules::SlipStem() const { return slipStem_; }

QDate frmPrintSchedules::PickedDate() const { return DTPicker1->Value(); }

QString frmPrintSchedules::PickedVehicle() const {
  const QListWidgetItem* item = lstVehicles->currentItem();
  return item ? item->text() : QString();
}

// Returns 0 when no row carries the slip; LoadSlipAt then uses the slip number itself as the file
// stem.
int frmPrintSchedules::RowOfSlip(const QString& slip) const {
  // The current row first: two files may carry the same slip number, and a
  // clicked row shows the slip of its own file.
  const int current = fgSchedule->Row();
  if (current >= 1 && current < fgSchedule->Rows() && fgSchedule->TextMatrix(current, kSlipCol) == slip) return current;
  for (int r = 1; r < fgSchedule->Rows(); ++r)
    if (fgSchedule->TextMatrix(r, kSlipCol) == slip) return r;
  return 0;
}

// Clears every slip field, hides the panel, and forgets slipRow_ and slipStem_, so EnterCharge
// writes nothing to the slip.
void frmPrintSchedules::EmptySlip() {
  for (int i = 0; i < 6; ++i) {
    lblCustomer[i]->clear();
    txtShipto[i]->clear();
  }
  lblAcctNo->clear();
  lblTime->clear();
  lblCharge->clear();
  fgItems->setRows(1);
  lblTotal->setText(Zero());
  lblTax1->setText(Zero());
  lblTax2->setText(Zero());
  lblGrandtotal->setText(Zero());
  fraSlip->setVisible(false);
  fraSlip->setTitle(QStringLiteral("Delivery Slip"));
  slipRow_ = 0;
  slipStem_.clear();
}

bool frmPrintSchedules::LoadSlip(const QString& slip) { return LoadSlipAt(RowOfSlip(slip), slip); }

// Rows outside 1..ScheduleRowCount give false without loading anything.
bool frmPrintSchedules::LoadSlipOfRow(int row) {
  if (row < 1 || row > ScheduleRowCount()) return false;
  return LoadSlipAt(row, SlipOfRow(row));
}

bool frmPrintSchedules::LoadSlipAt(int row, const QString& slip) {
  // A new slip: nothing added to it yet, and no item cleared from it.
  cmdPrint[8]->setEnabled(false);
  cleared_.clear();
  // The row's files are those it came from; a slip that no row shows is
  // looked for under its own number.
  const QString stem = row > 0 ? StemOfRow(row) : slip;
  // The items are read only when the addresses could be read.
  const std::optional<SlipAddresses> addresses = ReadSlipAddresses(stem);
  // An items file whose amount cannot be trusted makes the slip unreadable too.
  const DeliverySlipRoutines::DeliveryItems items =
      addresses ? DeliverySlipRoutines::ReadDeliveryItems(stem) : DeliverySlipRoutines::DeliveryItems{};
  if (!addresses || items.damaged) {
    EmptySlip();
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" cannot be read"), MsgButtons::Ok,
           QStringLiteral("Delivery Slip"));
    return false;
  }
  // slipRow_ and slipStem_ are set only after both reads succeed; a failure leaves them cleared by
  // EmptySlip.
  slipRow_ = row;
  slipStem_ = stem;
  fraSlip->setTitle(QStringLiteral("Delivery Slip ") + slip);
  // Time, account and charge come from the grid row. A slip that no row shows gets blank time and
  // account and a charge of Zero().
  lblTime->setText(row > 0 ? fgSchedule->TextMatrix(row, kTimeCol) : QString());
  lblAcctNo->setText(row > 0 ? fgSchedule->TextMatrix(row, kAccountCol) : QString());
  lblCharge->setText(row > 0 ? fgSchedule->TextMatrix(row, kChargeCol) : Zero());
  for (int i = 0; i < 6; ++i) {
    lblCustomer[i]->setText(addresses->soldTo[i]);
    txtShipto[i]->setText(addresses->shipTo[i]);
  }
  // ShowSlipItems sets lblTotal, which is then parsed back as the subtotal for the taxes.
  ShowSlipItems(items);
  const SetupSettings& s = LiveSettings();
  // The taxes are worked out when either tax flag in the set-up equals 1.
  if (s.ckApply1stTax == 1 || s.ckApply2ndTax == 1) {
    fraTax->setVisible(true);
    QStringList unreadable;
    const Money subtotal = SlipMoney::ReadAmount(lblTotal->text(), &unreadable);
    TellUnreadable(unreadable);
    ComputeTaxes(subtotal);
  } else {
    fraTax->setVisible(false);
  }
  UpdateGrandTotal();
  return true;
}

// Fills the four item columns and takes the subtotal from the file's stored amount, not from
// adding up the rows; CalcSubtotal adds up the rows.
void frmPrintSchedules::ShowSlipItems(const DeliverySlipRoutines::DeliveryItems& items) {
  fgItems->setRedraw(false);
  fgItems->setRows(static_cast<int>(items.rows.size()) + 1);
  for (int r = 0; r < static_cast<int>(items.rows.size()); ++r) {
    const auto& item = items.rows[static_cast<size_t>(r)];
    fgItems->setTextMatrix(r + 1, 0, item.units);
    fgItems->setTextMatrix(r + 1, 1, item.description);
    fgItems->setTextMatrix(r + 1, 2, item.price);
    fgItems->setTextMatrix(r + 1, 3, item.amount);
  }
  fgItems->setRedraw(true);
  QStringList unreadable;
  const Money amount = SlipMoney::ReadAmount(items.amount, &unreadable);
  TellUnreadable(unreadable);
  lblTotal->setText(amount.toCurrencyText());
}

// Each text is reported once per activation, because Initform empties told_.
void frmPrintSchedules::TellUnreadable(const QStringList& texts) {
  for (const QString& text : texts) {
    if (told_.contains(text)) continue;
    told_.insert(text);
    MsgBox(text + QStringLiteral(" cannot be read as an amount; it counts as 0"));
  }
}

// ---- Slip money ----

SlipMoney::TaxOptions frmPrintSchedules::TaxOptionState() const {
  // Records whether each of the three options is checked and enabled, for SlipMoney to work from.
  SlipMoney::TaxOptions o;
  for (int i = 0; i < 3; ++i) {
    o.selected[i] = optTax[i]->isChecked();
    o.enabled[i] = optTax[i]->isEnabled();
  }
  return o;
}

// SlipMoney decides each option's checked and enabled state from the two set-up flags and the
// current state. Signals are blocked while that state is written.
void frmPrintSchedules::SetupTaxOptions() {
  const SetupSettings& s = LiveSettings();
  const SlipMoney::TaxOptions o = SlipMoney::SetupTaxOptions(s.ckApply1stTax == 1, s.ckApply2ndTax == 1, TaxOptionState());
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker quiet(optTax[i]);
    optTax[i]->setChecked(o.selected[i]);
    optTax[i]->setEnabled(o.enabled[i]);
  }
}

void frmPrintSchedules::optTax_Click(int index) {
  // One option at a time; a click on the selected one keeps it selected.
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker quiet(optTax[i]);
    optTax[i]->setChecked(i == index);
  }
}

// Copies the set-up's headings, rates, apply flags and graduated limit and surcharge
// (txtGradulated[0] and [1]) into SlipMoney::TaxSettings. The headings and tax texts it returns go
// straight into the labels.
void frmPrintSchedules::ComputeTaxes(Money subtotal) {
  const SetupSettings& s = LiveSettings();
  SlipMoney::TaxSettings settings;
  settings.heading1 = s.cboTaxHeading1;
  settings.heading2 = s.cboTaxHeading2;
  settings.rate1 = s.cboRate1;
  settings.rate2 = s.cboRate2;
  settings.apply1 = s.ckApply1stTax == 1;
  settings.apply2 = s.ckApply2ndTax == 1;
  settings.graduated = s.ckApplyGraduated == 1;
  settings.limit = s.txtGradulated[0];
  settings.surcharge = s.txtGradulated[1];
  QStringList unreadable;
  const SlipMoney::Taxes taxes = SlipMoney::ComputeTaxes(subtotal, settings, TaxOptionState(), &unreadable);
  TellUnreadable(unreadable);
  lblTaxHeading1->setText(taxes.heading1);
  lblTaxHeading2->setText(taxes.heading2);
  lblTax1->setText(taxes.tax1);
  lblTax2->setText(taxes.tax2);
}

void frmPrintSchedules::UpdateGrandTotal() {
  QStringList unreadable;
  std::vector<Money> parts;
  for (QLabel* l : {lblTotal, lblCharge, lblTax1, lblTax2}) parts.push_back(SlipMoney::ReadAmount(l->text(), &unreadable));
  TellUnreadable(unreadable);
  const std::optional<Money> total = SlipMoney::Sum(parts);
  lblGrandtotal->setText(total ? total->toCurrencyText() : Zero());
}

// Adds up column 3 of fgItems, then reworks the taxes only when a tax applies; the tax frame is
// not hidden here otherwise.
void frmPrintSchedules::CalcSubtotal() {
  QStringList unreadable;
  std::vector<Money> amounts;
  for (int r = 1; r < fgItems->Rows(); ++r) amounts.push_back(SlipMoney::ReadAmount(fgItems->TextMatrix(r, 3), &unreadable));
  TellUnreadable(unreadable);
  const std::optional<Money> subtotal = SlipMoney::Sum(amounts);
  lblTotal->setText(subtotal ? subtotal->toCurrencyText() : Zero());
  const SetupSettings& s = LiveSettings();
  if (s.ckApply1stTax == 1 || s.ckApply2ndTax == 1) {
    fraTax->setVisible(true);
    ComputeTaxes(subtotal.value_or(Money()));
  }
  UpdateGrandTotal();
}

// ---- Delivery charge ----

void frmPrintSchedules::ClearCharge() {
  // Focus goes to the box so the next charge can be typed at once.
  txtDeliveryCharge->setText(Zero());
  txtDeliveryCharge->setFocus();
}

// Writes the charge box into the current row's charge cell. It works only on a marked row; an
// unmarked row gets a message and a cleared box.
void frmPrintSchedules::EnterCharge() {
  const int row = fgSchedule->Row();
  if (row < 1 || row >= fgSchedule->Rows()) return;
  if (!IsMarked(row)) {
    MsgBox(QStringLiteral("You have not selected a Delivery from the Grid"));
    ClearCharge();
    return;
  }
  // An empty box is no charge.
  QStringList unreadable;
  const Money charge = SlipMoney::ReadAmount(txtDeliveryCharge->text(), &unreadable);
  TellUnreadable(unreadable);
  // The parsed value goes back into the box too, so the box and the cell show the same formatted
  // text.
  const QString text = charge.toCurrencyText();
  fgSchedule->setTextMatrix(row, kChargeCol, text);
  txtDeliveryCharge->setText(text);
  // The slip shown takes the charge only when it is that row's slip (keys
  // move the current row without loading its slip); any other row's slip
  // takes it from the grid when it is loaded.
  if (row != slipRow_) return;
  lblCharge->setText(text);
  UpdateGrandTotal();
}

// ---- The lists ----

void frmPrintSchedules::TakeVehicleList(const QStringList& names) {
  // Blocked so that filling the list builds no grid; Initform selects the first vehicle and builds
  // it once.
  const QSignalBlocker quiet(lstVehicles);
  lstVehicles->clear();
  lstVehicles->addItems(names);
}

void frmPrintSchedules::TakeItemLists(const ItemLists& lists) {
  // The rows change, so clears recorded against the old rows no longer apply.
  cleared_.clear();
  fgAddItems->setRedraw(false);
  fgAddItems->setRows(1);
  // Inventoried items take their price from priceTexts at the same index, or an empty price when
  // that list is shorter. Non-inventoried items start at Zero() price and total.
  for (int i = 0; i < lists.inventoriedNames.size(); ++i)
    fgAddItems->AddItem({QString(), QString(), lists.inventoriedNames[i], lists.priceTexts.value(i), QString()});
  for (const QString& name : lists.nonInventoriedNames)
    fgAddItems->AddItem({QString(), QString(), name, Zero(), Zero()});
  fgAddItems->setRedraw(true);
}

// ---- Adding items ----

namespace {
// Column indices of fgAddItems, matching its heading format.
constexpr int kSelCol = 0, kQtyCol = 1, kDescriptionCol = 2, kPriceCol = 3, kItemTotalCol = 4;
}  // namespace

// A printable key in the quantity box first empties a box showing "0". The event is always passed
// on to Form::eventFilter, so the key still reaches the box.
bool frmPrintSchedules::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtQuantity && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty() && key->text()[0].isPrint()) txtQuantity_KeyDown();
  }
  return Form::eventFilter(watched, event);
}

void frmPrintSchedules::txtQuantity_KeyDown() {
  if (txtQuantity->text() == QLatin1String("0")) txtQuantity->clear();
}

// For each slip item, the first add-items row with the same description takes the slip's units and
// item total. For example, a slip line "3 | Bread" shows 3 in Bread's Qty column.
void frmPrintSchedules::PrefillAddItems() {
  for (int i = 1; i < fgItems->Rows(); ++i) {
    const QString description = fgItems->TextMatrix(i, 1);
    for (int j = 1; j < fgAddItems->Rows(); ++j) {
      if (fgAddItems->TextMatrix(j, kDescriptionCol) != description) continue;
      fgAddItems->setTextMatrix(j, kQtyCol, fgItems->TextMatrix(i, 0));
      fgAddItems->setTextMatrix(j, kItemTotalCol, fgItems->TextMatrix(i, 3));
      // Shown again with the slip's units, the item stays on the slip.
      cleared_.remove(description);
      break;
    }
  }
}

// In the Sel column, a marked row is cleared, after a confirmation when it has a quantity. The
// clear is recorded in cleared_, so MergeAddedItems removes the item from the slip. An unmarked
// row is marked instead, and the grid is locked until Add to Grid or Cancel re-enables it.
void frmPrintSchedules::fgAddItems_Click() {
  const int row = fgAddItems->Row();
  if (row < 1 || row >= fgAddItems->Rows()) return;
  const QString description = fgAddItems->TextMatrix(row, kDescriptionCol);
  const bool marked = !fgAddItems->TextMatrix(row, kSelCol).isEmpty();
  switch (fgAddItems->Col()) {
    case kSelCol:
      if (marked) {
        if (!fgAddItems->TextMatrix(row, kQtyCol).isEmpty() &&
            AskBeforeDeleting(QStringLiteral("Do you want to Clear this Item?"), MsgButtons::YesNo,
                              QStringLiteral("Clear Item")) == MsgAnswer::No)
          return;
        for (int c : {kSelCol, kQtyCol, kItemTotalCol}) fgAddItems->setTextMatrix(row, c, QString());
        cleared_.insert(description);
        return;
      }
      fgAddItems->setTextMatrix(row, kSelCol, Mark());
      cleared_.remove(description);
      fgAddItems->setEnabled(false);
      txtQuantity->setFocus();
      // The box takes the row's quantity only when it does not show "0".
      if (txtQuantity->text() != QLatin1String("0")) txtQuantity->setText(fgAddItems->TextMatrix(row, kQtyCol));
      return;
    // Loads the row's quantity into the box, or 0 when there is none, and marks the row for
    // editing.
    case kQtyCol: {
      const QString qty = fgAddItems->TextMatrix(row, kQtyCol);
      txtQuantity->setText(qty.isEmpty() ? QStringLiteral("0") : qty);
      fgAddItems->setTextMatrix(row, kSelCol, Mark());
      cleared_.remove(description);
      fgAddItems->setEnabled(false);
      txtQuantity->setFocus();
      return;
    }
    default:
      return;
  }
}

void frmPrintSchedules::AddToGrid() {
  // A quantity the box cannot give (empty, no digit) is none; digits too
  // many for an amount are more units than a slip line holds.
  const QString typed = txtQuantity->text().trimmed();
  std::optional<Money> quantity = SlipMoney::ReadQuantity(typed);
  static const QRegularExpression plainNumber(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
  // For example, a long digit string such as "99999999999999999999", which ReadQuantity cannot
  // give, is too long. "abc" has no digit, so it falls back to 0.
  const bool tooLong = !quantity && typed.contains(QRegularExpression(QStringLiteral("[0-9]"))) &&
                       plainNumber.match(typed).hasMatch();
  if (!quantity && !tooLong) {
    txtQuantity->setText(QStringLiteral("0"));
    quantity = Money();
  }
  // The cap is kMostUnits whole units in Money's scaled form; the message states that limit as
  // 32767.
  if (tooLong || *quantity > Money::FromUnits(SlipMoney::kMostUnits * Money::kScale)) {
    MsgBox(QStringLiteral("The Quantity cannot be more than 32767"));
    txtQuantity->setFocus();
    return;
  }
  // A zero quantity only warns; it is still written to the row with an item total of
  // ItemTotal(price, 0).
  if (quantity->isZero()) {
    if (OmbrelDeliveryMasterModule::AlarmsOn) Beep();
    if (OmbrelDeliveryMasterModule::PromptsOn) MsgBox(QStringLiteral(" Enter a Quantity"));
  }
  // Unlocks the grid that fgAddItems_Click disabled while the quantity was entered.
  fgAddItems->setEnabled(true);
  const int row = fgAddItems->Row();
  if (row >= 1 && row < fgAddItems->Rows()) {
    // The Qty cell takes the box text as typed, so it is what MergeAddedItems later reads back
    // with ReadQuantity.
    fgAddItems->setTextMatrix(row, kQtyCol, txtQuantity->text());
    QStringList unreadable;
    const Money price = SlipMoney::ReadAmount(fgAddItems->TextMatrix(row, kPriceCol), &unreadable);
    TellUnreadable(unreadable);
    const std::optional<Money> total = SlipMoney::ItemTotal(price, *quantity);
    fgAddItems->setTextMatrix(row, kItemTotalCol, total.value_or(Money()).toCurrencyText());
  }
  txtQuantity->setText(QStringLiteral("0"));
}

// Matches each add-items row to a slip line by description. An unselected row removes its line
// only when the operator cleared it. A selected row whose quantity cannot be read is listed and
// unmarked. Any other selected row updates the matching line's units, price and total, or appends
// a new line.
void frmPrintSchedules::MergeAddedItems() {
  QStringList noQuantity;
  for (int j = 1; j < fgAddItems->Rows(); ++j) {
    const QString description = fgAddItems->TextMatrix(j, kDescriptionCol);
    int i = 1;
    while (i < fgItems->Rows() && fgItems->TextMatrix(i, 1) != description) ++i;
    const bool onSlip = i < fgItems->Rows();
    if (fgAddItems->TextMatrix(j, kSelCol).isEmpty()) {
      // An item cleared by the operator leaves the slip; others stay as they are.
      if (onSlip && cleared_.contains(description)) fgItems->RemoveItem(i);
      continue;
    }
    const QString qty = fgAddItems->TextMatrix(j, kQtyCol);
    const std::optional<Money> units = SlipMoney::ReadQuantity(qty);
    if (!units) {
      noQuantity << description;
      fgAddItems->setTextMatrix(j, kSelCol, QString());
      continue;
    }
    // The item at today's price: the price shown times the units.
    QStringList unreadable;
    const Money price = SlipMoney::ReadAmount(fgAddItems->TextMatrix(j, kPriceCol), &unreadable);
    TellUnreadable(unreadable);
    const QString total = SlipMoney::ItemTotal(price, *units).value_or(Money()).toCurrencyText();
    if (onSlip) {
      fgItems->setTextMatrix(i, 0, qty);
      fgItems->setTextMatrix(i, 2, fgAddItems->TextMatrix(j, kPriceCol));
      fgItems->setTextMatrix(i, 3, total);
      fgAddItems->setTextMatrix(j, kSelCol, QString());
    } else {
      fgItems->AddItem({qty, description, fgAddItems->TextMatrix(j, kPriceCol), total});
    }
  }
  // Every clear has now been applied, so none carries over to the next merge.
  cleared_.clear();
  if (!noQuantity.isEmpty())
    MsgBox(QStringLiteral("These items have no Quantity and were not added:") + u'\n' + noQuantity.join(u'\n'),
           MsgButtons::Ok, QStringLiteral("Add Items"));
}

// Runs the merge before the add-items grid is cleared, because the merge reads its marks. It then
// reloads the item lists, closes the panel, recomputes the totals, and enables Save Slip.
void frmPrintSchedules::AddItemsToSlip() {
  MergeAddedItems();
  // The grid is filled again as at start-up, with every window's item lists.
  ProgramUniqueRoutines::ClearGrid(*fgAddItems);
  LoadInventoriedItems();
  LoadNonInventoriedItems();
  fraAddItems->setVisible(false);
  fgAddItems->setEnabled(true);
  CalcSubtotal();
  cmdPrint[8]->setEnabled(true);
}
