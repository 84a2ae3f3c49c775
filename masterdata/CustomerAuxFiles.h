#pragma once

#include "core/files/BasicDiskRoutines.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The six free-text boxes every customer keeps, one file per box under
// "/AuxFiles/<account>/AuxFile<n>/Data.txt", and their six shared headings in
// "/AuxHeadings.txt". A box file holds the box's text with CR LF line breaks,
// then CR LF; it is read back whole, so commas, quotes and blanks survive.
namespace CustomerAuxFiles {

inline constexpr int kBoxes = 6;
using Boxes = std::array<QString, kBoxes>;

inline const QString kHeadingsFile = QStringLiteral("/AuxHeadings.txt");

// Whether a trimmed account number can name the account's folder: not empty,
// "." or "..", without "/" or "\", and only printable characters the
// single-byte record holds.
bool IsSafeAccount(const QString& account);

// The relative name of a box's file; empty for an unsafe account.
QString BoxFile(const QString& account, int box);

// The text of a box ("\n" line breaks); nullopt when its file is missing or
// cannot be read whole now. A box that cannot be read is noted: the account's
// boxes are not saved over it (WriteBoxes) until a read of it succeeds.
std::optional<QString> ReadBox(const QString& account, int box);

// The box files of the account (relative names) that their last read could
// not read whole.
QStringList NotReadNow(const QString& account);

// Writes all six boxes (empty ones too), creating the account's folders first.
// The six files are replaced as one change (ReplaceFilesTogether): Unchanged,
// with every box file as it was and no folder it made left, when the account
// is unsafe, a box of it could not be read when shown (NotReadNow) or a file
// could not be written; AtNextStart when only the next start can finish it.
BasicDiskRoutines::ChangeOutcome WriteBoxes(const QString& account, const Boxes& texts);

// The headings in the file, at most six (a short file gives fewer); nullopt
// when there is no file or it cannot be read whole now (noted, as for a box).
std::optional<QStringList> ReadHeadings();
// Replaces the headings file in one step, then removes its copy under
// "/Backup"; false when the file could not be replaced, or could not be read
// when last read (it is not saved over).
bool SaveHeadings(const QStringList& headings);
// Whether the headings file could not be read when last read.
bool HeadingsNotReadNow();

}  // namespace CustomerAuxFiles
