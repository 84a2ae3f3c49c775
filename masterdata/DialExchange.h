#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class SerialLine;

// One call placed through the modem: the dial command is sent, and the
// modem's reply is read line by line as its bytes arrive, until a final
// result code comes or the wait runs out. Driven by received bytes and a
// timer; nothing waits in a loop.
class DialExchange : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Answered,    // "OK": the number was dialled, the call waits for the handset
    NotPlaced,   // another final result code (BUSY, NO DIALTONE, ERROR, ...)
    NoAnswer,    // no final result code within the wait
    LineFailed,  // the command could not be sent
    NoModem,     // asked first, nothing on the line answered "OK"
  };

  explicit DialExchange(QObject* parent = nullptr);

  // Only digits, blanks, - ( ) . + * # , and W P T (either case) may reach the
  // modem: anything else could be read by it as a command.
  static bool IsDiallable(const QString& number);

  // Sends "ATDT" + number + ";" CR after emptying the receive buffer. False
  // (and `finished` with LineFailed) when the line cannot take it.
  bool start(SerialLine* line, const QString& number);
  // The same, but first asks "AT" and dials only when a modem answers "OK"
  // within `askMs`; otherwise `finished` with NoModem, and nothing is dialled.
  bool startAfterAsking(SerialLine* line, const QString& number, int askMs);
  // Stops waiting; nothing more is reported for this call.
  void cancel();
  bool waiting() const { return line_ != nullptr; }

  // Everything the modem sent since the dial command.
  const QByteArray& reply() const { return reply_; }

  // The wait for a final result code, 60 seconds unless changed.
  void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

 signals:
  // The dial command for `number` has gone out.
  void dialSent(const QString& number);
  // `code` is the final result code read (for NotPlaced).
  void finished(DialExchange::Outcome outcome, const QString& code);

 private:
  bool send(const QByteArray& command, int waitMs);
  bool dial();
  void take();
  void timedOut();
  void finish(Outcome outcome, const QString& code);

  SerialLine* line_ = nullptr;
  QMetaObject::Connection connection_;
  QByteArray reply_;
  qsizetype scanned_ = 0;  // bytes of reply_ already split into lines
  bool asking_ = false;    // waiting for the answer to "AT", not yet dialled
  QString number_;
  QTimer timer_;
  int timeoutMs_ = 60000;
};
