/*
 * Runs the customer window: the operator pages, searches and picks customer records, edits them in
 * entry boxes, adds and deletes customers, keeps notes per account in the aux screen, and hands a
 * chosen customer to delivery entry. Form_Load builds the widgets once; Form_Activate re-reads the
 * record count and shows the record at recPointer_, which sits past recCount_ while a new customer
 * is being entered. Moves made by the navigation buttons call SaveCustomer first, whose verdict
 * lands in saveOK_ for the caller to check. touched_, unreadRecords_, accountUnchecked_ and held_
 * decide whether a save may write, and held_ is never cleared here.
 */
#include "masterdata/frmCustomer.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerAuxFiles.h"
#include "masterdata/CustomerFiles.h"
#include "masterdata/CustomerListReport.h"
#include "masterdata/CustomerHandover.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/KeyFilter.h"
#include "platform/MessageService.h"
#include "platform/SortedListModel.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace M = OmbrelDeliveryMasterModule;
using CustomerRecords::CustomerBoxes;

namespace {

// lbLType's text is the account type itself: SetAccountType sets it to one of these two strings,
// treating any type other than Business as Individual, and SaveCustomer, cmdAcctType_Click and the
// handover compare against them.
const QString kBusiness = QStringLiteral("Business");
const QString kIndividual = QStringLiteral("Individual");
// One name serves the presence check, the rewrite and the reading of the states list, so all three
// look at the same file.
const QString kStatesList = QStringLiteral("/StatesList.txt");
// HoldUntilNextStart stores this reason in heldWhy_, and every save refused while held shows it
// again; delete and aux-data messages append it too.
const QString kFinishedAtNextStart = QStringLiteral("The change will be finished at the next start");
const QString kNotReadable = QStringLiteral(
    "No customer can be added, changed or deleted until the program is started again and can read it");
const QString kWaitsForNextStart = QStringLiteral("A change of them waits for the next start of the program");
// Shown both when the account box loses focus and when a save finds the number still unchecked.
const QString kAccountUnchecked = QStringLiteral(
    "The Account Number could not be checked against the other customers\nThe Customer File could not be read");

// Whether a change waiting for the next start names one of the three customer
// files: until that start, nothing may be written to them by record number.
bool CustomerFilesHeld() {
  // A save writes all three files by record number together, so one held file is enough for the
  // callers to hold the whole window.
  for (const QString& name : {CustomerFiles::kCustomerFile, CustomerFiles::kContractFile, CustomerFiles::kCycleFile})
    if (BasicDiskRoutines::HeldUntilNextStart(name)) return true;
  return false;
}

// Whether a change waiting for the next start names one of the account's box files.
bool BoxesHeld(const QString& account) {
  // CustomerAuxFiles::BoxFile may give an empty name for a box; such a box is not looked up.
  for (int n = 0; n < CustomerAuxFiles::kBoxes; ++n) {
    const QString name = CustomerAuxFiles::BoxFile(account, n);
    if (!name.isEmpty() && BasicDiskRoutines::HeldUntilNextStart(name)) return true;
  }
  return false;
}

// The boxes of the entry part that exist, and their limits.
constexpr int kBoxes[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
// Maximum lengths set on the entry boxes; Form_Load passes only indices from kBoxes, so the final
// 0 is not reached from there. Box 9 takes a single character.
int BoxLimit(int i) {
  switch (i) {
    case 0: return 20;
    case 1: return 30;
    case 2: return 35;
    case 3: return 25;
    case 5: return 10;
    case 6: return 12;
    case 7: return 30;
    case 8: return 15;
    case 9: return 1;
    case 10: return 25;
    case 11: return 12;
  }
  return 0;
}

// Every combo of the window is made here; its width is sized for at least 12 characters plus an
// icon rather than for its longest item, and cboStates narrows that to 3 after creation.
QComboBox* EditableCombo(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  // The list offers; it neither takes in nor completes what is typed.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(12);
  return box;
}

// Puts the shipped list of state codes in the data folder when it is missing.
// The shipped list when it cannot be written there (logged), else nothing.
std::optional<QByteArray> PlaceStatesList() {
  // Presence decides the path: File returns nothing and the caller reads the folder's list;
  // Unknown returns the shipped bytes unwritten; Missing writes the shipped list and returns
  // nothing on success, or the bytes on failure.
  const BasicDiskRoutines::Presence presence = BasicDiskRoutines::LookUp(kStatesList);
  if (presence == BasicDiskRoutines::Presence::File) return std::nullopt;
  QFile shipped(QStringLiteral(":/data/StatesList.txt"));
  // Without the shipped resource nothing is placed or returned, and the caller reads the folder's
  // list only if it exists as a file.
  if (!shipped.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = shipped.readAll();
  // A list that cannot be looked at now may be the business's own: it is
  // never written over, and the shipped list is offered for the run.
  if (presence == BasicDiskRoutines::Presence::Unknown) return bytes;
  // Each byte of the shipped list is read as one Latin-1 character before being printed into the
  // folder's file.
  const QString text = QString::fromLatin1(bytes);
  if (BasicDiskRoutines::RewriteTextFile(kStatesList, [&](TextWriter& out) { out.print(text); },
                                         BasicDiskRoutines::BackupCopy::Keep))
    return std::nullopt;
  ProgramLog::Line(kStatesList + QStringLiteral(" could not be written; the shipped list is offered"));
  return bytes;
}

}  // namespace

// Only names the form; every widget is made in Form_Load, so no widget pointer may be used before
// it has run.
frmCustomer::frmCustomer() : Form(QStringLiteral("frmCustomer"), QStringLiteral("OmbrelDelivery")) {}

// Builds each widget, connects its handler and places it; the index arrays (Label2, txtCustomer,
// cmdCustomer, cmdNav, Command1) are filled only at the indices named here and in the Build
// methods. Ends by filling the title list and the states list.
void frmCustomer::Form_Load() {
  setWindowTitle(QStringLiteral("Customer Selection"));
  auto* outer = new QVBoxLayout;

  menuBar = new QMenuBar(this);
  QMenu* mnuCust = menuBar->addMenu(QStringLiteral("Files"));
  mnuCust->setObjectName(QStringLiteral("mnuCust"));
  mnuAdd = mnuCust->addAction(QStringLiteral("Add a New Customer"));
  mnuDelete = mnuCust->addAction(QStringLiteral("DELETE This customer"));
  mnuPrint = mnuCust->addAction(QStringLiteral("Print Customers"));
  QMenu* mnuscreens = menuBar->addMenu(QStringLiteral("Show Windows"));
  mnuscreens->setObjectName(QStringLiteral("mnuscreens"));
  mnuAux = mnuscreens->addAction(QStringLiteral("Toggle Data Window"));
  connect(mnuAdd, &QAction::triggered, this, [this] { mnuAdd_Click(); });
  connect(mnuDelete, &QAction::triggered, this, [this] { mnuDelete_Click(); });
  connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrint_Click(); });
  connect(mnuAux, &QAction::triggered, this, [this] { mnuAux_Click(); });

  // Label2 indices here must stay clear of the ones BuildNavigation uses (8, 13, 14, 24, 31, 35,
  // 36, 40), since both fill the same array.
  const std::pair<int, const char*> labels[] = {
      {15, "Account No"}, {16, "Name"},  {17, "Address1"}, {18, "Address2"}, {19, "City"},
      {20, "St"},         {21, "Postal"}, {22, "Phone"},   {39, "Cell"},     {23, "Email"},
      {38, "Account Type"}, {27, "Address 3"}, {33, "Address 4"}};
  for (const auto& [index, text] : labels) {
    Label2[index] = new QLabel(QLatin1String(text), this);
    Label2[index]->setObjectName(QStringLiteral("Label2_%1").arg(index));
  }

  // Each entry box gets its length limit, this window as event filter for the focus handling in
  // eventFilter, and a textEdited hook; textEdited fires on typing but not on setText, so filling
  // the boxes from a record leaves touched_ alone.
  for (int i : kBoxes) {
    txtCustomer[i] = new QLineEdit(this);
    txtCustomer[i]->setObjectName(QStringLiteral("txtCustomer_%1").arg(i));
    txtCustomer[i]->setMaxLength(BoxLimit(i));
    txtCustomer[i]->installEventFilter(this);
    connect(txtCustomer[i], &QLineEdit::textEdited, this, [this] { touched_ = true; });
  }
  txtCustomer[1]->setToolTip(QStringLiteral("Displays Business Accts"));
  txtCustomer[3]->setToolTip(QStringLiteral("Enter a Sub-divsion, PO Box, etc"));
  txtCustomer[5]->setToolTip(QStringLiteral("Enter Zipcode here"));
  txtCustomer[6]->setToolTip(QStringLiteral("Enter telephone Number with Area Code FIRST (as AAA-EEE-NNNN)"));
  txtCustomer[11]->setToolTip(txtCustomer[6]->toolTip());
  txtCustomer[7]->setToolTip(QStringLiteral("Store Account email Address"));
  // Boxes 8, 9 and 10 hold an individual's first, middle and last names; SetAccountType shows them
  // only for an Individual and shows box 1 for a Business.
  for (int i : {8, 9, 10}) txtCustomer[i]->hide();

  cboTitle = EditableCombo(this);
  cboTitle->setObjectName(QStringLiteral("cboTitle"));
  cboTitle->hide();
  // The account list holds one entry per customer with its record number as data; it stays hidden
  // until the find-in-name-list button shows it in place of the name boxes.
  cboAccounts = EditableCombo(this);
  cboAccounts->setObjectName(QStringLiteral("cboAccounts"));
  cboAccounts->setToolTip(QStringLiteral("Accts are shown alphabetically"));
  accountModel_ = new SortedListModel(cboAccounts);
  cboAccounts->setModel(accountModel_);
  cboAccounts->hide();

  fraUSAddress = new QGroupBox(this);
  fraUSAddress->setObjectName(QStringLiteral("fraUSAddress"));
  cboCity = EditableCombo(fraUSAddress);
  cboCity->setObjectName(QStringLiteral("cboCity"));
  cboCity->setToolTip(QStringLiteral("Shows Service City List that you Created during Setup"));
  cityModel_ = new SortedListModel(cboCity);
  cboCity->setModel(cityModel_);
  cboStates = EditableCombo(fraUSAddress);
  cboStates->setObjectName(QStringLiteral("cboStates"));
  cboStates->setMinimumContentsLength(3);
  // The zip box moves into the US frame, so it is hidden along with city and state when the
  // international frame is shown instead.
  txtCustomer[5]->setParent(fraUSAddress);
  auto* us = new QHBoxLayout(fraUSAddress);
  for (QWidget* w : std::initializer_list<QWidget*>{Label2[19], cboCity, Label2[20], cboStates, Label2[21],
                                                    txtCustomer[5]}) {
    w->setParent(fraUSAddress);
    us->addWidget(w);
  }
  // The city combo, second in the row, takes three parts of any spare width.
  us->setStretch(1, 3);

  // Address 3 and 4 stand in for city, state and zip; Form_Activate shows just one of the two
  // frames, chosen by USAStyle().
  fraIntAddress = new QGroupBox(this);
  fraIntAddress->setObjectName(QStringLiteral("fraIntAddress"));
  txtAdd3 = new QLineEdit(fraIntAddress);
  txtAdd3->setObjectName(QStringLiteral("txtAdd3"));
  txtAdd4 = new QLineEdit(fraIntAddress);
  txtAdd4->setObjectName(QStringLiteral("txtAdd4"));
  auto* intl = new QGridLayout(fraIntAddress);
  Label2[27]->setParent(fraIntAddress);
  Label2[33]->setParent(fraIntAddress);
  intl->addWidget(Label2[27], 0, 0);
  intl->addWidget(txtAdd3, 0, 1);
  intl->addWidget(Label2[33], 1, 0);
  intl->addWidget(txtAdd4, 1, 1);
  fraIntAddress->hide();

  // Typing into the combos and address boxes, or picking from a combo list (activated is emitted
  // on user choices only), marks the customer touched as the entry boxes do.
  for (QLineEdit* box : {txtAdd3, txtAdd4, cboCity->lineEdit(), cboStates->lineEdit(), cboTitle->lineEdit()})
    connect(box, &QLineEdit::textEdited, this, [this] { touched_ = true; });
  for (QComboBox* box : {cboTitle, cboCity, cboStates})
    connect(box, &QComboBox::activated, this, [this] { touched_ = true; });

  // Account and telephone boxes refuse the punctuation of file names and
  // lists; names and addresses refuse the double quote.
  for (int i : {0, 6})
    InstallKeyFilter(txtCustomer[i], [](int code, const QString& text) {
      return VerifyDataRoutines::ValidateTextKey(code, text);
    });
  auto quote = [](int code, const QString&) { return VerifyDataRoutines::ValidateQuoteKey(code); };
  for (int i : {1, 2, 3, 5, 8, 9, 10}) InstallKeyFilter(txtCustomer[i], quote);
  for (QLineEdit* box : {cboTitle->lineEdit(), cboCity->lineEdit(), cboStates->lineEdit(), txtAdd3, txtAdd4})
    InstallKeyFilter(box, quote);

  // lbLType's text is read back by Boxes() as the record's account type and decides which name
  // boxes SaveCustomer requires.
  lbLType = new QLabel(QStringLiteral("Type"), this);
  lbLType->setObjectName(QStringLiteral("lbLType"));
  cmdAcctType = new QPushButton(QStringLiteral("Toggle Account Type"), this);
  cmdAcctType->setObjectName(QStringLiteral("cmdAcctType"));
  cmdAcctType->setToolTip(QStringLiteral("toggle between Business and Individual"));
  connect(cmdAcctType, &QPushButton::clicked, this, [this] { cmdAcctType_Click(); });
  cmdNew = new QPushButton(QStringLiteral("Add New Customer"), this);
  cmdNew->setObjectName(QStringLiteral("cmdNew"));
  connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });

  // cmdCustomer index 0 is Menu, 1 Select and 13 Cancel Add New; cmdCustomer_Click dispatches on
  // these same indices.
  const std::tuple<int, const char*, const char*> hand[] = {
      {0, "&Menu", "Returns to the Main Menu"},
      {1, "Select &this Account Start Routine", "Selects this acct for action"},
      {13, "Cancel Add &New", "Cancels the Current New Account"}};
  for (const auto& [index, caption, tip] : hand) {
    cmdCustomer[index] = new QPushButton(QString::fromLatin1(caption), this);
    cmdCustomer[index]->setObjectName(QStringLiteral("cmdCustomer_%1").arg(index));
    cmdCustomer[index]->setToolTip(QLatin1String(tip));
    connect(cmdCustomer[index], &QPushButton::clicked, this, [this, i = index] { cmdCustomer_Click(i); });
  }
  // Cancel Add New is shown by mnuAdd_Click and hidden again when the pending customer is written
  // or dropped, or the file is found empty.
  cmdCustomer[13]->hide();

  // A telephone glyph drawn as text at two and a half times the font size serves as the picture;
  // clicking it runs the dialer with the shown name and phone.
  Image1[1] = new ClickablePicture(this);
  Image1[1]->setObjectName(QStringLiteral("Image1_1"));
  Image1[1]->setText(QStringLiteral("\u260E"));
  QFont phoneFont = Image1[1]->font();
  phoneFont.setPointSizeF(phoneFont.pointSizeF() * 2.5);
  Image1[1]->setFont(phoneFont);
  Image1[1]->setToolTip(QStringLiteral("Call Selected Account"));
  Image1[1]->onClick = [this] { Image1_Click(1); };

  // These build the navigation, search and aux widgets that the placement below lays out;
  // BuildNavigation also connects cboAccounts, made above.
  BuildNavigation();
  BuildSearch();
  BuildAuxScreen();

  // Placement.
  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(Label2[15], row, 0);
  grid->addWidget(txtCustomer[0], row++, 1);
  auto* names = new QHBoxLayout;
  names->addWidget(txtCustomer[1], 3);
  names->addWidget(cboTitle, 1);
  names->addWidget(txtCustomer[8], 2);
  names->addWidget(txtCustomer[9]);
  names->addWidget(txtCustomer[10], 3);
  names->addWidget(cboAccounts, 3);
  // The middle-name box holds one character, so it is held to the width of two wide letters plus
  // 12 pixels.
  txtCustomer[9]->setMaximumWidth(txtCustomer[9]->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
  grid->addWidget(Label2[16], row, 0);
  grid->addLayout(names, row++, 1);
  grid->addWidget(Label2[17], row, 0);
  grid->addWidget(txtCustomer[2], row++, 1);
  grid->addWidget(Label2[18], row, 0);
  grid->addWidget(txtCustomer[3], row++, 1);
  grid->addWidget(fraUSAddress, row++, 0, 1, 2);
  grid->addWidget(fraIntAddress, row++, 0, 1, 2);
  auto* phones = new QHBoxLayout;
  phones->addWidget(txtCustomer[6]);
  phones->addWidget(Label2[39]);
  phones->addWidget(txtCustomer[11]);
  phones->addWidget(Image1[1]);
  grid->addWidget(Label2[22], row, 0);
  grid->addLayout(phones, row++, 1);
  grid->addWidget(Label2[23], row, 0);
  grid->addWidget(txtCustomer[7], row++, 1);
  auto* type = new QHBoxLayout;
  type->addWidget(lbLType);
  type->addWidget(cmdAcctType);
  type->addStretch(1);
  grid->addWidget(Label2[38], row, 0);
  grid->addLayout(type, row++, 1);
  outer->addLayout(grid);

  // The record buttons, then the position buttons under them: the window
  // stays narrow enough for the data screen beside it.
  auto* navRows = new QGridLayout;
  // Row 0 holds first, previous, next and last; row 1 holds the position buttons in the order 4,
  // 6, 5, which cmdNav_Click moves to a quarter, a half and three quarters of the file, so they
  // read left to right in file order.
  navRows->addWidget(Label2[8], 0, 0);
  int navColumn = 1;
  for (int i : {0, 1, 2, 3}) navRows->addWidget(cmdNav[i], 0, navColumn++);
  navRows->addWidget(Label2[24], 1, 0);
  navColumn = 1;
  for (int i : {4, 6, 5}) navRows->addWidget(cmdNav[i], 1, navColumn++);
  navRows->addWidget(Label2[31], 1, navColumn);
  outer->addLayout(navRows);
  auto* advance = new QHBoxLayout;
  advance->addWidget(cmdNav[9]);
  auto* speed = new QVBoxLayout;
  speed->addWidget(Label2[36]);
  speed->addWidget(Slider1, 0, Qt::AlignHCenter);
  speed->addWidget(Label2[35]);
  advance->addLayout(speed);
  advance->addWidget(Label2[13]);
  advance->addStretch(1);
  auto* findCol = new QVBoxLayout;
  findCol->addWidget(Label2[40]);
  // Stacked in the order 2, 1, 3, 0; the tab order below follows the same sequence.
  for (int i : {2, 1, 3, 0}) findCol->addWidget(Command1[i]);
  advance->addLayout(findCol);
  outer->addLayout(advance);
  outer->addWidget(fraSearch);
  outer->addWidget(fraCustomersFound);
  outer->addStretch(1);
  auto* actions = new QHBoxLayout;
  actions->addWidget(Label2[14]);
  actions->addWidget(cmdNew);
  actions->addWidget(cmdCustomer[13]);
  actions->addStretch(1);
  actions->addWidget(cmdCustomer[1]);
  actions->addWidget(cmdCustomer[0]);
  outer->addLayout(actions);
  auto* sides = new QHBoxLayout;
  auto* left = new QWidget(this);
  left->setLayout(outer);
  sides->addWidget(left, 3);
  // The entry side takes three parts of the width and the aux frame two; the menu bar sits over
  // the whole window layout.
  sides->addWidget(fraAux, 2);
  sides->setMenuBar(menuBar);
  setLayout(sides);
  resize(680, 620);

  // Tab goes through the boxes as they stand on the window.
  QWidget* order[] = {txtCustomer[0], txtCustomer[1], cboTitle,       txtCustomer[8], txtCustomer[9],
                      txtCustomer[10], cboAccounts,   txtCustomer[2], txtCustomer[3], cboCity,
                      cboStates,      txtCustomer[5], txtAdd3,        txtAdd4,        txtCustomer[6],
                      txtCustomer[11], txtCustomer[7], cmdAcctType,   cmdNav[0],      cmdNav[1],
                      cmdNav[2],      cmdNav[3],      cmdNav[4],      cmdNav[6],      cmdNav[5],
                      cmdNav[9],      Command1[2],    Command1[1],    Command1[3],    Command1[0],
                      cmdNew,         cmdCustomer[13],
                      cmdCustomer[1], cmdCustomer[0]};
  // Each neighbouring pair is chained, so Tab follows the array from the account box to the Menu
  // button.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // The window's own start.
  recPointer_ = 1;
  cboTitle->clear();
  for (const char* title : {"Mr/Mrs", "Mr.", "Mrs", "Ms", "Miss"}) cboTitle->addItem(QLatin1String(title));
  // Index -1 leaves the title box empty rather than showing the first title.
  cboTitle->setCurrentIndex(-1);
  // The shipped bytes come back only when the folder's list could not be written or looked at;
  // otherwise the folder's list is read if it is a file. If neither holds, cboStates keeps no
  // items.
  if (const std::optional<QByteArray> shipped = PlaceStatesList()) {
    TextReader in(*shipped);
    FillStatesList(in);
  } else if (BasicDiskRoutines::LookUp(kStatesList) == BasicDiskRoutines::Presence::File) {
    LoadStatesList();
  }
}

// Runs at each activation and again after the dialer: it rebuilds the view from the files,
// re-reading the aux headings and the record count, then shows the record at recPointer_, enters
// the empty-file state, or holds the window when the file cannot be read.
void frmCustomer::Form_Activate() {
  HookCustomerGrid();
  AutoAdvanceOff();
  LoadAuxHeadings();
  ClearCustomerFields();
  // The label is set before ShowNormalView, which passes it to SetAccountType, so the name boxes
  // start in the Business layout until a record is shown.
  lbLType->setText(kBusiness);
  ShowNormalView();

  const bool usa = USAStyle();
  fraUSAddress->setVisible(usa);
  fraIntAddress->setVisible(!usa);

  // CustomerCount reports an unreadable file as a negative count.
  recCount_ = CustomerFiles::CustomerCount();
  if (recCount_ < 0) {
    // A file that cannot be looked at is never an empty one: a new customer
    // would be written over the first. Nothing is written for the run.
    recCount_ = 0;
    recPointer_ = 1;
    EnableNavButtons(false);
    EnableFindButtons(false);
    // The hold makes the entry boxes read-only and stops saves with kNotReadable as the reason.
    HoldUntilNextStart(kNotReadable);
    MsgBox(QStringLiteral("Your Customer File could not be read") + u'\n' + kNotReadable, MsgButtons::Ok,
           windowTitle());
    txtCustomer[0]->setFocus();
    return;
  }
  if (recCount_ > 0) {
    EnableNavButtons(true);
    EnableFindButtons(true);
    LoadCustomerLists();
    // A file that cannot be rebuilt stays missing, its records reading as
    // empty ones; the next opening tries again.
    // Only a file that is really missing is rebuilt: one that cannot be
    // looked at now would lose every record to blank ones.
    using BasicDiskRoutines::LookUp;
    using BasicDiskRoutines::Presence;
    if (LookUp(CustomerFiles::kContractFile) == Presence::Missing &&
        !CustomerFiles::BuildContractInfo(recCount_, contractRec_))
      MsgBox(QStringLiteral("The Contract File could not be rebuilt"), MsgButtons::Ok, windowTitle());
    if (LookUp(CustomerFiles::kCycleFile) == Presence::Missing &&
        !CustomerFiles::BuildCycleInfo(recCount_, cycleRec_))
      MsgBox(QStringLiteral("The Cycle File could not be rebuilt"), MsgButtons::Ok, windowTitle());
    // The customer last shown; a new one started by Add New waits after the last.
    if (addPending_)
      recPointer_ = recCount_ + 1;
    else
      recPointer_ = std::clamp(recPointer_, 1, recCount_);
    // Example: a pointer of 12 left from an earlier visit with 10 records now is clamped to 10;
    // with an add pending and 10 records the pointer goes to 11.
    DisplayCustomerRecord();
  } else {
    // No records: the window is set up for a first customer.
    EnterEmptyFileState();
  }
  // Checked on every activation, so a held file found at any opening makes the window read-only
  // for the rest of the run.
  if (CustomerFilesHeld()) HoldUntilNextStart(kFinishedAtNextStart);
  txtCustomer[0]->setFocus();
}

// held_ is not reset anywhere in this window; SaveCustomer checks it before anything else and
// refuses with heldWhy_. The null test skips txtCustomer slots Form_Load did not fill.
void frmCustomer::HoldUntilNextStart(const QString& why) {
  held_ = true;
  heldWhy_ = why;
  for (QLineEdit* box : txtCustomer)
    if (box) box->setReadOnly(true);
  for (QAction* action : {mnuAdd, mnuDelete, mnuAux}) action->setEnabled(false);
}

// Used when the file has no records, both at activation and after the last customer is deleted. It
// resets the counters so that recPointer_ 1 over a recCount_ of 0 marks the boxes as a new
// customer, which a save appends as record 1.
void frmCustomer::EnterEmptyFileState() {
  EnableNavButtons(false);
  EnableFindButtons(false);
  addPending_ = false;
  cmdCustomer[13]->hide();
  recCount_ = 0;
  recPointer_ = 1;
  shown_ = CustomerRecord{};
  // The in-memory contract and cycle records start fresh for today, to be written with the first
  // customer.
  CustomerRecords::ResetContractCycleRecords(contractRec_, cycleRec_, Clock::Today());
  LoadCustomerLists();
  const SetupSettings& s = LiveSettings();
  SetComboText(cboCity, s.BusinessCity);
  txtCustomer[5]->setText(s.BusinessZip);
  SetComboText(cboStates, s.BusinessState);
  txtCustomer[6]->setText(s.BusinessPhone.left(7) + u'-');
  MsgBox(QStringLiteral("Your Customer File is Empty") + u'\n' + QStringLiteral("Create your First Customer Now"),
         MsgButtons::Ok, QStringLiteral("Create Customers"));
  // Delete and the aux screen have no record to act on until the first customer is saved, which
  // enables them again.
  mnuDelete->setEnabled(false);
  mnuAux->setEnabled(false);
  fraAux->hide();
  StartFirstCustomer();
  // touched_ is cleared so Menu can leave without saving while nothing has been typed.
  touched_ = false;
}

// The search grid is hooked by Form_Activate and unhooked here while another window is active.
void frmCustomer::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmCustomer::Form_Unload() {}

// Index -1 unlinks the text from any list item, so the edit text can be a value the list lacks and
// currentText returns it as set.
void frmCustomer::SetComboText(QComboBox* box, const QString& text) {
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

// Reads every box whether shown or hidden; which of them go into the record is left to
// CustomerRecords::BoxesToRecord. The account type comes from lbLType.
CustomerBoxes frmCustomer::Boxes() const {
  CustomerBoxes b;
  b.acctNo = txtCustomer[0]->text();
  b.name = txtCustomer[1]->text();
  b.address1 = txtCustomer[2]->text();
  b.address2 = txtCustomer[3]->text();
  b.zip = txtCustomer[5]->text();
  b.phone = txtCustomer[6]->text();
  b.email = txtCustomer[7]->text();
  b.firstName = txtCustomer[8]->text();
  b.middle = txtCustomer[9]->text();
  b.lastName = txtCustomer[10]->text();
  b.cell = txtCustomer[11]->text();
  b.title = cboTitle->currentText();
  b.city = cboCity->currentText();
  b.state = cboStates->currentText();
  b.add3 = txtAdd3->text();
  b.add4 = txtAdd4->text();
  b.acctType = lbLType->text();
  return b;
}

// Moves the focus to the account box first. CurrentCustomer is built from shown_, the record as
// last read or written, not from the boxes. Any type but Business gives the Individual layout, so
// a blank AcctType from an empty record shows as Individual.
void frmCustomer::SetAccountType(const QString& type) {
  txtCustomer[0]->setFocus();
  const bool business = type == kBusiness;
  CurrentCustomer = CustomerRecords::CurrentCustomerName(shown_, business ? kBusiness : kIndividual);
  txtCustomer[1]->setVisible(business);
  for (int i : {8, 9, 10}) txtCustomer[i]->setVisible(!business);
  cboTitle->setVisible(!business);
  lbLType->setText(business ? kBusiness : kIndividual);
  SetAuxCaption(QStringLiteral("Data for ") + CurrentCustomer);
}

// Clears the entry boxes, both address combos and the address 3 and 4 boxes; the title combo and
// the account type are left as they are.
void frmCustomer::ClearCustomerFields() {
  for (int i : kBoxes) txtCustomer[i]->clear();
  SetComboText(cboCity, QString());
  SetComboText(cboStates, QString());
  txtAdd3->clear();
  txtAdd4->clear();
}

// Unlike ClearCustomerFields it leaves the city and state combos as they are and switches to the
// Individual layout.
void frmCustomer::StartFirstCustomer() {
  for (int i : kBoxes) txtCustomer[i]->clear();
  txtAdd3->clear();
  txtAdd4->clear();
  SetAccountType(kIndividual);
  txtCustomer[0]->setFocus();
}

// Reads the customer at recPointer_ with its contract and cycle records and fills the boxes. A
// pointer below 1 leaves everything unchanged. A failed read shows a blank record and names the
// first unreadable file in unreadRecords_, which SaveCustomer uses to refuse writing over it.
void frmCustomer::DisplayCustomerRecord() {
  if (recPointer_ < 1) return;
  ClearCustomerFields();
  HideSearchFrame();
  // A record that cannot be read now is shown empty, and never saved back so.
  const std::optional<CustomerRecord> customer = CustomerFiles::ReadCustomer(recPointer_);
  unreadRecords_ = customer ? QString() : QStringLiteral("The Customer File");
  accountUnchecked_ = false;
  shown_ = customer.value_or(CustomerRecord{});
  lbLType->setText(shown_.AcctType.trimmed());
  // This call fills CurrentCustomer from shown_, which box 1 shows below, so it must come before
  // the boxes are filled.
  SetAccountType(lbLType->text());

  const CustomerBoxes b = CustomerRecords::RecordToBoxes(shown_);
  txtCustomer[0]->setText(b.acctNo);
  txtCustomer[1]->setText(CurrentCustomer);
  txtCustomer[2]->setText(b.address1);
  txtCustomer[3]->setText(b.address2);
  SetComboText(cboCity, b.city);
  txtAdd3->setText(b.add3);
  SetComboText(cboStates, b.state);
  txtCustomer[5]->setText(b.zip);
  txtAdd4->setText(b.add4);
  txtCustomer[6]->setText(b.phone);
  txtCustomer[7]->setText(b.email);
  txtCustomer[8]->setText(b.firstName);
  txtCustomer[9]->clear();
  txtCustomer[10]->setText(b.lastName);
  txtCustomer[11]->setText(b.cell);
  SetComboText(cboTitle, b.title);

  SetAccountType(lbLType->text());
  // A record without an account number leaves the focus in the account box; otherwise the Select
  // button takes it.
  if (txtCustomer[0]->text().isEmpty())
    txtCustomer[0]->setFocus();
  else
    cmdCustomer[1]->setFocus();
  // When CurrentCustomer is empty, the name from the record's boxes fills box 1 instead.
  if (txtCustomer[1]->text().isEmpty()) txtCustomer[1]->setText(b.name);

  // The aux notes are looked up by the account number just put in box 0.
  LoadAuxData();
  const std::optional<ContractRecord> contract = CustomerFiles::GetContractRecord(recPointer_);
  const std::optional<CycleRecord> cycle = CustomerFiles::GetCycleRecord(recPointer_);
  // Only the first unreadable file is named: a failed customer read stays the reason even if the
  // others fail too.
  if (unreadRecords_.isEmpty() && !contract) unreadRecords_ = QStringLiteral("The Contract File");
  if (unreadRecords_.isEmpty() && !cycle) unreadRecords_ = QStringLiteral("The Cycle File");
  contractRec_ = contract.value_or(ContractRecord{});
  cycleRec_ = cycle.value_or(CycleRecord{});
  // The shown record counts as untouched until the operator types or picks something.
  touched_ = false;
}

// No range check here beyond DisplayCustomerRecord's own test for a pointer below 1.
void frmCustomer::ShowCustomer(int recordNo) {
  recPointer_ = recordNo;
  DisplayCustomerRecord();
}

// The verdict goes to saveOK_, not a return value, and each caller checks it. The checks run in
// order: hold, unread files, names, account number, unchecked duplicate, then the write itself,
// whose failure also clears saveOK_.
void frmCustomer::SaveCustomer() {
  saveOK_ = true;
  if (held_) {
    saveOK_ = false;
    MsgBox(QStringLiteral("This Customer could not be saved") + u'\n' + heldWhy_, MsgButtons::Ok,
           QStringLiteral("Save Customer"));
    return;
  }
  if (!unreadRecords_.isEmpty()) {
    // Left as shown there is nothing to save; typed over, it is not saved
    // over records the window never read.
    saveOK_ = !touched_ && recPointer_ <= recCount_;
    if (saveOK_) return;
    MsgBox(QStringLiteral("This Customer could not be saved") + u'\n' + unreadRecords_ +
               QStringLiteral(" could not be read") + u'\n' + QStringLiteral("Nothing was written"),
           MsgButtons::Ok, QStringLiteral("Save Customer"));
    return;
  }
  // A Business needs its name; an Individual needs first and last names.
  if (lbLType->text() == kBusiness) {
    if (txtCustomer[1]->text().trimmed().isEmpty()) {
      MsgBox(QStringLiteral("The Account Name Cannot be Blank"));
      saveOK_ = false;
      txtCustomer[1]->setFocus();
      return;
    }
  } else if (txtCustomer[8]->text().trimmed().isEmpty() || txtCustomer[10]->text().trimmed().isEmpty()) {
    txtCustomer[8]->setFocus();
    MsgBox(QStringLiteral("Enter Account Data or") + u'\n' + QStringLiteral(" Click Cancel AddNew if Visible"));
    saveOK_ = false;
    return;
  }
  // A blank account number is filled from the telephone number; with no telephone either, the
  // operator may leave for the main menu, any answer but No unloading the window.
  if (txtCustomer[0]->text().trimmed().isEmpty()) {
    if (txtCustomer[6]->text().trimmed().isEmpty()) {
      MsgBox(QStringLiteral("The Telephone Number cannot be blank"), MsgButtons::Ok, QStringLiteral("No number"));
      const MsgAnswer answer =
          MsgBox(QStringLiteral("Would you like to exit") + u'\n' + QStringLiteral("without creating a Customer?"),
                 MsgButtons::YesNo, QStringLiteral("No Customer"));
      saveOK_ = false;
      if (answer != MsgAnswer::No) {
        Forms::Unload(*this);
        Forms::ShowForm(MainMenu::Window());
      } else {
        txtCustomer[6]->setFocus();
      }
      return;
    }
    // The trimmed telephone text becomes the account number exactly as typed, dashes included.
    txtCustomer[0]->setText(txtCustomer[6]->text().trimmed());
    MsgBox(QStringLiteral("Telephone Number will be used as Acct No."), MsgButtons::Ok,
           QStringLiteral("Account not Entered"));
  }
  if (accountUnchecked_) {
    // The number was never checked against the other customers: it is now,
    // and a customer file that still cannot be read saves nothing.
    const std::optional<bool> duplicate =
        CustomerFiles::IsDuplicateAccount(txtCustomer[0]->text(), recCount_, recPointer_);
    if (!duplicate) {
      saveOK_ = false;
      MsgBox(QStringLiteral("This Customer could not be saved") + u'\n' + kAccountUnchecked, MsgButtons::Ok,
             QStringLiteral("Save Customer"));
      return;
    }
    accountUnchecked_ = false;
    // Yes in AskDuplicateAccount clears the number for another one and stops the save; No keeps
    // the duplicate and goes on to the write.
    if (*duplicate && AskDuplicateAccount()) {
      saveOK_ = false;
      return;
    }
  }
  // WriteCustomerRecord clears saveOK_ on any failure, so the menus below are re-enabled only
  // after a write.
  WriteCustomerRecord();
  if (!saveOK_) return;
  EnableNavButtons(true);
  EnableFindButtons(true);
  mnuAux->setEnabled(true);
  mnuDelete->setEnabled(true);
  mnuAdd->setEnabled(true);
}

// Starts from shown_ so the record's fields that have no box keep what was read, lays the boxes
// over it and writes the customer, contract and cycle records at recPointer_. On failure the boxes
// and shown_ are left untouched and the message names the cause.
void frmCustomer::WriteCustomerRecord() {
  CustomerRecord record = shown_;  // NewFlag and Spare as the shown customer holds them
  CustomerRecords::BoxesToRecord(Boxes(), USAStyle(), record);
  using CustomerFiles::SaveResult;
  // A new customer goes at the file's own end, a shown one over its own record.
  const SaveResult result =
      CustomerFiles::SaveCustomerRecords(recPointer_, record, contractRec_, cycleRec_, recPointer_ > recCount_);
  if (result != SaveResult::Saved) {
    // Nothing of the save stays in the files (by the next start at the
    // latest); the boxes keep what was typed.
    saveOK_ = false;
    QString text = QStringLiteral("This Customer could not be saved");
    // The files are mid-change, so the window holds until the next start.
    if (result == SaveResult::AtNextStart) {
      MsgBox(text + u'\n' + QStringLiteral("Its old records are put back at the next start of the program"),
             MsgButtons::Ok, QStringLiteral("Save Customer"));
      HoldUntilNextStart(kFinishedAtNextStart);
      return;
    }
    const auto unread = [&](const char* file) {
      MsgBox(text + u'\n' + QLatin1String(file) + QStringLiteral(" could not be read") + u'\n' +
                 QStringLiteral("Nothing was written"),
             MsgButtons::Ok, QStringLiteral("Save Customer"));
    };
    // An unread file means nothing was written, and the window is not held.
    if (result == SaveResult::CustomerNotRead) return unread("The Customer File");
    if (result == SaveResult::ContractNotRead) return unread("The Contract File");
    if (result == SaveResult::CycleNotRead) return unread("The Cycle File");
    if (CustomerFilesHeld()) {
      // Held since the window was opened: it writes nothing more by record number.
      MsgBox(text + u'\n' + QStringLiteral("Your Customer Files are unchanged") + u'\n' + kWaitsForNextStart,
             MsgButtons::Ok, QStringLiteral("Save Customer"));
      HoldUntilNextStart(kFinishedAtNextStart);
      return;
    }
    // Any other failure is reported, naming the contract or cycle file when the result points at
    // one of them.
    if (result == SaveResult::ContractNotWritten)
      text += u'\n' + QStringLiteral("The Contract File could not be written");
    else if (result == SaveResult::CycleNotWritten)
      text += u'\n' + QStringLiteral("The Cycle File could not be written");
    MsgBox(text, MsgButtons::Ok, QStringLiteral("Save Customer"));
    return;
  }
  // shown_ now matches the record in the file, so CurrentCustomer and a later save build on what
  // was written.
  shown_ = record;
  // Example: 10 records and a new customer written at 11 make recCount_ 11, and Cancel Add New
  // disappears.
  if (recPointer_ > recCount_) {
    // The new customer is now a record of the file.
    recCount_ = recPointer_;
    addPending_ = false;
    cmdCustomer[13]->hide();
  }
  touched_ = false;
  // A new city joins the city list and the account list entry is refreshed, so both are findable
  // at once without rereading the file.
  AddCityToList(record.City.trimmed());
  SetAccountEntry(recPointer_, record);
  // The in-memory contract and cycle records go back to fresh ones for today after each write;
  // DisplayCustomerRecord reads them again when a customer is shown.
  CustomerRecords::ResetContractCycleRecords(contractRec_, cycleRec_, Clock::Today());
}

// Like the empty-file start, but the telephone box is emptied rather than given part of the
// business's number.
void frmCustomer::PrefillFromBusiness() {
  const SetupSettings& s = LiveSettings();
  SetComboText(cboCity, s.BusinessCity);
  txtCustomer[5]->setText(s.BusinessZip);
  SetComboText(cboStates, s.BusinessState);
  txtCustomer[6]->clear();
}

// Saves the shown customer first and stops if that is refused. Otherwise the pointer moves past
// the last record, e.g. to 11 with 10 records, and a blank record carrying the shown customer's
// service city and zip becomes shown_. Returns whether the add began.
bool frmCustomer::AddNewCustomer() {
  SaveCustomer();
  if (!saveOK_) return false;
  recPointer_ = recCount_ + 1;
  addPending_ = true;
  CustomerRecord blank;
  blank.LastName = QStringLiteral("'");
  blank.ServiceCity = shown_.ServiceCity;
  blank.Zip = shown_.Zip;
  blank.NewFlag = 1;
  shown_ = blank;
  unreadRecords_.clear();  // the new customer's records are its own
  ClearCustomerFields();
  SetAccountType(kIndividual);
  // The lists are re-read from the file, so the customer just saved appears in them.
  LoadCustomerLists();
  PrefillFromBusiness();
  txtCustomer[0]->setFocus();
  return true;
}

// While the new customer is pending, Add, Delete and the aux screen are disabled and Cancel Add
// New is offered; a successful save or DropPendingNew enables them again.
void frmCustomer::mnuAdd_Click() {
  if (!AddNewCustomer()) return;
  cmdCustomer[13]->show();
  // Contract and cycle start fresh for today, as for the first customer.
  CustomerRecords::ResetContractCycleRecords(contractRec_, cycleRec_, Clock::Today());
  fraAux->hide();  // a customer not yet written has no notes of its own
  mnuAdd->setEnabled(false);
  mnuAux->setEnabled(false);
  mnuDelete->setEnabled(false);
  touched_ = false;
}

// Auto-advance is stopped first, as the other action buttons do.
void frmCustomer::cmdNew_Click() {
  AutoAdvanceOff();
  mnuAdd_Click();
}

// Drops the pending new customer, if any, without writing it and shows the last record, e.g. 10
// when the add waited at 11.
void frmCustomer::CancelAddNew() {
  AutoAdvanceOff();
  DropPendingNew();
  recPointer_ = recCount_;
  DisplayCustomerRecord();
}

// Flips the layout between Business and Individual and counts as an edit, so the next save writes
// the new type.
void frmCustomer::cmdAcctType_Click() {
  cboAccounts->hide();
  SetAccountType(lbLType->text() == kIndividual ? kBusiness : kIndividual);
  touched_ = true;
}

// 13 cancels a pending add. 0 (Menu) and 1 (Select) both leave the window; Select first saves and
// builds the handover for delivery entry.
void frmCustomer::cmdCustomer_Click(int index) {
  if (index == 13) {
    CancelAddNew();
    return;
  }
  if (index != 0 && index != 1) return;
  AutoAdvanceOff();
  // Menu drops a new customer not saved yet; Select saves it and hands it over.
  if (addPending_ && index == 0) CancelAddNew();
  // A new customer nothing has been typed into.
  const bool untouchedNew = recPointer_ > recCount_ && !touched_;
  // Menu with the files held until the next start writes nothing and leaves.
  if (!(index == 0 && (untouchedNew || held_))) {
    SaveCustomer();
    if (!saveOK_) return;
  }
  // Files opened while the window worked are closed before another window takes over.
  CloseAllFiles();

  Form* delivery = nullptr;
  if (index == 1) {
    CustomerHandover h;
    // An individual's name is title, first, middle and last joined by single spaces, even where a
    // part is empty.
    if (lbLType->text() == kIndividual)
      h.Customer = cboTitle->currentText() + u' ' + txtCustomer[8]->text() + u' ' + txtCustomer[9]->text() + u' ' +
                   txtCustomer[10]->text();
    else
      h.Customer = txtCustomer[1]->text();
    h.Street = txtCustomer[2]->text();
    h.Address2 = txtCustomer[3]->text();
    // International style hands over address 3 and 4 as typed; US style hands over the city as
    // Address3 and the zip as Address4, with the state trimmed.
    if (!USAStyle()) {
      h.Address3 = txtAdd3->text();
      h.Address4 = txtAdd4->text();
    } else {
      h.Address3 = cboCity->currentText();
      h.State = cboStates->currentText().trimmed();
      h.Address4 = txtCustomer[5]->text();
    }
    h.Tel = txtCustomer[6]->text();
    h.AcctNo = txtCustomer[0]->text();
    // HandToDeliveryEntry returns the delivery window, which is shown below only when
    // M::MenuChoice is 5.
    delivery = &CustomerTargets::HandToDeliveryEntry(h);
  }
  Forms::HideForm(*this);
  // A window is always left shown: the delivery window for a delivery, the
  // main menu otherwise.
  if (M::MenuChoice == 5 && index == 1)
    Forms::ShowForm(*delivery);
  else
    Forms::ShowForm(MainMenu::Window());
}

// Only index 1 acts; it runs the dialer with the business name box and the telephone box.
void frmCustomer::Image1_Click(int index) {
  if (index != 1) return;
  CustomerTargets::RunDialer(txtCustomer[1]->text(), txtCustomer[6]->text());
  // Back from the modal dialer, the window is active again.
  Form_Activate();
}

// Reads the folder's states list, then closes the files.
void frmCustomer::LoadStatesList() {
  TextInputFile in = BasicDiskRoutines::OpenForInput(kStatesList);
  FillStatesList(in);
  CloseAllFiles();
}

// Takes at most 50 lines, stopping early at end of input or a failed read, then leaves the state
// box empty with no item picked.
void frmCustomer::FillStatesList(TextReader& in) {
  cboStates->clear();
  for (int i = 0; i < 50 && !in.atEnd(); ++i) {
    QString state;
    if (!in.input(state)) break;
    cboStates->addItem(state);
  }
  SetComboText(cboStates, QString());
}

// Covers indices 0 to 6, the move and position buttons; the auto-advance button 9 stays as it is.
void frmCustomer::EnableNavButtons(bool on) {
  for (int i = 0; i <= 6; ++i) cmdNav[i]->setEnabled(on);
}

// Buttons 0 to 2 are switched; button 3 is left as it is.
void frmCustomer::EnableFindButtons(bool on) {
  for (int i = 0; i <= 2; ++i) Command1[i]->setEnabled(on);
}

// Rebuilds both lists from the customer file while keeping whatever text the two combos show.
// Cities are de-duplicated through cities_: e.g. A, A, B gives two entries. Each account entry
// carries its record number, which the account list hands to ShowChosen.
void frmCustomer::LoadCustomerLists() {
  std::vector<CustomerFiles::AccountEntry> accounts;
  QStringList cities;
  CustomerFiles::ReadLists(recCount_, accounts, cities);
  const QString cityText = cboCity->currentText();
  const QString accountText = cboAccounts->currentText();
  std::vector<SortedListModel::Entry> accountEntries;
  accountEntries.reserve(accounts.size());
  for (auto& a : accounts) accountEntries.push_back({std::move(a.text), a.recordNo});
  accountModel_->setEntries(std::move(accountEntries));
  cities_.clear();
  std::vector<SortedListModel::Entry> cityEntries;
  for (const QString& city : cities)
    if (!cities_.contains(city)) {
      cities_.insert(city);
      cityEntries.push_back({city, 0});
    }
  cityModel_->setEntries(std::move(cityEntries));
  SetComboText(cboCity, cityText);
  SetComboText(cboAccounts, accountText);
}

// cities_ keeps a city from being added twice during the visit; the shown city text survives the
// model change.
void frmCustomer::AddCityToList(const QString& city) {
  if (cities_.contains(city.trimmed())) return;
  cities_.insert(city.trimmed());
  const QString text = cboCity->currentText();
  cityModel_->add(city);
  SetComboText(cboCity, text);
}

void frmCustomer::SetAccountEntry(int recordNo, const CustomerRecord& record) {
  // A customer added or renamed during the visit is found by its name at
  // once, as the file holds it (cut to its field, in the file's characters).
  const auto& layout = CustomerRecords::CustomerLayout();
  CustomerRecord stored;
  layout.decode(layout.encode(record), stored);
  const QString entry = CustomerRecords::AccountListEntry(stored);
  // The entry is found by its record number, so a renamed customer replaces its own old entry, and
  // an unchanged entry is left in place.
  const int row = accountModel_->rowOfData(recordNo);
  if (row >= 0 && accountModel_->at(row).text == entry) return;
  const QString text = cboAccounts->currentText();
  if (row >= 0) accountModel_->remove(row);
  accountModel_->add(entry, recordNo);
  SetComboText(cboAccounts, text);
}

// Asks first; a pointer outside 1..recCount_, such as a pending new customer, has nothing written
// to delete. The outcome decides between a message, a hold until the next start, or lowering the
// count and showing the first record.
void frmCustomer::mnuDelete_Click() {
  if (AskBeforeDeleting(QStringLiteral("Delete this Customer"), MsgButtons::YesNo) == MsgAnswer::No) {
    txtCustomer[0]->setFocus();
    return;
  }
  if (recPointer_ < 1 || recPointer_ > recCount_) return;  // nothing written to delete
  using BasicDiskRoutines::ChangeOutcome;
  const ChangeOutcome outcome = CustomerFiles::DeleteCustomer(recPointer_, recCount_);
  // The delete failed with the files unchanged; the window holds only when a held customer file is
  // the cause.
  if (outcome == ChangeOutcome::Unchanged) {
    const bool held = CustomerFilesHeld();
    QString text = QStringLiteral("This Customer could not be deleted") + u'\n' +
                   QStringLiteral("Your Customer Files are unchanged");
    if (held) text += u'\n' + kWaitsForNextStart;
    MsgBox(text, MsgButtons::Ok, QStringLiteral("Delete Customer"));
    if (held) HoldUntilNextStart(kFinishedAtNextStart);
    return;
  }
  if (outcome == ChangeOutcome::AtNextStart) {
    // The files are half-way through the delete: nothing the window holds by
    // record number may be written until the next start finishes it.
    MsgBox(QStringLiteral("This Customer could not be deleted now") + u'\n' + kFinishedAtNextStart,
           MsgButtons::Ok, QStringLiteral("Delete Customer"));
    HoldUntilNextStart(kFinishedAtNextStart);
    return;
  }
  // Example: deleting one of 10 leaves 9 and shows record 1; deleting the only one enters the
  // empty-file state.
  --recCount_;
  fraCustomersFound->hide();  // its record numbers have moved
  if (recCount_ == 0) {
    EnterEmptyFileState();
    return;
  }
  LoadCustomerLists();
  recPointer_ = 1;
  DisplayCustomerRecord();
  txtCustomer[0]->setFocus();
}

// When the telephone box gets the focus holding exactly eight characters, such as AAA-EEE-, the
// caret goes to the end with nothing selected, so typing continues the number.
void frmCustomer::txtCustomer_GotFocus(int index) {
  if (index != 6 || txtCustomer[6]->text().size() != 8) return;
  txtCustomer[6]->deselect();
  txtCustomer[6]->setCursorPosition(8);
}

// Returns true when the operator chose Yes, after clearing the account box for another number; No
// keeps the number and returns false.
bool frmCustomer::AskDuplicateAccount() {
  const MsgAnswer answer = MsgBox(QStringLiteral("The Account Number is a duplicate") + u'\n' +
                                      QStringLiteral("Click Yes to Replace it") + u'\n' +
                                      QStringLiteral("Enter a different Number"),
                                  MsgButtons::YesNo, QStringLiteral("Duplicate Account Number"));
  if (answer == MsgAnswer::No) return false;
  txtCustomer[0]->clear();
  txtCustomer[0]->setFocus();
  return true;
}

// Box 0 checks its number against the other customers; an unreadable file sets accountUnchecked_
// so SaveCustomer checks again. Box 1 warns when fewer than two characters remain after trimming.
void frmCustomer::txtCustomer_LostFocus(int index) {
  if (index == 0) {
    // A customer file that cannot be read is no "no duplicate": the number
    // is checked again before the customer is saved.
    const std::optional<bool> duplicate =
        CustomerFiles::IsDuplicateAccount(txtCustomer[0]->text(), recCount_, recPointer_);
    accountUnchecked_ = !duplicate;
    if (!duplicate)
      MsgBox(kAccountUnchecked, MsgButtons::Ok, QStringLiteral("Account Number"));
    else if (*duplicate)
      AskDuplicateAccount();
    // Closes what the duplicate check opened.
    CloseAllFiles();
  } else if (index == 1 && txtCustomer[1]->text().trimmed().size() < 2) {
    // The beep sounds only with alarms on; the message shows either way.
    if (M::AlarmsOn) Beep();
    ApplicationRoutines::ShowMessage(QStringLiteral("The Name Field Must be at least 2 Characters") + u'\n' +
                                         QStringLiteral("This is okay if Cancelling a New Entry") + u'\n' +
                                         QStringLiteral("Click Cancel AddNew Again"),
                                     QStringLiteral("No Name Entered"));
  }
}

namespace {
// A focus move the operator makes to another control; a message box, a menu,
// a drop-down list or another window taking the focus is none.
bool OperatorMove(QEvent* event) {
  // The cast holds because callers pass only FocusOut events.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
         reason == Qt::ShortcutFocusReason;
}
}  // namespace

// Handles the account list's keys and focus loss, double clicks on the aux boxes and headings,
// Return on a search option, and focus in and out of the entry boxes. Events go on to
// Form::eventFilter afterwards, except the two Returns, which are consumed.
bool frmCustomer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The list itself takes the keys and the focus: it hands them to its text
  // box directly, past any watcher of the box.
  if (cboAccounts && watched == cboAccounts) {
    if (type == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      cboAccounts_KeyDown(key->key());
      // Return leaves the list as Tab does: the name typed is looked up
      // (upper-cased) and its customer shown, or "Name Not Found" said.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          !(key->modifiers() & ~Qt::KeypadModifier)) {
        cboAccounts_LostFocus();
        return true;
      }
    }
    // The check waits one event-loop turn so focusWidget is the control that took the focus; the
    // name is looked up only when that control is elsewhere in this window and the list is still
    // shown.
    if (type == QEvent::FocusOut && OperatorMove(event))
      QTimer::singleShot(0, this, [this] {
        QWidget* now = QApplication::focusWidget();
        if (now && now->window() == this && now != cboAccounts && now != cboAccounts->lineEdit() && isVisible() &&
            cboAccounts->isVisible())
          cboAccounts_LostFocus();
      });
    return Form::eventFilter(watched, event);
  }
  if (type == QEvent::MouseButtonDblClick) {
    for (int n = 0; n < CustomerAuxFiles::kBoxes; ++n) {
      // A double click on an aux box lands on its viewport, where the filter is installed.
      if (txtAux[n] && watched == txtAux[n]->viewport()) txtAux_DblClick(n);
      if (watched == txtHeading[n]) txtHeading_DblClick(n);
    }
    return Form::eventFilter(watched, event);
  }
  if (type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (QRadioButton* option : optSearch)
      if (watched == option && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        cmdStartSearch_Click();  // the search frame's default button
        return true;
      }
    return Form::eventFilter(watched, event);
  }
  // From here on only focus events on the entry boxes matter.
  if (type != QEvent::FocusIn && type != QEvent::FocusOut) return Form::eventFilter(watched, event);
  int index = -1;
  for (int i : kBoxes)
    if (watched == txtCustomer[i]) index = i;
  if (index < 0) return Form::eventFilter(watched, event);
  if (type == QEvent::FocusIn) {
    // After the box's own focus handling, which may select its text.
    QTimer::singleShot(0, this, [this, index] {
      if (txtCustomer[index]->hasFocus()) txtCustomer_GotFocus(index);
    });
  } else if (OperatorMove(event)) {
    // Only the operator moving to another control of this window leaves the box.
    QTimer::singleShot(0, this, [this, index] {
      QWidget* now = QApplication::focusWidget();
      if (now && now->window() == this && isVisible()) txtCustomer_LostFocus(index);
    });
  }
  return Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Navigation, auto-advance, the account list and the search.

void frmCustomer::BuildNavigation() {
  // cmdNav uses indices 0 to 6 and 9, Command1 0 to 3; each button's click calls its handler with
  // its index.
  const std::tuple<int, const char*, const char*> nav[] = {
      {0, "|<<", "Selects 1st Customer Record"},    {1, "<", "Selects Previous Customer Record"},
      {2, ">", "Selects Next Customer Record"},     {3, ">>|", "Selects Last Customer Record"},
      {4, ">", "Goes  1/4 into Customer Records"}, {6, ">>", "Goes 1/2 into Customer Records"},
      {5, ">>>", "Goes 3/4 into Customer Record"},  {9, "Auto Advance Off", "Increments Customer Record at set rate"}};
  for (const auto& [index, caption, tip] : nav) {
    cmdNav[index] = new QPushButton(QLatin1String(caption), this);
    cmdNav[index]->setObjectName(QStringLiteral("cmdNav_%1").arg(index));
    cmdNav[index]->setToolTip(QLatin1String(tip));
    connect(cmdNav[index], &QPushButton::clicked, this, [this, i = index] { cmdNav_Click(i); });
  }
  const std::tuple<int, const char*, const char*> find[] = {
      {2, "Select from &Account List", "Select Account"},
      {1, "&Find Account in Name List Alphbetically", "Converts the Name window to a drop down list window"},
      {3, "&Locate Account in Name List ", "Converts the Name window to a drop down list window"},
      {0, "&Search by Criteria,such as Street Address", "opens the search window to find a Customer by criteria"}};
  for (const auto& [index, caption, tip] : find) {
    Command1[index] = new QPushButton(QLatin1String(caption), this);
    Command1[index]->setObjectName(QStringLiteral("Command1_%1").arg(index));
    Command1[index]->setToolTip(QLatin1String(tip));
    connect(Command1[index], &QPushButton::clicked, this, [this, i = index] { Command1_Click(i); });
  }
  Timer1 = new QTimer(this);
  // The tick interval in milliseconds; Slider1_Change sets it to the slider's value whenever the
  // slider changes.
  Timer1->setInterval(2500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  Slider1 = new QSlider(Qt::Vertical, this);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  // The interval runs from 250 to 5000 ms, moved in steps of 100.
  Slider1->setRange(250, 5000);
  Slider1->setValue(500);
  Slider1->setSingleStep(100);
  Slider1->setPageStep(100);
  Slider1->setTickInterval(500);
  Slider1->setTickPosition(QSlider::TicksBothSides);
  Slider1->setInvertedAppearance(true);  // the minimum at the top, beside "Faster"
  Slider1->setToolTip(QStringLiteral("Determines how fast to show next record"));
  Slider1->setFixedHeight(100);
  connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
  connect(Slider1, &QSlider::sliderMoved, this, [this] { Slider1_Change(); });

  const std::pair<int, const char*> texts[] = {{8, "Navigate"},         {24, "Position"},
                                               {31, "(% of File)"},     {13, "(Advance Speed)"},
                                               {40, "Locate Accounts"}, {14, "Actions"}};
  for (const auto& [index, text] : texts) {
    Label2[index] = new QLabel(QLatin1String(text), this);
    Label2[index]->setObjectName(QStringLiteral("Label2_%1").arg(index));
  }
  const std::tuple<int, const char*, const char*> speeds[] = {{36, "Faster", "Increases the Advance Rate"},
                                                              {35, "Slower", "Slows Down the Advance Rate"}};
  // Faster and Slower are clickable labels that move the slider by one step.
  for (const auto& [index, text, tip] : speeds) {
    auto* label = new ClickablePicture(this);
    label->setText(QLatin1String(text));
    label->setToolTip(QLatin1String(tip));
    label->setObjectName(QStringLiteral("Label2_%1").arg(index));
    label->onClick = [this, i = index] { Label2_Click(i); };
    Label2[index] = label;
  }

  // Choosing an entry shows its customer, typing completes inline, and the filter handles Return
  // and focus loss.
  connect(cboAccounts, &QComboBox::activated, this, [this](int index) { cboAccounts_Click(index); });
  connect(cboAccounts->lineEdit(), &QLineEdit::textEdited, this, [this] { cboAccounts_Change(); });
  cboAccounts->installEventFilter(this);
}

// Builds the search frame with nine field options and the results frame with its grid and pop-up
// menu; both start hidden.
void frmCustomer::BuildSearch() {
  fraSearch = new QGroupBox(QStringLiteral("Customer Search"), this);
  fraSearch->setObjectName(QStringLiteral("fraSearch"));
  auto* grid = new QGridLayout(fraSearch);
  const char* const options[9] = {"by Business Name",   "by Address #1",    "by Address #2",
                                  "by City or Addr #3)", "by State",         "by Zip Code (or Addr #4)",
                                  "by Telephone Number", "by Last Name",     "by Account Number"};
  for (int i = 0; i < 9; ++i) {
    optSearch[i] = new QRadioButton(QLatin1String(options[i]), fraSearch);
    optSearch[i]->setObjectName(QStringLiteral("optSearch_%1").arg(i));
    optSearch[i]->installEventFilter(this);
    connect(optSearch[i], &QRadioButton::clicked, this, [this, i] { optSearch_Click(i); });
    // Five rows down, then a second column: option 6 lands in row 1, column 1.
    grid->addWidget(optSearch[i], i % 5, i / 5);
  }
  // Search by account number is the starting choice.
  optSearch[8]->setChecked(true);
  const char* const steps[3] = {"Click the Button to Select a Search Criteria", "Enter Search Data", "Click Search"};
  for (int i = 0; i < 3; ++i) {
    Label5[i] = new QLabel(QLatin1String(steps[i]), fraSearch);
    Label5[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
  }
  txtSearchfor = new QLineEdit(fraSearch);
  txtSearchfor->setObjectName(QStringLiteral("txtSearchfor"));
  // Return in the search box starts the search as the button does.
  connect(txtSearchfor, &QLineEdit::returnPressed, this, [this] { cmdStartSearch_Click(); });
  cmdStartSearch = new QPushButton(QStringLiteral("Search"), fraSearch);
  cmdStartSearch->setToolTip(QStringLiteral("Finds all customers that match criteria"));
  cmdClearSearch = new QPushButton(QStringLiteral("Clear"), fraSearch);
  cmdClearSearch->setToolTip(QStringLiteral("Clears the current Search criteria"));
  cmdHideSearch = new QPushButton(QStringLiteral("Hide"), fraSearch);
  cmdHideSearch->setToolTip(QStringLiteral("Hides the Search Screen"));
  connect(cmdStartSearch, &QPushButton::clicked, this, [this] { cmdStartSearch_Click(); });
  connect(cmdClearSearch, &QPushButton::clicked, this, [this] { cmdClearSearch_Click(); });
  connect(cmdHideSearch, &QPushButton::clicked, this, [this] { cmdHideSearch_Click(); });
  grid->addWidget(Label5[0], 5, 0, 1, 2);
  grid->addWidget(Label5[1], 6, 0);
  grid->addWidget(txtSearchfor, 6, 1);
  grid->addWidget(Label5[2], 7, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdStartSearch);
  buttons->addWidget(cmdClearSearch);
  buttons->addWidget(cmdHideSearch);
  grid->addLayout(buttons, 7, 1);
  fraSearch->hide();

  fraCustomersFound = new QGroupBox(QStringLiteral("Customers Search by Name Results"), this);
  fraCustomersFound->setObjectName(QStringLiteral("fraCustomersFound"));
  auto* found = new QVBoxLayout(fraCustomersFound);
  fgCustomersFound = new DataGrid(fraCustomersFound);
  fgCustomersFound->setObjectName(QStringLiteral("fgCustomersFound"));
  fgCustomersFound->setToolTip(QStringLiteral("Displays all FOUND Customers"));
  fgCustomersFound->setCols(3);
  fgCustomersFound->setRows(1);
  fgCustomersFound->setTextMatrix(0, 0, QStringLiteral("Customer Name"));
  fgCustomersFound->setTextMatrix(0, 1, QStringLiteral("Telephone"));
  fgCustomersFound->setTextMatrix(0, 2, QStringLiteral("Rec"));
  fgCustomersFound->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
  fgCustomersFound->setColAlignment(1, Qt::AlignCenter);
  fgCustomersFound->setColAlignment(2, Qt::AlignCenter);
  // The widths of the headings and their blanks in the grid's format string.
  const int em = fgCustomersFound->fontMetrics().averageCharWidth();
  fgCustomersFound->setColWidth(0, 43 * em);
  fgCustomersFound->setColWidth(1, 18 * em);
  fgCustomersFound->setColWidth(2, 5 * em + 12);
  fgCustomersFound->setMinimumHeight(120);
  // A found customer is chosen with the right button's pop-up menu, so Space
  // and Return on a row open that menu too.
  fgCustomersFound->setKeysClickWith(Qt::RightButton);
  // A right click reports button 2 with the row and the position for the pop-up menu.
  connect(fgCustomersFound, &DataGrid::cellRightClicked, this,
          [this](int row, int, const QPoint& at) { fgCustomersFound_MouseUp(2, row, at); });
  const char* const notes[3] = {"Left Click to Select a Customer", "Right Click to Load ", "Click Retry if not Found"};
  auto* noteRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    Label4[i] = new QLabel(QLatin1String(notes[i]), fraCustomersFound);
    Label4[i]->setObjectName(QStringLiteral("Label4_%1").arg(i));
    noteRow->addWidget(Label4[i]);
  }
  cmdRetry = new QPushButton(QStringLiteral("Cl&ose/Retry"), fraCustomersFound);
  cmdRetry->setToolTip(QStringLiteral("Clears the Search"));
  cmdPrintCustomers = new QPushButton(QStringLiteral("Pr&int"), fraCustomersFound);
  cmdPrintCustomers->setToolTip(QStringLiteral("Prints the Customer Data"));
  cmdPrintCustomers->hide();
  connect(cmdRetry, &QPushButton::clicked, this, [this] { cmdRetry_Click(); });
  connect(cmdPrintCustomers, &QPushButton::clicked, this, [this] { cmdPrintCustomers_Click(); });
  auto* foundButtons = new QHBoxLayout;
  foundButtons->addStretch(1);
  foundButtons->addWidget(cmdPrintCustomers);
  foundButtons->addWidget(cmdRetry);
  found->addWidget(fgCustomersFound);
  found->addLayout(noteRow);
  found->addLayout(foundButtons);
  fraCustomersFound->hide();

  mnupopup = new QMenu(QStringLiteral("popup"), this);
  mnuSelect = mnupopup->addAction(QStringLiteral("Select Customer"));
  connect(mnuSelect, &QAction::triggered, this, [this] { mnuSelect_Click(); });
}

// The button's caption doubles as the on/off state; cmdNav_Click and Timer1_Timer read it back.
void frmCustomer::AutoAdvanceOff() {
  cmdNav[9]->setText(QStringLiteral("Auto Advance Off"));
  Timer1->stop();
}

void frmCustomer::HookCustomerGrid() { FlexGrid::HookGrid(this, fgCustomersFound); }

void frmCustomer::HideSearchFrame() { fraSearch->hide(); }

// Hides the account list and both search frames and restores the name boxes for the current
// account type.
void frmCustomer::ShowNormalView() {
  cboAccounts->hide();
  fraSearch->hide();
  fraCustomersFound->hide();
  SetAccountType(lbLType->text());
}

// Forgets a pending new customer without writing it and re-enables the menus it disabled.
void frmCustomer::DropPendingNew() {
  if (!addPending_) return;
  addPending_ = false;
  cmdCustomer[13]->hide();
  mnuAdd->setEnabled(true);
  mnuAux->setEnabled(true);
  mnuDelete->setEnabled(true);
}

// Shows a record picked from a list or a search; numbers outside 1..recCount_ are ignored. The
// shown customer is not saved first.
void frmCustomer::ShowChosen(int recordNo) {
  if (recordNo < 1 || recordNo > recCount_) return;
  DropPendingNew();
  recPointer_ = recordNo;
  DisplayCustomerRecord();
}

// Saves first, moving only when that is accepted. Example with 10 records: quarter is 2, so 1/4
// goes to 2, 1/2 to 4 and 3/4 to 6; with fewer than 4 records the position buttons do nothing.
// Next wraps from the last record to 1; Previous stops at 1.
void frmCustomer::cmdNav_Click(int index) {
  SaveCustomer();
  if (!saveOK_) return;
  const int quarter = recCount_ / 4;
  switch (index) {
    case 0: recPointer_ = 1; break;
    case 1: if (recPointer_ > 1) --recPointer_; break;
    case 2: recPointer_ = recPointer_ >= recCount_ ? 1 : recPointer_ + 1; break;
    case 3: recPointer_ = recCount_; break;
    case 4: case 5: case 6:
      if (recCount_ < 4) return;
      recPointer_ = index == 4 ? quarter : index == 5 ? quarter * 3 : quarter * 2;
      break;
    case 9:
      // Turning on starts the timer without moving; turning off stops it and redisplays the
      // current record.
      if (cmdNav[9]->text().contains(QLatin1String("Off"))) {
        cmdNav[9]->setText(QStringLiteral("Auto Advance On"));
        Timer1->start();
        return;
      }
      AutoAdvanceOff();
      break;
    default: break;
  }
  DisplayCustomerRecord();
}

void frmCustomer::Timer1_Timer() {
  // The tick waits while it saves and moves: a refused save shows its message
  // once and ends the auto-advance.
  Timer1->stop();
  cmdNav_Click(2);
  if (!saveOK_)
    AutoAdvanceOff();
  else if (cmdNav[9]->text() == QLatin1String("Auto Advance On"))
    Timer1->start();
}

// The slider's value is the interval in milliseconds.
void frmCustomer::Slider1_Change() { Timer1->setInterval(Slider1->value()); }

void frmCustomer::Label2_Click(int index) {
  // "Faster" shortens the interval, "Slower" lengthens it.
  if (index == 36 && Slider1->value() > Slider1->minimum() + 100) Slider1->setValue(Slider1->value() - 100);
  // Both stay one step inside the range: Faster at 340 does nothing since 340 is not above 350,
  // and Slower at 4950 does nothing either.
  if (index == 35 && Slider1->value() < Slider1->maximum() - 100) Slider1->setValue(Slider1->value() + 100);
}

// Index 0 saves and opens the search frame, 1 swaps the name boxes for the account list (needing
// at least one entry), 2 returns to the normal name boxes, 3 shows the customer list. Auto-advance
// stops first.
void frmCustomer::Command1_Click(int index) {
  AutoAdvanceOff();
  switch (index) {
    case 0:
      SaveCustomer();
      if (!saveOK_) return;
      cboAccounts->hide();
      fraCustomersFound->hide();
      fraSearch->show();
      txtSearchfor->clear();
      // The search box takes what is typed next, however the frame was opened.
      txtSearchfor->setFocus();
      Forms::KeepOnScreen(*this);
      break;
    case 1:
      if (cboAccounts->count() < 1) return;
      fraSearch->hide();
      cboAccounts->show();
      for (int i : {1, 8, 9, 10}) txtCustomer[i]->hide();
      cboTitle->hide();
      fraCustomersFound->hide();
      cboAccounts->setFocus();
      SetComboText(cboAccounts, QString());
      break;
    case 2:
      cboAccounts->hide();
      fraSearch->hide();
      fraCustomersFound->hide();
      SetAccountType(lbLType->text());
      break;
    case 3:
      cboAccounts->hide();
      fraSearch->hide();
      mnuPrint_Click();
      break;
    default: break;
  }
}

// Inline completion: typing SM with an entry SMITH CO fills in SMITH CO and selects ITH CO, so the
// next key replaces the guess. noCompletion_ skips one round after Delete or Backspace, so
// deleting the selection is not undone. Nothing is added when no entry matches or the entry is no
// longer than the text typed.
void frmCustomer::cboAccounts_Change() {
  if (noCompletion_) {
    noCompletion_ = false;
    return;
  }
  QLineEdit* edit = cboAccounts->lineEdit();
  const QString typed = edit->text();
  if (typed.isEmpty()) return;
  const int row = accountModel_->findPrefix(typed);
  if (row < 0) return;
  const QString entry = accountModel_->at(row).text;
  if (entry.size() <= typed.size()) return;
  const QString rest = entry.mid(typed.size());
  edit->setText(typed + rest);
  edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(rest.size()));
}

void frmCustomer::cboAccounts_KeyDown(int keyCode) {
  if (keyCode == Qt::Key_Delete || keyCode == Qt::Key_Backspace) noCompletion_ = true;
}

// Each row's data is its record number.
void frmCustomer::cboAccounts_Click(int index) {
  if (index < 0 || index >= accountModel_->size()) return;
  cboAccounts->hide();
  ShowChosen(accountModel_->at(index).data);
}

// Looks the text up as an exact match, trimmed and upper-cased on both sides, and shows that
// customer; with no match it says so and shows record 1. An empty text does nothing.
void frmCustomer::cboAccounts_LostFocus() {
  const QString text = cboAccounts->currentText();
  if (text.isEmpty()) return;
  const QString wanted = text.trimmed().toUpper();
  for (int i = 0; i < accountModel_->size(); ++i) {
    if (accountModel_->at(i).text.trimmed().toUpper() == wanted) {
      cboAccounts->setCurrentIndex(i);
      cboAccounts_Click(i);
      return;
    }
  }
  MsgBox(QStringLiteral("Name Not Found") + u'\n' + QStringLiteral("First Accont is Displayed"));
  SetComboText(cboAccounts, QString());
  ShowChosen(1);
}

void frmCustomer::cmdHideSearch_Click() { HideSearchFrame(); }

void frmCustomer::cmdClearSearch_Click() {
  txtSearchfor->clear();
  txtSearchfor->setFocus();
}

// The telephone option pre-fills the first eight characters of the business phone, e.g. AAA-EEE-
// from AAA-EEE-NNNN, with the caret at the end.
void frmCustomer::optSearch_Click(int index) {
  txtSearchfor->setFocus();
  // Only a telephone number starts like the business's own; any other field
  // would be searched for the number's first characters.
  if (index == 6) {
    txtSearchfor->setText(LiveSettings().BusinessPhone.left(8));
    txtSearchfor->end(false);
  } else {
    txtSearchfor->clear();
  }
}

void frmCustomer::cmdStartSearch_Click() {
  if (txtSearchfor->text().isEmpty()) {
    MsgBox(QStringLiteral("You must enter some criteria data for the Search"));
    return;
  }
  // With no option checked the search uses field 8.
  int field = 8;
  for (int i = 0; i < 9; ++i)
    if (optSearch[i]->isChecked()) {
      field = i;
      break;
    }
  // The text is upper-cased and trimmed before the search.
  if (SearchCustomers(field, txtSearchfor->text().toUpper().trimmed(), false, 0) == 0) {
    // Nothing found: the search stays open with its text ready to be typed
    // over, so the next keys never land in the customer's boxes.
    txtSearchfor->setFocus();
    txtSearchfor->selectAll();
    return;
  }
  fraSearch->hide();
}

// Fills the grid from row hitCount + 1 on, row 0 holding the headings: e.g. 3 hits from 0 give 4
// rows and return 3. In list mode it returns without messages; otherwise no hits warns, one hit
// shows that customer directly, and several show the results frame.
int frmCustomer::SearchCustomers(int field, const QString& text, bool listMode, int hitCount) {
  const std::vector<CustomerFiles::FoundCustomer> found = CustomerFiles::FindCustomers(field, text, recCount_);
  // Each search replaces the rows of the one before.
  fgCustomersFound->setRedraw(false);
  fgCustomersFound->setRows(hitCount + static_cast<int>(found.size()) + 1);
  for (const CustomerFiles::FoundCustomer& hit : found) {
    ++hitCount;
    fgCustomersFound->setTextMatrix(hitCount, 0, hit.name);
    fgCustomersFound->setTextMatrix(hitCount, 1, hit.phone);
    fgCustomersFound->setTextMatrix(hitCount, 2, QString::number(hit.recordNo));
  }
  fgCustomersFound->setRedraw(true);
  if (listMode) return hitCount;
  if (hitCount == 0) {
    MsgBox(QStringLiteral("No Customer Record meets this Criteria"), MsgButtons::Ok,
           QStringLiteral("Customer not Found"));
  } else if (hitCount == 1) {
    fraCustomersFound->hide();
    // The record number is read back from the grid's third column.
    ShowChosen(fgCustomersFound->TextMatrix(1, 2).toInt());
  } else {
    fraCustomersFound->raise();
    fraCustomersFound->show();
    Forms::KeepOnScreen(*this);
  }
  return hitCount;
}

void frmCustomer::cmdRetry_Click() { fraCustomersFound->hide(); }

// Only right clicks on a data row open the menu; the row becomes current so mnuSelect_Click picks
// it.
void frmCustomer::fgCustomersFound_MouseUp(int button, int row, const QPoint& at) {
  if (button != 2 || row < 1 || row >= fgCustomersFound->Rows()) return;
  fgCustomersFound->setRow(row);
  mnupopup->popup(at);
}

void frmCustomer::mnuSelect_Click() {
  const int row = fgCustomersFound->Row();
  if (row < 1 || row >= fgCustomersFound->Rows()) return;
  ShowChosen(fgCustomersFound->TextMatrix(row, 2).toInt());
  fraCustomersFound->hide();
}

// Lists the customers only when the customer file is present as a file; otherwise it only beeps.
void frmCustomer::mnuPrint_Click() {
  if (BasicDiskRoutines::LookUp(CustomerFiles::kCustomerFile) == BasicDiskRoutines::Presence::File)
    ShowCustomerList();
  else
    Beep();
}

// Lists every customer in list mode and offers Print; the frame is retitled for the list.
void frmCustomer::ShowCustomerList() {
  fraCustomersFound->setTitle(QStringLiteral("Customer List"));
  fraCustomersFound->show();
  Forms::KeepOnScreen(*this);
  cmdPrintCustomers->show();
  SearchCustomers(CustomerFiles::kEveryCustomer, QStringLiteral("All"), true, 0);
}

void frmCustomer::cmdPrintCustomers_Click() { CustomerListReport::PrintCustomers(); }

// ---------------------------------------------------------------------------
// The auxiliary data screen.

void frmCustomer::BuildAuxScreen() {
  // Builds the aux screen: six headings shared by all accounts, six note boxes for the shown
  // account, the RETAIN box, and the larger editing frame fraBig inside it, all hidden at start.
  fraAux = new QGroupBox(this);
  fraAux->setObjectName(QStringLiteral("fraAux"));
  auto* layout = new QVBoxLayout(fraAux);
  const std::pair<int, const char*> notes[] = {
      {0, "Use this screen to store data about each Customer Account"},
      {1, "Enter unique data in each box for each account."},
      {4, "(Double Click any Data Box for Larger Data Screen)"},
      {6, "If data in all text boxes will be the same in many accounts, click RETAIN to load the same data to the "
          "next account selected"},
      {7, "You can create six different Headings"},
      {9, "Enter New Heading, click"},
      {10, "Save Headings"},
      {2, "when All Headings are completed"},
      {3, "Headings apply to all Accounts"},
      {15, "(place the cursor over the Heading and Dbl-click to Clear)"},
      {8, "Data is SAVED when clicking "},
      {12, "Show Next"},
      {13, "Show Previous"},
      {11, "Close Screen"}};
  for (const auto& [index, text] : notes) {
    Label3[index] = new QLabel(QLatin1String(text), fraAux);
    Label3[index]->setObjectName(QStringLiteral("Label3_%1").arg(index));
    Label3[index]->setWordWrap(true);
  }
  lblAccount = new QLabel(QStringLiteral("Account"), fraAux);
  lblAccount->setObjectName(QStringLiteral("lblAccount"));
  layout->addWidget(lblAccount);
  for (int i : {0, 1, 4, 6}) layout->addWidget(Label3[i]);
  // The six boxes two by two, in reading order.
  auto* boxes = new QGridLayout;
  for (int n = 0; n < 6; ++n) {
    txtHeading[n] = new QLineEdit(QStringLiteral("Heading #%1").arg(n + 1), fraAux);
    txtHeading[n]->setObjectName(QStringLiteral("txtHeading_%1").arg(n));
    txtHeading[n]->setToolTip(QStringLiteral("Applies to All Accounts"));
    txtHeading[n]->installEventFilter(this);
    txtAux[n] = new QPlainTextEdit(fraAux);
    txtAux[n]->setObjectName(QStringLiteral("txtAux_%1").arg(n));
    txtAux[n]->setToolTip(QStringLiteral("Dbl Click to show in Big Window"));
    txtAux[n]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAux[n]->setMaximumHeight(54);
    txtAux[n]->viewport()->installEventFilter(this);
    lblClear[n] = new QLabel(QStringLiteral("<Clear"), fraAux);
    lblClear[n]->setObjectName(QStringLiteral("lblClear_%1").arg(n));
    lblClear[n]->setToolTip(QStringLiteral("Clears the Aux Data Box"));
    // Example: box 3 takes rows 2 and 3 at column 2, its heading above across two columns and its
    // note box below with the Clear label to the right.
    const int row = n / 2 * 2, column = n % 2 * 2;
    boxes->addWidget(txtHeading[n], row, column, 1, 2);
    boxes->addWidget(txtAux[n], row + 1, column);
    boxes->addWidget(lblClear[n], row + 1, column + 1);
  }
  layout->addLayout(boxes);
  ckSaveAux = new QCheckBox(QStringLiteral("RETAIN Aux Data between Accounts"), fraAux);
  ckSaveAux->setToolTip(QStringLiteral("The data for one account is not cleared when the next account is loaded"));
  layout->addWidget(ckSaveAux);
  const std::tuple<int, const char*, const char*> buttons[] = {
      {0, "Save &Headings", "Saves the Aux Headings"},
      {2, "&Close Window", "Closes the Aux Data Screen"},
      {3, "&Reload This Acct", "Reload Aux Data for this Account"},
      {7, "Show Ne&xt Account", "Save the aux data for this Account"},
      {8, "Show &Previous Account", "Save the aux data for this Account"},
      {4, "Hi&de", "Closes the Aux Data Screen"},
      {5, "Clear", "Clear Data Box"},
      {6, "Oops, Reload", "Clear Data Box"}};
  fraBig = new QGroupBox(fraAux);
  fraBig->setObjectName(QStringLiteral("fraBig"));
  for (const auto& [index, caption, tip] : buttons) {
    // Buttons 4 to 6 act on the larger editor and sit in fraBig; the rest sit in the aux frame.
    cmdSaveAux[index] = new QPushButton(QString::fromLatin1(caption), index >= 4 && index <= 6 ? fraBig : fraAux);
    cmdSaveAux[index]->setObjectName(QStringLiteral("cmdSaveAux_%1").arg(index));
    cmdSaveAux[index]->setToolTip(QLatin1String(tip));
    connect(cmdSaveAux[index], &QPushButton::clicked, this, [this, i = index] { cmdSaveAux_Click(i); });
  }
  auto* headingRow = new QHBoxLayout;
  for (int i : {7, 9}) headingRow->addWidget(Label3[i]);
  headingRow->addWidget(cmdSaveAux[0]);
  auto* headingNotes = new QGridLayout;
  headingNotes->addWidget(Label3[10], 0, 0);
  headingNotes->addWidget(Label3[2], 0, 1);
  headingNotes->addWidget(Label3[3], 1, 0);
  headingNotes->addWidget(Label3[15], 1, 1);
  layout->addLayout(headingNotes);
  layout->addLayout(headingRow);
  auto* moveRow = new QHBoxLayout;
  for (int i : {8, 12, 13, 11}) moveRow->addWidget(Label3[i]);
  layout->addLayout(moveRow);
  auto* buttonRows = new QGridLayout;
  int place = 0;
  for (int i : {7, 8, 3, 2}) {
    buttonRows->addWidget(cmdSaveAux[i], place / 2, place % 2);
    ++place;
  }
  layout->addLayout(buttonRows);

  auto* big = new QVBoxLayout(fraBig);
  lblEditing = new QLabel(QStringLiteral("Editing"), fraBig);
  lblEditing->setObjectName(QStringLiteral("lblEditing"));
  txtBig = new QPlainTextEdit(fraBig);
  txtBig->setObjectName(QStringLiteral("txtBig"));
  txtBig->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  big->addWidget(lblEditing);
  big->addWidget(txtBig);
  auto* bigButtons = new QHBoxLayout;
  for (int i : {4, 5, 6}) bigButtons->addWidget(cmdSaveAux[i]);
  big->addLayout(bigButtons);
  layout->addWidget(fraBig);
  fraBig->hide();
  fraAux->hide();
}

// The account name is refreshed only when the frame is being shown.
void frmCustomer::mnuAux_Click() {
  fraAux->setVisible(!fraAux->isVisible());
  if (fraAux->isVisible()) SetAuxAccountLabel();
}

// An individual shows as title, first and last name, each trimmed; a business as its name box.
void frmCustomer::SetAuxAccountLabel() {
  if (lbLType->text() == kIndividual)
    lblAccount->setText(cboTitle->currentText().trimmed() + u' ' + txtCustomer[8]->text().trimmed() + u' ' +
                        txtCustomer[10]->text().trimmed());
  else
    lblAccount->setText(txtCustomer[1]->text());
}

void frmCustomer::SetAuxCaption(const QString& caption) { fraAux->setTitle(caption); }

// An unreadable headings file leaves the heading boxes as they were.
void frmCustomer::LoadAuxHeadings() {
  const std::optional<QStringList> headings = CustomerAuxFiles::ReadHeadings();
  if (!headings) return;
  for (int n = 0; n < static_cast<int>(headings->size()); ++n) txtHeading[n]->setText(headings->at(n));
}

void frmCustomer::ClearAuxBoxes() {
  for (QPlainTextEdit* box : txtAux) box->clear();
}

// With RETAIN checked the boxes keep the previous account's notes; otherwise they are cleared and
// refilled from the account's files. An account that fails IsSafeAccount leaves them empty, as
// does a box whose file gives nothing.
void frmCustomer::LoadAuxData() {
  if (ckSaveAux->isChecked()) return;
  ClearAuxBoxes();
  const QString account = txtCustomer[0]->text().trimmed();
  if (!CustomerAuxFiles::IsSafeAccount(account)) return;
  for (int n = 0; n < CustomerAuxFiles::kBoxes; ++n)
    if (const std::optional<QString> text = CustomerAuxFiles::ReadBox(account, n)) txtAux[n]->setPlainText(*text);
}

// Writes the note boxes under the shown account number and returns whether that succeeded. On
// failure the message adds one reason, checked in order: a change finished at the next start,
// files that could not be read when the notes were shown, or held box files.
bool frmCustomer::SaveAuxData() {
  const QString account = txtCustomer[0]->text().trimmed();
  CustomerAuxFiles::Boxes texts;
  for (int n = 0; n < CustomerAuxFiles::kBoxes; ++n) texts[static_cast<size_t>(n)] = txtAux[n]->toPlainText();
  using BasicDiskRoutines::ChangeOutcome;
  const ChangeOutcome outcome = CustomerAuxFiles::WriteBoxes(account, texts);
  if (outcome == ChangeOutcome::Done) return true;
  QString text = QStringLiteral("The Aux Data could not be saved") + u'\n' + QStringLiteral("for Account ") + account;
  const QStringList unread = CustomerAuxFiles::NotReadNow(account);
  if (outcome == ChangeOutcome::AtNextStart)
    text += u'\n' + kFinishedAtNextStart;
  else if (!unread.isEmpty())
    text += u'\n' + QStringLiteral("%1 could not be read when the notes were shown, so they are not saved over it. "
                                    "Show the notes again once it can be read.")
                        .arg(QDir::toNativeSeparators(unread.join(QStringLiteral(", "))));
  else if (BoxesHeld(account))
    text += u'\n' + QStringLiteral("A change of its boxes waits for the next start of the program");
  MsgBox(text, MsgButtons::Ok, QStringLiteral("Aux Data not Saved"));
  return false;
}

// Shows the record at the new pointer and refreshes the aux notes and the account label for it.
void frmCustomer::ReloadAuxAccount() {
  DisplayCustomerRecord();
  LoadAuxData();
  SetAuxAccountLabel();
}

// Index 0 saves the headings, 2 saves the notes and closes the screen, 3 reloads the notes, 4 to 6
// work on the larger editor, and 7 and 8 save the notes and then step to the next or previous
// record.
void frmCustomer::cmdSaveAux_Click(int index) {
  switch (index) {
    case 0: {
      QStringList headings;
      for (QLineEdit* h : txtHeading) headings << h->text();
      if (!CustomerAuxFiles::SaveHeadings(headings))
        MsgBox(QStringLiteral("The Headings could not be saved") +
                   (CustomerAuxFiles::HeadingsNotReadNow()
                        ? u'\n' + QStringLiteral("AuxHeadings.txt could not be read when they were shown, so they are "
                                                  "not saved over it.")
                        : QString()),
               MsgButtons::Ok, QStringLiteral("Aux Data not Saved"));
      break;
    }
    case 2:
      if (SaveAuxData()) fraAux->hide();
      break;
    case 3: LoadAuxData(); break;
    case 4:
      // Hide copies the larger editor's text back into the box it was opened from.
      txtAux[bigBoxIndex_]->setPlainText(txtBig->toPlainText());
      fraBig->hide();
      break;
    case 5: txtBig->clear(); break;
    // Oops, Reload throws away the larger editor's changes by copying the box's text back in.
    case 6: txtBig->setPlainText(txtAux[bigBoxIndex_]->toPlainText()); break;
    case 7:
      if (!SaveAuxData()) return;
      // Next stops at the last record without wrapping, unlike the Next navigation button.
      if (recPointer_ < recCount_) {
        ++recPointer_;
        ReloadAuxAccount();
      }
      break;
    case 8:
      if (!SaveAuxData()) return;
      if (recPointer_ >= 2) {
        --recPointer_;
        ReloadAuxAccount();
      }
      break;
    default: break;
  }
}

// Copies the box into the larger editor and remembers which box it came from for Hide and Oops,
// Reload.
void frmCustomer::txtAux_DblClick(int index) {
  if (index < 0 || index >= CustomerAuxFiles::kBoxes) return;
  txtBig->setPlainText(txtAux[index]->toPlainText());
  fraBig->show();
  lblEditing->setText(QStringLiteral("Editing Data Box # ") + QString::number(index + 1) + QStringLiteral(" - ") +
                      txtHeading[index]->text() + QStringLiteral(" - for ") + lblAccount->text());
  txtBig->setFocus();
  bigBoxIndex_ = index;
}

// Clears only the heading box; the headings file changes when Save Headings is clicked.
void frmCustomer::txtHeading_DblClick(int index) {
  if (index >= 0 && index < CustomerAuxFiles::kBoxes) txtHeading[index]->clear();
}
