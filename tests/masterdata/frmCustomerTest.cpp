/*
 * Google Test cases drive the customer window `frmCustomer` through the `CustomerWindowTest`
 * fixture. Each test writes the customer, contract and cycle files, opens the window, then calls
 * its handlers or sends real keys. It then checks the prompts recorded in `messages`, the widgets'
 * state and the exact bytes on disk. The three files are parallel, with one fixed-length record
 * per customer: 328 bytes in the customer file, 386 in the contract file and 69 in the cycle file,
 * so record n starts at (n-1) times that length in each. Answers to prompts are queued with
 * `messages.expect` before the call that shows them. `FileFaults` makes a counted file step fail,
 * so the save, delete and rebuild tests can walk each step and compare the files afterwards.
 */
#include "tests/masterdata/CustomerWindowFixture.h"

#include "core/files/FileFaults.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace CustomerWindowTesting;
using namespace CustomerTestData;
namespace M = OmbrelDeliveryMasterModule;

namespace {

// With no customer file the window opens in its first-run state, showing one note. The first save
// then creates all three files at once, each holding exactly one record.
TEST_F(CustomerWindowTest, FirstRunSaysTheFileIsEmptyAndTheFirstSaveCreatesIt) {
  frmCustomer& w = openEmpty();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Customer Selection"));
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, kEmptyText);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Create Customers"));
  // After the note only the city and state keep the business's prefill.
  EXPECT_EQ(w.cboCity->currentText(), QStringLiteral("Peoria"));
  EXPECT_EQ(w.cboStates->currentText(), QStringLiteral("IL"));
  // The zip box (5) and telephone box (6) start blank in the first-run state, unlike the city and
  // state boxes.
  EXPECT_EQ(w.txtCustomer[5]->text(), QString());
  EXPECT_EQ(w.txtCustomer[6]->text(), QString());
  // With zero records the delete menu, the first navigation button and `Command1[0]` are disabled;
  // the first save below enables the delete menu and that navigation button.
  EXPECT_FALSE(w.mnuDelete->isEnabled());
  EXPECT_FALSE(w.cmdNav[0]->isEnabled());
  EXPECT_FALSE(w.Command1[0]->isEnabled());
  EXPECT_EQ(w.lbLType->text(), QStringLiteral("Individual"));
  EXPECT_EQ(w.RecCount(), 0);

  typeIndividual("A1", "Ann", "Lee");
  w.SaveCustomer();
  EXPECT_TRUE(w.SaveOK());
  // One record per file after the first save: 328, 386 and 69 bytes, the record lengths used
  // throughout these tests.
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 328);
  EXPECT_EQ(readFile("/ContractInfo.txt").size(), 386);
  EXPECT_EQ(readFile("/CycleInfo.txt").size(), 69);
  EXPECT_EQ(w.RecCount(), 1);
  EXPECT_EQ(record(1).City, QStringLiteral("Peoria"));
  EXPECT_TRUE(w.mnuDelete->isEnabled());
  EXPECT_TRUE(w.cmdNav[0]->isEnabled());
  EXPECT_EQ(w.cboCity->count(), 1);  // the city joined the list
}

// `cmdNew_Click` saves the shown customer and starts a new one. The new record is appended with a
// default contract record and a default cycle record written at the same record number.
TEST_F(CustomerWindowTest, AddNewWritesTheNextRecordWithDefaultContractAndCycle) {
  frmCustomer& w = openEmpty();
  typeIndividual("A1", "Ann", "Lee");
  w.SaveCustomer();
  // The new entry shows the `cmdCustomer[13]` button, which the cancel test clicks to drop the
  // entry. It also disables the add, delete and aux menus until the entry is saved or cancelled.
  w.cmdNew_Click();
  EXPECT_TRUE(w.cmdCustomer[13]->isVisibleTo(&w));
  EXPECT_FALSE(w.mnuAdd->isEnabled());
  EXPECT_FALSE(w.mnuDelete->isEnabled());
  EXPECT_FALSE(w.mnuAux->isEnabled());
  EXPECT_EQ(w.RecCount(), 1);  // the new customer counts once written
  // The pointer sits one past the count (1 + 1 = 2), the record number the save will write.
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_EQ(w.cboCity->currentText(), QStringLiteral("Peoria"));
  // The new entry is prefilled with the zip as well as the city and state.
  EXPECT_EQ(w.txtCustomer[5]->text(), QStringLiteral("61602"));
  EXPECT_EQ(w.cboStates->currentText(), QStringLiteral("IL"));
  EXPECT_EQ(w.txtCustomer[6]->text(), QString());
  EXPECT_EQ(w.CurrentCustomer, QStringLiteral("'"));

  typeIndividual("A2", "Bob", "Ray");
  w.txtCustomer[9]->setText(QStringLiteral("Q"));
  w.SaveCustomer();
  // 656 = 2 * 328, so the second record follows the first with nothing between.
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 656);
  EXPECT_EQ(w.RecCount(), 2);
  EXPECT_FALSE(w.cmdCustomer[13]->isVisibleTo(&w));
  const CustomerRecord second = record(2);
  EXPECT_EQ(second.NewFlag, 1);
  EXPECT_EQ(second.MiddleInitial, QString());
  EXPECT_EQ(second.AcctType, QStringLiteral("Individual"));
  // `mid(386, 386)` takes the second contract record, since record n starts at (n-1) * 386 = 386
  // for n = 2.
  const QByteArray contract = readFile("/ContractInfo.txt").mid(386, 386);
  // The default contract is checked field by field as fixed-width slices: 35 bytes at 0, 15 at 35,
  // 8 zero bytes at 50, 9 at 58, then bytes at 107 and 125 compared exactly as given.
  EXPECT_EQ(contract.left(35), QByteArray("None Selected").leftJustified(35, ' '));
  EXPECT_EQ(contract.mid(35, 15), QByteArray("None").leftJustified(15, ' '));
  EXPECT_EQ(contract.mid(50, 8), QByteArray(8, '\0'));
  EXPECT_EQ(contract.mid(58, 9), QByteArray("Monday   "));
  EXPECT_EQ(contract.mid(107, 16), QByteArray::fromHex("0000000040A4E640 0000000040A4E640"));
  EXPECT_EQ(contract.mid(125, 2), QByteArray::fromHex("FFFF"));
  // `mid(69)` skips the first 69-byte cycle record, and the last four bytes of the second are
  // compared as given.
  EXPECT_EQ(readFile("/CycleInfo.txt").mid(69).right(4), QByteArray::fromHex("0000FFFF"));
}

// With box 10 emptied, the save that `cmdNew_Click` makes first is refused. The new entry is
// therefore never begun: no cancel button, and count and pointer both stay at 1.
TEST_F(CustomerWindowTest, AnAddNewRefusedByTheSaveStartsNoCustomer) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One")}));
  frmCustomer& w = open();
  w.txtCustomer[10]->clear();
  messages.expect(MsgAnswer::Ok);
  w.cmdNew_Click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Enter Account Data or\n Click Cancel AddNew if Visible"));
  EXPECT_FALSE(w.cmdCustomer[13]->isVisibleTo(&w));
  EXPECT_EQ(w.RecCount(), 1);
  EXPECT_EQ(w.RecPointer(), 1);
}

// Cancelling a typed fifth customer returns the window to record 4, and all three files compare
// byte for byte with the copies taken before the window opened.
TEST_F(CustomerWindowTest, CancelAddNewLeavesTheFilesAsTheyWere) {
  writeFour();
  const QByteArray customers = readFile("/CustomerData.txt"), contracts = readFile("/ContractInfo.txt"),
                   cycles = readFile("/CycleInfo.txt");
  frmCustomer& w = open();
  w.mnuAdd_Click();
  typeIndividual("A5", "Eve", "Five");
  w.cmdCustomer_Click(13);
  EXPECT_FALSE(w.cmdCustomer[13]->isVisibleTo(&w));
  EXPECT_EQ(w.RecCount(), 4);
  EXPECT_EQ(w.RecPointer(), 4);
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A4"));
  EXPECT_EQ(readFile("/CustomerData.txt"), customers);
  EXPECT_EQ(readFile("/ContractInfo.txt"), contracts);
  EXPECT_EQ(readFile("/CycleInfo.txt"), cycles);
}

// The save's checks for a business and then an individual. An Ok is queued before each save that
// prompts, because each refusal shows one message.
TEST_F(CustomerWindowTest, TheSaveChecksTheEntries) {
  writeFile("/CustomerData.txt", Customers({Company("B1", "Acme Ltd")}));
  frmCustomer& w = open();
  ASSERT_EQ(w.lbLType->text(), QStringLiteral("Business"));
  // An empty name and a name of three blanks are both refused with the same message, so blanks
  // alone count as no name.
  for (const char* name : {"", "   "}) {
    w.txtCustomer[1]->setText(QLatin1String(name));
    messages.expect(MsgAnswer::Ok);
    w.SaveCustomer();
    EXPECT_FALSE(w.SaveOK());
    EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The Account Name Cannot be Blank"));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("OmbrelDeliveryScheduler"));
  }
  // `cmdAcctType_Click` switches the entry from business to individual. An empty account with a
  // blank third name is refused with the account-data message.
  w.cmdAcctType_Click();
  typeIndividual("", "Ann", "  ");
  messages.expect(MsgAnswer::Ok);
  w.SaveCustomer();
  EXPECT_FALSE(w.SaveOK());
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Enter Account Data or\n Click Cancel AddNew if Visible"));

  // With the account box blank but a telephone given, the save succeeds after one Ok. The
  // telephone is copied into the account box and into the stored `AcctNo`.
  typeIndividual("  ", "Ann", "Lee", QStringLiteral("555-123-4567"));
  messages.expect(MsgAnswer::Ok);
  w.SaveCustomer();
  EXPECT_TRUE(w.SaveOK());
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Telephone Number will be used as Acct No."));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Account not Entered"));
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("555-123-4567"));
  EXPECT_EQ(record(1).AcctNo, QStringLiteral("555-123-4567"));
  EXPECT_EQ(record(1).AcctType, QStringLiteral("Individual"));
  // The file as saved here is kept to prove that the refused saves that follow write nothing.
  const QByteArray saved = readFile("/CustomerData.txt");

  // Neither account nor telephone: No stays in the window, Yes leaves it unloaded.
  typeIndividual("", "Ann", "Lee", QStringLiteral(" "));
  // Two answers are queued: Ok for the "No number" note, then No to the exit question, which keeps
  // the window loaded.
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::No);
  w.SaveCustomer();
  EXPECT_FALSE(w.SaveOK());
  EXPECT_EQ(messages.prompts[messages.prompts.size() - 2].title, QStringLiteral("No number"));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Would you like to exit\nwithout creating a Customer?"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("No Customer"));
  EXPECT_TRUE(Forms::IsLoaded<frmCustomer>());
  // Yes to the same question unloads the window and shows `frmStartup`, and the customer file
  // keeps the bytes saved earlier.
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Yes);
  w.SaveCustomer();
  EXPECT_FALSE(Forms::IsLoaded<frmCustomer>());
  EXPECT_EQ(shownWindow(), QStringLiteral("frmStartup"));
  EXPECT_EQ(readFile("/CustomerData.txt"), saved);
}

// 33000 is above 32767, the largest 16-bit signed value. The count, the next pointer (33001) and
// the offset of the new record (33000 * 328) must all come out exact past it.
TEST_F(CustomerWindowTest, TheCountIsTheWholeRecordsOfTheFile) {
  std::vector<CustomerRecord> many(33000, Person("X", "Many", "Customers"));
  writeFile("/CustomerData.txt", Customers(many));
  frmCustomer& w = open();
  EXPECT_EQ(w.RecCount(), 33000);
  w.mnuAdd_Click();
  EXPECT_EQ(w.RecPointer(), 33001);
  typeIndividual("N1", "New", "One");
  w.SaveCustomer();
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 33001 * 328);
  EXPECT_EQ(record(33001).AcctNo, QStringLiteral("N1"));
}

// The 164 trailing bytes are half a 328-byte record, so the count rounds down to 1. The next save
// writes record 2 at offset 328, leaving exactly 656 bytes, and the program log names the customer
// file.
TEST_F(CustomerWindowTest, ATornTailIsNoRecordAndTheNextNewCustomerTakesItsPlace) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One")}) + QByteArray(164, 'z'));
  frmCustomer& w = open();
  EXPECT_EQ(w.RecCount(), 1);
  w.mnuAdd_Click();
  typeIndividual("A2", "Bob", "Two");
  w.SaveCustomer();
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 656);
  EXPECT_EQ(record(2).AcctNo, QStringLiteral("A2"));
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("CustomerData.txt"));
}

TEST_F(CustomerWindowTest, LeavingTheAccountBoxAsksAboutADuplicate) {
  writeFile("/CustomerData.txt", Customers({Person("A100", "Ann", "One"), Person("B2", "Bob", "Two")}));
  frmCustomer& w = open();
  // The number already in the shown record raises no duplicate prompt.
  w.txtCustomer[0]->setText(QStringLiteral("A100"));  // its own number
  w.txtCustomer_LostFocus(0);
  EXPECT_TRUE(messages.prompts.empty());

  // The same number in lower case raises no prompt either while the window still shows that
  // record.
  w.txtCustomer[0]->setText(QStringLiteral("a100"));
  w.txtCustomer_LostFocus(0);
  EXPECT_TRUE(messages.prompts.empty());

  // Another customer's number, typed with a leading blank.
  w.txtCustomer[0]->setText(QStringLiteral("A100"));
  // After Add the entry is a new customer, so " A100" matches the existing record once its leading
  // blank is ignored.
  w.mnuAdd_Click();
  w.txtCustomer[0]->setText(QStringLiteral(" A100"));
  // No leaves the typed text in the box; Yes, below, clears it so another number can be entered.
  messages.expect(MsgAnswer::No);
  w.txtCustomer_LostFocus(0);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("The Account Number is a duplicate\nClick Yes to Replace it\nEnter a different Number"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Duplicate Account Number"));
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral(" A100"));
  messages.expect(MsgAnswer::Yes);
  w.txtCustomer_LostFocus(0);
  EXPECT_EQ(w.txtCustomer[0]->text(), QString());
  w.txtCustomer_LostFocus(0);  // an empty box is no duplicate
  // Only the two duplicate questions were shown in the whole test.
  EXPECT_EQ(messages.prompts.size(), 2u);
}

TEST_F(CustomerWindowTest, OnlyAFocusMoveToAnotherControlLeavesTheAccountBox) {
  writeFile("/CustomerData.txt", Customers({Person("A100", "Ann", "One"), Person("B2", "Bob", "Two")}));
  frmCustomer& w = open();
  w.activateWindow();
  // Real focus events need an active window, so the test waits for activation before moving focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Record 2 is shown, so "A100" typed into its account box belongs to another customer.
  w.ShowCustomer(2);
  w.txtCustomer[0]->setFocus(Qt::TabFocusReason);
  w.txtCustomer[0]->setText(QStringLiteral("A100"));
  // The program moving the focus, or another window taking it, is no leaving.
  w.cmdCustomer[1]->setFocus(Qt::OtherFocusReason);
  w.txtCustomer[0]->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.prompts.empty());
  messages.expect(MsgAnswer::No);
  // A Tab press is a focus move made by the user, so it triggers the duplicate check. After No the
  // focus has gone on to the next control.
  QTest::keyClick(w.txtCustomer[0], Qt::Key_Tab);
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Duplicate Account Number"));
  EXPECT_FALSE(w.txtCustomer[0]->hasFocus());
}

// With no customer file the duplicate check finds nothing and creates no file; the one prompt is
// the first-run note.
TEST_F(CustomerWindowTest, LeavingTheAccountBoxWithNoFileMakesNone) {
  frmCustomer& w = openEmpty();
  w.txtCustomer[0]->setText(QStringLiteral("A1"));
  w.txtCustomer_LostFocus(0);
  EXPECT_FALSE(exists("/CustomerData.txt"));
  EXPECT_EQ(messages.prompts.size(), 1u);
}

// " A " counts as one character, so leaving the name box warns. The beep counter shows a sound
// only while the module-wide `AlarmsOn` flag is set.
TEST_F(CustomerWindowTest, AShortBusinessNameWarnsAndBeepsWhenAlarmsAreOn) {
  writeFile("/CustomerData.txt", Customers({Company("B1", "Acme Ltd")}));
  frmCustomer& w = open();
  for (bool alarms : {true, false}) {
    M::AlarmsOn = alarms;
    const int beeps = messages.beeps;
    w.txtCustomer[1]->setText(QStringLiteral(" A "));
    messages.expect(MsgAnswer::Ok);
    w.txtCustomer_LostFocus(1);
    // The counter is read before each pass, so its difference is 1 with alarms on and 0 with them
    // off.
    EXPECT_EQ(messages.beeps - beeps, alarms ? 1 : 0);
    EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The Name Field Must be at least 2 Characters\nThis is "
                                                           "okay if Cancelling a New Entry\nClick Cancel AddNew Again"));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("No Name Entered"));
  }
  // "Al" has two characters and passes, so no prompt is added to the two from the loop.
  w.txtCustomer[1]->setText(QStringLiteral("Al"));
  w.txtCustomer_LostFocus(1);
  EXPECT_EQ(messages.prompts.size(), 2u);
}

// Deleting record 2 of 4 removes the same record number from all three files and moves the window
// to record 1.
TEST_F(CustomerWindowTest, DeletingRecordTwoOfFourRenumbersAllThreeFiles) {
  writeFour();
  frmCustomer& w = open();
  w.ShowCustomer(2);
  messages.expect(MsgAnswer::Yes);
  w.mnuDelete_Click();
  // One Yes answers the single question, and no second prompt follows a delete that succeeds.
  ASSERT_EQ(messages.prompts.size(), 1u);  // asked once
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delete this Customer"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("OmbrelDeliveryScheduler"));
  EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(readFile("/CustomerData.txt"), Customers({Person("A1", "Ann", "One"), Person("A3", "Cy", "Three"),
                                                      Person("A4", "Di", "Four")}));
  // `left(386) + mid(772)` drops bytes 386 to 771, the second contract record; the cycle file
  // likewise drops bytes 69 to 137.
  EXPECT_EQ(readFile("/ContractInfo.txt"), Contracts(4).left(386) + Contracts(4).mid(772));
  EXPECT_EQ(readFile("/CycleInfo.txt"), Cycles(4).left(69) + Cycles(4).mid(138));
  EXPECT_EQ(w.RecCount(), 3);
  EXPECT_EQ(w.RecPointer(), 1);
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A1"));
  // The account list is rebuilt with the three remaining customers.
  EXPECT_EQ(w.cboAccounts->count(), 3);
}

TEST_F(CustomerWindowTest, DeletingTheOnlyCustomerLeavesTheEmptyFileState) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One")}));
  frmCustomer& w = open();
  // Yes answers the delete question and Ok the first-run note, which appears again once no
  // customer is left.
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  w.mnuDelete_Click();
  EXPECT_EQ(messages.prompts.back().text, kEmptyText);
  // The customer file stays on disk at zero bytes, so the next save writes one 328-byte record at
  // its start.
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 0);
  EXPECT_TRUE(exists("/CustomerData.txt"));
  EXPECT_EQ(w.RecCount(), 0);
  EXPECT_FALSE(w.mnuDelete->isEnabled());
  EXPECT_EQ(w.cboAccounts->count(), 0);
  // The next save is the first customer again.
  typeIndividual("A9", "Zed", "Nine");
  w.SaveCustomer();
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 328);
}

TEST_F(CustomerWindowTest, NoOrAFailedDeleteLeavesEveryFileAsItWas) {
  writeFour();
  const QByteArray customers = readFile("/CustomerData.txt");
  frmCustomer& w = open();
  w.ShowCustomer(3);
  // No to the question leaves the file and the count of four untouched.
  messages.expect(MsgAnswer::No);
  w.mnuDelete_Click();
  EXPECT_EQ(readFile("/CustomerData.txt"), customers);
  EXPECT_EQ(w.RecCount(), 4);

  // A folder occupying the name `CycleInfo.new`, which the delete uses for a new file, makes the
  // delete fail. The operator is told the files are unchanged, and they compare equal to the
  // four-record originals.
  ASSERT_TRUE(QDir().mkpath(path("/CycleInfo.new")));
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  w.mnuDelete_Click();
  EXPECT_EQ(messages.prompts.back().text,
            QStringLiteral("This Customer could not be deleted\nYour Customer Files are unchanged"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Customer"));
  EXPECT_EQ(readFile("/CustomerData.txt"), customers);
  EXPECT_EQ(readFile("/ContractInfo.txt"), Contracts(4));
  EXPECT_EQ(readFile("/CycleInfo.txt"), Cycles(4));
  EXPECT_EQ(w.RecCount(), 4);
  EXPECT_EQ(w.RecPointer(), 3);
}

// Return answers the question with its default button, No: the customer stays.
TEST_F(CustomerWindowTest, ReturnOnTheDeleteQuestionKeepsTheCustomer) {
  writeFour();
  const QByteArray customers = readFile("/CustomerData.txt");
  frmCustomer& w = open();
  w.ShowCustomer(3);
  messages.expectReturn();
  w.mnuDelete_Click();
  // Only the question is shown, and all three files keep their four records.
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delete this Customer"));
  EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(readFile("/CustomerData.txt"), customers);
  EXPECT_EQ(readFile("/ContractInfo.txt"), Contracts(4));
  EXPECT_EQ(readFile("/CycleInfo.txt"), Cycles(4));
  EXPECT_EQ(w.RecCount(), 4);
}

// With the contract file missing at open, it is rebuilt with one default record per customer,
// while the cycle file is left as written.
TEST_F(CustomerWindowTest, AMissingContractFileIsRebuiltOrRestored) {
  std::vector<CustomerRecord> five(5, Person("A", "Ann", "Lee"));
  writeFile("/CustomerData.txt", Customers(five));
  writeFile("/CycleInfo.txt", Cycles(5));
  open();
  const QByteArray built = readFile("/ContractInfo.txt");
  // 1930 = 5 * 386: one contract record for each of the five customers.
  ASSERT_EQ(built.size(), 1930);
  // Each of records 2 to 5 equals the first, so the rebuild writes the same default record five
  // times.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(built.mid(i * 386, 386), built.left(386)) << i;
  EXPECT_EQ(readFile("/CycleInfo.txt"), Cycles(5));

  // After hiding the window, the file is removed again with a copy placed in the Backup folder.
  // The next open restores that copy instead of rebuilding.
  Forms::HideForm(window());
  QFile::remove(path("/ContractInfo.txt"));
  writeFile("/Backup/ContractInfo.txt", Contracts(5));
  open();
  EXPECT_EQ(readFile("/ContractInfo.txt"), Contracts(5));
}

TEST_F(CustomerWindowTest, SelectHandsOverTheBoxesAsShown) {
  CustomerHandover got;
  // The delivery-entry target is replaced by a lambda that records the handover and returns the
  // main menu window, so nothing real opens.
  CustomerTargets::SetDeliveryEntry([&](const CustomerHandover& h) -> Form& {
    got = h;
    return MainMenu::Window();
  });
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "Lee")}));
  frmCustomer& w = open(2);
  w.cboTitle->setEditText(QStringLiteral("Ms"));
  w.txtCustomer[2]->setText(QStringLiteral("1 Main St"));
  // The state is given a trailing blank and the zip a leading blank, to show which fields the
  // handover trims.
  w.cboStates->setEditText(QStringLiteral("IL "));
  w.txtCustomer[5]->setText(QStringLiteral(" 62701"));
  w.cmdCustomer_Click(1);
  // The customer name joins title, first, middle and last parts with blanks; the empty middle part
  // leaves two blanks before the last name.
  EXPECT_EQ(got.Customer, QStringLiteral("Ms Ann  Lee"));
  EXPECT_EQ(got.AcctNo, QStringLiteral("A1"));
  EXPECT_EQ(got.Street, QStringLiteral("1 Main St"));
  EXPECT_EQ(got.Address3, QStringLiteral("Springfield"));
  // State comes through trimmed, "IL " to "IL", but `Address4` keeps the leading blank of "
  // 62701".
  EXPECT_EQ(got.State, QStringLiteral("IL"));
  EXPECT_EQ(got.Address4, QStringLiteral(" 62701"));
  EXPECT_EQ(got.Tel, QStringLiteral("217-555-0100"));

  // The international address setting swaps the US address frame for the international one when
  // the window opens again.
  LiveSettings().cmdAddress = QStringLiteral("International Style Address");
  open(2);
  EXPECT_FALSE(w.fraUSAddress->isVisibleTo(&w));
  EXPECT_TRUE(w.fraIntAddress->isVisibleTo(&w));
  w.txtAdd3->setText(QStringLiteral("Flat 4"));
  w.txtAdd4->setText(QStringLiteral("Leeds LS1"));
  w.cmdCustomer_Click(1);
  // In international style `Address3` and `Address4` come from `txtAdd3` and `txtAdd4`, and State
  // is empty. The saved record stores `txtAdd3`'s text as City and an empty State.
  EXPECT_EQ(got.Address3, QStringLiteral("Flat 4"));
  EXPECT_EQ(got.Address4, QStringLiteral("Leeds LS1"));
  EXPECT_EQ(got.State, QString());
  EXPECT_EQ(record(1).City, QStringLiteral("Flat 4"));
  EXPECT_EQ(record(1).State, QString());
}

TEST_F(CustomerWindowTest, MenuAndSelectLeaveTheWindowTheMenuChoiceAsks) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "Lee")}));
  struct Case {
    int choice;
    int button;
    const char* shown;
  } cases[] = {{2, 1, "frmStartup"}, {5, 1, "frmDelivery"}, {5, 0, "frmStartup"}, {0, 0, "frmStartup"},
               {7, 1, "frmStartup"}};
  for (const Case& c : cases) {
    // The handover counter is read before each case, so the difference is 1 after Select and 0
    // after Menu.
    const int taken = Forms::Get<TakingWindow>().taken;
    frmCustomer& w = open(c.choice);
    w.cmdCustomer_Click(c.button);
    EXPECT_EQ(shownWindow(), QLatin1String(c.shown)) << c.choice << " " << c.button;
    EXPECT_FALSE(w.isVisible());
    // Select hands the customer to delivery entry, shown or not; Menu hands nothing.
    EXPECT_EQ(Forms::Get<TakingWindow>().taken - taken, c.button) << c.choice;
    EXPECT_EQ(Forms::Get<TakingWindow>().customer.Customer, QStringLiteral(" Ann  Lee"));
    // The window left active is hidden so the next case opens from a fresh start.
    Forms::HideForm(*Forms::ActiveForm());
  }
}

// Select on a pending new customer first saves it as record 2 (656 bytes), then hands that
// customer over and, with choice 5, shows delivery entry.
TEST_F(CustomerWindowTest, SelectSavesAndHandsOverAPendingNewCustomer) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "Lee")}));
  frmCustomer& w = open(5);
  w.mnuAdd_Click();
  typeIndividual("N2", "New", "Two");
  w.cmdCustomer_Click(1);
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 656);
  EXPECT_EQ(record(2).AcctNo, QStringLiteral("N2"));
  EXPECT_EQ(Forms::Get<TakingWindow>().customer.AcctNo, QStringLiteral("N2"));
  EXPECT_EQ(shownWindow(), QStringLiteral("frmDelivery"));
}

// The street edited on record 1 before Add ends up stored there. Menu drops the typed new
// customer, so the file keeps a single 328-byte record.
TEST_F(CustomerWindowTest, MenuCancelsAPendingNewCustomerAndSavesThePreviousOne) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "Lee")}));
  frmCustomer& w = open(5);
  w.txtCustomer[2]->setText(QStringLiteral("2 Elm St"));
  w.mnuAdd_Click();
  typeIndividual("N2", "New", "Two");
  w.cmdCustomer_Click(0);
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 328);
  EXPECT_EQ(record(1).Address1, QStringLiteral("2 Elm St"));
  EXPECT_EQ(shownWindow(), QStringLiteral("frmStartup"));
}

TEST_F(CustomerWindowTest, MenuOnAnUntouchedFirstCustomerLeavesWithoutAFile) {
  frmCustomer& w = openEmpty();
  // An untouched first-run entry leaves through Menu with only the first-run note and writes no
  // file.
  w.cmdCustomer_Click(0);
  EXPECT_EQ(messages.prompts.size(), 1u);
  EXPECT_FALSE(exists("/CustomerData.txt"));
  EXPECT_EQ(shownWindow(), QStringLiteral("frmStartup"));

  // Once touched, Menu checks and saves as ever.
  openEmpty();
  // Real key clicks mark the entry as edited. The save check then refuses the incomplete entry,
  // and the window stays open.
  QTest::keyClicks(w.txtCustomer[8], QStringLiteral("Ann"));
  messages.expect(MsgAnswer::Ok);
  w.cmdCustomer_Click(0);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Enter Account Data or\n Click Cancel AddNew if Visible"));
  EXPECT_TRUE(w.isVisible());
}

// The picture hands the business name and the telephone box's current text, here empty, to the
// dialer. Nothing is saved, and the window then shows the stored record again.
TEST_F(CustomerWindowTest, ThePictureCallsTheCustomerWithoutSaving) {
  writeFile("/CustomerData.txt", Customers({Company("B1", "Acme Ltd")}));
  const QByteArray before = readFile("/CustomerData.txt");
  frmCustomer& w = open();
  w.txtCustomer[6]->clear();
  w.txtCustomer[2]->setText(QStringLiteral("typed, not saved"));
  w.Image1[1]->onClick();
  ASSERT_EQ(dialed.size(), 1u);
  EXPECT_EQ(dialed[0].first, QStringLiteral("Acme Ltd"));
  EXPECT_EQ(dialed[0].second, QString());
  EXPECT_EQ(readFile("/CustomerData.txt"), before);
  // Back from the dialer the window shows the customer as stored.
  EXPECT_EQ(w.txtCustomer[2]->text(), QString());
  EXPECT_EQ(w.txtCustomer[6]->text(), QStringLiteral("217-555-0100"));
  // The picture button takes no keyboard focus.
  EXPECT_EQ(w.Image1[1]->focusPolicy(), Qt::NoFocus);
}

TEST_F(CustomerWindowTest, KeyFiltersRefusePunctuationInTheAccountAndTelephoneAndQuotesInNames) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "Lee")}));
  frmCustomer& w = open();
  // Boxes 0 and 6 refuse each of the seven characters. The caret is put at the end so an accepted
  // key would append, and every refusal leaves "AB" and names the character in the prompt.
  for (int box : {0, 6}) {
    for (QChar c : QStringLiteral(",&.\\*/?")) {
      w.txtCustomer[box]->setText(QStringLiteral("AB"));
      w.txtCustomer[box]->end(false);
      messages.expect(MsgAnswer::Ok);
      QTest::keyClick(w.txtCustomer[box], c.toLatin1());
      EXPECT_EQ(w.txtCustomer[box]->text(), QStringLiteral("AB")) << box << " " << c.toLatin1();
      EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This character, (%1) is invalid for this field").arg(c));
    }
  }
  w.txtCustomer[10]->setText(QStringLiteral("Lee"));
  w.txtCustomer[10]->end(false);
  messages.expect(MsgAnswer::Ok);
  // Box 10 refuses a double quote typed at the end of its text.
  QTest::keyClick(w.txtCustomer[10], '"');
  EXPECT_EQ(w.txtCustomer[10]->text(), QStringLiteral("Lee"));
  messages.expect(MsgAnswer::Ok);
  w.cboCity->setEditText(QString());
  // A paste through the city box's key filter drops only the quote: "Sp\"rin" becomes "Sprin",
  // with one message naming the quote.
  PasteThroughKeyFilter(w.cboCity->lineEdit(), QStringLiteral("Sp\"rin"));
  EXPECT_EQ(w.cboCity->currentText(), QStringLiteral("Sprin"));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This character, (\") is invalid for this field"));
  // The length limits are 20 for the account, 12 for the telephone and 1 for box 9.
  EXPECT_EQ(w.txtCustomer[0]->maxLength(), 20);
  EXPECT_EQ(w.txtCustomer[6]->maxLength(), 12);
  EXPECT_EQ(w.txtCustomer[9]->maxLength(), 1);
}

// A box holding "309-555-", all selected when focus arrives, loses its selection and gets the
// caret at 8, its end. With a digit after the last dash, the caret is left at 0 where it was.
TEST_F(CustomerWindowTest, ATelephonePrefixPutsTheCaretAtItsEnd) {
  frmCustomer& w = openEmpty();
  w.txtCustomer[6]->setText(QStringLiteral("309-555-"));
  w.txtCustomer[6]->selectAll();
  w.txtCustomer_GotFocus(6);
  EXPECT_FALSE(w.txtCustomer[6]->hasSelectedText());
  EXPECT_EQ(w.txtCustomer[6]->cursorPosition(), 8);
  w.txtCustomer[6]->setText(QStringLiteral("309-555-1"));
  w.txtCustomer[6]->setCursorPosition(0);
  w.txtCustomer_GotFocus(6);
  EXPECT_EQ(w.txtCustomer[6]->cursorPosition(), 0);
}

TEST_F(CustomerWindowTest, TheListsAreSortedIgnoringCaseAndTheCitiesExact) {
  writeFile("/CustomerData.txt",
            Customers({Person("A1", "ann", "zed", "leeds"), Company("B2", "Acme Ltd"), Person("A3", "Bob", "baker",
                                                                                               "Leeds"),
                       Person("A4", "Cy", "Zed", "leeds")}));
  frmCustomer& w = open();
  QStringList accounts;
  QList<int> numbers;
  for (int i = 0; i < w.cboAccounts->count(); ++i) {
    accounts << w.cboAccounts->itemText(i);
    numbers << w.cboAccounts->itemData(i).toInt();
  }
  // Individuals appear as "last, first" and businesses by name, ordered without regard to case.
  // The item data holds each record number, giving 2, 3, 1, 4.
  EXPECT_EQ(accounts, (QStringList{"Acme Ltd", "baker, Bob", "zed, ann", "Zed, Cy"}));
  EXPECT_EQ(numbers, (QList<int>{2, 3, 1, 4}));
  QStringList cities;
  for (int i = 0; i < w.cboCity->count(); ++i) cities << w.cboCity->itemText(i);
  // Cities are kept apart by case, so "Leeds" and "leeds" are two entries, with "Springfield"
  // after them.
  EXPECT_EQ(cities, (QStringList{"Leeds", "leeds", "Springfield"}));
  // The account list is hidden while the window shows a record.
  EXPECT_FALSE(w.cboAccounts->isVisibleTo(&w));

  // Adding a city already in the list changes nothing, while "Aston" is inserted in order at index
  // 0. The current text of the box stays as it was.
  w.AddCityToList(QStringLiteral("Leeds"));
  w.AddCityToList(QStringLiteral("Aston"));
  EXPECT_EQ(w.cboCity->count(), 4);
  EXPECT_EQ(w.cboCity->itemText(0), QStringLiteral("Aston"));
  EXPECT_EQ(w.cboCity->currentText(), QStringLiteral("leeds"));  // the box keeps its text
}

// A folder that refuses the states list leaves it missing; the window offers
// the shipped list all the same.
TEST_F(CustomerWindowTest, AStatesListThatCannotBePlacedIsOfferedAsShipped) {
  // The first counted file operation is the placing of the missing states list; it fails and
  // leaves no file, yet the box still holds 50 entries from AL to WY.
  FileFaults::FailOperation(1);
  frmCustomer& w = window();
  EXPECT_TRUE(FileFaults::Tripped());
  FileFaults::Off();
  EXPECT_FALSE(exists("/StatesList.txt"));
  EXPECT_EQ(w.cboStates->count(), 50);
  EXPECT_EQ(w.cboStates->itemText(0), QStringLiteral("AL"));
  EXPECT_EQ(w.cboStates->itemText(49), QStringLiteral("WY"));
}

TEST_F(CustomerWindowTest, TheStatesListIsPlacedWhenMissingAndReadUpToFifty) {
  frmCustomer& w = window();
  // With the list missing at open, the window writes it out and loads 50 states.
  ASSERT_TRUE(exists("/StatesList.txt"));
  EXPECT_EQ(w.cboStates->count(), 50);
  EXPECT_EQ(w.cboStates->itemText(0), QStringLiteral("AL"));
  EXPECT_EQ(w.cboStates->itemText(49), QStringLiteral("WY"));
  QStringList titles;
  for (int i = 0; i < w.cboTitle->count(); ++i) titles << w.cboTitle->itemText(i);
  EXPECT_EQ(titles, (QStringList{"Mr/Mrs", "Mr.", "Mrs", "Ms", "Miss"}));

  // A list of the business's own is read as it stands, short or long.
  writeFile("/StatesList.txt", "\"ON\"\r\n\"QC\"\r\n");
  w.LoadStatesList();
  EXPECT_EQ(w.cboStates->count(), 2);
  QByteArray many;
  // A 60-line list is cut at 50 entries.
  for (int i = 0; i < 60; ++i) many += QByteArray::number(i % 10) + "X\r\n";
  writeFile("/StatesList.txt", many);
  w.LoadStatesList();
  EXPECT_EQ(w.cboStates->count(), 50);
}

// A save keeps the old records in a list on the disk (made, written, on the
// disk, named: 4 steps), writes and syncs the customer, its contract and its
// cycle record (2 steps each), then removes the list: a failure of any step
// puts back what was written, so the three files stay parallel, and the
// operator is told which file refused.
TEST_F(CustomerWindowTest, ASaveThatFailsHalfWayLeavesAllThreeFilesAsTheyWere) {
  struct Case {
    bool newCustomer;
    int fail;
    const char* message;
  };
  const char* const customer = "This Customer could not be saved";
  const char* const contract = "This Customer could not be saved\nThe Contract File could not be written";
  const char* const cycle = "This Customer could not be saved\nThe Cycle File could not be written";
  std::vector<Case> cases;
  for (const bool newCustomer : {false, true}) {
    // For a new and for a changed customer there are 11 cases each. Failures in steps 1 to 6 and
    // step 11 give the bare message, 7 and 8 add the contract line, and 9 and 10 add the cycle
    // line.
    for (int step = 1; step <= 4; ++step) cases.push_back({newCustomer, step, customer});
    cases.push_back({newCustomer, 5, customer});
    cases.push_back({newCustomer, 6, customer});
    cases.push_back({newCustomer, 7, contract});
    cases.push_back({newCustomer, 8, contract});
    cases.push_back({newCustomer, 9, cycle});
    cases.push_back({newCustomer, 10, cycle});
    cases.push_back({newCustomer, 11, customer});  // the list's removal
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.newCustomer ? "new" : "changed") << ", write " << c.fail);
    // Each case unloads the previous window and writes fresh files, so every failure starts from
    // the same four records.
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    ProcessDeletes();
    writeFour();
    const QByteArray customers = readFile("/CustomerData.txt"), contracts = readFile("/ContractInfo.txt"),
                     cycles = readFile("/CycleInfo.txt");
    frmCustomer& w = open();
    if (c.newCustomer) {
      w.cmdNew_Click();
      typeIndividual("A5", "Eve", "Five");
    } else {
      w.ShowCustomer(2);
      w.txtCustomer[10]->setText(QStringLiteral("Changed"));
    }
    // Earlier prompts are cleared so that exactly one message, the failure, is counted.
    messages.prompts.clear();
    messages.expect(MsgAnswer::Ok);
    FileFaults::FailOperation(c.fail);
    w.SaveCustomer();
    EXPECT_TRUE(FileFaults::Tripped());
    FileFaults::Off();
    ASSERT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Save Customer"));
    EXPECT_EQ(readFile("/CustomerData.txt"), customers);
    EXPECT_EQ(readFile("/ContractInfo.txt"), contracts);
    EXPECT_EQ(readFile("/CycleInfo.txt"), cycles);
    // The window stays on the customer as typed; a new one is still to be written.
    EXPECT_FALSE(w.SaveOK());
    EXPECT_EQ(w.RecCount(), 4);
    // A new customer keeps pointer 5, one past the four records, and a changed one stays at 2.
    EXPECT_EQ(w.RecPointer(), c.newCustomer ? 5 : 2);
    EXPECT_EQ(w.txtCustomer[10]->text(), QLatin1String(c.newCustomer ? "Five" : "Changed"));
    EXPECT_EQ(w.cmdCustomer[13]->isVisibleTo(&w), c.newCustomer);
  }
  // Saved again once the files can be written, the customer and its two records go in together.
  window().SaveCustomer();
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 5 * 328);
  EXPECT_EQ(readFile("/ContractInfo.txt").size(), 5 * 386);
  EXPECT_EQ(readFile("/CycleInfo.txt").size(), 5 * 69);
}

// The delete's files take their places as one step: whichever write or
// rename fails, all three files are as they were, so the message that says
// so is true, and the window still shows the same customer among four.
TEST_F(CustomerWindowTest, ADeleteThatFailsAnywhereLeavesAllThreeFilesAsTheyWere) {
  const QStringList main = {"/CustomerData.txt", "/ContractInfo.txt", "/CycleInfo.txt"};
  std::map<QString, QByteArray> start, intended;
  // Their list (made, written, on the disk, its name on the disk), three new
  // files (each made, written and on the disk), the list turned forward
  // (written, on the disk), and each file's second name and rename; then the
  // second names' removals, the list's removal and the copies of the contract
  // and cycle files, whose failure the delete survives (they stay behind,
  // logged).
  constexpr int kWrites = 4 + 3 * 3 + 2 + 3 * 2;
  // 21 + 3 + 1 = 25.
  constexpr int kKept = kWrites + 3 + 1;  // the last step before the copies
  // k runs from 0 to 28. At 0 the delete runs clean and its files become the expected result. At 1
  // to 21 a failure must restore everything, at 22 to 27 a failure still leaves the delete done,
  // and 28 is past every step.
  for (int k = 0; k <= kKept + 3; ++k) {
    SCOPED_TRACE(testing::Message() << "write " << k);
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    ProcessDeletes();
    writeFour();
    // The Backup copies are given known text so that what the delete does to them can be checked.
    writeFile("/Backup/CustomerData.txt", "customer copy");
    writeFile("/Backup/ContractInfo.txt", "contract copy");
    writeFile("/Backup/CycleInfo.txt", "cycle copy");
    for (const QString& f : main) {
      start[f] = readFile(f);
      QFile::remove(path(f + QStringLiteral(".old")));  // left by a removal that failed before
    }
    QFile::remove(path("/Replacing.lst"));
    frmCustomer& w = open();
    w.ShowCustomer(2);
    messages.prompts.clear();
    messages.expect(MsgAnswer::Yes);
    // Only failures at steps 1 to 21 show the second, failure message, so only they need an Ok
    // queued.
    if (k > 0 && k <= kWrites) messages.expect(MsgAnswer::Ok);
    if (k > 0) FileFaults::FailOperation(k);
    w.mnuDelete_Click();
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    if (k == 0 || k > kWrites) {
      // A fault trips only for k from 22 to 27; at 28 no counted step is left to fail.
      EXPECT_EQ(tripped, k > kWrites && k <= kKept + 2);
      for (const QString& f : main) {
        if (k == 0) intended[f] = readFile(f);
        EXPECT_EQ(readFile(f), intended[f]) << f.toStdString();
      }
      // 3 * 328: three customers remain after deleting one of four.
      EXPECT_EQ(intended["/CustomerData.txt"].size(), 3 * 328);
      // The Backup cycle file is left only when step 26 fails and the Backup contract file only
      // when step 27 fails; otherwise both are gone after the delete.
      EXPECT_EQ(exists("/Backup/CycleInfo.txt"), k == kKept + 1);
      EXPECT_EQ(exists("/Backup/ContractInfo.txt"), k == kKept + 2);
      EXPECT_EQ(w.RecCount(), 3);
      continue;
    }
    EXPECT_TRUE(tripped);
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[1].text,
              QStringLiteral("This Customer could not be deleted\nYour Customer Files are unchanged"));
    for (const QString& f : main) EXPECT_EQ(readFile(f), start[f]) << f.toStdString();
    EXPECT_EQ(readFile("/Backup/CustomerData.txt"), QByteArray("customer copy"));
    for (const char* left : {"/CustomerData.new", "/ContractInfo.new", "/CycleInfo.new", "/CustomerData.txt.old",
                             "/ContractInfo.txt.old", "/CycleInfo.txt.old"})
      EXPECT_FALSE(exists(QLatin1String(left))) << left;
    EXPECT_EQ(w.RecCount(), 4);
    // On failure the window still shows record 2 among four, account "A2".
    EXPECT_EQ(w.RecPointer(), 2);
    EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A2"));
  }
}

// A contract or cycle file found missing when the window opens is rebuilt
// through a new file that takes the name only when complete: whichever write
// fails, the file stays missing, nothing is left beside it, and the operator
// is told which file was not rebuilt; the customers are shown all the same.
TEST_F(CustomerWindowTest, ARebuildAtOpeningThatCannotBeWrittenIsToldAndLeavesNothingHalfMade) {
  struct Case {
    int fail;  // 0: none
    bool contract, cycle;  // rebuilt
    const char* message;
  };
  // Each rebuild makes its new file, writes it, puts it on the disk, then
  // gives it the file's name.
  const Case cases[] = {
      {0, true, true, nullptr},
      {1, false, true, "The Contract File could not be rebuilt"},
      {2, false, true, "The Contract File could not be rebuilt"},
      {3, false, true, "The Contract File could not be rebuilt"},
      {4, false, true, "The Contract File could not be rebuilt"},
      {5, true, false, "The Cycle File could not be rebuilt"},
      {6, true, false, "The Cycle File could not be rebuilt"},
      {7, true, false, "The Cycle File could not be rebuilt"},
      {8, true, false, "The Cycle File could not be rebuilt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "write " << c.fail);
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    ProcessDeletes();
    writeFour();
    // A states list is written first, so placing it takes none of the counted steps and step 1 is
    // the contract rebuild.
    writeFile("/StatesList.txt", "IL\r\n");
    QFile::remove(path("/ContractInfo.txt"));
    QFile::remove(path("/CycleInfo.txt"));
    messages.prompts.clear();
    if (c.message) messages.expect(MsgAnswer::Ok);
    if (c.fail > 0) FileFaults::FailOperation(c.fail);
    frmCustomer& w = open();
    EXPECT_EQ(FileFaults::Tripped(), c.fail > 0);
    FileFaults::Off();
    if (c.message) {
      ASSERT_EQ(messages.prompts.size(), 1u);
      EXPECT_EQ(messages.prompts[0].text, QString::fromUtf8(c.message));
      EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Customer Selection"));
    } else {
      EXPECT_TRUE(messages.prompts.empty());
    }
    // -1 stands for a missing file. A rebuilt file holds four records: 4 * 386 = 1544 bytes or 4 *
    // 69 = 276 bytes.
    EXPECT_EQ(exists("/ContractInfo.txt") ? readFile("/ContractInfo.txt").size() : -1, c.contract ? 4 * 386 : -1);
    EXPECT_EQ(exists("/CycleInfo.txt") ? readFile("/CycleInfo.txt").size() : -1, c.cycle ? 4 * 69 : -1);
    // Neither rebuild leaves its `.new` file behind, whichever step failed.
    EXPECT_FALSE(exists("/ContractInfo.txt.new"));
    EXPECT_FALSE(exists("/CycleInfo.txt.new"));
    EXPECT_EQ(w.RecCount(), 4);
    EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A1"));
  }
}

// A delete that can be neither finished nor undone now (a rename fails, then
// the record of the way back, or the way back itself) says so; the window
// then writes nothing by its record numbers (an edit and Menu do not land on
// another customer), and the next start finishes the change the way its list
// says, leaving the three files parallel.
TEST_F(CustomerWindowTest, ADeleteLeftForTheNextStartIsToldAndFinishedThenWithTheFilesParallel) {
  struct Case {
    const char* what;
    int alsoFail;  // the second failure
    bool stop;     // a stop from there on
    bool deleted;  // after the next start
  };
  // The list (4 steps), three new files (3 each), the list turned forward (2),
  // the customer file's second name and rename, the cycle file's second name,
  // then its rename (19) fails; 20 records the way back, 25 puts the customer
  // file back once the others' new files and second name are gone.
  const Case cases[] = {
      {"the way back cannot be recorded", 20, false, true},
      {"a stop on the way back", 25, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    ProcessDeletes();
    writeFour();
    const std::map<QString, QByteArray> start = {{"/CustomerData.txt", readFile("/CustomerData.txt")},
                                                 {"/ContractInfo.txt", readFile("/ContractInfo.txt")},
                                                 {"/CycleInfo.txt", readFile("/CycleInfo.txt")}};
    frmCustomer& w = open();
    w.ShowCustomer(1);
    messages.prompts.clear();
    messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::Ok);
    // Step 19 fails first. The second failure is 20 or 25, and with stop set every step from 25 on
    // fails as well.
    FileFaults::FailOperation(19);
    FileFaults::AlsoFailOperation(c.alsoFail, c.stop);
    w.mnuDelete_Click();
    FileFaults::Off();
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[1].text,
              QStringLiteral("This Customer could not be deleted now\nThe change will be finished at the next start"));
    // The list of the change stays on disk for the next start to act on.
    EXPECT_TRUE(exists("/Replacing.lst"));

    // An edit and Menu: nothing is written, and the window leaves.
    w.txtCustomer[10]->setText(QStringLiteral("Changed"));
    w.cmdCustomer_Click(0);
    EXPECT_FALSE(w.isVisible());
    // A direct save of record 1 is refused with `CustomerNotWritten` while the change waits, so
    // record numbers cannot point at the wrong customer.
    EXPECT_EQ(CustomerFiles::SaveCustomerRecords(1, CustomerRecord{}, ContractRecord{}, CycleRecord{}),
              CustomerFiles::SaveResult::CustomerNotWritten);

    // The next start.
    Forms::Unload(window());
    // `FinishInterruptedReplacement` stands for the next start of the program and removes the list
    // once done.
    BasicDiskRoutines::FinishInterruptedReplacement();
    EXPECT_FALSE(exists("/Replacing.lst"));
    // `without` drops the first record's bytes, since record 1 was the one deleted.
    const auto without = [](const QByteArray& bytes, int length) { return bytes.mid(length); };
    EXPECT_EQ(readFile("/CustomerData.txt"),
              c.deleted ? without(start.at("/CustomerData.txt"), 328) : start.at("/CustomerData.txt"));
    EXPECT_EQ(readFile("/ContractInfo.txt"),
              c.deleted ? without(start.at("/ContractInfo.txt"), 386) : start.at("/ContractInfo.txt"));
    EXPECT_EQ(readFile("/CycleInfo.txt"),
              c.deleted ? without(start.at("/CycleInfo.txt"), 69) : start.at("/CycleInfo.txt"));
    for (const char* left : {"/CustomerData.new", "/ContractInfo.new", "/CycleInfo.new", "/CustomerData.txt.old",
                             "/ContractInfo.txt.old", "/CycleInfo.txt.old"})
      EXPECT_FALSE(exists(QLatin1String(left))) << left;
    frmCustomer& again = open();
    // When the way back could not be recorded, the start finishes the delete, leaving 3 records
    // with "A2" first. After a stop on the way back it restores all four, and editing is allowed
    // again.
    EXPECT_EQ(again.RecCount(), c.deleted ? 3 : 4);
    EXPECT_EQ(again.txtCustomer[0]->text(), QLatin1String(c.deleted ? "A2" : "A1"));
    EXPECT_FALSE(again.txtCustomer[10]->isReadOnly());
  }
}


// A change of customer files left for the next start after the window was
// opened (here of the contract and cycle files): the delete and the save that
// it refuses say that a change waits for the next start, not only that the
// files are unchanged, and the window then writes nothing by record number,
// as it does when it opens while any of the three files is held.
TEST_F(CustomerWindowTest, ADeleteOrSaveRefusedForAChangeWaitingForTheNextStartSaysSo) {
  using BasicDiskRoutines::ChangeOutcome;
  const QString waits = QStringLiteral("\nYour Customer Files are unchanged\nA change of them waits for the next start "
                                       "of the program");
  struct Case {
    const char* what;
    std::function<void(frmCustomer&)> act;
    QString told;
  };
  const Case cases[] = {
      {"delete",
       [&](frmCustomer& w) {
         messages.expect(MsgAnswer::Yes);
         messages.expect(MsgAnswer::Ok);
         w.mnuDelete_Click();
       },
       QStringLiteral("This Customer could not be deleted") + waits},
      {"save",
       [&](frmCustomer& w) {
         w.txtCustomer[10]->setText(QStringLiteral("Changed"));
         messages.expect(MsgAnswer::Ok);
         w.SaveCustomer();
         EXPECT_FALSE(w.SaveOK());
       },
       QStringLiteral("This Customer could not be saved") + waits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    // Any change left waiting by the previous case is finished first, so each case starts with no
    // pending list.
    BasicDiskRoutines::FinishInterruptedReplacement();
    writeFour();
    const QByteArray customers = readFile("/CustomerData.txt");
    frmCustomer& w = open();
    w.ShowCustomer(2);
    // The cycle file's rename fails, then the record of the way back.
    FileFaults::FailOperation(16);
    FileFaults::AlsoFailOperation(17, false);
    ASSERT_EQ(BasicDiskRoutines::ReplaceFilesTogether({{"/ContractInfo.txt", "new contracts"}, {"/CycleInfo.txt", "new cycles"}}),
              ChangeOutcome::AtNextStart);
    FileFaults::Off();
    messages.prompts.clear();
    c.act(w);
    ASSERT_FALSE(messages.prompts.empty());
    EXPECT_EQ(messages.prompts.back().text, c.told);
    EXPECT_EQ(readFile("/CustomerData.txt"), customers);
    EXPECT_EQ(w.RecCount(), 4);
    // After the refusal box 10 is read-only and the delete menu disabled, so no later write uses
    // record numbers.
    EXPECT_TRUE(w.txtCustomer[10]->isReadOnly());
    EXPECT_FALSE(w.mnuDelete->isEnabled());
    // Opened again before that start, the window writes nothing from the first.
    Forms::Unload(window());
    frmCustomer& again = open();
    EXPECT_TRUE(again.txtCustomer[10]->isReadOnly());
    EXPECT_FALSE(again.mnuDelete->isEnabled());
  }
  // The waiting change is finished so that tests run after this one start with parallel files.
  BasicDiskRoutines::FinishInterruptedReplacement();
}

// A customer file that cannot be looked at when the window opens is never an
// empty one: the operator is told, and nothing is written for the run, so no
// new customer goes over the first. A contract or cycle file that cannot be
// looked at is never rebuilt with blank records.
TEST_F(CustomerWindowTest, ACustomerFileThatCannotBeLookedAtIsNeverTakenForAnEmptyOne) {
  writeFour();
  const QByteArray customers = readFile("/CustomerData.txt"), contracts = readFile("/ContractInfo.txt"),
                   cycles = readFile("/CycleInfo.txt");
  for (const char* file : {"/ContractInfo.txt", "/CycleInfo.txt"}) {
    SCOPED_TRACE(file);
    // A failed status check of the contract or cycle file at open must not lead to a rebuild: both
    // files keep their bytes and the customers still show.
    FileFaults::FailStatusCheck(QLatin1String(file), 1, 1);
    frmCustomer& w = open();
    FileFaults::Off();
    EXPECT_EQ(readFile("/ContractInfo.txt"), contracts);
    EXPECT_EQ(readFile("/CycleInfo.txt"), cycles);
    EXPECT_FALSE(w.txtCustomer[1]->text().isEmpty());
    Forms::Unload(w);
  }

  // With the customer file's status check failing, the open reports the file as unreadable instead
  // of treating it as empty.
  FileFaults::FailStatusCheck(QStringLiteral("/CustomerData.txt"), 1, 100);
  messages.expect(MsgAnswer::Ok);
  frmCustomer& w = open();
  FileFaults::Off();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_TRUE(messages.prompts[0].text.startsWith(QStringLiteral("Your Customer File could not be read\n")));
  messages.prompts.clear();
  w.txtCustomer[10]->setText(QStringLiteral("New"));
  messages.expect(MsgAnswer::Ok);
  // The save is refused with a message, so no new customer is written over the first record, and
  // all three files keep their bytes.
  w.SaveCustomer();
  EXPECT_FALSE(w.SaveOK());
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_TRUE(messages.prompts[0].text.startsWith(QStringLiteral("This Customer could not be saved\n")));
  EXPECT_EQ(readFile("/CustomerData.txt"), customers);
  EXPECT_EQ(readFile("/ContractInfo.txt"), contracts);
  EXPECT_EQ(readFile("/CycleInfo.txt"), cycles);
}

}  // namespace
