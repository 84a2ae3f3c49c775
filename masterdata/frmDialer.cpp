/*
 * Dials a customer's number through a modem on the configured serial port and lets the operator
 * take the call on the telephone behind it, with ten speed-dial buttons kept in the speed-dial
 * file. CallParty sets the name and number and runs a local event loop until the window is
 * destroyed. Dial checks the number, opens the line when needed and starts a DialExchange, whose
 * finished signal comes back to dialFinished to set the status and show either the talk button or
 * Dial again. Hanging up cancels the exchange, sends the modem a hang-up, closes the line and
 * unloads the window. numbersUnread_ keeps slots that were not read from the file from ever being
 * written over it.
 */
#include "masterdata/frmDialer.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/modem/ModemLine.h"
#include "core/settings/SetupSettings.h"
#include "platform/MessageService.h"
#include "platform/SerialPort.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every button is auto-default, so whichever button holds the focus answers Return; keyPressEvent
// relies on this to leave Return to that button.
QPushButton* Button(const QString& caption, const QString& tip, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  if (!tip.isEmpty()) b->setToolTip(tip);
  b->setAutoDefault(true);  // a focused button answers Return
  return b;
}

}  // namespace

frmDialer::frmDialer() : Form(QStringLiteral("frmDialer"), QStringLiteral("OmbrelDispatcher")) {
  // The exchange runs asynchronously and reports its outcome only through this signal, so every
  // dial ends in dialFinished.
  connect(&exchange_, &DialExchange::finished, this,
          [this](DialExchange::Outcome outcome, const QString& code) { dialFinished(outcome, code); });
  connect(&exchange_, &DialExchange::dialSent, this, [this](const QString& number) {
    // Clears a no-modem flag left by an earlier failure, so the next dial starts directly instead
    // of asking the port first.
    ModemLine::SetNoModemFound(false);  // something answered as a modem does
    lblStatus->setText(QStringLiteral("Dialing..... ") + number);
  });
}

void frmDialer::CallParty(const QString& name, const QString& number) {
  // Works on the one dialer window the form registry returns, so the name and number are in place
  // before it is shown.
  frmDialer& dialer = Forms::Get<frmDialer>();
  dialer.lblName->setText(name);
  dialer.lblNumber->setText(number);
  // The loop runs only while the window still exists and is shown, because only its destruction
  // ends the loop; otherwise exec would wait with nothing to quit it.
  QPointer<frmDialer> window(&dialer);
  dialer.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&dialer, &QObject::destroyed, &loop, &QEventLoop::quit);
  Forms::ShowForm(dialer);
  // Until the dialer is unloaded (hang-up, or the program's exit).
  if (window && window->isVisible()) loop.exec();
}

void frmDialer::Form_Load() {
  setWindowTitle(QStringLiteral("Call ..............."));
  auto* layout = new QGridLayout(this);

  lblName = new QLabel(this);
  lblName->setToolTip(QStringLiteral("Customer that you are Calling"));
  QFont big = lblName->font();
  big.setBold(true);
  // Name and number are drawn bold at 1.3 times the default size, so a 9-point font becomes 11.7
  // points.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  lblName->setFont(big);
  lblNumber = new QLabel(this);
  lblNumber->setFont(big);
  ckDial1 = new QCheckBox(QStringLiteral("Dial a Prefix  1-"), this);
  ckDial1->setToolTip(QStringLiteral("Click for Long Distance Calls"));
  ckDial1->setFocusPolicy(Qt::TabFocus);
  connect(ckDial1, &QCheckBox::clicked, this, [this] { ckDial1_Click(); });

  cmdNewDial = Button(QStringLiteral("&Dial"), QStringLiteral("Dial the number"), this);
  cmdNewDial->setDefault(true);
  connect(cmdNewDial, &QPushButton::clicked, this, [this] { cmdNewDial_Click(); });
  lblStatus = new QLabel(this);
  lblStatus->setToolTip(QStringLiteral("Dailing Status"));
  cmdCancel = Button(QStringLiteral("Pick up the receiver then &Click to Talk"), QStringLiteral("Make connection"), this);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  cmdHangup = Button(QStringLiteral("D&isconnect/Cancel"), QStringLiteral("Return to previous Screen"), this);
  connect(cmdHangup, &QPushButton::clicked, this, [this] { cmdHangup_Click(); });

  int row = 0;
  layout->addWidget(lblName, row++, 0, 1, 2);
  layout->addWidget(lblNumber, row, 0);
  layout->addWidget(ckDial1, row++, 1);
  layout->addWidget(cmdNewDial, row, 0);
  layout->addWidget(cmdCancel, row++, 1);
  layout->addWidget(lblStatus, row++, 0, 1, 2);

  auto* speed = new QGroupBox(QStringLiteral("Speed Dialing"), this);
  auto* speedLayout = new QGridLayout(speed);
  speedLayout->addWidget(new QLabel(QStringLiteral("Click to Select and Dial"), speed), 0, 0);
  speedLayout->addWidget(new QLabel(QStringLiteral("Click Empty Column to Add"), speed), 0, 1);
  for (int i = 0; i < 10; ++i) {
    cmdDialer[i] = Button(QString(), QString(), speed);
    cmdDialer[i]->setObjectName(QStringLiteral("cmdDialer_%1").arg(i));
    // Slots fill two columns of five below the hint labels in row 0: slot i sits in row 1 + i % 5
    // and column i / 5, so slot 7 is in row 3 of the second column.
    speedLayout->addWidget(cmdDialer[i], 1 + i % 5, i / 5);
    connect(cmdDialer[i], &QPushButton::clicked, this, [this, i] { cmdDialer_Click(i); });
  }
  layout->addWidget(speed, row++, 0, 1, 2);

  cmdSpeedDialer[2] = Button(QStringLiteral("Delete Selected Speed Dial &No"), QStringLiteral("Delete Speed Dial"), this);
  // Delete stays disabled until a filled slot is chosen, because it acts on SelectedSlot.
  cmdSpeedDialer[2]->setEnabled(false);
  cmdSpeedDialer[3] = Button(QStringLiteral("&Restore Original Call Recipient"), QString(), this);
  layout->addWidget(cmdSpeedDialer[2], row, 0);
  layout->addWidget(cmdSpeedDialer[3], row++, 1);

  fraSpeedDial = new QGroupBox(QStringLiteral("Add Speed Dial Name and No."), this);
  auto* add = new QGridLayout(fraSpeedDial);
  add->addWidget(new QLabel(QStringLiteral("Enter a Speed Dial Name and Number"), fraSpeedDial), 0, 0, 1, 3);
  add->addWidget(new QLabel(QStringLiteral("Name"), fraSpeedDial), 1, 0);
  add->addWidget(new QLabel(QStringLiteral("Number"), fraSpeedDial), 2, 0);
  for (int i = 0; i < 2; ++i) {
    txtDialer[i] = new QLineEdit(fraSpeedDial);
    add->addWidget(txtDialer[i], 1 + i, 1, 1, 2);
  }
  add->addWidget(new QLabel(QStringLiteral("Click Save"), fraSpeedDial), 3, 0);
  cmdSpeedDialer[0] = Button(QStringLiteral("&Save"), QStringLiteral("Saves this Data to the selected Speed dial"), fraSpeedDial);
  cmdSpeedDialer[1] = Button(QStringLiteral("C&ancel"), QStringLiteral("Do not add to speed dial"), fraSpeedDial);
  cmdSpeedDialer[4] = Button(QStringLiteral("&Load Current Player"), QStringLiteral("Load Current Player to Above"), fraSpeedDial);
  add->addWidget(cmdSpeedDialer[0], 4, 0);
  add->addWidget(cmdSpeedDialer[1], 4, 1);
  add->addWidget(cmdSpeedDialer[4], 4, 2);
  fraSpeedDial->hide();
  layout->addWidget(fraSpeedDial, row++, 0, 1, 2);
  // The five indexes go to cmdSpeedDialer_Click: 0 Save, 1 Cancel, 2 Delete, 3 Restore, 4 Load
  // Current.
  for (int i = 0; i < 5; ++i)
    connect(cmdSpeedDialer[i], &QPushButton::clicked, this, [this, i] { cmdSpeedDialer_Click(i); });

  cmdHelp = Button(QStringLiteral("Show Help"), QStringLiteral("Show the Help Screen"), this);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  layout->addWidget(cmdHelp, row, 0);
  layout->addWidget(cmdHangup, row++, 1);

  fraHelp = new QGroupBox(QStringLiteral("Help!"), this);
  auto* help = new QVBoxLayout(fraHelp);
  const char* const lines[3] = {
      "Connect the modem to the telephone wall outlet, and your telephone to the modem's phone socket.",
      "Click Dial, pick up the receiver when the modem has dialled, then click to talk.",
      "Not every modem can dial; another device on the same port causes an error."};
  for (int i = 0; i < 3; ++i) {
    Label2[i] = new QLabel(QLatin1String(lines[i]), fraHelp);
    Label2[i]->setWordWrap(true);
    help->addWidget(Label2[i]);
  }
  Label2[3] = new QLabel(ModemLine::PortLabel(), fraHelp);
  help->addWidget(Label2[3]);
  fraHelp->hide();
  layout->addWidget(fraHelp, row++, 0, 1, 2);

  Text1 = new QLineEdit(ModemLine::StatusText(), this);
  Text1->setReadOnly(true);
  layout->addWidget(Text1, row++, 0, 1, 2);

  // The talk button is shown only after the modem reports the call answered.
  cmdCancel->hide();
  resize(460, 420);
}

void frmDialer::Form_Activate() {
  // Each activation starts from the ready state, reopens a closed line and rereads the speed-dial
  // file, so the buttons show what the file holds now.
  ResetDialer();
  if (!ModemLine::IsOpen() && !openLine()) showLineFailure();
  LoadSpeedNumbers();
}

// Cancels any exchange still running, whichever way the unload comes.
void frmDialer::Form_Unload() { exchange_.cancel(); }

// The set-up's port text, trimmed; " 3 " gives 3, while text that is not a number gives 0, since
// QString::toInt returns 0 on failure.
int frmDialer::portNumber() const { return LiveSettings().txtModemPort.trimmed().toInt(); }

bool frmDialer::openLine() { return ModemLine::Open(portNumber()); }

void frmDialer::showLineFailure() {
  // Dial is shown again so the operator can retry; each dial tries to open the line once more.
  lblStatus->setText(QStringLiteral("Modem not available on COM Port # ") + QString::number(portNumber()));
  cmdNewDial->show();
}

void frmDialer::ResetDialer() {
  cmdSpeedDialer[2]->setEnabled(false);
  cmdNewDial->show();
  cmdCancel->hide();
  lblStatus->setText(QStringLiteral("Ready to Dial......"));
  CancelDial = false;
}

void frmDialer::LoadSpeedNumbers() {
  const std::optional<SpeedNumbers::Slots> read = SpeedNumbers::Load();
  // Remembers whether this read failed; SaveSpeedNumbers checks it before writing anything.
  numbersUnread_ = !read;
  if (!read)
    ApplicationRoutines::TellCannotRead(QStringLiteral("SpeedNumbers.txt"),
                                        QStringLiteral("The speed-dial buttons are shown empty and nothing is saved over "
                                                       "the file until it can be read."),
                                        QStringLiteral("Speed Dial"));
  // An unread file fills the buttons from a default-made Slots value instead of the file.
  const SpeedNumbers::Slots entries = read.value_or(SpeedNumbers::Slots{});
  for (int i = 0; i < SpeedNumbers::kSlots; ++i) {
    SpeedDialName[i] = entries.name[i];
    SpeedDialNumber[i] = entries.number[i];
    cmdDialer[i]->setText(entries.name[i]);
  }
}

bool frmDialer::SaveSpeedNumbers() {
  // Slots that did not come from the file are never written; the file is read again instead.
  if (numbersUnread_) {
    // The buttons are read again: shown from the file when it can be read
    // now, so that the entry is saved with the others the next time.
    LoadSpeedNumbers();
    // Only a file that reads now gets this message: one still unreadable was already reported by
    // LoadSpeedNumbers, so the operator is told once. Either way false keeps the caller's entry
    // frame open.
    if (!numbersUnread_)
      MsgBox(QStringLiteral("The speed-dial numbers could not be saved."), MsgButtons::Ok, QStringLiteral("Speed Dial"));
    return false;
  }
  SpeedNumbers::Slots entries;
  for (int i = 0; i < SpeedNumbers::kSlots; ++i) {
    entries.name[i] = SpeedDialName[i];
    entries.number[i] = SpeedDialNumber[i];
  }
  // A successful write returns without a reload: the buttons already hold what was written.
  if (SpeedNumbers::Save(entries)) return true;
  MsgBox(QStringLiteral("The speed-dial numbers could not be saved."), MsgButtons::Ok, QStringLiteral("Speed Dial"));
  // The buttons show the file again, as it still is.
  LoadSpeedNumbers();
  return false;
}

void frmDialer::ckDial1_Click() {
  const QString number = lblNumber->text();
  // Checking puts "1-" before the number, so 555-0100 becomes 1-555-0100; unchecking strips a
  // leading "1-" only, so a number loaded from a slot after checking keeps its own text.
  if (ckDial1->isChecked()) {
    lblNumber->setText(QStringLiteral("1-") + number);
  } else if (number.startsWith(QLatin1String("1-"))) {
    lblNumber->setText(number.mid(2));
  }
}

void frmDialer::cmdDialer_Click(int index) {
  // The slot and the party on screen are remembered first, so Save and Delete act on this slot and
  // Restore can bring back the party shown before.
  SelectedSlot = static_cast<quint8>(index);
  SavedName = lblName->text();
  SavedNumber = lblNumber->text();
  cmdSpeedDialer[2]->setEnabled(false);
  // An empty caption means an empty slot: the add frame opens for it and nothing is loaded.
  if (cmdDialer[index]->text().isEmpty()) {
    fraSpeedDial->show();
    txtDialer[0]->setFocus();
    return;
  }
  // A filled slot only replaces the party on screen and enables Delete; dialling still waits for
  // Dial.
  lblName->setText(SpeedDialName[index]);
  lblNumber->setText(SpeedDialNumber[index]);
  cmdSpeedDialer[2]->setEnabled(true);
}

void frmDialer::cmdNewDial_Click() {
  const QString number = lblNumber->text();
  // The number is checked before the line is touched, so a number that cannot be dialled never
  // opens the port.
  if (!DialExchange::IsDiallable(number)) {
    MsgBox(QStringLiteral("This number cannot be dialled. Use only digits, blanks and - ( ) . + * # , W P T."),
           MsgButtons::Ok, QStringLiteral("Dial"));
    return;
  }
  // A line lost or never found is tried again at each dial.
  if (!ModemLine::IsOpen() && !openLine()) {
    showLineFailure();
    return;
  }
  // Dial is hidden while the exchange runs, so a second dial cannot start; dialFinished shows it
  // again for every outcome but Answered.
  cmdNewDial->hide();
  // Cleared so ModemReply never holds an earlier call's reply; dialFinished fills it from the
  // exchange.
  ModemReply.clear();
  // With no modem found at start, the port is asked first: a port where
  // nothing answers is said to have no modem at once, not after the minute a
  // dial may take.
  if (ModemLine::NoModemFound())
    exchange_.startAfterAsking(ModemLine::Line(), number, ModemLine::ProbeWait());
  else
    exchange_.start(ModemLine::Line(), number);
}

void frmDialer::dialFinished(DialExchange::Outcome outcome, const QString& code) {
  ModemReply = QString::fromLatin1(exchange_.reply());
  switch (outcome) {
    case DialExchange::Outcome::Answered:
      lblStatus->setText(QStringLiteral("Pickup Receiver - Then Click Hangup"));
      cmdCancel->show();
      cmdCancel->setFocus();
      break;
    case DialExchange::Outcome::NotPlaced:
      // The exchange's code is appended, so the operator sees why the call was not placed.
      lblStatus->setText(QStringLiteral("Call not placed: ") + code);
      cmdNewDial->show();
      break;
    case DialExchange::Outcome::NoAnswer:
      lblStatus->setText(QStringLiteral("No answer from the modem"));
      cmdNewDial->show();
      break;
    case DialExchange::Outcome::LineFailed:
    case DialExchange::Outcome::NoModem:
      // A failed line or a port with no modem is closed, so the next Dial opens it afresh through
      // openLine.
      ModemLine::Close();
      showLineFailure();
      break;
  }
}

void frmDialer::cmdCancel_Click() {
  // The talk button ends the window's part of the call: the dialer is reset, then hung up and
  // unloaded as Disconnect/Cancel does.
  CancelDial = true;
  CancelDialing();
}

void frmDialer::CancelDialing() {
  CancelDial = false;
  ResetDialer();
  cmdHangup_Click();
}

void frmDialer::cmdHangup_Click() {
  exchange_.cancel();
  // The hang-up command is written only when a line object exists; the unload that follows is what
  // lets CallParty return.
  if (SerialLine* line = ModemLine::Line()) line->write(QByteArrayLiteral("ATH\r"));  // errors ignored
  ModemLine::Close();
  Forms::Unload(*this);
}

void frmDialer::cmdSpeedDialer_Click(int index) {
  // Every case acts on the slot last chosen with cmdDialer_Click, or slot 0 when none has been
  // chosen.
  const int slot = SelectedSlot;
  switch (index) {
    case 4:
      // Load Current copies the party on screen into the entry boxes and then saves it as Save
      // does.
      txtDialer[0]->setText(lblName->text());
      txtDialer[1]->setText(lblNumber->text());
      [[fallthrough]];
    case 0: {
      const QString name = txtDialer[0]->text();
      cmdDialer[slot]->setText(name);
      SpeedDialName[slot] = name;
      // A slot saved with no name gets no number either, so an empty caption always stands for an
      // empty slot.
      SpeedDialNumber[slot] = name.isEmpty() ? QString() : txtDialer[1]->text();
      // An entry not written stays in its frame, to be saved again or cancelled.
      if (!SaveSpeedNumbers()) return;
      [[fallthrough]];
    }
    // Cancel, and a successful save falling through, empty the boxes and hide the frame.
    case 1:
      txtDialer[0]->clear();
      txtDialer[1]->clear();
      fraSpeedDial->hide();
      break;
    case 2:
      if (AskBeforeDeleting(QStringLiteral("This will delete SpeedDial entry  ") + cmdDialer[slot]->text() + u'\n' +
                                QStringLiteral("Are you Sure"),
                            MsgButtons::YesNo, QStringLiteral("Delete Speed Dial")) == MsgAnswer::No) {
        // Answering No only disables Delete; the slot keeps its entry.
        cmdSpeedDialer[2]->setEnabled(false);
        break;
      }
      SpeedDialName[slot].clear();
      SpeedDialNumber[slot].clear();
      // After a successful delete the buttons are refilled from the file, so the slot's caption
      // goes blank; a failed save reloads them inside SaveSpeedNumbers.
      if (SaveSpeedNumbers()) LoadSpeedNumbers();
      break;
    case 3:
      lblName->setText(SavedName);
      lblNumber->setText(SavedNumber);
      break;
    default:
      break;
  }
}

void frmDialer::cmdHelp_Click() {
  // The help frame toggles, and the caption names what the next click does.
  const bool show = fraHelp->isHidden();
  fraHelp->setVisible(show);
  cmdHelp->setText(show ? QStringLiteral("Hide Help") : QStringLiteral("Show Help"));
}

void frmDialer::keyPressEvent(QKeyEvent* event) {
  // Return anywhere dials, unless a button holds the focus (it answers itself).
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !qobject_cast<QPushButton*>(focusWidget()) && cmdNewDial->isVisible() && cmdNewDial->isEnabled()) {
    cmdNewDial->click();
    return;
  }
  // Every other key goes on to the base form.
  Form::keyPressEvent(event);
}
