// The probe and the dialer through the real serial-port implementation, on
// pseudo-terminals: COM 1 a silent line, COM 2 a fake Hayes modem answering
// from a thread of its own at the master side.
#include "tests/support/FakeSerial.h"
#include "tests/support/ProgramTest.h"

#include "core/modem/ModemLine.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/frmDialer.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

// Opens a pseudo-terminal master and grants and unlocks it, so that its slave device can then be
// opened by the name kept in slave. The destructor closes the master.
struct Pty {
  int master = -1;
  QString slave;
  bool open() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // On any failed step this returns false but keeps master as it is, so the destructor still
    // closes a master that did open.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    const char* name = ptsname(master);
    if (!name) return false;
    slave = QString::fromLocal8Bit(name);
    return true;
  }
  ~Pty() {
    if (master >= 0) ::close(master);
  }
};

// Answers "OK" to "AT" and "AT#CID=1", and to a dial command after 100 ms;
// records every command line and sees the line closed.
class FakeModem {
 public:
  // The thread starts inside the initialiser list. thread_ is declared last, so fd_, stop_, the
  // mutex and the list all exist before run() touches them.
  explicit FakeModem(int fd) : fd_(fd), thread_([this] { run(); }) {}
  // run() checks stop_ after each poll of at most 20 ms. A pending dial answer can add 100 ms more
  // before the join returns.
  ~FakeModem() {
    stop_ = true;
    thread_.join();
  }
  QList<QByteArray> lines() {
    QMutexLocker lock(&mutex_);
    return lines_;
  }
  // This is true only if "ATH" was recorded and a read later failed with EIO after data had come
  // in.
  bool sawHangUpThenClose() {
    QMutexLocker lock(&mutex_);
    return lines_.contains("ATH") && closedAfterUse_;
  }

 private:
  void run() {
    QByteArray pending;
    bool used = false;
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The timeout bounds how long a set stop_ goes unseen.
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n < 0) {
        // Before any byte has arrived, the same error only means the slave side is not open yet,
        // so it does not count as a close. The sleep keeps a failing read from spinning.
        if (errno == EIO && used) {  // no slave side open any more
          QMutexLocker lock(&mutex_);
          closedAfterUse_ = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      used = true;
      pending.append(buf, n);
      qsizetype end;
      // Commands end at '\r'. Each complete one is cut from pending, trimmed and recorded, and any
      // partial tail waits for more bytes. For example, "AT\rATD" records "AT" and keeps "ATD".
      while ((end = pending.indexOf('\r')) >= 0) {
        const QByteArray line = pending.left(end).trimmed();
        pending.remove(0, end + 1);
        {
          QMutexLocker lock(&mutex_);
          lines_ << line;
        }
        if (line == "AT" || line == "AT#CID=1") answer();
        if (line.startsWith("ATDT")) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          answer();
        }
      }
    }
  }
  void answer() {
    // sizeof ok - 1 leaves out the terminating zero, so six bytes go out.
    const char ok[] = "\r\nOK\r\n";
    [[maybe_unused]] const ssize_t n = ::write(fd_, ok, sizeof ok - 1);
  }

  int fd_;
  std::atomic<bool> stop_{false};
  QMutex mutex_;
  QList<QByteArray> lines_;
  bool closedAfterUse_ = false;
  std::thread thread_;
};

// This runs queued events in slices of up to 10 ms so that timers and port reads progress while it
// waits. It returns false once more than ms milliseconds pass without done() holding.
bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

using PtyModemTest = ProgramTest;

TEST_F(PtyModemTest, TheProbeFindsTheModemAndTheDialerCallsThroughIt) {
  Pty a, b;
  if (!a.open() || !b.open()) GTEST_SKIP() << "no pseudo-terminal could be opened here";
  QtSerialPorts real;
  if (!real.open(a.slave)) GTEST_SKIP() << "the serial-port layer cannot open a pseudo-terminal here";
  // COM numbers follow the names: the first is the silent line, the second the modem.
  Pty* silent = a.slave < b.slave ? &a : &b;
  Pty* modemPty = silent == &a ? &b : &a;
  FakeModem modem(modemPty->master);
  Serial::InstallPorts(&real);
  qputenv("OMBREL_SERIAL_PORTS", (a.slave + u';' + b.slave).toLocal8Bit());

  OmbrelDeliveryMasterModule::DetectModemPort();
  EXPECT_EQ(ModemLine::StatusText(), QStringLiteral("Your Modem Comm Port Is 2."));
  ASSERT_TRUE(ModemLine::IsOpen());
  EXPECT_EQ(ModemLine::Line()->device(), modemPty->slave);
  // The probe's commands reach the modem thread asynchronously, so the test waits for two lines
  // before comparing them.
  ASSERT_TRUE(WaitUntil([&] { return modem.lines().size() >= 2; }, 2000));
  EXPECT_EQ(modem.lines(), (QList<QByteArray>{"AT", "AT#CID=1"}));

  bool pickedUp = false;
  // The timer fires from the event loop that runs during CallParty, so the dialer window is driven
  // from there while the call is under way.
  QTimer::singleShot(0, [&] {
    frmDialer& d = Forms::Get<frmDialer>();
    d.cmdNewDial->click();
    // The fake modem answers a dial only after 100 ms, so a visible Cancel shows that the dial
    // reply was handled.
    pickedUp = WaitUntil([&] { return d.cmdCancel->isVisible(); }, 3000);
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Pickup Receiver - Then Click Hangup"));
    d.cmdHangup->click();
  });
  frmDialer::CallParty(QStringLiteral("Acme Dairy"), QStringLiteral("555-0100"));
  EXPECT_TRUE(pickedUp);
  EXPECT_TRUE(WaitUntil([&] { return modem.sawHangUpThenClose(); }, 2000));
  EXPECT_TRUE(modem.lines().contains("ATDT555-0100;"));
  EXPECT_FALSE(ModemLine::IsOpen());
}

TEST_F(PtyModemTest, AnAbandonedLineIsLetGoAtOnceAndTheDeviceReleased) {
  Pty pty;
  if (!pty.open()) GTEST_SKIP() << "no pseudo-terminal could be opened here";
  QtSerialPorts real;
  std::unique_ptr<SerialLine> line = real.open(pty.slave);
  if (!line) GTEST_SKIP() << "the serial-port layer cannot open a pseudo-terminal here";
  ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  // These bytes are left pending in the pseudo-terminal when the line is abandoned.
  ASSERT_TRUE(line->write("ATDT555-0100;\r"));  // never read at the other end
  line->abandon();
  EXPECT_FALSE(line->isOpen());
  // No handle of the device is left: the other end reads the end of the line.
  const bool released = WaitUntil(
      [&] {
        char buf[64];
        const ssize_t n = ::read(pty.master, buf, sizeof buf);
        // Reads that return the pending dial bytes, or fail with EAGAIN, keep the wait going. Only
        // EIO ends it.
        return n < 0 && errno == EIO;
      },
      2000);
  EXPECT_TRUE(released);
}

}  // namespace
