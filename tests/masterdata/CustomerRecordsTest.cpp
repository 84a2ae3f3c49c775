/*
 * Tests the fixed-length customer, contract and cycle files, and the mapping between the customer
 * window's boxes and a customer record. Record layouts are checked byte by byte through encode().
 * The file routines run on a per-test data folder: the duplicate-account check, the delete that
 * compacts all three files together, the rebuild notes and record-numbered reads and writes. The
 * contract and cycle files run parallel to the customer file, so record n in each belongs to
 * customer n. Many tests therefore check byte offsets that are multiples of 386 and 69.
 */
#include "masterdata/CustomerFiles.h"
#include "masterdata/CustomerRecords.h"
#include "tests/masterdata/CustomerTestData.h"
#include "tests/support/ProgramTest.h"

#include <QDir>

using namespace CustomerRecords;
using namespace CustomerTestData;

namespace {

// QByteArray::fromHex skips the blanks, so expected bytes can be written in readable groups.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TEST(CustomerRecordLayouts, HaveTheirFileLengths) {
  // These are the bytes per record. Later offsets such as 386 and 772 are whole contract records.
  EXPECT_EQ(CustomerLayout().length(), 328);
  EXPECT_EQ(ContractLayout().length(), 386);
  EXPECT_EQ(CycleLayout().length(), 69);
}

class CustomerRecordsTest : public ProgramTest {};

TEST_F(CustomerRecordsTest, AResetGivesTheDefaultsAndKeepsContractField14) {
  ContractRecord contract;
  contract.F14 = QStringLiteral("kept");
  contract.F22 = QStringLiteral("dropped");
  CycleRecord cycle;
  cycle.F4 = QStringLiteral("dropped");
  // The reset works on the given records in place. The date decides the weekday name stored at
  // offset 58.
  ResetContractCycleRecords(contract, cycle, QDate(2026, 12, 14));
  const QByteArray c = ContractLayout().encode(contract);
  EXPECT_EQ(c.mid(0, 35), QByteArray("None Selected").leftJustified(35, ' '));
  EXPECT_EQ(c.mid(35, 15), QByteArray("None").leftJustified(15, ' '));
  // The first reset leaves this eight-byte field all zero, not blank.
  EXPECT_EQ(c.mid(50, 8), QByteArray(8, '\0'));
  EXPECT_EQ(c.mid(58, 9), QByteArray("Monday   "));
  EXPECT_EQ(c.mid(67, 40), QByteArray("None Selected").leftJustified(40, ' '));
  EXPECT_EQ(c.mid(107, 8), Hex("00000000 40A4E640"));
  EXPECT_EQ(c.mid(115, 8), Hex("00000000 40A4E640"));
  EXPECT_EQ(c.mid(123, 6), Hex("0000 FFFF 0000"));
  EXPECT_EQ(c.mid(129, 20), QByteArray("None").leftJustified(20, ' '));
  EXPECT_EQ(c.mid(199, 35), QByteArray("kept").leftJustified(35, ' '));
  // The last 50 bytes of the contract record come back blank, and F22 is dropped with them.
  EXPECT_EQ(c.mid(336, 50), QByteArray(50, ' '));
  const QByteArray y = CycleLayout().encode(cycle);
  // The cycle record's first field is reset to "None", and its field at 45 (where F4 was set) to
  // twenty blanks.
  EXPECT_EQ(y.left(35), QByteArray("None").leftJustified(35, ' '));
  EXPECT_EQ(y.mid(45, 20), QByteArray(20, ' '));
  EXPECT_EQ(y.right(4), Hex("0000FFFF"));

  // A nine-letter weekday fills the field; the name follows the date.
  ResetContractCycleRecords(contract, cycle, QDate(2026, 12, 16));
  EXPECT_EQ(ContractLayout().encode(contract).mid(58, 9), QByteArray("Wednesday"));
}

TEST(CustomerBoxMapping, InternationalLinesGoToCityAndAddress4AndComeBack) {
  CustomerBoxes b;
  b.add3 = QStringLiteral("Flat 4");
  b.add4 = QStringLiteral("Leeds LS1");
  b.city = QStringLiteral("Ignored");
  b.state = QStringLiteral("IL");
  b.zip = QStringLiteral("hidden");
  CustomerRecord r;
  BoxesToRecord(b, false, r);
  EXPECT_EQ(r.City, QStringLiteral("Flat 4"));
  EXPECT_EQ(r.State, QString());
  EXPECT_EQ(r.Address4, QStringLiteral("Leeds LS1"));
  EXPECT_EQ(r.ServiceCity, QStringLiteral("Ignored"));
  EXPECT_EQ(r.Zip, QStringLiteral("hidden"));
  CustomerRecord back;
  CustomerLayout().decode(CustomerLayout().encode(r), back);
  // On the way back, City fills both the line-3 box and the city box.
  const CustomerBoxes shown = RecordToBoxes(back);
  EXPECT_EQ(shown.add3, QStringLiteral("Flat 4"));
  EXPECT_EQ(shown.city, QStringLiteral("Flat 4"));
  EXPECT_EQ(shown.add4, QStringLiteral("Leeds LS1"));
}

TEST(CustomerBoxMapping, UsaStyleKeepsTheZipAsTypedAndCutsAfterEncoding) {
  CustomerBoxes b;
  b.zip = QStringLiteral("  12345");
  b.city = QStringLiteral("Springfield");
  b.state = QStringLiteral("IL ");
  b.middle = QStringLiteral("Q");
  b.acctType = QStringLiteral("Individual");
  b.add3 = QString(30, u'x');
  CustomerRecord r;
  BoxesToRecord(b, true, r);
  const QByteArray bytes = CustomerLayout().encode(r);
  // The typed zip keeps its leading blanks, padded to ten bytes. The 25-byte field at 182 holds
  // the trimmed zip.
  EXPECT_EQ(bytes.mid(172, 10), QByteArray("  12345   "));
  EXPECT_EQ(bytes.mid(182, 25), QByteArray("12345").leftJustified(25, ' '));
  // The state box is cut to two bytes, which also drops the trailing blank.
  EXPECT_EQ(bytes.mid(170, 2), QByteArray("IL"));
  EXPECT_EQ(bytes.mid(288, 1), QByteArray(" "));  // the middle initial is never stored

  BoxesToRecord(b, false, r);
  EXPECT_EQ(CustomerLayout().encode(r).mid(125, 25), QByteArray(25, 'x'));  // line 3 cut to 25

  // A blank zip shows line 4 (the zip stored again) in the zip box.
  r.Zip = QStringLiteral("   ");
  r.Address4 = QStringLiteral("12345");
  // A blank stored zip makes the zip box fall back to Address4.
  EXPECT_EQ(RecordToBoxes(r).zip, QStringLiteral("12345"));
}

TEST(CustomerBoxMapping, NamesAndTypes) {
  CustomerRecord r = Person(QStringLiteral("A1"), QStringLiteral("Tom"), QStringLiteral("Lee"));
  r.Title = QStringLiteral("Mr.");
  r.AcctType = QStringLiteral("Customer");
  CustomerBoxes b = RecordToBoxes(r);
  // Any type other than Business is shown as Individual.
  EXPECT_EQ(b.acctType, QStringLiteral("Individual"));
  EXPECT_EQ(b.name, QStringLiteral("Mr. Tom Lee"));
  r.AcctType = QStringLiteral("Business");
  r.AcctName.clear();
  // A business with an empty account name still shows title, first and last name in the name box.
  EXPECT_EQ(RecordToBoxes(r).name, QStringLiteral("Mr. Tom Lee"));  // a business without a name
  // Yet it has no account-list entry. An individual's entry reads "Last, First".
  EXPECT_EQ(AccountListEntry(r), QString());
  r.AcctType = QStringLiteral("Individual");
  EXPECT_EQ(AccountListEntry(r), QStringLiteral("Lee, Tom"));

  CustomerBoxes quoted;
  quoted.lastName = QStringLiteral("O\"Neil");
  quoted.city = QStringLiteral("\"Leeds\"");
  quoted.acctNo = QStringLiteral(" A\"1 ");
  // Double quotes are removed from name and city boxes. The account number is only trimmed.
  BoxesToRecord(quoted, true, r);
  EXPECT_EQ(r.LastName, QStringLiteral("ONeil"));
  EXPECT_EQ(r.City, QStringLiteral("Leeds"));
  EXPECT_EQ(r.AcctNo, QStringLiteral("A\"1"));  // the account box refuses other keys instead
}

TEST_F(CustomerRecordsTest, DuplicateAccountNumbers) {
  writeFile("/CustomerData.txt", Customers({Person("A100", "Ann", "Lee"), Person("ab12", "Bob", "Ray"),
                                            Person("", "Cy", "Ode")}));
  struct Case {
    const char* typed;
    int own;
    bool duplicate;
  } cases[] = {
      {"A100", 1, false},   // its own number
      {"A100", 2, true},    {" A100", 3, true}, {"A100 ", 3, true},
      {"AB12", 1, false},   // letter case counts
      {"ab12", 1, true},    {"", 1, false},     {"   ", 1, false},  // an empty box is no duplicate
      {"A10", 2, false},
  };
  // Three customers are counted, and own is the record number skipped as the customer's own. A
  // match needs the trimmed text to equal the stored number exactly, with case kept. Empty or
  // blank text is never a duplicate, and a prefix such as "A10" does not match.
  for (const Case& c : cases)
    EXPECT_EQ(CustomerFiles::IsDuplicateAccount(QString::fromLatin1(c.typed), 3, c.own), c.duplicate) << c.typed;
  // Only the counted records are looked at.
  EXPECT_EQ(CustomerFiles::IsDuplicateAccount(QStringLiteral("ab12"), 1, 3), false);
}

TEST_F(CustomerRecordsTest, TheDuplicateTestMakesNoFile) {
  // Run against a missing customer file, the check must not create one.
  EXPECT_EQ(CustomerFiles::IsDuplicateAccount(QStringLiteral("A1"), 0, 1), false);
  EXPECT_FALSE(exists("/CustomerData.txt"));
}

TEST_F(CustomerRecordsTest, ADeleteCompactsAllThreeFiles) {
  const std::vector<CustomerRecord> people = {Person("A1", "Ann", "One"), Person("A2", "Bob", "Two"),
                                              Person("A3", "Cy", "Three"), Person("A4", "Di", "Four")};
  writeFile("/CustomerData.txt", Customers(people));
  writeFile("/ContractInfo.txt", Contracts(4));
  writeFile("/CycleInfo.txt", Cycles(4));
  for (const char* f : {"/Backup/CustomerData.txt", "/Backup/ContractInfo.txt", "/Backup/CycleInfo.txt"})
    writeFile(f, "copy");

  // Removes customer 2 of 4 from the customer, contract and cycle files alike.
  ASSERT_EQ(CustomerFiles::DeleteCustomer(2, 4), BasicDiskRoutines::ChangeOutcome::Done);
  EXPECT_EQ(readFile("/CustomerData.txt"), Customers({people[0], people[2], people[3]}));
  const QByteArray contracts = Contracts(4), cycles = Cycles(4);
  // Contract record 2 covers bytes 386 to 771, so the file keeps record 1 and everything from 772
  // on.
  EXPECT_EQ(readFile("/ContractInfo.txt"), contracts.left(386) + contracts.mid(772));
  EXPECT_EQ(readFile("/CycleInfo.txt"), cycles.left(69) + cycles.mid(138));
  // After the delete, only the customer file's backup is still there. The contract and cycle
  // backups are gone.
  EXPECT_TRUE(exists("/Backup/CustomerData.txt"));
  EXPECT_FALSE(exists("/Backup/ContractInfo.txt"));
  EXPECT_FALSE(exists("/Backup/CycleInfo.txt"));
  // No temporary .new file is left behind.
  for (const char* f : {"/CustomerData.new", "/ContractInfo.new", "/CycleInfo.new"}) EXPECT_FALSE(exists(f)) << f;
}

TEST_F(CustomerRecordsTest, AShortParallelFileKeepsItsPlaceAfterADelete) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One"), Person("A2", "Bob", "Two"),
                                            Person("A3", "Cy", "Three")}));
  writeFile("/ContractInfo.txt", Contracts(3));
  writeFile("/CycleInfo.txt", Cycles(1));
  ASSERT_EQ(CustomerFiles::DeleteCustomer(1, 3), BasicDiskRoutines::ChangeOutcome::Done);
  // Record 1 of the one-record cycle file is removed. The cycle file is still filled to the two
  // customers left, as empty encoded records, so the files stay aligned.
  EXPECT_EQ(readFile("/CycleInfo.txt"), CycleLayout().encode(CycleRecord{}).repeated(2));
  EXPECT_EQ(readFile("/ContractInfo.txt").size(), 2 * 386);
}

TEST_F(CustomerRecordsTest, ADeleteThatCannotFinishLeavesAllThreeFilesAsTheyWere) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One"), Person("A2", "Bob", "Two")}));
  writeFile("/ContractInfo.txt", Contracts(2));
  writeFile("/CycleInfo.txt", Cycles(2));
  writeFile("/Backup/ContractInfo.txt", Contracts(2));
  // The contract file's new file, written last, cannot be made.
  ASSERT_TRUE(QDir().mkpath(path("/ContractInfo.new")));
  // The failed step leaves every file untouched and reports Unchanged.
  EXPECT_EQ(CustomerFiles::DeleteCustomer(1, 2), BasicDiskRoutines::ChangeOutcome::Unchanged);
  EXPECT_EQ(readFile("/CustomerData.txt"),
            Customers({Person("A1", "Ann", "One"), Person("A2", "Bob", "Two")}));
  EXPECT_EQ(readFile("/ContractInfo.txt"), Contracts(2));
  EXPECT_EQ(readFile("/CycleInfo.txt"), Cycles(2));
  // The existing contract backup survives the failed delete, and the other .new files are cleaned
  // away.
  EXPECT_TRUE(exists("/Backup/ContractInfo.txt"));
  EXPECT_FALSE(exists("/CustomerData.new"));
  EXPECT_FALSE(exists("/CycleInfo.new"));
}

TEST_F(CustomerRecordsTest, RebuildingWithoutACustomerFileSaysSoAndWritesNothing) {
  // One Ok answers each rebuild's note. Both rebuilds return false and write no file.
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Ok);
  EXPECT_FALSE(CustomerFiles::BuildContractInfo(3, ContractRecord{}));
  EXPECT_FALSE(CustomerFiles::BuildCycleInfo(3, CycleRecord{}));
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("Your Customer Information File is missing\nThe Contract File can not be rebuilt"));
  EXPECT_EQ(messages.prompts[1].text,
            QStringLiteral("Your Customer Information File is missing\nThe Cycle File can not be rebuilt"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("No Customer File Found"));
  EXPECT_FALSE(exists("/ContractInfo.txt"));
  EXPECT_FALSE(exists("/CycleInfo.txt"));
}

TEST_F(CustomerRecordsTest, ContractAndCycleRecordsAreWrittenAtTheCustomersNumber) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One"), Person("A2", "Bob", "Two"),
                                            Person("A3", "Cy", "Three")}));
  ContractRecord c;
  c.F1 = QStringLiteral("third");
  // A contract file shorter than the customer file is filled up to the record.
  ASSERT_TRUE(CustomerFiles::PutContractRecord(3, c));
  EXPECT_EQ(readFile("/ContractInfo.txt").size(), 3 * 386);
  EXPECT_EQ(CustomerFiles::GetContractRecord(3).value().F1, QStringLiteral("third"));
  EXPECT_EQ(CustomerFiles::GetContractRecord(1).value().F1, QString());
  // A read past the end returns an empty record, not nothing, and creates no cycle file.
  EXPECT_EQ(CustomerFiles::GetCycleRecord(9).value().F1, QString());  // beyond the end: an empty record
  EXPECT_FALSE(exists("/CycleInfo.txt"));
}

}  // namespace
