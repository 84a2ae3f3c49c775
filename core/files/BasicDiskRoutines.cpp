#include "core/files/BasicDiskRoutines.h"

#include "core/files/AppFolder.h"
#include "core/files/CheckedFiles.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordChange.h"
#include "core/values/DecimalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <limits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString PathOf(const QString& name) { return AppFolder::Resolve(name).value_or(QString()); }

QString BackupName(const QString& name) { return QStringLiteral("/Backup") + name; }

bool IsFile(const QString& path) {
  return !path.isEmpty() && CheckedFiles::StatusOf(path, true).kind == CheckedFiles::Kind::Plain;
}

using CheckedFiles::Kind;
using CheckedFiles::ReplacingFile;

// Copies a file through a new file beside the destination, which takes the
// destination's name only once the copy is complete and on the disk; with
// `over` NothingThere, only where no file has the name.
bool CopyPath(const QString& from, const QString& to, ReplacingFile::Over over = ReplacingFile::Over::Anything) {
  if (from.isEmpty() || to.isEmpty()) return false;
  QFile in(from);
  if (!FileFaults::AllowRead(QFile::encodeName(from)) || !in.open(QIODevice::ReadOnly)) return false;
  ReplacingFile out(to, over);
  QByteArray chunk(1 << 16, Qt::Uninitialized);
  while (out.isOpen()) {
    const qint64 got = in.read(chunk.data(), chunk.size());
    if (got < 0) return false;
    if (got == 0) return out.commit();
    if (!out.write(chunk.constData(), got)) return false;
  }
  return false;
}

// Puts a complete new file in place of `path` in one step, its bytes on the
// disk first so that a power cut cannot leave an empty file under the name.
bool ReplacePath(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty() || !IsFile(from)) return false;
  QFile f(from);
  if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0) return false;
  f.close();
  if (!FileFaults::Allow()) return false;
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool ApplyBackupCopy(const QString& name, BasicDiskRoutines::BackupCopy backup) {
  using BasicDiskRoutines::BackupCopy;
  switch (backup) {
    case BackupCopy::Keep:
      return true;
    case BackupCopy::Remove:
      return BasicDiskRoutines::DeleteAppFile(BackupName(name));
    case BackupCopy::Refresh:
      return BasicDiskRoutines::CopyAppFile(name, BackupName(name));
  }
  return false;
}

}  // namespace

namespace BasicDiskRoutines {

Presence LookUp(const QString& name) {
  const QString path = PathOf(name);
  if (path.isEmpty()) return Presence::Missing;
  const CheckedFiles::Status status = CheckedFiles::StatusOf(path, true);
  if (status.kind == Kind::Plain) return Presence::File;
  if (status.kind == Kind::Failed) {
    ProgramLog::Line(QStringLiteral("%1 could not be looked at (%2); it is taken for neither there nor missing")
                         .arg(name, QString::fromLocal8Bit(std::strerror(status.error))));
    return Presence::Unknown;
  }
  // Only a file that is really missing comes back from its copy, and the copy
  // never takes the name over anything that has it meanwhile.
  if (status.kind != Kind::Missing) return Presence::Missing;
  const QString copy = PathOf(BackupName(name));
  const CheckedFiles::Status copyStatus =
      copy.isEmpty() ? CheckedFiles::Status{Kind::Missing, {}, 0} : CheckedFiles::StatusOf(copy, true);
  // A copy that cannot be looked at may hold the records: the file is then
  // not known to be missing.
  if (copyStatus.kind == Kind::Failed) {
    ProgramLog::Line(QStringLiteral("%1 is missing and its copy under /Backup could not be looked at (%2); it is "
                                    "taken for neither there nor missing")
                         .arg(name, QString::fromLocal8Bit(std::strerror(copyStatus.error))));
    return Presence::Unknown;
  }
  if (copyStatus.kind != Kind::Plain || RefuseHeld(name)) return Presence::Missing;
  if (CopyPath(copy, path, ReplacingFile::Over::NothingThere)) {
    ProgramLog::Line(QStringLiteral("%1 was missing; it was put back from its copy under /Backup").arg(name));
    return Presence::File;
  }
  // The copy that could not be put back (a full disk, a failed read) still
  // holds the records: the file is not missing, it cannot be had now. (No
  // log line: a disk that refused the copy refuses it too.)
  return CheckedFiles::StatusOf(path, true).kind == Kind::Plain ? Presence::File : Presence::Unknown;
}

bool CopyAppFile(const QString& source, const QString& destination) {
  if (RefuseHeld(destination)) return false;
  return CopyPath(PathOf(source), PathOf(destination));
}

int GetRecordCount(const QString& name, int recordLength) {
  if (recordLength <= 0) return 0;
  switch (LookUp(name)) {
    case Presence::Missing:
      return 0;
    case Presence::Unknown:
      return -1;
    case Presence::File:
      break;
  }
  const CheckedFiles::Status status = CheckedFiles::StatusOf(PathOf(name), true);
  // A size that cannot be had now is no size of 0.
  if (status.kind == Kind::Failed) return -1;
  if (status.kind != Kind::Plain) return 0;
  const qint64 size = status.st.st_size;
  const qint64 count = DecimalText::DivideRounded(size, recordLength, DecimalText::Rounding::HalfEven);
  return static_cast<int>(std::min<qint64>(count, INT_MAX));
}

TextInputFile OpenForInput(const QString& name, qint64 limit) { return TextInputFile(PathOf(name), limit); }

// A file that a change waiting for the next start names is not written
// before then: it opens as no file at all.
TextOutputFile OpenForOutput(const QString& name) {
  return TextOutputFile(RefuseHeld(name) ? QString() : PathOf(name));
}

RandomFile OpenRandomFile(const QString& name, int recordLength) {
  return RandomFile(RefuseHeld(name) ? QString() : PathOf(name), recordLength);
}

RandomFile OpenRandomFileForReading(const QString& name, int recordLength) {
  return RandomFile(PathOf(name), recordLength, RandomFile::Access::ReadOnly);
}

RandomFile OpenSecondRandomFile(const QString& name, int recordLength) {
  return OpenRandomFile(name, recordLength);
}

bool DeleteAppFile(const QString& name) {
  if (RefuseHeld(name)) return false;
  CloseAllFiles();
  const QString path = PathOf(name);
  if (path.isEmpty()) return false;
  // Gone only when the check says so: a check that fails is no answer.
  switch (CheckedFiles::StatusOf(path, true).kind) {
    case Kind::Plain:
      return FileFaults::Allow() && QFile::remove(path);
    case Kind::Failed:
      return false;
    case Kind::Missing:
    case Kind::Other:
      return true;
  }
  return false;
}

bool DeleteFileAndBackup(const QString& name) {
  if (RefuseHeld(name)) return false;
  // A copy left behind would bring the deleted file back on the next look-up.
  return DeleteAppFile(BackupName(name)) && DeleteAppFile(name);
}

bool DeleteFileAndBackupTogether(const QString& name) {
  if (RefuseHeld(name)) return false;
  const QString path = PathOf(name);
  if (path.isEmpty()) return false;
  const Kind kind = CheckedFiles::StatusOf(path, true).kind;
  if (kind == Kind::Failed) return false;
  if (kind != Kind::Plain) return DeleteAppFile(BackupName(name));
  const QString aside = name + QStringLiteral(".deleted");
  // A second name left by an earlier attempt is no record of ours any more.
  if (!DeleteAppFile(aside) || !RenameAppFile(name, aside)) return false;
  if (!DeleteAppFile(BackupName(name))) {
    if (!RenameAppFile(aside, name))
      ProgramLog::Line(QStringLiteral("%1 could not take its name back from %2.").arg(name, aside));
    return false;
  }
  if (!DeleteAppFile(aside)) ProgramLog::Line(QStringLiteral("%1 could not be deleted; it is left.").arg(aside));
  return true;
}

bool EnsureAppFolder(const QString& folder) {
  const QString path = PathOf(folder);
  if (path.isEmpty()) return false;
  switch (CheckedFiles::StatusOf(path, true).kind) {
    case Kind::Missing:
      return QDir().mkdir(path);
    case Kind::Failed:
      return false;
    default:
      return true;
  }
}

bool RenameAppFile(const QString& oldName, const QString& newName) {
  if (RefuseHeld(oldName) || RefuseHeld(newName)) return false;
  CloseAllFiles();
  const QString from = PathOf(oldName);
  const QString to = PathOf(newName);
  if (from.isEmpty() || to.isEmpty() || CheckedFiles::StatusOf(to).kind != Kind::Missing) return false;
  return FileFaults::Allow() && QFile::rename(from, to);
}

bool ReplaceWithTemporaryFile(const QString& name) {
  if (RefuseHeld(name)) return false;
  CloseAllFiles();
  if (!ReplacePath(PathOf(kTemporaryFile), PathOf(name))) return false;
  return DeleteAppFile(BackupName(name));
}

const QStringList& ExitBackupList() {
  static const QStringList names = {
      QStringLiteral("CompanyLogo.txt"),    QStringLiteral("CustomerData.txt"),
      QStringLiteral("AuxHeadings.txt"),    QStringLiteral("LogoSettings.txt"),
      QStringLiteral("Phone.txt"),          QStringLiteral("MyBusinessData.txt"),
      QStringLiteral("PrintColors.txt"),    QStringLiteral("SoldItems.txt"),
      QStringLiteral("MyWebSite.txt"),      QStringLiteral("TaxRecords.txt"),
      QStringLiteral("SpeedNumbers.txt"),
  };
  return names;
}

namespace {
// The files the program made shorter in this run, by the data folder.
struct Shortened {
  QString folder;
  QStringList names;
};
Shortened& TheShortened() {
  static Shortened shortened;
  if (shortened.folder != AppFolder::Path()) shortened = Shortened{AppFolder::Path(), {}};
  return shortened;
}
// A file only a change the program makes may make shorter.
bool ShortenedOnlyByTheProgram(const QString& file) { return file == QLatin1String("CustomerData.txt"); }
}  // namespace

void NoteShortened(const QString& name) {
  const QString file = QString(name).replace(u'\\', u'/').section(u'/', -1);
  if (!TheShortened().names.contains(file)) TheShortened().names.append(file);
}

int BackupDataFiles() { return CopyDataFilesToBackup(); }

int CopyDataFilesToBackup() {
  int failures = 0;
  for (const QString& file : ExitBackupList()) {
    CloseAllFiles();
    const QString name = u'\\' + file;
    const CheckedFiles::Status status = CheckedFiles::StatusOf(PathOf(name), true);
    if (status.kind == Kind::Failed) ++failures;
    if (status.kind != Kind::Plain) continue;
    // Records that wait to be put back are no state to keep a copy of.
    if (RecordChange::Held(name)) {
      ProgramLog::Line(QStringLiteral("%1 was not copied to /Backup: its records are put back at the next start").arg(file));
      ++failures;
      continue;
    }
    if (ShortenedOnlyByTheProgram(file) && !TheShortened().names.contains(file)) {
      const CheckedFiles::Status copy = CheckedFiles::StatusOf(PathOf(BackupName(name)), true);
      if (copy.kind == Kind::Failed ||
          (copy.kind == Kind::Plain && status.st.st_size < copy.st.st_size)) {
        ProgramLog::Line(QStringLiteral("%1 was not copied to /Backup: it is shorter than its copy there (%2 bytes "
                                        "against %3) and nothing in this run made it shorter; the copy is kept")
                             .arg(file)
                             .arg(status.st.st_size)
                             .arg(copy.kind == Kind::Plain ? copy.st.st_size : -1));
        ++failures;
        continue;
      }
    }
    if (!CopyAppFile(name, BackupName(name))) ++failures;
  }
  return failures;
}

bool RewriteTextFile(const QString& name, const std::function<void(TextWriter&)>& write,
                     BackupCopy backup) {
  TextOutputFile out = OpenForOutput(name);
  if (!out.isOpen()) return false;
  write(out);
  if (!out.close()) return false;
  return ApplyBackupCopy(name, backup);
}

bool SaveTextFile(const QString& name, const std::function<void(TextWriter&)>& write) {
  if (!RewriteTextFile(name, write, BackupCopy::Keep)) return false;
  DropBackupCopy(name, QStringLiteral("was saved"));
  return true;
}

void DropBackupCopy(const QString& name, const QString& done) {
  if (!DeleteAppFile(BackupName(name)))
    ProgramLog::Line(QStringLiteral("%1 %2, but its copy under /Backup could not be removed").arg(name, done));
}

RecordRewrite DeleteRecordsByRewrite(const QString& name, int recordLength,
                                     const std::function<bool(qint64, const char*)>& keep,
                                     BackupCopy backup) {
  RecordRewrite result;
  if (recordLength <= 0 || RefuseHeld(name)) return result;
  // A file that cannot be looked at is not taken for one with nothing to delete.
  const Presence presence = LookUp(name);
  if (presence != Presence::File) {
    result.ok = presence == Presence::Missing;
    return result;
  }
  CloseAllFiles();
  const QString path = PathOf(name);

  // The records stream through in blocks, so memory stays the same whatever
  // the size of the file.
  QFile in(path);
  if (!FileFaults::AllowRead(QFile::encodeName(path)) || !in.open(QIODevice::ReadOnly)) return result;
  const qint64 count = in.size() / recordLength;
  result.droppedPartialRecord = in.size() % recordLength != 0;
  ReplacingFile out(path);
  if (!out.isOpen()) return result;
  // A copy under "/Backup" to be refreshed is written in the same pass beside
  // its old self, from the same bytes, and takes the copy's name only once
  // the file has taken its own. Should it not open, it is copied afterwards.
  std::unique_ptr<ReplacingFile> copy;
  bool copyFailed = false;
  const QString copyPath = backup == BackupCopy::Refresh ? PathOf(BackupName(name)) : QString();
  if (backup == BackupCopy::Refresh && !copyPath.isEmpty()) {
    copy = std::make_unique<ReplacingFile>(copyPath);
    if (!copy->isOpen()) copy.reset();
  }
  const auto fail = [&] {
    out.cancel();
    if (copy) copy->cancel();
    RecordRewrite failed;
    failed.droppedPartialRecord = result.droppedPartialRecord;
    return failed;
  };
  const auto write = [&](const char* bytes, qint64 length) {
    if (copy && !copyFailed && !copy->write(bytes, length)) {
      copyFailed = true;
      copy->cancel();
    }
    return out.write(bytes, length);
  };
  // The new bytes start on their way to the disk while the rest is read, so
  // that the syncs at the end wait for little.
  qint64 unsent = 0;
  const auto sendOnItsWay = [&] {
    if (copy && !copyFailed && !copy->send()) copyFailed = true;
    unsent = 0;
    return out.send();
  };

  constexpr qint64 kBlockBytes = 1 << 20;
  constexpr qint64 kSendEvery = 8 << 20;
  const qint64 perBlock = std::max<qint64>(1, kBlockBytes / recordLength);
  QByteArray block(perBlock * recordLength, Qt::Uninitialized);
  for (qint64 first = 0; first < count; first += perBlock) {
    const qint64 n = std::min(perBlock, count - first);
    const qint64 bytes = n * recordLength;
    if (in.read(block.data(), bytes) != bytes) return fail();
    // Runs of kept records go out as they stand in the block.
    qint64 runStart = 0;
    const auto flush = [&](qint64 end) {
      const qint64 length = (end - runStart) * recordLength;
      unsent += length;
      return length == 0 || write(block.constData() + runStart * recordLength, length);
    };
    for (qint64 i = 0; i < n; ++i) {
      if (keep(first + i + 1, block.constData() + i * recordLength)) {
        ++result.kept;
        continue;
      }
      ++result.removed;
      if (!flush(i)) return fail();
      runStart = i + 1;
    }
    if (!flush(n)) return fail();
    if (unsent >= kSendEvery && !sendOnItsWay()) return fail();
  }
  if (!sendOnItsWay()) return fail();

  // The old file and the old copy stay open until a worker closes them: the
  // file system frees a replaced file's blocks at its last close, and for a
  // large file that is dearer than the rest of the replacement.
  std::vector<int> oldSelves;
  if (const int fd = ::dup(in.handle()); fd >= 0) oldSelves.push_back(fd);
  in.close();
  if (copy) {
    const int fd = ::open(QFile::encodeName(copyPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) oldSelves.push_back(fd);
  }
  struct CloseLater {
    std::vector<int>& fds;
    ~CloseLater() { CloseFilesLater(std::move(fds)); }
  } closeLater{oldSelves};

  // Every byte written, on the disk, then the name: or the old file stays.
  if (!out.commit()) return fail();
  result.replaced = true;
  if (!copy) {
    result.ok = ApplyBackupCopy(name, backup);
  } else if (copyFailed) {
    copy->cancel();  // the old copy stays whole
  } else {
    result.ok = copy->commit();
  }
  return result;
}

std::optional<QByteArray> ReadWholeRecords(const QString& name, int recordLength) {
  if (recordLength <= 0) return QByteArray();
  const Presence presence = LookUp(name);
  if (presence != Presence::File) return presence == Presence::Missing ? std::optional(QByteArray()) : std::nullopt;
  std::optional<QByteArray> bytes = CheckedFiles::ReadWhole(PathOf(name), std::numeric_limits<qsizetype>::max() / 2);
  if (bytes) bytes->truncate(bytes->size() - bytes->size() % recordLength);
  return bytes;
}

std::vector<std::string> FileNamesIn(const QString& folder) {
  bool listed = true;
  return FileNamesIn(folder, listed);
}

std::vector<std::string> FileNamesIn(const QString& folder, bool& listed) {
  std::vector<std::string> names;
  listed = true;
  const QString path = PathOf(folder);
  if (path.isEmpty()) return names;
  const QByteArray native = QFile::encodeName(path);
  DIR* dir = FileFaults::AllowRead(native) ? ::opendir(native.constData()) : (errno = EIO, nullptr);
  if (!dir) {
    listed = errno == ENOENT;
    return names;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      // The end of the folder, or a read of it that failed part way.
      if (errno != 0) listed = false;
      break;
    }
    if (entry->d_name[0] == '.') continue;
    bool plain = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st{};
      plain = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (plain) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

namespace {

// The worker of RemoveFilesLater: one thread, started on first use. An
// orderly end of the program gives it a moment to finish, then leaves what is
// still queued for the next start to find.
class Remover {
 public:
  ~Remover() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      idle_.wait_for(lock, std::chrono::seconds(2), [this] { return queue_.empty() && busy_ == 0; });
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }
  void add(std::vector<QByteArray> paths) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (QByteArray& p : paths) queue_.push_back({std::move(p), -1});
      if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }
  void close(std::vector<int> fds) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int fd : fds) queue_.push_back({QByteArray(), fd});
      if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      const Item item = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      lock.unlock();
      if (item.fd >= 0)
        ::close(item.fd);
      else
        ::unlink(item.path.constData());
      lock.lock();
      --busy_;
      if (queue_.empty()) idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  struct Item {
    QByteArray path;  // a file to remove, or
    int fd = -1;      // a descriptor to close
  };
  std::deque<Item> queue_;
  int busy_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

Remover& TheRemover() {
  static Remover remover;
  return remover;
}

}  // namespace

void RemoveFilesLater(std::vector<QByteArray> paths) {
  if (!paths.empty()) TheRemover().add(std::move(paths));
}

void CloseFilesLater(std::vector<int> fds) {
  if (!fds.empty()) TheRemover().close(std::move(fds));
}

void WaitForRemovals() { TheRemover().wait(); }

}  // namespace BasicDiskRoutines
