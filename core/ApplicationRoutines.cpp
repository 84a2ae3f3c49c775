/*
 * Helpers for messages, the setup-file check, opening addresses and reading link addresses.
 * OpenURL hands a web address with a host to UrlOpener, and opens any other text as a file only
 * when IsInside places its canonical path in the data folder or the program's folder. LinkAddress
 * finds Links.ini through AppFolder, fills a new one with empty entries, then reads one key.
 */
#include "ApplicationRoutines.h"

#include "AppFolder.h"
#include "BasicDiskRoutines.h"
#include "ProgramLog.h"

#include <MessageService.h>
#include <UrlOpener.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Indexed by the Link value cast to int, so this order must follow that enum; index 1, for
// example, reads Links/ShippingLabels.
const char* const kLinkKeys[] = {"AddressLabels", "ShippingLabels", "PlainPaper", "PerfedPaper",
                                 "Checks",        "DepositSlips",   "Graytex",    "UserManual"};

// A path that does not exist has an empty canonical form, so it is never inside; the added slash
// keeps a sibling such as /data2 from matching /data and keeps the folder itself from counting.
bool IsInside(const QString& file, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString f = QFileInfo(file).canonicalFilePath();
  const QString d = QFileInfo(folder).canonicalFilePath();
  return !f.isEmpty() && !d.isEmpty() && f.startsWith(d + u'/');
}

}  // namespace

namespace ApplicationRoutines {

void ShowMessage(const QString& prompt, const QString& title) { MsgBox(prompt, MsgButtons::Ok, title); }

void ShowInvalidCalendarSelection() { MsgBox(QStringLiteral("Your Calendar Selection is Invalid")); }

bool SetupFilesExist() {
  using BasicDiskRoutines::FileExists;
  return FileExists(QStringLiteral("\\MyBusinessData.txt")) && FileExists(QStringLiteral("\\Settings.txt")) &&
         FileExists(QStringLiteral("/DeliverySettings.txt"));
}

bool OpenURL(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return false;
  QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (scheme == u"http" || scheme == u"https") {
    if (url.host().isEmpty()) return false;
  } else {
    // A file: only one inside the data folder or the program's own folder.
    const QString file = scheme == u"file" ? url.toLocalFile() : text;
    if (!IsInside(file, AppFolder::Path()) && !IsInside(file, QCoreApplication::applicationDirPath())) {
      ProgramLog::Line(QStringLiteral("Not opened: \"%1\" is neither a web address nor a file of the program.").arg(text));
      return false;
    }
    // The file is handed on by its canonical path, with links resolved.
    url = QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath());
  }
  return UrlOpener::Open(url);
}

QString LinkAddress(Link link) {
  const auto path = AppFolder::Resolve(u"/Links.ini");
  if (!path) return QString();
  QSettings links(*path, QSettings::IniFormat);
  const QString key = QStringLiteral("Links/") + QLatin1String(kLinkKeys[static_cast<int>(link)]);
  // On first use every key is written with an empty value, so the value returned on that call is
  // empty too.
  if (!QFileInfo::exists(*path)) {
    for (const char* k : kLinkKeys) links.setValue(QStringLiteral("Links/") + QLatin1String(k), QString());
    links.sync();
  }
  return links.value(key).toString();
}

}  // namespace ApplicationRoutines
