#pragma once

#include <QString>

namespace ApplicationRoutines {

// A message box with the prompt, OK only, and the title.
void ShowMessage(const QString& prompt, const QString& title);

// "Your Calendar Selection is Invalid", OK only, no title.
void ShowInvalidCalendarSelection();

// True when the three set-up files exist (each restored from its copy under
// "/Backup" when only the copy is there): MyBusinessData.txt, Settings.txt,
// DeliverySettings.txt, looked up in that order up to the first missing one.
bool SetupFilesExist();

// Opens an address in the desktop's browser. Only web addresses (http, https)
// and files inside the program's own folders are opened; nothing else, and
// nothing for an empty address. No shell is started.
bool OpenURL(const QString& address);

// The addresses of the Order Forms and Help menus, kept in "/Links.ini" of
// the data folder for the business to fill in. The file is made, with every
// entry empty, when it is missing.
enum class Link { AddressLabels, ShippingLabels, PlainPaper, PerfedPaper, Checks, DepositSlips, Graytex, UserManual };
QString LinkAddress(Link link);

}  // namespace ApplicationRoutines
