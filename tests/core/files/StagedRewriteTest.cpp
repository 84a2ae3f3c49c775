#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "tests/support/DataFolderTest.h"

#include <QDir>

using namespace BasicDiskRoutines;

namespace {

using LineStreamTest = DataFolderTest;

// The stream reads in blocks of 4096 bytes: line ends that fall on either
// side of a block's end read as the whole-file reader reads them.
TEST_F(LineStreamTest, LinesAcrossBlockEndsReadAsTheWholeFileReads) {
  struct Case {
    const char* what;
    QByteArray content;
  };
  const Case cases[] = {
      {"CR LF split by the block end", QByteArray(4095, 'a') + "\r\nb\r\n"},
      {"CR LF just after the block end", QByteArray(4096, 'a') + "\r\nb\r\nc"},
      {"lone CR at the block end", QByteArray(2000, 'a') + "\r" + QByteArray(2095, 'b') + "\rc\n\nd"},
      {"LF only, a line over two blocks", "x\n" + QByteArray(3000, 'a') + "\n" + QByteArray(3000, 'b') + "\n"},
      {"a last line with no line end", "one\r\ntwo"},
      {"empty lines and a final CR", "\r\n\r\n\n\r"},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    writeFile("/Lines.txt", c.content);
    TextReader whole(c.content);
    TextLineStream stream(path("/Lines.txt"), 1 << 20, 4096);
    QStringList expected, got;
    while (auto line = whole.lineInput()) expected << *line;
    QString line;
    TextLineStream::Read r;
    while ((r = stream.next(line)) == TextLineStream::Read::Line) got << line;
    EXPECT_EQ(r, TextLineStream::Read::End) << c.what;
    EXPECT_EQ(got, expected) << c.what;
  }
}

TEST_F(LineStreamTest, ALineOfExactlyTheLimitIsReadAndOneByteMoreIsTooLong) {
  writeFile("/Lines.txt", QByteArray(4096, 'a') + "\r\n" + QByteArray(4097, 'b') + "\r\n");
  TextLineStream stream(path("/Lines.txt"), 1 << 20, 4096);
  QString line;
  ASSERT_EQ(stream.next(line), TextLineStream::Read::Line);
  EXPECT_EQ(line.size(), 4096);
  EXPECT_EQ(stream.next(line), TextLineStream::Read::TooLong);
}

class StagedRewriteTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
    writeFile("/OmbrelDelivery/Deliveries/1.txt", "old a");
    writeFile("/OmbrelDelivery/Deliveries/2.txt", "old b");
    writeFile("/OmbrelDelivery/Deliveries/1.txt.new", "new a");
    writeFile("/OmbrelDelivery/Deliveries/2.txt.new", "new b");
  }
  void TearDown() override {
    WaitForRemovals();
    DataFolderTest::TearDown();
  }
  static std::vector<std::string> Staged() { return {"1.txt.new", "2.txt.new"}; }
};

// New files staged and never listed (a stop before the list) are removed;
// with the list of the change, in any state but "forward", the files stay old.
// A list set aside keeps the new files it names beside it until it goes.
TEST_F(StagedRewriteTest, OnlyAForwardListIsFinishedAnythingElseIsUndone) {
  struct Case {
    const char* what;
    QByteArray list;  // empty: no list at all
    bool finished;
    bool setAside = false;
  };
  const QByteArray entries = "/OmbrelDelivery/Deliveries/1.txt\r\n/OmbrelDelivery/Deliveries/1.txt.new\r\n1\r\n/OmbrelDelivery/Deliveries/2.txt\r\n/OmbrelDelivery/Deliveries/2.txt.new\r\n1\r\n";
  const Case cases[] = {
      {"forward", "forward\r\n" + entries + "2\r\n", true},
      {"no list", "", false},
      {"staging", "staging\r\n" + entries + "2\r\n", false},
      {"torn in its count", "forward\r\n" + entries + "2", false},
      {"a count that does not match", "forward\r\n" + entries + "3\r\n", false, true},
  };
  for (const Case& c : cases) {
    SetUp();
    if (!c.list.isEmpty()) writeFile("/Replacing.lst", c.list);
    EXPECT_EQ(FinishInterruptedReplacement(), c.finished ? 2 : 0) << c.what;
    StagedFolderRewrite::RemoveUnlistedFiles("/OmbrelDelivery/Deliveries", Staged());
    EXPECT_EQ(exists("/Replacing.lst.set-aside"), c.setAside) << c.what;
    if (c.setAside) {
      EXPECT_EQ(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files),
                QStringList({"1.txt", "1.txt.new", "2.txt", "2.txt.new"}))
          << c.what;
      // Once a person has taken the list away, the next start's scan removes them.
      QFile::remove(path("/Replacing.lst.set-aside"));
      FinishInterruptedReplacement();
      StagedFolderRewrite::RemoveUnlistedFiles("/OmbrelDelivery/Deliveries", Staged());
    }
    EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/1.txt"), c.finished ? "new a" : "old a") << c.what;
    EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/2.txt"), c.finished ? "new b" : "old b") << c.what;
    EXPECT_EQ(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files), QStringList({"1.txt", "2.txt"})) << c.what;
    QFile::remove(path("/Replacing.lst.set-aside"));
  }
}

// A list whose change was finished but that could not be removed would be
// acted on again by the next start: a move of the deliveries it names is not
// staged beside it, so that a stop before that move's own list cannot have
// its staged files put in place.
TEST_F(StagedRewriteTest, AFinishedListThatStaysNeverPutsALaterStagedFileInPlace) {
  const QByteArray list = "forward\r\n/OmbrelDelivery/Deliveries/1.txt\r\n/OmbrelDelivery/Deliveries/1.txt.new\r\n1\r\n"
                          "/OmbrelDelivery/Deliveries/2.txt\r\n/OmbrelDelivery/Deliveries/2.txt.new\r\n1\r\n2\r\n";
  for (const bool removedLater : {true, false}) {
    SCOPED_TRACE(removedLater);
    SetUp();
    writeFile("/Replacing.lst", list);
    FileFaults::FailOperation(3);  // its two renames pass, its removal fails
    EXPECT_EQ(FinishInterruptedReplacement(), 2);
    FileFaults::Off();
    ASSERT_TRUE(exists("/Replacing.lst"));
    {
      if (!removedLater) FileFaults::StopAtOperation(1);
      StagedFolderRewrite batch("/OmbrelDelivery/Deliveries");
      FileFaults::Off();
      // Staged only once the list is gone.
      EXPECT_EQ(batch.stage("1.txt", "newer a"), removedLater);
      FileFaults::StopBatchAfterRenames(-1);  // a stop before the move's list
      EXPECT_EQ(batch.commit().stopped, removedLater);
      FileFaults::Off();
    }
    FinishInterruptedReplacement();
    StagedFolderRewrite::RemoveUnlistedFiles("/OmbrelDelivery/Deliveries", Staged());
    WaitForRemovals();
    EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/1.txt"), "new a");
    EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/2.txt"), "new b");
    EXPECT_EQ(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files), QStringList({"1.txt", "2.txt"}));
    EXPECT_FALSE(exists("/Replacing.lst"));
  }
}

TEST_F(StagedRewriteTest, ACommitReplacesEveryStagedFileAndLeavesNothingBeside) {
  QDir(path("/OmbrelDelivery/Deliveries")).removeRecursively();
  QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
  writeFile("/OmbrelDelivery/Deliveries/1.txt", "old a");
  writeFile("/OmbrelDelivery/Deliveries/3.txt", "old c");
  {
    StagedFolderRewrite batch("/OmbrelDelivery/Deliveries");
    ASSERT_TRUE(batch.stage("1.txt", "new a"));
    ASSERT_TRUE(batch.stage("2.txt", "new b"));  // a file that was not there yet
    EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/1.txt"), "old a");  // nothing in place before the commit
    const StagedFolderRewrite::Result result = batch.commit();
    EXPECT_EQ(result.replaced, QStringList({"1.txt", "2.txt"}));
    EXPECT_TRUE(result.failed.isEmpty());
  }
  WaitForRemovals();
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/1.txt"), "new a");
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/2.txt"), "new b");
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/3.txt"), "old c");
  EXPECT_EQ(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files), QStringList({"1.txt", "2.txt", "3.txt"}));

  // Staged but never committed: dropped, the file stays as it was.
  {
    StagedFolderRewrite batch("/OmbrelDelivery/Deliveries");
    ASSERT_TRUE(batch.stage("3.txt", "new c"));
  }
  EXPECT_EQ(readFile("/OmbrelDelivery/Deliveries/3.txt"), "old c");
  EXPECT_EQ(QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files), QStringList({"1.txt", "2.txt", "3.txt"}));
}

}  // namespace
