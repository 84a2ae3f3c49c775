#pragma once

#include <QString>

#include <memory>

class SerialLine;

// The modem's serial line, shared by the start-up probe and the dialer: the
// port the probe found stays open here for the run, and the dialer opens it
// again after hanging up. The probe's texts are kept here too, so that the
// dialer shows them whenever it loads.
namespace ModemLine {

// The open line, or null when none is open.
SerialLine* Line();
bool IsOpen();
// Opens COM n, closing the line that was open. False when there is no such
// port or it cannot be opened (then no line is open).
bool Open(int comNumber);
// Closes the open line, if any.
void Close();
// Lets the open line go without waiting for the port: at the program's end.
void LetGo();

// What the dialer shows at its foot ("Your Modem Comm Port Is 3.") and in its
// help frame ("COM Port # 3").
QString StatusText();
QString PortLabel();
// Whether the set-up window shows its caller-ID label.
bool CallerIdLabelShown();

// True when the start-up probe found no modem and none has answered since:
// the dialer then asks the port before it dials.
bool NoModemFound();
void SetNoModemFound(bool none);

// How long the probe waits for the ports' answers, in milliseconds.
int ProbeWait();
void SetProbeWait(int milliseconds);

// Forgets the line and the texts (tests).
void Reset();

// Used by the probe: the line it found, and its texts.
void Adopt(std::unique_ptr<SerialLine> line);
void SetTexts(const QString& status, const QString& portLabel, bool callerIdLabel);

}  // namespace ModemLine

namespace OmbrelDeliveryMasterModule {

// Looks for a modem on COM 1 to COM 16: every port that exists is opened and
// asked "AT" at once, and the lowest-numbered port whose answer holds a line
// "OK" within the probe's wait is the modem. It stays open, with its
// caller-ID report switched on; every other port is closed. Sets the port
// number of the set-up window (txtModemPort, ModemPort) and the dialer's texts.
// With no port, nothing is waited for.
void DetectModemPort();

}  // namespace OmbrelDeliveryMasterModule
