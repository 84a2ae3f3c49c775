/*
 * Keeps the fault switch's state in file-scope variables that each setter resets and each Allow
 * query reads and advances. Every file-changing operation advances one shared counter, `count`,
 * through Allow() or AllowWrite(). Folder syncs, list reads, write opens and the per-path checks
 * keep counters of their own. A setter must come before the calls it is to count, because it
 * starts its count at zero.
 */
#include "core/files/FileFaults.h"

#include <climits>
#include <unistd.h>

namespace {
int failAt = 0;
int count = 0;
bool tripped = false;
bool stopped = false;  // every operation from failAt on fails
bool cutWrite = false;  // the write at failAt gets half its bytes in
int endAt = 0;  // the operation that ends the process
int alsoAt = 0;
bool alsoStopped = false;
// INT_MIN stands for no stop, since -1 is itself a stop point.
int batchStop = INT_MIN;
bool refuseWriteOpens = false;
int refusedWriteOpens = 0;
int failListReadAt = 0;
int listReads = 0;
// One per-path trigger; at <= 0 leaves it off, and an empty `end` matches every path.
struct Check {
  QByteArray end;
  int at = 0;     // the first matching call that fails
  int times = 1;  // how many fail from there
  int count = 0;  // matching calls so far
};
Check statusCheck, readCheck, renameCheck;
int failedChecks = 0;
int failFolderSyncAt = 0;
int folderSyncs = 0;

// Counts only calls whose path ends in `end`; with at = 3 and times = 2, matching calls 3 and 4
// fail and calls 1, 2 and 5 on pass.
bool AllowCall(const QByteArray& path, Check& check) {
  if (check.at <= 0 || !path.endsWith(check.end)) return true;
  ++check.count;
  if (check.count < check.at || check.count >= check.at + check.times) return true;
  ++failedChecks;
  return false;
}
}  // namespace

namespace FileFaults {

// Also clears the second failure, so AlsoFailOperation must come after this call.
void FailOperation(int k) {
  failAt = k;
  count = 0;
  tripped = false;
  stopped = false;
  cutWrite = false;
  alsoAt = 0;
  alsoStopped = false;
}

void AlsoFailOperation(int k, bool stop) {
  alsoAt = k;
  alsoStopped = stop;
}

void StopAtOperation(int k) {
  FailOperation(k);
  stopped = true;
}

void CutWriteAt(int k) {
  StopAtOperation(k);
  cutWrite = true;
}

// Clearing failAt leaves `count` to be advanced by the endAt test alone.
void EndProcessAtOperation(int k) {
  FailOperation(0);
  count = 0;
  endAt = k;
}

void Off() {
  FailOperation(0);
  endAt = 0;
  batchStop = INT_MIN;
  refuseWriteOpens = false;
  refusedWriteOpens = 0;
  failListReadAt = 0;
  listReads = 0;
  statusCheck = readCheck = renameCheck = Check{};
  failedChecks = 0;
  failFolderSyncAt = 0;
  folderSyncs = 0;
}

void FailFolderSync(int k) {
  failFolderSyncAt = k;
  folderSyncs = 0;
}

// Fails exactly once: the count passes k, so later syncs pass.
bool AllowFolderSync() { return failFolderSyncAt <= 0 || ++folderSyncs != failFolderSyncAt; }

void FailStatusCheck(const QString& pathEnd, int k, int times) {
  statusCheck = Check{pathEnd.toUtf8(), k, times, 0};
  failedChecks = 0;
}

void FailRead(const QString& pathEnd, int k, int times) {
  readCheck = Check{pathEnd.toUtf8(), k, times, 0};
  failedChecks = 0;
}

void FailRename(const QString& pathEnd, int k, int times) {
  renameCheck = Check{pathEnd.toUtf8(), k, times, 0};
  failedChecks = 0;
}

bool AllowStatusCheck(const QByteArray& path) { return AllowCall(path, statusCheck); }
bool AllowRename(const QByteArray& path) { return AllowCall(path, renameCheck); }
bool AllowRead(const QByteArray& path) { return AllowCall(path, readCheck); }
int FailedChecks() { return failedChecks; }

void FailListRead(int k) {
  failListReadAt = k;
  listReads = 0;
}

bool AllowListRead() { return failListReadAt <= 0 || ++listReads != failListReadAt; }

void RefuseWriteOpens() {
  refuseWriteOpens = true;
  refusedWriteOpens = 0;
}

int RefusedWriteOpens() { return refusedWriteOpens; }

bool AllowWriteOpen() {
  if (!refuseWriteOpens) return true;
  ++refusedWriteOpens;
  return false;
}

void StopBatchAfterRenames(int k) { batchStop = k; }

int BatchStop() { return batchStop; }

int Operations() { return count; }

bool Tripped() { return tripped; }

// With failAt at 0 nothing counts as stopped, a second stop included.
bool Stopped() {
  if (failAt <= 0) return false;
  return (stopped && count >= failAt) || (alsoStopped && alsoAt > 0 && count >= alsoAt);
}

bool Allow() {
  // Ends the process before the operation is counted as failed or made.
  if (endAt > 0 && ++count == endAt) ::_exit(kEndedHere);
  if (failAt <= 0) return true;
  ++count;
  // The second failure is looked at only while failAt is set.
  const bool also = alsoAt > 0 && (count == alsoAt || (alsoStopped && count > alsoAt));
  if (!also && (count < failAt || (count > failAt && !stopped))) return true;
  tripped = true;
  return false;
}

// With CutWriteAt(k), a 100-byte write at operation k gets 50 in; later writes are refused with
// -1, because the stop holds.
qint64 AllowWrite(qint64 length) {
  if (Allow()) return length;
  return cutWrite && count == failAt ? length / 2 : -1;
}

}  // namespace FileFaults
