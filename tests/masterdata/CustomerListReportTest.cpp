/*
 * Tests the customer report as the operator meets it: a Yes/No question, then a printer dialog,
 * then landscape pages drawn onto a recording canvas. Each test lays out a customer file with
 * customers(), queues the message answers in the order the report asks for them, and then checks
 * the recorded prompts and canvas operations. print() queues the two answers for a normal printout
 * and chooses the address style from the setup setting, so a test can call it straight after
 * customers().
 */
#include "core/files/FileFaults.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerListReport.h"
#include "masterdata/frmCustomer.h"
#include "platform/Forms.h"
#include "tests/masterdata/RecordingPrintTest.h"

#include <QPushButton>

namespace {

class CustomerListReportTest : public RecordingPrintTest {
 protected:
  // Writes count customer records to the data folder, numbered from 1. Customer 1 never has a
  // phone, so "555-0100" always belongs to a later customer. With emptyCity the city and state are
  // left blank while the line-four zip stays.
  void customers(int count, bool emptyCity = false) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
      CustomerRecord c;
      c.AcctName = QStringLiteral("Customer %1").arg(i);
      c.Address1 = QStringLiteral("%1 Main St").arg(i);
      c.City = emptyCity ? QString() : QStringLiteral("Springfield");
      c.State = emptyCity ? QString() : QStringLiteral("IL");
      c.Address4 = QStringLiteral("62701");
      c.Phone = i == 1 ? QString() : QStringLiteral("555-0100");
      bytes += CustomerRecords::CustomerLayout().encode(c);
    }
    writeFile("/CustomerData.txt", bytes);
  }
  void print(bool usa) {
    LiveSettings().cmdAddress = usa ? QStringLiteral("USA Style Address") : QStringLiteral("International Style Address");
    // The answers are used up in order: Yes to the question, then Ok to the printer dialog.
    messages.expect(MsgAnswer::Yes);  // the question
    messages.expect(MsgAnswer::Ok);   // the printer dialog
    CustomerListReport::PrintCustomers();
  }
};

TEST_F(CustomerListReportTest, NoOrACancelledDialogPrintsNothing) {
  customers(2);
  // With No, the report stops straight after the question.
  messages.expect(MsgAnswer::No);
  CustomerListReport::PrintCustomers();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Click Yes to print a Customer Report"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Customer Report"));
  // Exactly one prompt means the printer dialog was never shown.
  EXPECT_EQ(messages.prompts.size(), 1u);  // no printer dialog
  messages.expect(MsgAnswer::Yes);
  // Yes to the question, Cancel in the printer dialog, then Ok to the note that nothing will be
  // printed.
  messages.expect(MsgAnswer::Cancel);
  messages.expect(MsgAnswer::Ok);
  CustomerListReport::PrintCustomers();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The Customer List will not be Printed"));
  EXPECT_TRUE(canvas.ops.empty());
}

// A customer file that cannot be looked at or read when Print is pressed is
// never printed as an empty list or with blank entries: the operator is told
// which file cannot be read, and no printer dialog, printout or PDF follows.
TEST_F(CustomerListReportTest, ACustomerFileThatCannotBeReadPrintsNothing) {
  struct Case {
    const char* what;
    std::function<void()> fail;
  };
  // Each case arms one fault on the customer file just before printing, so the report is asked
  // while the file still exists with four records.
  const Case cases[] = {
      {"the look fails", [] { FileFaults::FailStatusCheck(QStringLiteral("/CustomerData.txt"), 1, 3); }},
      {"the read fails", [] { FileFaults::FailRead(QStringLiteral("/CustomerData.txt")); }},
  };
  customers(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the state left by the previous case, so each case's checks see only its own prompts
    // and drawing.
    canvas.ops.clear();
    messages.prompts.clear();
    messages.expect(MsgAnswer::Yes);  // the question
    messages.expect(MsgAnswer::Ok);   // the message
    c.fail();
    CustomerListReport::PrintCustomers();
    // Confirms that the armed fault was really reached. Otherwise the case could pass without
    // testing anything.
    EXPECT_GT(FileFaults::FailedChecks(), 0);
    // Faults are switched off before the asserts, so a failing assert cannot leave them armed for
    // the next case or the final print.
    FileFaults::Off();
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[1].text, QStringLiteral("The Customer File CustomerData.txt cannot be read now. The "
                                                       "Customer List is not printed; try again later."));
    EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Customer Report"));
    EXPECT_TRUE(canvas.ops.empty());
    // No queued answer is left over, so no printer dialog was answered after the message.
    EXPECT_EQ(messages.pending(), 0);
  }
  // Once it can be read, every customer is printed.
  canvas.ops.clear();
  print(true);
  EXPECT_TRUE(text(QStringLiteral("Customer 4")));
}

TEST_F(CustomerListReportTest, BlocksThreeToARowAndANewPageUnderTheRepeatedHeader) {
  struct Case {
    int count;
    bool usa;
    int lastPage;
    double lastY;
  };
  // USA style rows are 5 lines (1150 twips) apart, international ones 6 (1380).
  const Case cases[] = {{4, true, 1, 4390}, {21, true, 1, 10140}, {22, true, 2, 3240},
                        {18, false, 1, 10140}, {19, false, 2, 3240}};
  for (const Case& c : cases) {
    canvas.ops.clear();
    customers(c.count);
    print(c.usa);
    const Op* last = text(QStringLiteral("Customer %1").arg(c.count));
    ASSERT_TRUE(last) << c.count;
    EXPECT_EQ(last->page, c.lastPage) << c.count;
    EXPECT_EQ(last->y, c.lastY) << c.count;
    // The three columns are 4320 twips apart. A count leaving 1 after dividing by 3 ends in the
    // first column, 2 in the middle one, and 0 in the last.
    EXPECT_EQ(last->x, c.count % 3 == 1 ? 1440 : c.count % 3 == 2 ? 5760 : 10080) << c.count;
    int titles = 0;
    for (const Op& op : canvas.ops) titles += op.text == QStringLiteral("Account Information");
    // Each page repeats the "Account Information" header, so the header count equals the number of
    // the last page.
    EXPECT_EQ(titles, c.lastPage) << c.count;
    // No text may be drawn below the page's bottom margin.
    EXPECT_EQ(BelowTheBottom(canvas), QStringList()) << c.count;
  }
  EXPECT_EQ(canvas.orientation, PrintCanvas::Orientation::Landscape);
}

TEST_F(CustomerListReportTest, EveryLineIsPrintedEvenWhenEmpty) {
  customers(2, true);
  print(true);
  const Op* name = text(QStringLiteral("Customer 1"));
  ASSERT_TRUE(name);
  // With blank city and state, the third line still prints and keeps its punctuation around the
  // zip. It sits two 230-twip lines below the name.
  const Op* city = text(QStringLiteral(",  62701"));
  ASSERT_TRUE(city);
  EXPECT_EQ(city->y, name->y + 2 * 230);
  // The telephone stands on the fourth line of its block, empty or not.
  const Op* phone = text(QStringLiteral("555-0100"));
  ASSERT_TRUE(phone);
  // Customer 1 has no phone, so this is customer 2's phone in the middle column. It is on the same
  // row, so it shares customer 1's name y.
  EXPECT_EQ(phone->x, 5760);
  EXPECT_EQ(phone->y, name->y + 3 * 230);
}

TEST_F(CustomerListReportTest, TheCustomerListsPrintButtonPrintsTheReport) {
  customers(1);
  frmCustomer& w = Forms::Get<frmCustomer>();
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  // The window's print button runs the same question-and-print path as a direct call.
  w.cmdPrintCustomers->click();
  EXPECT_EQ(messages.prompts.front().text, QStringLiteral("Click Yes to print a Customer Report"));
  EXPECT_TRUE(text(QStringLiteral("Customer 1")));
}

}  // namespace
