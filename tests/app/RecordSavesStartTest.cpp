// The program's start and records written in place.

#include "tests/masterdata/RecordSavesFixture.h"

#include "app/ProgramUniqueRoutines.h"
#include "core/files/FileFaults.h"

namespace {

using namespace RecordSavesTesting;

// The program's own start puts the old records back before the customer
// window reads the files: a new customer cut half-way is no customer.
TEST_F(RecordSavesTest, TheStartPutsTheOldRecordsBackBeforeTheCustomerWindowReadsThem) {
  writeFour();
  const ThreeFiles before = files();
  // The disk fills up while the new customer is written.
  bool cut = false;
  for (int k = 1; k <= 20 && !cut; ++k) {
    writeFour();
    FileFaults::CutWriteAt(k);
    Run(SaveOf(5));
    FileFaults::Off();
    cut = readFile(kCustomer).size() == 4 * 328 + 328 / 2;
  }
  ASSERT_TRUE(cut);
  messages.allowUnscripted(true);
  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  EXPECT_EQ(files(), before);
  EXPECT_FALSE(listsLeft());
  EXPECT_EQ(open().RecCount(), 4);
}

}  // namespace
