#include "core/files/ChangeList.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordChange.h"
#include "core/files/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

namespace BasicDiskRoutines {
namespace {

qint64 NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---- The steps that change a file ----
// Each asks the fault switch first, so that a test can make any one of them
// fail, or stop the program there.

bool Refused() {
  errno = EIO;
  return false;
}

bool Unlink(const QByteArray& path) { return FileFaults::Allow() ? ::unlink(path.constData()) == 0 : Refused(); }

bool Rename(const QByteArray& from, const QByteArray& to) {
  return FileFaults::Allow() ? std::rename(from.constData(), to.constData()) == 0 : Refused();
}

bool Link(const QByteArray& from, const QByteArray& to) {
  return FileFaults::Allow() ? ::link(from.constData(), to.constData()) == 0 : Refused();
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

bool IsPlain(const QByteArray& path);

// Writes a whole new file: created, written and (with `sync`) on the disk,
// each a step of its own; false (and no file, unless its removal fails too)
// when any part of it fails.
bool WriteNewFile(const QByteArray& path, const QByteArray& bytes, bool sync) {
  if (!FileFaults::Allow()) return false;
  // Always a file of its own: a link in its place, or a second name of
  // another file left there, is never written through.
  constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  int fd = ::open(path.constData(), kNew, 0666);
  if (fd < 0 && errno == EEXIST && IsPlain(path) && Unlink(path)) fd = ::open(path.constData(), kNew, 0666);
  if (fd < 0) return false;
  bool ok = FileFaults::Allow() && WriteAll(fd, bytes.constData(), bytes.size());
  if (ok && sync) ok = FileFaults::Allow() && ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) Unlink(path);
  return ok;
}

using CheckedFiles::SyncFolder;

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
  return folder + '/' + name + StagedFolderRewrite::kStagedSuffix;
}

using CheckedFiles::Kind;
using CheckedFiles::StatusOf;

bool IsPlain(const QByteArray& path) { return StatusOf(path).kind == Kind::Plain; }

// Whether a path is a plain file; nullopt when the check fails, which is
// never taken for either answer.
std::optional<bool> Plain(const QByteArray& path) {
  const Kind k = StatusOf(path).kind;
  if (k == Kind::Failed) return std::nullopt;
  return k == Kind::Plain;
}

// Whether nothing at all has the name: a check that fails is not "nothing".
bool IsMissing(const QByteArray& path) { return StatusOf(path).kind == Kind::Missing; }

// Whether the entry's new self and second name have no name but the
// entry's own: a new self is a file of its own, or one with the second name
// the program gives a file that was not there; a second name is a file of its
// own, or one with the file or its new self. Any other name (a hard link to
// a journal) would put that file in place of the entry's, or its removal
// would take a name of another file.
bool OwnNamesOnly(const CheckedFiles::Status& ts, const CheckedFiles::Status& fs, const CheckedFiles::Status& os) {
  const struct stat &t = ts.st, &f = fs.st, &o = os.st;
  const bool hasTarget = ts.kind == Kind::Plain || ts.kind == Kind::Other;
  const bool hasFresh = fs.kind == Kind::Plain || fs.kind == Kind::Other;
  const bool hasOld = os.kind == Kind::Plain || os.kind == Kind::Other;
  const auto same = [](bool both, const struct stat& a, const struct stat& b) {
    return both && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  };
  if (hasFresh && (same(hasTarget, f, t) || f.st_nlink != 1 + nlink_t(same(hasOld, f, o)))) return false;
  return !hasOld || o.st_nlink == 1 + nlink_t(same(hasTarget, o, t)) + nlink_t(same(hasFresh, o, f));
}

// Whether two paths are one plain file (a file and its second name);
// nullopt when a check fails.
std::optional<bool> SameFile(const QByteArray& a, const QByteArray& b) {
  const CheckedFiles::Status sa = StatusOf(a), sb = StatusOf(b);
  if (sa.kind == Kind::Failed || sb.kind == Kind::Failed) return std::nullopt;
  return sa.kind == Kind::Plain && sb.kind == Kind::Plain && sa.st.st_dev == sb.st.st_dev &&
         sa.st.st_ino == sb.st.st_ino;
}

// Removes a plain file; true when no plain file is left under the name (a
// check that fails leaves it, and is false). A file that goes between the
// check and the removal (the worker of RemoveFilesLater freeing a second
// name) is gone all the same.
bool RemovePlain(const QByteArray& path) {
  const std::optional<bool> plain = Plain(path);
  return plain && (!*plain || Unlink(path) || errno == ENOENT);
}

// Gives a file a second name: a hard link where the file system has them,
// otherwise a complete copy on the disk.
bool KeepSecondName(const QByteArray& path, const QByteArray& second) {
  if (!FileFaults::Allow()) return false;
  if (::link(path.constData(), second.constData()) == 0) return true;
  QFile in(QFile::decodeName(path));
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  return in.error() == QFileDevice::NoError && WriteNewFile(second, bytes, true);
}

// ---- The list and its entries ----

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
  bool removed = false;  // the change removes the file: it has no new self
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

QString ListedForm(const QString& name) {
  QStringList parts = QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  return u'/' + parts.join(u'/');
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
// customer files, an account's note boxes, the delivery files and the
// delivery items files (a stored slip's two files are one change). A list
// naming any other file was not written by the program.
bool IsChangedTogether(const QString& name) {
  static const QRegularExpression kNames(QStringLiteral(
      "^(/AuxFiles/[^/]+/AuxFile[0-5]/Data\\.txt|/OmbrelDelivery/(Deliveries|DeliveryItems)/[0-9]+\\.txt)$"));
  return std::any_of(CustomerPairs().begin(), CustomerPairs().end(),
                     [&](const auto& pair) { return pair.first == name; }) ||
         kNames.match(name).hasMatch();
}

// The one way an entry gets its real paths, whether the program is writing
// its list or reading one back: a file and its new self (StagedNameOf) in
// one folder that lies, after links are followed, inside the data folder.
// An entry of any other form gets none: no path is ever made from it. Each
// folder is followed once.
class EntryPaths {
 public:
  explicit EntryPaths(QString realData) : realData_(std::move(realData)) {}
  bool resolve(Entry& e) {
    if (realData_.isEmpty() || !IsListedForm(e.name) || e.staged != StagedNameOf(e.name)) return false;
    const qsizetype slash = e.name.lastIndexOf(u'/');
    if (e.staged.lastIndexOf(u'/') != slash || QStringView(e.staged).left(slash) != QStringView(e.name).left(slash))
      return false;
    const QString folder = e.name.left(slash);
    auto it = folders_.find(folder);
    if (it == folders_.end()) it = folders_.insert(folder, realFolder(folder));
    if (it->isEmpty()) return false;
    e.target = *it + QFile::encodeName(e.name.mid(slash));
    e.fresh = *it + QFile::encodeName(e.staged.mid(slash));
    e.old = e.target + StagedFolderRewrite::kOldSuffix;
    return true;
  }

 private:
  // The folder's real path when it lies inside the data folder.
  QByteArray realFolder(const QString& folder) const {
    const std::optional<QString> path = AppFolder::Resolve(folder.isEmpty() ? QStringLiteral("/") : folder);
    if (!path) return {};
    const QString real = QFileInfo(*path).canonicalFilePath();
    if (real.isEmpty() || (real != realData_ && !real.startsWith(realData_ + u'/'))) return {};
    return QFile::encodeName(real);
  }
  QString realData_;
  QHash<QString, QByteArray> folders_;
};

// An entry of a change the program is about to make: its real paths, and
// whether the file is there; nullopt when it gets no paths.
// A file that cannot be looked at now gets none either: whether it was there
// is what the way back goes by.
std::optional<Entry> NewEntry(EntryPaths& paths, const QString& name, bool remove = false) {
  const QString listed = ListedForm(name);
  Entry e(listed, StagedNameOf(listed));
  e.removed = remove;
  if (!paths.resolve(e)) return std::nullopt;
  const std::optional<bool> existed = Plain(e.target);
  if (!existed) {
    ProgramLog::Line(QStringLiteral("%1 could not be looked at; no change of it began").arg(e.name));
    return std::nullopt;
  }
  e.existed = *existed;
  return e;
}

QByteArray ListBytes(const ChangeList& list) {
  QByteArray bytes = QByteArray(kStateWords[static_cast<int>(list.state)]) + "\r\n";
  for (const Entry& e : list.entries)
    bytes += e.name.toUtf8() + "\r\n" + e.staged.toUtf8() + "\r\n" + (e.removed ? "-" : e.existed ? "1" : "0") +
             "\r\n";
  return bytes + QByteArray::number(static_cast<qint64>(list.entries.size())) + "\r\n";
}

// How a list reads: whole, as the program wrote it; cut inside the
// program's first write of it, before anything was staged or replaced;
// foreign (not written by the program, or damaged); or not to be judged now,
// since a file it names could not be looked at.
enum class Reading { Whole, Cut, Foreign, NotNow };

// Checks one entry as read from a list and gives it its real paths: Foreign,
// with the reason, for an entry the program did not write; NotNow, with the
// entry kept, when one of its files could not be looked at, so that nothing
// is judged on a check that failed. `targets` holds the files of the entries
// read so far.
Reading ReadEntry(const QByteArray& name, const QByteArray& staged, const QByteArray& existed, qint64 i,
                  EntryPaths& paths, ChangeList& list, QSet<QByteArray>& targets, QString& why) {
  Entry e{QString::fromUtf8(name), QString::fromUtf8(staged), existed != "0"};
  e.removed = existed == "-";
  if (e.name.toUtf8() != name || e.staged.toUtf8() != staged || (existed != "0" && existed != "1" && !e.removed) ||
      !IsChangedTogether(e.name) || !paths.resolve(e)) {
    why = QStringLiteral("entry %1 is no file and its new self inside the data folder").arg(i + 1);
    return Reading::Foreign;
  }
  if (targets.contains(e.target)) {
    why = QStringLiteral("entry %1 names a file twice").arg(i + 1);
    return Reading::Foreign;
  }
  const CheckedFiles::Status t = StatusOf(e.target), f = StatusOf(e.fresh), o = StatusOf(e.old);
  const auto any = [&](Kind k) { return t.kind == k || f.kind == k || o.kind == k; };
  Reading reading = Reading::Whole;
  if (any(Kind::Failed)) {
    why = QStringLiteral("a file of entry %1 could not be looked at now").arg(i + 1);
    reading = Reading::NotNow;
  } else if (any(Kind::Other)) {
    why = QStringLiteral("entry %1 names something that is not a plain file").arg(i + 1);
    return Reading::Foreign;
  } else if (!OwnNamesOnly(t, f, o)) {
    why = QStringLiteral("entry %1 has a new self or a second name that is also another file's name").arg(i + 1);
    return Reading::Foreign;
  }
  targets.insert(e.target);
  list.entries.push_back(std::move(e));
  return reading;
}

// Whether a list is cut inside the first write the program makes of it: a
// "staging" list (or the "forward" list of a move of delivery files, written
// once they are all staged) whose complete entries are the program's own,
// then at most the start of one more line. Nothing had been replaced: the
// list's change never began.
Reading CutInFirstWrite(const QList<QByteArray>& lines, const QByteArray& tail, EntryPaths& paths, ChangeList& list) {
  const qsizetype crs = tail.count('\r');
  if (tail.contains('\0') || tail.contains('\n') || crs > 1 || (crs == 1 && !tail.endsWith('\r')))
    return Reading::Foreign;
  if (lines.isEmpty())
    return QByteArray("staging\r\n").startsWith(tail) || QByteArray("forward\r\n").startsWith(tail) ? Reading::Cut
                                                                                                   : Reading::Foreign;
  if (lines[0] != kStateWords[0] && lines[0] != kStateWords[1]) return Reading::Foreign;
  const bool deliveries = lines[0] == kStateWords[1];
  const auto fits = [&](const QByteArray& name) {
    return IsChangedTogether(QString::fromUtf8(name)) &&
           (!deliveries || name.startsWith("/OmbrelDelivery/Deliveries/"));
  };
  list.state = ListState::Staging;
  QString why;
  QSet<QByteArray> targets;
  bool checked = true;
  const qsizetype complete = (lines.size() - 1) / 3, rest = (lines.size() - 1) % 3;
  for (qsizetype i = 0; i < complete; ++i) {
    const QByteArray& name = lines[1 + 3 * i];
    // A move of delivery files replaces them all: it removes none.
    if (!fits(name) || (deliveries && lines[3 + 3 * i] == "-")) return Reading::Foreign;
    const Reading entry = ReadEntry(name, lines[2 + 3 * i], lines[3 + 3 * i], i, paths, list, targets, why);
    if (entry == Reading::Foreign) return Reading::Foreign;
    checked = checked && entry != Reading::NotNow;
  }
  // The entry being written when the stop came.
  const QByteArray name = rest >= 1 ? lines[1 + 3 * complete] : QByteArray();
  if (rest >= 1 && !fits(name)) return Reading::Foreign;
  if (rest >= 2 && lines[2 + 3 * complete] != StagedNameOf(QString::fromUtf8(name)).toUtf8()) return Reading::Foreign;
  return checked ? Reading::Cut : Reading::NotNow;
}

// The list's state, entries and their real paths, and how it reads; for a
// foreign list, the reason.
Reading ParseList(const QByteArray& bytes, ChangeList& list, QString& why) {
  EntryPaths paths(RealDataFolder());
  QList<QByteArray> lines;
  qsizetype from = 0;
  for (qsizetype end; (end = bytes.indexOf("\r\n", from)) >= 0; from = end + 2) lines.push_back(bytes.mid(from, end - from));
  const QByteArray tail = bytes.mid(from);
  for (const QByteArray& line : lines) {
    if (line.contains('\r') || line.contains('\n') || line.contains('\0')) {
      why = QStringLiteral("a line holds a line break or a NUL");
      return Reading::Foreign;
    }
  }
  why = QStringLiteral("it does not end in its count and a line end");
  if (tail.isEmpty() && !lines.isEmpty()) {
    bool ok = false;
    const qint64 count = lines.size() >= 3 ? lines.back().toLongLong(&ok) : 0;
    const auto state = std::find_if(std::begin(kStateWords), std::end(kStateWords),
                                    [&](const char* word) { return lines[0] == word; });
    // A list of the program's earlier versions has no state word and two lines
    // a file (its name, its new self); it was written once every new file was
    // complete and went before any way back began, so it is finished forward.
    const bool earlier = state == std::end(kStateWords);
    const qint64 perFile = earlier ? 2 : 3, first = earlier ? 0 : 1;
    if (ok && count >= 1 && lines.size() == first + 1 + perFile * count) {
      list.state = earlier ? ListState::Forward : static_cast<ListState>(state - std::begin(kStateWords));
      QSet<QByteArray> targets;
      Reading reading = Reading::Whole;
      for (qint64 i = 0; i < count; ++i) {
        const QByteArray existed = earlier ? QByteArray("1") : lines[first + perFile * i + 2];
        QString entryWhy;
        const Reading entry = ReadEntry(lines[first + perFile * i], lines[first + perFile * i + 1], existed, i,
                                        paths, list, targets, entryWhy);
        if (entry == Reading::Foreign) {
          why = entryWhy;
          return Reading::Foreign;
        }
        if (entry == Reading::NotNow && reading == Reading::Whole) {
          why = entryWhy;
          reading = Reading::NotNow;
        }
      }
      return reading;
    }
    why = earlier ? QStringLiteral("its first line is no state, or its count does not match its entries")
                  : QStringLiteral("its count does not match its entries");
  }
  list.entries.clear();
  return CutInFirstWrite(lines, tail, paths, list);
}

// Rewrites the list's state word in place and makes it durable: the one
// step that turns a change forward or back.
bool SetState(ChangeList& list, ListState state) {
  if (!FileFaults::Allow()) return false;
  const int fd = ::open(list.path.constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::pwrite(fd, kStateWords[static_cast<int>(state)], kStateWordLength, 0) == kStateWordLength;
  ok = ok && FileFaults::Allow() && ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) list.state = state;
  return ok;
}

// ---- Holds ----

// The lists of this run that are still on the disk: one whose change waits
// for the next start holds its files until then; one whose change ended
// (done or undone) but whose removal failed is removed before another change
// of its files begins, so that no later new self can meet it.
struct HeldList {
  QByteArray path;
  std::vector<QByteArray> targets;
  bool ended = false;
};
// The set-aside lists of the data folder, read as untrusted text: only
// searched for the names of files the program would otherwise sweep away.
struct SetAsideLists {
  std::vector<QByteArray> texts;  // separators as "/", none doubled
  bool unreadable = false;        // one could not be read: it may name anything
};
struct Holds {
  QString folder;
  std::vector<HeldList> lists;
  // A list that could not be read now may name any file the program changes
  // together: every one of them is held until a start reads it.
  bool everything = false;
  QStringList unread;  // the names of such lists
  std::optional<SetAsideLists> aside;  // read when first needed
};
Holds& TheHolds() {
  static Holds holds;
  if (holds.folder != AppFolder::Path()) {
    holds = Holds{};
    holds.folder = AppFolder::Path();
  }
  return holds;
}

QByteArray SeparatorsNormal(QByteArray text) {
  text.replace('\\', '/');
  while (text.contains("//")) text.replace("//", "/");
  return text;
}

SetAsideLists ReadSetAsideLists(const QString& realData) {
  static const QRegularExpression kAside(QStringLiteral("^Replacing(\\.[2-9])?\\.lst\\.set-aside(\\.[0-9]+)?$"));
  SetAsideLists aside;
  for (const std::string& name : FileNamesIn(QStringLiteral("/"))) {
    if (!kAside.match(QString::fromStdString(name)).hasMatch()) continue;
    QFile f(realData + u'/' + QString::fromStdString(name));
    if (f.size() > TextLimits::kDataFile || !f.open(QIODevice::ReadOnly)) {
      aside.unreadable = true;
      continue;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) aside.unreadable = true;
    aside.texts.push_back(SeparatorsNormal(bytes));
  }
  return aside;
}

// Whether a set-aside list names the file or its new self (in any form that
// holds its relative name): what is kept for a person to look at stays.
bool NamedAside(const Entry& e) {
  Holds& holds = TheHolds();
  if (!holds.aside) holds.aside = ReadSetAsideLists(RealDataFolder());
  if (holds.aside->unreadable) return true;
  const QByteArray name = e.name.mid(1).toUtf8(), staged = e.staged.mid(1).toUtf8();
  return std::any_of(holds.aside->texts.begin(), holds.aside->texts.end(),
                     [&](const QByteArray& text) { return text.contains(name) || text.contains(staged); });
}

void Hold(const ChangeList& list, bool ended) {
  HeldList held{list.path, {}, ended};
  for (const Entry& e : list.entries) held.targets.push_back(e.target);
  TheHolds().lists.push_back(std::move(held));
}

// Removes the lists of ended changes that could not be removed before.
void RemoveEndedLists() {
  auto& lists = TheHolds().lists;
  std::erase_if(lists, [](const HeldList& h) { return h.ended && RemovePlain(h.path); });
}

bool IsHeld(const Entry& e, bool alsoEnded) {
  if (TheHolds().everything && IsChangedTogether(e.name)) return true;
  for (const HeldList& h : TheHolds().lists)
    if ((alsoEnded || !h.ended) && std::find(h.targets.begin(), h.targets.end(), e.target) != h.targets.end())
      return true;
  return false;
}

// ---- Writing a list, finishing one ----

// A free name for a new list.
std::optional<ChangeList> NewList(const QString& realData) {
  for (int i = 0; i < kSlots; ++i) {
    const QByteArray path = QFile::encodeName(realData + SlotName(i));
    if (StatusOf(path).kind == Kind::Missing) return ChangeList{SlotName(i), path};
  }
  return std::nullopt;
}

// Writes a new list and makes it and its name durable.
bool WriteList(const ChangeList& list, const QString& realData) {
  if (WriteNewFile(list.path, ListBytes(list), true)) {
    if (FileFaults::Allow() && SyncFolder(QFile::encodeName(realData))) return true;
    Unlink(list.path);
  }
  return false;
}

// Removes an ended change's list; one that stays is removed before another
// change of its files.
void RemoveList(const ChangeList& list) {
  if (Unlink(list.path)) return;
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
  // A check that fails is no answer: the step waits for a start that can look.
  const auto known = [&](std::optional<bool> answer) {
    if (!answer) ok = false;
    return answer.value_or(false);
  };
  for (const Entry& e : list.entries) {
    switch (list.state) {
      case ListState::Staging:
        // New files being written: none is in place, none may be trusted whole.
        ok = RemovePlain(e.fresh) && ok;
        break;
      case ListState::Forward: {
        if (e.removed) {
          // Its second name goes below with the others.
          if (known(Plain(e.target))) {
            if (Unlink(e.target) || errno == ENOENT)
              ++finished;
            else
              ok = false;
          }
          break;
        }
        const std::optional<bool> fresh = Plain(e.fresh);
        if (known(fresh)) {
          if (Rename(e.fresh, e.target))
            ++finished;
          else
            ok = false;
        }
        break;
      }
      case ListState::Undoing: {
        if (e.removed) {
          // Still there: never removed. Gone: its second name takes the name back.
          const std::optional<bool> there = Plain(e.target);
          if (!there)
            ok = false;
          else if (!*there && known(Plain(e.old)))
            ok = Rename(e.old, e.target) && ok;
          break;
        }
        const std::optional<bool> fresh = Plain(e.fresh);
        if (!fresh) {
          ok = false;
        } else if (*fresh) {
          // Never put in place: the file is its old self.
          ok = Unlink(e.fresh) && ok;
        } else if (e.existed) {
          // In place: its old self takes its name back (a second name of the
          // same file stays, and goes below).
          if (known(Plain(e.old))) ok = Rename(e.old, e.target) && ok;
        } else if (known(SameFile(e.target, e.old))) {
          // A file that was not there before, put in place by this change: its
          // second name is the proof. Without it the file is left alone.
          ok = Unlink(e.target) && ok;
        }
        break;
      }
    }
  }
  if (!ok) return false;
  for (const Entry& e : list.entries) ok = RemovePlain(e.old) && ok;
  SyncFoldersOf(list.entries);
  return ok;
}

// Keeps a list the program will not act on under a name no start reads.
void SetAside(const QString& realData, const QString& name, const QString& why) {
  const QByteArray from = QFile::encodeName(realData + name);
  for (int n = 1; n <= 99; ++n) {
    const QString aside = name + kSetAside + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
    const QByteArray to = QFile::encodeName(realData + aside);
    if (StatusOf(to).kind != Kind::Missing) continue;
    if (Rename(from, to)) {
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

// Removes what a change of the file left beside it that no list names now
// (its new self, its second name), unless a list waiting for the next start
// or a set-aside list names the file.
void RemoveLeftovers(EntryPaths& paths, const QString& name) {
  Entry e(name, StagedNameOf(name));
  if (!paths.resolve(e) || IsHeld(e, true) || NamedAside(e)) return;
  for (const QByteArray& left : {e.fresh, e.old}) RemovePlain(left);
}

// Whether a change of the file must not begin now: a list on the disk names
// it (one waiting for the next start, or one whose change ended but that
// could not be removed, which the next start would act on again over this
// change's new self), or a set-aside list names it while its new self or
// second name is there: that may be the only copy of one side of a change
// never finished, kept for a person to look at and never written over.
bool MayNotChange(const Entry& e) {
  if (IsHeld(e, true)) {
    ProgramLog::Line(QStringLiteral("%1 was not changed: a change of it waits for the next start").arg(e.name));
    return true;
  }
  if ((!IsMissing(e.fresh) || !IsMissing(e.old)) && NamedAside(e)) {
    ProgramLog::Line(
        QStringLiteral("%1 was not changed: a list set aside names the files kept beside it").arg(e.name));
    return true;
  }
  return false;
}

}  // namespace

QString StagedNameOf(const QString& name) {
  for (const auto& [file, staged] : CustomerPairs())
    if (name == file) return staged;
  return name + QLatin1String(StagedFolderRewrite::kStagedSuffix);
}

QStringList ListsNotReadNow() { return TheHolds().unread; }

bool HeldUntilNextStart(const QString& name) {
  const QString listed = ListedForm(name);
  if (RecordChange::Held(listed)) return true;
  if (TheHolds().everything && IsChangedTogether(listed)) return true;
  if (TheHolds().lists.empty()) return false;
  EntryPaths paths(RealDataFolder());
  Entry e(listed, StagedNameOf(listed));
  return paths.resolve(e) && IsHeld(e, false);
}

bool RefuseHeld(const QString& name) {
  // A file's new self or second name is the change's own as much as the file.
  const QString listed = ListedForm(name);
  QString file = listed;
  for (const auto& [target, staged] : CustomerPairs())
    if (listed == staged) file = target;
  if (file == listed && (listed.endsWith(QLatin1String(StagedFolderRewrite::kStagedSuffix)) ||
                         listed.endsWith(QLatin1String(StagedFolderRewrite::kOldSuffix))))
    file = listed.chopped(4);
  const bool held = HeldUntilNextStart(listed) || (file != listed && HeldUntilNextStart(file));
  if (held) ProgramLog::Line(QStringLiteral("%1 was not changed: a change of it waits for the next start").arg(name));
  return held;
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
  EntryPaths paths(realData);
  std::vector<const QByteArray*> bytes;  // each step's new bytes
  for (const FileReplacement& f : files) {
    std::optional<Entry> e = NewEntry(paths, f.name, f.remove);
    if (!e) return ChangeOutcome::Unchanged;
    if (e->removed && !e->existed) continue;  // nothing to remove
    if (MayNotChange(*e)) return ChangeOutcome::Unchanged;
    list.entries.push_back(std::move(*e));
    bytes.push_back(&f.bytes);
  }
  std::vector<Entry>& steps = list.entries;
  if (steps.empty()) return ChangeOutcome::Done;

  // Several files: their list first, so that whatever the program stages
  // before a stop is named in it; then every new file whole and on the disk.
  // A single file needs no list: its rename is the whole change.
  const bool several = steps.size() > 1;
  if (several && !WriteList(list, realData)) return ChangeOutcome::Unchanged;
  size_t written = 0;
  const auto dropStaged = [&] {
    for (size_t i = 0; i < written; ++i) RemovePlain(steps[i].fresh);
    if (several) RemoveList(list);
    return ChangeOutcome::Unchanged;
  };
  // A file that goes has no new self: a file left under that name is no part
  // of this change and goes first.
  for (; written < steps.size(); ++written)
    if (steps[written].removed ? !RemovePlain(steps[written].fresh)
                               : !WriteNewFile(steps[written].fresh, *bytes[written], true))
      return dropStaged();
  // A change that can be neither finished nor undone now: its list stays and
  // holds its files, and the next start finishes it the way the list says.
  const auto leaveForNextStart = [&](const QString& what) {
    ProgramLog::Line(QStringLiteral("A change of several files (%1) %2; the next start finishes it, and its files "
                                    "are not written until then")
                         .arg(list.name, what));
    Hold(list, false);
    return ChangeOutcome::AtNextStart;
  };
  if (several && !SetState(list, ListState::Forward)) {
    // The list may say "forward" on the disk all the same. It goes first: once
    // it is gone the new files are leftovers; while it stays, every new file
    // stays whole beside it and the next start finishes the change one way.
    if (Unlink(list.path)) {
      for (const Entry& e : steps) RemovePlain(e.fresh);
      return ChangeOutcome::Unchanged;
    }
    return leaveForNextStart(QStringLiteral("could not be begun nor taken back"));
  }

  bool ok = true;
  for (Entry& s : steps) {
    // Each file keeps a second name while the change runs: its old self, or,
    // for a file that was not there, its new self, so that a way back after a
    // stop knows the file is the change's own. A single file needs none.
    if (several) {
      if (!RemovePlain(s.old) || !KeepSecondName(s.existed ? s.target : s.fresh, s.old)) {
        ok = false;
        break;
      }
      s.keptOld = true;
    }
    if (!(s.removed ? Unlink(s.target) : Rename(s.fresh, s.target))) {
      ok = false;
      break;
    }
    s.placed = true;
  }
  if (ok) {
    for (const Entry& s : steps)
      if (s.keptOld) Unlink(s.old);
    if (several) {
      SyncFoldersOf(steps);
      RemoveList(list);
    }
    return ChangeOutcome::Done;
  }
  if (!several) return dropStaged();

  // The way back, recorded first, so that a stop on it is finished backward.
  if (!SetState(list, ListState::Undoing)) return leaveForNextStart(QStringLiteral("failed and could not be undone"));
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const Entry& s = *it;
    if (s.placed && !(s.existed ? Rename(s.old, s.target) : Unlink(s.target)))
      return leaveForNextStart(QStringLiteral("failed and was stopped on its way back"));
    if (!s.placed) RemovePlain(s.fresh);
    if (s.keptOld && !(s.placed && s.existed)) Unlink(s.old);
  }
  SyncFoldersOf(steps);
  RemoveList(list);
  return ChangeOutcome::Unchanged;
}

void RemoveLeftoversOf(const QString& name) {
  EntryPaths paths(RealDataFolder());
  RemoveLeftovers(paths, ListedForm(name));
}

namespace {

// A list found at the start, read and judged before any list is acted on.
struct FoundList {
  // NotNow: the list itself cannot be read now; CheckLater: it is read, but a
  // file it names could not be looked at, so it is not judged yet.
  enum class Kind { NotNow, CheckLater, Foreign, Read } kind = Kind::Read;
  QString why;
  Reading reading = Reading::Foreign;
  ChangeList list{QString(), QByteArray()};
};

// The status of a list name at the start. A check that fails is made again;
// should it keep failing, the data folder's own entries tell whether the
// name is there at all, so that a name that is not there never counts as a
// list that cannot be read.
CheckedFiles::Status LookAtListName(const QString& realData, const QString& name, const QByteArray& path) {
  CheckedFiles::Status status;
  for (int attempt = 0; attempt < 3; ++attempt) {
    status = StatusOf(path);
    if (status.kind != Kind::Failed) return status;
  }
  DIR* dir = ::opendir(QFile::encodeName(realData).constData());
  if (!dir) return status;
  const QByteArray wanted = QFile::encodeName(name.mid(1));
  bool listed = false;
  while (const dirent* entry = ::readdir(dir)) listed = listed || wanted == entry->d_name;
  ::closedir(dir);
  if (!listed) status.kind = Kind::Missing;
  return status;
}

FoundList ReadFoundList(const QString& name, const QByteArray& path, const CheckedFiles::Status& status) {
  FoundList found{FoundList::Kind::Read, {}, Reading::Foreign, ChangeList{name, path}};
  const struct stat& st = status.st;
  if (status.kind == Kind::Failed) {
    found.kind = FoundList::Kind::NotNow;
    return found;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > TextLimits::kDataFile) {
    found.kind = FoundList::Kind::Foreign;
    found.why = S_ISREG(st.st_mode) ? QStringLiteral("it is too large") : QStringLiteral("it is not a plain file");
    return found;
  }
  // Only a list read whole is judged: one that cannot be opened or read now
  // (a share not ready, no descriptor left) waits for a start that can.
  if (!FileFaults::AllowListRead()) {
    found.kind = FoundList::Kind::NotNow;
    return found;
  }
  const std::optional<QByteArray> read =
      FileFaults::AllowListRead() ? CheckedFiles::ReadWhole(QFile::decodeName(path), TextLimits::kDataFile)
                                  : std::nullopt;
  if (!read || read->size() != st.st_size) {
    found.kind = FoundList::Kind::NotNow;
    return found;
  }
  const QByteArray& bytes = *read;
  found.reading = ParseList(bytes, found.list, found.why);
  if (found.reading == Reading::Foreign) found.kind = FoundList::Kind::Foreign;
  if (found.reading == Reading::NotNow) found.kind = FoundList::Kind::CheckLater;
  return found;
}

}  // namespace

int FinishInterruptedReplacement() {
  // A new start: every list is read again.
  Holds& holds = TheHolds();
  holds.lists.clear();
  holds.everything = false;
  holds.unread.clear();
  holds.aside.reset();
  const QString realData = RealDataFolder();
  if (realData.isEmpty()) return 0;
  std::vector<FoundList> found;
  for (int i = 0; i < kSlots; ++i) {
    const QString name = SlotName(i);
    const QByteArray path = QFile::encodeName(realData + name);
    const CheckedFiles::Status status = LookAtListName(realData, name, path);
    if (status.kind == Kind::Missing) continue;
    found.push_back(ReadFoundList(name, path, status));
  }
  const auto any = [&](FoundList::Kind kind) {
    return std::any_of(found.begin(), found.end(), [&](const FoundList& f) { return f.kind == kind; });
  };
  // While a list cannot be read, no list is acted on: it might name the
  // same files. Every file a list may name is held until a start reads it.
  if (any(FoundList::Kind::NotNow)) {
    for (const FoundList& f : found) {
      if (f.kind != FoundList::Kind::NotNow) continue;
      holds.unread << f.list.name.mid(1);
      ProgramLog::FileSkipped(QFile::decodeName(f.list.path),
                              QStringLiteral("the list of a change of several files cannot be read now; it is left "
                                             "for the next start, and no file such a change may name is written "
                                             "until then"));
    }
    holds.everything = true;
    return 0;
  }
  // A list whose files could not all be looked at is not judged on that: it
  // waits for the next start with the files it names held, and, as it may
  // name the files of another list, no list is acted on now.
  if (any(FoundList::Kind::CheckLater)) {
    for (const FoundList& f : found) {
      if (f.kind == FoundList::Kind::Read || f.kind == FoundList::Kind::CheckLater) Hold(f.list, false);
      if (f.kind == FoundList::Kind::CheckLater)
        ProgramLog::FileSkipped(QFile::decodeName(f.list.path),
                                QStringLiteral("%1; the change is left for the next start, and its files are not "
                                               "written until then")
                                    .arg(f.why));
    }
    return 0;
  }
  // The program never begins a change of a file another list names: two
  // lists that name one file are neither of them its own.
  std::vector<QString> sharing(found.size());
  QHash<QByteArray, size_t> firstNaming;  // each file, with the first list that names it
  for (size_t a = 0; a < found.size(); ++a) {
    if (found[a].kind != FoundList::Kind::Read) continue;
    for (const Entry& e : found[a].list.entries) {
      const auto it = firstNaming.constFind(e.target);
      if (it == firstNaming.cend()) {
        firstNaming.insert(e.target, a);
        continue;
      }
      const size_t b = *it;
      if (sharing[a].isEmpty()) sharing[a] = QStringLiteral("%1 names %2 too").arg(found[b].list.name, e.name);
      if (sharing[b].isEmpty()) sharing[b] = QStringLiteral("%1 names %2 too").arg(found[a].list.name, e.name);
    }
  }
  for (size_t a = 0; a < found.size(); ++a) {
    if (sharing[a].isEmpty()) continue;
    found[a].kind = FoundList::Kind::Foreign;
    found[a].why = sharing[a];
  }

  int finished = 0;
  // The start's sweep waits while a list was just set aside.
  bool sweep = true;
  for (FoundList& f : found) {
    ChangeList& list = f.list;
    if (f.kind == FoundList::Kind::Foreign) {
      SetAside(realData, list.name, f.why);
      sweep = false;
      continue;
    }
    // A list cut inside its first write is finished as one being staged:
    // its new files go, without a word, since nothing had been replaced.
    int put = 0;
    const bool done = FinishList(list, put);
    finished += put;
    if (put > 0)
      ProgramLog::Line(QStringLiteral("%1 files of a change that a stop of the program interrupted were put in place")
                           .arg(put));
    if (!done) {
      // Logged once while the list stays as it is, not again at every start.
      ProgramLog::FileSkipped(QFile::decodeName(list.path),
                              QStringLiteral("a change of several files that a stop of the program interrupted could "
                                             "not be finished; it is left for the next start, and its files are not "
                                             "written until then"));
      Hold(list, false);
      continue;
    }
    if (!Unlink(list.path)) Hold(list, true);
    SyncFolder(QFile::encodeName(realData));
  }
  holds.aside.reset();  // read again with the lists set aside now
  // What a stop left of a change of the data folder's own files that no list
  // names now (a single file's new self, a second name not yet removed)
  // goes, but for what a set-aside list names.
  if (sweep) {
    EntryPaths paths(realData);
    RemoveLeftovers(paths, QStringLiteral("/Vehicles.txt"));
    for (const auto& pair : CustomerPairs()) RemoveLeftovers(paths, pair.first);
  }
  return finished;
}

// ---- Many files of one folder ----

StagedFolderRewrite::StagedFolderRewrite(const QString& folder) {
  const std::optional<QString> path = AppFolder::Resolve(folder);
  if (!path) return;
  name_ = ListedForm(folder);
  folder_ = QFile::encodeName(QDir::cleanPath(*path));
  // A list of an ended change that could not be removed goes before any file
  // of the folder is staged; should it stay, the files it names are not.
  RemoveEndedLists();
}

StagedFolderRewrite::~StagedFolderRewrite() {
  // Staged files never committed are dropped: their files stay as they were.
  dropStaged();
}

void StagedFolderRewrite::dropStaged() {
  for (const QByteArray& name : staged_) Unlink(StagedPath(folder_, name));
  staged_.clear();
}

bool StagedFolderRewrite::stage(const QString& name, const QByteArray& bytes) {
  const qint64 start = NowNs();
  const QByteArray encoded = QFile::encodeName(name);
  const QString listed = name_ + u'/' + name;
  const QByteArray fresh = StagedPath(folder_, encoded);
  const auto mayNotChange = [&] {
    // The file's real paths are looked up only when a list may stand in the way.
    if (TheHolds().lists.empty() && IsMissing(fresh) && IsMissing(folder_ + '/' + encoded + kOldSuffix)) return false;
    EntryPaths paths(RealDataFolder());
    Entry e(listed, StagedNameOf(listed));
    return !paths.resolve(e) || MayNotChange(e);
  };
  const bool ok = !folder_.isEmpty() && IsListedForm(u'/' + name) && !RefuseHeld(listed) && !mayNotChange() &&
                  WriteNewFile(fresh, bytes, false);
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
        Unlink(StagedPath(folder_, name));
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
  EntryPaths paths(realData);
  for (const QByteArray& name : staged_) {
    std::optional<Entry> e = NewEntry(paths, name_ + u'/' + QFile::decodeName(name));
    if (!e) return failAll();
    list.entries.push_back(std::move(*e));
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
    if (e.existed && Link(e.target, e.old)) oldSelves.push_back(e.old);
    if (Rename(e.fresh, e.target)) {
      result.replaced << name;
    } else {
      Unlink(e.fresh);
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
  RemoveList(list);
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
    const QString listed = base + u'/' + file.chopped(4);
    if (HeldUntilNextStart(listed) || NamedAside(Entry(listed, StagedNameOf(listed)))) continue;
    // A staged file goes at once, before this run stages one of that name
    // again; an old self's freeing is left to the worker.
    if (staged)
      Unlink(real + QByteArray::fromStdString(name));
    else
      oldSelves.push_back(real + QByteArray::fromStdString(name));
  }
  RemoveFilesLater(std::move(oldSelves));
}

}  // namespace BasicDiskRoutines
