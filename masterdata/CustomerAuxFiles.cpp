#include "masterdata/CustomerAuxFiles.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/files/TextFiles.h"

#include <QFile>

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

std::optional<QString> ReadBox(const QString& account, int box) {
  const QString name = BoxFile(account, box);
  if (name.isEmpty()) return std::nullopt;
  // What a save of the boxes left beside this one (a removal that failed, a
  // stop) and no change waiting names goes before the box is read.
  BasicDiskRoutines::RemoveLeftoversOf(name);
  if (!BasicDiskRoutines::FileExists(name)) return std::nullopt;
  QFile f(AppFolder::Resolve(name).value_or(QString()));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  if (f.size() > TextLimits::kDataFile) {
    ProgramLog::Line(QStringLiteral("%1 is too large to be a note and was not read").arg(name));
    return std::nullopt;
  }
  QByteArray bytes = f.readAll();
  if (bytes.endsWith("\r\n")) bytes.chop(2);
  QString text = Cp1252::Decode(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

BasicDiskRoutines::ChangeOutcome WriteBoxes(const QString& account, const Boxes& texts) {
  using namespace BasicDiskRoutines;
  if (!IsSafeAccount(account)) return ChangeOutcome::Unchanged;
  if (!EnsureAppFolder(QStringLiteral("/AuxFiles")) || !EnsureAppFolder(AccountFolder(account)))
    return ChangeOutcome::Unchanged;
  std::vector<FileReplacement> files;
  for (int n = 0; n < kBoxes; ++n) {
    if (!EnsureAppFolder(BoxFolder(account, n))) return ChangeOutcome::Unchanged;
    QString text = texts[static_cast<size_t>(n)];
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    TextBuffer box;
    box.printLine(text);
    files.push_back({BoxFile(account, n), box.bytes()});
  }
  // The six boxes are saved together or not at all.
  return ReplaceFilesTogether(files);
}

std::optional<QStringList> ReadHeadings() {
  if (!BasicDiskRoutines::FileExists(kHeadingsFile)) return std::nullopt;
  TextInputFile in = BasicDiskRoutines::OpenForInput(kHeadingsFile, TextLimits::kSettingsFile);
  if (!in.isOpen()) return std::nullopt;
  QStringList headings;
  while (headings.size() < kBoxes) {
    const std::optional<QString> line = in.lineInput();
    if (!line) break;
    headings << *line;
  }
  return headings;
}

bool SaveHeadings(const QStringList& headings) {
  return BasicDiskRoutines::SaveTextFile(kHeadingsFile, [&](TextWriter& out) {
    for (const QString& h : headings) out.printLine(h);
  });
}

}  // namespace CustomerAuxFiles
