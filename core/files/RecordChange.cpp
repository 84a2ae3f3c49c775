#include "core/files/RecordChange.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace RecordChange {
namespace {

using BasicDiskRoutines::ChangeOutcome;
using CheckedFiles::Kind;

// The files whose records the program writes in place: a list naming any
// other file was not written by the program.
bool IsRecordFile(const QString& name) {
  static const QStringList names = {
      QStringLiteral("/CustomerData.txt"),       QStringLiteral("/ContractInfo.txt"),
      QStringLiteral("/CycleInfo.txt"),          QStringLiteral("/OMInventoriedItems.txt"),
      QStringLiteral("/NonInventoriedItems.txt"),
  };
  return names.contains(name);
}

// The one form a name takes here: "/" and the name, "\" read as "/".
QString Listed(const QString& name) {
  QString listed = name;
  listed.replace(u'\\', u'/');
  while (listed.contains(QLatin1String("//"))) listed.replace(QLatin1String("//"), QLatin1String("/"));
  return listed;
}

QByteArray NativePath(const QString& name) {
  const std::optional<QString> path = AppFolder::Resolve(name);
  return path ? QFile::encodeName(*path) : QByteArray();
}

constexpr int kSlots = 9;
QString SlotName(int i) {
  return i == 0 ? QStringLiteral("/RecordChange.lst") : QStringLiteral("/RecordChange.%1.lst").arg(i + 1);
}
// A list is written under this name beside its own and then takes its own.
constexpr char kWriting[] = ".new";

// What the holds of this data folder are: the files named by lists that
// wait for the next start, or every record file while a list cannot be read.
struct Holds {
  QString folder;
  QStringList names;
  bool everything = false;
};
Holds& TheHolds() {
  static Holds holds;
  if (holds.folder != AppFolder::Path()) holds = Holds{AppFolder::Path(), {}, false};
  return holds;
}

// What one file of a change was before it.
struct Before {
  QString name;
  int length = 0;
  qint64 size = 0;       // the file's length
  bool existed = true;   // false: the change makes the file
  qint64 start = 0;      // where the change's bytes begin
  QByteArray old;        // the bytes from `start` to the file's end or the change's end
};

// ---- Steps, each asking the fault switch first ----

bool Refused() {
  errno = EIO;
  return false;
}

bool Unlink(const QByteArray& path) { return FileFaults::Allow() ? ::unlink(path.constData()) == 0 : Refused(); }

bool SyncDataFolder() {
  return FileFaults::AllowFolderSync() && CheckedFiles::SyncFolder(QFile::encodeName(AppFolder::Path()));
}

// Writes the list whole under a name of its own, puts it on the disk, then
// gives it the list's name and makes the name durable: a stop leaves either
// no list or the whole of it. A name that cannot be made durable is taken
// away again (nothing is written without a list the disk keeps); Left when
// even that fails: the list stands, though no record was written.
enum class ListWrite { Written, NotWritten, Left };
ListWrite WriteList(const QByteArray& path, const QByteArray& bytes) {
  const QByteArray writing = path + kWriting;
  if (!FileFaults::Allow()) return ListWrite::NotWritten;
  constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  int fd = ::open(writing.constData(), kNew, 0600);
  // One left by a stop while it was written is no list yet.
  if (fd < 0 && errno == EEXIST && ::unlink(writing.constData()) == 0) fd = ::open(writing.constData(), kNew, 0600);
  if (fd < 0) return ListWrite::NotWritten;
  const qint64 allowed = FileFaults::AllowWrite(bytes.size());
  bool ok = allowed >= 0 && ::write(fd, bytes.constData(), size_t(allowed)) == allowed && allowed == bytes.size();
  ok = ok && FileFaults::Allow() && ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && FileFaults::Allow() && std::rename(writing.constData(), path.constData()) == 0;
  if (!ok) {
    ::unlink(writing.constData());
    return ListWrite::NotWritten;
  }
  if (SyncDataFolder()) return ListWrite::Written;
  if (!Unlink(path)) return ListWrite::Left;
  SyncDataFolder();
  return ListWrite::NotWritten;
}

// Empties a list in place and puts its new length on the disk: an empty list
// names nothing, so once it is on the disk no start puts the records back,
// whether or not the removal of its name lasts. No: the list is as it was.
// InDoubt: it is empty here, but whether the disk holds it so is not known.
enum class Emptied { Yes, No, InDoubt };
Emptied EmptyList(const QByteArray& path) {
  if (!FileFaults::Allow()) return Emptied::No;
  const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Emptied::No;
  if (::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return Emptied::No;
  }
  const bool synced = FileFaults::Allow() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced ? Emptied::Yes : Emptied::InDoubt;
}

// Writes an emptied list's bytes back into it, on the disk: whole again, it
// covers a put-back of its records.
bool RefillList(const QByteArray& path, const QByteArray& bytes) {
  if (!FileFaults::Allow()) return false;
  const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const qint64 allowed = FileFaults::AllowWrite(bytes.size());
  bool ok = allowed >= 0 && ::pwrite(fd, bytes.constData(), size_t(allowed), 0) == allowed && allowed == bytes.size();
  ok = ok && FileFaults::Allow() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// The list's text: its first word, the count of its files, then for each
// its name, record length, length, whether it was there, where the change
// begins and the old bytes from there (hexadecimal), and a last word; every
// line ended by CR LF.
QByteArray ListBytes(const std::vector<Before>& files) {
  QByteArray text = "records\r\n" + QByteArray::number(qsizetype(files.size())) + "\r\n";
  for (const Before& b : files) {
    text += b.name.toUtf8() + "\r\n" + QByteArray::number(b.length) + "\r\n" + QByteArray::number(b.size) + "\r\n" +
            (b.existed ? "1" : "0") + "\r\n" + QByteArray::number(b.start) + "\r\n" + b.old.toHex() + "\r\n";
  }
  return text + "end\r\n";
}

std::optional<std::vector<Before>> ParseList(const QByteArray& bytes) {
  if (!bytes.endsWith("\r\n")) return std::nullopt;
  QList<QByteArray> lines = bytes.split('\n');
  lines.removeLast();  // after the last line end
  for (QByteArray& line : lines) {
    if (!line.endsWith('\r')) return std::nullopt;
    line.chop(1);
  }
  if (lines.size() < 3 || lines.front() != "records" || lines.back() != "end") return std::nullopt;
  bool ok = false;
  const int count = lines[1].toInt(&ok);
  if (!ok || count < 1 || count > 5 || lines.size() != 3 + 6 * count) return std::nullopt;
  std::vector<Before> files;
  for (int i = 0; i < count; ++i) {
    const QByteArray* at = &lines[2 + 6 * i];
    Before b;
    b.name = QString::fromUtf8(at[0]);
    bool okLength = false, okSize = false, okStart = false;
    b.length = at[1].toInt(&okLength);
    b.size = at[2].toLongLong(&okSize);
    b.start = at[4].toLongLong(&okStart);
    if (at[3] != "0" && at[3] != "1") return std::nullopt;
    b.existed = at[3] == "1";
    for (char c : at[5])
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (at[5].size() % 2 != 0) return std::nullopt;
    b.old = QByteArray::fromHex(at[5]);
    if (!IsRecordFile(b.name) || !okLength || !okSize || !okStart || b.length <= 0 || b.size < 0 || b.start < 0 ||
        b.start + b.old.size() > b.size || (!b.existed && b.size != 0))
      return std::nullopt;
    if (std::any_of(files.begin(), files.end(), [&](const Before& o) { return o.name == b.name; }))
      return std::nullopt;
    files.push_back(std::move(b));
  }
  return files;
}

// Puts a file back as the list keeps it: its old bytes at their place, its
// old length, on the disk; a file the change made goes again. A file that
// cannot be looked at now is not touched (false).
bool PutBack(const Before& b) {
  const QByteArray path = NativePath(b.name);
  if (path.isEmpty()) return false;
  const CheckedFiles::Status status = CheckedFiles::StatusOf(path, true);
  if (status.kind == Kind::Failed || status.kind == Kind::Other) return false;
  if (status.kind == Kind::Missing) {
    // Made by the change and gone again, or gone meanwhile: nothing to put back into.
    if (b.existed) ProgramLog::Line(QStringLiteral("%1 was missing; its old records could not be put back").arg(b.name));
    return true;
  }
  if (!b.existed) return Unlink(path) || errno == ENOENT;
  RandomFile file(QFile::decodeName(path), b.length);
  if (!file.isOpen()) return false;
  bool ok = b.old.isEmpty() || file.writeAt(b.start, b.old);
  const std::optional<qint64> size = ok ? file.checkedSize() : std::nullopt;
  ok = ok && size && (*size == b.size || file.resize(b.size));
  ok = ok && file.sync();
  return file.close() && ok;
}

// Puts every file of a list back, then removes the list. False, with the
// list left, when a file could not be put back or the list not removed.
bool PutBackAll(const std::vector<Before>& files, const QByteArray& listPath) {
  bool ok = true;
  for (const Before& b : files) ok = PutBack(b) && ok;
  if (!ok || !Unlink(listPath)) return false;
  SyncDataFolder();
  return true;
}

void Hold(const std::vector<Before>& files) {
  for (const Before& b : files) TheHolds().names.append(b.name);
}

}  // namespace

bool Held(const QString& name) {
  const Holds& holds = TheHolds();
  const QString listed = Listed(name);
  return (holds.everything && IsRecordFile(listed)) || holds.names.contains(listed);
}

Result Write(const std::vector<Record>& records) {
  Result result;
  if (records.empty()) {
    result.outcome = ChangeOutcome::Done;
    return result;
  }
  CloseAllFiles();
  // Each file's state before the change; refused before anything is written
  // when one cannot be taken whole.
  std::vector<Before> befores;
  std::vector<RandomFile> files;
  const auto unchanged = [&](int unreadable, int refused) {
    for (RandomFile& f : files) f.close();
    result.unreadable = unreadable;
    result.refused = refused;
    return result;
  };
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    const int index = static_cast<int>(i);
    const QString name = Listed(r.name);
    if (!IsRecordFile(name) || r.length <= 0 || r.n < 1 || r.bytes.size() != r.length ||
        (!r.fill.isEmpty() && r.fill.size() != r.length) ||
        std::any_of(befores.begin(), befores.end(), [&](const Before& b) { return b.name == name; }))
      return unchanged(-1, index);
    if (Held(name)) {
      ProgramLog::Line(QStringLiteral("%1 was not changed: a change of its records waits for the next start").arg(name));
      return unchanged(-1, index);
    }
    if (BasicDiskRoutines::RefuseHeld(name)) return unchanged(-1, index);
    Before b;
    b.name = name;
    b.length = r.length;
    // A file that cannot be looked at now is not taken for a missing one.
    const BasicDiskRoutines::Presence presence = BasicDiskRoutines::LookUp(name);
    if (presence == BasicDiskRoutines::Presence::Unknown) return unchanged(index, -1);
    b.existed = presence == BasicDiskRoutines::Presence::File;
    // A missing file is made only once the list says the change made it.
    RandomFile file = b.existed ? BasicDiskRoutines::OpenRandomFile(name, r.length) : RandomFile(QString(), 0);
    if (b.existed) {
      if (!file.isOpen()) {
        ProgramLog::Line(QStringLiteral("%1 could not be opened for writing: %2").arg(name, file.errorString()));
        return unchanged(-1, index);
      }
    }
    const std::optional<qint64> size = b.existed ? file.checkedSize() : std::optional<qint64>(0);
    befores.push_back(b);
    files.push_back(std::move(file));
    Before& kept = befores.back();
    if (!size) return unchanged(index, -1);
    kept.size = *size;
    const qint64 whole = *size / r.length;
    if ((r.fill.isEmpty() && r.n > whole + 1) || (r.place == Record::Place::Added && r.n != whole + 1) ||
        (r.place == Record::Place::Existing && r.n > whole)) {
      ProgramLog::Line(QStringLiteral("%1 holds %2 whole records: record %3 was not written there")
                           .arg(name)
                           .arg(whole)
                           .arg(r.n));
      return unchanged(-1, index);
    }
    const qint64 at = static_cast<qint64>(r.n - 1) * r.length;
    kept.start = std::min(at, whole * r.length);
    const qint64 end = std::min(*size, at + r.length);
    if (end > kept.start &&
        (!files.back().readAt(kept.start, end - kept.start, kept.old) || kept.old.size() != end - kept.start)) {
      ProgramLog::Line(QStringLiteral("%1 could not be read; no record of it was written").arg(name));
      return unchanged(index, -1);
    }
  }

  // What each file is to hold from where its change begins.
  std::vector<QByteArray> blocks;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    const qint64 at = static_cast<qint64>(r.n - 1) * r.length;
    QByteArray bytes;
    bytes.reserve(at + r.length - befores[i].start);
    for (qint64 k = befores[i].start; k < at; k += r.length) bytes += r.fill;
    bytes += r.bytes;
    blocks.push_back(std::move(bytes));
  }
  // Records the files hold already, byte for byte, are no change: nothing is written.
  bool same = true;
  for (size_t i = 0; i < records.size() && same; ++i) same = blocks[i] == befores[i].old;
  if (same) {
    for (RandomFile& f : files) f.close();
    result.outcome = ChangeOutcome::Done;
    return result;
  }

  // The list, whole and on the disk, before any record is written.
  QByteArray listPath;
  for (int i = 0; i < kSlots && listPath.isEmpty(); ++i) {
    const QByteArray path = NativePath(SlotName(i));
    if (CheckedFiles::StatusOf(path).kind == Kind::Missing) listPath = path;
  }
  if (listPath.isEmpty()) {
    ProgramLog::Line(QStringLiteral("No records can be written: every name of their list is taken"));
    return unchanged(-1, -1);
  }
  const QByteArray listBytes = ListBytes(befores);
  switch (WriteList(listPath, listBytes)) {
    case ListWrite::Written:
      break;
    case ListWrite::NotWritten:
      return unchanged(-1, -1);
    case ListWrite::Left:
      // No record was written, but a list stands that the next start acts
      // on: until then nothing writes these files.
      for (RandomFile& f : files) f.close();
      Hold(befores);
      ProgramLog::Line(QStringLiteral("%1 could not be made to last nor taken away; the records it names are not "
                                      "written until the next start")
                           .arg(QFile::decodeName(listPath)));
      result.refused = -1;
      result.outcome = ChangeOutcome::AtNextStart;
      return result;
  }

  // What is left to the next start holds its files until then; `why`, logged, names the list.
  const auto leftForNextStart = [&](const QString& why) {
    Hold(befores);
    ProgramLog::Line(why.arg(QFile::decodeName(listPath)));
    result.outcome = ChangeOutcome::AtNextStart;
    return result;
  };

  // The records, each file on the disk and closed, then the list goes.
  bool written = true;
  for (size_t i = 0; i < records.size() && written; ++i) {
    if (!befores[i].existed) files[i] = BasicDiskRoutines::OpenRandomFile(befores[i].name, befores[i].length);
    // A file that was missing is one the change makes, and still empty.
    const std::optional<qint64> size = befores[i].existed ? std::optional<qint64>(0) : files[i].checkedSize();
    if (size && *size != 0) {
      // Made meanwhile by someone else: left as it is, never removed.
      befores[i].existed = true;
      befores[i].size = *size;
    }
    written = files[i].isOpen() && size == 0 && files[i].writeAt(befores[i].start, blocks[i]) && files[i].sync();
    written = files[i].close() && written;
    if (!written) result.refused = static_cast<int>(i);
  }
  for (RandomFile& f : files) f.close();
  if (written) {
    // The records are on the disk. They are saved once the list names nothing
    // on the disk: a removal of its name alone may not last a power cut, and
    // the list coming back would put the old records back at the next start.
    switch (EmptyList(listPath)) {
      case Emptied::Yes:
        if (!Unlink(listPath) || !SyncDataFolder())
          ProgramLog::Line(QStringLiteral("%1 is emptied, but its removal could not be made to last; the records are "
                                          "saved and the next start removes it")
                               .arg(QFile::decodeName(listPath)));
        result.outcome = ChangeOutcome::Done;
        return result;
      case Emptied::No:
        break;
      case Emptied::InDoubt:
        if (RefillList(listPath, listBytes)) break;
        // Neither emptied on the disk for certain nor whole again: nothing is
        // put back without a list that covers it, so each record stays whole.
        return leftForNextStart(QStringLiteral("%1 could not be emptied on the disk nor written again; the records it "
                                               "names are not written until the next start"));
    }
    result.refused = -1;  // the list could not be emptied
  }
  // The old records back; what cannot be put back now waits for the next start.
  if (PutBackAll(befores, listPath)) {
    result.outcome = ChangeOutcome::Unchanged;
    return result;
  }
  return leftForNextStart(QStringLiteral("Records could not be written, nor put back as they were; %1 stays for the "
                                         "next start, which puts them back, and the files it names are not written "
                                         "until then"));
}

int FinishInterrupted() {
  Holds& holds = TheHolds();
  holds.names.clear();
  holds.everything = false;
  int putBack = 0;
  for (int i = 0; i < kSlots; ++i) {
    const QString name = SlotName(i);
    const QByteArray path = NativePath(name);
    if (path.isEmpty()) continue;
    // What a stop left while a list was written is no list: nothing was written after it.
    const QByteArray writing = path + kWriting;
    if (CheckedFiles::StatusOf(writing).kind == Kind::Plain) ::unlink(writing.constData());
    const CheckedFiles::Status status = CheckedFiles::StatusOf(path);
    if (status.kind == Kind::Missing) continue;
    CheckedFiles::WholeFile read;
    if (status.kind == Kind::Plain && FileFaults::AllowListRead())
      read = CheckedFiles::ReadWholeFile(QFile::decodeName(path), TextLimits::kDataFile);
    if (status.kind == Kind::Failed || (status.kind == Kind::Plain && !read.bytes && !read.tooLarge)) {
      // Not judged now: every file whose records such a list may name waits with it.
      holds.everything = true;
      ProgramLog::FileSkipped(QFile::decodeName(path),
                              QStringLiteral("the list of a change of records cannot be read now; it is left for the "
                                             "next start, and the customer and item files are not written until then"));
      continue;
    }
    if (read.bytes && read.bytes->isEmpty()) {
      // Emptied once its records were saved: it names nothing.
      if (Unlink(path)) SyncDataFolder();
      continue;
    }
    const std::optional<std::vector<Before>> files =
        read.bytes ? ParseList(*read.bytes) : std::optional<std::vector<Before>>();
    if (!files) {
      // Not the program's own: acted on not at all, kept for a person to look at.
      const QByteArray aside = path + ".set-aside";
      const bool kept = CheckedFiles::StatusOf(aside).kind == Kind::Missing && FileFaults::Allow() &&
                        std::rename(path.constData(), aside.constData()) == 0;
      ProgramLog::Line(QStringLiteral("%1 was not acted on (it is not a list of records the program wrote); nothing "
                                      "was changed%2")
                           .arg(name, kept ? QStringLiteral(" and it is kept as %1.set-aside").arg(name)
                                           : QStringLiteral(", and it could not be set aside")));
      continue;
    }
    if (PutBackAll(*files, path)) {
      putBack += static_cast<int>(files->size());
      ProgramLog::Line(QStringLiteral("The records of a change that a stop of the program interrupted were put back "
                                      "as they were (%1)")
                           .arg(name));
      continue;
    }
    Hold(*files);
    ProgramLog::FileSkipped(QFile::decodeName(path),
                            QStringLiteral("the old records of a change that a stop of the program interrupted could "
                                           "not be put back now; it is left for the next start, and its files are not "
                                           "written until then"));
  }
  return putBack;
}

}  // namespace RecordChange
