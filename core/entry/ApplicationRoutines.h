#pragma once

#include <QString>

namespace ApplicationRoutines {

// A message box with the prompt, OK only, and the title.
void ShowMessage(const QString& prompt, const QString& title);

// "Your Calendar Selection is Invalid", OK only, no title.
void ShowInvalidCalendarSelection();

// Tells the operator that a file of the data folder cannot be read now (a
// failing disk, a network folder not ready) and what is not done for it:
// "<file> cannot be read now. <consequence>", OK only.
void TellCannotRead(const QString& file, const QString& consequence, const QString& title = QString());

// True unless one of the three set-up files is really missing (each restored
// from its copy under "/Backup" when only the copy is there):
// MyBusinessData.txt, Settings.txt, DeliverySettings.txt, looked up in that
// order up to the first missing one. A file that cannot be looked at now is
// no missing one: the first set-up is never offered over it.
bool SetupFilesExist();

// Opens an address in the desktop's browser. Only web addresses (http, https)
// and files inside the program's own folders are opened; nothing else, and
// nothing for an empty address. No shell is started.
bool OpenURL(const QString& address);

// The addresses of the Order Forms and Help menus, kept in "/Links.ini" of
// the data folder for the business to fill in. The file is made, with every
// entry empty, when it is really missing; one that cannot be looked at or read
// now gives no address, and the operator is told.
enum class Link { AddressLabels, ShippingLabels, PlainPaper, PerfedPaper, Checks, DepositSlips, Graytex, UserManual };
QString LinkAddress(Link link);

}  // namespace ApplicationRoutines
