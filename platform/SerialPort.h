#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// One open serial line: 9600 baud, 8 data bits, no parity, one stop bit, no
// flow control. `dataReady` is raised when received bytes are waiting.
class SerialLine : public QObject {
  Q_OBJECT
 public:
  ~SerialLine() override = default;

  virtual QString device() const = 0;
  virtual bool isOpen() const = 0;
  // False when the bytes could not be handed to the line.
  virtual bool write(const QByteArray& bytes) = 0;
  // The bytes received and not read yet; reading takes them.
  virtual QByteArray readAll() = 0;
  virtual qint64 bytesWaiting() const = 0;
  // Drops every received byte not read yet.
  virtual void clearReceived() = 0;
  // Closes the line once what was written has gone out: the system may wait
  // for that (for a port whose bytes cannot leave, up to its own limit).
  virtual void close() = 0;
  // Closes the line without waiting for anything: the caller goes on at once,
  // and bytes not sent yet may be lost. For the end of the program.
  virtual void abandon() = 0;

 signals:
  void dataReady();
};

// The serial ports of the machine: which exist, and opening one. The program
// installs the Qt one at start; tests install fake ports and never open a
// real device.
class SerialPorts {
 public:
  virtual ~SerialPorts() = default;
  // Device paths as the system reports them, in no particular order.
  virtual QStringList available() = 0;
  // The opened line, or null when the device cannot be opened.
  virtual std::unique_ptr<SerialLine> open(const QString& device) = 0;
};

namespace Serial {

// The service in use (the Qt one unless another is installed).
SerialPorts& Ports();
void InstallPorts(SerialPorts* ports);  // not owned; null puts the Qt one back

// The port list of the program, "COM 1" first: ttyS* by number, then ttyUSB*
// by number, then ttyACM* by number, then any other by name. When the
// variable OMBREL_SERIAL_PORTS is set it replaces the system's list (device
// paths separated by ";"; empty: no ports).
QStringList PortList();
// The list above applied to given device paths.
QStringList OrderPorts(const QStringList& devices);

// The device that "COM n" stands for, or an empty text when there is none.
QString DeviceForCom(int n);

}  // namespace Serial

// The Qt implementation: QSerialPortInfo and QSerialPort.
class QtSerialPorts : public SerialPorts {
 public:
  QStringList available() override;
  std::unique_ptr<SerialLine> open(const QString& device) override;
};
