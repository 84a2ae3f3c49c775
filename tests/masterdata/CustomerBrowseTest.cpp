#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "masterdata/CustomerAuxFiles.h"
#include "platform/DataGrid.h"
#include "tests/masterdata/CustomerWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <functional>

using namespace CustomerWindowTesting;
using namespace CustomerTestData;
namespace M = OmbrelDeliveryMasterModule;

namespace {

class CustomerBrowseTest : public CustomerWindowTest {
 protected:
  void TearDown() override {
    FileFaults::Off();
    CustomerWindowTest::TearDown();
  }
  void writeCustomers(int count) {
    std::vector<CustomerRecord> people;
    for (int i = 1; i <= count; ++i)
      people.push_back(Person(QStringLiteral("A%1").arg(i), QStringLiteral("F%1").arg(i), QStringLiteral("L%1").arg(i)));
    writeFile("/CustomerData.txt", Customers(people));
    writeFile("/ContractInfo.txt", Contracts(count));
    writeFile("/CycleInfo.txt", Cycles(count));
  }
  QString typed(frmCustomer& w) { return w.cboAccounts->lineEdit()->text(); }
  QString selected(frmCustomer& w) { return w.cboAccounts->lineEdit()->selectedText(); }
};

TEST_F(CustomerBrowseTest, JumpsGoToAQuarterAHalfAndThreeQuartersWithFourOrMoreRecords) {
  struct Case {
    int records;
    int expected[3];  // after index 4, 6, 5
  } cases[] = {{10, {2, 4, 6}}, {4, {1, 2, 3}}, {3, {0, 0, 0}}};
  for (const Case& c : cases) {
    writeCustomers(c.records);
    frmCustomer& w = open();
    const int jumps[3] = {4, 6, 5};
    for (int j = 0; j < 3; ++j) {
      w.ShowCustomer(c.records == 3 ? 2 : 1);
      w.txtCustomer[0]->clear();  // what a refused jump would leave showing
      w.txtCustomer[0]->setText(QStringLiteral("A%1").arg(w.RecPointer()));
      w.cmdNav_Click(jumps[j]);
      if (c.expected[j] == 0)
        EXPECT_EQ(w.RecPointer(), 2) << c.records;  // nothing moves
      else
        EXPECT_EQ(w.RecPointer(), c.expected[j]) << c.records << " " << jumps[j];
      EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A%1").arg(w.RecPointer()));
    }
    Forms::HideForm(w);
  }
}

TEST_F(CustomerBrowseTest, NextWrapsPreviousStopsAndEveryMoveSavesFirst) {
  writeCustomers(3);
  frmCustomer& w = open();
  w.ShowCustomer(3);
  w.cmdNav_Click(2);
  EXPECT_EQ(w.RecPointer(), 1);
  w.cmdNav_Click(1);
  EXPECT_EQ(w.RecPointer(), 1);
  w.txtCustomer[2]->setText(QStringLiteral("9 New Road"));
  w.cmdNav_Click(2);
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_EQ(record(1).Address1, QStringLiteral("9 New Road"));
  w.cmdNav_Click(3);
  EXPECT_EQ(w.RecPointer(), 3);
  w.cmdNav_Click(0);
  EXPECT_EQ(w.RecPointer(), 1);
}

TEST_F(CustomerBrowseTest, ARefusedSaveStopsTheMove) {
  writeFile("/CustomerData.txt", Customers({Company("B1", "Acme Ltd"), Company("B2", "Bolt Co")}));
  frmCustomer& w = open();
  w.txtCustomer[1]->clear();
  messages.expect(MsgAnswer::Ok);
  w.cmdNav_Click(2);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The Account Name Cannot be Blank"));
  EXPECT_EQ(w.RecPointer(), 1);
  EXPECT_EQ(record(1).AcctName, QStringLiteral("Acme Ltd"));
}

TEST_F(CustomerBrowseTest, APendingNewCustomerIsWrittenByAMoveAndDroppedByAListChoice) {
  writeCustomers(2);
  frmCustomer& w = open();
  w.mnuAdd_Click();
  typeIndividual("N3", "New", "Three");
  w.cmdNav_Click(2);
  EXPECT_EQ(readFile("/CustomerData.txt").size(), 3 * 328);
  EXPECT_FALSE(w.cmdCustomer[13]->isVisibleTo(&w));
  EXPECT_EQ(w.RecPointer(), 1);  // next after the last is the first

  const QByteArray customers = readFile("/CustomerData.txt");
  w.mnuAdd_Click();
  typeIndividual("N4", "New", "Four");
  w.Command1_Click(1);
  w.cboAccounts_Click(0);
  EXPECT_EQ(readFile("/CustomerData.txt"), customers);
  EXPECT_FALSE(w.cmdCustomer[13]->isVisibleTo(&w));
  EXPECT_EQ(w.RecCount(), 3);
  EXPECT_TRUE(w.mnuAux->isEnabled());
}

TEST_F(CustomerBrowseTest, TheNameListKnowsACustomerAddedOrRenamedDuringTheVisit) {
  writeCustomers(2);
  frmCustomer& w = open();
  const auto entries = [&] {
    QStringList out;
    for (int i = 0; i < w.cboAccounts->count(); ++i)
      out << w.cboAccounts->itemText(i) + u'=' + w.cboAccounts->itemData(i).toString();
    return out;
  };
  // Added: written by a move, the next thing the operator does is look it up.
  w.mnuAdd_Click();
  typeIndividual("N3", "Zoe", "Adams");
  w.cmdNav_Click(0);
  ASSERT_EQ(w.RecCount(), 3);
  EXPECT_EQ(entries(), (QStringList{"Adams, Zoe=3", "L1, F1=1", "L2, F2=2"}));
  // Renamed: the old name goes, the new one takes its place in the order.
  w.txtCustomer[10]->setText(QStringLiteral("Moss"));
  w.cmdNav_Click(2);
  EXPECT_EQ(entries(), (QStringList{"Adams, Zoe=3", "L2, F2=2", "Moss, F1=1"}));

  w.Command1_Click(1);
  QTest::keyClicks(w.cboAccounts->lineEdit(), QStringLiteral("ada"));
  EXPECT_EQ(typed(w), QStringLiteral("adams, Zoe"));
  w.cboAccounts->lineEdit()->setText(QStringLiteral("Adams, Zoe"));
  w.cboAccounts_LostFocus();
  EXPECT_TRUE(messages.prompts.empty());
  EXPECT_EQ(w.RecPointer(), 3);
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("N3"));
}

TEST_F(CustomerBrowseTest, AutoAdvanceSwitchesAndARefusedTickStopsIt) {
  writeFile("/CustomerData.txt", Customers({Company("B1", "Acme Ltd"), Company("B2", "Bolt Co")}));
  frmCustomer& w = open();
  EXPECT_EQ(w.Timer1->interval(), 2500);  // until the slider first changes
  w.cmdNav_Click(9);
  EXPECT_EQ(w.cmdNav[9]->text(), QStringLiteral("Auto Advance On"));
  EXPECT_TRUE(w.Timer1->isActive());
  w.Timer1_Timer();
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_TRUE(w.Timer1->isActive());
  w.cmdNav_Click(9);
  EXPECT_EQ(w.cmdNav[9]->text(), QStringLiteral("Auto Advance Off"));
  EXPECT_FALSE(w.Timer1->isActive());

  // A tick whose save is refused shows the message once and ends the auto-advance.
  w.cmdNav_Click(9);
  w.txtCustomer[1]->clear();
  messages.expect(MsgAnswer::Ok);
  w.Timer1_Timer();
  EXPECT_EQ(messages.prompts.size(), 1u);
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(w.cmdNav[9]->text(), QStringLiteral("Auto Advance Off"));
  EXPECT_EQ(w.RecPointer(), 2);
}

TEST_F(CustomerBrowseTest, FasterShortensAndSlowerLengthensTheInterval) {
  writeCustomers(1);
  frmCustomer& w = open();
  EXPECT_EQ(w.Slider1->value(), 500);
  EXPECT_EQ(w.Label2[36]->focusPolicy(), Qt::NoFocus);
  std::vector<int> values;
  for (int i = 0; i < 3; ++i) {
    w.Label2_Click(36);
    values.push_back(w.Slider1->value());
  }
  EXPECT_EQ(values, (std::vector<int>{400, 300, 300}));
  EXPECT_EQ(w.Timer1->interval(), 300);
  w.Slider1->setValue(500);
  values.clear();
  for (int i = 0; i < 3; ++i) {
    w.Label2_Click(35);
    values.push_back(w.Slider1->value());
  }
  EXPECT_EQ(values, (std::vector<int>{600, 700, 800}));
  EXPECT_EQ(w.Timer1->interval(), 800);
}

TEST_F(CustomerBrowseTest, TheAccountListCompletesTypingAndLeavingItShowsTheCustomer) {
  writeFile("/CustomerData.txt", Customers({Person("S1", "John", "Smith"), Person("A2", "Amy", "adams"),
                                            Company("H3", "Harbour Bakery")}));
  frmCustomer& w = open();
  QStringList entries;
  for (int i = 0; i < w.cboAccounts->count(); ++i) entries << w.cboAccounts->itemText(i);
  EXPECT_EQ(entries, (QStringList{"adams, Amy", "Harbour Bakery", "Smith, John"}));

  w.Command1_Click(1);
  EXPECT_TRUE(w.cboAccounts->isVisibleTo(&w));
  EXPECT_FALSE(w.txtCustomer[8]->isVisibleTo(&w));
  // The keys reach the list, as the operator's keys do.
  QTest::keyClicks(w.cboAccounts, QStringLiteral("smi"));
  EXPECT_EQ(typed(w), QStringLiteral("smith, John"));
  EXPECT_EQ(selected(w), QStringLiteral("th, John"));
  QTest::keyClick(w.cboAccounts, Qt::Key_Backspace);
  EXPECT_EQ(typed(w), QStringLiteral("smi"));
  w.cboAccounts->lineEdit()->setText(QStringLiteral("ha"));  // text the program sets is not completed
  EXPECT_EQ(typed(w), QStringLiteral("ha"));

  w.cboAccounts->lineEdit()->setText(QStringLiteral("harbour bakery "));
  w.cboAccounts_LostFocus();
  EXPECT_EQ(w.RecPointer(), 3);
  EXPECT_EQ(w.txtCustomer[1]->text(), QStringLiteral("Harbour Bakery"));
  EXPECT_FALSE(w.cboAccounts->isVisibleTo(&w));

  w.Command1_Click(1);
  w.cboAccounts->lineEdit()->setText(QStringLiteral("Nobody"));
  messages.expect(MsgAnswer::Ok);
  w.cboAccounts_LostFocus();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Name Not Found\nFirst Accont is Displayed"));
  EXPECT_EQ(w.RecPointer(), 1);
  EXPECT_EQ(typed(w), QString());
}

// The operator finds an account by typing part of its name into the list in
// any letter case and leaves the list by Tab or by Return: the window shows
// the customer whose name the list completed, or says "Name Not Found" and
// shows the first; Select hands over the customer on screen, and the list
// never names another one.
TEST_F(CustomerBrowseTest, LeavingTheNameListShowsAndHandsOverTheNamedCustomerInAnyLetterCase) {
  std::vector<CustomerRecord> people = {Person("C100", "Maria", "Gonzalez"),
                                        Company("B200", "Harborview Family Dental"), Person("L300", "Tom", "Lee"),
                                        Person("S400", "Ann", "Smith")};
  people[0].Title = QStringLiteral("Mrs");
  writeFile("/CustomerData.txt", Customers(people));
  writeFile("/ContractInfo.txt", Contracts(4));
  writeFile("/CycleInfo.txt", Cycles(4));
  struct Case {
    const char* typed;
    const char* account;  // the customer shown and handed over
    bool found;
  };
  const Case cases[] = {
      {"harb", "B200", true},   {"HARB", "B200", true},    {"hArBoRvIeW", "B200", true}, {"Harb", "B200", true},
      {"lee", "L300", true},    {"LEE, TOM", "L300", true}, {"gONZ", "C100", true},       {"nobody", "C100", false},
  };
  for (const Case& c : cases) {
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
      SCOPED_TRACE(std::string(c.typed) + (leave == Qt::Key_Tab ? " Tab" : " Return"));
      frmCustomer& w = open(5);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      w.ShowCustomer(4);  // the customer on screen before the list is used
      w.txtCustomer[2]->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.cboAccounts->isVisible() && w.cboAccounts->hasFocus(); }, 1000));
      QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
      if (!c.found) messages.expect(MsgAnswer::Ok);
      QTest::keyClick(QApplication::focusWidget(), leave);
      QTest::qWait(20);  // leaving the list is answered once the focus has moved
      if (!c.found) {
        ASSERT_FALSE(messages.prompts.empty());
        EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Name Not Found\nFirst Accont is Displayed"));
        messages.prompts.clear();
      } else {
        EXPECT_TRUE(messages.prompts.empty());
      }
      EXPECT_EQ(w.txtCustomer[0]->text(), QLatin1String(c.account));
      // The name list names no other customer than the one on screen.
      EXPECT_TRUE(!w.cboAccounts->isVisible() || w.cboAccounts->currentText().isEmpty()) << w.cboAccounts->currentText().toStdString();
      const int taken = Forms::Get<TakingWindow>().taken;
      w.cmdCustomer_Click(1);
      EXPECT_EQ(Forms::Get<TakingWindow>().taken, taken + 1);
      EXPECT_EQ(Forms::Get<TakingWindow>().customer.AcctNo, QLatin1String(c.account));
      Forms::HideForm(*Forms::ActiveForm());
    }
  }
}

TEST_F(CustomerBrowseTest, ASearchListsItsHitsInRecordOrder) {
  std::vector<CustomerRecord> people = {Person("A1", "Ann", "One"), Person("A2", "Bob", "Two"),
                                        Person("A3", "Cy", "Three")};
  people[0].Address1 = QStringLiteral("12 Main St");
  people[1].Address1 = QStringLiteral("4 Elm St");
  people[2].Address1 = QStringLiteral("Mainway 3");
  writeFile("/CustomerData.txt", Customers(people));
  frmCustomer& w = open();
  w.Command1_Click(0);
  EXPECT_TRUE(w.fraSearch->isVisibleTo(&w));
  EXPECT_TRUE(w.optSearch[8]->isChecked());
  w.optSearch[1]->setChecked(true);
  w.optSearch_Click(1);
  w.txtSearchfor->setText(QStringLiteral(" main"));
  w.cmdStartSearch_Click();
  EXPECT_FALSE(w.fraSearch->isVisibleTo(&w));
  EXPECT_TRUE(w.fraCustomersFound->isVisibleTo(&w));
  ASSERT_EQ(w.fgCustomersFound->Rows(), 3);
  EXPECT_EQ(w.fgCustomersFound->TextMatrix(1, 0), QStringLiteral("Ann One"));
  EXPECT_EQ(w.fgCustomersFound->TextMatrix(1, 1), QStringLiteral("217-555-0100"));
  EXPECT_EQ(w.fgCustomersFound->TextMatrix(1, 2), QStringLiteral("1"));
  EXPECT_EQ(w.fgCustomersFound->TextMatrix(2, 2), QStringLiteral("3"));

  // A right click on row 2, then "Select Customer".
  w.fgCustomersFound_MouseUp(2, 0, QPoint());  // the heading row: nothing
  EXPECT_FALSE(w.mnupopup->isVisible());
  w.fgCustomersFound_MouseUp(2, 2, QPoint());
  w.mnupopup->close();
  w.mnuSelect->trigger();
  EXPECT_EQ(w.RecPointer(), 3);
  EXPECT_FALSE(w.fraCustomersFound->isVisibleTo(&w));

  // One hit shows the customer at once and the grid holds only it.
  w.Command1_Click(0);
  w.optSearch[7]->setChecked(true);
  w.txtSearchfor->setText(QStringLiteral("two"));
  w.cmdStartSearch_Click();
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_EQ(w.fgCustomersFound->Rows(), 2);
  EXPECT_FALSE(w.fraCustomersFound->isVisibleTo(&w));
}


// By keys: Space or Return on a found customer's row opens the pop-up menu at
// that row, as the right button does, and "Select Customer" shows it.
TEST_F(CustomerBrowseTest, SpaceOrReturnOnAFoundRowOpensItsMenuAndSelectShowsTheCustomer) {
  writeFour();
  frmCustomer& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Return");
    w.ShowCustomer(1);
    w.Command1_Click(3);  // every customer listed
    ASSERT_EQ(w.fgCustomersFound->Rows(), 5);
    w.fgCustomersFound->setFocus();
    w.fgCustomersFound->setRow(1);
    QTest::keyClick(w.fgCustomersFound, Qt::Key_Down);
    QTest::keyClick(w.fgCustomersFound, Qt::Key_Down);
    QTest::keyClick(w.fgCustomersFound, key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.mnupopup; }, 1000));
    const QRect row = w.fgCustomersFound->visualRect(w.fgCustomersFound->model()->index(2, 0));
    EXPECT_TRUE(row.contains(w.fgCustomersFound->viewport()->mapFromGlobal(w.mnupopup->pos())));
    QTest::keyClick(w.mnupopup, Qt::Key_Down);
    QTest::keyClick(w.mnupopup, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.RecPointer() == 3; }, 1000));
    EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A3"));
    EXPECT_FALSE(w.fraCustomersFound->isVisibleTo(&w));
  }
}
TEST_F(CustomerBrowseTest, ASearchWithoutHitOrTextStaysWithTheCustomer) {
  writeCustomers(2);
  frmCustomer& w = open(5);
  w.ShowCustomer(2);
  w.Command1_Click(0);
  messages.expect(MsgAnswer::Ok);
  w.cmdStartSearch_Click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("You must enter some criteria data for the Search"));
  w.txtSearchfor->setText(QStringLiteral("nobody"));
  messages.expect(MsgAnswer::Ok);
  w.cmdStartSearch_Click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("No Customer Record meets this Criteria"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Customer not Found"));
  // The search stays open with its text ready to be typed over; the account
  // number, where the next key would change the customer, is left alone.
  EXPECT_TRUE(w.fraSearch->isVisibleTo(&w));
  ASSERT_EQ(w.focusWidget(), w.txtSearchfor);
  EXPECT_EQ(w.txtSearchfor->selectedText(), QStringLiteral("nobody"));
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_EQ(shownWindow(), QStringLiteral("frmCustomer"));
  EXPECT_EQ(Forms::Get<TakingWindow>().taken, 0);
  QTest::keyClicks(w.focusWidget(), QStringLiteral("A1"));
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("A2"));
  EXPECT_EQ(w.txtSearchfor->text(), QStringLiteral("A1"));
  w.cmdStartSearch_Click();
  EXPECT_FALSE(w.fraSearch->isVisibleTo(&w));
  EXPECT_EQ(w.RecPointer(), 1);
}

TEST_F(CustomerBrowseTest, OnlyATelephoneSearchStartsFromTheBusinessPhone) {
  writeCustomers(1);
  frmCustomer& w = open();
  LiveSettings().BusinessPhone = QStringLiteral("(217) 555-4567");
  w.Command1_Click(0);
  for (int option = 0; option <= 8; ++option) {
    SCOPED_TRACE(option);
    w.txtSearchfor->setText(QStringLiteral("left over"));
    w.optSearch[option]->setChecked(true);
    w.optSearch_Click(option);
    const QString prefix = option == 6 ? QStringLiteral("(217) 55") : QString();
    EXPECT_EQ(w.txtSearchfor->text(), prefix);
    EXPECT_EQ(w.txtSearchfor->cursorPosition(), prefix.size());
    EXPECT_EQ(w.focusWidget(), w.txtSearchfor);
  }
}

TEST_F(CustomerBrowseTest, WhatTheOperatorTypesAfterPickingTheFieldFindsTheCustomer) {
  std::vector<CustomerRecord> people = {Person("A1", "Ann", "One"), Person("G7", "Rosa", "Gonzalez")};
  people[1].Phone = QStringLiteral("217-555-0199");
  writeFile("/CustomerData.txt", Customers(people));
  LiveSettings().BusinessPhone = QStringLiteral("217-555-4567");
  const struct {
    int option;
    const char* typed;
  } cases[] = {{7, "Gonzalez"}, {8, "G7"}, {0, "rosa"}, {6, "0199"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    messages.prompts.clear();
    frmCustomer& w = open();
    w.ShowCustomer(1);
    w.Command1_Click(0);
    w.optSearch[c.option]->setChecked(true);
    w.optSearch_Click(c.option);
    QTest::keyClicks(w.txtSearchfor, QLatin1String(c.typed));
    w.cmdStartSearch_Click();
    EXPECT_TRUE(messages.prompts.empty()) << messages.prompts.back().text.toStdString();
    EXPECT_EQ(w.RecPointer(), 2);
    Forms::HideForm(w);
  }
}

// A letter typed with Alt that no control of the window answers enters
// nothing in any box, and Menu stores the customer as it was; Menu's own
// letter still reaches it from a box.
TEST_F(CustomerBrowseTest, AnAltLetterNoControlAnswersIsNotTypedAndMenuStoresTheCustomerAsItWas) {
  writeFile("/CustomerData.txt", Customers({Person("1001", "Harborview", "Dental")}));
  writeFile("/ContractInfo.txt", Contracts(1));
  writeFile("/CycleInfo.txt", Cycles(1));
  frmCustomer& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const struct {
    QWidget* box;
    std::function<QString()> text;
  } boxes[] = {
      {w.txtCustomer[0], [&] { return w.txtCustomer[0]->text(); }},
      {w.txtCustomer[10], [&] { return w.txtCustomer[10]->text(); }},
      {w.cboCity, [&] { return w.cboCity->currentText(); }},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box->objectName().toStdString());
    b.box->setFocus();
    const QString before = b.text();
    for (Qt::Key key : {Qt::Key_D, Qt::Key_Q, Qt::Key_E}) QTest::keyClick(b.box, key, Qt::AltModifier);
    EXPECT_EQ(b.text(), before);
  }
  w.txtCustomer[0]->setFocus();
  QTest::keyClick(w.txtCustomer[0], Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 1000));
  EXPECT_EQ(record(1).AcctNo, QStringLiteral("1001"));
  EXPECT_EQ(record(1).LastName, QStringLiteral("Dental"));
  EXPECT_EQ(record(1).City, QStringLiteral("Springfield"));
}

// Search by Criteria opened by its letter: what is typed next goes into the
// search box, the customer's boxes are left alone, and Return searches.
TEST_F(CustomerBrowseTest, TheSearchOpenedByItsLetterTakesWhatIsTypedNextAndReturnSearches) {
  writeFile("/CustomerData.txt", Customers({Person("1001", "Ann", "One"), Person("G7", "Rosa", "Gonzalez")}));
  writeFile("/ContractInfo.txt", Contracts(2));
  writeFile("/CycleInfo.txt", Cycles(2));
  frmCustomer& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.ShowCustomer(1);
  w.txtCustomer[0]->setFocus();
  QTest::keyClick(w.txtCustomer[0], Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.fraSearch->isVisibleTo(&w); }, 1000));
  QTest::qWait(300);  // a button pressed by its letter is let go a moment later
  EXPECT_EQ(QApplication::focusWidget(), w.txtSearchfor);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, QStringLiteral("G7"));
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("1001"));
  EXPECT_EQ(w.txtSearchfor->text(), QStringLiteral("G7"));
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_FALSE(w.fraSearch->isVisibleTo(&w));
  EXPECT_EQ(record(1).AcctNo, QStringLiteral("1001"));
}

TEST_F(CustomerBrowseTest, PrintCustomersListsEveryRecordOrBeepsWithoutAFile) {
  writeCustomers(3);
  frmCustomer& w = open();
  w.mnuPrint->trigger();
  EXPECT_EQ(w.fraCustomersFound->title(), QStringLiteral("Customer List"));
  EXPECT_TRUE(w.fraCustomersFound->isVisibleTo(&w));
  EXPECT_TRUE(w.cmdPrintCustomers->isVisibleTo(&w));
  ASSERT_EQ(w.fgCustomersFound->Rows(), 4);
  EXPECT_EQ(w.fgCustomersFound->TextMatrix(3, 0), QStringLiteral("F3 L3"));

  // A delete moves the numbers the grid holds: the grid goes.
  messages.expect(MsgAnswer::Yes);
  w.mnuDelete_Click();
  EXPECT_FALSE(w.fraCustomersFound->isVisibleTo(&w));
  w.fgCustomersFound->setRow(3);
  w.mnuSelect_Click();  // row 3 names record 3, no longer in the file
  EXPECT_EQ(w.RecPointer(), 1);

  Forms::HideForm(w);
  QFile::remove(path("/CustomerData.txt"));
  messages.expect(MsgAnswer::Ok);
  open();
  const int beeps = messages.beeps;
  w.mnuPrint_Click();
  EXPECT_EQ(messages.beeps, beeps + 1);
}

// ---------------------------------------------------------------------------

// Tab and Shift+Tab in a notes box of the data screen move to the next and
// previous control, as in every other box: only what was typed is stored.
TEST_F(CustomerBrowseTest, TabInANotesBoxMovesOnAndOnlyTheTypedTextIsStored) {
  writeFile("/CustomerData.txt", Customers({Person("A100", "Ann", "One")}));
  frmCustomer& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.mnuAux_Click();
  for (QPlainTextEdit* box : {w.txtAux[1], w.txtBig}) {
    SCOPED_TRACE(box->objectName().toStdString());
    if (box == w.txtBig) w.txtAux_DblClick(2);  // the large box, on an empty box
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, QStringLiteral("Gate"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Gate"));
  }
  w.cmdSaveAux_Click(2);
  EXPECT_EQ(readFile("/AuxFiles/A100/AuxFile1/Data.txt"), QByteArray("Gate\r\n"));
}

TEST_F(CustomerBrowseTest, AuxBoxesRoundTripExactlyThroughTheirFiles) {
  writeFile("/CustomerData.txt", Customers({Person("A100", "Ann", "One"), Person("B2", "Bob", "Two")}));
  frmCustomer& w = open();
  w.mnuAux_Click();
  ASSERT_TRUE(w.fraAux->isVisibleTo(&w));
  EXPECT_EQ(w.fraAux->title(), QStringLiteral("Data for Ann One"));
  const QString texts[] = {QStringLiteral("Smith, back door"), QStringLiteral("Gate code 1234"),
                           QStringLiteral("He said \"hi\""), QStringLiteral("two\nlines"), QStringLiteral("  "),
                           QString()};
  for (int n = 0; n < 6; ++n) w.txtAux[n]->setPlainText(texts[n]);
  w.cmdSaveAux_Click(2);
  EXPECT_FALSE(w.fraAux->isVisibleTo(&w));
  EXPECT_EQ(readFile("/AuxFiles/A100/AuxFile1/Data.txt"), QByteArray("Gate code 1234\r\n"));
  EXPECT_EQ(readFile("/AuxFiles/A100/AuxFile3/Data.txt"), QByteArray("two\r\nlines\r\n"));
  for (int round = 0; round < 2; ++round) {
    w.cmdNav_Click(2);
    w.cmdNav_Click(0);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(w.txtAux[n]->toPlainText(), texts[n]) << n;
    w.mnuAux_Click();
    w.cmdSaveAux_Click(2);  // saved again: nothing grows
  }
  EXPECT_EQ(readFile("/AuxFiles/A100/AuxFile1/Data.txt"), QByteArray("Gate code 1234\r\n"));
}

TEST_F(CustomerBrowseTest, AnAccountThatCannotNameAFolderKeepsTheScreenOpen) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One")}));
  frmCustomer& w = open();
  for (const char* account : {"", "..", "a/b"}) {
    w.mnuAux_Click();
    if (!w.fraAux->isVisible()) w.mnuAux_Click();
    w.txtCustomer[0]->setText(QLatin1String(account));
    w.txtAux[0]->setPlainText(QStringLiteral("note"));
    messages.expect(MsgAnswer::Ok);
    w.cmdSaveAux_Click(2);
    EXPECT_EQ(messages.prompts.back().text,
              QStringLiteral("The Aux Data could not be saved\nfor Account ") + QLatin1String(account));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Aux Data not Saved"));
    EXPECT_TRUE(w.fraAux->isVisibleTo(&w));
    EXPECT_EQ(w.txtAux[0]->toPlainText(), QStringLiteral("note"));
    w.fraAux->hide();
  }
  EXPECT_TRUE(QDir(path("/AuxFiles")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(CustomerBrowseTest, RetainKeepsTheBoxesForTheNextAccount) {
  writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One"), Person("A2", "Bob", "Two")}));
  frmCustomer& w = open();
  w.mnuAux_Click();
  w.txtAux[2]->setPlainText(QStringLiteral("same for all"));
  w.ckSaveAux->setChecked(true);
  w.cmdSaveAux_Click(7);
  EXPECT_EQ(w.RecPointer(), 2);
  EXPECT_EQ(w.txtAux[2]->toPlainText(), QStringLiteral("same for all"));
  w.cmdSaveAux_Click(7);  // at the last account: saved, no move
  EXPECT_EQ(w.RecPointer(), 2);
  w.cmdSaveAux_Click(2);
  EXPECT_EQ(readFile("/AuxFiles/A2/AuxFile2/Data.txt"), QByteArray("same for all\r\n"));
  EXPECT_EQ(readFile("/AuxFiles/A1/AuxFile2/Data.txt"), QByteArray("same for all\r\n"));
  w.mnuAux_Click();
  w.cmdSaveAux_Click(8);
  EXPECT_EQ(w.RecPointer(), 1);
}

TEST_F(CustomerBrowseTest, TheLargeBoxEditsOneBoxUnderItsHeading) {
  CustomerRecord tom = Person("A1", "Tom", "Lee");
  tom.Title = QStringLiteral("Mr.");
  writeFile("/CustomerData.txt", Customers({tom}));
  frmCustomer& w = open();
  w.mnuAux_Click();
  w.txtHeading[3]->setText(QStringLiteral("Notes"));
  w.txtAux[3]->setPlainText(QStringLiteral("first"));
  w.txtAux_DblClick(3);
  EXPECT_EQ(w.lblEditing->text(), QStringLiteral("Editing Data Box # 4 - Notes - for Mr. Tom Lee"));
  EXPECT_TRUE(w.fraBig->isVisibleTo(&w));
  w.txtBig->setPlainText(QStringLiteral("changed"));
  w.cmdSaveAux_Click(6);
  EXPECT_EQ(w.txtBig->toPlainText(), QStringLiteral("first"));
  w.cmdSaveAux_Click(5);
  EXPECT_EQ(w.txtBig->toPlainText(), QString());
  w.txtBig->setPlainText(QStringLiteral("kept"));
  w.cmdSaveAux_Click(4);
  EXPECT_EQ(w.txtAux[3]->toPlainText(), QStringLiteral("kept"));
  EXPECT_FALSE(w.fraBig->isVisibleTo(&w));
}

TEST_F(CustomerBrowseTest, HeadingsAreSavedByTheirButtonOnly) {
  writeCustomers(1);
  writeFile("/Backup/AuxHeadings.txt", "old\r\n");
  frmCustomer& w = open();
  EXPECT_EQ(w.txtHeading[0]->text(), QStringLiteral("old"));  // restored from its copy
  EXPECT_EQ(w.txtHeading[1]->text(), QStringLiteral("Heading #2"));  // a short file fills what it has
  w.txtHeading[0]->setText(QStringLiteral("Gate"));
  w.cmdSaveAux_Click(0);
  EXPECT_EQ(readFile("/AuxHeadings.txt"), QByteArray("Gate\r\nHeading #2\r\nHeading #3\r\nHeading #4\r\n"
                                                     "Heading #5\r\nHeading #6\r\n"));
  EXPECT_FALSE(exists("/Backup/AuxHeadings.txt"));
  w.txtHeading_DblClick(0);
  EXPECT_EQ(w.txtHeading[0]->text(), QString());
  Forms::HideForm(w);
  open();
  EXPECT_EQ(w.txtHeading[0]->text(), QStringLiteral("Gate"));
}

TEST_F(CustomerBrowseTest, AddNewHidesTheAuxScreen) {
  writeCustomers(1);
  frmCustomer& w = open();
  w.mnuAux_Click();
  w.mnuAdd_Click();
  EXPECT_FALSE(w.fraAux->isVisibleTo(&w));
  EXPECT_FALSE(w.mnuAux->isEnabled());
}

// Keys whose text is a surrogate pair or a character that cannot be shown
// enter nothing into any filtered box of the window: the record stores what
// was typed, the aux notes go under that account and are found again.
TEST_F(CustomerBrowseTest, KeysTheRecordCannotHoldEnterNothingAndTheAuxNotesStayFound) {
  writeCustomers(1);
  frmCustomer& w = open();
  auto typeText = [](QLineEdit* box, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
  };
  struct Box {
    const char* what;
    QLineEdit* box;
    QString CustomerRecord::*field;
  } boxes[] = {
      {"account", w.txtCustomer[0], &CustomerRecord::AcctNo},
      {"telephone", w.txtCustomer[6], &CustomerRecord::Phone},
      {"street", w.txtCustomer[2], &CustomerRecord::Address1},
      {"first name", w.txtCustomer[8], &CustomerRecord::FirstName},
      {"last name", w.txtCustomer[10], &CustomerRecord::LastName},
      {"title", w.cboTitle->lineEdit(), &CustomerRecord::Title},
      {"city", w.cboCity->lineEdit(), &CustomerRecord::City},
  };
  for (const Box& b : boxes) {
    b.box->setFocus();
    b.box->selectAll();
    for (const QString& key : {QStringLiteral("K"), QStringLiteral("\U0001F600"), QStringLiteral("\u200B"),
                               QStringLiteral("\u2060"), QStringLiteral("\u0085"), QStringLiteral("7")})
      typeText(b.box, key);
    EXPECT_EQ(b.box->text(), QStringLiteral("K7")) << b.what;
  }
  EXPECT_TRUE(messages.prompts.empty());
  w.SaveCustomer();
  const CustomerRecord saved = record(1);
  for (const Box& b : boxes) EXPECT_EQ(saved.*b.field, QStringLiteral("K7")) << b.what;

  w.mnuAux_Click();
  w.txtAux[0]->setPlainText(QStringLiteral("gate"));
  w.cmdSaveAux_Click(2);
  EXPECT_EQ(QDir(path("/AuxFiles")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"K7"});
  w.txtAux[0]->clear();
  w.ShowCustomer(1);
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("K7"));
  EXPECT_EQ(w.txtAux[0]->toPlainText(), QStringLiteral("gate"));
}

}  // namespace

namespace {

TEST(CustomerAuxFilesNames, AnAccountMustBeOneSafeFolderName) {
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a\tb", "\x7f"})
    EXPECT_FALSE(CustomerAuxFiles::IsSafeAccount(QLatin1String(bad))) << bad;
  EXPECT_FALSE(CustomerAuxFiles::IsSafeAccount(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
  // A character the record stores as "?", or one that cannot be shown, never
  // names a folder: the account read back would not find it.
  for (const QString& bad : {QStringLiteral("A\U0001F600"), QStringLiteral("A\u200B1"), QStringLiteral("A\u00AD1"),
                             QStringLiteral("A\u00851"), QStringLiteral("A\u03A91"), QStringLiteral("A\uE0001")})
    EXPECT_FALSE(CustomerAuxFiles::IsSafeAccount(bad)) << bad.toStdString();
  EXPECT_TRUE(CustomerAuxFiles::IsSafeAccount(QStringLiteral("Zo\u00EB 7")));
  for (const char* good : {"A100", "555-123-4567", "a b", "...."})
    EXPECT_TRUE(CustomerAuxFiles::IsSafeAccount(QLatin1String(good))) << good;
  EXPECT_EQ(CustomerAuxFiles::BoxFile(QStringLiteral("A100"), 2), QStringLiteral("/AuxFiles/A100/AuxFile2/Data.txt"));
  EXPECT_EQ(CustomerAuxFiles::BoxFile(QStringLiteral(".."), 2), QString());
}

// The six boxes of an account are saved as one step: whichever of their
// writes or renames fails, every box file is as it was (a missing one stays
// missing), the operator is told, and the screen stays on the account with
// the boxes as typed. Past the last write, they are saved and the move goes on.
TEST_F(CustomerBrowseTest, AuxBoxesThatCannotAllBeWrittenAreAllLeftAsTheyWere) {
  writeCustomers(2);
  const auto box = [](int n) { return QStringLiteral("/AuxFiles/A1/AuxFile%1/Data.txt").arg(n); };
  // Their list (made, written, on the disk, its name on the disk), six new
  // files (each made, written and on the disk), the list turned forward
  // (written, on the disk); then each box keeps a second name (its old self,
  // or box 5's new self, as box 5 had none) and takes its place. Past them the
  // second names' removals and the list's, whose failures leave the boxes
  // saved.
  constexpr int kWrites = 4 + 6 * 3 + 2 + 6 * 2;
  constexpr int kLast = kWrites + 6 + 1;
  for (int k = 1; k <= kLast + 1; ++k) {
    SCOPED_TRACE(testing::Message() << "write " << k);
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    ProcessDeletes();
    QDir(path("/AuxFiles")).removeRecursively();
    QFile::remove(path("/Replacing.lst"));  // left by a removal that failed before
    for (int n = 0; n < 5; ++n) {
      QDir().mkpath(QFileInfo(path(box(n))).path());
      writeFile(box(n), QStringLiteral("old %1\r\n").arg(n).toLatin1());
    }
    frmCustomer& w = open();
    w.mnuAux_Click();
    for (int n = 0; n < 6; ++n) w.txtAux[n]->setPlainText(QStringLiteral("new %1").arg(n));
    messages.prompts.clear();
    if (k <= kWrites) messages.expect(MsgAnswer::Ok);
    FileFaults::FailOperation(k);
    w.cmdSaveAux_Click(7);
    EXPECT_EQ(FileFaults::Tripped(), k <= kLast);
    FileFaults::Off();
    if (k > kWrites) {
      EXPECT_TRUE(messages.prompts.empty());
      for (int n = 0; n < 6; ++n) EXPECT_EQ(readFile(box(n)), QStringLiteral("new %1\r\n").arg(n).toLatin1()) << n;
      EXPECT_EQ(w.RecPointer(), 2);
      continue;
    }
    ASSERT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("The Aux Data could not be saved\nfor Account A1"));
    EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Aux Data not Saved"));
    for (int n = 0; n < 5; ++n) EXPECT_EQ(readFile(box(n)), QStringLiteral("old %1\r\n").arg(n).toLatin1()) << n;
    EXPECT_FALSE(exists(box(5)));
    EXPECT_EQ(QDir(QFileInfo(path(box(0))).path()).entryList(QDir::Files), QStringList{"Data.txt"});
    EXPECT_EQ(w.RecPointer(), 1);
    EXPECT_TRUE(w.fraAux->isVisibleTo(&w));
    for (int n = 0; n < 6; ++n) EXPECT_EQ(w.txtAux[n]->toPlainText(), QStringLiteral("new %1").arg(n)) << n;
  }
}

// Whatever a save of an account's boxes leaves beside them when a removal
// fails too (the second names of a save that was done, the new files of one
// that was not), the next read of the boxes takes away; the boxes read all
// old or all new.
TEST_F(CustomerBrowseTest, WhatASaveOfTheBoxesLeftBehindGoesWhenTheyAreNextRead) {
  using BasicDiskRoutines::ChangeOutcome;
  const auto box = [](int n) { return QStringLiteral("/AuxFiles/A1/AuxFile%1/Data.txt").arg(n); };
  CustomerAuxFiles::Boxes texts;
  for (int n = 0; n < 6; ++n) texts[size_t(n)] = QStringLiteral("new %1").arg(n);
  // The steps of a save that fails nowhere, counted.
  FileFaults::FailOperation(1 << 20);
  ASSERT_EQ(CustomerAuxFiles::WriteBoxes(QStringLiteral("A1"), texts), ChangeOutcome::Done);
  const int steps = FileFaults::Operations();
  FileFaults::Off();
  for (int k = 1; k <= steps; ++k) {
    for (int also = k + 1; also <= k + 3; ++also) {
      SCOPED_TRACE(testing::Message() << "failing " << k << " and " << also);
      QDir(path("/AuxFiles")).removeRecursively();
      QFile::remove(path("/Replacing.lst"));
      for (int n = 0; n < 6; ++n) writeFile(box(n), QStringLiteral("old %1\r\n").arg(n).toLatin1());
      FileFaults::FailOperation(k);
      FileFaults::AlsoFailOperation(also, false);
      const ChangeOutcome outcome = CustomerAuxFiles::WriteBoxes(QStringLiteral("A1"), texts);
      FileFaults::Off();
      if (outcome == ChangeOutcome::AtNextStart || exists("/Replacing.lst"))
        BasicDiskRoutines::FinishInterruptedReplacement();
      QStringList read;
      for (int n = 0; n < 6; ++n) read << CustomerAuxFiles::ReadBox(QStringLiteral("A1"), n).value_or(QString());
      const bool saved = read[0] == QLatin1String("new 0");
      for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(read[n], QStringLiteral("%1 %2").arg(saved ? "new" : "old").arg(n)) << n;
        EXPECT_EQ(QDir(QFileInfo(path(box(n))).path()).entryList(QDir::Files), QStringList{"Data.txt"}) << n;
      }
    }
  }
  EXPECT_GT(steps, 20);
}

// A save of the boxes of an account whose last save waits for the next start
// says so, not only that the boxes were not saved.
TEST_F(CustomerBrowseTest, ASaveOfBoxesThatWaitForTheNextStartSaysSo) {
  using BasicDiskRoutines::ChangeOutcome;
  writeCustomers(1);
  frmCustomer& w = open();
  const QString account = w.txtCustomer[0]->text().trimmed();
  for (int n = 0; n < 6; ++n) writeFile(CustomerAuxFiles::BoxFile(account, n), "old\r\n");
  CustomerAuxFiles::Boxes texts;
  texts.fill(QStringLiteral("new"));
  // The list (4 steps), six new files (3 each), the list turned forward (2),
  // the first box's second name and rename, the second box's second name,
  // then its rename (28) fails and the way back cannot be recorded.
  FileFaults::FailOperation(28);
  FileFaults::AlsoFailOperation(29, false);
  ASSERT_EQ(CustomerAuxFiles::WriteBoxes(account, texts), ChangeOutcome::AtNextStart);
  FileFaults::Off();
  w.mnuAux_Click();
  w.txtAux[0]->setPlainText(QStringLiteral("newer"));
  messages.prompts.clear();
  messages.expect(MsgAnswer::Ok);
  w.cmdSaveAux_Click(2);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("The Aux Data could not be saved\nfor Account ") + account +
                                          QStringLiteral("\nA change of its boxes waits for the next start of the "
                                                         "program"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Aux Data not Saved"));
  BasicDiskRoutines::FinishInterruptedReplacement();
}

TEST_F(CustomerBrowseTest, HeadingsThatCannotBeWrittenAreSaidSoAndKeptAsTyped) {
  writeCustomers(1);
  const QByteArray start = "Gate\r\nDog\r\n";
  struct Case {
    int fail;
    const char* message;
    bool saved;
  };
  // The new file, then its copy under "/Backup" (left behind and logged).
  const Case cases[] = {{1, "The Headings could not be saved", false}, {2, nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    writeFile("/AuxHeadings.txt", start);
    writeFile("/Backup/AuxHeadings.txt", start);
    frmCustomer& w = open();
    w.txtHeading[0]->setText(QStringLiteral("Side gate"));
    messages.prompts.clear();
    if (c.message) messages.expect(MsgAnswer::Ok);
    FileFaults::FailOperation(c.fail);
    w.cmdSaveAux_Click(0);
    EXPECT_TRUE(FileFaults::Tripped());
    FileFaults::Off();
    QStringList told;
    for (const MessagePrompt& p : messages.prompts) told << p.text;
    EXPECT_EQ(told, c.message ? QStringList{QLatin1String(c.message)} : QStringList());
    EXPECT_EQ(readFile("/AuxHeadings.txt").startsWith("Side gate\r\n"), c.saved);
    if (!c.saved) {
      EXPECT_EQ(readFile("/AuxHeadings.txt"), start);
    }
    EXPECT_EQ(readFile("/Backup/AuxHeadings.txt"), start);
    EXPECT_EQ(w.txtHeading[0]->text(), QStringLiteral("Side gate"));
    Forms::HideForm(w);
  }
}

// An account number takes only characters its record can hold, so the
// number shown after the next display is the one typed, and the aux data
// saved under it is found again.
TEST_F(CustomerBrowseTest, AnAccountNumberHoldsOnlyWhatItsRecordCanAndFindsItsAuxDataAgain) {
  writeCustomers(1);
  frmCustomer& w = open();
  w.txtCustomer[0]->clear();
  messages.expect(MsgAnswer::Ok);
  PasteThroughKeyFilter(w.txtCustomer[0], QStringLiteral("Zo\u00EB \u03A97"));
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("Zo\u00EB 7"));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This character, (\u03A9) is invalid for this field"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Invalid Key entry"));
  w.SaveCustomer();
  w.mnuAux_Click();
  w.txtAux[0]->setPlainText(QStringLiteral("gate"));
  w.cmdSaveAux_Click(2);
  w.ShowCustomer(1);
  EXPECT_EQ(w.txtCustomer[0]->text(), QStringLiteral("Zo\u00EB 7"));
  EXPECT_EQ(w.txtAux[0]->toPlainText(), QStringLiteral("gate"));
  // The telephone, which becomes the account number when none is typed, alike.
  w.txtCustomer[6]->clear();
  messages.expect(MsgAnswer::Ok);
  PasteThroughKeyFilter(w.txtCustomer[6], QStringLiteral("555\u20100100"));
  EXPECT_EQ(w.txtCustomer[6]->text(), QStringLiteral("5550100"));
}

}  // namespace
