/*
 * Tests the telephone dialer window against a fake serial port: dialling through the modem,
 * probing for a modem, the dial-one prefix, speed-dial slots kept in a text file, help and keys.
 * SetUp adds one fake port and points the modem setting at port 1. open() fills the party and
 * shows the window, which opens the line. Each dial sends "ATDT<number>;" and waits asynchronously
 * for the modem's reply. WaitUntil pumps the event loop until the exchange stops waiting. The fake
 * port answers each command from its replies map, keyed by the command without its carriage
 * return, and records every write.
 */
#include "tests/support/FakeSerial.h"
#include "core/files/FileFaults.h"
#include "tests/support/ProgramTest.h"

#include "core/modem/ModemLine.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/SpeedNumbers.h"
#include "masterdata/frmDialer.h"
#include "platform/Forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs queued events in 10 ms slices until done() holds. Returns false once ms milliseconds pass,
// so a hung exchange fails the assert instead of blocking the test.
bool WaitUntil(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class DialerTest : public ProgramTest {
 protected:
  void TearDown() override {
    // Switches faults off even when a test stops early on an assert, so none carries into the next
    // test.
    FileFaults::Off();
    ProgramTest::TearDown();
  }
  void SetUp() override {
    ProgramTest::SetUp();
    modem = &TestSerialPorts().add(QStringLiteral("/dev/ttyS0"));
    // Port number 1 is the first fake port, /dev/ttyS0. The probe test below shows /dev/ttyS1 as
    // port 2.
    LiveSettings().txtModemPort = QStringLiteral("1");
  }

  // The dialer shown for a party, its line opened by its activation.
  frmDialer& open(const QString& name = QStringLiteral("Acme Dairy"), const QString& number = QStringLiteral("555-0100")) {
    frmDialer& d = Forms::Get<frmDialer>();
    d.lblName->setText(name);
    d.lblNumber->setText(number);
    Forms::ShowForm(d);
    return d;
  }
  void dialAndWait(frmDialer& d) {
    d.cmdNewDial_Click();
    WaitUntil([&] { return !d.exchange().waiting(); });
  }

  FakePort* modem = nullptr;
};

TEST_F(DialerTest, TheModemsOkHandsTheCallToTheTelephone) {
  struct Case {
    const char* number;
    bool prefix;
    QList<FakePort::Chunk> reply;
    QByteArray command;
  };
  const Case cases[] = {
      {"555-0100", false, {{"\r\nOK\r\n", 0}}, "ATDT555-0100;\r"},
      {"555-0100", true, {{"\r\nOK\r\n", 0}}, "ATDT1-555-0100;\r"},
      {"(555) 010-0100", false, {{"ATDT(555) 010-0100;\r\r\nO", 0}, {"K\r\n", 20}}, "ATDT(555) 010-0100;\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    modem->written.clear();
    modem->replies.clear();
    // Replies are looked up by the command without its trailing carriage return.
    modem->replies.insert(QByteArray(c.command).chopped(1), c.reply);
    frmDialer& d = open(QStringLiteral("Acme Dairy"), QLatin1String(c.number));
    if (c.prefix) {
      d.ckDial1->setChecked(true);
      // Ticking the box adds the "1-" prefix, so the command becomes ATDT1-555-0100.
      d.ckDial1_Click();
    }
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Ready to Dial......"));
    d.cmdNewDial_Click();
    EXPECT_TRUE(d.cmdNewDial->isHidden());
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Dialing..... ") + d.lblNumber->text());
    ASSERT_TRUE(WaitUntil([&] { return !d.exchange().waiting(); }));
    EXPECT_EQ(modem->written, QList<QByteArray>{c.command});
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Pickup Receiver - Then Click Hangup"));
    EXPECT_TRUE(d.cmdCancel->isVisible());
    EXPECT_EQ(d.focusWidget(), d.cmdCancel);
    EXPECT_TRUE(d.cmdNewDial->isHidden());
    // Talk: the modem lets go of the line and the call stays on the telephone.
    d.cmdCancel->click();
    EXPECT_EQ(modem->written.last(), QByteArray("ATH\r"));
    EXPECT_FALSE(modem->open);
    EXPECT_FALSE(Forms::IsLoaded<frmDialer>());
    // The unload completes only after deferred deletes run. After that the line can be opened
    // again.
    ProcessDeletes();
    ASSERT_TRUE(ModemLine::Open(1));  // the next activation finds it open, as after the probe
  }
}

TEST_F(DialerTest, AnyOtherFinalResultCodeSaysTheCallWasNotPlaced) {
  for (const char* code : {"BUSY", "NO DIALTONE", "NO DIAL TONE", "ERROR", "NO CARRIER", "NO ANSWER", "CONNECT 2400"}) {
    SCOPED_TRACE(code);
    modem->replies.insert("ATDT555-0100;", {{QByteArray("\r\n") + code + "\r\n", 0}});
    frmDialer& d = open();
    dialAndWait(d);
    // Any final code other than OK is shown after "Call not placed: " and brings the Dial button
    // back.
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Call not placed: ") + QLatin1String(code));
    EXPECT_TRUE(d.cmdNewDial->isVisible());
    EXPECT_TRUE(d.cmdCancel->isHidden());
  }
}

TEST_F(DialerTest, ASilentModemIsHungUpAfterTheWait) {
  frmDialer& d = open();
  // A shortened wait, so the test sees the no-answer path quickly. The modem is hung up with ATH
  // once the wait ends.
  d.exchange().setTimeout(30);
  dialAndWait(d);
  EXPECT_EQ(modem->written, (QList<QByteArray>{"ATDT555-0100;\r", "ATH\r"}));
  EXPECT_EQ(d.lblStatus->text(), QStringLiteral("No answer from the modem"));
  EXPECT_TRUE(d.cmdNewDial->isVisible());
}

TEST_F(DialerTest, ANumberThatCouldCommandTheModemIsNeverSent) {
  // A semicolon, a carriage return and a letter such as "x" are all refused, and so is an empty
  // number. Nothing reaches the port, and Dial stays available.
  for (const char* number : {"555-0100;ATH", "555\r0100", "+1 (555) 0100 x12", ""}) {
    SCOPED_TRACE(number);
    frmDialer& d = open(QStringLiteral("Acme"), QLatin1String(number));
    messages.expect(MsgAnswer::Ok);
    d.cmdNewDial_Click();
    ASSERT_FALSE(messages.prompts.empty());
    EXPECT_EQ(messages.prompts.back().text,
              QStringLiteral("This number cannot be dialled. Use only digits, blanks and - ( ) . + * # , W P T."));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Dial"));
    EXPECT_TRUE(modem->written.isEmpty());
    EXPECT_TRUE(d.cmdNewDial->isVisible());
  }
  // Commas, star, hash and the letters W, P and T in either case are allowed.
  EXPECT_TRUE(DialExchange::IsDiallable(QStringLiteral("1-555-0100,,*70#wPt")));
}

TEST_F(DialerTest, DisconnectWhileWaitingHangsUpAndUnloads) {
  frmDialer& d = open();
  d.cmdNewDial_Click();
  ASSERT_TRUE(d.exchange().waiting());
  // Hanging up while the exchange still waits sends ATH, closes the line and unloads the window.
  d.cmdHangup->click();
  EXPECT_EQ(modem->written, (QList<QByteArray>{"ATDT555-0100;\r", "ATH\r"}));
  EXPECT_FALSE(modem->open);
  EXPECT_FALSE(ModemLine::IsOpen());
  EXPECT_FALSE(Forms::IsLoaded<frmDialer>());
}

TEST_F(DialerTest, AMissingModemLeavesTheWindowUsableAndDialTriesAgain) {
  modem->opens = false;
  frmDialer& d = open();
  // The failed open is shown as soon as the window loads. Pressing Dial tries the open again and
  // shows the same text.
  EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Modem not available on COM Port # 1"));
  d.cmdNewDial_Click();
  EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Modem not available on COM Port # 1"));
  EXPECT_TRUE(d.cmdNewDial->isVisible());
  modem->opens = true;  // plugged in now
  modem->replies.insert("ATDT555-0100;", {{"\r\nOK\r\n", 0}});
  dialAndWait(d);
  EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Pickup Receiver - Then Click Hangup"));
  // A line that fails while dialling says so too.
  modem->writable = false;
  d.ResetDialer();
  dialAndWait(d);
  EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Modem not available on COM Port # 1"));
  EXPECT_TRUE(d.cmdNewDial->isVisible());
}

TEST_F(DialerTest, WithNoModemFoundAtStartAPortThatDoesNotAnswerIsNotDialled) {
  struct Case {
    const char* what;
    QList<FakePort::Chunk> answer;  // to "AT" when the dialer asks
    QList<QByteArray> written;
    QString status;
  };
  const Case cases[] = {
      {"nothing on the port", {}, {"AT\r"}, QStringLiteral("Modem not available on COM Port # 1")},
      {"a device that is no modem", {{"\r\nERROR\r\n", 0}}, {"AT\r"},
       QStringLiteral("Modem not available on COM Port # 1")},
      {"a modem plugged in since", {{"\r\nOK\r\n", 0}}, {"AT\r", "ATDT555-0100;\r"},
       QStringLiteral("Pickup Receiver - Then Click Hangup")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The start-up probe: nothing answers on the machine's one port.
    modem->replies.clear();
    // A short probe wait, so the probe gives up quickly when nothing answers.
    ModemLine::SetProbeWait(50);
    OmbrelDeliveryMasterModule::DetectModemPort();
    ASSERT_EQ(ModemLine::StatusText(), QStringLiteral("Modem Not Detected Or In Use."));
    modem->written.clear();
    // With no modem found at start, the dialer first sends "AT". It dials only when the answer is
    // OK.
    modem->replies.insert("AT", c.answer);
    modem->replies.insert("ATDT555-0100;", {{"\r\nOK\r\n", 0}});
    frmDialer& d = open();
    ASSERT_TRUE(ModemLine::IsOpen());  // the port itself opens
    d.cmdNewDial_Click();
    EXPECT_TRUE(d.cmdNewDial->isHidden());
    EXPECT_FALSE(d.lblStatus->text().startsWith(QStringLiteral("Dialing")));
    // Told within the probe's short wait, not the minute a dial may take.
    ASSERT_TRUE(WaitUntil([&] { return !d.exchange().waiting(); }, 2000));
    EXPECT_EQ(modem->written, c.written);
    EXPECT_EQ(d.lblStatus->text(), c.status);
    // Dial returns exactly when only "AT" was written, that is, when no dial was sent.
    EXPECT_EQ(d.cmdNewDial->isVisible(), c.written.size() == 1);
    // Restores the probe wait and unloads the window, so the next case starts fresh.
    ModemLine::SetProbeWait(300);
    d.cmdHangup_Click();
    ProcessDeletes();
  }
}

TEST_F(DialerTest, ThePrefixIsAddedAndRemovedOnlyAsTyped) {
  frmDialer& d = open();
  d.ckDial1->click();
  EXPECT_EQ(d.lblNumber->text(), QStringLiteral("1-555-0100"));
  d.ckDial1->click();
  EXPECT_EQ(d.lblNumber->text(), QStringLiteral("555-0100"));
  d.lblNumber->setText(QStringLiteral("555-0101"));
  d.ckDial1->setChecked(true);
  // Unticking removes "1-" only when the number starts with it. A number typed without it is left
  // alone.
  d.ckDial1->click();  // unticked with no prefix: nothing changes
  EXPECT_EQ(d.lblNumber->text(), QStringLiteral("555-0101"));
}

TEST_F(DialerTest, ProbeTextsShowWhenTheDialerLoads) {
  // A second port that answers OK makes the probe pick port 2 and keep that line open.
  TestSerialPorts().add(QStringLiteral("/dev/ttyS1")).replies.insert("AT", {{"\r\nOK\r\n", 0}});
  ModemLine::SetProbeWait(50);
  OmbrelDeliveryMasterModule::DetectModemPort();
  ModemLine::SetProbeWait(300);
  frmDialer& d = open();
  EXPECT_EQ(d.Text1->text(), QStringLiteral("Your Modem Comm Port Is 2."));
  EXPECT_EQ(d.Label2[3]->text(), QStringLiteral("COM Port # 2"));
  EXPECT_EQ(ModemLine::Line()->device(), QStringLiteral("/dev/ttyS1"));  // the probe's open line is used
}

TEST_F(DialerTest, CallPartyRunsModalUntilTheDialerIsUnloaded) {
  modem->replies.insert("ATDT555-0100;", {{"\r\nOK\r\n", 0}});
  bool pickedUp = false;
  // CallParty runs a modal loop. A zero-delay timer lets the test act on the window from inside
  // that loop.
  QTimer::singleShot(0, [&] {
    frmDialer& d = Forms::Get<frmDialer>();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lblName->text(), QStringLiteral("Acme Dairy"));
    d.cmdNewDial->click();
    WaitUntil([&] { return d.cmdCancel->isVisible(); });
    pickedUp = d.cmdCancel->isVisible();
    d.cmdCancel->click();
  });
  // Returns only after the window is unloaded by the Cancel click queued above.
  frmDialer::CallParty(QStringLiteral("Acme Dairy"), QStringLiteral("555-0100"));
  EXPECT_TRUE(pickedUp);
  EXPECT_FALSE(Forms::IsLoaded<frmDialer>());
  EXPECT_EQ(modem->written, (QList<QByteArray>{"ATDT555-0100;\r", "ATH\r"}));
}

// Speed dial

TEST_F(DialerTest, SpeedDialSlotsAreSavedInOrderAndReloadClosesTheGaps) {
  // Speed-dial slots: the speed-dial buttons pick a slot, and action buttons 0, 2, 3 and 4 save
  // the typed entry, delete, go back to the first saved entry and store the current party. The
  // file holds name and number lines ending in CR LF.
  frmDialer& d = open();
  const std::pair<int, std::pair<const char*, const char*>> entries[] = {
      {0, {"Ann", "555-0100"}}, {3, {"Bob", "555-0101"}}, {7, {"Cy", "555-0102"}}};
  for (const auto& [slot, entry] : entries) {
    d.cmdDialer_Click(slot);
    EXPECT_TRUE(d.fraSpeedDial->isVisible());
    d.txtDialer[0]->setText(QLatin1String(entry.first));
    d.txtDialer[1]->setText(QLatin1String(entry.second));
    d.cmdSpeedDialer_Click(0);
    EXPECT_TRUE(d.fraSpeedDial->isHidden());
  }
  // Entries are written in slot order, with free slots skipped, so slots 0, 3 and 7 become three
  // consecutive pairs.
  EXPECT_EQ(readFile("/SpeedNumbers.txt"), QByteArray("Ann\r\n555-0100\r\nBob\r\n555-0101\r\nCy\r\n555-0102\r\n"));
  // Reloading fills the slots from the file in order. Bob moves to slot 1, Cy to slot 2, and slot
  // 3 is empty.
  d.LoadSpeedNumbers();
  EXPECT_EQ(d.cmdDialer[1]->text(), QStringLiteral("Bob"));
  EXPECT_EQ(d.SpeedDialNumber[2], QStringLiteral("555-0102"));
  EXPECT_EQ(d.cmdDialer[3]->text(), QString());

  // Delete slot 1: No changes nothing, Yes closes the gap.
  d.cmdDialer_Click(1);
  // Picking a filled slot enables the delete button and shows its entry.
  EXPECT_TRUE(d.cmdSpeedDialer[2]->isEnabled());
  EXPECT_EQ(d.lblName->text(), QStringLiteral("Bob"));
  messages.expect(MsgAnswer::No);
  d.cmdSpeedDialer_Click(2);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This will delete SpeedDial entry  Bob\nAre you Sure"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Speed Dial"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  // Answering No disables the delete button and keeps the entry.
  EXPECT_FALSE(d.cmdSpeedDialer[2]->isEnabled());
  EXPECT_EQ(d.cmdDialer[1]->text(), QStringLiteral("Bob"));
  messages.expect(MsgAnswer::Yes);
  d.cmdSpeedDialer_Click(2);
  // The second delete press asks once more and rewrites the file without Bob. Cy moves up into
  // slot 1.
  EXPECT_EQ(messages.prompts.size(), 2u) << "asked once";
  EXPECT_EQ(readFile("/SpeedNumbers.txt"), QByteArray("Ann\r\n555-0100\r\nCy\r\n555-0102\r\n"));
  EXPECT_EQ(d.cmdDialer[1]->text(), QStringLiteral("Cy"));
  EXPECT_EQ(d.lblName->text(), QStringLiteral("Bob"));  // the deleted entry stays shown
}

TEST_F(DialerTest, LoadCurrentPlayerStoresAtOnceAndRestoreGoesBackToTheFirstSaved) {
  writeFile("/SpeedNumbers.txt", "Ann\r\n555-0100\r\nBob\r\n555-0101\r\n");
  frmDialer& d = open(QStringLiteral("Acme Dairy"), QStringLiteral("555-0199"));
  d.cmdDialer_Click(0);
  d.cmdDialer_Click(1);
  // After two slots are picked, button 3 goes back to the first of them.
  d.cmdSpeedDialer_Click(3);
  EXPECT_EQ(d.lblName->text(), QStringLiteral("Ann"));
  EXPECT_EQ(d.lblNumber->text(), QStringLiteral("555-0100"));

  d.lblName->setText(QStringLiteral("Acme Dairy"));
  d.lblNumber->setText(QStringLiteral("555-0199"));
  d.cmdDialer_Click(5);  // a free slot
  // Stores the current party in the free slot at once. Saving closes the gap, so it becomes the
  // third pair in the file.
  d.cmdSpeedDialer_Click(4);
  EXPECT_EQ(readFile("/SpeedNumbers.txt"),
            QByteArray("Ann\r\n555-0100\r\nBob\r\n555-0101\r\nAcme Dairy\r\n555-0199\r\n"));
  EXPECT_TRUE(d.fraSpeedDial->isHidden());
}

TEST_F(DialerTest, SpeedNumbersFileIsReadToTenPairsAndWrittenSafely) {
  QByteArray twelve;
  for (int i = 0; i < 12; ++i) twelve += "N" + QByteArray::number(i) + "\r\n" + QByteArray::number(i) + "\r\n";
  writeFile("/SpeedNumbers.txt", twelve);
  // Twelve pairs in the file give only the first ten slots, up to N9.
  SpeedNumbers::Slots s = SpeedNumbers::Load().value();
  EXPECT_EQ(s.name[9], QStringLiteral("N9"));
  writeFile("/SpeedNumbers.txt", "Ann\r\n555-0100\r\nBob");  // a missing last number line
  s = SpeedNumbers::Load().value();
  // A missing final number line leaves that slot's number empty. The slot after it stays free.
  EXPECT_EQ(s.name[1], QStringLiteral("Bob"));
  EXPECT_EQ(s.number[1], QString());
  EXPECT_EQ(s.name[2], QString());

  writeFile("/Backup/SpeedNumbers.txt", "old copy\r\n");
  s.name[4] = QStringLiteral("Cy");
  s.number[4] = QStringLiteral("555-0102");
  // Slots 2 and 3 are free and skipped. Bob's empty number is written as an empty line, and the
  // backup copy is not touched.
  ASSERT_TRUE(SpeedNumbers::Save(s));
  EXPECT_EQ(readFile("/SpeedNumbers.txt"), QByteArray("Ann\r\n555-0100\r\nBob\r\n\r\nCy\r\n555-0102\r\n"));
  EXPECT_EQ(readFile("/Backup/SpeedNumbers.txt"), QByteArray("old copy\r\n")) << "the copy is kept";
}

// A speed-dial change whose file cannot be written is told, the file stays as
// it was, and the buttons show what the file holds: a new entry's slot stays
// free (its frame open as typed, to be saved again), a deleted one stays.
TEST_F(DialerTest, ASpeedDialChangeThatCannotBeWrittenLeavesTheButtonsAsTheFile) {
  const QByteArray start = "Ann\r\n555-0100\r\nBob\r\n555-0101\r\n";
  // One case for each change that writes the file: saving a typed entry, storing the current
  // party, and deleting.
  enum Op { Save, LoadPlayer, Delete };
  const Op ops[] = {Save, LoadPlayer, Delete};
  for (Op op : ops) {
    SCOPED_TRACE(op);
    writeFile("/SpeedNumbers.txt", start);
    frmDialer& d = open();
    d.LoadSpeedNumbers();
    messages.prompts.clear();
    if (op == Delete) {
      d.cmdDialer_Click(1);
      messages.expect(MsgAnswer::Yes);
    } else {
      d.cmdDialer_Click(2);
      d.txtDialer[0]->setText(QStringLiteral("Cy"));
      d.txtDialer[1]->setText(QStringLiteral("555-0102"));
    }
    messages.expect(MsgAnswer::Ok);
    // Arms one file fault on the write made by the change below.
    FileFaults::FailOperation(1);
    // Button 0 saves the typed entry, button 4 stores the current party into slot 2, and button 2
    // deletes Bob after the Yes answer.
    d.cmdSpeedDialer_Click(op == Save ? 0 : op == LoadPlayer ? 4 : 2);
    EXPECT_TRUE(FileFaults::Tripped());
    FileFaults::Off();
    ASSERT_FALSE(messages.prompts.empty());
    EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The speed-dial numbers could not be saved."));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Speed Dial"));
    // A delete also asked its question first, so it shows two prompts.
    EXPECT_EQ(messages.prompts.size(), op == Delete ? 2u : 1u);
    EXPECT_EQ(readFile("/SpeedNumbers.txt"), start);
    EXPECT_EQ(d.cmdDialer[0]->text(), QStringLiteral("Ann"));
    EXPECT_EQ(d.cmdDialer[1]->text(), QStringLiteral("Bob"));
    EXPECT_EQ(d.SpeedDialName[1], QStringLiteral("Bob"));
    EXPECT_EQ(d.cmdDialer[2]->text(), QString());
    EXPECT_EQ(d.SpeedDialName[2], QString());
    if (op != Delete) {
      EXPECT_TRUE(d.fraSpeedDial->isVisible());
      // The frame stays open with what it would have saved: the typed "Cy", or the current party
      // for the store.
      EXPECT_EQ(d.txtDialer[0]->text(), op == Save ? QStringLiteral("Cy") : QStringLiteral("Acme Dairy"));
    }
    // Unloads the window, so the next case opens a new one.
    d.cmdHangup_Click();
    ProcessDeletes();
  }
}

TEST_F(DialerTest, HelpTogglesAndReturnDialsUnlessAButtonHasTheFocus) {
  frmDialer& d = open();
  // Each press toggles the help frame and swaps the button's caption.
  d.cmdHelp_Click();
  EXPECT_TRUE(d.fraHelp->isVisible());
  EXPECT_EQ(d.cmdHelp->text(), QStringLiteral("Hide Help"));
  d.cmdHelp_Click();
  EXPECT_TRUE(d.fraHelp->isHidden());
  EXPECT_EQ(d.cmdHelp->text(), QStringLiteral("Show Help"));

  d.txtDialer[0]->setFocus();
  // A checkbox with the focus is not a button, so Return still dials.
  d.ckDial1->setFocus();
  QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&d, &ret);
  EXPECT_EQ(modem->written, QList<QByteArray>{"ATDT555-0100;\r"});
}

}  // namespace
