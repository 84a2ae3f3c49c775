#pragma once

#include <QByteArray>
#include <QString>

// A switch for tests only: it makes the k-th file-changing operation of the
// file layer (a write, a resize, a sync, a rename, a delete, a file put in
// place) fail, so that a test can run a routine once for every k and show
// that no failure loses a file. Off unless a test turns it on; the program never does.
namespace FileFaults {

// From now on, the k-th file-changing operation (counting from 1) fails.
void FailOperation(int k);
// From now on, the k-th file-changing operation and every one after it fail,
// as when the machine stops there: nothing after it reaches the disk.
void StopAtOperation(int k);
// Besides the operation chosen above, the k-th one fails too (and, with
// `stop`, every one after it): a second failure on the way back from the first.
void AlsoFailOperation(int k, bool stop);
// As StopAtOperation(k), and when the k-th operation is a write it gets the
// first half of its bytes in before it fails: a full copy-on-write disk,
// where even writing over bytes a file already has needs new room, so
// nothing after it, a write back of the old bytes included, gets in.
void CutWriteAt(int k);
// From now on, the k-th file-changing operation ends the process before it
// is made (with exit code kEndedHere), as a crash or a kill would: for a
// test that runs a routine in a child process and looks at the files after.
inline constexpr int kEndedHere = 77;
void EndProcessAtOperation(int k);
// Turns the switch off and resets the count.
void Off();
// File-changing operations counted since FailOperation.
int Operations();
// True once the chosen operation has been made to fail.
bool Tripped();
// True once a stop chosen above (StopAtOperation, or AlsoFailOperation with
// `stop`) has been reached: from then on nothing reaches the disk, not even
// the clean-up of what the stopped routine had begun.
bool Stopped();

// From now on, a rewrite of many files together (StagedFolderRewrite) stops
// as a crash would after its first k renames: nothing after them is done, no
// clean-up either. k = -1 stops it once every new file is written, before the
// list that marks them complete. Off() turns it off.
void StopBatchAfterRenames(int k);
// The stop point chosen above, or INT_MIN when there is none.
int BatchStop();

// Asked by the file layer just before a file-changing operation: false when
// this operation is to fail.
bool Allow();
// Asked by the file layer just before it writes `length` bytes: how many of
// them may go in (all of them, part of them when the write is to be cut
// short, or -1 when it is to fail with none). One operation, as Allow().
qint64 AllowWrite(qint64 length);

// From now on, the k-th sync of the data folder itself (what makes a name
// given or taken there durable) fails once, as on a file system that refuses
// it. Counted apart from the file-changing operations. Off() turns it off.
void FailFolderSync(int k);
// Asked before such a sync: false when it is to fail.
bool AllowFolderSync();

// From now on, the k-th read of a list of a change of several files (its
// open, its read, counting from 1) fails once, as when a share is not ready or
// no descriptor is left. Off() turns it off.
void FailListRead(int k);
// Asked by the file layer before each such open or read: false when it is to fail.
bool AllowListRead();

// From now on, every open of a file for writing fails, as on a file or medium
// the program may read but not write (a read-only file, a locked file, a
// write-protected disk). Off() turns it off.
void RefuseWriteOpens();
// Opens for writing asked for (and refused) since RefuseWriteOpens.
int RefusedWriteOpens();
// Asked by the file layer before it opens a file for writing: false when the
// open is to fail.
bool AllowWriteOpen();

// From now on, the k-th status check (is it there, what is it) of a path
// ending in `pathEnd` (every path: "") fails with an I/O error, as on a flaky
// network folder or a failing disk, and so do the `times` - 1 after it.
// Off() turns it off.
void FailStatusCheck(const QString& pathEnd, int k = 1, int times = 1);
// The same for reads of a file's bytes (its open and its read).
void FailRead(const QString& pathEnd, int k = 1, int times = 1);
// The same for the rename that puts a rewritten file's new self in its place,
// `pathEnd` matching the file's own name: the rename is refused, as when the
// file is locked or the folder will not take the name.
void FailRename(const QString& pathEnd, int k = 1, int times = 1);
// Asked by the file layer before such a status check, read or rename of
// `path`: false when it is to fail.
bool AllowStatusCheck(const QByteArray& path);
bool AllowRead(const QByteArray& path);
bool AllowRename(const QByteArray& path);
// The status checks, reads and renames made to fail since they were chosen.
int FailedChecks();

}  // namespace FileFaults
