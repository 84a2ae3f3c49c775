#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

// A test with a data folder of its own, a fixed "today" (14 December 2026),
// the English (United States) locale, no printer in the system and a
// printout folder of its own (never the user's documents folder).
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static QDate Today() { return QDate(2026, 12, 14); }

  // Full path of a relative name inside the test's data folder.
  QString path(const QString& name) const;
  void writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;
  bool exists(const QString& name) const;
  // Every file below `folder` (hidden ones too) by its name under it, each
  // told by its size, its first bytes and a digest of all of them: equal
  // only when every byte is, and short to read in a failure.
  static std::map<QString, QString> Contents(const QString& folder);
  // Every file and folder below `folder` with its size and time of change,
  // to tell whether anything was touched.
  static QStringList Snapshot(const QString& folder);

  // Leaves a change of files of `folder` (the delivery files: a change the
  // program makes of several of them together) waiting for the next start, as
  // a start leaves one whose renames fail: their new texts are written beside
  // them and listed, a stop comes before the first rename, and the start after
  // it can put none of them in place. Every file keeps its bytes (a missing
  // one stays missing) and is held until a start finishes the change.
  static void LeaveChangeForNextStart(const QString& folder, const std::map<QString, QByteArray>& files);

  // Full path of a file in the test's printout folder.
  QString printout(const QString& fileName) const;

 private:
  QTemporaryDir dir_;
  QTemporaryDir printouts_;
};

// Readable QString values in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

#include <ostream>
