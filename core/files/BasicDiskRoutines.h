#pragma once

#include "core/files/AppFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

// The file routines every part of the program reaches its data through. All
// names are relative names of the application folder (see AppFolder). A
// routine that fails reports it by its result and leaves the files as they were.
namespace BasicDiskRoutines {

// True when the name is an existing file. When it is missing but "/Backup"
// holds a copy, the copy is put back first (the copy stays) and the answer is True.
bool FileExists(const QString& name);

// Copies the source over the destination. The destination is replaced only
// when the copy is complete.
bool CopyAppFile(const QString& source, const QString& destination);

// Records in a fixed-length-record file: its length / the record length,
// halves rounded to even; 0 when the file is missing (after FileExists,
// which may restore it).
int GetRecordCount(const QString& name, int recordLength);

// Reads a text file whole, within the limit suited to it (TextLimits); a
// larger file is refused and logged.
TextInputFile OpenForInput(const QString& name, qint64 limit = TextLimits::kDataFile);
TextOutputFile OpenForOutput(const QString& name);
// Opens for reading and writing records; a missing file is created empty.
RandomFile OpenRandomFile(const QString& name, int recordLength);
RandomFile OpenSecondRandomFile(const QString& name, int recordLength);
// Opens for reading records only, so a file the program may read but not
// write is read all the same; a missing file is not created (not open).
RandomFile OpenRandomFileForReading(const QString& name, int recordLength);

// Closes every open file of the program, then deletes the file when there is one.
bool DeleteAppFile(const QString& name);
// Deletes the copy under "/Backup", then the file.
bool DeleteFileAndBackup(const QString& name);
// Deletes the file and its copy under "/Backup", both or neither: the file
// first moves to a second name ("<name>.deleted"), then the copy is deleted,
// then the file under its second name; when the copy cannot be deleted, the
// file takes its own name back. True when neither is left under its name (a
// second name that cannot be deleted then is logged and left).
bool DeleteFileAndBackupTogether(const QString& name);
// Creates the folder when nothing of that name exists; its parent must exist.
bool EnsureAppFolder(const QString& folder);
// Renames a file; refused when the new name exists. Closes all files.
bool RenameAppFile(const QString& oldName, const QString& newName);

inline const QString kTemporaryFile = QStringLiteral("/TemporaryFile.txt");

// "/TemporaryFile.txt" takes the name of the file, replacing it in one step,
// and the file's copy under "/Backup" is then deleted. When "/TemporaryFile.txt"
// cannot take its place, the file and its copy stay as they were.
bool ReplaceWithTemporaryFile(const QString& name);

// The data files copied to "/Backup" when the program ends, in order.
const QStringList& ExitBackupList();

// Copies the files of the exit backup list into "/Backup". A file missing in
// the application folder leaves its old copy alone. Errors are skipped; the
// result is the number of files that could not be copied.
int BackupDataFiles();
int CopyDataFilesToBackup();

// What becomes of a file's copy under "/Backup" once the file is rewritten.
enum class BackupCopy { Keep, Remove, Refresh };

// Rewrites a whole text file: the new text is written beside it and takes its
// place only when complete, and only then is the copy under "/Backup" removed
// or refreshed. False, with the old file and its copy untouched, on failure.
bool RewriteTextFile(const QString& name, const std::function<void(TextWriter&)>& write,
                     BackupCopy backup);

// Rewrites a whole text file as RewriteTextFile does, then removes its copy
// under "/Backup". True when the file holds the new text: a copy that cannot
// be removed afterwards is logged, not counted as a failure, since the file
// itself is saved (the copy only comes back should the file go missing).
bool SaveTextFile(const QString& name, const std::function<void(TextWriter&)>& write);
// Removes the copy under "/Backup" of a file that was just changed as `done`
// says ("was saved"); a copy that cannot be removed is logged, since the file
// itself holds the change.
void DropBackupCopy(const QString& name, const QString& done);

// Replaces several files as one step, through one list of the change that
// a stop of the program can always finish. The list ("/Replacing.lst", or
// "/Replacing.2.lst" to "/Replacing.9.lst" while an earlier one waits for the
// next start) is on the disk before any new file is written; it holds its
// state word ("staging", "forward", "undoing"), then for each file its name,
// its new self's name and whether the file was there ("1" or "0"), then
// their count, every line ended by CR LF. Every new file is written whole,
// onto the disk, under its staged name (StagedNameOf) before any file is
// replaced; then the list says "forward", and each file's old self keeps a
// second name ("<name>.old") until every file is in place. A failure on the
// way first makes the list say "undoing", then puts back every file already
// replaced (a file that was missing is removed again). The caller learns one
// of three outcomes:
//   Done        every file holds its new bytes;
//   Unchanged   every file is as it was;
//   AtNextStart neither could be reached now: the list stays, the next start
//               finishes the change the way the list says, and until then no
//               file it names is written (HeldUntilNextStart).
// A single file is replaced by one rename, with no list, and is never
// AtNextStart.
enum class ChangeOutcome { Done, Unchanged, AtNextStart };
struct FileReplacement {
  QString name;  // the file (a relative name)
  QByteArray bytes;
};
ChangeOutcome ReplaceFilesTogether(const std::vector<FileReplacement>& files);

// The name a file's new self is written under before it takes the file's
// name: "<name>.new", or for the three customer files "/CustomerData.new",
// "/ContractInfo.new" and "/CycleInfo.new".
QString StagedNameOf(const QString& name);

// Finishes, at the start of the program, every change of several files that
// a stop interrupted, the way its list says: forward once every new file was
// written, backward once the way back began, dropped (its new files removed)
// before that. A list the program did not write (an entry that is not a file
// and its new self in the same folder inside the data folder after links are
// followed, a file that is a folder or a link) or cannot read (torn, its line
// ends changed, a count that does not match) is acted on not at all: it is
// kept aside under its name and ".set-aside" (".set-aside.2", ...), which no
// start reads, with one line in the program log. A list that cannot be
// finished now stays for the next start, logged; its files are held until
// then and nothing else is. The result is the number of files put in place.
int FinishInterruptedReplacement();

// True when a change of several files that names the file waits for the
// next start: its records must not be written before then, for the record
// numbers the program shows may be stale.
bool HeldUntilNextStart(const QString& name);

// The one check that every routine writing, deleting or renaming a file of
// the data folder makes first: true, with a line in the program log, when the
// name is a file that a change waiting for the next start names, or that
// file's new self or second name. The routine then leaves the file as it is
// and fails, as on a file the program may not write.
bool RefuseHeld(const QString& name);

inline const QString kReplacingList = QStringLiteral("/Replacing.lst");
inline const QString kSetAside = QStringLiteral(".set-aside");

// Deletes records from a fixed-length-record file by rewriting it with the
// records `keep` accepts, in their order. The file is replaced in one step,
// then its copy under "/Backup" is dealt with as asked. A partial record at
// the end of the file (a torn write) is never kept. The new file is written
// beside the old one, reaches the disk, and takes its name in one step: a
// failure before that leaves the file as it was (`replaced` false); `ok` also
// needs the copy dealt with. Records stream through in blocks.
struct RecordRewrite {
  bool ok = false;
  bool replaced = false;
  qint64 kept = 0;
  qint64 removed = 0;
  bool droppedPartialRecord = false;
};
RecordRewrite DeleteRecordsByRewrite(const QString& name, int recordLength,
                                     const std::function<bool(qint64 recordNo, const char* record)>& keep,
                                     BackupCopy backup);

template <class R>
RecordRewrite DeleteRecordsByRewrite(const QString& name, const RecordLayout<R>& layout,
                                     const std::function<bool(qint64 recordNo, const R&)>& keep,
                                     BackupCopy backup) {
  R record{};
  return DeleteRecordsByRewrite(
      name, layout.length(),
      [&](qint64 n, const char* bytes) {
        layout.decode(bytes, record);
        return keep(n, record);
      },
      backup);
}

// The names of the plain files of a folder (hidden ones left out), in the
// folder's own order, in the file system's encoding; empty when the folder
// cannot be read. One pass over the folder, no per-name file status unless
// the file system does not tell the kind of an entry.
std::vector<std::string> FileNamesIn(const QString& folder);

// Removes files (full paths in the file system's encoding) on a worker of its
// own, so that the caller does not wait while the file system frees them: on
// some file systems the dearest part of replacing a small file. An orderly end
// of the program waits a moment for them; what is left then (or after a
// crash) their owner finds and hands over again at the next start.
void RemoveFilesLater(std::vector<QByteArray> paths);
// Closes file descriptors on the same worker: a replaced file whose old self
// is still open is freed by the file system at that close, not while the
// caller waits. At the program's end what is left is closed with it.
void CloseFilesLater(std::vector<int> fds);
// Waits until every file handed over so far is removed (or closed).
void WaitForRemovals();

// Replaces many files of one folder together, far cheaper than one safe
// replacement after another, with the same promise: whatever moment the
// program stops at (a crash, a kill, a power cut), each file is its old or
// its new self, never torn, never missing.
//
// stage() writes a file's new text beside it ("<name>.new"). commit() makes
// every staged file durable at once, writes the list of the change (as
// ReplaceFilesTogether does, in its "forward" state, since every new file is
// then complete), renames each over its file, makes the renames durable with
// one sync of the folder, then removes the list. The start's
// FinishInterruptedReplacement completes the renames of such a list; files
// staged before a stop and never listed are removed by RemoveUnlistedFiles.
// Each replaced file's old self keeps a second name ("<name>.old") until the
// rename, so that freeing it is left to RemoveFilesLater.
class StagedFolderRewrite {
 public:
  // `folder` is a relative name.
  explicit StagedFolderRewrite(const QString& folder);
  ~StagedFolderRewrite();
  StagedFolderRewrite(const StagedFolderRewrite&) = delete;
  StagedFolderRewrite& operator=(const StagedFolderRewrite&) = delete;

  // Writes the new text of the folder's file `name` ("20260001.txt") to its
  // staged file. False, with nothing staged for it, when the write fails.
  bool stage(const QString& name, const QByteArray& bytes);
  int stagedCount() const { return static_cast<int>(staged_.size()); }

  struct Result {
    QStringList replaced;  // names now holding their new text
    QStringList failed;    // names left as they were
    bool stopped = false;  // stopped by FileFaults::StopBatchAfterRenames, as a crash would
  };
  // Puts every staged file in place. Files that could not be are left old and
  // their staged files removed.
  Result commit();

  // Removes files of the folder ("20260001.txt.new", "20260001.txt.old")
  // that a stop left behind before their list was written, or after it went;
  // a file that a list waiting for the next start names stays.
  static void RemoveUnlistedFiles(const QString& folder, const std::vector<std::string>& names);

  // The time spent writing staged files and the list, and making them durable
  // and renaming them, in nanoseconds since this object was made.
  qint64 writeNs() const { return writeNs_; }
  qint64 syncNs() const { return syncNs_; }

  static constexpr char kStagedSuffix[] = ".new";
  static constexpr char kOldSuffix[] = ".old";

 private:
  void dropStaged();
  QString name_;       // the folder's relative name, no trailing separator
  QByteArray folder_;  // native path, no trailing separator
  std::vector<QByteArray> staged_;  // names of the folder's files, staged
  qint64 writeNs_ = 0;
  qint64 syncNs_ = 0;
};

}  // namespace BasicDiskRoutines
