#pragma once

#include <QString>

// A log of what the program skipped or could not do without troubling the
// operator (an unreadable delivery file, a backup copy that failed). One line
// per event in "/ProgramLog.txt" of the data folder, and on the standard error.
// The log is kept small: past kRotateAt bytes it becomes "/ProgramLog.old.txt"
// (replacing the older one) and a new log begins.
namespace ProgramLog {

inline constexpr qint64 kRotateAt = 256 * 1024;

void Line(const QString& text);

// A file the program skipped (a damaged delivery file, a file too large to
// read): logged once for each state of the file, so a file that stays as it
// is does not fill the log again at every start. The line names the file
// (its path inside the data folder), the reason, its size and last change.
void FileSkipped(const QString& path, const QString& reason);

}  // namespace ProgramLog
