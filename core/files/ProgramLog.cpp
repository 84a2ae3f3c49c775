#include "core/files/ProgramLog.h"

#include "core/files/AppFolder.h"
#include "core/files/Cp1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace {

const QString kLog = QStringLiteral("/ProgramLog.txt");
const QString kOldLog = QStringLiteral("/ProgramLog.old.txt");

// The skipped-file lines already in the logs of the current data folder,
// without their time stamps.
struct Seen {
  QString folder;
  QSet<QString> lines;
};
Seen seen;

QString WithoutTimeStamp(const QString& line) {
  const qsizetype blank = line.indexOf(u' ');
  return blank < 0 ? line : line.mid(blank + 1);
}

void LearnFrom(const QString& path) {
  QFile f(path);
  // Both logs stay below the rotation size; a larger one is not ours to read.
  if (!f.open(QIODevice::ReadOnly) || f.size() > 2 * ProgramLog::kRotateAt) return;
  const QByteArray bytes = f.readAll();
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = WithoutTimeStamp(Cp1252::Decode(raw.trimmed()));
    if (line.startsWith(u"Skipped ")) seen.lines.insert(line);
  }
}

const QSet<QString>& SeenLines() {
  if (seen.folder != AppFolder::Path()) {
    seen.folder = AppFolder::Path();
    seen.lines.clear();
    if (const auto old = AppFolder::Resolve(kOldLog)) LearnFrom(*old);
    if (const auto log = AppFolder::Resolve(kLog)) LearnFrom(*log);
  }
  return seen.lines;
}

// Makes room before a line is added: a full log becomes the old one.
void RotateIfFull(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || info.size() < ProgramLog::kRotateAt) return;
  const QString old = AppFolder::Resolve(kOldLog).value_or(QString());
  if (old.isEmpty()) return;
  QFile::remove(old);
  if (!QFile::rename(path, old)) QFile::remove(path);  // never let the log grow without end
}

}  // namespace

namespace ProgramLog {

void Line(const QString& text) {
  const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text;
  std::fprintf(stderr, "%s\n", qPrintable(line));
  const auto path = AppFolder::Resolve(kLog);
  if (!path) return;
  RotateIfFull(*path);
  QFile f(*path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(Cp1252::Encode(line) + "\r\n");
}

void FileSkipped(const QString& path, const QString& reason) {
  const QFileInfo info(path);
  QString name = QDir::fromNativeSeparators(path);
  const QString folder = AppFolder::Path();
  if (!folder.isEmpty() && name.startsWith(folder + u'/')) name = name.mid(folder.size());
  const QString text = QStringLiteral("Skipped %1: %2 (%3 bytes, changed %4).")
                           .arg(name, reason)
                           .arg(info.size())
                           .arg(info.lastModified().toUTC().toString(Qt::ISODateWithMs));
  // As the log holds it: single-byte text.
  const QString key = Cp1252::Decode(Cp1252::Encode(text));
  if (SeenLines().contains(key)) return;
  seen.lines.insert(key);
  Line(text);
}

}  // namespace ProgramLog
