#include "masterdata/frmCustomer.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerFiles.h"
#include "masterdata/CustomerHandover.h"
#include "platform/Clock.h"
#include "platform/KeyFilter.h"
#include "platform/MessageService.h"
#include "platform/SortedListModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace M = OmbrelDeliveryMasterModule;
using CustomerRecords::CustomerBoxes;

namespace {

const QString kBusiness = QStringLiteral("Business");
const QString kIndividual = QStringLiteral("Individual");
const QString kStatesList = QStringLiteral("/StatesList.txt");

// The boxes of the entry part that exist, and their limits.
constexpr int kBoxes[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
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
void PlaceStatesList() {
  if (BasicDiskRoutines::FileExists(kStatesList)) return;
  QFile shipped(QStringLiteral(":/data/StatesList.txt"));
  if (!shipped.open(QIODevice::ReadOnly)) return;
  const QString text = QString::fromLatin1(shipped.readAll());
  BasicDiskRoutines::RewriteTextFile(kStatesList, [&](TextWriter& out) { out.print(text); },
                                     BasicDiskRoutines::BackupCopy::Keep);
}

}  // namespace

frmCustomer::frmCustomer() : Form(QStringLiteral("frmCustomer"), QStringLiteral("OmbrelDelivery")) {}

void frmCustomer::Form_Load() {
  setWindowTitle(QStringLiteral("Customer Selection"));
  auto* outer = new QVBoxLayout(this);

  menuBar = new QMenuBar(this);
  outer->setMenuBar(menuBar);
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

  const std::pair<int, const char*> labels[] = {
      {15, "Account No"}, {16, "Name"},  {17, "Address1"}, {18, "Address2"}, {19, "City"},
      {20, "St"},         {21, "Postal"}, {22, "Phone"},   {39, "Cell"},     {23, "Email"},
      {38, "Account Type"}, {27, "Address 3"}, {33, "Address 4"}};
  for (const auto& [index, text] : labels) {
    Label2[index] = new QLabel(QLatin1String(text), this);
    Label2[index]->setObjectName(QStringLiteral("Label2_%1").arg(index));
  }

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
  for (int i : {8, 9, 10}) txtCustomer[i]->hide();

  cboTitle = EditableCombo(this);
  cboTitle->setObjectName(QStringLiteral("cboTitle"));
  cboTitle->hide();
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
  txtCustomer[5]->setParent(fraUSAddress);
  auto* us = new QHBoxLayout(fraUSAddress);
  for (QWidget* w : std::initializer_list<QWidget*>{Label2[19], cboCity, Label2[20], cboStates, Label2[21],
                                                    txtCustomer[5]}) {
    w->setParent(fraUSAddress);
    us->addWidget(w);
  }
  us->setStretch(1, 3);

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

  lbLType = new QLabel(QStringLiteral("Type"), this);
  lbLType->setObjectName(QStringLiteral("lbLType"));
  cmdAcctType = new QPushButton(QStringLiteral("Toggle Account Type"), this);
  cmdAcctType->setObjectName(QStringLiteral("cmdAcctType"));
  cmdAcctType->setToolTip(QStringLiteral("toggle between Business and Individual"));
  connect(cmdAcctType, &QPushButton::clicked, this, [this] { cmdAcctType_Click(); });
  cmdNew = new QPushButton(QStringLiteral("Add New Customer"), this);
  cmdNew->setObjectName(QStringLiteral("cmdNew"));
  connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });

  const std::tuple<int, const char*, const char*> hand[] = {
      {0, "&Menu", "Returns to the Main Menu"},
      {1, "&Select this Account Start Routine", "Selects this acct for action"},
      {13, "Cancel Add &New", "Cancels the Current New Account"}};
  for (const auto& [index, caption, tip] : hand) {
    cmdCustomer[index] = new QPushButton(QString::fromLatin1(caption), this);
    cmdCustomer[index]->setObjectName(QStringLiteral("cmdCustomer_%1").arg(index));
    cmdCustomer[index]->setToolTip(QLatin1String(tip));
    connect(cmdCustomer[index], &QPushButton::clicked, this, [this, i = index] { cmdCustomer_Click(i); });
  }
  cmdCustomer[13]->hide();

  Image1[1] = new ClickablePicture(this);
  Image1[1]->setObjectName(QStringLiteral("Image1_1"));
  Image1[1]->setText(QStringLiteral("\u260E"));
  QFont phoneFont = Image1[1]->font();
  phoneFont.setPointSizeF(phoneFont.pointSizeF() * 2.5);
  Image1[1]->setFont(phoneFont);
  Image1[1]->setToolTip(QStringLiteral("Call Selected Account"));
  Image1[1]->onClick = [this] { Image1_Click(1); };

  const std::tuple<int, const char*, const char*> nav[] = {
      {0, "|<<", "Selects 1st Customer Record"},    {1, "<", "Selects Previous Customer Record"},
      {2, ">", "Selects Next Customer Record"},     {3, ">>|", "Selects Last Customer Record"},
      {4, ">", "Goes  1/4 into Customer Records"}, {6, ">>", "Goes 1/2 into Customer Records"},
      {5, ">>>", "Goes 3/4 into Customer Record"}};
  for (const auto& [index, caption, tip] : nav) {
    cmdNav[index] = new QPushButton(QLatin1String(caption), this);
    cmdNav[index]->setObjectName(QStringLiteral("cmdNav_%1").arg(index));
    cmdNav[index]->setToolTip(QLatin1String(tip));
  }
  const std::tuple<int, const char*, const char*> find[] = {
      {2, "Select from &Account List", "Select Account"},
      {1, "&Find Account in Name List Alphbetically", "Converts the Name window to a drop down list window"},
      {0, "&Search by Criteria,such as Street Address", "opens the search window to find a Customer by criteria"}};
  for (const auto& [index, caption, tip] : find) {
    Command1[index] = new QPushButton(QLatin1String(caption), this);
    Command1[index]->setObjectName(QStringLiteral("Command1_%1").arg(index));
    Command1[index]->setToolTip(QLatin1String(tip));
  }
  Timer1 = new QTimer(this);
  Timer1->setInterval(2500);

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

  auto* navRow = new QHBoxLayout;
  for (int i : {0, 1, 2, 3, 4, 6, 5}) navRow->addWidget(cmdNav[i]);
  outer->addLayout(navRow);
  auto* findRow = new QHBoxLayout;
  for (int i : {2, 1, 0}) findRow->addWidget(Command1[i]);
  outer->addLayout(findRow);
  auto* actions = new QHBoxLayout;
  actions->addWidget(cmdNew);
  actions->addWidget(cmdCustomer[13]);
  actions->addStretch(1);
  actions->addWidget(cmdCustomer[1]);
  actions->addWidget(cmdCustomer[0]);
  outer->addLayout(actions);
  resize(640, 460);

  // Tab goes through the boxes as they stand on the window.
  QWidget* order[] = {txtCustomer[0], txtCustomer[1], cboTitle,       txtCustomer[8], txtCustomer[9],
                      txtCustomer[10], cboAccounts,   txtCustomer[2], txtCustomer[3], cboCity,
                      cboStates,      txtCustomer[5], txtAdd3,        txtAdd4,        txtCustomer[6],
                      txtCustomer[11], txtCustomer[7], cmdAcctType,   cmdNav[0],      cmdNav[1],
                      cmdNav[2],      cmdNav[3],      cmdNav[4],      cmdNav[6],      cmdNav[5],
                      Command1[2],    Command1[1],    Command1[0],    cmdNew,         cmdCustomer[13],
                      cmdCustomer[1], cmdCustomer[0]};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // The window's own start.
  recPointer_ = 1;
  cboTitle->clear();
  for (const char* title : {"Mr/Mrs", "Mr.", "Mrs", "Ms", "Miss"}) cboTitle->addItem(QLatin1String(title));
  cboTitle->setCurrentIndex(-1);
  PlaceStatesList();
  if (BasicDiskRoutines::FileExists(kStatesList)) LoadStatesList();
}

void frmCustomer::Form_Activate() {
  HookCustomerGrid();
  AutoAdvanceOff();
  LoadAuxHeadings();
  ClearCustomerFields();
  lbLType->setText(kBusiness);
  ShowNormalView();

  const bool usa = USAStyle();
  fraUSAddress->setVisible(usa);
  fraIntAddress->setVisible(!usa);

  recCount_ = CustomerFiles::CustomerCount();
  if (recCount_ > 0) {
    EnableNavButtons(true);
    EnableFindButtons(true);
    LoadCustomerLists();
    if (!BasicDiskRoutines::FileExists(CustomerFiles::kContractFile))
      CustomerFiles::BuildContractInfo(recCount_, contractRec_);
    if (!BasicDiskRoutines::FileExists(CustomerFiles::kCycleFile))
      CustomerFiles::BuildCycleInfo(recCount_, cycleRec_);
    // The customer last shown; a new one started by Add New waits after the last.
    if (addPending_)
      recPointer_ = recCount_ + 1;
    else
      recPointer_ = std::clamp(recPointer_, 1, recCount_);
    DisplayCustomerRecord();
  } else {
    EnterEmptyFileState();
  }
  txtCustomer[0]->setFocus();
}

void frmCustomer::EnterEmptyFileState() {
  EnableNavButtons(false);
  EnableFindButtons(false);
  addPending_ = false;
  cmdCustomer[13]->hide();
  recCount_ = 0;
  recPointer_ = 1;
  shown_ = CustomerRecord{};
  CustomerRecords::ResetContractCycleRecords(contractRec_, cycleRec_, Clock::Today());
  LoadCustomerLists();
  const SetupSettings& s = LiveSettings();
  SetComboText(cboCity, s.BusinessCity);
  txtCustomer[5]->setText(s.BusinessZip);
  SetComboText(cboStates, s.BusinessState);
  txtCustomer[6]->setText(s.BusinessPhone.left(7) + u'-');
  MsgBox(QStringLiteral("Your Customer File is Empty") + u'\n' + QStringLiteral("Create your First Customer Now"),
         MsgButtons::Ok, QStringLiteral("Create Customers"));
  mnuDelete->setEnabled(false);
  StartFirstCustomer();
  touched_ = false;
}

void frmCustomer::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmCustomer::Form_Unload() {}

void frmCustomer::SetComboText(QComboBox* box, const QString& text) {
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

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

void frmCustomer::ClearCustomerFields() {
  for (int i : kBoxes) txtCustomer[i]->clear();
  SetComboText(cboCity, QString());
  SetComboText(cboStates, QString());
  txtAdd3->clear();
  txtAdd4->clear();
}

void frmCustomer::StartFirstCustomer() {
  for (int i : kBoxes) txtCustomer[i]->clear();
  txtAdd3->clear();
  txtAdd4->clear();
  SetAccountType(kIndividual);
  txtCustomer[0]->setFocus();
}

void frmCustomer::DisplayCustomerRecord() {
  if (recPointer_ < 1) return;
  ClearCustomerFields();
  HideSearchFrame();
  shown_ = CustomerFiles::ReadCustomer(recPointer_);
  lbLType->setText(shown_.AcctType.trimmed());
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
  if (txtCustomer[0]->text().isEmpty())
    txtCustomer[0]->setFocus();
  else
    cmdCustomer[1]->setFocus();
  if (txtCustomer[1]->text().isEmpty()) txtCustomer[1]->setText(b.name);

  LoadAuxData();
  contractRec_ = CustomerFiles::GetContractRecord(recPointer_);
  cycleRec_ = CustomerFiles::GetCycleRecord(recPointer_);
  touched_ = false;
}

void frmCustomer::ShowCustomer(int recordNo) {
  recPointer_ = recordNo;
  DisplayCustomerRecord();
}

void frmCustomer::SaveCustomer() {
  saveOK_ = true;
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
    txtCustomer[0]->setText(txtCustomer[6]->text().trimmed());
    MsgBox(QStringLiteral("Telephone Number will be used as Acct No."), MsgButtons::Ok,
           QStringLiteral("Account not Entered"));
  }
  WriteCustomerRecord();
  if (!saveOK_) return;
  EnableNavButtons(true);
  EnableFindButtons(true);
  mnuAux->setEnabled(true);
  mnuDelete->setEnabled(true);
  mnuAdd->setEnabled(true);
}

void frmCustomer::WriteCustomerRecord() {
  CustomerRecord record = shown_;  // NewFlag and Spare as the shown customer holds them
  CustomerRecords::BoxesToRecord(Boxes(), USAStyle(), record);
  if (!CustomerFiles::WriteCustomer(recPointer_, record)) {
    saveOK_ = false;
    MsgBox(QStringLiteral("This Customer could not be saved"), MsgButtons::Ok, QStringLiteral("Save Customer"));
    return;
  }
  shown_ = record;
  if (recPointer_ > recCount_) {
    // The new customer is now a record of the file.
    recCount_ = recPointer_;
    addPending_ = false;
    cmdCustomer[13]->hide();
  }
  touched_ = false;
  AddCityToList(record.City.trimmed());
  CustomerFiles::PutContractRecord(recPointer_, contractRec_);
  CustomerFiles::PutCycleRecord(recPointer_, cycleRec_);
  CustomerRecords::ResetContractCycleRecords(contractRec_, cycleRec_, Clock::Today());
}

void frmCustomer::PrefillFromBusiness() {
  const SetupSettings& s = LiveSettings();
  SetComboText(cboCity, s.BusinessCity);
  txtCustomer[5]->setText(s.BusinessZip);
  SetComboText(cboStates, s.BusinessState);
  txtCustomer[6]->clear();
}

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
  ClearCustomerFields();
  SetAccountType(kIndividual);
  LoadCustomerLists();
  PrefillFromBusiness();
  txtCustomer[0]->setFocus();
  return true;
}

void frmCustomer::mnuAdd_Click() {
  if (!AddNewCustomer()) return;
  cmdCustomer[13]->show();
  CustomerRecords::ResetContractCycleRecords(contractRec_, cycleRec_, Clock::Today());
  mnuAdd->setEnabled(false);
  mnuAux->setEnabled(false);
  mnuDelete->setEnabled(false);
  touched_ = false;
}

void frmCustomer::cmdNew_Click() {
  AutoAdvanceOff();
  mnuAdd_Click();
}

void frmCustomer::CancelAddNew() {
  AutoAdvanceOff();
  cmdCustomer[13]->hide();
  addPending_ = false;
  recPointer_ = recCount_;
  DisplayCustomerRecord();
}

void frmCustomer::cmdAcctType_Click() {
  cboAccounts->hide();
  SetAccountType(lbLType->text() == kIndividual ? kBusiness : kIndividual);
  touched_ = true;
}

void frmCustomer::cmdCustomer_Click(int index) {
  if (index == 13) {
    CancelAddNew();
    return;
  }
  if (index != 0 && index != 1) return;
  AutoAdvanceOff();
  // Menu drops a new customer not saved yet; Select saves it and hands it over.
  if (addPending_ && index == 0) CancelAddNew();
  const bool untouchedNew = recPointer_ > recCount_ && !touched_;
  if (!(index == 0 && untouchedNew)) {
    SaveCustomer();
    if (!saveOK_) return;
  }
  CloseAllFiles();

  Form* delivery = nullptr;
  if (index == 1) {
    CustomerHandover h;
    if (lbLType->text() == kIndividual)
      h.Customer = cboTitle->currentText() + u' ' + txtCustomer[8]->text() + u' ' + txtCustomer[9]->text() + u' ' +
                   txtCustomer[10]->text();
    else
      h.Customer = txtCustomer[1]->text();
    h.Street = txtCustomer[2]->text();
    h.Address2 = txtCustomer[3]->text();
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

void frmCustomer::Image1_Click(int index) {
  if (index != 1) return;
  CustomerTargets::RunDialer(txtCustomer[1]->text(), txtCustomer[6]->text());
  // Back from the modal dialer, the window is active again.
  Form_Activate();
}

void frmCustomer::LoadStatesList() {
  cboStates->clear();
  TextInputFile in = BasicDiskRoutines::OpenForInput(kStatesList);
  for (int i = 0; i < 50 && !in.atEnd(); ++i) {
    QString state;
    if (!in.input(state)) break;
    cboStates->addItem(state);
  }
  CloseAllFiles();
  SetComboText(cboStates, QString());
}

void frmCustomer::EnableNavButtons(bool on) {
  for (int i = 0; i <= 6; ++i) cmdNav[i]->setEnabled(on);
}

void frmCustomer::EnableFindButtons(bool on) {
  for (int i = 0; i <= 2; ++i) Command1[i]->setEnabled(on);
}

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

void frmCustomer::AddCityToList(const QString& city) {
  if (cities_.contains(city.trimmed())) return;
  cities_.insert(city.trimmed());
  const QString text = cboCity->currentText();
  cityModel_->add(city);
  SetComboText(cboCity, text);
}

void frmCustomer::mnuDelete_Click() {
  if (MsgBox(QStringLiteral("Delete this Customer"), MsgButtons::YesNo) == MsgAnswer::No) {
    txtCustomer[0]->setFocus();
    return;
  }
  if (recPointer_ < 1 || recPointer_ > recCount_) return;  // nothing written to delete
  if (!CustomerFiles::DeleteCustomer(recPointer_, recCount_)) {
    MsgBox(QStringLiteral("This Customer could not be deleted") + u'\n' +
               QStringLiteral("Your Customer Files are unchanged"),
           MsgButtons::Ok, QStringLiteral("Delete Customer"));
    return;
  }
  --recCount_;
  if (recCount_ == 0) {
    EnterEmptyFileState();
    return;
  }
  LoadCustomerLists();
  recPointer_ = 1;
  DisplayCustomerRecord();
  txtCustomer[0]->setFocus();
}

void frmCustomer::txtCustomer_GotFocus(int index) {
  if (index != 6 || txtCustomer[6]->text().size() != 8) return;
  txtCustomer[6]->deselect();
  txtCustomer[6]->setCursorPosition(8);
}

void frmCustomer::txtCustomer_LostFocus(int index) {
  if (index == 0) {
    if (CustomerFiles::IsDuplicateAccount(txtCustomer[0]->text(), recCount_, recPointer_)) {
      const MsgAnswer answer = MsgBox(QStringLiteral("The Account Number is a duplicate") + u'\n' +
                                          QStringLiteral("Click Yes to Replace it") + u'\n' +
                                          QStringLiteral("Enter a different Number"),
                                      MsgButtons::YesNo, QStringLiteral("Duplicate Account Number"));
      if (answer != MsgAnswer::No) {
        txtCustomer[0]->clear();
        txtCustomer[0]->setFocus();
      }
    }
    CloseAllFiles();
  } else if (index == 1 && txtCustomer[1]->text().trimmed().size() < 2) {
    if (M::AlarmsOn) Beep();
    ApplicationRoutines::ShowMessage(QStringLiteral("The Name Field Must be at least 2 Characters") + u'\n' +
                                         QStringLiteral("This is okay if Cancelling a New Entry") + u'\n' +
                                         QStringLiteral("Click Cancel AddNew Again"),
                                     QStringLiteral("No Name Entered"));
  }
}

bool frmCustomer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return Form::eventFilter(watched, event);
  int index = -1;
  for (int i : kBoxes)
    if (watched == txtCustomer[i]) index = i;
  if (index < 0) return Form::eventFilter(watched, event);
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (event->type() == QEvent::FocusIn) {
    // After the box's own focus handling, which may select its text.
    QTimer::singleShot(0, this, [this, index] {
      if (txtCustomer[index]->hasFocus()) txtCustomer_GotFocus(index);
    });
  } else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
             reason == Qt::ShortcutFocusReason) {
    // Only the operator moving to another control of this window leaves the
    // box; a message box, a menu or another window does not.
    QTimer::singleShot(0, this, [this, index] {
      QWidget* now = QApplication::focusWidget();
      if (now && now->window() == this && isVisible()) txtCustomer_LostFocus(index);
    });
  }
  return Form::eventFilter(watched, event);
}

void frmCustomer::mnuPrint_Click() {}
void frmCustomer::mnuAux_Click() {}

void frmCustomer::AutoAdvanceOff() {}
void frmCustomer::HideSearchFrame() {}
void frmCustomer::HookCustomerGrid() {}
void frmCustomer::ShowNormalView() {
  cboAccounts->hide();
  SetAccountType(lbLType->text());
}
void frmCustomer::LoadAuxHeadings() {}
void frmCustomer::LoadAuxData() {}
void frmCustomer::SetAuxCaption(const QString&) {}
