#include "core/files/BasicDiskRoutines.h"

#include "core/files/AppFolder.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"
#include "core/values/DecimalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <optional>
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

bool RefuseHeld(const QString& name) {
  bool held = HeldUntilNextStart(name);
  // A file's new self ("<name>.new", "/CustomerData.new") or second name
  // ("<name>.old") is the change's own as much as the file.
  const bool staged = name.endsWith(QLatin1String(StagedFolderRewrite::kStagedSuffix));
  if (!held && (staged || name.endsWith(QLatin1String(StagedFolderRewrite::kOldSuffix))))
    held = HeldUntilNextStart(name.chopped(4)) ||
           (staged && HeldUntilNextStart(name.chopped(4) + QLatin1String(".txt")));
  if (held) ProgramLog::Line(QStringLiteral("%1 was not changed: a change of it waits for the next start").arg(name));
  return held;
}

bool FileExists(const QString& name) {
  const QString path = PathOf(name);
  if (path.isEmpty()) return false;
  if (IsFile(path)) return true;
  const QString copy = PathOf(BackupName(name));
  return IsFile(copy) && !RefuseHeld(name) && CopyPath(copy, path);
}

bool CopyAppFile(const QString& source, const QString& destination) {
  if (RefuseHeld(destination)) return false;
  return CopyPath(PathOf(source), PathOf(destination));
}

int GetRecordCount(const QString& name, int recordLength) {
  if (recordLength <= 0 || !FileExists(name)) return 0;
  const qint64 size = QFileInfo(PathOf(name)).size();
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
  if (!IsFile(path)) return !path.isEmpty();
  return FileFaults::Allow() && QFile::remove(path);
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
  if (RefuseHeld(oldName) || RefuseHeld(newName)) return false;
  CloseAllFiles();
  const QString from = PathOf(oldName);
  const QString to = PathOf(newName);
  if (from.isEmpty() || to.isEmpty() || QFileInfo::exists(to)) return false;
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
  if (recordLength <= 0 || RefuseHeld(name)) return result;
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
  // A link in the new file's place is never written through.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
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

namespace {

// ---- The list of a change of several files ----

constexpr int kSlots = 9;
QString SlotName(int i) { return i == 0 ? kReplacingList : QStringLiteral("/Replacing.%1.lst").arg(i + 1); }

enum class ListState { Staging, Forward, Undoing };
// The state words, all of one length, so that a state is changed by
// rewriting the first word of the list in place.
constexpr char kStateWords[3][8] = {"staging", "forward", "undoing"};
constexpr qsizetype kStateWordLength = 7;

struct Entry {
  Entry(QString listedName, QString listedStaged, bool wasThere = false)
      : name(std::move(listedName)), staged(std::move(listedStaged)), existed(wasThere) {}
  QString name;    // the file, as listed ("/CustomerData.txt")
  QString staged;  // its new self, as listed
  bool existed = false;
  QByteArray target, fresh, old;  // their real paths (old: the second name)
  bool keptOld = false, placed = false;
};

struct ChangeList {
  ChangeList(QString listName, QByteArray realPath) : name(std::move(listName)), path(std::move(realPath)) {}
  QString name;     // the list's relative name
  QByteArray path;  // its real path
  ListState state = ListState::Staging;
  std::vector<Entry> entries;
};

// Gives a file a second name: a hard link where the file system has them,
// otherwise a complete copy on the disk.
bool KeepSecondName(const QByteArray& path, const QByteArray& second) {
  if (::link(path.constData(), second.constData()) == 0) return true;
  QFile in(QFile::decodeName(path));
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  return in.error() == QFileDevice::NoError && WriteNewFile(second, bytes, true);
}

bool IsPlainOrMissing(const QByteArray& path) {
  struct stat st{};
  if (::lstat(path.constData(), &st) == 0) return S_ISREG(st.st_mode);
  return errno == ENOENT;
}

bool IsPlain(const QByteArray& path) {
  struct stat st{};
  return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The data folder after links are followed; empty when there is none.
QString RealDataFolder() { return QFileInfo(AppFolder::Path()).canonicalFilePath(); }

// A relative name in the one form the program writes in a list: "/" and the
// parts joined by "/", each a safe name with no control character.
bool IsListedForm(const QString& name) {
  if (name.size() < 2 || name[0] != u'/') return false;
  for (const QString& part : name.mid(1).split(u'/')) {
    if (!AppFolder::IsSafeNamePart(part)) return false;
    for (QChar c : part)
      if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  // A staged name or a second name is never a file of a change of its own.
  return !name.endsWith(QLatin1String(".new")) && !name.endsWith(QLatin1String(".old"));
}

// The three customer files, each with the name its new self is written under.
const std::array<std::pair<QString, QString>, 3>& CustomerPairs() {
  static const std::array<std::pair<QString, QString>, 3> pairs = {{
      {QStringLiteral("/CustomerData.txt"), QStringLiteral("/CustomerData.new")},
      {QStringLiteral("/ContractInfo.txt"), QStringLiteral("/ContractInfo.new")},
      {QStringLiteral("/CycleInfo.txt"), QStringLiteral("/CycleInfo.new")},
  }};
  return pairs;
}

// The files the program changes together, as a list names them: the three
// customer files, an account's note boxes and the delivery files. A list
// naming any other file was not written by the program.
bool IsChangedTogether(const QString& name) {
  static const QRegularExpression kNames(
      QStringLiteral("^(/AuxFiles/[^/]+/AuxFile[0-5]/Data\\.txt|/OmbrelDelivery/Deliveries/[0-9]+\\.txt)$"));
  return std::any_of(CustomerPairs().begin(), CustomerPairs().end(),
                     [&](const auto& pair) { return pair.first == name; }) ||
         kNames.match(name).hasMatch();
}

// Whether two paths name one file (a file and its second name).
bool SameFile(const QByteArray& a, const QByteArray& b) {
  struct stat sa{}, sb{};
  return ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

QString ListedForm(const QString& name) {
  QStringList parts = QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  return u'/' + parts.join(u'/');
}

// Fills in the real paths of an entry the program itself writes: a file and
// its new self (StagedNameOf) in one folder that lies, after links are
// followed, inside the data folder. False for any other entry: no path is
// made from it. `parents` keeps the folders already followed.
bool ResolveEntry(Entry& e, const QString& realData, QHash<QString, QString>& parents) {
  if (!IsListedForm(e.name) || e.staged != StagedNameOf(e.name)) return false;
  const std::optional<QString> path = AppFolder::Resolve(e.name);
  const std::optional<QString> staged = AppFolder::Resolve(e.staged);
  if (!path || !staged) return false;
  const QFileInfo info(*path), stagedInfo(*staged);
  if (info.path() != stagedInfo.path()) return false;
  auto it = parents.find(info.path());
  if (it == parents.end()) it = parents.insert(info.path(), QFileInfo(info.path()).canonicalFilePath());
  const QString& parent = *it;
  if (parent.isEmpty() || (parent != realData && !parent.startsWith(realData + u'/'))) return false;
  e.target = QFile::encodeName(parent + u'/' + info.fileName());
  e.fresh = QFile::encodeName(parent + u'/' + stagedInfo.fileName());
  e.old = e.target + StagedFolderRewrite::kOldSuffix;
  return true;
}

QByteArray ListBytes(const ChangeList& list) {
  QByteArray bytes = QByteArray(kStateWords[static_cast<int>(list.state)]) + "\r\n";
  for (const Entry& e : list.entries)
    bytes += e.name.toUtf8() + "\r\n" + e.staged.toUtf8() + "\r\n" + (e.existed ? "1" : "0") + "\r\n";
  return bytes + QByteArray::number(static_cast<qint64>(list.entries.size())) + "\r\n";
}

// The list's state, entries and their real paths; nullopt, with the reason,
// for a list the program did not write or that cannot be read.
std::optional<ChangeList> ParseList(const QByteArray& bytes, QString& why) {
  if (!bytes.endsWith("\r\n")) {
    why = QStringLiteral("it does not end in its count and a line end");
    return std::nullopt;
  }
  QList<QByteArray> lines;
  for (qsizetype from = 0; from < bytes.size();) {
    const qsizetype end = bytes.indexOf("\r\n", from);
    lines.push_back(bytes.mid(from, end - from));
    from = end + 2;
  }
  for (const QByteArray& line : lines) {
    if (line.contains('\r') || line.contains('\n') || line.contains('\0')) {
      why = QStringLiteral("a line holds a line break or a NUL");
      return std::nullopt;
    }
  }
  bool ok = false;
  const qint64 count = lines.size() >= 3 ? lines.back().toLongLong(&ok) : 0;
  ChangeList list({}, {});
  const auto state = std::find_if(std::begin(kStateWords), std::end(kStateWords),
                                  [&](const char* word) { return lines[0] == word; });
  // A list of the program's earlier versions has no state word and two lines
  // a file (its name, its new self); it was written once every new file was
  // complete and went before any way back began, so it is finished forward.
  const bool earlier = state == std::end(kStateWords);
  const qint64 perFile = earlier ? 2 : 3, first = earlier ? 0 : 1;
  if (!ok || count < 1 || lines.size() != first + 1 + perFile * count) {
    why = earlier ? QStringLiteral("its first line is no state, or its count does not match its entries")
                  : QStringLiteral("its count does not match its entries");
    return std::nullopt;
  }
  list.state = earlier ? ListState::Forward : static_cast<ListState>(state - std::begin(kStateWords));
  const QString realData = RealDataFolder();
  QHash<QString, QString> parents;
  QSet<QByteArray> targets;
  for (qint64 i = 0; i < count; ++i) {
    const QByteArray& name = lines[first + perFile * i];
    const QByteArray& staged = lines[first + perFile * i + 1];
    const QByteArray existed = earlier ? QByteArray("1") : lines[first + perFile * i + 2];
    Entry e{QString::fromUtf8(name), QString::fromUtf8(staged), existed == "1"};
    if (e.name.toUtf8() != name || e.staged.toUtf8() != staged || (existed != "0" && existed != "1") ||
        !IsChangedTogether(e.name) || realData.isEmpty() || !ResolveEntry(e, realData, parents)) {
      why = QStringLiteral("entry %1 is no file and its new self inside the data folder").arg(i + 1);
      return std::nullopt;
    }
    if (!IsPlainOrMissing(e.target) || !IsPlainOrMissing(e.fresh) || !IsPlainOrMissing(e.old)) {
      why = QStringLiteral("entry %1 names something that is not a plain file").arg(i + 1);
      return std::nullopt;
    }
    if (targets.contains(e.target)) {
      why = QStringLiteral("entry %1 names a file twice").arg(i + 1);
      return std::nullopt;
    }
    targets.insert(e.target);
    list.entries.push_back(std::move(e));
  }
  return list;
}

// Rewrites the list's state word in place and makes it durable: the one
// step that turns a change forward or back.
bool SetState(ChangeList& list, ListState state) {
  if (!FileFaults::Allow()) return false;
  const int fd = ::open(list.path.constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::pwrite(fd, kStateWords[static_cast<int>(state)], kStateWordLength, 0) == kStateWordLength;
  ok = ok && ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) list.state = state;
  return ok;
}

// The lists of this run that are still on the disk: one whose change waits
// for the next start holds its files until then; one whose change ended
// (done or undone) but whose removal failed is removed before another change
// of its files begins, so that no later new self can meet it.
struct HeldList {
  QByteArray path;
  std::vector<QByteArray> targets;
  bool ended = false;
};
struct Holds {
  QString folder;
  std::vector<HeldList> lists;
};
Holds& TheHolds() {
  static Holds holds;
  if (holds.folder != AppFolder::Path()) {
    holds.folder = AppFolder::Path();
    holds.lists.clear();
  }
  return holds;
}

void Hold(const ChangeList& list, bool ended) {
  HeldList held{list.path, {}, ended};
  for (const Entry& e : list.entries) held.targets.push_back(e.target);
  TheHolds().lists.push_back(std::move(held));
}

// Removes the lists of ended changes that could not be removed before.
void RemoveEndedLists() {
  auto& lists = TheHolds().lists;
  std::erase_if(lists, [](const HeldList& h) {
    return h.ended && (::unlink(h.path.constData()) == 0 || errno == ENOENT);
  });
}

bool IsHeld(const QByteArray& target, bool alsoEnded) {
  for (const HeldList& h : TheHolds().lists)
    if ((alsoEnded || !h.ended) && std::find(h.targets.begin(), h.targets.end(), target) != h.targets.end())
      return true;
  return false;
}

// A free name for a new list.
std::optional<ChangeList> NewList(const QString& realData) {
  for (int i = 0; i < kSlots; ++i) {
    const QByteArray path = QFile::encodeName(realData + SlotName(i));
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0 && errno == ENOENT) return ChangeList{SlotName(i), path};
  }
  return std::nullopt;
}

// Writes a new list and makes its name durable.
bool WriteList(const ChangeList& list, const QString& realData) {
  if (!FileFaults::Allow() || !WriteNewFile(list.path, ListBytes(list), true) ||
      !SyncFolder(QFile::encodeName(realData))) {
    ::unlink(list.path.constData());
    return false;
  }
  return true;
}

// Removes an ended change's list; one that stays is removed before another
// change of its files.
void RemoveList(const ChangeList& list, bool counted) {
  if ((!counted || FileFaults::Allow()) && ::unlink(list.path.constData()) == 0) return;
  ProgramLog::Line(QStringLiteral("%1 of a change that has ended could not be removed; it is removed later").arg(list.name));
  Hold(list, true);
}

void SyncFoldersOf(const std::vector<Entry>& entries) {
  QSet<QByteArray> folders;
  for (const Entry& e : entries) folders.insert(e.target.left(e.target.lastIndexOf('/')));
  for (const QByteArray& folder : folders) SyncFolder(folder);
}

// Finishes a change the way its list says. True when nothing of it is left
// to do. Every step can be done again: a stop in the middle of this is
// finished by the next start the same way.
bool FinishList(ChangeList& list, int& finished) {
  bool ok = true;
  for (const Entry& e : list.entries) {
    switch (list.state) {
      case ListState::Staging:
        // New files being written: none is in place, none may be trusted whole.
        ok = (!IsPlain(e.fresh) || ::unlink(e.fresh.constData()) == 0) && ok;
        break;
      case ListState::Forward:
        if (IsPlain(e.fresh)) {
          if (FileFaults::Allow() && std::rename(e.fresh.constData(), e.target.constData()) == 0)
            ++finished;
          else
            ok = false;
        }
        break;
      case ListState::Undoing:
        if (IsPlain(e.fresh)) {
          // Never put in place: the file is its old self.
          ok = ::unlink(e.fresh.constData()) == 0 && ok;
        } else if (e.existed && IsPlain(e.old)) {
          // In place: its old self takes its name back (a second name of the
          // same file stays, and goes below).
          ok = std::rename(e.old.constData(), e.target.constData()) == 0 && ok;
        } else if (!e.existed && IsPlain(e.target) && SameFile(e.target, e.old)) {
          // A file that was not there before, put in place by this change: its
          // second name is the proof. Without it the file is left alone.
          ok = ::unlink(e.target.constData()) == 0 && ok;
        }
        break;
    }
  }
  if (!ok) return false;
  for (const Entry& e : list.entries)
    if (IsPlain(e.old) && ::unlink(e.old.constData()) != 0) ok = false;
  SyncFoldersOf(list.entries);
  return ok;
}

// Keeps a list the program will not act on under a name no start reads.
void SetAside(const QString& realData, const QString& name, const QString& why) {
  const QByteArray from = QFile::encodeName(realData + name);
  for (int n = 1; n <= 99; ++n) {
    const QString aside = name + kSetAside + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
    const QByteArray to = QFile::encodeName(realData + aside);
    struct stat st{};
    if (::lstat(to.constData(), &st) == 0 || errno != ENOENT) continue;
    if (std::rename(from.constData(), to.constData()) == 0) {
      SyncFolder(QFile::encodeName(realData));
      ProgramLog::Line(QStringLiteral("%1 was not acted on (%2); nothing was changed and it is kept as %3")
                           .arg(name, why, aside));
      return;
    }
    break;
  }
  ProgramLog::Line(QStringLiteral("%1 was not acted on (%2); nothing was changed, and it could not be set aside")
                       .arg(name, why));
}

}  // namespace

QString StagedNameOf(const QString& name) {
  for (const auto& [file, staged] : CustomerPairs())
    if (name == file) return staged;
  return name + QLatin1String(StagedFolderRewrite::kStagedSuffix);
}

bool HeldUntilNextStart(const QString& name) {
  if (TheHolds().lists.empty()) return false;
  const QString realData = RealDataFolder();
  Entry e{ListedForm(name), StagedNameOf(ListedForm(name))};
  QHash<QString, QString> parents;
  return !realData.isEmpty() && ResolveEntry(e, realData, parents) && IsHeld(e.target, false);
}

ChangeOutcome ReplaceFilesTogether(const std::vector<FileReplacement>& files) {
  CloseAllFiles();
  if (files.empty()) return ChangeOutcome::Done;
  RemoveEndedLists();
  const QString realData = RealDataFolder();
  if (realData.isEmpty()) return ChangeOutcome::Unchanged;
  std::optional<ChangeList> made = NewList(realData);
  if (!made) {
    ProgramLog::Line(QStringLiteral("No change of several files can begin: every list name is taken"));
    return ChangeOutcome::Unchanged;
  }
  ChangeList& list = *made;
  QHash<QString, QString> parents;
  for (const FileReplacement& f : files) {
    Entry e{ListedForm(f.name), StagedNameOf(ListedForm(f.name))};
    if (!ResolveEntry(e, realData, parents)) return ChangeOutcome::Unchanged;
    if (IsHeld(e.target, true)) {
      ProgramLog::Line(QStringLiteral("%1 was not changed: a change of it waits for the next start").arg(e.name));
      return ChangeOutcome::Unchanged;
    }
    e.existed = IsPlain(e.target);
    list.entries.push_back(std::move(e));
  }
  std::vector<Entry>& steps = list.entries;

  // Several files: their list first, so that whatever the program stages
  // before a stop is named in it; then every new file whole and on the disk.
  // A single file needs no list: its rename is the whole change.
  const bool several = steps.size() > 1;
  if (several && !WriteList(list, realData)) return ChangeOutcome::Unchanged;
  const auto dropStaged = [&] {
    for (const Entry& s : steps) ::unlink(s.fresh.constData());
    if (several) RemoveList(list, false);
    return ChangeOutcome::Unchanged;
  };
  for (size_t i = 0; i < steps.size(); ++i)
    if (!FileFaults::Allow() || !WriteNewFile(steps[i].fresh, files[i].bytes, true)) return dropStaged();
  if (several && !SetState(list, ListState::Forward)) return dropStaged();

  bool ok = true;
  for (Entry& s : steps) {
    // Each file keeps a second name while the change runs: its old self, or,
    // for a file that was not there, its new self, so that a way back after a
    // stop knows the file is the change's own. A single file needs none.
    if (several) {
      ::unlink(s.old.constData());
      if (!FileFaults::Allow() || !KeepSecondName(s.existed ? s.target : s.fresh, s.old)) {
        ok = false;
        break;
      }
      s.keptOld = true;
    }
    if (!FileFaults::Allow() || std::rename(s.fresh.constData(), s.target.constData()) != 0) {
      ok = false;
      break;
    }
    s.placed = true;
  }
  if (ok) {
    for (const Entry& s : steps)
      if (s.keptOld) ::unlink(s.old.constData());
    if (several) {
      SyncFoldersOf(steps);
      RemoveList(list, true);
    }
    return ChangeOutcome::Done;
  }
  if (!several) return dropStaged();

  // The way back, recorded first, so that a stop on it is finished backward.
  const auto leaveForNextStart = [&](const QString& what) {
    ProgramLog::Line(QStringLiteral("A change of several files (%1) %2; the next start finishes it, and its files "
                                    "are not written until then")
                         .arg(list.name, what));
    Hold(list, false);
    return ChangeOutcome::AtNextStart;
  };
  if (!SetState(list, ListState::Undoing)) return leaveForNextStart(QStringLiteral("failed and could not be undone"));
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const Entry& s = *it;
    if (s.placed) {
      const bool back = FileFaults::Allow() && (s.existed ? std::rename(s.old.constData(), s.target.constData()) == 0
                                                          : ::unlink(s.target.constData()) == 0);
      if (!back) return leaveForNextStart(QStringLiteral("failed and was stopped on its way back"));
      if (!s.existed) ::unlink(s.old.constData());
    } else {
      ::unlink(s.fresh.constData());
      if (s.keptOld) ::unlink(s.old.constData());
    }
  }
  SyncFoldersOf(steps);
  RemoveList(list, true);
  return ChangeOutcome::Unchanged;
}

int FinishInterruptedReplacement() {
  TheHolds().lists.clear();  // a new start: every list is read again
  const QString realData = RealDataFolder();
  if (realData.isEmpty()) return 0;
  int finished = 0;
  bool setAside = false;
  for (int i = 0; i < kSlots; ++i) {
    const QString name = SlotName(i);
    const QByteArray path = QFile::encodeName(realData + name);
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0) continue;
    QString why;
    std::optional<ChangeList> list;
    if (!S_ISREG(st.st_mode)) {
      why = QStringLiteral("it is not a plain file");
    } else if (st.st_size > TextLimits::kDataFile) {
      why = QStringLiteral("it is too large");
    } else {
      QFile f(QFile::decodeName(path));
      if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("it cannot be read");
      } else {
        list = ParseList(f.readAll(), why);
      }
    }
    if (!list) {
      SetAside(realData, name, why);
      setAside = true;
      continue;
    }
    list->name = name;
    list->path = path;
    int put = 0;
    const bool done = FinishList(*list, put);
    finished += put;
    if (put > 0)
      ProgramLog::Line(QStringLiteral("%1 files of a change that a stop of the program interrupted were put in place")
                           .arg(put));
    if (!done) {
      // Logged once while the list stays as it is, not again at every start.
      ProgramLog::FileSkipped(QFile::decodeName(path),
                              QStringLiteral("a change of several files that a stop of the program interrupted could "
                                             "not be finished; it is left for the next start, and its files are not "
                                             "written until then"));
      Hold(*list, false);
      continue;
    }
    if (::unlink(path.constData()) != 0) Hold(*list, true);
    SyncFolder(QFile::encodeName(realData));
  }
  // What a stop left of a change of the data folder's own files that no list
  // names now (a single file's new self, a second name not yet removed)
  // goes. Not after a list was set aside: its files are kept as they are.
  if (!setAside) {
    QHash<QString, QString> parents;
    QStringList files{QStringLiteral("/Vehicles.txt")};
    for (const auto& pair : CustomerPairs()) files << pair.first;
    for (const QString& file : files) {
      Entry e(file, StagedNameOf(file));
      if (!ResolveEntry(e, realData, parents) || IsHeld(e.target, true)) continue;
      for (const QByteArray& left : {e.fresh, e.old})
        if (IsPlain(left)) ::unlink(left.constData());
    }
  }
  return finished;
}

// ---- Many files of one folder ----

StagedFolderRewrite::StagedFolderRewrite(const QString& folder) {
  const QString path = PathOf(folder);
  if (path.isEmpty()) return;
  name_ = ListedForm(folder);
  folder_ = QFile::encodeName(QDir::cleanPath(path));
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
  bool ok = !folder_.isEmpty() && IsListedForm(u'/' + name) && !RefuseHeld(name_ + u'/' + name) &&
            FileFaults::Allow();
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

  // The list of the change, in its forward state since every new file is
  // whole, durable with its name before the first rename.
  start = NowNs();
  RemoveEndedLists();
  const QString realData = RealDataFolder();
  std::optional<ChangeList> made = realData.isEmpty() ? std::nullopt : NewList(realData);
  if (!made) return failAll();
  ChangeList& list = *made;
  list.state = ListState::Forward;
  list.entries.reserve(staged_.size());
  // Every file of one folder: the folder is followed once, and each name was
  // checked as it was staged.
  QHash<QString, QString> parents;
  QByteArray realFolder;
  for (const QByteArray& name : staged_) {
    const QString listed = name_ + u'/' + QFile::decodeName(name);
    Entry e(listed, listed + QLatin1String(kStagedSuffix));
    if (realFolder.isEmpty()) {
      if (!ResolveEntry(e, realData, parents)) return failAll();
      realFolder = e.target.left(e.target.lastIndexOf('/') + 1);
    } else {
      e.target = realFolder + name;
      e.fresh = e.target + kStagedSuffix;
      e.old = e.target + kOldSuffix;
    }
    e.existed = ::access(e.target.constData(), F_OK) == 0;
    list.entries.push_back(std::move(e));
  }
  const bool listed = WriteList(list, realData);
  writeNs_ += NowNs() - start;
  start = NowNs();
  if (!listed) return failAll();

  std::vector<QByteArray> oldSelves;
  oldSelves.reserve(staged_.size());
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (stop >= 0 && static_cast<size_t>(stop) == i) {
      staged_.clear();
      result.stopped = true;
      return result;
    }
    const Entry& e = list.entries[i];
    const QString name = QFile::decodeName(staged_[i]);
    // The old file keeps a second name, so the rename does not wait for the
    // file system to free it; without one, the rename frees it itself.
    if (::link(e.target.constData(), e.old.constData()) == 0) oldSelves.push_back(e.old);
    if (FileFaults::Allow() && std::rename(e.fresh.constData(), e.target.constData()) == 0) {
      result.replaced << name;
    } else {
      ::unlink(e.fresh.constData());
      result.failed << name;
    }
  }
  staged_.clear();
  if (stop >= 0) {
    result.stopped = true;
    return result;
  }
  // The renames durable, then the list goes; its removal is made durable too.
  SyncFolder(folder_);
  RemoveList(list, false);
  SyncFolder(QFile::encodeName(realData));
  RemoveFilesLater(std::move(oldSelves));
  syncNs_ += NowNs() - start;
  return result;
}

void StagedFolderRewrite::RemoveUnlistedFiles(const QString& folder, const std::vector<std::string>& names) {
  const QString base = ListedForm(folder);
  std::vector<QByteArray> oldSelves;
  const std::optional<QString> path = AppFolder::Resolve(folder);
  if (!path) return;
  const QByteArray real = QFile::encodeName(QDir::cleanPath(*path)) + '/';
  for (const std::string& name : names) {
    const QString file = QString::fromStdString(name);
    const bool staged = file.endsWith(QLatin1String(kStagedSuffix));
    if (!staged && !file.endsWith(QLatin1String(kOldSuffix))) continue;
    if (HeldUntilNextStart(base + u'/' + file.chopped(4))) continue;
    // A staged file goes at once, before this run stages one of that name
    // again; an old self's freeing is left to the worker.
    if (staged)
      ::unlink((real + QByteArray::fromStdString(name)).constData());
    else
      oldSelves.push_back(real + QByteArray::fromStdString(name));
  }
  RemoveFilesLater(std::move(oldSelves));
}

}  // namespace BasicDiskRoutines
