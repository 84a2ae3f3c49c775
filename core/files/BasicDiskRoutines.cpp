#include "core/files/BasicDiskRoutines.h"

#include "core/files/AppFolder.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"
#include "core/values/DecimalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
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

bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Copies a file through a temporary file beside the destination, which takes
// the destination's name only once the copy is complete.
bool CopyPath(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(to);
  if (!FileFaults::AllowWriteOpen() || !out.open(QIODevice::WriteOnly)) return false;
  QByteArray chunk(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 got = in.read(chunk.data(), chunk.size());
    if (got < 0) {
      out.cancelWriting();
      return false;
    }
    if (got == 0) break;
    if (out.write(chunk.constData(), got) != got) {
      out.cancelWriting();
      return false;
    }
  }
  if (!FileFaults::Allow()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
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

bool FileExists(const QString& name) {
  const QString path = PathOf(name);
  if (path.isEmpty()) return false;
  if (IsFile(path)) return true;
  const QString copy = PathOf(BackupName(name));
  return IsFile(copy) && CopyPath(copy, path);
}

bool CopyAppFile(const QString& source, const QString& destination) {
  return CopyPath(PathOf(source), PathOf(destination));
}

int GetRecordCount(const QString& name, int recordLength) {
  if (recordLength <= 0 || !FileExists(name)) return 0;
  const qint64 size = QFileInfo(PathOf(name)).size();
  const qint64 count = DecimalText::DivideRounded(size, recordLength, DecimalText::Rounding::HalfEven);
  return static_cast<int>(std::min<qint64>(count, INT_MAX));
}

TextInputFile OpenForInput(const QString& name, qint64 limit) { return TextInputFile(PathOf(name), limit); }

TextOutputFile OpenForOutput(const QString& name) { return TextOutputFile(PathOf(name)); }

RandomFile OpenRandomFile(const QString& name, int recordLength) {
  return RandomFile(PathOf(name), recordLength);
}

RandomFile OpenRandomFileForReading(const QString& name, int recordLength) {
  return RandomFile(PathOf(name), recordLength, RandomFile::Access::ReadOnly);
}

RandomFile OpenSecondRandomFile(const QString& name, int recordLength) {
  return OpenRandomFile(name, recordLength);
}

bool DeleteAppFile(const QString& name) {
  CloseAllFiles();
  const QString path = PathOf(name);
  if (!IsFile(path)) return !path.isEmpty();
  return FileFaults::Allow() && QFile::remove(path);
}

bool DeleteFileAndBackup(const QString& name) {
  // A copy left behind would bring the deleted file back on the next look-up.
  return DeleteAppFile(BackupName(name)) && DeleteAppFile(name);
}

bool DeleteFileAndBackupTogether(const QString& name) {
  const QString path = PathOf(name);
  if (path.isEmpty()) return false;
  if (!IsFile(path)) return DeleteAppFile(BackupName(name));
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
  if (QFileInfo::exists(path)) return true;
  return QDir().mkdir(path);
}

bool RenameAppFile(const QString& oldName, const QString& newName) {
  CloseAllFiles();
  const QString from = PathOf(oldName);
  const QString to = PathOf(newName);
  if (from.isEmpty() || to.isEmpty() || QFileInfo::exists(to)) return false;
  return FileFaults::Allow() && QFile::rename(from, to);
}

bool ReplaceWithTemporaryFile(const QString& name) {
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

int BackupDataFiles() { return CopyDataFilesToBackup(); }

int CopyDataFilesToBackup() {
  int failures = 0;
  for (const QString& file : ExitBackupList()) {
    CloseAllFiles();
    const QString name = u'\\' + file;
    if (!IsFile(PathOf(name))) continue;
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
  if (recordLength <= 0) return result;
  if (!FileExists(name)) {
    result.ok = true;
    return result;
  }
  CloseAllFiles();
  const QString path = PathOf(name);

  // The records stream through in blocks, so memory stays the same whatever
  // the size of the file.
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return result;
  const qint64 count = in.size() / recordLength;
  result.droppedPartialRecord = in.size() % recordLength != 0;
  QSaveFile out(path);
  if (!FileFaults::AllowWriteOpen() || !out.open(QIODevice::WriteOnly)) return result;
  // A copy under "/Backup" to be refreshed is written in the same pass beside
  // its old self, from the same bytes, and takes the copy's name only once
  // the file has taken its own. Should it not open, it is copied afterwards.
  std::unique_ptr<QSaveFile> copy;
  bool copyFailed = false;
  const QString copyPath = backup == BackupCopy::Refresh ? PathOf(BackupName(name)) : QString();
  if (backup == BackupCopy::Refresh) {
    copy = std::make_unique<QSaveFile>(copyPath);
    if (copyPath.isEmpty() || !FileFaults::AllowWriteOpen() || !copy->open(QIODevice::WriteOnly)) copy.reset();
  }
  const auto fail = [&] {
    out.cancelWriting();
    if (copy) copy->cancelWriting();
    RecordRewrite failed;
    failed.droppedPartialRecord = result.droppedPartialRecord;
    return failed;
  };
  const auto write = [&](const char* bytes, qint64 length) {
    if (copy && !copyFailed && copy->write(bytes, length) != length) {
      copyFailed = true;
      copy->cancelWriting();
    }
    return out.write(bytes, length) == length;
  };
  // The new bytes start on their way to the disk while the rest is read, so
  // that the syncs at the end wait for little.
  qint64 unsent = 0;
  const auto sendOnItsWay = [&] {
    for (QSaveFile* f : {&out, copy && !copyFailed ? copy.get() : nullptr}) {
      if (!f || !f->flush()) continue;
      ::sync_file_range(f->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    unsent = 0;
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
    if (unsent >= kSendEvery) sendOnItsWay();
  }
  sendOnItsWay();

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

  if (!FileFaults::Allow()) return fail();
  if (!out.commit()) return fail();
  result.replaced = true;
  if (!copy) {
    result.ok = ApplyBackupCopy(name, backup);
  } else if (copyFailed || !FileFaults::Allow()) {
    copy->cancelWriting();  // the old copy stays whole
  } else {
    result.ok = copy->commit();
  }
  return result;
}

std::vector<std::string> FileNamesIn(const QString& folder) {
  std::vector<std::string> names;
  const QString path = PathOf(folder);
  if (path.isEmpty()) return names;
  DIR* dir = ::opendir(QFile::encodeName(path).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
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

qint64 NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool WriteAll(int fd, const char* bytes, qsizetype length) {
  while (length > 0) {
    const ssize_t done = ::write(fd, bytes, static_cast<size_t>(length));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    length -= done;
  }
  return true;
}

// Writes a whole new file; false (and no file) when any part of it fails.
bool WriteNewFile(const QByteArray& path, const QByteArray& bytes, bool sync) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.constData(), bytes.size());
  if (ok && sync) ok = ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.constData());
  return ok;
}

// Makes the folder's entries (names created, renamed, removed) durable.
bool SyncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Makes the data of every file of the folder's file system durable in one
// call where the system has one; otherwise each staged file is synced.
bool SyncFileSystemOf(const QByteArray& folder) {
#ifdef __linux__
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
#else
  (void)folder;
  return false;
#endif
}

bool SyncFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

QByteArray StagedPath(const QByteArray& folder, const QByteArray& name) {
  return folder + '/' + name + BasicDiskRoutines::StagedFolderRewrite::kStagedSuffix;
}

// The names of a complete list: one name a line, then their count. Empty for
// a list that is missing, torn or damaged.
std::vector<QByteArray> ReadCompleteList(const QByteArray& path) {
  QFile f(QFile::decodeName(path));
  if (!f.open(QIODevice::ReadOnly) || f.size() > TextLimits::kDataFile) return {};
  const QList<QByteArray> lines = f.readAll().split('\n');
  std::vector<QByteArray> names;
  for (const QByteArray& line : lines) names.push_back(line.endsWith('\r') ? line.chopped(1) : line);
  if (names.size() < 3 || !names.back().isEmpty()) return {};  // the count line ends in a line end
  names.pop_back();
  bool ok = false;
  const qint64 count = names.back().toLongLong(&ok);
  names.pop_back();
  if (!ok || count != static_cast<qint64>(names.size())) return {};
  for (const QByteArray& name : names) {
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..") return {};
  }
  return names;
}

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

StagedFolderRewrite::StagedFolderRewrite(const QString& folder, const QString& listName) {
  const QString path = PathOf(folder);
  if (path.isEmpty()) return;
  folder_ = QFile::encodeName(QDir::cleanPath(path));
  list_ = folder_ + '/' + QFile::encodeName(listName);
}

StagedFolderRewrite::~StagedFolderRewrite() {
  // Staged files never committed are dropped: their files stay as they were.
  dropStaged();
}

void StagedFolderRewrite::dropStaged() {
  for (const QByteArray& name : staged_) ::unlink(StagedPath(folder_, name).constData());
  staged_.clear();
}

bool StagedFolderRewrite::stage(const QString& name, const QByteArray& bytes) {
  const qint64 start = NowNs();
  const QByteArray encoded = QFile::encodeName(name);
  bool ok = !folder_.isEmpty() && !encoded.isEmpty() && !encoded.contains('/') && !encoded.contains('\n') &&
            !encoded.contains('\r') && FileFaults::Allow();
  ok = ok && WriteNewFile(StagedPath(folder_, encoded), bytes, false);
  if (ok) staged_.push_back(encoded);
  writeNs_ += NowNs() - start;
  return ok;
}

StagedFolderRewrite::Result StagedFolderRewrite::commit() {
  Result result;
  if (staged_.empty()) return result;
  const auto failAll = [&] {
    for (const QByteArray& name : staged_) result.failed << QFile::decodeName(name);
    dropStaged();
    return result;
  };
  const int stop = FileFaults::BatchStop();
  if (stop == -1) {
    staged_.clear();  // as a crash would: the staged files stay behind
    result.stopped = true;
    return result;
  }

  // Every staged file durable at once; failing that, one by one.
  qint64 start = NowNs();
  if (!SyncFileSystemOf(folder_)) {
    std::vector<QByteArray> durable;
    for (const QByteArray& name : staged_) {
      if (SyncFile(StagedPath(folder_, name))) {
        durable.push_back(name);
      } else {
        ::unlink(StagedPath(folder_, name).constData());
        result.failed << QFile::decodeName(name);
      }
    }
    staged_ = std::move(durable);
    if (staged_.empty()) return result;
  }
  syncNs_ += NowNs() - start;

  // The list that marks the staged files complete, durable with its name
  // before the first rename.
  start = NowNs();
  QByteArray list;
  for (const QByteArray& name : staged_) list += name + "\r\n";
  list += QByteArray::number(static_cast<qint64>(staged_.size())) + "\r\n";
  const bool listed = FileFaults::Allow() && WriteNewFile(list_, list, true);
  writeNs_ += NowNs() - start;
  start = NowNs();
  if (!listed || !SyncFolder(folder_)) {
    ::unlink(list_.constData());
    return failAll();
  }

  std::vector<QByteArray> oldSelves;
  oldSelves.reserve(staged_.size());
  for (size_t i = 0; i < staged_.size(); ++i) {
    if (stop >= 0 && static_cast<size_t>(stop) == i) {
      staged_.clear();
      result.stopped = true;
      return result;
    }
    const QByteArray& name = staged_[i];
    const QByteArray from = StagedPath(folder_, name);
    const QByteArray to = folder_ + '/' + name;
    // The old file keeps a second name, so the rename does not wait for the
    // file system to free it; without one, the rename frees it itself.
    QByteArray old = to + kOldSuffix;
    if (::link(to.constData(), old.constData()) == 0) oldSelves.push_back(std::move(old));
    if (FileFaults::Allow() && std::rename(from.constData(), to.constData()) == 0) {
      result.replaced << QFile::decodeName(name);
    } else {
      ::unlink(from.constData());
      result.failed << QFile::decodeName(name);
    }
  }
  staged_.clear();
  if (stop >= 0) {
    result.stopped = true;
    return result;
  }
  // The renames durable, then the list goes; its removal is made durable too,
  // so that no later batch's staged files can ever meet an old list again.
  SyncFolder(folder_);
  ::unlink(list_.constData());
  SyncFolder(folder_);
  RemoveFilesLater(std::move(oldSelves));
  syncNs_ += NowNs() - start;
  return result;
}

int StagedFolderRewrite::FinishInterrupted(const QString& folder, const QString& listName,
                                           const std::vector<std::string>& staged) {
  StagedFolderRewrite batch(folder, listName);
  if (batch.folder_.isEmpty()) return 0;
  const std::vector<QByteArray> listed = ReadCompleteList(batch.list_);
  int finished = 0;
  for (const QByteArray& name : listed) {
    const QByteArray from = StagedPath(batch.folder_, name);
    if (std::rename(from.constData(), (batch.folder_ + '/' + name).constData()) == 0) ++finished;
  }
  if (finished > 0) SyncFolder(batch.folder_);
  // What is left was staged by a batch that never completed its list: the
  // files it meant to replace are still their old selves.
  for (const std::string& name : staged) ::unlink((batch.folder_ + '/' + QByteArray::fromStdString(name)).constData());
  ::unlink(batch.list_.constData());
  SyncFolder(batch.folder_);
  return finished;
}

namespace {

// The list of a replacement of several files under way: each file's name and
// the name of its new self, one a line, then their count. It is on the disk
// before the first file is replaced and goes once every file is in place, so
// that a stop between finds every new file complete and named in it.
const QString kReplacingList = QStringLiteral("/Replacing.lst");

QByteArray ReplacingListPath() { return QFile::encodeName(PathOf(kReplacingList)); }

// Makes the list's coming or going reach the disk.
bool SyncReplacingListFolder() {
  return SyncFolder(QFile::encodeName(QFileInfo(PathOf(kReplacingList)).absolutePath()));
}

// Where a replacement's new self is written before it takes the file's name.
QString StagedNameOf(const FileReplacement& f) {
  return f.staged.isEmpty() ? f.name + QStringLiteral(".new") : f.staged;
}

// The pairs (file, new self) of a complete list; empty for a missing or torn one.
std::vector<std::pair<QString, QString>> ReadReplacingList() {
  QFile f(PathOf(kReplacingList));
  if (!f.open(QIODevice::ReadOnly) || f.size() > TextLimits::kDataFile) return {};
  QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
  if (lines.size() < 2 || !lines.back().isEmpty()) return {};  // the count line ends in a line end
  lines.removeLast();
  bool ok = false;
  const qsizetype count = lines.takeLast().toLongLong(&ok);
  if (!ok || count < 1 || lines.size() != 2 * count) return {};
  std::vector<std::pair<QString, QString>> pairs;
  for (qsizetype i = 0; i < lines.size(); i += 2) pairs.emplace_back(lines[i], lines[i + 1]);
  return pairs;
}

}  // namespace

namespace {

// Gives a file a second name: a hard link where the file system has them,
// otherwise a complete copy on the disk.
bool KeepSecondName(const QByteArray& path, const QByteArray& second) {
  if (::link(path.constData(), second.constData()) == 0) return true;
  QFile in(QFile::decodeName(path));
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  return in.error() == QFileDevice::NoError && WriteNewFile(second, bytes, true);
}

}  // namespace

bool ReplaceFilesTogether(const std::vector<FileReplacement>& files) {
  CloseAllFiles();
  // A change that a stop interrupted is finished before another begins.
  FinishInterruptedReplacement();
  const QByteArray list = ReplacingListPath();
  if (list.isEmpty() || QFileInfo::exists(QFile::decodeName(list))) return false;
  struct Step {
    QByteArray path, staged, old;
    bool hadOld = false, keptOld = false, placed = false;
  };
  std::vector<Step> steps;
  steps.reserve(files.size());
  for (const FileReplacement& f : files) {
    Step s;
    s.path = QFile::encodeName(PathOf(f.name));
    s.staged = QFile::encodeName(PathOf(StagedNameOf(f)));
    if (s.path.isEmpty() || s.staged.isEmpty()) return false;
    s.old = s.path + ".old";
    steps.push_back(std::move(s));
  }

  // Every new file whole and on the disk before any file is touched.
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!FileFaults::Allow() || !WriteNewFile(steps[i].staged, files[i].bytes, true)) {
      for (size_t j = 0; j < i; ++j) ::unlink(steps[j].staged.constData());
      return false;
    }
  }

  // Several files: their list on the disk before the first is replaced.
  const bool listed = steps.size() > 1;
  if (listed) {
    QByteArray names;
    for (const FileReplacement& f : files)
      names += (f.name + QStringLiteral("\r\n") + StagedNameOf(f) +
                QStringLiteral("\r\n"))
                   .toUtf8();
    names += QByteArray::number(static_cast<qsizetype>(files.size())) + "\r\n";
    if (!FileFaults::Allow() || !WriteNewFile(list, names, true) ||
        !SyncReplacingListFolder()) {
      ::unlink(list.constData());
      for (const Step& s : steps) ::unlink(s.staged.constData());
      return false;
    }
  }

  bool ok = true;
  for (Step& s : steps) {
    s.hadOld = IsFile(QFile::decodeName(s.path));
    if (s.hadOld) {
      ::unlink(s.old.constData());  // a leftover of a step that a crash ended
      if (!FileFaults::Allow() || !KeepSecondName(s.path, s.old)) {
        ok = false;
        break;
      }
      s.keptOld = true;
    }
    if (!FileFaults::Allow() || std::rename(s.staged.constData(), s.path.constData()) != 0) {
      ok = false;
      break;
    }
    s.placed = true;
  }
  if (ok) {
    for (const Step& s : steps)
      if (s.keptOld) ::unlink(s.old.constData());
    if (listed) ::unlink(list.constData());
    return true;
  }
  // The list goes before the way back, so that a stop on the way back is not
  // taken for one on the way forward.
  if (listed && (!FileFaults::Allow() || ::unlink(list.constData()) != 0)) return false;

  // The way back, last file first: each file replaced gets its old self again.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const Step& s = *it;
    if (s.placed) {
      const bool back = FileFaults::Allow() && (s.hadOld ? std::rename(s.old.constData(), s.path.constData()) == 0
                                                         : ::unlink(s.path.constData()) == 0);
      if (!back && s.hadOld)
        ProgramLog::Line(QStringLiteral("%1 could not be put back as it was; its old self is %2")
                             .arg(QFile::decodeName(s.path), QFile::decodeName(s.old)));
      else if (!back)
        ProgramLog::Line(QStringLiteral("%1 could not be removed again after a failed change").arg(QFile::decodeName(s.path)));
    } else {
      ::unlink(s.staged.constData());
      if (s.keptOld) ::unlink(s.old.constData());
    }
  }
  return false;
}

int FinishInterruptedReplacement() {
  const QByteArray list = ReplacingListPath();
  if (list.isEmpty() || !QFileInfo::exists(QFile::decodeName(list))) return 0;
  // Every new self named in a complete list was whole on the disk before the
  // first file was replaced: those not yet in place take their files' names.
  int finished = 0;
  bool complete = true;
  const auto pairs = ReadReplacingList();
  for (const auto& [name, staged] : pairs) {
    const QByteArray fresh = QFile::encodeName(PathOf(staged));
    if (!fresh.isEmpty() && IsFile(QFile::decodeName(fresh))) {
      if (std::rename(fresh.constData(), QFile::encodeName(PathOf(name)).constData()) == 0)
        ++finished;
      else
        complete = false;
    }
  }
  if (finished > 0)
    ProgramLog::Line(QStringLiteral("%1 files of a change that a stop of the program interrupted were put in place")
                         .arg(finished));
  if (!complete) {
    // The list stays, and no other change of several files begins, until it can be finished.
    ProgramLog::Line(QStringLiteral("A change of several files that a stop of the program interrupted could not "
                                    "be finished; it is left for the next start"));
    return finished;
  }
  for (const auto& pair : pairs) ::unlink(QFile::encodeName(PathOf(pair.first) + QStringLiteral(".old")).constData());
  ::unlink(list.constData());
  SyncReplacingListFolder();
  return finished;
}

}  // namespace BasicDiskRoutines
