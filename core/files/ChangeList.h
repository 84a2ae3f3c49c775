#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Changes of several files that a stop of the program can always finish, all
// through one list of the change: its format, which lists the program trusts,
// the files held while a change waits, finishing a change at the start and
// the start's sweep of what a stop left behind. (BasicDiskRoutines.h includes
// this header: every file routine is reached from there.)
namespace BasicDiskRoutines {

// Replaces several files as one step, through one list of the change that
// a stop of the program can always finish. The list ("/Replacing.lst", or
// "/Replacing.2.lst" to "/Replacing.9.lst" while an earlier one waits for the
// next start) is on the disk before any new file is written; it holds its
// state word ("staging", "forward", "undoing"), then for each file its name,
// its new self's name and whether the file was there ("1" or "0"; "-" for a
// file the change removes, which was there), then their count, every line
// ended by CR LF. A file the change removes has no new self: it keeps its
// second name while the change runs, as a replaced file does, and goes in
// its turn. Every new file is written whole,
// onto the disk, under its staged name (StagedNameOf) before any file is
// replaced; then the list says "forward", and each file's old self keeps a
// second name ("<name>.old") until every file is in place. A failure on the
// way first makes the list say "undoing", then puts back every file already
// replaced (a file that was missing is removed again, a removed one comes
// back). The caller learns one
// of three outcomes:
//   Done        every file holds its new bytes;
//   Unchanged   every file is as it was;
//   AtNextStart neither could be reached now: the list stays, the next start
//               finishes the change the way the list says, and until then no
//               file it names is written (HeldUntilNextStart).
// A single file is replaced by one rename (or removed), with no list, and is
// never AtNextStart.
enum class ChangeOutcome { Done, Unchanged, AtNextStart };
struct FileReplacement {
  QString name;  // the file (a relative name)
  QByteArray bytes;
  bool remove = false;  // the file goes (bytes unused); one that is not there is left so
};
inline FileReplacement FileRemoval(const QString& name) { return {name, QByteArray(), true}; }
ChangeOutcome ReplaceFilesTogether(const std::vector<FileReplacement>& files);

// The name a file's new self is written under before it takes the file's
// name: "<name>.new", or for the three customer files "/CustomerData.new",
// "/ContractInfo.new" and "/CycleInfo.new".
QString StagedNameOf(const QString& name);

// Finishes, at the start of the program, every change of several files that
// a stop interrupted, the way its list says: forward once every new file was
// written, backward once the way back began, dropped (its new files removed)
// before that. A list that is empty or cut inside the program's first write
// of it is dropped so without a word: nothing was replaced yet. A list the
// program did not write (an entry that is not a file and its new self in the
// same folder inside the data folder after links are followed, a file that is
// a folder or a link, a new self or second name that is another file's name
// too, a file that another list names too) or that is damaged (torn, its line
// ends changed, a count that does not match) is acted on not at all: it is
// kept aside under its name and ".set-aside" (".set-aside.2", ...), which no
// start acts on, with one line in the program log, and no start sweeps away
// a new self or second name it names while it is there. A list that cannot
// be opened or read whole now is not judged: it stays for the next start,
// logged once, no list is acted on, and no file a list may name is written
// until then. A list that cannot be finished now stays for the next start,
// logged; its files are held until then and nothing else is. The result is
// the number of files put in place.
int FinishInterruptedReplacement();

// The lists of changes of several files that the last start could not read
// ("Replacing.lst"): until a start reads them, every file such a list may
// name is held. Empty when the start read every list.
QStringList ListsNotReadNow();

// True when a change of several files that names the file waits for the
// next start, or a list the start could not read may name it: its records
// must not be written before then, for the record numbers the program shows
// may be stale.
bool HeldUntilNextStart(const QString& name);

// The one check that every routine writing, deleting or renaming a file of
// the data folder makes first: true, with a line in the program log, when the
// name is a file that a change waiting for the next start names, or that
// file's new self or second name. The routine then leaves the file as it is
// and fails, as on a file the program may not write.
bool RefuseHeld(const QString& name);

// Removes what a change of the file left beside it (its new self, its
// second name) when no list waiting for the next start and no set-aside list
// names the file. Called where the file is read, so that a stop or a removal
// that failed leaves nothing behind for good.
void RemoveLeftoversOf(const QString& name);

inline const QString kReplacingList = QStringLiteral("/Replacing.lst");
inline const QString kSetAside = QStringLiteral(".set-aside");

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
  // a file that a list waiting for the next start, or a set-aside list,
  // names stays.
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
