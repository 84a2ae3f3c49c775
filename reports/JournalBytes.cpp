/*
 * Opens a file read-only; on failure it sets the caller's flag and logs the file's error, and it
 * never clears the flag.
 */
#include "reports/JournalBytes.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"

RandomFile OpenJournalForReading(const QString& name, int length, bool& unreadable) {
  RandomFile file = BasicDiskRoutines::OpenRandomFileForReading(name, length);
  if (!file.isOpen()) {
    unreadable = true;
    ProgramLog::Line(QStringLiteral("%1 could not be read: %2").arg(name, file.errorString()));
  }
  return file;
}
