/*
 * Decides where printouts go and finds PDF file names that overwrite nothing. A test override held
 * in the two file-level variables wins over asking the system. A title becomes a file name in the
 * printout folder. FreeFileName only looks for the first unused numbered name, while
 * ReserveFreeFile claims that name by creating the file with NewOnly. IsCompletePdf looks for the
 * end marker in the tail of a written file.
 */
#include "platform/PrintDestination.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace PrintDestination {
namespace {

std::optional<bool> hasPrinterAnswer;
QString printoutFolder;

// Bounds the numbered search, so that a folder full of copies ends the loop instead of running on.
constexpr int kMostCopies = 9999;  // "(2)" to "(9999)" are tried before giving up
constexpr qsizetype kLongestTitle = 120;

// The n-th name for `file`: the name itself, then "<name> (n).<suffix>".
QString NumberedName(const QFileInfo& file, int n) {
  // Example: for /out/Run.pdf, n = 3 gives /out/Run (3).pdf. completeBaseName keeps inner dots, so
  // a.b.pdf becomes a.b (3).pdf.
  if (n == 1) return file.absoluteFilePath();
  const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
  return file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(" (%1)").arg(n) + suffix;
}

}  // namespace

bool HasPrinter() {
  if (hasPrinterAnswer) return *hasPrinterAnswer;
  return !QPrinterInfo::defaultPrinter().isNull();
}

void SetHasPrinter(std::optional<bool> answer) { hasPrinterAnswer = answer; }

QString PrintoutFolder() {
  if (!printoutFolder.isEmpty()) return printoutFolder;
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  return QDir::cleanPath(documents + QStringLiteral("/OmbrelDeliveryScheduler"));
}

void SetPrintoutFolder(const QString& folder) { printoutFolder = folder; }

QString SafeFileName(const QString& title) {
  QString name;
  name.reserve(title.size());
  for (const QChar c : title) {
    const bool unsafe = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
    name += unsafe ? QChar(u'-') : c;
  }
  // The name is cut to 120 characters before trimming, so blanks or dots left at the cut are
  // removed too.
  name = name.left(kLongestTitle);
  qsizetype first = 0, last = name.size();
  while (first < last && (name[first] == u' ' || name[first] == u'.')) ++first;
  while (last > first && (name[last - 1] == u' ' || name[last - 1] == u'.')) --last;
  name = name.mid(first, last - first);
  return name.isEmpty() ? QStringLiteral("Printout") : name;
}

QString PrintoutFile(const QString& title) {
  return PrintoutFolder() + u'/' + SafeFileName(title) + QStringLiteral(".pdf");
}

QString FreeFileName(const QString& file) {
  const QFileInfo info(file);
  QDir().mkpath(info.absolutePath());  // a folder that cannot be made is reported when the file is written
  for (int n = 1; n <= kMostCopies; ++n) {
    const QString candidate = NumberedName(info, n);
    if (!QFileInfo::exists(candidate)) return candidate;
  }
  // When every numbered name is taken, the plain name comes back even though a file of that name
  // exists.
  return info.absoluteFilePath();
}

QString ReserveFreeFile(const QString& file, QString* error) {
  const QFileInfo info(file);
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder)) {
    if (error) *error = QStringLiteral("The folder could not be created: ") + QDir::toNativeSeparators(folder);
    return QString();
  }
  for (int n = 1; n <= kMostCopies; ++n) {
    const QString candidate = NumberedName(info, n);
    QFile f(candidate);
    // NewOnly fails when the file exists, so the check and the creation are one step and two
    // callers cannot claim the same name.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return candidate;
    // A failed open on a file that does not exist means the folder takes no files, so higher
    // numbers are not tried.
    if (!f.exists()) {
      if (error)
        *error = QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(candidate) +
                 QStringLiteral(" (") + f.errorString() + u')';
      return QString();
    }
  }
  if (error) *error = QStringLiteral("No free file name was left for ") + QDir::toNativeSeparators(file);
  return QString();
}

bool IsCompletePdf(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 tail = 64;
  // Only the last 64 bytes are read, or the whole file when it is shorter. trimmed() drops a line
  // end after the marker.
  if (f.size() > tail && !f.seek(f.size() - tail)) return false;
  return f.read(tail).trimmed().endsWith("%%EOF");
}

}  // namespace PrintDestination
