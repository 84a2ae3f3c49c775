#pragma once

#include "core/files/AppFiles.h"
#include "core/files/ChangeList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The file routines every part of the program reaches its data through. All
// names are relative names of the application folder (see AppFolder). A
// routine that fails reports it by its result and leaves the files as they were.
namespace BasicDiskRoutines {

// Whether the name is an existing file: the one way to ask. Only a file that
// is really missing (no such file) and has a copy under "/Backup" is put back
// from the copy first (the copy stays). Unknown is "cannot tell now", never
// "missing": a status check that fails, a copy that cannot be looked at, or a
// copy that cannot be put back (a full disk, a failed read), each logged. A
// caller decides its Unknown case: whatever it would write, number or post
// from the file does not happen, and the operator is told which file cannot
// be read.
enum class Presence { File, Missing, Unknown };
Presence LookUp(const QString& name);
// There is deliberately no yes-or-no form of this question: "no" would mix
// "missing" with "cannot tell now".

// Copies the source over the destination. The destination is replaced only
// when the copy is complete.
bool CopyAppFile(const QString& source, const QString& destination);

// Records in a fixed-length-record file: its length / the record length,
// halves rounded to even; 0 when the file is missing (after LookUp, which may
// restore it); -1 when it cannot be looked at now, never 0.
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

// Closes every open file of the program, then deletes the file when there is
// one. True when no file has the name: a status check that fails is false.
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
// the application folder leaves its old copy alone, and so does a file whose
// records wait to be put back at the next start, and a customer file shorter
// than its copy when no customer was deleted in the run (NoteShortened):
// what made it shorter is no change the program made, and the copy may be
// all that is left of the customers. Errors are skipped; the result is the
// number of files that could not be copied.
int BackupDataFiles();
int CopyDataFilesToBackup();
// Notes that the program made the file shorter in this run (a customer
// deleted), so that the exit copies it over a longer copy.
void NoteShortened(const QString& name);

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

// The whole records of a fixed-length-record file, read at once (a part of a
// record at the end is left out); empty when the file is really missing
// (after LookUp, which may restore it); nullopt when it cannot be checked
// or read whole now, which is never taken for an empty file.
std::optional<QByteArray> ReadWholeRecords(const QString& name, int recordLength);

// The same records decoded, in file order.
template <class R>
std::optional<std::vector<R>> ReadAllRecords(const QString& name, const RecordLayout<R>& layout) {
  const std::optional<QByteArray> bytes = ReadWholeRecords(name, layout.length());
  if (!bytes) return std::nullopt;
  const qsizetype count = bytes->size() / layout.length();
  std::vector<R> records(static_cast<size_t>(count));
  for (qsizetype i = 0; i < count; ++i) layout.decode(bytes->constData() + i * layout.length(), records[i]);
  return records;
}

// The names of the plain files of a folder (hidden ones left out), in the
// folder's own order, in the file system's encoding; empty when the folder
// cannot be read. One pass over the folder, no per-name file status unless
// the file system does not tell the kind of an entry.
std::vector<std::string> FileNamesIn(const QString& folder);
// The same, with `listed` false when the folder cannot be listed now (a
// failing disk, a network folder not ready): its names are then unknown, never
// "none". A folder that is really missing is listed, with no names.
std::vector<std::string> FileNamesIn(const QString& folder, bool& listed);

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

}  // namespace BasicDiskRoutines
