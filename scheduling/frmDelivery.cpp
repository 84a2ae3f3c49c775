/*
 * Runs the delivery-creation window. In the set-up frame the operator chooses the slip number, the
 * deliver-to address, the date and time, a one-time or recurring frequency, the vehicle and a
 * reference. Priced and non-priced lines are then posted to the fgDelivery grid, and Store writes
 * the slip. Menu handlers switch between the set-up, items, non-priced and account frames through
 * HideAllFrames. LineCount, Total, slipFull_, vehicleCapacity_ and DeliveryFrequency carry the
 * slip's state between handlers; grid rows 1..LineCount hold the lines and row 0 the headings.
 * TakeCustomer fills the account fields, and Form_Activate resets the window for a new slip and
 * shows them.
 */
#include "scheduling/frmDelivery.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/KeyFilter.h"
#include "platform/MessageService.h"
#include "scheduling/DateRules.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace M = OmbrelDeliveryMasterModule;
using DeliveryEntry::UnitsCheck;

namespace {

// Creates a label owned by parent and gives it an object name, so it can be looked up by that
// name.
QLabel* MakeLabel(const QString& text, QWidget* parent, const QString& name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* MakeButton(const QString& text, QWidget* parent, const QString& name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

frmDelivery::frmDelivery() : Form(QStringLiteral("frmDelivery"), QStringLiteral("OmbrelDelivery")) {}

// Copies the handed-over account into the frmDelivery instance that Forms::Get returns.
// ShowCustomer puts these fields on screen when the window activates.
Form& frmDelivery::TakeCustomer(const CustomerHandover& c) {
  frmDelivery& w = Forms::Get<frmDelivery>();
  w.AcctNo = c.AcctNo;
  w.Customer = c.Customer;
  w.Street = c.Street;
  w.Address2 = c.Address2;
  w.Address3 = c.Address3;
  w.State = c.State;
  w.Address4 = c.Address4;
  w.Tel = c.Tel;
  return w;
}

// ---------------------------------------------------------------- building

void frmDelivery::Form_Load() {
  setWindowTitle(QStringLiteral("Delivery Creation"));
  auto* outer = new QVBoxLayout(this);

  menuBar = new QMenuBar(this);
  outer->setMenuBar(menuBar);
  QMenu* mnuScreens = menuBar->addMenu(QStringLiteral("View Screens"));
  mnuScreens->setObjectName(QStringLiteral("mnuScreens"));
  mnuAccount = mnuScreens->addAction(QStringLiteral("Toggle Account Screen"));
  mnuSetup = mnuScreens->addAction(QStringLiteral("Toggle Setup Screen"));
  QMenu* mnuToggle = menuBar->addMenu(QStringLiteral("Add to Delivery"));
  mnuToggle->setObjectName(QStringLiteral("mnuToggle"));
  mnuItems = mnuToggle->addAction(QStringLiteral("Sales Items"));
  mnuNonInvoiced = mnuToggle->addAction(QStringLiteral("Non-Priced Item"));
  // The popup menu is not on the menu bar; the grid's context-menu request shows it.
  mnupopup = new QMenu(QStringLiteral("Popup"), this);
  mnupopup->setObjectName(QStringLiteral("mnupopup"));
  mnuDeleteItem = mnupopup->addAction(QStringLiteral("Delete Item"));
  connect(mnuAccount, &QAction::triggered, this, [this] { mnuAccount_Click(); });
  connect(mnuSetup, &QAction::triggered, this, [this] { mnuSetup_Click(); });
  connect(mnuItems, &QAction::triggered, this, [this] { mnuItems_Click(); });
  connect(mnuNonInvoiced, &QAction::triggered, this, [this] { mnuNonInvoiced_Click(); });
  connect(mnuDeleteItem, &QAction::triggered, this, [this] { mnuDeleteItem_Click(); });

  // Built before the layout below, because that layout places fraSetup, fraItems, fraNonPriced and
  // fraTemplates.
  BuildSetupFrame();
  BuildItemFrames();
  BuildTemplateFrame();

  fraCustomer = new QGroupBox(QStringLiteral("Account Data"), this);
  fraCustomer->setObjectName(QStringLiteral("fraCustomer"));
  auto* acct = new QVBoxLayout(fraCustomer);
  lblAcct = MakeLabel(QString(), fraCustomer, QStringLiteral("lblAcct"));
  acct->addWidget(lblAcct);
  const char* captions[] = {"Name", "Street", "Apt", "City", "St", "Zip"};
  for (int i = 0; i < 6; ++i) {
    lblCustomer[i] = MakeLabel(QLatin1String(captions[i]), fraCustomer, QStringLiteral("lblCustomer_%1").arg(i));
    acct->addWidget(lblCustomer[i]);
  }

  cmdRedo = MakeButton(QStringLiteral("&ReDo"), this, QStringLiteral("cmdRedo"));
  cmdExit = MakeButton(QStringLiteral("Re&turn to Menu"), this, QStringLiteral("cmdExit"));
  cmdStore = MakeButton(QStringLiteral("Store Delivery..........."), this, QStringLiteral("cmdStore"));
  cmdTemplate[2] = MakeButton(QStringLiteral("Save as Template"), this, QStringLiteral("cmdTemplate_2"));
  connect(cmdRedo, &QPushButton::clicked, this, [this] { cmdRedo_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(cmdStore, &QPushButton::clicked, this, [this] { cmdStore_Click(); });
  connect(cmdTemplate[2], &QPushButton::clicked, this, [this] { cmdTemplate_Click(2); });

  fgDelivery = new DataGrid(this);
  fgDelivery->setObjectName(QStringLiteral("fgDelivery"));
  fgDelivery->FormatString(QStringLiteral("^Quantity|<Item Description      |^Unit Price|^Extension"));
  fgDelivery->setTextMatrix(0, 0, QStringLiteral("Quantity"));
  fgDelivery->setTextMatrix(0, 1, QStringLiteral("Item Description"));
  fgDelivery->setTextMatrix(0, 2, QStringLiteral("Unit Price"));
  fgDelivery->setTextMatrix(0, 3, QStringLiteral("Extension"));
  // One heading row plus kMaxLines rows for lines.
  fgDelivery->setRows(DeliveryEntry::kMaxLines + 1);
  fgDelivery->setContextMenuPolicy(Qt::CustomContextMenu);
  // Through this filter, key presses in the grid become edits of the quantity column (see
  // eventFilter).
  fgDelivery->installEventFilter(this);
  connect(fgDelivery, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex index = fgDelivery->indexAt(pos);
    if (index.isValid()) {
      // Selects the clicked cell, so fgDelivery_MouseUp and mnuDeleteItem_Click act on it; the
      // grid row is set to the model row plus one.
      fgDelivery->setRow(index.row() + 1);
      fgDelivery->setCol(index.column());
    }
    // Called even when the click hits no cell; the grid's current row from before then decides
    // whether the popup shows.
    fgDelivery_MouseUp(true, fgDelivery->viewport()->mapToGlobal(pos));
  });
  txtTotal = new QLineEdit(QStringLiteral("Total"), this);
  txtTotal->setObjectName(QStringLiteral("txtTotal"));
  txtTotal->setReadOnly(true);

  Label3[3] = MakeLabel(QStringLiteral("No Templates have been Created"), this, QStringLiteral("Label3_3"));

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(fraSetup);
  left->addWidget(fraItems);
  left->addWidget(fraNonPriced);
  left->addWidget(fraCustomer);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(fraTemplates);
  right->addWidget(Label3[3]);
  fgDelivery->setMinimumWidth(380);
  right->addWidget(fgDelivery, 1);
  auto* totals = new QHBoxLayout;
  totals->addStretch(1);
  totals->addWidget(txtTotal);
  right->addLayout(totals);
  // Two by two, so that the window fits a small screen beside the set-up frame.
  auto* buttons = new QGridLayout;
  int place = 0;
  // Fills the grid row by row: places 0 to 3 go to cells (0,0), (0,1), (1,0) and (1,1).
  for (QPushButton* b : {cmdRedo, cmdTemplate[2], cmdStore, cmdExit}) {
    buttons->addWidget(b, place / 2, place % 2);
    ++place;
  }
  right->addLayout(buttons);
  top->addLayout(left);
  top->addLayout(right, 1);
  left->setSizeConstraint(QLayout::SetMinimumSize);
  outer->addLayout(top);

  // Fills the frequency list before any handler reads it by row index.
  InitDeliveryLists();
  QDate today = Clock::Today();
  // The first date offered is today, passed through CheckHoliday; PrepareNewDelivery sets it the
  // same way on every activation.
  DTShip->setValue(ProgramUniqueRoutines::CheckHoliday(today));

  // The item and vehicle lists, as they stand now and at every refill.
  RegisterItemListTaker(this, [this](const ItemLists& lists) {
    TakeItemLists(lists.inventoriedNames, lists.priceTexts, lists.nonInventoriedNames);
  });
  RegisterVehicleListTaker(this, [this](const QStringList& names) { TakeVehicleList(names); });
  // At the start only the set-up frame is visible.
  HideAllFrames();
  fraSetup->show();
  // The window's own size before a kept layout or the centring applies.
  adjustSize();
}

void frmDelivery::BuildSetupFrame() {
  fraSetup = new QGroupBox(QStringLiteral("Delivery Setup"), this);
  fraSetup->setObjectName(QStringLiteral("fraSetup"));
  auto* g = new QGridLayout(fraSetup);

  Label3[0] = MakeLabel(QStringLiteral("Create your own numbering sequence"), fraSetup, QStringLiteral("Label3_0"));
  Label3[9] = MakeLabel(QStringLiteral("(Must be numeric with "), fraSetup, QStringLiteral("Label3_9"));
  Label3[10] = MakeLabel(QStringLiteral("no special characters)"), fraSetup, QStringLiteral("Label3_10"));
  lblInvoiceNo = MakeLabel(QStringLiteral("Next Delivery Slip ->"), fraSetup, QStringLiteral("lblInvoiceNo"));
  txtDeliveryNo = new QLineEdit(fraSetup);
  txtDeliveryNo->setObjectName(QStringLiteral("txtDeliveryNo"));
  txtDeliveryNo->setToolTip(QStringLiteral("Displays the next Delivery Slip Number"));
  // A slip number has at most ten characters.
  txtDeliveryNo->setMaxLength(10);
  txtDeliveryNo->installEventFilter(this);
  cmdInvoice[2] = MakeButton(QStringLiteral("Reload Next Delivery Slip"), fraSetup, QStringLiteral("cmdInvoice_2"));
  cmdInvoice[4] = MakeButton(QStringLiteral("Enter New Delivery Slip No"), fraSetup, QStringLiteral("cmdInvoice_4"));
  InstallKeyFilter(txtDeliveryNo, [](int code, const QString& text) {
    if (code == u'.') {
      // A slip number names a file: it takes no decimal point.
      Beep();
      return 0;
    }
    // The text check runs first. A key it rejects (0) never reaches the numeric check; otherwise
    // the code it returns is checked as a number.
    const int passed = VerifyDataRoutines::ValidateTextKey(code, text);
    return passed ? VerifyDataRoutines::ValidateNumericKey(passed, text) : 0;
  });

  lblAcctNo = MakeLabel(QString(), fraSetup, QStringLiteral("lblAcctNo"));
  Label2[10] = MakeLabel(QStringLiteral("Sold To"), fraSetup, QStringLiteral("Label2_10"));
  Label2[53] = MakeLabel(QStringLiteral("Deliver To"), fraSetup, QStringLiteral("Label2_53"));
  for (int i = 6; i < 12; ++i)
    lblCustomer[i] = MakeLabel(QString(), fraSetup, QStringLiteral("lblCustomer_%1").arg(i));
  // Every deliver-to box, including the attention line at index 6, passes its keys through the
  // quote check.
  auto quote = [](int code, const QString&) { return VerifyDataRoutines::ValidateQuoteKey(code); };
  for (int i = 0; i < 7; ++i) {
    txtShipto[i] = new QLineEdit(fraSetup);
    txtShipto[i]->setObjectName(QStringLiteral("txtShipto_%1").arg(i));
    InstallKeyFilter(txtShipto[i], quote);
  }
  txtShipto[6]->setToolTip(QStringLiteral("Enter Attn Line here"));
  Label3[4] = MakeLabel(QStringLiteral("To the Attn of: (Optional)"), fraSetup, QStringLiteral("Label3_4"));
  cmdShipToAddress[0] = MakeButton(QStringLiteral("Same as Sold to"), fraSetup, QStringLiteral("cmdShipToAddress_0"));
  cmdShipToAddress[1] = MakeButton(QStringLiteral("Clear Deliver To"), fraSetup, QStringLiteral("cmdShipToAddress_1"));

  DTShip = new DatePicker(fraSetup);
  DTShip->setObjectName(QStringLiteral("DTShip"));
  lblShipping[1] = MakeLabel(QStringLiteral("Delivery Date"), fraSetup, QStringLiteral("lblShipping_1"));
  lblShipping[0] = MakeLabel(QStringLiteral("Delivery Time"), fraSetup, QStringLiteral("lblShipping_0"));
  lstTime = new QListWidget(fraSetup);
  lstTime->setObjectName(QStringLiteral("lstTime"));

  Label3[6] = MakeLabel(QStringLiteral("Select Delivery Type"), fraSetup, QStringLiteral("Label3_6"));
  optRecurring[0] = new QRadioButton(QStringLiteral("This Delivery is Recurring"), fraSetup);
  optRecurring[1] = new QRadioButton(QStringLiteral("This is a one-time Delivery"), fraSetup);
  optRecurring[0]->setObjectName(QStringLiteral("optRecurring_0"));
  optRecurring[1]->setObjectName(QStringLiteral("optRecurring_1"));
  // The one-time option starts checked, with the frequency list and its caption hidden, as
  // PrepareNewDelivery leaves them.
  optRecurring[1]->setChecked(true);
  Label3[5] = MakeLabel(QStringLiteral("Select Delivery Frequency"), fraSetup, QStringLiteral("Label3_5"));
  lstFrequency = new QListWidget(fraSetup);
  lstFrequency->setObjectName(QStringLiteral("lstFrequency"));
  lstFrequency->hide();
  Label3[5]->hide();

  Label3[7] = MakeLabel(QStringLiteral("Set options, then Select a Vehicle"), fraSetup, QStringLiteral("Label3_7"));
  Label2[0] = MakeLabel(QStringLiteral("Load to Vehicle"), fraSetup, QStringLiteral("Label2_0"));
  lstVehicles = new QListWidget(fraSetup);
  lstVehicles->setObjectName(QStringLiteral("lstVehicles"));
  ckCapacity = new QCheckBox(QStringLiteral("Ignore Vehicle Capacity"), fraSetup);
  ckCapacity->setObjectName(QStringLiteral("ckCapacity"));
  ckProduct = new QCheckBox(QStringLiteral("Ignore Specific Product"), fraSetup);
  ckProduct->setObjectName(QStringLiteral("ckProduct"));
  Label3[1] = MakeLabel(QStringLiteral("Enter a Reference (Optional) (PO, etc)"), fraSetup, QStringLiteral("Label3_1"));
  txtReference = new QLineEdit(fraSetup);
  txtReference->setObjectName(QStringLiteral("txtReference"));
  txtReference->installEventFilter(this);
  cmdInvoice[0] = MakeButton(QStringLiteral("Continue......"), fraSetup, QStringLiteral("cmdInvoice_0"));
  cmdInvoice[1] = MakeButton(QStringLiteral("&Menu"), fraSetup, QStringLiteral("cmdInvoice_1"));

  fraMulti = new QGroupBox(QStringLiteral("Select Multiple Days per Week"), fraSetup);
  fraMulti->setObjectName(QStringLiteral("fraMulti"));
  auto* days = new QGridLayout(fraMulti);
  const char* dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // ckMulti is indexed 1..7, Sunday first. The days take two rows of four cells, and Close/Accept
  // takes the free cell at row 1, column 3.
  for (int i = 1; i <= 7; ++i) {
    ckMulti[i] = new QCheckBox(QLatin1String(dayNames[i - 1]), fraMulti);
    ckMulti[i]->setObjectName(QStringLiteral("ckMulti_%1").arg(i));
    days->addWidget(ckMulti[i], (i - 1) / 4, (i - 1) % 4);
  }
  cmdInvoice[3] = MakeButton(QStringLiteral("Close/Accept"), fraMulti, QStringLiteral("cmdInvoice_3"));
  days->addWidget(cmdInvoice[3], 1, 3);
  fraMulti->hide();

  // r moves on with the last widget of each grid row (r++), so a new row only needs its widgets
  // added in between.
  int r = 0;
  g->addWidget(Label3[0], r, 0, 1, 2);
  g->addWidget(Label3[9], r, 2);
  g->addWidget(Label3[10], r++, 3);
  g->addWidget(lblInvoiceNo, r, 0);
  g->addWidget(txtDeliveryNo, r, 1);
  g->addWidget(cmdInvoice[2], r, 2);
  g->addWidget(cmdInvoice[4], r++, 3);
  g->addWidget(lblAcctNo, r, 0);
  g->addWidget(Label2[10], r, 1);
  g->addWidget(Label2[53], r++, 2, 1, 2);
  // Sold-to labels 6..11 and deliver-to boxes 0..5 share rows, one address line per row.
  for (int i = 0; i < 6; ++i) {
    g->addWidget(lblCustomer[i + 6], r, 1);
    g->addWidget(txtShipto[i], r++, 2, 1, 2);
  }
  g->addWidget(Label3[4], r, 1);
  g->addWidget(txtShipto[6], r++, 2, 1, 2);
  g->addWidget(cmdShipToAddress[0], r, 2);
  g->addWidget(cmdShipToAddress[1], r++, 3);
  g->addWidget(lblShipping[1], r, 0);
  g->addWidget(DTShip, r, 1);
  g->addWidget(lblShipping[0], r, 2);
  // The time list spans three rows, beside the date, type and frequency rows.
  g->addWidget(lstTime, r++, 3, 3, 1);
  g->addWidget(Label3[6], r, 0);
  g->addWidget(optRecurring[0], r, 1);
  g->addWidget(optRecurring[1], r++, 2);
  g->addWidget(Label3[5], r, 0);
  g->addWidget(lstFrequency, r++, 1, 1, 2);
  g->addWidget(fraMulti, r++, 0, 1, 4);
  g->addWidget(Label3[7], r, 0);
  g->addWidget(Label2[0], r, 1);
  g->addWidget(lstVehicles, r, 2);
  auto* checks = new QVBoxLayout;
  checks->addWidget(ckCapacity);
  checks->addWidget(ckProduct);
  g->addLayout(checks, r++, 3);
  g->addWidget(Label3[1], r, 0, 1, 2);
  g->addWidget(txtReference, r++, 2, 1, 2);
  g->addWidget(cmdInvoice[0], r, 2);
  g->addWidget(cmdInvoice[1], r++, 3);

  // All five set-up buttons go to cmdInvoice_Click, which switches on the index.
  for (int i = 0; i < 5; ++i)
    connect(cmdInvoice[i], &QPushButton::clicked, this, [this, i] { cmdInvoice_Click(i); });
  for (int i = 0; i < 2; ++i) {
    connect(cmdShipToAddress[i], &QPushButton::clicked, this, [this, i] { cmdShipToAddress_Click(i); });
    connect(optRecurring[i], &QRadioButton::clicked, this, [this, i] { optRecurring_Click(i); });
  }
  connect(DTShip, &DatePicker::Change, this, [this] { DTShip_Change(); });
  // Row changes, not clicks, drive these two lists, so moving with the keyboard also picks a
  // frequency or a vehicle. Code that sets a row without running the handler wraps the change in a
  // QSignalBlocker.
  connect(lstFrequency, &QListWidget::currentRowChanged, this, [this] { lstFrequency_Click(); });
  connect(lstVehicles, &QListWidget::currentRowChanged, this, [this] { lstVehicles_Click(); });
}

void frmDelivery::BuildItemFrames() {
  fraItems = new QGroupBox(QStringLiteral("Sales Items"), this);
  fraItems->setObjectName(QStringLiteral("fraItems"));
  auto* g = new QGridLayout(fraItems);
  Label4[0] = MakeLabel(QStringLiteral("Select Items from the list below"), fraItems, QStringLiteral("Label4_0"));
  Label4[1] = MakeLabel(QStringLiteral("Price/Unit"), fraItems, QStringLiteral("Label4_1"));
  Label4[6] = MakeLabel(QStringLiteral("The Unit price will display automatically"), fraItems, QStringLiteral("Label4_6"));
  Label4[2] = MakeLabel(QStringLiteral("Enter Units"), fraItems, QStringLiteral("Label4_2"));
  Label4[7] = MakeLabel(QStringLiteral("Enter units to add to the delivery"), fraItems, QStringLiteral("Label4_7"));
  Label4[8] = MakeLabel(QStringLiteral("Click Post"), fraItems, QStringLiteral("Label4_8"));
  lstItems = new QListWidget(fraItems);
  lstItems->setObjectName(QStringLiteral("lstItems"));
  lstPrice = new QListWidget(fraItems);
  lstPrice->setObjectName(QStringLiteral("lstPrice"));
  // The price list never takes the focus. It follows lstItems row for row, so price row i belongs
  // to item row i.
  lstPrice->setFocusPolicy(Qt::NoFocus);
  txtUnits = new QLineEdit(fraItems);
  txtUnits->setObjectName(QStringLiteral("txtUnits"));
  txtUnits->setToolTip(QStringLiteral("enter units sold"));
  cmdPost[1] = MakeButton(QStringLiteral("Post to Slip"), fraItems, QStringLiteral("cmdPost_1"));
  g->addWidget(Label4[0], 0, 0);
  g->addWidget(Label4[1], 0, 1);
  g->addWidget(lstItems, 1, 0);
  g->addWidget(lstPrice, 1, 1);
  g->addWidget(Label4[6], 2, 0, 1, 2);
  g->addWidget(Label4[2], 3, 0);
  g->addWidget(txtUnits, 3, 1);
  g->addWidget(Label4[7], 4, 0);
  g->addWidget(Label4[8], 5, 0);
  g->addWidget(cmdPost[1], 5, 1);

  fraNonPriced = new QGroupBox(QStringLiteral("Add Non-Priced Item"), this);
  fraNonPriced->setObjectName(QStringLiteral("fraNonPriced"));
  auto* n = new QGridLayout(fraNonPriced);
  Label4[12] = MakeLabel(QStringLiteral("Use this form to add items to the delivery which do not have a Sales Price"),
                         fraNonPriced, QStringLiteral("Label4_12"));
  Label4[12]->setWordWrap(true);
  Label4[11] = MakeLabel(QStringLiteral("Enter a Desciption"), fraNonPriced, QStringLiteral("Label4_11"));
  Label4[10] = MakeLabel(QStringLiteral("Enter Units"), fraNonPriced, QStringLiteral("Label4_10"));
  cboNonPricedDescription = new QComboBox(fraNonPriced);
  cboNonPricedDescription->setObjectName(QStringLiteral("cboNonPricedDescription"));
  cboNonPricedDescription->setEditable(true);
  cboNonPricedDescription->setInsertPolicy(QComboBox::NoInsert);
  // With no completer and no insert policy, a typed description stays as typed and is never added
  // to the list.
  cboNonPricedDescription->setCompleter(nullptr);
  txtNonPriced = new QLineEdit(fraNonPriced);
  txtNonPriced->setObjectName(QStringLiteral("txtNonPriced"));
  cmdPost[0] = MakeButton(QStringLiteral("Post to Slip"), fraNonPriced, QStringLiteral("cmdPost_0"));
  cmdPost[2] = MakeButton(QStringLiteral("Exit w/o Posting"), fraNonPriced, QStringLiteral("cmdPost_2"));
  n->addWidget(Label4[12], 0, 0, 1, 2);
  n->addWidget(Label4[11], 1, 0);
  n->addWidget(cboNonPricedDescription, 1, 1);
  n->addWidget(Label4[10], 2, 0);
  n->addWidget(txtNonPriced, 2, 1);
  n->addWidget(cmdPost[0], 3, 0);
  n->addWidget(cmdPost[2], 3, 1);

  for (QLineEdit* box : {txtUnits, txtNonPriced}) {
    // Both units boxes share a length limit and the numeric key check.
    box->setMaxLength(DeliveryEntry::kUnitsBoxLength);
    InstallKeyFilter(box, [](int code, const QString& text) { return VerifyDataRoutines::ValidateNumericKey(code, text); });
    // Installed after the key filter, so it sees the key first: a box showing
    // "0" is emptied before the key acts.
    box->installEventFilter(this);
  }
  for (int i = 0; i < 3; ++i) connect(cmdPost[i], &QPushButton::clicked, this, [this, i] { cmdPost_Click(i); });
  connect(lstItems, &QListWidget::itemClicked, this, [this] { lstItems_Click(); });
  // Keeps the price row in step with the item row; blocking lstPrice keeps its own signals quiet
  // during the move.
  connect(lstItems, &QListWidget::currentRowChanged, this, [this](int row) {
    const QSignalBlocker quiet(lstPrice);
    lstPrice->setCurrentRow(row);
  });
  connect(cboNonPricedDescription, &QComboBox::activated, this, [this] { cboNonPricedDescription_Click(); });
}

void frmDelivery::BuildTemplateFrame() {
  fraTemplates = new QGroupBox(QStringLiteral("Delivery Templates"), this);
  fraTemplates->setObjectName(QStringLiteral("fraTemplates"));
  auto* t = new QGridLayout(fraTemplates);
  t->addWidget(new QLabel(QStringLiteral("You can populate this Delivery"), fraTemplates), 0, 0, 1, 2);
  t->addWidget(new QLabel(QStringLiteral("from a previously created Template"), fraTemplates), 1, 0, 1, 2);
  t->addWidget(new QLabel(QStringLiteral("Click a Template to Select it"), fraTemplates), 2, 0, 1, 2);
  flstDeliveryTemplates = new QListWidget(fraTemplates);
  flstDeliveryTemplates->setObjectName(QStringLiteral("flstDeliveryTemplates"));
  t->addWidget(flstDeliveryTemplates, 3, 0, 1, 2);
  cmdTemplate[0] = MakeButton(QStringLiteral("Load"), fraTemplates, QStringLiteral("cmdTemplate_0"));
  cmdTemplate[1] = MakeButton(QStringLiteral("Delete"), fraTemplates, QStringLiteral("cmdTemplate_1"));
  // Delete starts disabled; clicking a template enables Load and Delete.
  cmdTemplate[1]->setEnabled(false);
  t->addWidget(cmdTemplate[0], 4, 0);
  t->addWidget(cmdTemplate[1], 4, 1);
  for (int i = 0; i < 2; ++i) connect(cmdTemplate[i], &QPushButton::clicked, this, [this, i] { cmdTemplate_Click(i); });
  connect(flstDeliveryTemplates, &QListWidget::itemClicked, this, [this] { flstDeliveryTemplates_Click(); });
}

void frmDelivery::InitDeliveryLists() {
  // Blocked so that the refill does not run lstFrequency_Click. The row order must match the
  // indexes that lstFrequency_Click and FrequencyCode use, where row 7 opens the day picker.
  const QSignalBlocker quiet(lstFrequency);
  lstFrequency->clear();
  lstFrequency->addItems(DeliveryEntry::FrequencyEntries());
}

// ---------------------------------------------------------------- lists from other routines

void frmDelivery::FillItemLists() {
  // The refills hand the lists to this window's taker (and to every other window's).
  // Only a file that is really missing gives no list; the refill reads the others itself.
  using BasicDiskRoutines::LookUp;
  using BasicDiskRoutines::Presence;
  if (LookUp(ItemFiles::kInventoriedFile) != Presence::Missing) LoadInventoriedItems();
  if (LookUp(ItemFiles::kNonInventoriedFile) != Presence::Missing) LoadNonInventoriedItems();
}

void frmDelivery::TakeItemLists(const QStringList& inventoriedNames, const QStringList& priceTexts,
                                const QStringList& nonInventoriedNames) {
  {
    // Both lists are refilled together with their signals blocked, so the rows stay paired and no
    // selection handler runs on a half-filled list.
    const QSignalBlocker a(lstItems), b(lstPrice);
    lstItems->clear();
    lstPrice->clear();
    lstItems->addItems(inventoriedNames);
    lstPrice->addItems(priceTexts);
  }
  // Text already typed in the description box survives the refill; index -1 leaves no list entry
  // selected.
  const QString typed = cboNonPricedDescription->currentText();
  const QSignalBlocker c(cboNonPricedDescription);
  cboNonPricedDescription->clear();
  cboNonPricedDescription->addItems(nonInventoriedNames);
  cboNonPricedDescription->setCurrentIndex(-1);
  cboNonPricedDescription->setEditText(typed);
}

void frmDelivery::TakeVehicleList(const QStringList& names) {
  const QStringList sorted = SortedWithoutRegardToCase(names);
  {
    const QSignalBlocker quiet(lstVehicles);
    lstVehicles->clear();
    lstVehicles->addItems(sorted);
  }
  // The first vehicle is selected and its capacity read, so a capacity is known before any line is
  // posted.
  if (lstVehicles->count() > 0) SelectVehicle(0);
}

// Sets the row quietly and then runs the click handler once. currentRowChanged would not fire if
// the row were already current, and the capacity must still be reloaded.
void frmDelivery::SelectVehicle(int row) {
  {
    const QSignalBlocker quiet(lstVehicles);
    lstVehicles->setCurrentRow(row);
  }
  lstVehicles_Click();
}

std::vector<DeliveryEntry::VehicleLoad> frmDelivery::ReadVehicleLoads() {
  std::vector<DeliveryEntry::VehicleLoad> loads;
  // Only the vehicles offered: a file that cannot be read now offers none.
  if (BasicDiskRoutines::LookUp(VehicleFiles::kVehiclesFile) == BasicDiskRoutines::Presence::Missing) return loads;
  // A read that fails gives an empty list, the same as a missing file.
  for (const VehicleRecord& v : VehicleFiles::ReadVehicles().value_or(std::vector<VehicleRecord>{})) {
    // At most kMaxVehicles loads are kept; later records are ignored.
    if (int(loads.size()) == DeliveryEntry::kMaxVehicles) break;
    loads.push_back({v.Name, v.Capacity, v.Mixed, v.CapacityUnits});
  }
  return loads;
}

// ---------------------------------------------------------------- activation

void frmDelivery::Form_Activate() {
  // The grid hook is taken here on activation and released in Form_Deactivate.
  FlexGrid::HookGrid(this, fgDelivery);
  FillItemLists();
  // No delivery date before today can be picked.
  DTShip->setMinimumDate(Clock::Today());
  if (lstVehicles->count() > 0) SelectVehicle(0);
  PrepareNewDelivery();
  EnableWorkDayChecks();
  mnuSetup_Click();
  // Called after mnuSetup_Click has shown the set-up frame, so the focus that ShowCustomer puts on
  // the attention box lands on a visible control.
  ShowCustomer();
}

void frmDelivery::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmDelivery::Form_Unload() {}

void frmDelivery::PrepareNewDelivery() {
  ReloadDeliveryNo();
  cmdInvoice[0]->setText(QStringLiteral("Continue......"));
  cmdInvoice[0]->setToolTip(QStringLiteral("Create this Delivery"));
  lblInvoiceNo->show();
  QDate today = Clock::Today();
  DTShip->setValue(ProgramUniqueRoutines::CheckHoliday(today));
  // ClearInvoice also empties the reference and the lines, and reopens posting.
  ClearInvoice();
  UpdateTemplateControls();
  // Save as Template stays off until Continue enables it.
  cmdTemplate[2]->setEnabled(false);
  // Every slip starts as a one-time delivery with no frequency chosen.
  optRecurring[1]->setChecked(true);
  lblShipping[1]->setText(QStringLiteral("Delivery Date"));
  lstFrequency->hide();
  Label3[5]->hide();
  fraMulti->hide();
  DeliveryFrequency.clear();
  // recurring_ follows the one-time option. DeliveryFrequency stays empty until a frequency row or
  // Close/Accept sets it.
  recurring_ = false;
}

void frmDelivery::EnableWorkDayChecks() {
  // Entry i-1 of the work days maps to ckMulti[i], so a day that is not a work day cannot be
  // ticked.
  const auto days = DeliveryEntry::WorkWeekDays(M::WorkDays);
  for (int i = 1; i <= 7; ++i) ckMulti[i]->setEnabled(days[i - 1]);
}

void frmDelivery::ClearCustomerDisplay() {
  for (QLabel* l : lblCustomer) l->clear();
  for (QLineEdit* t : txtShipto) t->clear();
  lblAcct->clear();
  lblAcctNo->clear();
}

// Each of the six account values goes to three places: the account-frame label i, the sold-to
// label i+6 and deliver-to box i. The delivery therefore goes to the sold-to address unless the
// operator changes it.
void frmDelivery::ShowCustomer() {
  ClearCustomerDisplay();
  lblAcct->setText(AcctNo);
  lblAcctNo->setText(AcctNo);
  const QString values[6] = {Customer, Street, Address2, Address3, State, Address4};
  for (int i = 0; i < 6; ++i) {
    lblCustomer[i]->setText(values[i]);
    lblCustomer[i + 6]->setText(values[i]);
    txtShipto[i]->setText(values[i]);
  }
  txtShipto[6]->setFocus();
}

// ---------------------------------------------------------------- set-up frame

void frmDelivery::cmdShipToAddress_Click(int index) {
  // Index 0 copies the sold-to labels back into the boxes. Any other index clears the six address
  // boxes but leaves the attention line.
  if (index == 0) {
    for (int i = 0; i < 6; ++i) txtShipto[i]->setText(lblCustomer[i + 6]->text());
  } else {
    for (int i = 0; i < 6; ++i) txtShipto[i]->clear();
    txtShipto[0]->setFocus();
  }
}

void frmDelivery::DTShip_Change() {
  QDate d = DTShip->Value();
  // A past date gives way to the earliest the box takes, today, which is
  // checked as every other date is.
  if (d < Clock::Today()) {
    ApplicationRoutines::ShowInvalidCalendarSelection();
    d = Clock::Today();
  }
  // Every date, today included, passes through CheckHoliday before it is shown.
  DTShip->setValue(ProgramUniqueRoutines::CheckHoliday(d));
}

void frmDelivery::optRecurring_Click(int index) {
  // Keeps the clicked option checked even if the click arrived with it unchecked.
  if (!optRecurring[index]->isChecked()) optRecurring[index]->setChecked(true);
  if (index == 0) {
    lstFrequency->show();
    Label3[5]->show();
    {
      const QSignalBlocker quiet(lstFrequency);
      // Row 1 is the frequency offered first. It is set with signals blocked and then applied by
      // one explicit call.
      lstFrequency->setCurrentRow(1);
    }
    lstFrequency_Click();
    lblShipping[1]->setText(QStringLiteral("1st Delivery Date"));
  } else {
    lblShipping[1]->setText(QStringLiteral("Delivery Date"));
    lstFrequency->hide();
    Label3[5]->hide();
    fraMulti->hide();
  }
  // Read from the option rather than from the index, so it matches what the window shows.
  recurring_ = optRecurring[0]->isChecked();
}

void frmDelivery::lstFrequency_Click() {
  const int index = lstFrequency->currentRow();
  // -1 when the list is empty or has no current row.
  if (index < 0) return;
  // Row 7 opens the day picker with every day unticked. DeliveryFrequency is then left as it was
  // until Close/Accept sets the mask of days.
  if (index == 7) {
    for (int i = 1; i <= 7; ++i) ckMulti[i]->setChecked(false);
    fraMulti->show();
  } else {
    fraMulti->hide();
    DeliveryFrequency = DeliveryEntry::FrequencyCode(index);
  }
}

// Copies ckMulti[1..7] into positions 0..6.
std::array<bool, 7> frmDelivery::TickedDays() const {
  std::array<bool, 7> ticked{};
  for (int i = 1; i <= 7; ++i) ticked[i - 1] = ckMulti[i]->isChecked();
  return ticked;
}

void frmDelivery::cmdInvoice_Click(int index) {
  switch (index) {
    case 0:
      Continue();
      break;
    case 1:
      MainMenu::ReturnFrom(*this);
      break;
    case 2:
      ReloadDeliveryNo();
      break;
    case 3: {
      const auto ticked = TickedDays();
      // Close/Accept needs at least one ticked day. Until then the picker stays open, and Continue
      // and Store refuse to go on while it is open.
      if (std::none_of(ticked.begin(), ticked.end(), [](bool t) { return t; })) {
        MsgBox(QStringLiteral("Select at least one Day of the Week"));
        return;
      }
      fraMulti->hide();
      bool reached = false;
      // Moves the first delivery date to a ticked day. A true `reached` from AlignStartToFirstDay
      // only gives a beep.
      QDate d = DeliveryEntry::AlignStartToFirstDay(DTShip->Value(), ticked, reached);
      if (reached) Beep();
      DTShip->setValue(ProgramUniqueRoutines::CheckHoliday(d));
      // The frequency becomes the mask of ticked days.
      DeliveryFrequency = DeliveryEntry::BuildWeekDayMask(ticked);
      break;
    }
    case 4:
      // Empties the box for a number typed by hand. If the focus leaves it empty,
      // txtDeliveryNo_LostFocus reloads the counter's number.
      txtDeliveryNo->clear();
      txtDeliveryNo->setFocus();
      break;
  }
}

bool frmDelivery::ValidateDeliveryNo() {
  if (txtDeliveryNo->text().isEmpty()) {
    MsgBox(QStringLiteral("You have not entered an Delivery Number"));
    txtDeliveryNo->setFocus();
    return false;
  }
  return true;
}

// Both checks run, so both messages can show. When the first deliver-to box is empty, it ends up
// with the focus.
bool frmDelivery::ValidateCustomer() {
  bool ok = true;
  // lblCustomer[6] is the sold-to name, filled only from the handed-over account.
  if (lblCustomer[6]->text().isEmpty()) {
    MsgBox(QStringLiteral("Something is Wrong with your Customer Data"));
    ok = false;
  }
  if (txtShipto[0]->text().isEmpty()) {
    MsgBox(QStringLiteral("You have not entered Deliver to Data"));
    txtShipto[0]->setFocus();
    ok = false;
  }
  return ok;
}

bool frmDelivery::Continue() {
  // The checks run in order and stop at the first failure: slip number, customer, then an open day
  // picker.
  if (!ValidateDeliveryNo()) return false;
  if (!ValidateCustomer()) return false;
  // An open day picker means the ticked days have not been accepted, so DeliveryFrequency may not
  // match them.
  if (!fraMulti->isHidden()) {
    MsgBox(QStringLiteral("Click Close/Accept to set the Delivery Days"));
    return false;
  }
  if (optRecurring[0]->isChecked()) {
    const QListWidgetItem* entry = lstFrequency->currentItem();
    MsgBox(QStringLiteral(" The 1st Delivery will be made on ") + RegionalText::FormatShortDate(DTShip->Value()) +
           u'\n' + QStringLiteral("and will re-occurr ") + (entry ? entry->text() : QString()));
  }
  // An empty reference gets one prepared from today's date.
  if (txtReference->text().isEmpty()) txtReference->setText(DeliveryEntry::PreparedReference(Clock::Today()));
  // From here on the slip can be saved as a template.
  cmdTemplate[2]->setEnabled(true);
  mnuItems_Click();
  // With a single item, that item is selected at once and its price row follows it.
  if (lstItems->count() == 1) {
    {
      const QSignalBlocker quiet(lstItems);
      lstItems->setCurrentRow(0);
    }
    lstItems_Click();
  }
  // The operator goes on to pick the items; the set-up frame's button that
  // had the focus is gone with its frame.
  lstItems->setFocus();
  return true;
}

void frmDelivery::txtReference_LostFocus() {
  if (txtReference->text().isEmpty()) txtReference->setText(DeliveryEntry::PreparedReference(Clock::Today()));
}

// Empties the lines and the reference but keeps the set-up choices, then returns to the set-up
// frame.
void frmDelivery::cmdRedo_Click() {
  ClearInvoice();
  mnuSetup_Click();
}

void frmDelivery::cmdExit_Click() {
  ClearInvoice();
  txtDeliveryNo->clear();
  // The application settings are saved on the way out.
  SetupFiles::SaveAppSettings();
  MainMenu::ReturnFrom(*this);
}

void frmDelivery::HideAllFrames() {
  fraItems->hide();
  fraNonPriced->hide();
  fraSetup->hide();
  fraCustomer->hide();
}

void frmDelivery::mnuSetup_Click() {
  HideAllFrames();
  fraSetup->show();
}

void frmDelivery::mnuAccount_Click() {
  // Toggles the account frame. Showing it hides the items and set-up frames, but not the
  // non-priced frame.
  fraCustomer->setVisible(fraCustomer->isHidden());
  if (!fraCustomer->isHidden()) {
    fraItems->hide();
    fraSetup->hide();
  }
}

void frmDelivery::mnuItems_Click() {
  HideAllFrames();
  fraItems->show();
}

void frmDelivery::mnuNonInvoiced_Click() {
  HideAllFrames();
  fraNonPriced->show();
  cboNonPricedDescription->setEditText(QString());
  cboNonPricedDescription->setFocus();
  // The units box starts at "0"; eventFilter lets the first printable key replace it.
  txtNonPriced->setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------- items

void frmDelivery::ClearInvoice() {
  ProgramUniqueRoutines::ClearGrid(*fgDelivery);
  LineCount = 0;
  txtUnits->clear();
  txtReference->clear();
  txtTotal->setText(Money().toCurrencyText());
  // The running total is reset together with its display, so RecalcTotal and the box agree on an
  // empty slip.
  Total = Money();
  // An empty slip takes lines again, also after a full one.
  slipFull_ = false;
  cmdPost[0]->setEnabled(true);
  cmdPost[1]->setEnabled(true);
}

// Sums the Extension column over rows 1..LineCount; an extension that does not parse counts as
// zero. Lines of 12.50 and 7.25 give 19.75.
void frmDelivery::RecalcTotal() {
  Money total;
  for (int r = 1; r <= LineCount; ++r)
    total += Money::Parse(fgDelivery->TextMatrix(r, 3)).value_or(Money());
  Total = total;
  txtTotal->setText(Total.toCurrencyText());
}

void frmDelivery::LoadVehicleCapacity() {
  // vehicleCapacity_ stays zero when no vehicle is selected, when the vehicle is not found, or
  // when Ignore Vehicle Capacity is ticked. A vehicle that is found also sets the units prompt.
  vehicleCapacity_ = Money();
  const QListWidgetItem* item = lstVehicles->currentItem();
  const QString name = item ? item->text() : QString();
  const DeliveryEntry::VehicleCapacity found = DeliveryEntry::FindVehicleCapacity(ReadVehicleLoads(), name);
  if (!found.found) return;
  if (!ckCapacity->isChecked()) vehicleCapacity_ = found.capacity;
  Label4[2]->setText(found.prompt);
}

void frmDelivery::lstVehicles_Click() {
  // With Ignore Specific Product ticked, the capacity and prompt of the vehicle chosen before stay
  // as they were.
  if (!ckProduct->isChecked()) LoadVehicleCapacity();
}

void frmDelivery::lstItems_Click() {
  const QSignalBlocker quiet(lstPrice);
  lstPrice->setCurrentRow(lstItems->currentRow());
  txtUnits->setFocus();
}

void frmDelivery::cboNonPricedDescription_Click() {
  txtNonPriced->clear();
  txtNonPriced->setFocus();
}

void frmDelivery::txtUnits_LostFocus(QLineEdit* box) {
  const QString text = box->text();
  // Empty text is allowed. Text that ReadUnits rejects becomes "0", and the focus goes back to the
  // box with a beep.
  if (text.isEmpty() || DeliveryEntry::ReadUnits(text)) return;
  box->setText(QStringLiteral("0"));
  box->setFocus();
  Beep();
}

void frmDelivery::SetLine(int row, const QString& units, const QString& description, const QString& price,
                          const QString& amount) {
  // Keeps at least one empty row below the line being written.
  if (fgDelivery->Rows() < row + 2) fgDelivery->setRows(row + 2);
  fgDelivery->setTextMatrix(row, 0, units);
  fgDelivery->setTextMatrix(row, 1, description);
  fgDelivery->setTextMatrix(row, 2, price);
  fgDelivery->setTextMatrix(row, 3, amount);
}

void frmDelivery::cmdPost_Click(int index) {
  // Index 2 leaves the non-priced frame for the items frame without posting.
  if (index == 2) {
    fraNonPriced->hide();
    fraItems->show();
    return;
  }
  // Nothing is posted once the slip holds kMaxLines lines.
  if (slipFull_ || LineCount >= DeliveryEntry::kMaxLines) return;
  // Index 1 posts a priced item from txtUnits; index 0 posts a typed non-priced description from
  // txtNonPriced.
  QLineEdit* box = index == 1 ? txtUnits : txtNonPriced;
  QString description;
  if (index == 0) {
    description = cboNonPricedDescription->currentText();
    if (description.trimmed().isEmpty()) {
      if (M::AlarmsOn) Beep();
      cboNonPricedDescription->setFocus();
      return;
    }
  }
  const QString units = box->text();
  // The units are checked against the selected vehicle's capacity unless Ignore Vehicle Capacity
  // is ticked.
  switch (DeliveryEntry::CheckUnits(units, vehicleCapacity_, ckCapacity->isChecked())) {
    case UnitsCheck::Ok:
      break;
    case UnitsCheck::TooFew:
      MsgBox(QStringLiteral("Enter Units to Deliver"));
      box->setFocus();
      return;
    case UnitsCheck::TooMany:
      MsgBox(QStringLiteral("Enter no more than 32767 Units"));
      box->setFocus();
      return;
    case UnitsCheck::OverCapacity: {
      const QListWidgetItem* vehicle = lstVehicles->currentItem();
      MsgBox(DeliveryEntry::CapacityMessage(units, vehicle ? vehicle->text() : QString()));
      // An over-capacity count is reset to "0", so the next key typed replaces it.
      box->setText(QStringLiteral("0"));
      box->setFocus();
      return;
    }
  }
  const Money count = DeliveryEntry::ReadUnits(units).value_or(Money());
  // New lines go just below the last one, so rows 1..LineCount stay contiguous.
  const int row = LineCount + 1;
  if (index == 1) {
    const QListWidgetItem* item = lstItems->currentItem();
    if (!item || item->text().isEmpty()) {
      if (M::AlarmsOn) Beep();
      lstItems->setFocus();
      return;
    }
    const QListWidgetItem* priceItem = lstPrice->currentItem();
    // The price is taken from the price row paired with the item; a price that does not parse
    // counts as zero.
    const Money price = Money::Parse(priceItem ? priceItem->text() : QString()).value_or(Money());
    SetLine(row, units, item->text(), price.toCurrencyText(), DeliveryEntry::LineAmount(price, count).toCurrencyText());
  } else {
    // Non-priced lines carry a zero price and extension, so they add nothing to the total.
    SetLine(row, units, description, Money().toCurrencyText(), Money().toCurrencyText());
  }
  CommonPostEnd();
  RecalcTotal();
}

// Counts the new line and moves the grid cursor to the row under it. At kMaxLines it locks posting
// until ClearInvoice reopens it.
void frmDelivery::CommonPostEnd() {
  ++LineCount;
  if (fgDelivery->Rows() < LineCount + 2) fgDelivery->setRows(LineCount + 2);
  fgDelivery->setRow(LineCount + 1);
  if (LineCount >= DeliveryEntry::kMaxLines) {
    Beep();
    MsgBox(QStringLiteral("The Slip is full"));
    slipFull_ = true;
    cmdPost[0]->setEnabled(false);
    cmdPost[1]->setEnabled(false);
  }
  txtUnits->clear();
  // Returns the item selection to the first entry, but only while the items frame is shown.
  if (!fraItems->isHidden() && lstItems->count() > 0) {
    {
      const QSignalBlocker quiet(lstItems);
      lstItems->setCurrentRow(0);
    }
    lstItems_Click();
  }
}

// Returns true when the popup applies, that is, a right click on a line row that has a
// description. A null position runs the check without showing the popup.
bool frmDelivery::fgDelivery_MouseUp(bool rightButton, const QPoint& globalPos) {
  if (!rightButton) return false;
  const int r = fgDelivery->Row();
  if (r < 1 || r >= fgDelivery->Rows() || fgDelivery->TextMatrix(r, 1).isEmpty()) return false;
  if (!globalPos.isNull()) mnupopup->popup(globalPos);
  return true;
}

void frmDelivery::mnuDeleteItem_Click() {
  const int r = fgDelivery->Row();
  if (r < 1 || r > LineCount) return;
  const MsgAnswer answer = AskBeforeDeleting(QStringLiteral("Delete item ") + fgDelivery->TextMatrix(r, 1) +
                                                 QStringLiteral(" from Invoice?"),
                                             MsgButtons::YesNo, QStringLiteral("Item Deletion"));
  // Any answer other than No deletes the line.
  if (answer == MsgAnswer::No) return;
  // RemoveItem closes the gap so the lines stay at rows 1..LineCount; the row count is then
  // restored to the full slip size.
  fgDelivery->RemoveItem(r);
  fgDelivery->setRows(DeliveryEntry::kMaxLines + 1);
  --LineCount;
  RecalcTotal();
}

void frmDelivery::fgDelivery_KeyPress(int code) {
  const int r = fgDelivery->Row();
  // Only the quantity column of an existing line takes typing.
  if (fgDelivery->Col() != 0 || r < 1 || r > LineCount) return;
  const QString cell = fgDelivery->TextMatrix(r, 0);
  // Backspace clears the whole quantity, not one character, and sets the extension to zero.
  if (code == VerifyDataRoutines::kBackspace) {
    fgDelivery->setTextMatrix(r, 0, QString());
    fgDelivery->setTextMatrix(r, 3, Money().toCurrencyText());
  } else {
    const int accepted = VerifyDataRoutines::ValidateNumberKey(code);
    if (!accepted) return;
    // Each accepted key is appended, and the new text must still pass the capacity rule: typing
    // "1" then "2" into an empty cell checks "1", then "12".
    const QString next = cell + QChar(accepted);
    if (!DeliveryEntry::AcceptsRetypedUnits(next, vehicleCapacity_, ckCapacity->isChecked())) {
      if (M::AlarmsOn) Beep();
      return;
    }
    const Money price = Money::Parse(fgDelivery->TextMatrix(r, 2)).value_or(Money());
    const Money units = DeliveryEntry::ReadUnits(next).value_or(Money());
    fgDelivery->setTextMatrix(r, 0, next);
    // The extension is worked out again from the row's unit price and the new count.
    fgDelivery->setTextMatrix(r, 3, DeliveryEntry::LineAmount(price, units).toCurrencyText());
  }
  RecalcTotal();
}

// ---------------------------------------------------------------- slip number, templates, Store

void frmDelivery::ReloadDeliveryNo() {
  // When the counter cannot be loaded, the box is emptied, so Continue and Store stop at the
  // empty-number check.
  if (DeliveryCounter::LoadDeliveryNo())
    txtDeliveryNo->setText(QString::number(DeliveryCounter::NextSlipNo));
  else
    txtDeliveryNo->clear();
}

void frmDelivery::txtDeliveryNo_LostFocus() {
  if (!txtDeliveryNo->text().isEmpty()) return;
  ReloadDeliveryNo();
  MsgBox(QStringLiteral("The Delivery Number has been reloaded"));
}

void frmDelivery::UpdateTemplateControls() {
  const QStringList files = DeliveryTemplates::TemplateFiles();
  {
    const QSignalBlocker quiet(flstDeliveryTemplates);
    flstDeliveryTemplates->clear();
    flstDeliveryTemplates->addItems(files);
  }
  // With no templates the frame is hidden. Otherwise the first template is selected and its click
  // handler enables Load and Delete.
  if (files.isEmpty()) {
    fraTemplates->hide();
    return;
  }
  fraTemplates->show();
  cmdTemplate[0]->setEnabled(false);
  cmdTemplate[1]->setEnabled(false);
  {
    const QSignalBlocker quiet(flstDeliveryTemplates);
    flstDeliveryTemplates->setCurrentRow(0);
  }
  flstDeliveryTemplates_Click();
}

void frmDelivery::flstDeliveryTemplates_Click() {
  cmdTemplate[0]->setEnabled(true);
  cmdTemplate[1]->setEnabled(true);
}

void frmDelivery::cmdTemplate_Click(int index) {
  // Index 2 saves the grid as a template, index 0 loads the selected template and index 1 deletes
  // it.
  if (index == 2) {
    const std::optional<QString> answer = InputBox(
        QStringLiteral("Enter a Name for this Template") + u'\n' + QStringLiteral("Do not enter /\\,.-:; Characters") +
            u'\n' + QStringLiteral("Do not enter .txt (this is done automatically"),
        QStringLiteral("Save Invoice Template"));
    if (!answer || answer->isEmpty()) return;
    // The file name uses the trimmed name, while the usability check runs on the text as typed.
    const QString name = answer->trimmed();
    if (!DeliveryTemplates::IsUsableName(*answer)) {
      MsgBox(QStringLiteral("This Template Name cannot be used") + u'\n' +
                 QStringLiteral("Do not enter /\\,.-:;*?\"<>| Characters or more than 64 Characters"),
             MsgButtons::Ok, QStringLiteral("Save Invoice Template"));
      return;
    }
    const QString file = name + QStringLiteral(".txt");
    // A template that cannot be looked at now may be there: never replaced unasked.
    const BasicDiskRoutines::Presence there = BasicDiskRoutines::LookUp(DeliveryTemplates::FileName(file));
    if (there == BasicDiskRoutines::Presence::Unknown) {
      ApplicationRoutines::TellCannotRead(QStringLiteral("The Template ") + name,
                                          QStringLiteral("It is not saved; try again later."),
                                          QStringLiteral("Save Invoice Template"));
      return;
    }
    if (there == BasicDiskRoutines::Presence::File) {
      const MsgAnswer replace =
          MsgBox(QStringLiteral("A Template Named ") + name + QStringLiteral("already Exists.") + u'\n' +
                     QStringLiteral("Press Yes to Replace the Existing Template"),
                 MsgButtons::YesNo, QStringLiteral("Template Exists"));
      if (replace != MsgAnswer::Yes) return;
    }
    std::vector<DeliveryTemplateRecord> records;
    // Scans every row under the heading, not just 1..LineCount, and skips rows whose units are
    // empty, do not parse or are not above zero.
    for (int r = 1; r < fgDelivery->Rows(); ++r) {
      const QString units = fgDelivery->TextMatrix(r, 0);
      const auto count = DeliveryEntry::ReadUnits(units.trimmed());
      if (units.trimmed().isEmpty() || !count || *count <= Money()) continue;
      const Money price = Money::Parse(fgDelivery->TextMatrix(r, 2)).value_or(Money());
      records.push_back({units, fgDelivery->TextMatrix(r, 1), price.toPlainText(), QStringLiteral("True")});
    }
    if (!DeliveryTemplates::SaveTemplate(name, records)) {
      MsgBox(QStringLiteral("The Template ") + name + QStringLiteral(" could not be saved"), MsgButtons::Ok,
             QStringLiteral("Save Invoice Template"));
      return;
    }
    UpdateTemplateControls();
    cmdTemplate[2]->setEnabled(false);
    return;
  }
  const QListWidgetItem* selected = flstDeliveryTemplates->currentItem();
  if (!selected) return;
  if (index == 0) {
    // After a load, Continue runs at once, so the set-up checks apply and the items frame opens.
    LoadTemplate();
    Continue();
    return;
  }
  const QString file = selected->text();
  if (AskBeforeDeleting(QStringLiteral("This will Delete Template") + u'\n' + file, MsgButtons::OkCancel,
                        QStringLiteral("Template Deletion"), MsgIcon::Exclamation) != MsgAnswer::Ok)
    return;
  // The list is refilled from disk, and Load and Delete are disabled only when no template
  // remains.
  DeliveryTemplates::DeleteTemplate(file);
  const QStringList files = DeliveryTemplates::TemplateFiles();
  {
    const QSignalBlocker quiet(flstDeliveryTemplates);
    flstDeliveryTemplates->clear();
    flstDeliveryTemplates->addItems(files);
  }
  if (files.isEmpty()) {
    cmdTemplate[0]->setEnabled(false);
    cmdTemplate[1]->setEnabled(false);
  }
}

void frmDelivery::LoadTemplate() {
  const QListWidgetItem* selected = flstDeliveryTemplates->currentItem();
  if (!selected) return;
  // The slip is cleared first, so the loaded lines replace the current ones rather than adding to
  // them.
  ClearInvoice();
  // A template longer than a slip fills the slip.
  const std::vector<DeliveryTemplateRecord> records =
      DeliveryTemplates::ReadTemplate(selected->text(), DeliveryEntry::kMaxLines);
  QStringList names;
  // The names of the current priced items are passed with each description to CompleteDescription.
  for (int i = 0; i < lstItems->count(); ++i) names << lstItems->item(i)->text();
  const int n = int(records.size());
  // LineCount becomes the number of records read, and rows 1..n receive them.
  LineCount = n;
  fgDelivery->setRows(std::max(fgDelivery->Rows(), n + 2));
  for (int i = 0; i < n; ++i) {
    const DeliveryTemplateRecord& rec = records[i];
    const Money price = DeliveryTemplates::ReadPrice(rec.Price).value_or(Money());
    const QString units = rec.Units.trimmed();
    const Money count = DeliveryEntry::ReadUnits(units).value_or(Money());
    SetLine(i + 1, units, DeliveryTemplates::CompleteDescription(rec.Description.trimmed(), names),
            price.toCurrencyText(), DeliveryEntry::LineAmount(price, count).toCurrencyText());
  }
  fgDelivery->setRow(n + 1);
  RecalcTotal();
  // A template that reaches kMaxLines fills the slip and locks posting, as CommonPostEnd does.
  if (n >= DeliveryEntry::kMaxLines) {
    Beep();
    MsgBox(QStringLiteral("The Slip is full"));
    slipFull_ = true;
    cmdPost[0]->setEnabled(false);
    cmdPost[1]->setEnabled(false);
  }
}

// Repeats Continue's checks, adds the numeric slip-number test and requires at least one whole
// unit on every line. A failing line gets the grid cursor on its quantity.
bool frmDelivery::CheckSlipForStore() {
  if (!ValidateDeliveryNo()) return false;
  if (!DeliverySlipRoutines::IsSlipNumber(txtDeliveryNo->text().trimmed())) {
    MsgBox(QStringLiteral("The Delivery Number must be numeric with no special characters"));
    txtDeliveryNo->setFocus();
    return false;
  }
  if (!ValidateCustomer()) return false;
  if (!fraMulti->isHidden()) {
    MsgBox(QStringLiteral("Click Close/Accept to set the Delivery Days"));
    return false;
  }
  for (int r = 1; r <= LineCount; ++r) {
    const auto units = DeliveryEntry::ReadUnits(fgDelivery->TextMatrix(r, 0));
    if (!units || DeliveryEntry::WholeUnits(*units) < 1) {
      MsgBox(QStringLiteral("Enter Units to Deliver"));
      fgDelivery->setRow(r);
      fgDelivery->setCol(0);
      return false;
    }
  }
  return true;
}

void frmDelivery::cmdStore_Click() {
  // A slip with no lines is refused before any other check.
  if (LineCount < 1) {
    MsgBox(QStringLiteral("The Delivery contains no Items"), MsgButtons::Ok, QStringLiteral("No Items Entered"));
    return;
  }
  if (!CheckSlipForStore()) return;
  const QString slip = txtDeliveryNo->text().trimmed();
  // A held slip is not stored.
  if (DeliverySlipRoutines::DeliveryHeld(slip)) {
    DeliverySlipRoutines::TellDeliveryHeld(slip);
    return;
  }
  // A delivery that cannot be looked at now may be there: never replaced unasked.
  const BasicDiskRoutines::Presence there = BasicDiskRoutines::LookUp(DeliverySlipRoutines::DeliveryFileName(slip));
  if (there == BasicDiskRoutines::Presence::Unknown) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("Delivery Slip ") + slip,
                                        QStringLiteral("It is not stored; try again later."));
    return;
  }
  if (there == BasicDiskRoutines::Presence::File) {
    if (MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" already exists") + u'\n' +
                   QStringLiteral("Press Yes to Replace it"),
               MsgButtons::YesNo, QStringLiteral("Delivery Exists")) != MsgAnswer::Yes)
      return;
  }
  // The counter moves past the slip's number before any file is written: a
  // Store that fails then leaves the number unused, never one that a later
  // delivery is given while this one stands (or stood, posted and deleted).
  if (!DeliveryCounter::UpdateDeliveryCounter(slip)) {
    MsgBox(QStringLiteral("Delivery Slip %1 was not stored: the slip counter ODDeliveryNo.txt could not be moved "
                          "past its number. Nothing was written; try again later.")
               .arg(slip),
           MsgButtons::Ok, QStringLiteral("Store Delivery"));
    return;
  }
  using BasicDiskRoutines::ChangeOutcome;
  const ChangeOutcome outcome = StoreDelivery();
  // Unchanged means nothing was written; the slip stays in the window so the operator can try
  // again.
  if (outcome == ChangeOutcome::Unchanged) {
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" could not be stored"));
    return;
  }
  if (outcome == ChangeOutcome::AtNextStart) {
    // Stored or not is for the next start to settle: the slip stays in the
    // window; its number is counted as taken all the same.
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" could not be stored now") + u'\n' +
           QStringLiteral("The change will be finished at the next start of the program, which either stores this "
                          "slip or leaves Delivery Slip ") +
           slip + QStringLiteral(" as it was; look for it in the scheduled deliveries then."));
    return;
  }
  // Only a completed store leaves the window; cmdExit_Click clears the slip and saves the
  // settings.
  cmdExit_Click();
}

BasicDiskRoutines::ChangeOutcome frmDelivery::StoreDelivery() {
  DeliveryEntry::DeliverySlip s;
  s.SlipNo = txtDeliveryNo->text().trimmed();
  s.Date = DTShip->Value();
  s.Time = lstTime->currentItem() ? lstTime->currentItem()->text() : QString();
  s.Recurring = optRecurring[0]->isChecked();
  // A one-time delivery carries no frequency.
  s.Frequency = s.Recurring ? DeliveryFrequency : QString();
  s.Vehicle = lstVehicles->currentItem() ? lstVehicles->currentItem()->text() : QString();
  s.AccountNo = lblAcctNo->text();
  s.AccountName = lblCustomer[6]->text();
  s.Reference = txtReference->text();
  s.Attention = txtShipto[6]->text();
  for (int i = 0; i < 6; ++i) {
    s.SoldTo[i] = lblCustomer[i + 6]->text();
    s.DeliverTo[i] = txtShipto[i]->text();
  }
  std::vector<DeliverySlipRoutines::ItemRow> rows;
  for (int r = 1; r <= LineCount; ++r)
    rows.push_back({fgDelivery->TextMatrix(r, 0), fgDelivery->TextMatrix(r, 1), fgDelivery->TextMatrix(r, 2),
                    fgDelivery->TextMatrix(r, 3)});
  return DeliveryEntry::StoreDeliveryFiles(s, rows, txtTotal->text());
}

// ---------------------------------------------------------------- events

bool frmDelivery::eventFilter(QObject* watched, QEvent* event) {
  // In the grid, Backspace and single printable characters are consumed and passed to
  // fgDelivery_KeyPress; other keys go on to the grid.
  if (watched == fgDelivery && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) {
      fgDelivery_KeyPress(VerifyDataRoutines::kBackspace);
      return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && text[0].isPrint()) {
      fgDelivery_KeyPress(text[0].unicode());
      return true;
    }
    return Form::eventFilter(watched, event);
  }
  if ((watched == txtUnits || watched == txtNonPriced) && event->type() == QEvent::KeyPress) {
    auto* box = static_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A box showing "0" is emptied before a printable key reaches it, so typing "5" gives "5"
    // rather than "05".
    if (box->text() == QLatin1String("0") && !key->text().isEmpty() && key->text()[0].isPrint()) box->clear();
    return Form::eventFilter(watched, event);
  }
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Only the operator moving to another control of this window leaves a
    // box; a message box, a menu or another window does not.
    const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    if (!moved) return Form::eventFilter(watched, event);
    // Deferred to the next pass of the event loop, when the new focus is known. The handlers run
    // only if the focus stayed in this window and no modal dialog is open.
    QTimer::singleShot(0, this, [this, watched] {
      QWidget* now = QApplication::focusWidget();
      if (!now || now->window() != this || QApplication::activeModalWidget()) return;
      if (watched == txtDeliveryNo) txtDeliveryNo_LostFocus();
      else if (watched == txtReference) txtReference_LostFocus();
      else if (watched == txtUnits) txtUnits_LostFocus(txtUnits);
      else if (watched == txtNonPriced) txtUnits_LostFocus(txtNonPriced);
    });
  }
  return Form::eventFilter(watched, event);
}
