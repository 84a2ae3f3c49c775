#include "core/files/ProgramLog.h"

#include "core/files/AppFolder.h"
#include "core/files/Cp1252.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>

namespace ProgramLog {

void Line(const QString& text) {
  const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text;
  std::fprintf(stderr, "%s\n", qPrintable(line));
  const auto path = AppFolder::Resolve(u"/ProgramLog.txt");
  if (!path) return;
  QFile f(*path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(Cp1252::Encode(line) + "\r\n");
}

}  // namespace ProgramLog
