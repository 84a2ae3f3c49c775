/*
 * Runs modem detection against fake serial ports. DetectModemPort sends AT to the first sixteen
 * listed ports together and takes the lowest-numbered one that answers OK within the probe wait.
 * It keeps that port open, sends it the caller-ID command, and stores its COM number in the live
 * settings and the status texts. The other tests cover how ports are ordered, the environment
 * variable that replaces the system's list, Phone.txt, the set-up window, and letting the line go
 * when the program ends.
 */
#include "tests/support/FakeSerial.h"
#include "tests/support/ProgramTest.h"

#include "core/modem/ModemLine.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "core/settings/frmSetup.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

namespace {

class ModemProbeTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The probe wait is cut to 60, the same figure the elapsed-time checks use in milliseconds, so
    // silent ports time out quickly. TearDown puts back 300 for any test that follows.
    ModemLine::SetProbeWait(60);
  }
  void TearDown() override {
    ModemLine::SetProbeWait(300);
    ProgramTest::TearDown();
  }

 public:
  // COM n is the fake device /dev/ttyS(n-1); addPorts relies on a port being created the first
  // time it is asked for.
  FakePort& port(int com) { return TestSerialPorts().port(QStringLiteral("/dev/ttyS%1").arg(com - 1)); }
  // COM 1 to COM n, all silent.
  void addPorts(int n) {
    for (int i = 1; i <= n; ++i) port(i);
  }
  static void AnswersOk(FakePort& p) { p.replies.insert("AT", {{"\r\nOK\r\n", 0}}); }
  static QList<QByteArray> At() { return {"AT\r"}; }
  // What the modem's port must have received: the probe's AT, then the command that turns caller
  // ID on.
  static QList<QByteArray> AtThenCallerId() { return {"AT\r", "AT#CID=1\r"}; }

  void expectFound(int com) {
    EXPECT_EQ(ModemLine::StatusText(), QStringLiteral("Your Modem Comm Port Is %1.").arg(com));
    EXPECT_EQ(ModemLine::PortLabel(), QStringLiteral("COM Port # %1").arg(com));
    EXPECT_EQ(LiveSettings().txtModemPort, QString::number(com));
    ASSERT_TRUE(ModemLine::IsOpen());
    EXPECT_EQ(ModemLine::Line()->device(), port(com).device);
  }
  // With no modem found, everything falls back to COM 1, and every existing port up to the
  // sixteenth must have been closed again.
  void expectNotFound() {
    EXPECT_EQ(ModemLine::StatusText(), QStringLiteral("Modem Not Detected Or In Use."));
    EXPECT_EQ(ModemLine::PortLabel(), QStringLiteral("COM Port # 1"));
    EXPECT_EQ(LiveSettings().txtModemPort, QStringLiteral("1"));
    EXPECT_FALSE(ModemLine::IsOpen());
    for (int i = 1; i <= 16; ++i) {
      if (TestSerialPorts().available().size() >= i) {
        EXPECT_FALSE(port(i).open) << "COM " << i;
      }
    }
  }
};

TEST_F(ModemProbeTest, TheLowestPortThatAnswersOkIsTheModemAndStaysOpen) {
  addPorts(3);
  AnswersOk(port(3));
  OmbrelDeliveryMasterModule::DetectModemPort();
  EXPECT_EQ(port(1).written, At());
  EXPECT_EQ(port(2).written, At());
  // Ports 1 and 2 were asked and closed; only the port that answered gets the second command.
  EXPECT_EQ(port(3).written, AtThenCallerId());
  expectFound(3);
  EXPECT_FALSE(port(1).open);
  EXPECT_FALSE(port(2).open);
}

TEST_F(ModemProbeTest, NoPortsMeansNoModemNoCommandAndNoWait) {
  QElapsedTimer timer;
  timer.start();
  OmbrelDeliveryMasterModule::DetectModemPort();
  expectNotFound();
  // With nothing to probe, the call returns without waiting out the probe time.
  EXPECT_LT(timer.elapsed(), 60) << "nothing is waited for without ports";
}

TEST_F(ModemProbeTest, PortsThatDoNotAnswerOkAreClosedAndPassedOver) {
  struct Case {
    const char* what;
    std::function<void(ModemProbeTest&)> script;
    int found;  // 0: none
  };
  // Chatter that never contains OK, and an OK after 1000 when the wait is 60, both count as no
  // answer. An echo followed by an OK split over two reads is joined and found. A port that cannot
  // be opened or written is passed over. A modem on a seventeenth port is never asked.
  const Case cases[] = {
      {"a device that only chatters",
       [](ModemProbeTest& t) { t.port(1).chatter = {{"$GPGGA,1", 0}}; }, 0},
      {"an answer after the wait",
       [](ModemProbeTest& t) { t.port(1).replies.insert("AT", {{"\r\nOK\r\n", 1000}}); }, 0},
      {"OK split across two reads",
       [](ModemProbeTest& t) { t.port(1).replies.insert("AT", {{"AT\r\r\nO", 0}, {"K\r\n", 10}}); }, 1},
      {"an unopenable port below the modem",
       [](ModemProbeTest& t) {
         t.addPorts(2);
         t.port(1).opens = false;
         AnswersOk(t.port(2));
       },
       2},
      {"a port that cannot be written below the modem",
       [](ModemProbeTest& t) {
         t.addPorts(2);
         t.port(1).writable = false;
         AnswersOk(t.port(2));
       },
       2},
      {"a modem on the seventeenth port",
       [](ModemProbeTest& t) {
         t.addPorts(17);
         AnswersOk(t.port(17));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ports and settings are reset for each case so no port or setting leaks from one case into
    // the next; port(1) makes COM 1 exist in every case.
    ResetTestSerialPorts();
    LiveSettings() = SetupSettings{};
    port(1);
    c.script(*this);
    OmbrelDeliveryMasterModule::DetectModemPort();
    if (c.found == 0) {
      expectNotFound();
      for (int i = 1; i <= std::min<int>(16, TestSerialPorts().available().size()); ++i) {
        // Only ports that could be opened and written to can have received the AT.
        if (port(i).opens && port(i).writable) {
          EXPECT_EQ(port(i).written, At()) << "COM " << i;
        }
      }
      if (TestSerialPorts().available().size() == 17) {
        EXPECT_TRUE(port(17).written.isEmpty());
      }
    } else {
      expectFound(c.found);
      EXPECT_EQ(port(c.found).written, AtThenCallerId());
    }
  }
}

TEST_F(ModemProbeTest, AllPortsAreAskedAtOnceSoTheWaitIsBoundedOnce) {
  addPorts(16);  // sixteen silent ports
  QElapsedTimer timer;
  timer.start();
  OmbrelDeliveryMasterModule::DetectModemPort();
  expectNotFound();
  // Waited for one after another, sixteen silent ports would take 16 x 60 = 960; staying under
  // half of that shows the waits overlap.
  EXPECT_LT(timer.elapsed(), 16 * 60 / 2) << "the ports are not waited for one by one";
}

TEST(SerialPortListTest, ComNumbersFollowTheKindsThenTheirNumbers) {
  // ttyS ports come first, then ttyUSB, then ttyACM, each kind in numeric order, so 10 follows 1;
  // other kinds such as pts and rfcomm follow ttyS.
  EXPECT_EQ(Serial::OrderPorts({"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyUSB10"}),
            (QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB10", "/dev/ttyACM0"}));
  EXPECT_EQ(Serial::OrderPorts({"/dev/rfcomm1", "/dev/ttyS10", "/dev/ttyS2", "/dev/pts/3"}),
            (QStringList{"/dev/ttyS2", "/dev/ttyS10", "/dev/pts/3", "/dev/rfcomm1"}));
}

TEST_F(ModemProbeTest, TheVariableReplacesTheSystemsList) {
  TestSerialPorts().add(QStringLiteral("/dev/ttyS0"));
  // The variable holds a semicolon-separated list that is ordered like the system's, and it
  // replaces the system's ports entirely. A COM number past its end maps to an empty device. Set
  // to empty, it leaves no ports at all, so ttyS0 is never probed.
  qputenv("OMBREL_SERIAL_PORTS", "/dev/ttyUSB1;/dev/ttyUSB0");
  EXPECT_EQ(Serial::PortList(), (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(Serial::DeviceForCom(2), QStringLiteral("/dev/ttyUSB1"));
  EXPECT_EQ(Serial::DeviceForCom(3), QString());
  qputenv("OMBREL_SERIAL_PORTS", "");
  EXPECT_TRUE(Serial::PortList().isEmpty());
  OmbrelDeliveryMasterModule::DetectModemPort();
  EXPECT_TRUE(TestSerialPorts().port(QStringLiteral("/dev/ttyS0")).written.isEmpty());
}

TEST_F(ModemProbeTest, PhoneTxtKeepsItsFirstPortWhileTheDialerUsesTheFoundOne) {
  struct Case {
    const char* before;  // null: no file
    int modem;           // 0: none
    QByteArray after;
    int ckPhone;
    QString txtModemPort;
  };
  // Without Phone.txt, the file is written with #FALSE# and the found port. An existing file keeps
  // its port line while txtModemPort takes the found port. When no modem answers, txtModemPort
  // falls back to 1, and ckPhone follows the file's #TRUE#.
  const Case cases[] = {
      {nullptr, 3, "#FALSE#\r\n3\r\n", 0, "3"},
      {"#FALSE#\r\n2\r\n", 4, "#FALSE#\r\n2\r\n", 0, "4"},
      {"#TRUE#\r\n2\r\n", 0, "#TRUE#\r\n2\r\n", 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "no Phone.txt");
    ResetTestSerialPorts();
    LiveSettings() = SetupSettings{};
    QFile::remove(path("/Phone.txt"));
    if (c.before) writeFile("/Phone.txt", c.before);
    addPorts(4);
    if (c.modem) AnswersOk(port(c.modem));
    SetupFiles::LoadPhoneSettings();
    EXPECT_EQ(readFile("/Phone.txt"), c.after);
    EXPECT_EQ(LiveSettings().ckPhone, c.ckPhone);
    EXPECT_EQ(LiveSettings().txtModemPort, c.txtModemPort);
  }
  // Unticked and saved, the telephone is no longer daisy-chained.
  LiveSettings().ckPhone = 0;
  // Saving writes the file's port line as it stood, 2, even though txtModemPort is 1 after the
  // last case.
  ASSERT_TRUE(SetupFiles::SavePhoneSettings());
  EXPECT_EQ(readFile("/Phone.txt"), QByteArray("#FALSE#\r\n2\r\n"));
}

TEST_F(ModemProbeTest, TheCallerIdLabelShowsOnlyWhenCallerIdIsOnAtTheProbe) {
  OmbrelDeliveryMasterModule::DetectModemPort();
  EXPECT_FALSE(ModemLine::CallerIdLabelShown());
  OmbrelDeliveryMasterModule::CallerIdOn = true;
  // Whether the label shows is decided by CallerIdOn at the time of the probe.
  OmbrelDeliveryMasterModule::DetectModemPort();
  EXPECT_TRUE(ModemLine::CallerIdLabelShown());
}

TEST_F(ModemProbeTest, TheSetUpWindowShowsThePortAndTheDeviceItStandsFor) {
  // ttyS0 sorts before ttyUSB0, so the answering ttyUSB0 is COM 2; with only two ports, COM 3 maps
  // to no device.
  TestSerialPorts().add(QStringLiteral("/dev/ttyUSB0")).replies.insert("AT", {{"\r\nOK\r\n", 0}});
  TestSerialPorts().add(QStringLiteral("/dev/ttyS0"));
  frmSetup& setup = Forms::Get<frmSetup>();  // its load reads the set-up files, probing first
  EXPECT_EQ(setup.txtModemPort->text(), QStringLiteral("2"));
  EXPECT_EQ(setup.lblModemDevice->text(), QStringLiteral("/dev/ttyUSB0"));
  setup.txtModemPort->setText(QStringLiteral("3"));
  EXPECT_EQ(setup.lblModemDevice->text(), QStringLiteral("no such port"));
}

TEST_F(ModemProbeTest, TheProgramsEndLetsAnOpenLineGoWithoutWaitingOnThePort) {
  struct Case {
    const char* what;
    bool modem;       // the probe finds a modem on COM 1 and keeps it open
    bool dialerOpen;  // no modem found, but the dialer opened COM 1 since
  };
  const Case cases[] = {
      {"the modem the probe found", true, false},
      {"the dialer's port with no modem", false, true},
      {"no line open", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSerialPorts().clear();
    FakePort& com1 = port(1);
    if (c.modem) AnswersOk(com1);
    OmbrelDeliveryMasterModule::DetectModemPort();
    if (c.dialerOpen) {
      ASSERT_TRUE(ModemLine::Open(1));
    }
    const bool open = ModemLine::IsOpen();
    ASSERT_EQ(open, c.modem || c.dialerOpen);
    // A close that would wait 3000 for unsent bytes must not hold up the exit, which has to finish
    // under 1500. An open line is abandoned instead, exactly once, and with no line open nothing
    // is abandoned.
    com1.closedWaiting = 0;
    com1.closeWaitsMs = 3000;  // bytes that cannot leave: closing would wait
    QElapsedTimer timer;
    timer.start();
    const int ends = programEnds;
    OmbrelDeliveryMasterModule::ExitApplication();
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(programEnds, ends + 1);
    EXPECT_EQ(com1.closedWaiting, 0);
    EXPECT_EQ(com1.abandoned, open ? 1 : 0);
    EXPECT_FALSE(com1.open);
    EXPECT_FALSE(ModemLine::IsOpen());
  }
}

}  // namespace
