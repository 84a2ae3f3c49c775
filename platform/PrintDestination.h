#pragma once

#include <QString>
#include <optional>

// Where printouts go. With a printer set up in the system (a default
// destination), to that printer. With none, each printed document becomes a
// PDF file of its own in the printout folder, under a name that no file has
// yet, so that nothing is ever overwritten.
namespace PrintDestination {

// Whether the system has a default printer. Tests set the answer, so that
// they never reach a real printer.
bool HasPrinter();
void SetHasPrinter(std::optional<bool> answer);  // nullopt: ask the system

// The folder of the PDF printouts: "OmbrelDeliveryScheduler" in the user's
// documents folder, never inside the data folder. Tests set their own.
QString PrintoutFolder();
void SetPrintoutFolder(const QString& folder);  // empty: the documents folder's

// A printout's title as a file name: characters that a file name cannot hold
// or that would lead out of its folder (path separators, ":", "*", "?",
// quotes, "<", ">", "|", control characters) become "-", blanks and dots at
// either end go, and an empty result is "Printout".
QString SafeFileName(const QString& title);

// The file for a printout titled `title` in the printout folder ("<title>.pdf").
QString PrintoutFile(const QString& title);

// The name ReserveFreeFile would take now, without creating the file: the
// folder is made when missing, so that the printer dialog, which refuses a
// file in a missing folder and asks before replacing one, is shown a name it
// takes as it is.
QString FreeFileName(const QString& file);

// Creates `file` empty when no file of that name exists, else the first free
// one of "<name> (2).<suffix>", "<name> (3).<suffix>", ..., creating its
// folder when missing, and returns the file created. Empty, with the reason
// in `error`, when the folder cannot take a file.
QString ReserveFreeFile(const QString& file, QString* error);

// Whether `file` holds a PDF written to its end ("%%EOF"): a PDF writer
// whose disk fills goes on without a word and leaves the file cut short.
bool IsCompletePdf(const QString& file);

}  // namespace PrintDestination
