/*
 * Helpers for messages, the setup-file check, opening addresses and reading link addresses from
 * Links.ini. Files are looked up through BasicDiskRoutines::LookUp, whose three-way answer
 * separates a file that is missing from one whose presence is unknown. OpenURL opens a valid web
 * address with a host, or a regular, non-runnable file inside the data folder or the program's
 * folder, logging every refusal. LinkAddress writes a template Links.ini only when the file is
 * missing and otherwise reads one key line by line.
 */
#include "core/entry/ApplicationRoutines.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "platform/MessageService.h"
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Indexed by the Link value cast to int, so this order must follow that enum.
const char* const kLinkKeys[] = {"AddressLabels", "ShippingLabels", "PlainPaper", "PerfedPaper",
                                 "Checks",        "DepositSlips",   "Graytex",    "UserManual"};

// A path that does not exist has an empty canonical form, so it is never inside; the added slash
// keeps /data2 from matching /data and keeps the folder itself from counting.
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

void TellCannotRead(const QString& file, const QString& consequence, const QString& title) {
  MsgBox(file + QStringLiteral(" cannot be read now. ") + consequence, MsgButtons::Ok, title);
}

// Only a file known to be missing fails the check; one whose presence is Unknown counts as there.
bool SetupFilesExist() {
  using BasicDiskRoutines::LookUp;
  using BasicDiskRoutines::Presence;
  return LookUp(QStringLiteral("\\MyBusinessData.txt")) != Presence::Missing &&
         LookUp(QStringLiteral("\\Settings.txt")) != Presence::Missing &&
         LookUp(QStringLiteral("/DeliverySettings.txt")) != Presence::Missing;
}

bool OpenURL(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return false;
  // Parsing is tolerant, so for web addresses validity and a host are checked below.
  QUrl url(text, QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (scheme == u"http" || scheme == u"https") {
    if (!url.isValid() || url.host().isEmpty()) {
      ProgramLog::Line(QStringLiteral("Not opened: \"%1\" is no web address.").arg(text));
      return false;
    }
    return UrlOpener::Open(url);
  }
  // A document of the program: a file inside the data folder (a relative name
  // is taken from there) or the program's own folder, and nothing that runs.
  QString file = scheme == u"file" ? url.toLocalFile() : text;
  // A relative name is resolved against the data folder, not the working directory.
  if (QFileInfo(file).isRelative()) file = QDir(AppFolder::Path()).filePath(file);
  const QFileInfo info(file);
  const QString suffix = info.suffix().toLower();
  // Anything that can run is refused, by its executable flag or by one of these suffixes, whatever
  // folder it lies in.
  const bool runs = info.isExecutable() || suffix == u"desktop" || suffix == u"url" || suffix == u"lnk" ||
                    suffix == u"exe" || suffix == u"bat" || suffix == u"cmd" || suffix == u"com" || suffix == u"sh";
  // A folder or a path that does not exist already fails at isFile, before the folder tests run.
  if (!info.isFile() || runs ||
      (!IsInside(file, AppFolder::Path()) && !IsInside(file, QCoreApplication::applicationDirPath()))) {
    ProgramLog::Line(QStringLiteral("Not opened: \"%1\" is neither a web address nor a document of the program.").arg(text));
    return false;
  }
  return UrlOpener::Open(QUrl::fromLocalFile(info.canonicalFilePath()));
}

QString LinkAddress(Link link) {
  // Plain "Name=address" lines under a [Links] heading: an address is taken
  // as it stands, commas and semicolons included.
  const QString file = QStringLiteral("/Links.ini");
  const BasicDiskRoutines::Presence presence = BasicDiskRoutines::LookUp(file);
  // Only a file that is really missing is made anew: the business's own
  // addresses are never written over with empty entries.
  if (presence == BasicDiskRoutines::Presence::Unknown) {
    TellCannotRead(QStringLiteral("Links.ini"), QStringLiteral("No address is opened; try again later."));
    return QString();
  }
  // A missing file gets a template of the [Links] heading and one empty entry per key, and this
  // call returns empty.
  if (presence == BasicDiskRoutines::Presence::Missing) {
    BasicDiskRoutines::RewriteTextFile(
        file,
        [](TextWriter& out) {
          out.printLine(QStringLiteral("[Links]"));
          for (const char* k : kLinkKeys) out.printLine(QLatin1String(k) + u'=');
        },
        BasicDiskRoutines::BackupCopy::Keep);
    return QString();
  }
  const QString wanted = QLatin1String(kLinkKeys[static_cast<int>(link)]);
  // Read with the settings-file limits; a failed open is reported like an unreadable file.
  TextInputFile in = BasicDiskRoutines::OpenForInput(file, TextLimits::kSettingsFile);
  if (!in.isOpen()) {
    TellCannotRead(QStringLiteral("Links.ini"), QStringLiteral("No address is opened; try again later."));
    return QString();
  }
  while (const auto line = in.lineInput()) {
    const QString t = line->trimmed();
    // Heading lines are only skipped, so a key is matched under whatever heading it stands.
    if (t.isEmpty() || t.startsWith(u'[') || t.startsWith(u';') || t.startsWith(u'#')) continue;
    const qsizetype eq = t.indexOf(u'=');
    // Keys are trimmed and compared case-insensitively, and the first matching line wins.
    if (eq < 0 || t.left(eq).trimmed().compare(wanted, Qt::CaseInsensitive) != 0) continue;
    QString value = t.mid(eq + 1).trimmed();
    // One pair of surrounding quotes is removed: UserManual = "a b.pdf" yields a b.pdf, and a
    // value of "" yields empty.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.mid(1, value.size() - 2);
    return value;
  }
  // No matching key gives an empty address.
  return QString();
}

}  // namespace ApplicationRoutines
