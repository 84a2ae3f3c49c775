/*
 * Checks that text files are read only up to a byte limit, whether opened whole or through a line
 * stream that keeps one bounded line at a time. It also checks that refused or skipped files are
 * logged to ProgramLog.txt without repeats, that an unclosed quote costs only its own line, and
 * that the log rotates at its size. Each test writes files into the fixture folder with writeFile
 * and reads them back with readFile. ResetLargestTextRead followed by LargestTextRead measures the
 * largest single read, which shows that a refused file was never loaded.
 */
#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/settings/SetupSettings.h"
#include "tests/support/ProgramTest.h"

#include <QFile>

namespace {

using BoundedReadsTest = ProgramTest;

// Counts the non-overlapping occurrences of needle in haystack, so a test can tell one log entry
// from a repeated one.
int Count(const QByteArray& haystack, const QByteArray& needle) { return int(haystack.count(needle)); }

TEST_F(BoundedReadsTest, AFileOverItsLimitIsRefusedLoggedAndNeverLoaded) {
  struct Case {
    const char* name;
    qint64 size;
    qint64 limit;
    bool read;
  };
  // The limit is inclusive: a file exactly at kSettingsFile opens, one byte more is refused.
  const Case cases[] = {
      {"/Small.txt", 100, TextLimits::kSettingsFile, true},
      {"/AtTheLimit.txt", TextLimits::kSettingsFile, TextLimits::kSettingsFile, true},
      {"/OneOver.txt", TextLimits::kSettingsFile + 1, TextLimits::kSettingsFile, false},
      {"/Huge.txt", 20 * 1024 * 1024, TextLimits::kDataFile, false},
  };
  for (const Case& c : cases) {
    writeFile(c.name, QByteArray(c.size, 'x'));
    // Clears the high-water mark so the check below sees only this case's reads.
    ResetLargestTextRead();
    TextInputFile in = BasicDiskRoutines::OpenForInput(QString::fromLatin1(c.name), c.limit);
    EXPECT_EQ(in.isOpen(), c.read) << c.name;
    EXPECT_EQ(in.tooLarge(), !c.read) << c.name;
    // Holds for refused files too, so the size check never reads the whole file.
    EXPECT_LE(LargestTextRead(), c.limit) << c.name;
    // mid(1) drops the leading slash, so only the file name is searched for; only refused files
    // may appear in the log.
    EXPECT_EQ(readFile("/ProgramLog.txt").contains(QByteArray(c.name).mid(1)), !c.read) << c.name;
  }
}

TEST_F(BoundedReadsTest, TheLineStreamHoldsOneBoundedLineAtATime) {
  QByteArray endless(8 * 1024 * 1024, 'z');  // no line end at all
  writeFile("/Endless.txt", endless);
  writeFile("/Lines.txt", "one\r\ntwo\nthree\rfour");
  ResetLargestTextRead();
  {
    // The 16 MiB file limit lets the 8 MiB file open, but the 4096 line limit is reached long
    // before any line end.
    TextLineStream in(path("/Endless.txt"), 16 * 1024 * 1024, 4096);
    QString line;
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.next(line), TextLineStream::Read::TooLong);
  }
  {
    // Here the whole file is over the 1 MiB file limit, so the stream refuses at open and reports
    // tooLarge.
    TextLineStream in(path("/Endless.txt"), 1024 * 1024, 4096);
    EXPECT_TRUE(in.tooLarge());
    EXPECT_FALSE(in.isOpen());
  }
  // Covers both streams: neither ever read more than one line's limit at once.
  EXPECT_LE(LargestTextRead(), 4096);
  // A CRLF, a lone LF, a lone CR and the end of the file without a terminator each end a line.
  TextLineStream in(path("/Lines.txt"), 1024, 16);
  QStringList lines;
  QString line;
  while (in.next(line) == TextLineStream::Read::Line) lines << line;
  EXPECT_EQ(lines, (QStringList{"one", "two", "three", "four"}));
}

TEST_F(BoundedReadsTest, AnUnclosedQuoteEndsAtItsLineAndCostsOnlyThatLine) {
  // The font name lost its closing quote: the colour flag and copies after it stand.
  writeFile("/PrintColors.txt", "255\r\n65280\r\n\"Times\r\n#FALSE#\r\n2\r\n");
  // Line order in the file: two colour numbers, the font name, the colour flag, the copy count.
  SetupFiles::LoadPrintColors();
  const SetupSettings& s = LiveSettings();
  EXPECT_EQ(s.lblFont, QStringLiteral("Times"));
  EXPECT_FALSE(s.PrintInColor);
  EXPECT_EQ(s.PrintCopies, 2);
  // The second line, 65280, is read unharmed before the broken quote.
  EXPECT_EQ(s.txtData, 65280u);

  // And what is saved back is the clean name, not the rest of the file.
  ASSERT_TRUE(SetupFiles::SavePrintColors());
  // Saving writes the name with its closing quote, so the next load reads the same clean values.
  EXPECT_EQ(readFile("/PrintColors.txt"), QByteArray("255\r\n65280\r\n\"Times\"\r\n#FALSE#\r\n2\r\n"));
}

TEST_F(BoundedReadsTest, ALineBreakInAStringIsWrittenAsABlank) {
  TextBuffer out;
  out.writeLine({QStringLiteral("two\r\nlines"), qint64(7)});
  // Each of CR and LF becomes a blank, giving two blanks; strings are quoted, fields joined by
  // commas and the line ends with CRLF.
  EXPECT_EQ(out.bytes(), QByteArray("\"two  lines\",7\r\n"));
}

TEST_F(BoundedReadsTest, ASkippedFileIsLoggedOncePerChangeAlsoAcrossStarts) {
  writeFile("/Broken.txt", "first state");
  const QString file = path("/Broken.txt");
  // A second report of the same, unchanged file adds no second entry.
  ProgramLog::FileSkipped(file, QStringLiteral("it is broken"));
  ProgramLog::FileSkipped(file, QStringLiteral("it is broken"));
  EXPECT_EQ(Count(readFile("/ProgramLog.txt"), "Skipped /Broken.txt: it is broken"), 1);

  // The next start (another folder in between forgets what this run saw) reads the log.
  QTemporaryDir other;
  AppFolder::Set(other.path());
  // Logging under another folder clears what is remembered in memory, so the later report must
  // rely on the log itself.
  ProgramLog::FileSkipped(other.path() + QStringLiteral("/x.txt"), QStringLiteral("elsewhere"));
  AppFolder::Set(path("/"));
  ProgramLog::FileSkipped(file, QStringLiteral("it is broken"));
  EXPECT_EQ(Count(readFile("/ProgramLog.txt"), "Skipped /Broken.txt: it is broken"), 1);

  // A change of the file is logged again.
  writeFile("/Broken.txt", "second, longer state");
  // The file's content and size have changed since the first entry, so the same reason is logged a
  // second time.
  ProgramLog::FileSkipped(file, QStringLiteral("it is broken"));
  EXPECT_EQ(Count(readFile("/ProgramLog.txt"), "Skipped /Broken.txt: it is broken"), 2);
}

TEST_F(BoundedReadsTest, TheLogIsRotatedAtItsSize) {
  const QString line(1000, u'l');
  // Writes about three times kRotateAt bytes of 1000-character lines, enough to force at least one
  // rotation.
  for (int i = 0; i < 3 * ProgramLog::kRotateAt / 1000; ++i) ProgramLog::Line(line);
  // 1100 bytes of slack allows for one 1000-character line plus what the log adds to each line.
  EXPECT_LE(QFileInfo(path("/ProgramLog.txt")).size(), ProgramLog::kRotateAt + 1100);
  EXPECT_GE(QFileInfo(path("/ProgramLog.old.txt")).size(), ProgramLog::kRotateAt);
  EXPECT_LE(QFileInfo(path("/ProgramLog.old.txt")).size(), ProgramLog::kRotateAt + 1100);
}

}  // namespace
