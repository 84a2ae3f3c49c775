/*
 * Checks that CreateDataFolders builds the program's folder tree under the data folder and returns
 * the folders it could not make, where an empty list means success. The fixture's tree() lists
 * every subfolder relative to the root, sorted. Tests compare that list before and after calls,
 * with customer records of 328 bytes and a test clock that picks the year folder.
 */
#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "platform/Clock.h"
#include "tests/support/DataFolderTest.h"

#include <QDirIterator>

namespace {

class DataFoldersTest : public DataFolderTest {
 protected:
  // Paths are cut to start at the root's own slash, such as "/Backup/OMActiveAccounts"; sorting
  // makes the list independent of directory order.
  QStringList tree() const {
    QStringList folders;
    QDirIterator it(path("/"), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) folders << it.next().mid(path("/").size());
    folders.sort();
    return folders;
  }
};

TEST_F(DataFoldersTest, AnEmptyFolderGetsTheWholeTree) {
  EXPECT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  // "/2026" is the year folder for the clock's current date; every other folder is fixed.
  EXPECT_EQ(tree(), (QStringList{"/2026", "/AuxFiles", "/Backup", "/Backup/OMActiveAccounts",
                                 "/Backup/OmbrelDeliveryScheduler", "/OMActiveAccounts", "/OmbrelDelivery",
                                 "/OmbrelDelivery/Deliveries", "/OmbrelDelivery/DeliveryItems", "/Templates",
                                 "/Templates/Deliveries"}));
}

TEST_F(DataFoldersTest, OneAuxiliaryFolderPerCustomerRecord) {
  // Three records whose account numbers are not their record numbers.
  QByteArray customers;
  // Each record is the account text padded with blanks to 328 bytes, so the file holds exactly
  // three records.
  for (const char* acct : {"A100", "B7", "C3"}) customers += QByteArray(acct).leftJustified(328, ' ');
  writeFile("/CustomerData.txt", customers);
  EXPECT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  const QStringList aux = QDir(path("/AuxFiles")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  // Folders are numbered by record position 1 to 3, not named after the account text.
  EXPECT_EQ(aux, (QStringList{"AcctNo 1", "AcctNo 2", "AcctNo 3"}));
}

TEST_F(DataFoldersTest, ASecondStartInTheSameYearCreatesNothing) {
  writeFile("/CustomerData.txt", QByteArray(2 * 328, ' '));
  ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  const QStringList before = tree();
  // A second run over a complete tree must change nothing.
  ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  EXPECT_EQ(tree(), before);
  // A new year adds its folder and nothing else.
  Clock::SetToday(QDate(2027, 1, 2));
  // The year comes from Clock, so changing the date adds only "/2027".
  ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  QStringList expected = before;
  expected << "/2027";
  expected.sort();
  EXPECT_EQ(tree(), expected);
}

TEST_F(DataFoldersTest, ACustomerFileOnlyUnderBackupIsRestoredAndCounted) {
  writeFile("/Backup/CustomerData.txt", QByteArray(328, ' '));
  EXPECT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  // The copy is put back at the root and its one 328-byte record yields one auxiliary folder.
  EXPECT_TRUE(exists("/CustomerData.txt"));
  EXPECT_TRUE(exists("/AuxFiles/AcctNo 1"));
}

TEST_F(DataFoldersTest, AFolderThatCannotBeMadeIsReported) {
  writeFile("/Templates", "a file where a folder belongs");
  const QStringList failed = ProgramUniqueRoutines::CreateDataFolders();
  // Only the subfolder that cannot exist under the file is reported, and creation goes on for the
  // remaining folders.
  EXPECT_EQ(failed, QStringList{"/Templates/Deliveries"});
  EXPECT_TRUE(exists("/OmbrelDelivery/DeliveryItems"));
}

}  // namespace
