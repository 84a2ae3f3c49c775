#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "masterdata/CustomerFiles.h"
#include "tests/masterdata/CustomerTestData.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>

using namespace BasicDiskRoutines;

namespace {

// A file that cannot be looked at, read or put back from its copy now is
// never taken for a missing or empty one: whatever would be written,
// numbered or posted from it does not happen, the operator is told which file
// cannot be read, and every file stays byte for byte as it was.
class UnreadableFilesTest : public ProgramTest {
 protected:
  void TearDown() override {
    FileFaults::Off();
    ProgramTest::TearDown();
  }
  // What the data folder holds, but the program's log.
  std::map<QString, QString> files() const {
    auto now = Contents(path("/"));
    now.erase("ProgramLog.txt");
    return now;
  }
  void lay(const std::map<QString, QByteArray>& files) {
    QDir(path("/")).removeRecursively();
    QDir().mkpath(path("/"));
    for (const auto& [name, bytes] : files) {
      QDir().mkpath(QFileInfo(path(name)).path());
      writeFile(name, bytes);
    }
  }
  // Whether a message shown names the file.
  bool told(const QString& file) const {
    for (const MessagePrompt& p : messages.prompts)
      if (p.text.contains(file)) return true;
    return false;
  }
};

// A missing file whose copy under "/Backup" cannot be put back (a full disk,
// a copy that fails, a copy that cannot be read or looked at) is "cannot tell",
// never missing: the customers are no count of 0, so no customer is written
// as the first of a new file that the exit would copy over the good copy.
TEST_F(UnreadableFilesTest, ACopyThatCannotBePutBackIsNoMissingFile) {
  using namespace CustomerTestData;
  const QByteArray customers = Customers({Person("C1", "Ann", "Lee"), Person("C2", "Bob", "Ray"),
                                          Person("C3", "Cy", "Orr")});
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> fail;  // the failure, for as long as its result lives
    bool lasting;  // a full disk stays full: the count cannot be had either
  };
  const Case cases[] = {
      {"a full disk", [&] { return std::make_shared<FileSizeLimit>(customers.size() / 2); }, true},
      {"the copy's write refused", [] { FileFaults::FailOperation(1); return nullptr; }, false},
      {"the copy's read failing", [] { FileFaults::FailRead(QStringLiteral("/Backup/CustomerData.txt")); return nullptr; },
       false},
      {"the copy's status check failing",
       [] { FileFaults::FailStatusCheck(QStringLiteral("/Backup/CustomerData.txt")); return nullptr; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(path("/")).removeRecursively();
    QDir().mkpath(path("/Backup"));
    writeFile("/Backup/CustomerData.txt", customers);
    const auto before = files();
    {
      const auto failure = c.fail();
      EXPECT_EQ(LookUp("/CustomerData.txt"), Presence::Unknown);
      if (c.lasting) {
        EXPECT_EQ(CustomerFiles::CustomerCount(), -1);
        EXPECT_FALSE(FileExists("/CustomerData.txt"));
      }
      FileFaults::Off();
    }
    EXPECT_EQ(files(), before);
    // Once the copy can be put back, it is.
    EXPECT_EQ(LookUp("/CustomerData.txt"), Presence::File);
    EXPECT_EQ(readFile("/CustomerData.txt"), customers);
    EXPECT_EQ(CustomerFiles::CustomerCount(), 3);
  }
}

}  // namespace
