/*
 * Provides the Qt serial backend and the program's COM numbering. QtSerialLine wraps one
 * QSerialPort and forwards its readyRead as dataReady. The port is opened only by openLine, which
 * sets 9600 baud, 8 data bits, no parity and one stop bit, and QtSerialPorts::open drops any line
 * that fails to open. Ports() answers an installed service or a static Qt one. PortList orders
 * device paths so that DeviceForCom(n) maps COM n to the n-th entry, taken from the environment
 * variable or from the service.
 */
#include "platform/SerialPort.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

SerialPorts* installed = nullptr;

class QtSerialLine : public SerialLine {
 public:
  explicit QtSerialLine(const QString& device) : device_(device), port_(device) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLine::dataReady);
  }

  bool openLine() {
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return port_.open(QIODevice::ReadWrite);
  }

  QString device() const override { return device_; }
  bool isOpen() const override { return port_.isOpen(); }
  bool write(const QByteArray& bytes) override {
    if (!port_.isOpen()) return false;
    // A short write counts as a failure; flush writes out what Qt still buffers.
    if (port_.write(bytes) != bytes.size()) return false;
    port_.flush();
    return true;
  }
  QByteArray readAll() override { return port_.isOpen() ? port_.readAll() : QByteArray(); }
  qint64 bytesWaiting() const override { return port_.isOpen() ? port_.bytesAvailable() : 0; }
  void clearReceived() override {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    // Reading and dropping what remains means nothing received before this call is read later.
    port_.readAll();
  }
  void close() override { port_.close(); }
  void abandon() override {
    if (!port_.isOpen()) return;
    // The port is closed through a second handle of the device, so closing
    // the port's own handle never waits; the second is let go on a thread of
    // its own, where the system's wait for unsent bytes (or a USB adapter's
    // drain delay) may take its time, and which the end of the process cuts
    // short.
    const int spare = ::fcntl(static_cast<int>(port_.handle()), F_DUPFD_CLOEXEC, 0);
    // Dropping unsent output first leaves the system less to wait for.
    port_.clear(QSerialPort::Output);
    port_.close();
    if (spare >= 0) std::thread([spare] { ::close(spare); }).detach();
  }

 private:
  QString device_;
  QSerialPort port_;
};

// The number at the end of a device name ("ttyUSB10" -> 10), or -1.
int TrailingNumber(const QString& name, const QString& prefix) {
  if (!name.startsWith(prefix)) return -1;
  bool ok = false;
  const int n = name.mid(prefix.size()).toInt(&ok);
  // Example: "ttyUSB10" with prefix "ttyUSB" gives 10. "ttyUSBx", a bare "ttyS" or a name without
  // the prefix gives -1.
  return ok && n >= 0 ? n : -1;
}

}  // namespace

QStringList QtSerialPorts::available() {
  QStringList devices;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) devices << info.systemLocation();
  return devices;
}

std::unique_ptr<SerialLine> QtSerialPorts::open(const QString& device) {
  auto line = std::make_unique<QtSerialLine>(device);
  if (!line->openLine()) return nullptr;
  return line;
}

namespace Serial {

SerialPorts& Ports() {
  static QtSerialPorts fallback;
  // The fallback is built on the first call; clearing the installed pointer returns to it.
  return installed ? *installed : fallback;
}

void InstallPorts(SerialPorts* ports) { installed = ports; }

QStringList OrderPorts(const QStringList& devices) {
  static const QString kinds[] = {QStringLiteral("ttyS"), QStringLiteral("ttyUSB"), QStringLiteral("ttyACM")};
  struct Key {
    int kind;  // 0-2 the numbered kinds, 3 any other
    int number;
    QString name;
    QString device;
  };
  std::vector<Key> keys;
  for (const QString& device : devices) {
    if (device.isEmpty()) continue;
    // Keys use the last path segment; the full path is still what is returned.
    const QString name = device.section(u'/', -1);
    Key key{3, 0, name, device};
    for (int k = 0; k < 3; ++k) {
      const int n = TrailingNumber(name, kinds[k]);
      if (n >= 0) {
        key.kind = k;
        key.number = n;
        break;
      }
    }
    keys.push_back(key);
  }
  // Example: ttyUSB2, ttyS10, ttyS2 and ttyUSB10 order as ttyS2, ttyS10, ttyUSB2, ttyUSB10,
  // because numbers compare as integers and not as text. stable_sort keeps the input order among
  // equal keys.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.kind < 3 && a.number != b.number) return a.number < b.number;
    return a.name < b.name;
  });
  QStringList out;
  for (const Key& k : keys) {
    // A device listed twice appears once, at its first place in the sorted order.
    if (!out.contains(k.device)) out << k.device;
  }
  return out;
}

QStringList PortList() {
  if (qEnvironmentVariableIsSet("OMBREL_SERIAL_PORTS")) {
    // SkipEmptyParts makes an empty value, or one of only ";", give no ports instead of one empty
    // path.
    return OrderPorts(qEnvironmentVariable("OMBREL_SERIAL_PORTS").split(u';', Qt::SkipEmptyParts));
  }
  return OrderPorts(Ports().available());
}

QString DeviceForCom(int n) {
  // The list is built again on each call, so the COM numbers follow ports that come and go.
  const QStringList ports = PortList();
  // COM numbers start at 1; zero, negative numbers and numbers past the end of the list give an
  // empty text.
  return n >= 1 && n <= ports.size() ? ports[n - 1] : QString();
}

}  // namespace Serial
