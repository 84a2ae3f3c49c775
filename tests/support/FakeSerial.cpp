#include "tests/support/FakeSerial.h"

#include "core/modem/ModemLine.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

class FakeLine : public SerialLine {
 public:
  // Opening marks the port busy, so a second open() of the same device returns null until this
  // line closes, abandons or is destroyed; the opening chatter is queued here whatever gets
  // written later.
  explicit FakeLine(FakePort& port) : port_(port) {
    port_.open = true;
    ++port_.opened;
    send(port_.chatter);
  }
  ~FakeLine() override { port_.open = false; }

  QString device() const override { return port_.device; }
  bool isOpen() const override { return open_; }
  bool write(const QByteArray& bytes) override {
    if (!open_ || !port_.writable) return false;
    port_.written << bytes;
    pending_ += bytes;
    qsizetype end;
    // Bytes are buffered until a CR arrives, so a command split over several writes is answered
    // once, when its CR comes; text after the last CR waits in pending_.
    while ((end = pending_.indexOf('\r')) >= 0) {
      const QByteArray command = pending_.left(end);
      pending_.remove(0, end + 1);
      const auto it = port_.replies.constFind(command);
      if (it != port_.replies.constEnd()) send(*it);
    }
    return true;
  }
  QByteArray readAll() override {
    QByteArray out = received_;
    received_.clear();
    return out;
  }
  qint64 bytesWaiting() const override { return received_.size(); }
  void clearReceived() override { received_.clear(); }
  void close() override {
    open_ = false;
    port_.open = false;
    ++port_.closedWaiting;
    // The sleep blocks the calling thread, which lets a test observe a close that stalls;
    // abandon() below never sleeps.
    if (port_.closeWaitsMs > 0) QThread::msleep(static_cast<unsigned long>(port_.closeWaitsMs));
  }
  void abandon() override {
    open_ = false;
    port_.open = false;
    ++port_.abandoned;
  }

 private:
  void send(const QList<FakePort::Chunk>& chunks) {
    // Delays add up: chunks with delays 10 and 20 arrive at 10 ms and 30 ms after the send.
    int at = 0;
    for (const FakePort::Chunk& chunk : chunks) {
      at += chunk.delayMs;
      QPointer<FakeLine> self(this);
      const QByteArray bytes = chunk.bytes;
      QTimer::singleShot(at, this, [self, bytes] {
        // Bytes due after the line has closed or gone are dropped rather than delivered.
        if (!self || !self->open_) return;
        self->received_ += bytes;
        emit self->dataReady();
      });
    }
  }

  FakePort& port_;
  bool open_ = true;
  QByteArray pending_;
  QByteArray received_;
};

}  // namespace

FakePort& FakeSerialPorts::add(const QString& device) {
  ports_.push_back(std::make_unique<FakePort>());
  ports_.back()->device = device;
  return *ports_.back();
}

FakePort& FakeSerialPorts::port(const QString& device) {
  for (auto& p : ports_)
    if (p->device == device) return *p;
  // An unknown device is added, so scripting a port never fails.
  return add(device);
}

QStringList FakeSerialPorts::available() {
  QStringList out;
  for (const auto& p : ports_) out << p->device;
  return out;
}

std::unique_ptr<SerialLine> FakeSerialPorts::open(const QString& device) {
  for (auto& p : ports_) {
    if (p->device != device) continue;
    // A port scripted not to open, or one already held by a line, gives null, just as an unknown
    // device does.
    if (!p->opens || p->open) return nullptr;
    return std::make_unique<FakeLine>(*p);
  }
  return nullptr;
}

FakeSerialPorts& TestSerialPorts() {
  static FakeSerialPorts ports;
  return ports;
}

void ResetTestSerialPorts() {
  // Each FakeLine refers to its FakePort, which clear() destroys; the modem line is forgotten
  // first.
  ModemLine::Reset();
  TestSerialPorts().clear();
  Serial::InstallPorts(&TestSerialPorts());
  qunsetenv("OMBREL_SERIAL_PORTS");
}
