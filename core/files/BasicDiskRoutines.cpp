#include "core/files/BasicDiskRoutines.h"

#include "core/files/AppFolder.h"
#include "core/files/FileFaults.h"
#include "core/values/DecimalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cstdio>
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
  if (!out.open(QIODevice::WriteOnly)) return false;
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
  if (!out.open(QIODevice::WriteOnly)) return result;
  const auto fail = [&] {
    out.cancelWriting();
    RecordRewrite failed;
    failed.droppedPartialRecord = result.droppedPartialRecord;
    return failed;
  };

  constexpr qint64 kBlockBytes = 1 << 20;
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
      return length == 0 || out.write(block.constData() + runStart * recordLength, length) == length;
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
  }
  in.close();

  if (!FileFaults::Allow()) return fail();
  if (!out.commit()) {
    RecordRewrite failed;
    failed.droppedPartialRecord = result.droppedPartialRecord;
    return failed;
  }
  result.replaced = true;
  result.ok = ApplyBackupCopy(name, backup);
  return result;
}

}  // namespace BasicDiskRoutines
