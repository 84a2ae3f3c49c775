#pragma once

#include <QDate>
#include <QString>
#include <functional>

// Deletes the records of a date range from a journal. The records kept go to
// a new file that reaches the disk and then takes the journal's name in one
// step; only then is the journal's copy under "/Backup" brought up to date,
// also through a file that takes the copy's name when complete. Records
// stream through in blocks. A record whose date cannot be read is kept; a
// torn last record (part of a record at the end) is dropped and logged.
namespace JournalPurge {

enum class Outcome {
  Purged,            // journal rewritten and copy refreshed
  NothingChanged,    // the journal could not be rewritten: journal and copy as they were
  CopyNotRefreshed,  // journal rewritten, its copy under "/Backup" left as it was
};

struct Result {
  Outcome outcome = Outcome::NothingChanged;
  qint64 kept = 0;
  qint64 removed = 0;
};

// The date of a record from its bytes; an invalid date when it cannot be read.
using DateOf = std::function<QDate(const char* record)>;

// A missing journal (with no copy to restore it from) is left missing.
Result PurgeRange(const QString& journal, int recordLength, const DateOf& dateOf, const QDate& start,
                  const QDate& end);

}  // namespace JournalPurge
