#pragma once

#include <QString>

// A log of what the program skipped or could not do without troubling the
// operator (an unreadable delivery file, a backup copy that failed). One line
// per event in "/ProgramLog.txt" of the data folder, and on the standard error.
namespace ProgramLog {

void Line(const QString& text);

}  // namespace ProgramLog
