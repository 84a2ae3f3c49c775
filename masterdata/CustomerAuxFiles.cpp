#include "masterdata/CustomerAuxFiles.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/files/TextFiles.h"

#include "core/files/CheckedFiles.h"
#include "core/files/FileFaults.h"

#include <QDir>
#include <QSet>
#include <cerrno>
#include <cstring>

namespace CustomerAuxFiles {
namespace {
QString AccountFolder(const QString& account) { return QStringLiteral("/AuxFiles/") + account; }
QString BoxFolder(const QString& account, int box) {
  return AccountFolder(account) + QStringLiteral("/AuxFile") + QString::number(box);
}
}  // namespace

bool IsSafeAccount(const QString& account) {
  if (!AppFolder::IsSafeNamePart(account)) return false;
  // Only what the record holds and shows: the account read back from it
  // then names the same folder.
  for (QChar c : account)
    if (!c.isPrint() || !Cp1252::Holds(c)) return false;
  return true;
}

QString BoxFile(const QString& account, int box) {
  if (!IsSafeAccount(account) || box < 0 || box >= kBoxes) return {};
  return BoxFolder(account, box) + QStringLiteral("/Data.txt");
}

namespace {

// The box files and the headings file that the last read of them could not
// read whole (a failed look, open or read, a file too large): what the window
// shows for them is not what they hold, so nothing is saved over them until
// a read succeeds.
QSet<QString>& NotRead() {
  static QSet<QString> names;
  return names;
}

// A file's whole bytes, or nullopt when there is none (`missing`) or it
// cannot be read whole now, which is noted and logged.
std::optional<QByteArray> ReadChecked(const QString& name, qint64 limit, bool& missing) {
  using BasicDiskRoutines::Presence;
  missing = false;
  const Presence presence = BasicDiskRoutines::LookUp(name);
  if (presence == Presence::Missing) {
    missing = true;
    NotRead().remove(name);
    return std::nullopt;
  }
  CheckedFiles::WholeFile read;
  if (presence == Presence::File) read = CheckedFiles::ReadWholeFile(AppFolder::Resolve(name).value_or(QString()), limit);
  if (read.missing) {
    missing = true;
    NotRead().remove(name);
    return std::nullopt;
  }
  if (!read.bytes) {
    NotRead().insert(name);
    ProgramLog::Line(QStringLiteral("%1 could not be read (%2); it is not saved over until it can be read")
                         .arg(name, read.tooLarge ? QStringLiteral("it is too large")
                                                  : QString::fromLocal8Bit(std::strerror(read.error ? read.error : EIO))));
    return std::nullopt;
  }
  NotRead().remove(name);
  return read.bytes;
}

}  // namespace

std::optional<QString> ReadBox(const QString& account, int box) {
  const QString name = BoxFile(account, box);
  if (name.isEmpty()) return std::nullopt;
  // What a save of the boxes left beside this one (a removal that failed, a
  // stop) and no change waiting names goes before the box is read.
  BasicDiskRoutines::RemoveLeftoversOf(name);
  bool missing = false;
  std::optional<QByteArray> bytes = ReadChecked(name, TextLimits::kDataFile, missing);
  if (!bytes) return std::nullopt;
  if (bytes->endsWith("\r\n")) bytes->chop(2);
  QString text = Cp1252::Decode(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QStringList NotReadNow(const QString& account) {
  QStringList names;
  for (int n = 0; n < kBoxes; ++n)
    if (const QString name = BoxFile(account, n); !name.isEmpty() && NotRead().contains(name)) names << name;
  return names;
}

BasicDiskRoutines::ChangeOutcome WriteBoxes(const QString& account, const Boxes& texts) {
  using namespace BasicDiskRoutines;
  if (!IsSafeAccount(account)) return ChangeOutcome::Unchanged;
  if (!NotReadNow(account).isEmpty()) {
    ProgramLog::Line(QStringLiteral("The notes of account %1 were not saved: %2 could not be read when shown")
                         .arg(account, NotReadNow(account).join(QStringLiteral(", "))));
    return ChangeOutcome::Unchanged;
  }
  // The folders this save makes, outermost first: a save that does not
  // happen takes them away again, innermost first, so that no empty folder
  // of a note never saved is left.
  QStringList made;
  const auto unmake = [&] {
    if (FileFaults::Stopped()) return;
    for (auto it = made.crbegin(); it != made.crend(); ++it)
      QDir().rmdir(AppFolder::Resolve(*it).value_or(QString()));
  };
  const auto ensureFolder = [&](const QString& folder) {
    const std::optional<QString> path = AppFolder::Resolve(folder);
    if (!path) return false;
    const CheckedFiles::Kind kind = CheckedFiles::StatusOf(*path, true).kind;
    if (kind == CheckedFiles::Kind::Failed) return false;
    if (kind != CheckedFiles::Kind::Missing) return true;
    if (!EnsureAppFolder(folder)) return false;
    made << folder;
    return true;
  };
  if (!ensureFolder(QStringLiteral("/AuxFiles")) || !ensureFolder(AccountFolder(account))) {
    unmake();
    return ChangeOutcome::Unchanged;
  }
  std::vector<FileReplacement> files;
  for (int n = 0; n < kBoxes; ++n) {
    if (!ensureFolder(BoxFolder(account, n))) {
      unmake();
      return ChangeOutcome::Unchanged;
    }
    QString text = texts[static_cast<size_t>(n)];
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    TextBuffer box;
    box.printLine(text);
    files.push_back({BoxFile(account, n), box.bytes()});
  }
  // The six boxes are saved together or not at all.
  const ChangeOutcome outcome = ReplaceFilesTogether(files);
  if (outcome == ChangeOutcome::Unchanged) unmake();
  return outcome;
}

std::optional<QStringList> ReadHeadings() {
  bool missing = false;
  const std::optional<QByteArray> bytes = ReadChecked(kHeadingsFile, TextLimits::kSettingsFile, missing);
  if (!bytes) return std::nullopt;
  TextReader in(*bytes);
  QStringList headings;
  while (headings.size() < kBoxes) {
    const std::optional<QString> line = in.lineInput();
    if (!line) break;
    headings << *line;
  }
  return headings;
}

bool SaveHeadings(const QStringList& headings) {
  if (NotRead().contains(kHeadingsFile)) {
    ProgramLog::Line(QStringLiteral("%1 was not saved: it could not be read when shown").arg(kHeadingsFile));
    return false;
  }
  return BasicDiskRoutines::SaveTextFile(kHeadingsFile, [&](TextWriter& out) {
    for (const QString& h : headings) out.printLine(h);
  });
}

bool HeadingsNotReadNow() { return NotRead().contains(kHeadingsFile); }

}  // namespace CustomerAuxFiles
