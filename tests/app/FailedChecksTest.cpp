#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "masterdata/CustomerFiles.h"
#include "tests/masterdata/CustomerTestData.h"
#include "tests/support/DataFolderTest.h"

#include <QFile>
#include <functional>
#include <map>

using namespace BasicDiskRoutines;

namespace {

using Files = std::map<QString, QByteArray>;

QByteArray List(const char* state, std::initializer_list<std::array<QByteArray, 3>> entries) {
  QByteArray list = QByteArray(state) + "\r\n";
  for (const auto& e : entries) list += e[0] + "\r\n" + e[1] + "\r\n" + e[2] + "\r\n";
  return list + QByteArray::number(static_cast<int>(entries.size())) + "\r\n";
}

// One kind of failure: the k-th status check, or the k-th read, of any file.
struct Failure {
  const char* what;
  void (*choose)(const QString&, int, int);
};
const Failure kFailures[] = {{"status check", FileFaults::FailStatusCheck}, {"read", FileFaults::FailRead}};

class FailedChecksTest : public DataFolderTest {
 protected:
  void TearDown() override {
    FileFaults::Off();
    DataFolderTest::TearDown();
  }
  void lay(const Files& files) {
    QDir(path("/")).removeRecursively();
    QDir().mkpath(path("/"));
    for (const auto& [name, bytes] : files) writeFile(name, bytes);
  }
  // What the data folder holds, but the program's log.
  std::map<QString, QString> files() const {
    auto now = Contents(path("/"));
    now.erase("ProgramLog.txt");
    return now;
  }
  // The same for files laid out by name.
  std::map<QString, QString> contents(const Files& files) {
    lay(files);
    return this->files();
  }
};

// A start that meets a status check or read error while it judges or
// finishes a list leaves the list where it is, held, with nothing removed and
// nothing set aside; the next start finishes the change the way the list
// says. Every check and every read of the start fails once in turn.
TEST_F(FailedChecksTest, AnErrorWhileAStartFinishesAListLeavesItForTheNextStart) {
  struct Case {
    const char* what;
    Files before;
    Files after;
  };
  const Case cases[] = {
      {"a change stopped half-way forward",
       {{"/Replacing.lst", List("forward", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                            {"/CycleInfo.txt", "/CycleInfo.new", "1"},
                                            {"/ContractInfo.txt", "/ContractInfo.new", "1"}})},
        {"/CustomerData.txt", "customers staged"},
        {"/CustomerData.txt.old", "customers"},
        {"/CycleInfo.txt", "cycles"},
        {"/CycleInfo.txt.old", "cycles"},
        {"/CycleInfo.new", "cycles staged"},
        {"/ContractInfo.txt", "contracts"},
        {"/ContractInfo.new", "contracts staged"},
        {"/Backup/CustomerData.txt", "customers backup"}},
       {{"/CustomerData.txt", "customers staged"},
        {"/CycleInfo.txt", "cycles staged"},
        {"/ContractInfo.txt", "contracts staged"},
        {"/Backup/CustomerData.txt", "customers backup"}}},
      {"a change on its way back, the old customers only under their second name",
       {{"/Replacing.lst", List("undoing", {{"/CustomerData.txt", "/CustomerData.new", "1"},
                                            {"/CycleInfo.txt", "/CycleInfo.new", "1"}})},
        {"/CustomerData.txt", "customers staged"},
        {"/CustomerData.txt.old", "customers"},
        {"/CycleInfo.txt", "cycles"},
        {"/CycleInfo.new", "cycles staged"}},
       {{"/CustomerData.txt", "customers"}, {"/CycleInfo.txt", "cycles"}}},
      {"no list at all",
       {{"/CustomerData.txt", "customers"}, {"/Backup/CustomerData.txt", "customers backup"}},
       {{"/CustomerData.txt", "customers"}, {"/Backup/CustomerData.txt", "customers backup"}}},
  };
  for (const Failure& failure : kFailures) {
    for (const Case& c : cases) {
      const auto after = contents(c.after);
      int tripped = 0;
      for (int k = 1; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << c.what << ", " << failure.what << " " << k);
        lay(c.before);
        failure.choose(QString(), k, 1);
        FinishInterruptedReplacement();
        const bool failed = FileFaults::FailedChecks() > 0;
        FileFaults::Off();
        if (!failed) break;
        ++tripped;
        const auto now = files();
        EXPECT_EQ(now.count("Replacing.lst.set-aside"), 0u);
        if (now.count("Replacing.lst")) {
          // The list stays as it was and holds its files. Only a list that
          // cannot be read holds every file a list may name.
          EXPECT_EQ(readFile("/Replacing.lst"), c.before.at("/Replacing.lst"));
          EXPECT_TRUE(HeldUntilNextStart("/CustomerData.txt"));
        } else {
          EXPECT_EQ(now, after);
          EXPECT_FALSE(HeldUntilNextStart("/CustomerData.txt"));
        }
        if (std::string(failure.what) == "status check") {
          EXPECT_FALSE(HeldUntilNextStart("/AuxFiles/A1/AuxFile0/Data.txt"));
          EXPECT_TRUE(ListsNotReadNow().isEmpty());
        }
        FinishInterruptedReplacement();
        EXPECT_EQ(files(), after);
        EXPECT_FALSE(HeldUntilNextStart("/CustomerData.txt"));
      }
      // Every case has status checks to fail; a start with no list reads nothing.
      if (c.before.count("/Replacing.lst") || std::string(failure.what) == "status check") {
        EXPECT_GT(tripped, 0) << c.what << ", " << failure.what;
      }
    }
  }
}

// A customer delete that meets a failed status check or read does what it
// says: done, with every file new, or unchanged, with every file as it was
// (after the next start, when it says the next start finishes it). It never
// writes blank records for customers it could not read.
TEST_F(FailedChecksTest, ACustomerDeleteThatCannotCheckOrReadAFileWholeDoesNotBegin) {
  using namespace CustomerTestData;
  const QByteArray customers = Customers({Person("C1", "Ann", "Lee"), Person("C2", "Bob", "Ray"),
                                          Person("C3", "Cy", "Orr")});
  const Files before = {{"/CustomerData.txt", customers},
                        {"/ContractInfo.txt", Contracts(3)},
                        {"/CycleInfo.txt", Cycles(3)},
                        {"/Backup/CustomerData.txt", customers.left(customers.size() / 3 * 2)}};
  const auto unchanged = contents(before);
  ASSERT_EQ(CustomerFiles::DeleteCustomer(2, 3), ChangeOutcome::Done);
  const auto deleted = files();
  ASSERT_NE(deleted, unchanged);
  for (const Failure& failure : kFailures) {
    int tripped = 0;
    for (int k = 1; k < 200; ++k) {
      SCOPED_TRACE(testing::Message() << failure.what << " " << k);
      lay(before);
      failure.choose(QString(), k, 1);
      const ChangeOutcome outcome = CustomerFiles::DeleteCustomer(2, 3);
      const bool failed = FileFaults::FailedChecks() > 0;
      FileFaults::Off();
      if (!failed) break;
      ++tripped;
      FinishInterruptedReplacement();
      if (outcome == ChangeOutcome::Unchanged) {
        EXPECT_EQ(files(), unchanged);
      } else if (outcome == ChangeOutcome::Done) {
        EXPECT_EQ(files(), deleted);
      } else {
        EXPECT_TRUE(files() == unchanged || files() == deleted);
      }
    }
    EXPECT_GT(tripped, 0) << failure.what;
  }
}

// A single failed status check or read is never taken for a missing or
// empty file: no copy is put over the file, and a delete that cannot tell
// whether the file is there does not say it is gone.
TEST_F(FailedChecksTest, AFailedCheckIsNeverAMissingFile) {
  using namespace CustomerTestData;
  const QByteArray three = Customers({Person("C1", "Ann", "Lee"), Person("C2", "Bob", "Ray"),
                                      Person("C3", "Cy", "Orr")});
  const Files before = {{"/CustomerData.txt", three},
                        {"/Backup/CustomerData.txt", three.left(three.size() / 3 * 2)},
                        {"/OmbrelDelivery/Deliveries/20260001.txt", "delivery"}};
  struct Case {
    const char* what;
    const char* failing;
    std::function<bool()> run;
    bool result;
  };
  const Case cases[] = {
      {"the look for a file with an older copy", "/CustomerData.txt", [] { return LookUp("/CustomerData.txt") == Presence::File; },
       false},
      {"the delete of a delivery", "/Deliveries/20260001.txt",
       [] { return DeleteAppFile("/OmbrelDelivery/Deliveries/20260001.txt"); }, false},
  };
  const auto unchanged = contents(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lay(before);
    FileFaults::FailStatusCheck(QLatin1String(c.failing), 1);
    EXPECT_EQ(c.run(), c.result);
    EXPECT_EQ(FileFaults::FailedChecks(), 1);
    FileFaults::Off();
    EXPECT_EQ(files(), unchanged);
  }
}

}  // namespace
