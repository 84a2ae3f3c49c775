/*
 * Gives each test a private temporary data folder and printout folder, and points the app folder,
 * printer, clock and locale at fixed test values in SetUp. TearDown resets serial ports, closes
 * files, waits for pending removals and returns to the system clock. Helpers map relative names
 * into the data folder, write and read files, and render folder trees as comparable text.
 * LeaveChangeForNextStart uses fault injection to leave a staged rewrite pending.
 */
#include "tests/support/DataFolderTest.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "platform/Clock.h"
#include "platform/PrintDestination.h"
#include "tests/support/FakeSerial.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

void DataFolderTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  ASSERT_TRUE(printouts_.isValid());
  AppFolder::Set(dir_.path());
  PrintDestination::SetHasPrinter(false);
  PrintDestination::SetPrintoutFolder(printouts_.path() + QStringLiteral("/OmbrelDeliveryScheduler"));
  Clock::SetToday(Today());
  // A fixed locale keeps number and date formatting the same on every machine.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ResetTestSerialPorts();
}

void DataFolderTest::TearDown() {
  ResetTestSerialPorts();
  CloseAllFiles();
  BasicDiskRoutines::WaitForRemovals();  // nothing left to free in the folder about to go
  Clock::UseSystemClock();
}

QString DataFolderTest::path(const QString& name) const {
  QString relative = name;
  // Backslashes become slashes and cleanPath folds dots, so "a\\..\\b.txt" resolves to the data
  // folder's "b.txt".
  relative.replace(u'\\', u'/');
  return QDir::cleanPath(dir_.path() + u'/' + relative);
}

void DataFolderTest::writeFile(const QString& name, const QByteArray& bytes) const {
  // Parent folders are created first so nested names like "sub/x.dat" can be written.
  QFileInfo(path(name)).dir().mkpath(QStringLiteral("."));
  QFile f(path(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QString DataFolderTest::printout(const QString& fileName) const {
  return PrintDestination::PrintoutFolder() + u'/' + fileName;
}

QByteArray DataFolderTest::readFile(const QString& name) const {
  QFile f(path(name));
  // A missing or unreadable file gives an empty array, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

std::map<QString, QString> DataFolderTest::Contents(const QString& folder) {
  std::map<QString, QString> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    QFile f(p);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // Keyed by relative path. An 11-byte "hello world" gives 11 bytes "hello world". Over 24
    // bytes, only the first 24 are shown, whitespace collapsed, followed by 12 MD5 hex digits.
    files[QDir(folder).relativeFilePath(p)] =
        QStringLiteral("%1 bytes \"%2\"%3")
            .arg(bytes.size())
            .arg(QString::fromLatin1(bytes.left(24)).simplified())
            .arg(bytes.size() > 24 ? u' ' + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(12)) : QString());
  }
  return files;
}

bool DataFolderTest::exists(const QString& name) const { return QFileInfo::exists(path(name)); }

QStringList DataFolderTest::Snapshot(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    // Size and millisecond modification time are included, so a rewrite of any entry changes the
    // snapshot.
    entries << info.filePath() + u' ' + QString::number(info.size()) + u' ' +
                   QString::number(info.lastModified().toMSecsSinceEpoch());
  }
  entries.sort();
  return entries;
}

void DataFolderTest::LeaveChangeForNextStart(const QString& folder, const std::map<QString, QByteArray>& files) {
  {
    BasicDiskRoutines::StagedFolderRewrite batch(folder);
    for (const auto& [name, bytes] : files) ASSERT_TRUE(batch.stage(name, bytes)) << name.toStdString();
    // Commit is stopped after zero renames, leaving every staged file unapplied.
    FileFaults::StopBatchAfterRenames(0);
    batch.commit();
    FileFaults::Off();
  }
  FileFaults::StopAtOperation(1);  // no rename can be made
  BasicDiskRoutines::FinishInterruptedReplacement();
  FileFaults::Off();
  // Every staged name must now be reported as held until the next start.
  for (const auto& [name, bytes] : files)
    ASSERT_TRUE(BasicDiskRoutines::HeldUntilNextStart(folder + u'/' + name)) << name.toStdString();
}
