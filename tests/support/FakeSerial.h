#pragma once

#include "platform/SerialPort.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

// Fake serial ports for tests: no real device is ever opened. Each port is
// silent, cannot be opened, or answers each command line it receives with
// scripted bytes, at once or after a delay. Every byte written is recorded.
struct FakePort {
  QString device;
  bool opens = true;
  // Answers by command line (without its CR): the reply chunks, each sent
  // after its delay in milliseconds (0: at once, in the next event round).
  struct Chunk {
    QByteArray bytes;
    int delayMs = 0;
  };
  QMap<QByteArray, QList<Chunk>> replies;
  // Bytes the port sends when it is opened, whatever it is asked.
  QList<Chunk> chatter;
  bool writable = true;

  // What happened on it.
  QList<QByteArray> written;  // each write as written
  int opened = 0;
  bool open = false;
  int closeWaitsMs = 0;   // how long close() waits, as a port whose bytes cannot leave
  int closedWaiting = 0;  // closed by close(), which may wait for the port
  int abandoned = 0;      // let go by abandon(), which never waits
};

class FakeSerialPorts : public SerialPorts {
 public:
  // Adds a port to the list the system would report; returns it for scripting.
  FakePort& add(const QString& device);
  FakePort& port(const QString& device);
  void clear() { ports_.clear(); }

  QStringList available() override;
  std::unique_ptr<SerialLine> open(const QString& device) override;

 private:
  std::vector<std::unique_ptr<FakePort>> ports_;
};

// The fake every test starts with: no ports at all.
FakeSerialPorts& TestSerialPorts();
// Installs an empty fake list and forgets the modem line (called by the fixtures).
void ResetTestSerialPorts();
