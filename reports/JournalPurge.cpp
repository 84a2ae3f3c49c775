/*
 * Turns a date range into a keep rule for the record rewrite, then turns the rewrite's report into
 * a Result, logging each failure and any dropped partial record.
 */
#include "reports/JournalPurge.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "reports/ReportRange.h"

namespace JournalPurge {

Result PurgeRange(const QString& journal, int recordLength, const DateOf& dateOf, const QDate& start,
                  const QDate& end) {
  using namespace BasicDiskRoutines;
  // The rewrite keeps a record when the rule returns true: a record outside the range, or one
  // whose date is invalid, since InRange rejects an invalid date.
  const RecordRewrite rewrite = DeleteRecordsByRewrite(
      journal, recordLength,
      [&](qint64, const char* record) { return !ReportRange::InRange(dateOf(record), start, end); },
      BackupCopy::Refresh);
  Result result;
  // Only a journal that was neither replaced nor rewritten returns the default NothingChanged with
  // zero counts. A replaced journal whose copy failed still reports its counts.
  if (!rewrite.replaced && !rewrite.ok) {
    ProgramLog::Line(QStringLiteral("Records of %1 could not be deleted; the file is unchanged.").arg(journal));
    return result;
  }
  result.kept = rewrite.kept;
  result.removed = rewrite.removed;
  if (rewrite.droppedPartialRecord)
    ProgramLog::Line(QStringLiteral("%1 ended in part of a record; the part was dropped.").arg(journal));
  result.outcome = rewrite.ok ? Outcome::Purged : Outcome::CopyNotRefreshed;
  if (!rewrite.ok)
    ProgramLog::Line(QStringLiteral("The copy of %1 under /Backup could not be brought up to date.").arg(journal));
  return result;
}

}  // namespace JournalPurge
