#include "core/files/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {
QString folder;
}

namespace AppFolder {

bool UseDefault(QString* error) {
  QString path = qEnvironmentVariable("OMBREL_DATA_DIR");
  if (path.isEmpty()) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    path = base + u'/' + QLatin1String(kProgramName);
  }
  path = QDir::cleanPath(QDir(path).absolutePath());
  return Open(path, error);
}

bool Open(const QString& path, QString* error) {
  // The business's records are its own: whatever the program creates from
  // here on is readable by its owner only.
  ::umask(S_IRWXG | S_IRWXO);
  const QString folder = QDir::cleanPath(path);
  if (!QFileInfo(folder).isDir()) {
    // A folder the program makes is private to its owner; one that already
    // exists keeps the mode its owner gave it.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
      if (error) *error = QStringLiteral("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder));
      return false;
    }
  }
  Set(folder);
  return true;
}

void Set(const QString& path) {
  folder = QDir::cleanPath(path);
  while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
}

QString Path() { return folder; }

bool IsSafeNamePart(QStringView part) {
  if (part.isEmpty() || part == u"." || part == u"..") return false;
  for (QChar c : part) {
    if (c == u'/' || c == u'\\' || c == QChar(0)) return false;
  }
  return true;
}

std::optional<QString> Resolve(QStringView name) {
  if (folder.isEmpty()) return std::nullopt;  // no data folder chosen yet: no path at all
  QString path = folder;
  path.reserve(folder.size() + name.size() + 1);
  qsizetype start = 0;
  for (qsizetype i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != u'/' && name[i] != u'\\') continue;
    const QStringView part = name.mid(start, i - start);
    start = i + 1;
    if (part.isEmpty()) continue;  // leading, trailing or doubled separator
    if (!IsSafeNamePart(part)) return std::nullopt;
    path += u'/';
    path += part;
  }
  return path;
}

}  // namespace AppFolder

