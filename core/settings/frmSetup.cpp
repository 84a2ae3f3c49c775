/*
 * Builds and runs the setup window. Form_Load creates the tabbed widgets and wires most controls
 * so that each edit is written straight into the shared LiveSettings object. It then runs the
 * loaders and copies the settings back into the controls through ShowSettings. ShowSettings blocks
 * each control's signals while it fills it, so showing a value never writes it back; the reload
 * hook and Form_Activate call it again. Key filters and eventFilter limit what can be typed.
 * cmdQuit_Click checks the values, saves each settings file in turn and stops at the first
 * failure, returning to the main menu only when every file is saved.
 */
#include "core/settings/frmSetup.h"

#include "core/entry/FlexGrid.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/hub/MainMenu.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "core/values/Money.h"
#include "platform/KeyFilter.h"
#include "platform/MessageService.h"
#include "platform/PrintCanvas.h"
#include "platform/SerialPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace M = OmbrelDeliveryMasterModule;
using namespace SetupFiles;

namespace {

// Both captions are also the stored style value. The code compares s.cmdAddress only against
// kUsaStyle, so any other text, an empty one included, is treated as international.
const QString kUsaStyle = QStringLiteral("USA Style Address");
const QString kInternationalStyle = QStringLiteral("International Style Address");

// Text of a default-constructed Money, used as the zero amount by the amount boxes. eventFilter
// compares box text against it exactly, so a zero written in another form is not recognised.
QString Zero() { return Money().toCurrencyText(); }

// Twips of the window's layout on the screen (15 twips to a pixel).
int Px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// Settings keep colours with red in the low byte, green in the next and blue in the third. FromBgr
// unpacks that layout and ToBgr packs it back, so 0x0000FF is pure red and any fourth byte is
// ignored.
QColor FromBgr(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
quint32 ToBgr(const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

// Labels wrap, so long help lines fold to fit their grid column instead of widening the window.
QLabel* Text(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// Overload for the literal captions used below, read as Latin-1.
QLabel* Text(const char* text, QWidget* parent) { return Text(QString::fromLatin1(text), parent); }

// A null tip leaves the box without a tooltip, as the tax and delivery checkboxes use.
QCheckBox* Check(const char* caption, const char* tip, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
  if (tip) c->setToolTip(QString::fromLatin1(tip));
  return c;
}

QPushButton* Button(const QString& caption, QWidget* parent) {
  return new QPushButton(caption, parent);
}

// Only the value 1 ticks the box; 0 and any other byte leave it unticked. The blocker keeps the
// toggled handler from firing while settings are being shown.
void SetChecked(QCheckBox* box, quint8 value) {
  const QSignalBlocker quiet(box);
  box->setChecked(value == 1);
}

// Skipping an unchanged text keeps the caret and selection in place when ShowSettings refreshes a
// box being edited. Otherwise the text is set without firing textChanged.
void SetText(QLineEdit* box, const QString& text) {
  if (box->text() == text) return;
  const QSignalBlocker quiet(box);
  box->setText(text);
}

// Sets only the edit text, not the selected item, so a stored value missing from the list, such as
// 8.25 for a rate, is still shown.
void SetEditText(QComboBox* box, const QString& text) {
  const QSignalBlocker quiet(box);
  box->setEditText(text);
}

// A picture's path is stored as one quoted single-byte string: it must come
// back exactly as it was chosen.
bool StorablePath(const QString& path) {
  // A quote or line break would break the single quoted string. The round trip then rejects any
  // character that has no Cp1252 byte, because Encode and Decode would not give the same text
  // back.
  if (path.contains(u'"') || path.contains(u'\r') || path.contains(u'\n')) return false;
  return Cp1252::Decode(Cp1252::Encode(path)) == path;
}

// A tax rate as typed: digits and one decimal point or comma.
int RateKey(int code, const QString& text) {
  // Returning the code accepts the key and returning 0 discards it. Backspace and digits always
  // pass.
  if (code == VerifyDataRoutines::kBackspace || (code >= '0' && code <= '9')) return code;
  // A separator passes only while the text holds neither '.' nor ','. After "5." both a second '.'
  // and a ',' are refused; any other key, such as '-' or a letter, beeps and is dropped.
  if ((code == '.' || code == ',') && !text.contains(u'.') && !text.contains(u',')) return code;
  Beep();
  return 0;
}

// Checks a rate at save time, since typing alone does not prevent an empty or over-range value.
std::optional<double> RateValue(const QString& text) {
  QString t = text.trimmed();
  // The comma is turned into a point first so both list forms parse: "6,0" becomes "6.0" and gives
  // 6.
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  // The range is inclusive, so "0" and "100" pass. "100.5", and "" which fails to parse, give
  // nullopt and make cmdQuit_Click refuse the save.
  if (!ok || v < 0 || v > 100) return std::nullopt;
  return v;
}

}  // namespace

frmSetup::frmSetup() : Form(QStringLiteral("frmSetup"), QStringLiteral("OmbrelDelivery")) {}

// Clears the reload hook set in Form_Load, whose lambda holds this, so a later reload does not
// call ShowSettings on a destroyed window.
frmSetup::~frmSetup() { SetReloadedHook({}); }

// Every control is created before the loaders run, because ShowSettings at the end needs every
// control pointer to exist.
void frmSetup::Form_Load() {
  SetupSettings& s = LiveSettings();
  setWindowTitle(QStringLiteral("Ombrel Delivery Setup"));
  auto* layout = new QVBoxLayout(this);

  // tabInfo holds four pages in order: Business Info, Setup Help, Options, Logo. Image1_Click
  // wraps after index 3 and refuse uses index 2 for Options, so adding or reordering pages affects
  // both.
  tabInfo = new QTabWidget(this);
  tabInfo->setObjectName(QStringLiteral("tabInfo"));
  layout->addWidget(tabInfo);
  auto* below = new QHBoxLayout;
  // Image1[0] cycles the outer tabs and Image1[1], on the Options page, cycles the sub-tabs; both
  // go through Image1_Click with their index.
  Image1[0] = new ClickablePicture(this);
  Image1[0]->setText(QStringLiteral("Advance Tab  >"));
  Image1[0]->setToolTip(QStringLiteral("Toggles the Tab Selection"));
  Image1[0]->onClick = [this] { Image1_Click(0); };
  below->addWidget(Image1[0]);
  below->addStretch(1);
  // Saving happens only through this button: cmdQuit_Click checks the values, writes every file
  // and then returns to the main menu.
  cmdQuit = Button(QStringLiteral("&Save Settings / Return to Menu"), this);
  cmdQuit->setToolTip(QStringLiteral("Returns to Main Menu"));
  connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
  below->addWidget(cmdQuit);
  layout->addLayout(below);

  // ---- Business Info ----
  auto* business = new QWidget(tabInfo);
  auto* grid = new QGridLayout(business);
  grid->addWidget(Text("Info about your Business", business), 0, 0, 1, 3);
  // Seven captions cover rows 1 to 7. The two extra boxes, txtBusiness[7] and [8], get their
  // labels at rows 8 and 9 further down.
  const char* const captions[7] = {"Company Name", "Address 1", "Address 2", "City", "State", "Postal Zip Code",
                                   "Telephone"};
  // Each box sits on row i+1, so index 5 is the zip on row 6, where lblPostal also goes, and index
  // 6 is the telephone that cmdQuit_Click requires.
  for (int i = 0; i < 9; ++i) {
    txtBusiness[i] = new QLineEdit(business);
    txtBusiness[i]->setObjectName(QStringLiteral("txtBusiness_%1").arg(i));
    if (i < 7) {
      lblAddress[i] = new QLabel(QString::fromLatin1(captions[i]), business);
      grid->addWidget(lblAddress[i], i + 1, 0);
    }
    grid->addWidget(txtBusiness[i], i + 1, 1, Qt::AlignLeft);
    // i is captured by value, so each box writes its own slot of LiveSettings().txtBusiness.
    connect(txtBusiness[i], &QLineEdit::textChanged, this, [i](const QString& t) { LiveSettings().txtBusiness[i] = t; });
    // The limits apply to what is typed or pasted and never cut text already there.
    InstallKeyFilter(txtBusiness[i], [this, i](int code, const QString& text) {
      if (code == VerifyDataRoutines::kBackspace) return code;
      // ValidateQuoteKey returning 0 means the key is refused, and this check runs before any
      // length check.
      if (VerifyDataRoutines::ValidateQuoteKey(code) == 0) return 0;
      int limit = 0;
      // The State limit follows the current style at each key press. With "NY" in USA style a
      // third character is blocked, while international style allows up to 55.
      if (i == 4) limit = LiveSettings().cmdAddress == kUsaStyle ? 2 : 55;
      if (i == 5) limit = 10;
      if (i == 6) limit = 13;
      // A limit of 0 means no limit, so Company Name, the address lines and the two extra boxes
      // take any length. The whole current text length is compared, so with 13 characters in the
      // telephone box no further key is accepted.
      return limit > 0 && text.size() >= limit ? 0 : code;
    });
    // State and zip are left without a minimum width; applyAddressStyle later fixes the widths of
    // the city and state boxes for each style.
    txtBusiness[i]->setMinimumWidth(i == 4 || i == 5 ? 0 : Px(5385));
  }
  grid->addWidget(new QLabel(QStringLiteral("Fax No,email or Web"), business), 8, 0);
  grid->addWidget(new QLabel(QStringLiteral("FEIN, VAT, ABN"), business), 9, 0);
  grid->addWidget(Text("Use these Fields to enter additional", business), 8, 2);
  grid->addWidget(Text("Example : ABN - 123456789", business), 9, 2);
  // Hidden until applyAddressStyle switches to USA style.
  lblPostal = new QLabel(QStringLiteral("Postal Code is Mandatory"), business);
  lblPostal->hide();
  grid->addWidget(lblPostal, 6, 2);
  // The caption starts from whatever the settings hold before any loader runs; ShowSettings and
  // applyAddressStyle replace it later.
  cmdAddress = Button(s.cmdAddress, business);
  cmdAddress->setToolTip(QStringLiteral("Toggle Address Style (USA or Intl)"));
  connect(cmdAddress, &QPushButton::clicked, this, [this] { cmdAddress_Click(); });
  grid->addWidget(cmdAddress, 10, 1, Qt::AlignLeft);
  auto* pictures = new QHBoxLayout;
  Image4 = new ClickablePicture(business);
  // Image4 clears and Image5 reloads the business fields; both show standard style icons at 32 by
  // 32 pixels.
  Image4->setPixmap(style()->standardIcon(QStyle::SP_DialogResetButton).pixmap(32, 32));
  Image4->setToolTip(QStringLiteral("Clear All business Data"));
  Image4->onClick = [this] { Image4_Click(); };
  Image5 = new ClickablePicture(business);
  Image5->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
  Image5->setToolTip(QStringLiteral("Reload Business Data"));
  Image5->onClick = [this] { Image5_Click(); };
  pictures->addWidget(Image4);
  pictures->addWidget(Image5);
  pictures->addStretch(1);
  grid->addLayout(pictures, 10, 2);
  // Column 2 takes the spare width and row 11 the spare height, keeping the fields packed at the
  // top left.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(11, 1);
  tabInfo->addTab(business, QStringLiteral("Business Info"));

  // ---- Setup Help ----
  auto* help = new QWidget(tabInfo);
  auto* helpLayout = new QVBoxLayout(help);
  const char* const helpLines[] = {
      "Enter the Information needed at each Tab",
      "Click Save Settings / Return to Menu when complete",
      "The Options Tab has multiple sub-tabs",
      "Business",
      "USA Style Address button determines USA or international addressing",
      "style for Business and Customer Addresses",
      "Options",
      "Information is used when creating Deliveries and  Invoices",
      "Print Settings are also used for Reports",
      "Logo",
      "Your LOGO must be STORED while diplaying the Logo Screen.",
      "Do not select your LOGO from a Network Device or a removable device",
      "An error will occur if the device is unavailable",
  };
  for (const char* line : helpLines) helpLayout->addWidget(Text(line, help));
  helpLayout->addStretch(1);
  tabInfo->addTab(help, QStringLiteral("Setup Help"));

  // ---- Options ----
  auto* options = new QWidget(tabInfo);
  auto* optionsLayout = new QVBoxLayout(options);
  // SSTab2 holds six sub-tabs in order: Printing, Taxation, Phone and Modem, Work Days,
  // Deliveries/Invoicing, Program Assistance. Image1_Click wraps after index 5 and refuse uses 0
  // and 1.
  SSTab2 = new QTabWidget(options);
  SSTab2->setObjectName(QStringLiteral("SSTab2"));
  optionsLayout->addWidget(SSTab2);
  Image1[1] = new ClickablePicture(options);
  Image1[1]->setText(QStringLiteral("Advance Sub Tab  >"));
  Image1[1]->setToolTip(QStringLiteral("Toggles the Sub-Tab Selection"));
  Image1[1]->onClick = [this] { Image1_Click(1); };
  optionsLayout->addWidget(Image1[1]);
  tabInfo->addTab(options, QStringLiteral("Options"));

  // Printing
  auto* printing = new QWidget(SSTab2);
  auto* pg = new QGridLayout(printing);
  pg->addWidget(Text("Print settings apply to all types of documents", printing), 0, 0, 1, 4);
  pg->addWidget(Text("Document Colors", printing), 1, 0, 1, 4);
  ckColor = Check("Print", "Headings, totals etc are printed in highlighting colors", printing);
  pg->addWidget(ckColor, 2, 0);
  pg->addWidget(new QLabel(QStringLiteral("in"), printing), 2, 1);
  pg->addWidget(new QLabel(QStringLiteral("Color"), printing), 2, 2);
  // Checkbox handlers store 1 or 0 in the quint8 field, the same values SetChecked reads back.
  connect(ckColor, &QCheckBox::toggled, this, [](bool on) { LiveSettings().ckColor = on ? 1 : 0; });
  // The swatches only display the stored colours. No onClick is set on them; the Change buttons
  // beside them open the colour dialog.
  txtBorders = new ClickablePicture(printing);
  txtData = new ClickablePicture(printing);
  for (ClickablePicture* swatch : {txtBorders, txtData}) {
    swatch->setFixedSize(40, 20);
    swatch->setFrameShape(QFrame::Box);
    // autoFillBackground is needed for the Window colour set by showColor to be painted.
    swatch->setAutoFillBackground(true);
    swatch->setCursor(Qt::ArrowCursor);
  }
  pg->addWidget(new QLabel(QStringLiteral("Border / Frame Color"), printing), 3, 0);
  pg->addWidget(txtBorders, 3, 1);
  pg->addWidget(new QLabel(QStringLiteral("Text Color"), printing), 4, 0);
  pg->addWidget(txtData, 4, 1);
  pg->addWidget(Text("Document Font", printing), 5, 0);
  lblFont = new QLabel(QStringLiteral("Font shows Here"), printing);
  lblFont->setToolTip(QStringLiteral("Select a print FONT, not size"));
  pg->addWidget(lblFont, 5, 1);
  // The Change buttons sit on rows 3, 4 and 5, next to border colour, text colour and font,
  // matching the indexes cmdChange_Click handles.
  for (int i = 0; i < 3; ++i) {
    cmdChange[i] = Button(QStringLiteral("Change"), printing);
    cmdChange[i]->setObjectName(QStringLiteral("cmdChange_%1").arg(i));
    connect(cmdChange[i], &QPushButton::clicked, this, [this, i] { cmdChange_Click(i); });
    pg->addWidget(cmdChange[i], 3 + i, 2);
  }
  pg->addWidget(new QLabel(QStringLiteral("Print Copies"), printing), 6, 0);
  cboCopies = new QComboBox(printing);
  // The box is editable, so any text can be typed; cmdQuit_Click later refuses anything but 1 to
  // 5.
  cboCopies->setEditable(true);
  cboCopies->setToolTip(QStringLiteral("How many copies to print"));
  connect(cboCopies, &QComboBox::editTextChanged, this, [](const QString& t) { LiveSettings().cboCopies = t; });
  pg->addWidget(cboCopies, 6, 1);
  pg->addWidget(new QLabel(QStringLiteral("Invoice Document Form"), printing), 7, 0);
  optPlain = new QRadioButton(QStringLiteral("No Remittance Slip"), printing);
  optPlain->setToolTip(QStringLiteral("Use plain paper"));
  optReturn = new QRadioButton(QStringLiteral("Print Remittance Slip "), printing);
  optReturn->setToolTip(QStringLiteral("Invoices are printed using  perforated Response Paper to create a remittance slip"));
  // Both buttons share one handler that stores both states. When a click turns one on and the
  // other off, the settings end up matching the pair as shown, whichever signal comes last.
  for (QRadioButton* o : {optPlain, optReturn})
    connect(o, &QRadioButton::toggled, this, [this] {
      LiveSettings().optPlain = optPlain->isChecked();
      LiveSettings().optReturn = optReturn->isChecked();
    });
  pg->addWidget(optPlain, 8, 0);
  pg->addWidget(new QLabel(QStringLiteral("(use plain paper)"), printing), 8, 1);
  pg->addWidget(optReturn, 9, 0);
  pg->addWidget(new QLabel(QStringLiteral("(use perfed paper)"), printing), 9, 1);
  pg->addWidget(Text("(Order Forms on Main Menu Screen)", printing), 10, 0, 1, 3);
  pg->setRowStretch(11, 1);
  SSTab2->addTab(printing, QStringLiteral("Printing"));

  // Taxation
  auto* taxation = new QWidget(SSTab2);
  auto* tg = new QGridLayout(taxation);
  tg->addWidget(new QLabel(QStringLiteral("Tax Heading"), taxation), 0, 0);
  tg->addWidget(new QLabel(QStringLiteral("Tax Rate (%)"), taxation), 0, 1);
  cboTaxHeading1 = new QComboBox(taxation);
  cboRate1 = new QComboBox(taxation);
  cboTaxHeading2 = new QComboBox(taxation);
  cboRate2 = new QComboBox(taxation);
  cboTaxHeading1->setToolTip(QStringLiteral("Enter or Select the 1st tax category"));
  cboRate1->setToolTip(QStringLiteral("Enter or Select the 1st tax rate to apply"));
  cboTaxHeading2->setToolTip(QStringLiteral("Enter or Select the 2nd tax category"));
  cboRate2->setToolTip(QStringLiteral("Enter or Select the 2nd tax rate to apply"));
  // Each box is paired with a pointer to its SetupSettings field so one loop wires all four. m is
  // copied into the lambda because the array ends when Form_Load returns.
  const std::pair<QComboBox*, QString SetupSettings::*> taxBoxes[] = {
      {cboTaxHeading1, &SetupSettings::cboTaxHeading1},
      {cboTaxHeading2, &SetupSettings::cboTaxHeading2},
      {cboRate1, &SetupSettings::cboRate1},
      {cboRate2, &SetupSettings::cboRate2}};
  for (const auto& [box, member] : taxBoxes) {
    box->setEditable(true);
    connect(box, &QComboBox::editTextChanged, this, [m = member](const QString& t) { LiveSettings().*m = t; });
  }
  for (QComboBox* heading : {cboTaxHeading1, cboTaxHeading2})
    InstallKeyFilter(heading->lineEdit(), [](int code, const QString&) { return VerifyDataRoutines::ValidateQuoteKey(code); });
  for (QComboBox* rate : {cboRate1, cboRate2}) InstallKeyFilter(rate->lineEdit(), RateKey);
  tg->addWidget(cboTaxHeading1, 1, 0);
  tg->addWidget(cboRate1, 1, 1);
  ckApply1stTax = Check("Apply 1st Tax", nullptr, taxation);
  tg->addWidget(ckApply1stTax, 1, 2);
  tg->addWidget(new QLabel(QStringLiteral("Secondary Tax"), taxation), 2, 0);
  tg->addWidget(cboTaxHeading2, 3, 0);
  tg->addWidget(cboRate2, 3, 1);
  ckApply2ndTax = Check("Apply 2nd Tax", nullptr, taxation);
  tg->addWidget(ckApply2ndTax, 3, 2);
  ckApplyGraduated = Check("Apply Graduated Tax Scheme", "A specialized Tax System used in some countries", taxation);
  tg->addWidget(ckApplyGraduated, 4, 0, 1, 2);
  // Same pointer-to-member wiring as the tax boxes, storing 1 or 0 for each checkbox.
  const std::pair<QCheckBox*, quint8 SetupSettings::*> taxChecks[] = {
      {ckApply1stTax, &SetupSettings::ckApply1stTax},
      {ckApply2ndTax, &SetupSettings::ckApply2ndTax},
      {ckApplyGraduated, &SetupSettings::ckApplyGraduated}};
  for (const auto& [box, member] : taxChecks)
    connect(box, &QCheckBox::toggled, this, [m = member](bool on) { LiveSettings().*m = on ? 1 : 0; });
  // cmdGraduatedTax[0] opens fraGraduated, [1] checks the amounts and closes it, and [2] resets
  // both amounts; all three share cmdGraduatedTax_Click by index.
  cmdGraduatedTax[0] = Button(QStringLiteral("View/Create a Graduated Tax Scheme"), taxation);
  cmdGraduatedTax[0]->setToolTip(QStringLiteral("International Users only"));
  tg->addWidget(cmdGraduatedTax[0], 5, 0, 1, 2);
  fraGraduated = new QGroupBox(QStringLiteral("Graduated Tax Levels"), taxation);
  fraGraduated->setToolTip(QStringLiteral("A specialized Tax system"));
  auto* fg = new QGridLayout(fraGraduated);
  fg->addWidget(Text("Apply Primary Tax Rate to all Sales up to  a Total of:", fraGraduated), 0, 0);
  for (int i = 0; i < 2; ++i) {
    txtGradulated[i] = new QLineEdit(fraGraduated);
    txtGradulated[i]->setObjectName(QStringLiteral("txtGradulated_%1").arg(i));
    connect(txtGradulated[i], &QLineEdit::textChanged, this, [i](const QString& t) { LiveSettings().txtGradulated[i] = t; });
    // This window's eventFilter clears the zero amount when a printable key is typed into either
    // box.
    txtGradulated[i]->installEventFilter(this);
  }
  txtGradulated[0]->setToolTip(QStringLiteral("Max amount of primary rate"));
  txtGradulated[1]->setToolTip(QStringLiteral("Flat surcharge when 1st total is exceeded"));
  fg->addWidget(txtGradulated[0], 1, 0);
  fg->addWidget(Text("Apply a Surcharge of:", fraGraduated), 2, 0);
  fg->addWidget(txtGradulated[1], 3, 0);
  fg->addWidget(Text("when Primary Amount is exceeded", fraGraduated), 4, 0);
  cmdGraduatedTax[1] = Button(QStringLiteral("Save Graduated Tax Scheme and Close Window"), fraGraduated);
  cmdGraduatedTax[2] = Button(QStringLiteral("Clear/Redo"), fraGraduated);
  fg->addWidget(cmdGraduatedTax[1], 5, 0);
  fg->addWidget(cmdGraduatedTax[2], 6, 0);
  for (int i = 0; i < 3; ++i)
    connect(cmdGraduatedTax[i], &QPushButton::clicked, this, [this, i] { cmdGraduatedTax_Click(i); });
  tg->addWidget(fraGraduated, 6, 0, 1, 3);
  tg->setRowStretch(7, 1);
  SSTab2->addTab(taxation, QStringLiteral("Taxation"));

  // Phone and Modem
  auto* phone = new QWidget(SSTab2);
  auto* phg = new QGridLayout(phone);
  ckCallerID = Check("Using Caller ID", "Modem MUST support this feature", phone);
  // clicked, unlike toggled, fires only on user action, so the setChecked(false) in Form_Load does
  // not change M::CallerIdOn.
  connect(ckCallerID, &QCheckBox::clicked, this, [this] { ckCallerID_Click(); });
  lblCallid = Text("Modem Supports Caller ID  Check with your Phone Co for support for this feature", phone);
  ckPhone = Check("A Phone is Daisy-Chained  downstream from the Computer",
                  "Check if a phone is Daisy-chained to your computer", phone);
  connect(ckPhone, &QCheckBox::toggled, this, [](bool on) { LiveSettings().ckPhone = on ? 1 : 0; });
  txtModemPort = new QLineEdit(phone);
  // The box is read-only, so the port comes only from settings. ShowSettings writes it without
  // signals and calls ShowModemDevice itself, because this textChanged handler does not run then.
  txtModemPort->setReadOnly(true);
  lblModemDevice = new QLabel(phone);
  lblModemDevice->setObjectName(QStringLiteral("lblModemDevice"));
  connect(txtModemPort, &QLineEdit::textChanged, this, [this](const QString& t) {
    LiveSettings().txtModemPort = t;
    ShowModemDevice();
  });
  phg->addWidget(ckCallerID, 0, 0, 1, 2);
  phg->addWidget(lblCallid, 1, 0, 1, 2);
  phg->addWidget(ckPhone, 2, 0, 1, 2);
  phg->addWidget(new QLabel(QStringLiteral("Modem is connected to Com Port # "), phone), 3, 0);
  phg->addWidget(txtModemPort, 3, 1);
  phg->addWidget(lblModemDevice, 3, 2);
  phg->setRowStretch(4, 1);
  SSTab2->addTab(phone, QStringLiteral("Phone and Modem"));

  // Work Days
  auto* work = new QWidget(SSTab2);
  auto* wg = new QGridLayout(work);
  auto* fraWDOptions = new QGroupBox(QStringLiteral("Allow Deliveries These Days"), work);
  fraWDOptions->setToolTip(QStringLiteral("Your typical Work Week"));
  auto* wd = new QVBoxLayout(fraWDOptions);
  optMF = new QRadioButton(QStringLiteral("Monday thru Friday"), fraWDOptions);
  optMS = new QRadioButton(QStringLiteral("Monday thru Saturday"), fraWDOptions);
  optSF = new QRadioButton(QStringLiteral("Sunday thru Friday"), fraWDOptions);
  optSS = new QRadioButton(QStringLiteral("Sunday thru Saturday"), fraWDOptions);
  // clicked is used rather than toggled, so the setChecked calls in ShowSettings never reach
  // SelectWorkWeek.
  connect(optMF, &QRadioButton::clicked, this, [this] { optMF_Click(); });
  connect(optMS, &QRadioButton::clicked, this, [this] { optMS_Click(); });
  connect(optSF, &QRadioButton::clicked, this, [this] { optSF_Click(); });
  connect(optSS, &QRadioButton::clicked, this, [this] { optSS_Click(); });
  for (QRadioButton* o : {optMF, optMS, optSF, optSS}) wd->addWidget(o);
  wg->addWidget(fraWDOptions, 0, 0, 8, 1);
  ckOnDay = Check("Delivery Rescheduling", nullptr, work);
  connect(ckOnDay, &QCheckBox::toggled, this, [](bool on) { LiveSettings().ckOnDay = on ? 1 : 0; });
  wg->addWidget(ckOnDay, 0, 1);
  const char* const onDayLines[] = {"When a Delivery is Completed, recurring deliveries",
                                    "are automatically rescheduled",
                                    "This can result in a delivery being Scheduled",
                                    "on a different weekday ",
                                    "Tick this Option to Force the same weekday",
                                    "Untick to Force Same Calendar Date",
                                    "Example: Ticked always on Monday",
                                    "Unticked always on the 3rd"};
  // Rows start at 1 under the checkbox; after the eight lines row is 9, and that row takes the
  // stretch.
  int row = 1;
  for (const char* line : onDayLines) wg->addWidget(Text(line, work), row++, 1);
  wg->setRowStretch(row, 1);
  SSTab2->addTab(work, QStringLiteral("Work Days"));

  // Deliveries/Invoicing
  auto* deliveries = new QWidget(SSTab2);
  auto* dg = new QVBoxLayout(deliveries);
  const char* const populateLines[] = {"When printing Delivery Schedules, Invoices can be printed",
                                       "The invoice will contain all products on the delivery slip",
                                       "The total and taxes will be calculated automatically",
                                       "Tick the box below to set this option to populate the invoices"};
  for (const char* line : populateLines) dg->addWidget(Text(line, deliveries));
  ckPopulateInvoices = Check("Print Populated Invoices", nullptr, deliveries);
  dg->addWidget(ckPopulateInvoices);
  const char* const blankLines[] = {"Unticked, the invoices will only be headed up",
                                    "( your Business Data and Customer Data)",
                                    "The remainder of the invoice will be blank allowing",
                                    "the delivery agent to enter Delivery Data",
                                    "Invoice Numbers are not used, Inventory is NOT updated",
                                    "Sale is not recorderd"};
  for (const char* line : blankLines) dg->addWidget(Text(line, deliveries));
  ckDelete = Check("Automatically DELETE deliveries Past Date", "Before current day will be deleted", deliveries);
  ckDeliveryCharge = Check("Add a Delivery Charge to invoices", nullptr, deliveries);
  dg->addWidget(ckDelete);
  dg->addWidget(ckDeliveryCharge);
  const std::pair<QCheckBox*, quint8 SetupSettings::*> deliveryChecks[] = {
      {ckPopulateInvoices, &SetupSettings::ckPopulateInvoices},
      {ckDelete, &SetupSettings::ckDelete},
      {ckDeliveryCharge, &SetupSettings::ckDeliveryCharge}};
  for (const auto& [box, member] : deliveryChecks)
    connect(box, &QCheckBox::toggled, this, [m = member](bool on) { LiveSettings().*m = on ? 1 : 0; });
  auto* charge = new QHBoxLayout;
  charge->addWidget(new QLabel(QStringLiteral("The Delivery charge is always"), deliveries));
  txtDeliveryCharge = new QLineEdit(deliveries);
  txtDeliveryCharge->setObjectName(QStringLiteral("txtDeliveryCharge"));
  connect(txtDeliveryCharge, &QLineEdit::textChanged, this, [](const QString& t) { LiveSettings().txtDeliveryCharge = t; });
  // ValidateChargeKey decides which keys reach the box, and eventFilter also reformats the amount
  // when focus leaves it.
  InstallKeyFilter(txtDeliveryCharge, VerifyDataRoutines::ValidateChargeKey);
  txtDeliveryCharge->installEventFilter(this);  // after the key filter, so it acts first
  charge->addWidget(txtDeliveryCharge);
  charge->addStretch(1);
  dg->addLayout(charge);
  dg->addWidget(Text("(Set to 0 if charge may vary)", deliveries));
  dg->addStretch(1);
  SSTab2->addTab(deliveries, QStringLiteral("Deliveries/Invoicing"));

  // Program Assistance
  auto* assistance = new QWidget(SSTab2);
  auto* ag = new QVBoxLayout(assistance);
  auto* fraAlarms = new QGroupBox(QStringLiteral("Program Assistance"), assistance);
  auto* fa = new QVBoxLayout(fraAlarms);
  ckAlarms = Check("Sound Alarm on Errors", "If checked, an alarm will sound if an error occurs", fraAlarms);
  ckPrompts = Check("Show Prompts and Confirmations", "If checked, helpful prompts will be displayed", fraAlarms);
  connect(ckAlarms, &QCheckBox::toggled, this, [](bool on) { LiveSettings().ckAlarms = on ? 1 : 0; });
  connect(ckPrompts, &QCheckBox::toggled, this, [](bool on) { LiveSettings().ckPrompts = on ? 1 : 0; });
  fa->addWidget(ckAlarms);
  fa->addWidget(ckPrompts);
  ag->addWidget(fraAlarms);
  for (const char* line : {"Tick to Set Option On", "If an Error occurs, or the Program needs your attention,",
                           "the Alarm can be sounded and a Message can be displayed"})
    ag->addWidget(Text(line, assistance));
  ag->addStretch(1);
  SSTab2->addTab(assistance, QStringLiteral("Program Assistance"));

  // ---- Logo ----
  auto* logo = new QWidget(tabInfo);
  auto* lg = new QGridLayout(logo);
  lg->addWidget(Text("Copy your Logo file into the program's data folder before you select it.", logo), 0, 0, 1, 3);
  lg->addWidget(Text("Click Find, select the file, then click Store.", logo), 1, 0, 1, 3);
  Image2 = new QLabel(logo);
  Image2->setFrameShape(QFrame::Box);
  Image2->setScaledContents(true);
  // 1500 twips gives a 100 by 100 pixel frame, and the picture is scaled into it.
  Image2->setFixedSize(Px(1500), Px(1500));
  Image2->setToolTip(QStringLiteral("Displays your Selected Logo"));
  lg->addWidget(new QLabel(QStringLiteral("File on Disk"), logo), 2, 0);
  lg->addWidget(Image2, 3, 0, 4, 1, Qt::AlignTop | Qt::AlignLeft);
  // Index order matters: cmdLogo_Click treats 0 to 6 as Find, Store, Clear, square from height,
  // square from width, Print Sample and Restore.
  const char* const logoCaptions[7] = {"Find", "S&tore", "&Clear", "Make Square (Height)", "Make Square (Width)",
                                       "Print Sample", "Restore"};
  const char* const logoTips[7] = {"Opens up your disk files for locating a Logo File (Image)",
                                   "Saves your Logo (no need to Click our logo)",
                                   "Clears your current Logo",
                                   "Makes Width = to Height",
                                   "Makes Height = to Width",
                                   nullptr,
                                   "Sets the Adjusted Image to Defaults"};
  for (int i = 0; i < 7; ++i) {
    cmdLogo[i] = Button(QString::fromLatin1(logoCaptions[i]), logo);
    cmdLogo[i]->setObjectName(QStringLiteral("cmdLogo_%1").arg(i));
    if (logoTips[i]) cmdLogo[i]->setToolTip(QString::fromLatin1(logoTips[i]));
    connect(cmdLogo[i], &QPushButton::clicked, this, [this, i] { cmdLogo_Click(i); });
  }
  // Find, Store, Clear and Restore sit in the left column; the two square buttons and Print Sample
  // go inside the sizing frame.
  lg->addWidget(cmdLogo[0], 3, 1);
  lg->addWidget(cmdLogo[1], 4, 1);
  lg->addWidget(cmdLogo[2], 5, 1);
  lg->addWidget(cmdLogo[6], 6, 1);
  auto* Frame3 = new QGroupBox(QStringLiteral("LOGO Sizing"), logo);
  auto* f3 = new QGridLayout(Frame3);
  Label2[0] = new QLabel(QStringLiteral("Click Height and Width (< >) to adjust LOGO size"), Frame3);
  Label2[1] = new QLabel(QStringLiteral("Adjusted Logo"), Frame3);
  Label2[2] = new QLabel(QStringLiteral("Print a sample to Review"), Frame3);
  Label2[3] = new QLabel(QStringLiteral("Size is limited based to the space on the form."), Frame3);
  Image3 = new QLabel(Frame3);
  Image3->setScaledContents(true);
  Image3->setFrameShape(QFrame::Box);
  // UpDown3 changes the print width and UpDown2 the height; each click makes one stepLogo call.
  UpDown3[0] = Button(QStringLiteral("<"), Frame3);
  UpDown3[1] = Button(QStringLiteral(">"), Frame3);
  UpDown2[0] = Button(QStringLiteral("v"), Frame3);
  UpDown2[1] = Button(QStringLiteral("^"), Frame3);
  UpDown3[0]->setToolTip(QStringLiteral("Narrower"));
  UpDown3[1]->setToolTip(QStringLiteral("Wider"));
  UpDown2[0]->setToolTip(QStringLiteral("Taller"));
  UpDown2[1]->setToolTip(QStringLiteral("Lower"));
  connect(UpDown3[0], &QPushButton::clicked, this, [this] { UpDown3_DownClick(); });
  connect(UpDown3[1], &QPushButton::clicked, this, [this] { UpDown3_UpClick(); });
  connect(UpDown2[0], &QPushButton::clicked, this, [this] { UpDown2_DownClick(); });
  connect(UpDown2[1], &QPushButton::clicked, this, [this] { UpDown2_UpClick(); });
  f3->addWidget(Label2[0], 0, 0, 1, 4);
  f3->addWidget(Label2[1], 1, 0);
  f3->addWidget(Image3, 2, 0, 3, 1, Qt::AlignTop | Qt::AlignLeft);
  f3->addWidget(UpDown3[0], 2, 1);
  f3->addWidget(UpDown3[1], 2, 2);
  f3->addWidget(UpDown2[1], 3, 1);
  f3->addWidget(UpDown2[0], 3, 2);
  f3->addWidget(cmdLogo[3], 5, 0);
  f3->addWidget(cmdLogo[4], 5, 1, 1, 2);
  f3->addWidget(Label2[2], 6, 0);
  f3->addWidget(cmdLogo[5], 6, 1, 1, 2);
  f3->addWidget(Label2[3], 7, 0, 1, 4);
  lg->addWidget(Frame3, 2, 2, 6, 1);
  lg->setRowStretch(8, 1);
  tabInfo->addTab(logo, QStringLiteral("Logo"));
  // The chosen outer tab is stored, and ShowSettings restores it with signals blocked.
  connect(tabInfo, &QTabWidget::currentChanged, this, [](int index) { LiveSettings().tabInfo = index; });

  // The set-up files, in the order every later reader relies on.
  LoadBusinessData();
  LoadPhoneSettings();
  LoadPrompts();
  FillCopiesList();
  LoadPrintColors();
  FillTaxLists();
  LoadLogo();
  LoadLogoSettings();
  LoadDeliverySettings();
  LoadWorkDays();

  // Starting state: the graduated frame stays hidden until button 0 opens it, Store is disabled
  // until Find picks a picture, and the caller-ID note is hidden with its box unticked.
  fraGraduated->hide();
  cmdLogo[1]->setEnabled(false);
  lblCallid->hide();
  ckCallerID->setChecked(false);
  // Copies the loaded settings into the controls, which is why it must follow all the loaders.
  ShowSettings();
  // The style is known from the start, so a letterhead printed before the
  // window is first shown already uses it.
  SetAddressStyle(false);
  // Each reload of the settings refreshes the controls; the destructor removes this hook.
  SetReloadedHook([this] { ShowSettings(); });
  // 11000 by 8000 twips is 733 by 533 pixels.
  resize(Px(11000), Px(8000));
}

// Pushes each LiveSettings value into its control with that control's signals blocked, so the
// write-back handlers do not fire while values are only partly copied. Most of the blocking
// happens inside SetText, SetChecked and SetEditText.
void frmSetup::ShowSettings() {
  const SetupSettings& s = LiveSettings();
  for (int i = 0; i < 9; ++i) SetText(txtBusiness[i], s.txtBusiness[i]);
  cmdAddress->setText(s.cmdAddress);
  SetChecked(ckColor, s.ckColor);
  showColor(txtBorders, s.txtBorders);
  showColor(txtData, s.txtData);
  lblFont->setText(s.lblFont);
  SetEditText(cboCopies, s.cboCopies);
  {
    // Both radio buttons are blocked together, because checking one can turn the other off. That
    // would otherwise run the shared handler and store a state before the second line has run.
    const QSignalBlocker a(optPlain), b(optReturn);
    optPlain->setChecked(s.optPlain);
    optReturn->setChecked(s.optReturn);
  }
  SetEditText(cboTaxHeading1, s.cboTaxHeading1);
  SetEditText(cboTaxHeading2, s.cboTaxHeading2);
  SetEditText(cboRate1, s.cboRate1);
  SetEditText(cboRate2, s.cboRate2);
  SetChecked(ckApply1stTax, s.ckApply1stTax);
  SetChecked(ckApply2ndTax, s.ckApply2ndTax);
  SetChecked(ckApplyGraduated, s.ckApplyGraduated);
  for (int i = 0; i < 2; ++i) SetText(txtGradulated[i], s.txtGradulated[i]);
  SetChecked(ckPhone, s.ckPhone);
  SetText(txtModemPort, s.txtModemPort);
  ShowModemDevice();
  {
    // The same applies to the four work-week buttons, which share fraWDOptions as parent.
    const QSignalBlocker a(optMF), b(optMS), c(optSF), d(optSS);
    optMF->setChecked(s.optMF);
    optMS->setChecked(s.optMS);
    optSF->setChecked(s.optSF);
    optSS->setChecked(s.optSS);
  }
  SetChecked(ckOnDay, s.ckOnDay);
  SetChecked(ckPopulateInvoices, s.ckPopulateInvoices);
  SetChecked(ckDelete, s.ckDelete);
  SetChecked(ckDeliveryCharge, s.ckDeliveryCharge);
  SetText(txtDeliveryCharge, s.txtDeliveryCharge);
  SetChecked(ckAlarms, s.ckAlarms);
  SetChecked(ckPrompts, s.ckPrompts);
  {
    const QSignalBlocker quiet(tabInfo);
    tabInfo->setCurrentIndex(s.tabInfo);
  }
  // The logo pictures and the adjusted size are redrawn last.
  showLogo();
}

// On each activation the window re-reads settings, recolours the sample labels, decides the
// address style again (moving focus to the zip in USA style) and opens on the Printing sub-tab.
void frmSetup::Form_Activate() {
  ShowSettings();
  ShowTextColorSample();
  SetAddressStyle(true);
  SSTab2->setCurrentIndex(0);
}

void frmSetup::Form_Deactivate() { FlexGrid::UnhookGrid(); }

// Watches the three amount boxes, which have this window installed as their event filter.
bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  // box is null for objects that are not line edits, so amount is false for them.
  const bool amount = box && (box == txtDeliveryCharge || box == txtGradulated[0] || box == txtGradulated[1]);
  if (amount && event->type() == QEvent::KeyPress) {
    // A printable key on the zero amount replaces it; Tab, arrows and Shift do not.
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // With the zero amount shown, typing 5 empties the box; the key is not consumed here and then
    // lands in the empty box, leaving 5.
    if (typed.size() == 1 && typed[0].isPrint() && box->text() == Zero()) box->clear();
  }
  // FocusOut reformats the delivery charge, and the event still passes on.
  if (box == txtDeliveryCharge && event->type() == QEvent::FocusOut) txtDeliveryCharge_LostFocus();
  // The filter never consumes an event itself; it always defers to Form::eventFilter.
  return Form::eventFilter(watched, event);
}

// ---- Tabs, business data, address style ----

void frmSetup::Image1_Click(int index) {
  // From the Logo tab (3) the button goes to Business Info (0), and from 1 it goes to 2.
  if (index == 0) tabInfo->setCurrentIndex(tabInfo->currentIndex() == 3 ? 0 : tabInfo->currentIndex() + 1);
  if (index == 1) SSTab2->setCurrentIndex(SSTab2->currentIndex() == 5 ? 0 : SSTab2->currentIndex() + 1);
}

// Applies one style to the business fields and stores its caption in s.cmdAddress, which the State
// key filter and later toggles read.
void frmSetup::applyAddressStyle(bool usa, bool moveFocus) {
  SetupSettings& s = LiveSettings();
  if (usa) {
    lblPostal->show();
    s.cmdAddress = kUsaStyle;
    lblAddress[3]->setText(QStringLiteral("City"));
    lblAddress[4]->setText(QStringLiteral("State"));
    lblAddress[5]->show();
    // This setText is not blocked, so the zip box's handler copies BusinessZip into
    // LiveSettings().txtBusiness[5]. International style likewise empties that slot and leaves
    // BusinessZip untouched here.
    txtBusiness[5]->setText(s.BusinessZip);
    txtBusiness[5]->show();
    // Focus moves only when asked and only in USA style, so Form_Load can call this without taking
    // focus.
    if (moveFocus) txtBusiness[5]->setFocus();
    // 390 twips is 26 pixels for the two-letter state, and 3150 twips is 210 pixels for the city.
    txtBusiness[4]->setFixedWidth(Px(390));
    txtBusiness[3]->setFixedWidth(Px(3150));
  } else {
    s.cmdAddress = kInternationalStyle;
    lblPostal->hide();
    lblAddress[3]->setText(QStringLiteral("Address 3"));
    lblAddress[4]->setText(QStringLiteral("Address 4"));
    lblAddress[5]->hide();
    txtBusiness[5]->setText(QString());
    txtBusiness[5]->hide();
    // International style widens both rows to 5385 twips (359 pixels), since they become Address 3
    // and Address 4.
    txtBusiness[4]->setFixedWidth(Px(5385));
    txtBusiness[3]->setFixedWidth(Px(5385));
  }
  cmdAddress->setText(s.cmdAddress);
}

// Toggles: USA style goes to international, and any other stored caption goes to USA.
void frmSetup::cmdAddress_Click() { applyAddressStyle(LiveSettings().cmdAddress != kUsaStyle, true); }

// Picks a style from the stored name and zip. The rules run in order, and a later match overrides
// an earlier one.
void frmSetup::SetAddressStyle(bool moveFocus) {
  const SetupSettings& s = LiveSettings();
  const QString& name = s.BusinessName;
  const QString& zip = s.BusinessZip;
  std::optional<bool> usa;
  if (name.isEmpty() && zip.isEmpty()) usa = true;
  if (VerifyDataRoutines::IsNumeric(zip)) usa = true;
  if (!name.isEmpty() && zip.isEmpty()) usa = false;
  // A name with no zip gives international even if the numeric test matched earlier; a name with
  // any zip gives USA.
  if (!name.isEmpty() && !zip.isEmpty()) usa = true;
  // No rule decides: the toggle switches from the style the window last had.
  applyAddressStyle(usa ? *usa : s.cmdAddress != kUsaStyle, moveFocus);
}

// Asks first. After a Yes each box is emptied through setText, so its handler also empties the
// matching settings slot.
void frmSetup::Image4_Click() {
  if (AskBeforeDeleting(QStringLiteral("Do you want to reset (clear)all Business Data?"), MsgButtons::YesNo,
                        QStringLiteral("Reset Business Data")) != MsgAnswer::Yes)
    return;
  for (QLineEdit* box : txtBusiness) box->setText(QString());
  txtBusiness[0]->setFocus();
}

void frmSetup::Image5_Click() { LoadBusinessData(); }

// The list offers 1 to 5, the same range cmdQuit_Click accepts; the edit text is set later from
// settings.
void frmSetup::FillCopiesList() {
  const QSignalBlocker quiet(cboCopies);
  cboCopies->clear();
  cboCopies->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5")});
}

// Explains the refused value, then opens the page holding the box and focuses it. A subTab below 0
// leaves the sub-tab unchanged.
void frmSetup::refuse(const QString& text, const QString& title, QWidget* box, int tab, int subTab) {
  MsgBox(text, MsgButtons::Ok, title);
  tabInfo->setCurrentIndex(tab);
  if (subTab >= 0) SSTab2->setCurrentIndex(subTab);
  box->setFocus();
}

// Passes a successful save through. On failure it names the file, says whether the file was left
// alone because it could not be read at load time, and returns false so the caller stops.
bool frmSetup::saveStep(bool ok, const QString& file) {
  if (ok) return true;
  if (NotReadWhenLoaded(file))
    MsgBox(file + QStringLiteral(" could not be read when it was loaded, so it is not saved over: the settings it "
                                 "holds would be lost. Your settings are kept in this window; close the program and "
                                 "start it again once the data folder can be read."),
           MsgButtons::Ok, QStringLiteral("Settings Not Saved"), MsgIcon::Critical);
  else
    MsgBox(file + QStringLiteral(" could not be saved. Your settings are kept in this window; check the data "
                                 "folder and save again."),
           MsgButtons::Ok, QStringLiteral("Settings Not Saved"), MsgIcon::Critical);
  return false;
}

// All checks run before anything is written, and the first failing check or save ends the method
// with the window still open.
void frmSetup::cmdQuit_Click() {
  SetupSettings& s = LiveSettings();
  // Name and telephone are read from the boxes at indexes 0 and 6.
  if (txtBusiness[0]->text().isEmpty() || txtBusiness[6]->text().isEmpty()) {
    MsgBox(QStringLiteral("Name and Telephone are Required"), MsgButtons::Ok, QStringLiteral("Missing Name or Telphone"));
    return;
  }
  bool ok = false;
  // " 3 " trims to 3 and passes; "0", "6" and "2.5" are refused and the Printing sub-tab is shown.
  const int copies = cboCopies->currentText().trimmed().toInt(&ok);
  if (!ok || copies < 1 || copies > 5) {
    refuse(QStringLiteral("Print Copies must be a number from 1 to 5"), QStringLiteral("Print Copies"), cboCopies, 2, 0);
    return;
  }
  // Both rates must pass RateValue; the first failure focuses that box on the Taxation sub-tab.
  for (QComboBox* rate : {cboRate1, cboRate2}) {
    if (!RateValue(rate->currentText())) {
      refuse(QStringLiteral("The Tax Rate must be a number from 0 to 100"), QStringLiteral("Tax Rate"), rate, 2, 1);
      return;
    }
  }
  // A graduated-tax text that is no amount is stored as the zero amount.
  for (int i = 0; i < 2; ++i) {
    // Normalises the settings directly; ShowSettings at the end puts the result back in the boxes.
    const auto amount = Money::Parse(s.txtGradulated[i]);
    s.txtGradulated[i] = amount ? amount->toCurrencyText() : Zero();
  }

  // Files are written in this fixed order and a failing one stops the rest, so earlier files can
  // be saved while later ones are not.
  CommitAllControls();
  if (!saveStep(SaveBusinessData(), QStringLiteral("MyBusinessData.txt"))) return;
  if (!saveStep(SaveAppSettings(), QStringLiteral("DeliverySettings.txt"))) return;
  if (!saveStep(M::SaveSettings(), QStringLiteral("Settings.txt"))) return;
  if (!saveStep(SaveLogoSettings(), QStringLiteral("LogoSettings.txt"))) return;
  if (!saveStep(SavePhoneSettings(), QStringLiteral("Phone.txt"))) return;
  if (!saveStep(SaveWorkDay(), QStringLiteral("WorkDays.txt"))) return;
  if (!saveStep(SaveTaxSettings(), QStringLiteral("TaxSettings.txt"))) return;
  if (!saveStep(SavePrintColors(), QStringLiteral("PrintColors.txt"))) return;
  if (!saveStep(SavePrompts(), QStringLiteral("Prompts.txt"))) return;
  // Settings are shown again before leaving, so the normalised values are in the controls when the
  // window next opens.
  ShowSettings();
  MainMenu::ReturnFrom(*this);
}

// ---- Taxes, caller ID, work week, deliveries ----

void frmSetup::FillTaxLists() {
  // Rates come in point and comma forms, both accepted by RateValue; the second heading list adds
  // "Tax Surcharge".
  const QStringList rates = {"4.0", "5.0", "6.0", "7.0", "5,0", "6,0", "7,0"};
  const QStringList headings = {"Sales Tax", "County Tax", "Tax", "Taxes", "VAT Tax", "Provincial Tax", "GST"};
  const std::pair<QComboBox*, QStringList> lists[] = {{cboRate1, rates},
                                                      {cboRate2, rates},
                                                      {cboTaxHeading1, headings},
                                                      {cboTaxHeading2, headings + QStringList{"Tax Surcharge"}}};
  for (const auto& [box, items] : lists) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    // Signals are blocked here, so the first entries are copied to the settings by hand just
    // below.
    box->setCurrentIndex(0);
  }
  SetupSettings& s = LiveSettings();
  s.cboRate1 = cboRate1->currentText();
  s.cboRate2 = cboRate2->currentText();
  s.cboTaxHeading1 = cboTaxHeading1->currentText();
  s.cboTaxHeading2 = cboTaxHeading2->currentText();
  // LoadTaxSettings runs with these first entries already stored.
  LoadTaxSettings();
}

// Each work-week button passes its own code to SelectWorkWeek.
void frmSetup::optMF_Click() { SelectWorkWeek(5); }
void frmSetup::optMS_Click() { SelectWorkWeek(61); }
void frmSetup::optSF_Click() { SelectWorkWeek(62); }
void frmSetup::optSS_Click() { SelectWorkWeek(7); }

// Mirrors the box into M::CallerIdOn; this method does not store it in SetupSettings.
void frmSetup::ckCallerID_Click() { M::CallerIdOn = ckCallerID->isChecked(); }

void frmSetup::cmdGraduatedTax_Click(int index) {
  switch (index) {
    case 0:
      fraGraduated->show();
      txtGradulated[0]->setFocus();
      break;
    case 1:
      for (QLineEdit* box : txtGradulated) {
        // A box passes only if IsNumeric accepts its text and Money::Parse gives an amount. The
        // first failing box beeps, is reset to zero and keeps focus, and the frame stays open.
        const auto amount = VerifyDataRoutines::IsNumeric(box->text()) ? Money::Parse(box->text()) : std::nullopt;
        if (!amount) {
          Beep();
          box->setText(Zero());
          box->setFocus();
          return;
        }
        // Accepted amounts are rewritten in currency form, which fires textChanged so the settings
        // follow.
        box->setText(amount->toCurrencyText());
      }
      // A zero primary limit also unticks Apply Graduated Tax Scheme, which stores 0 through its
      // handler.
      if (txtGradulated[0]->text() == Zero()) ckApplyGraduated->setChecked(false);
      fraGraduated->hide();
      break;
    case 2:
      // Clear/Redo sets both boxes back to zero and leaves the frame open.
      for (QLineEdit* box : txtGradulated) box->setText(Zero());
      txtGradulated[0]->setFocus();
      break;
    default:
      break;
  }
}

// Runs on FocusOut from eventFilter. Text that parses is rewritten in currency form; anything
// else, empty included, becomes the zero amount.
void frmSetup::txtDeliveryCharge_LostFocus() {
  const auto amount = Money::Parse(txtDeliveryCharge->text());
  txtDeliveryCharge->setText(amount ? amount->toCurrencyText() : Zero());
}

// ---- Colours, font and logo ----

void frmSetup::showColor(ClickablePicture* swatch, quint32 bgr) {
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, FromBgr(bgr));
  swatch->setPalette(p);
}

void frmSetup::ShowTextColorSample() {
  const SetupSettings& s = LiveSettings();
  // Does nothing unless ckColor is 1; otherwise the labels are not recoloured.
  if (s.ckColor != 1) return;
  for (QLabel* label : {Label2[1], Label2[3]}) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, FromBgr(s.txtData));
    label->setPalette(p);
  }
}

void frmSetup::cmdChange_Click(int index) {
  SetupSettings& s = LiveSettings();
  if (index == 0 || index == 1) {
    // value refers into the settings, so the new colour is stored as soon as it is assigned.
    quint32& value = index == 0 ? s.txtBorders : s.txtData;
    const auto color = Messages().colorDialog(FromBgr(value));
    if (!color || !color->isValid()) return;  // cancelled: nothing changes
    value = ToBgr(*color);
    showColor(index == 0 ? txtBorders : txtData, value);
  } else if (index == 2) {
    // The font dialog starts at the stored family, and only the family is kept, never size or
    // style.
    const auto font = Messages().fontDialog(QFont(s.lblFont));
    if (!font) return;
    s.lblFont = font->family();
    lblFont->setText(s.lblFont);
  } else {
    // Unknown indexes leave before the sample refresh.
    return;
  }
  ShowTextColorSample();
}

// A null image clears its label. Image3's size follows the stored print size in twips, at least 1
// pixel, so 1440 twips show as 96 pixels.
void frmSetup::showLogo() {
  const SetupSettings& s = LiveSettings();
  Image2->setPixmap(s.Image2.isNull() ? QPixmap() : QPixmap::fromImage(s.Image2));
  Image3->setPixmap(s.Image3.isNull() ? QPixmap() : QPixmap::fromImage(s.Image3));
  Image3->setFixedSize(std::max(1, Px(s.Image3Width)), std::max(1, Px(s.Image3Height)));
}

// Cases that change the picture or its size end in showLogo; Print Sample and early exits return
// without it.
void frmSetup::cmdLogo_Click(int index) {
  SetupSettings& s = LiveSettings();
  switch (index) {
    case 0: {  // Find
      const auto file = Messages().openFileDialog(
          QStringLiteral("Find Logo"),
          QStringLiteral("Pictures (*.bmp *.BMP *.ico *.ICO *.cur *.CUR *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.gif "
                         "*.GIF);;All (*)"),
          AppFolder::Path());
      // A cancelled dialog or an empty name leaves everything as it was.
      if (!file || file->isEmpty()) return;
      if (!StorablePath(*file)) {
        MsgBox(QStringLiteral("This picture's file name cannot be stored. Copy it into the data folder under a plain "
                              "name."),
               MsgButtons::Ok, QStringLiteral("Find Logo"));
        return;
      }
      const QImage picture(*file);
      if (picture.isNull()) {
        MsgBox(QStringLiteral("This file cannot be shown as a picture"), MsgButtons::Ok, QStringLiteral("Find Logo"));
        return;
      }
      // The original and the adjusted picture both start as this image. The file is only
      // remembered here, and nothing is written until Store.
      s.Image2 = picture;
      s.Image3 = picture;
      chosenLogo_ = *file;
      cmdLogo[1]->setEnabled(true);
      break;
    }
    case 1: {  // Store
      // Store without a found picture does nothing.
      if (chosenLogo_.isEmpty()) return;
      QString failed;
      // On failure SaveLogoFile names the file that failed, and saveStep reports it.
      if (!SaveLogoFile(chosenLogo_, &failed)) {
        saveStep(false, failed);
        return;
      }
      MsgBox(QStringLiteral("Your Logo has been Stored"));
      // Store is disabled again after success, until another picture is found.
      cmdLogo[1]->setEnabled(false);
      break;
    }
    case 2: {  // Clear
      if (AskBeforeDeleting(QStringLiteral("This will Delete your Company Logo"), MsgButtons::YesNo,
                            QStringLiteral("Delete Logo")) != MsgAnswer::Yes)
        return;
      // A logo whose file stays would be in use again at the next start:
      // it stays shown, and the operator is told.
      if (!BasicDiskRoutines::DeleteFileAndBackup(QStringLiteral("/CompanyLogo.txt"))) {
        MsgBox(QStringLiteral("CompanyLogo.txt could not be deleted, so your Logo stays stored; check the data folder "
                              "and clear it again."),
               MsgButtons::Ok, QStringLiteral("Delete Logo"), MsgIcon::Critical);
        return;
      }
      // The settings are cleared only after the file is gone.
      s.Image2 = QImage();
      s.Image3 = QImage();
      s.LogoPath.clear();
      // The empty frame gets 1440 twips, which is 96 pixels.
      Image2->setFixedSize(Px(1440), Px(1440));
      // Nothing is left to store until another picture is found.
      chosenLogo_.clear();
      cmdLogo[1]->setEnabled(false);
      break;
    }
    case 3:
      // Case 3 copies height to width and case 4 width to height; only the sizes change, and
      // showLogo redraws.
      s.Image3Width = s.Image3Height;
      break;
    case 4:
      s.Image3Height = s.Image3Width;
      break;
    case 5: {  // Print Sample
      // Prepared after the printer dialog, on the job's own printer.
      PrinterRoutines::RunPrintJob(QStringLiteral("Logo Sample"), true, [this, &s](PrintCanvas& canvas) {
        PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), s.PrintInColor ? 1 : 0);
        OMPrint::PrintLogo(720);
        PrintLogoSampleFrame(canvas, 1);
      });
      // Print Sample returns straight after the job, so the display is not redrawn.
      return;
    }
    case 6:
      // Restore sets both sizes to 1440 twips, which is 96 pixels on screen.
      s.Image3Width = 1440;
      s.Image3Height = 1440;
      break;
    default:
      return;
  }
  showLogo();
}

// One step of the logo's print size; the adjusted logo is drawn again from the picture on disk.
void frmSetup::stepLogo(float& size, float (*step)(float)) {
  // step maps the current size to the next one. size refers into LiveSettings, so the new value is
  // stored at once.
  size = step(size);
  LiveSettings().Image3 = LiveSettings().Image2;
  showLogo();
}

// Width buttons use Narrower and Wider; of the height buttons, UpClick uses Lower and DownClick
// uses Taller.
void frmSetup::UpDown3_DownClick() { stepLogo(LiveSettings().Image3Width, LogoSize::Narrower); }
void frmSetup::UpDown3_UpClick() { stepLogo(LiveSettings().Image3Width, LogoSize::Wider); }
void frmSetup::UpDown2_UpClick() { stepLogo(LiveSettings().Image3Height, LogoSize::Lower); }
void frmSetup::UpDown2_DownClick() { stepLogo(LiveSettings().Image3Height, LogoSize::Taller); }

// Draws five frames in twips with a pen of width 2, then sets the width back to 1 so later drawing
// on the canvas is unaffected.
void frmSetup::PrintLogoSampleFrame(PrintCanvas& canvas, qint16 page) {
  const bool color = LiveSettings().PrintInColor;
  canvas.DrawWidth = 2;
  // From page 3 on the colour is 0; before that it depends on PrintInColor.
  canvas.ForeColor = page >= 3 ? 0 : (color ? 0xFF0000u : 0u);  // light blue
  canvas.Box(1080, 2160, 5400, 3600);
  canvas.Box(5760, 2160, 10800, 3600);
  canvas.Box(1080, 3960, 10800, 11520);
  canvas.ForeColor = canvas.Page() >= 3 ? 0 : (color ? 0x800000u : 0u);  // dark blue
  canvas.Box(8640, 720, 10800, 1800);
  canvas.Box(1080, 11880, 10800, 13680);
  canvas.DrawWidth = 1;
}

void frmSetup::ShowModemDevice() {
  // The serial device that the COM number stands for on this machine.
  const QString device = Serial::DeviceForCom(txtModemPort->text().trimmed().toInt());
  // Empty or non-numeric text gives 0 to DeviceForCom, and an empty result is shown as "no such
  // port".
  lblModemDevice->setText(device.isEmpty() ? QStringLiteral("no such port") : device);
}
