#include "core/modem/ModemLine.h"

#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "platform/SerialPort.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <vector>

namespace ModemLine {
namespace {
struct State {
  std::unique_ptr<SerialLine> line;
  QString status;
  QString portLabel;
  bool callerIdLabel = false;
  bool noModemFound = false;
  int probeWait = 300;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

SerialLine* Line() { return S().line && S().line->isOpen() ? S().line.get() : nullptr; }
bool IsOpen() { return Line() != nullptr; }

bool Open(int comNumber) {
  Close();
  const QString device = Serial::DeviceForCom(comNumber);
  if (device.isEmpty()) return false;
  S().line = Serial::Ports().open(device);
  return IsOpen();
}

void Close() {
  if (S().line) S().line->close();
  S().line.reset();
}

void LetGo() {
  if (S().line) S().line->abandon();
  S().line.reset();
}

QString StatusText() { return S().status; }
QString PortLabel() { return S().portLabel; }
bool CallerIdLabelShown() { return S().callerIdLabel; }
bool NoModemFound() { return S().noModemFound; }
void SetNoModemFound(bool none) { S().noModemFound = none; }
int ProbeWait() { return S().probeWait; }
void SetProbeWait(int milliseconds) { S().probeWait = milliseconds; }

void Reset() {
  Close();
  S() = State{};
}

// Used by the probe only: hands it a line it opened.
void Adopt(std::unique_ptr<SerialLine> line) {
  Close();
  S().line = std::move(line);
}

void SetTexts(const QString& status, const QString& portLabel, bool callerIdLabel) {
  S().status = status;
  S().portLabel = portLabel;
  S().callerIdLabel = callerIdLabel;
}

}  // namespace ModemLine

namespace {

// True when the bytes hold a whole line reading "OK".
bool HoldsOkLine(const QByteArray& bytes) {
  QByteArray line;
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      if (line.trimmed() == "OK") return true;
      line.clear();
    } else {
      line += c;
    }
  }
  return false;
}

}  // namespace

namespace OmbrelDeliveryMasterModule {

void DetectModemPort() {
  constexpr int kHighestPort = 16;
  const QStringList ports = Serial::PortList();
  const int count = std::min<int>(kHighestPort, ports.size());

  // Every port that exists is opened and asked at once; a port that cannot be
  // opened, or cannot be written to, counts as not answering.
  struct Asked {
    std::unique_ptr<SerialLine> line;
    QByteArray received;
    bool answered = false;
  };
  std::vector<Asked> asked(static_cast<size_t>(count));
  ModemLine::Close();
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<SerialLine> line = Serial::Ports().open(ports[i]);
    if (!line) continue;
    if (!line->write(QByteArrayLiteral("AT\r"))) {
      line->close();
      continue;
    }
    asked[i].line = std::move(line);
  }

  // The lowest-numbered port that answers wins; the wait ends when no open
  // port below an answering one can still answer, or when the time is up.
  auto winner = [&]() -> int {
    for (int i = 0; i < count; ++i) {
      if (!asked[i].line) continue;
      if (asked[i].answered) return i;
      return -1;  // a lower port may still answer
    }
    return -1;
  };
  auto anyOpen = [&] {
    for (const Asked& a : asked)
      if (a.line) return true;
    return false;
  };
  if (anyOpen()) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto take = [&](int i) {
      Asked& a = asked[i];
      if (!a.line || a.answered) return;
      a.received += a.line->readAll();
      if (HoldsOkLine(a.received)) a.answered = true;
      if (winner() >= 0) loop.quit();
    };
    for (int i = 0; i < count; ++i) {
      if (asked[i].line) QObject::connect(asked[i].line.get(), &SerialLine::dataReady, &loop, [&take, i] { take(i); });
    }
    // Answers that came before the loop started.
    for (int i = 0; i < count; ++i) take(i);
    if (winner() < 0) {
      deadline.start(ModemLine::ProbeWait());
      loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
  }

  // A port answered only when a lower one could not: take the lowest answer.
  int found = -1;
  for (int i = 0; i < count; ++i) {
    if (asked[i].line && asked[i].answered) {
      found = i;
      break;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (i != found && asked[i].line) asked[i].line->close();
  }

  SetupSettings& s = LiveSettings();
  const int port = found >= 0 ? found + 1 : 1;
  QString status;
  if (found >= 0) {
    status = QStringLiteral("Your Modem Comm Port Is ") + QString::number(port) + u'.';
    std::unique_ptr<SerialLine> line = std::move(asked[found].line);
    line->clearReceived();
    // Switch the modem's caller-ID report on; a failed write is ignored.
    line->write(QByteArrayLiteral("AT#CID=1\r"));
    ModemLine::Adopt(std::move(line));
  } else {
    // No modem: no command goes to a port nobody answered on, and none stays open.
    status = QStringLiteral("Modem Not Detected Or In Use.");
  }
  s.ModemPort = static_cast<qint16>(port);
  s.txtModemPort = QString::number(port);
  ModemLine::SetTexts(status, QStringLiteral("COM Port # ") + QString::number(port), CallerIdOn);
  ModemLine::SetNoModemFound(found < 0);
}

}  // namespace OmbrelDeliveryMasterModule
