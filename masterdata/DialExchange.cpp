/*
 * Runs one modem call as a Qt object driven by signals. start or startAfterAsking sends a command
 * through send, which connects the serial line's dataReady signal to take and starts the
 * single-shot timer. take splits the reply into lines and either dials after an "OK" to "AT" or
 * ends the call. finish disconnects, stops the timer and then emits finished; timedOut covers a
 * modem that sends no final code.
 */
#include "masterdata/DialExchange.h"

#include "platform/SerialPort.h"

namespace {

// The modem's final result codes other than "OK"; CONNECT may carry a speed.
bool IsFinalFailure(const QString& line) {
  // Each code is matched against a whole trimmed line, so a line that only contains a code does
  // not count.
  static const char* const codes[] = {"ERROR", "BUSY", "NO DIALTONE", "NO DIAL TONE", "NO CARRIER", "NO ANSWER"};
  for (const char* code : codes) {
    if (line == QLatin1String(code)) return true;
  }
  return line == QLatin1String("CONNECT") || line.startsWith(QLatin1String("CONNECT "));
}

}  // namespace

DialExchange::DialExchange(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { timedOut(); });
}

bool DialExchange::IsDiallable(const QString& number) {
  if (number.trimmed().isEmpty()) return false;
  for (QChar c : number) {
    // isDigit also accepts digits of other scripts; the check below 128 keeps only 0 to 9.
    if (c.isDigit() && c.unicode() < 128) continue;
    if (QStringLiteral(" -().+*#,wWpPtT").contains(c)) continue;
    return false;
  }
  return true;
}

bool DialExchange::start(SerialLine* line, const QString& number) {
  // Any earlier call's connection and timer are dropped first, so only one call is ever followed.
  cancel();
  number_ = number;
  asking_ = false;
  line_ = line;
  return dial();
}

bool DialExchange::startAfterAsking(SerialLine* line, const QString& number, int askMs) {
  cancel();
  number_ = number;
  asking_ = true;
  line_ = line;
  return send(QByteArrayLiteral("AT\r"), askMs);
}

bool DialExchange::dial() {
  asking_ = false;
  // The number goes out as Latin-1: 555-1234 sends ATDT555-1234; then CR.
  if (!send(QByteArrayLiteral("ATDT") + number_.toLatin1() + QByteArrayLiteral(";\r"), timeoutMs_)) return false;
  emit dialSent(number_);
  take();  // bytes that came with the write
  return true;
}

bool DialExchange::send(const QByteArray& command, int waitMs) {
  // cancel clears line_, so the line is held here and set again only after the write succeeded; a
  // failed send leaves the object not waiting.
  SerialLine* line = line_;
  cancel();
  reply_.clear();
  scanned_ = 0;
  if (!line || !line->isOpen()) {
    finish(Outcome::LineFailed, QString());
    return false;
  }
  line->clearReceived();
  if (!line->write(command)) {
    finish(Outcome::LineFailed, QString());
    return false;
  }
  line_ = line;
  connection_ = connect(line, &SerialLine::dataReady, this, [this] { take(); });
  timer_.start(waitMs);
  return true;
}

void DialExchange::cancel() {
  timer_.stop();
  if (connection_) disconnect(connection_);
  connection_ = {};
  line_ = nullptr;
}

void DialExchange::take() {
  if (!line_) return;
  reply_ += line_->readAll();
  // Only whole lines are read; a part line waits for the rest of its bytes.
  qsizetype start = scanned_;
  // The scan resumes at scanned_, so bytes already split are not read twice; the empty piece
  // between a CR and an LF trims to nothing and matches no code.
  for (qsizetype i = scanned_; i < reply_.size(); ++i) {
    const char c = reply_[i];
    if (c != '\r' && c != '\n') continue;
    const QString line = QString::fromLatin1(reply_.mid(start, i - start)).trimmed();
    start = i + 1;
    scanned_ = start;
    if (asking_) {
      // A modem answers "AT" with "OK"; anything else that ends a command
      // (an "ERROR" of a device that is no modem) is no modem to dial.
      if (line == QLatin1String("OK")) {
        // dial runs send again, which clears reply_ and scanned_, so the loop must stop here
        // rather than read on in the old buffer.
        dial();
        return;
      }
      if (IsFinalFailure(line)) {
        finish(Outcome::NoModem, line);
        return;
      }
      continue;
    }
    if (line == QLatin1String("OK")) {
      finish(Outcome::Answered, line);
      return;
    }
    if (IsFinalFailure(line)) {
      finish(Outcome::NotPlaced, line);
      return;
    }
  }
}

void DialExchange::timedOut() {
  if (!line_) return;
  if (asking_) {
    finish(Outcome::NoModem, QString());
    return;
  }
  // ATH is sent to hang up before NoAnswer is reported; whether the write worked is not checked.
  line_->write(QByteArrayLiteral("ATH\r"));
  finish(Outcome::NoAnswer, QString());
}

void DialExchange::finish(Outcome outcome, const QString& code) {
  // cancel runs before the signal, so a slot connected to finished can start a new call on this
  // same object.
  cancel();
  emit finished(outcome, code);
}
