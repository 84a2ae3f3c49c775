#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/VehicleFiles.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "platform/PrintDestination.h"
#include "platform/RecordingCanvas.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/InvoiceCounter.h"
#include "scheduling/PostingRecords.h"
#include "scheduling/WeeklySchedule.h"
#include "scheduling/frmPrintSchedules.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/scheduling/PrintWindowTestData.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kInvoiceNo = QStringLiteral("INVOICE NO: ");

// The print window's Print cycle and Save Slip, on the recording canvas.
class PrintCycleTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
    InstallPrinter(&canvas);
    InventoriedItemRecord bread;
    bread.Description = QStringLiteral("Bread");
    bread.SellPrice = Money::FromCents(4000);
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(1, bread), ItemFiles::ItemSave::Saved);
    LoadInventoriedItems();
    // A vehicle and a customer file: the main menu shows without sending the operator on.
    ASSERT_TRUE(VehicleFiles::WriteVehicles(
        {{QStringLiteral("Truck 1"), QStringLiteral("10"), false, QStringLiteral("lbs"), QStringLiteral("N/A")}}));
    writeFile("/CustomerData.txt", QByteArray(328, ' '));
    SetupSettings& s = LiveSettings();
    s.ckPopulateInvoices = 1;
    s.ckDelete = 1;
  }
  void TearDown() override {
    FileFaults::Off();
    InstallPrinter(nullptr);
    ListsTest::TearDown();
  }

  // A delivery of Truck 1 on 14 December 2026 with 2 x Bread.
  void add(const QString& slip, const QString& name, const QString& time, const QString& recurring = "False",
           const QString& code = QString()) {
    TestDelivery d;
    d.slip = slip;
    d.name = name;
    d.soldTo[0] = name;
    d.time = time;
    d.recurring = recurring;
    d.code = code;
    writeFile(deliveryName(slip), d.file());
    writeFile(itemsName(slip), TestItemsFile(slip, {{"2", "Bread", "$40.00", "$80.00"}}, "$80.00"));
  }
  static QString deliveryName(const QString& slip) { return QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip); }
  static QString itemsName(const QString& slip) { return QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(slip); }

  frmPrintSchedules& open() {
    DeliverySlipRoutines::LoadDeliveries(false);
    HandOutVehicleList({QStringLiteral("Truck 1")});
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    Forms::ShowForm(w);
    return w;
  }
  static void Click(frmPrintSchedules& w, int row, int col) {
    w.fgSchedule->setRow(row);
    w.fgSchedule->setCol(col);
    w.fgSchedule_Click();
  }
  // Invoices only: the schedule is not asked for.
  static void InvoicesOnly(frmPrintSchedules& w) {
    w.ckPrintWorkSchedule->setChecked(false);
    w.ckMInvoices->setChecked(true);
  }
  QStringList titles() const {
    QStringList t;
    for (const MessagePrompt& p : messages.prompts) t << p.title;
    return t;
  }
  QStringList printedInvoiceNumbers() const {
    QStringList out;
    for (const QString& t : canvas.texts())
      if (t.startsWith(kInvoiceNo)) out << t.mid(kInvoiceNo.size());
    return out;
  }
  QStringList printedTexts() const { return canvas.texts(); }
  qint64 journalRecords() const { return readFile("/InvoiceSalesJournal.txt").size() / 125; }

  RecordingCanvas canvas;
};

TEST_F(PrintCycleTest, NoMarkedDeliveryNamesTheVehicleAndTheDateAndPrintsNothing) {
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  messages.expect(MsgAnswer::Ok);
  w.cmdPrint_Click(3);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("No Deliveries for Truck 1 on 12/14/2026 have been Selected"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("No Deliveries"));
  EXPECT_EQ(canvas.documents, 0);
}

TEST_F(PrintCycleTest, TwoConfirmedInvoicesArePostedEachWithItsOwnNumberAndDeliveryProcessedOnce) {
  add("20260001", "Ann Lee", "08:00am");
  add("20260002", "Bob Ray", "09:00am");
  frmPrintSchedules& w = open();
  EXPECT_EQ(w.lblInvoice->text(), QStringLiteral("20260001"));  // a missing counter in 2026
  InvoicesOnly(w);
  w.cmdPrint_Click(6);  // select all
  for (int i = 0; i < 2; ++i) {
    messages.expect(MsgAnswer::Yes);  // printed correctly
    messages.expect(MsgAnswer::Ok);   // the one-time delivery deleted
  }
  messages.expect(MsgAnswer::No);  // keep the rows in the grid
  w.cmdPrint_Click(3);

  EXPECT_EQ(canvas.documents, 2);
  EXPECT_EQ(printedInvoiceNumbers(), (QStringList{"20260001", "20260002"}));
  const QStringList texts = printedTexts();
  EXPECT_LT(texts.indexOf("Ann Lee"), texts.indexOf("Bob Ray"));
  EXPECT_EQ(titles(), (QStringList{"Printing Confirmation", ProgramTitle(), "Printing Confirmation", ProgramTitle(),
                                   "Remove Items"}));
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Delivery Slip 20260001 scheduled for 12/14/2026 has been Deleted"));
  EXPECT_EQ(messages.prompts[4].text, QStringLiteral("Would you like to Remove\r\nDeliveries from the Grid"));
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260003\r\n"));
  EXPECT_EQ(w.lblInvoice->text(), QStringLiteral("20260003"));
  EXPECT_EQ(journalRecords(), 2);
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").mid(0, 7), QByteArray("Ann Lee"));
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").mid(125, 7), QByteArray("Bob Ray"));
  EXPECT_FALSE(exists(deliveryName("20260001")));
  EXPECT_FALSE(exists(deliveryName("20260002")));
  EXPECT_FALSE(w.isVisible());  // hidden after each invoice
}

// A populated invoice is headed, charged and taxed from the set-up and numbered
// from the invoice counter. While one of those files could not be read, no
// invoice is printed or posted from the defaults standing in for it, and the
// operator is told which file; the delivery stays for a later cycle.
TEST_F(PrintCycleTest, NoInvoiceIsPrintedOrPostedFromASetupFileOrCounterThatCouldNotBeRead) {
  const QString settingsUnread = QStringLiteral(
      " cannot be read now. No invoice is printed or posted until the program is started again and can read it.");
  struct Case {
    const char* file;
    QByteArray bytes;
    QString told;  // the cycle's message
  };
  const Case cases[] = {
      {"/TaxSettings.txt", "\"Sales Tax\",\"Tax\",\"7.5\",\"1\",1,0\r\n", "TaxSettings.txt" + settingsUnread},
      {"/DeliverySettings.txt", "", "DeliverySettings.txt" + settingsUnread},
      {"/MyBusinessData.txt", "\"Ombrel Supply\",\"1 Main St\",\"\",\"Peoria\",\"IL\",\"61602\",\"\",\"\",\"\"\r\n",
       "MyBusinessData.txt" + settingsUnread},
      {"/OMInvoiceNo.txt", "20260001\r\n",
       "OMInvoiceNo.txt cannot be read now. No invoice number is given out and no invoice is posted until it can be "
       "read: leave this window and open it again later."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Forms::UnloadAll();
    ProcessDeletes();
    messages.prompts.clear();
    add("20260001", "Ann Lee", "08:00am");
    if (!c.bytes.isEmpty()) writeFile(QLatin1String(c.file), c.bytes);
    const bool counter = QLatin1String(c.file) == u"/OMInvoiceNo.txt";
    FileFaults::FailRead(QLatin1String(c.file).mid(1), 1, 100);
    if (counter) {
      FileFaults::FailStatusCheck(QLatin1String(c.file).mid(1), 1, 100);
      messages.expect(MsgAnswer::Ok);  // told when the window opens
    } else {
      if (c.bytes.isEmpty()) FileFaults::FailStatusCheck(QLatin1String(c.file).mid(1), 1, 100);
      SetupFiles::LoadSetupFiles();  // the start's load
    }
    LiveSettings().ckPopulateInvoices = 1;
    frmPrintSchedules& w = open();
    InvoicesOnly(w);
    w.cmdPrint_Click(6);  // select all
    const int documents = canvas.documents;
    messages.expect(MsgAnswer::Ok);
    w.cmdPrint_Click(3);
    EXPECT_GT(FileFaults::FailedChecks(), 0);
    FileFaults::Off();
    ASSERT_FALSE(messages.prompts.empty());
    EXPECT_EQ(messages.prompts.back().text, c.told);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(canvas.documents, documents);
    EXPECT_EQ(journalRecords(), 0);
    EXPECT_TRUE(exists(deliveryName("20260001")));
    if (!counter) SetupFiles::LoadSetupFiles();  // read again once it can be
  }
}

// The set-up's fixed delivery charge is every row's charge from the start and
// is posted with each invoice; a row's charge can still be changed. A charge
// that may vary (0) or an unticked box leaves the rows without a charge.
TEST_F(PrintCycleTest, TheFixedDeliveryChargeStartsEveryRowAndIsPostedWithEachInvoice) {
  struct Case {
    const char* name;
    quint8 ticked;
    const char* fixed;
    const char* startingCharge;
    const char* totals[2];  // each invoice's posted total; the second row's charge is changed to $7.50 when ticked
  };
  const Case cases[] = {
      {"ticked, always $5.00", 1, "$5.00", "$5.00", {"$85.00", "$87.50"}},
      {"ticked, may vary", 1, "$0.00", "$0.00", {"$80.00", "$87.50"}},
      {"unticked", 0, "$5.00", "$0.00", {"$80.00", "$80.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path("/InvoiceSalesJournal.txt"));
    messages.prompts.clear();
    LiveSettings().ckDeliveryCharge = c.ticked;
    LiveSettings().txtDeliveryCharge = QString::fromLatin1(c.fixed);
    add("20260001", "Ann Lee", "08:00am");
    add("20260002", "Bob Ray", "09:00am");
    frmPrintSchedules& w = open();
    ASSERT_EQ(w.ScheduleRowCount(), 2);
    EXPECT_EQ(w.fgSchedule->TextMatrix(1, 5), QString::fromLatin1(c.startingCharge));
    EXPECT_EQ(w.fgSchedule->TextMatrix(2, 5), QString::fromLatin1(c.startingCharge));
    Click(w, 2, 0);
    EXPECT_EQ(w.lblCharge->text(), QString::fromLatin1(c.startingCharge));
    if (c.ticked) {
      w.txtDeliveryCharge->setText(QStringLiteral("7.50"));
      w.cmdPrint_Click(1);  // Enter to Grid
      ASSERT_EQ(w.fgSchedule->TextMatrix(2, 5), QStringLiteral("$7.50"));
    }
    InvoicesOnly(w);
    w.cmdPrint_Click(6);  // select all
    for (int i = 0; i < 2; ++i) {
      messages.expect(MsgAnswer::Yes);  // printed correctly
      messages.expect(MsgAnswer::Ok);   // the one-time delivery deleted
    }
    messages.expect(MsgAnswer::No);  // keep the rows
    w.cmdPrint_Click(3);
    ASSERT_EQ(titles(), (QStringList{"Printing Confirmation", ProgramTitle(), "Printing Confirmation", ProgramTitle(),
                                     "Remove Items"}));
    const QByteArray journal = readFile("/InvoiceSalesJournal.txt");
    ASSERT_EQ(journal.size(), 250);
    for (int i = 0; i < 2; ++i) {
      PostingRecords::SalesJournalRecord r;
      ASSERT_TRUE(PostingRecords::SalesJournalLayout().decode(journal.mid(125 * i, 125), r));
      EXPECT_EQ(r.SubTotal.toCurrencyText(), QStringLiteral("$80.00")) << i;
      EXPECT_EQ(r.Total.toCurrencyText(), QString::fromLatin1(c.totals[i])) << i;
    }
    Forms::HideForm(w);
  }
}

TEST_F(PrintCycleTest, TwoFilesOfOneSlipNumberEachPrintAndPostTheirOwnInvoice) {
  add("20260001", "Ann Lee", "08:00am");
  add("20260009", "Bob Ray", "09:00am");
  // The second file carries the first one's slip number on its line 1.
  QByteArray second = readFile(deliveryName("20260009"));
  second.replace(0, 8, "20260001");
  writeFile(deliveryName("20260009"), second);
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  w.cmdPrint_Click(6);
  for (int i = 0; i < 2; ++i) {
    messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::Ok);
  }
  messages.expect(MsgAnswer::No);
  w.cmdPrint_Click(3);
  const QByteArray journal = readFile("/InvoiceSalesJournal.txt");
  ASSERT_EQ(journal.size(), 250);
  EXPECT_EQ(journal.mid(0, 7), QByteArray("Ann Lee"));
  EXPECT_EQ(journal.mid(125, 7), QByteArray("Bob Ray"));
  EXPECT_FALSE(exists(deliveryName("20260001")));
  EXPECT_FALSE(exists(deliveryName("20260009")));
}

TEST_F(PrintCycleTest, ARetryPrintsTheSameNumberAgainAndABlankFormPostsNothing) {
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  Click(w, 1, 0);
  messages.expect(MsgAnswer::No);   // not printed correctly
  messages.expect(MsgAnswer::Yes);  // retry
  messages.expect(MsgAnswer::No);   // still not right
  messages.expect(MsgAnswer::No);   // give it up
  messages.expect(MsgAnswer::No);   // keep the rows
  w.cmdPrint_Click(3);
  EXPECT_EQ(printedInvoiceNumbers(), (QStringList{"20260001", "20260001"}));
  EXPECT_EQ(titles(), (QStringList{"Printing Confirmation", "Print Retry", "Printing Confirmation", "Print Retry",
                                   "Remove Items"}));
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));

  // Populate Invoices unticked: a blank form, no number, nothing posted.
  Forms::ShowForm(w);
  InvoicesOnly(w);
  w.ckPopulated->setChecked(false);
  Click(w, 1, 0);
  messages.prompts.clear();
  canvas.ops.clear();
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::No);
  w.cmdPrint_Click(3);
  EXPECT_EQ(printedInvoiceNumbers(), QStringList{QString()});
  EXPECT_FALSE(printedTexts().contains("Bread"));
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260001\r\n"));
  EXPECT_TRUE(exists(deliveryName("20260001")));
}

TEST_F(PrintCycleTest, WithoutPrintInvoicesOnlyTheScheduleIsPrintedAndNothingAsked) {
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  w.ckPrintWorkSchedule->setChecked(true);
  w.ckMInvoices->setChecked(false);
  Click(w, 1, 0);
  w.cmdPrint_Click(3);
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_TRUE(printedTexts().contains(QStringLiteral("SCHEDULED DELIVERIES")));
  EXPECT_TRUE(printedInvoiceNumbers().isEmpty());
  EXPECT_TRUE(messages.prompts.empty());

  // A schedule that cannot be printed ends the cycle before any invoice.
  w.ckMInvoices->setChecked(true);
  canvas.failToOpen = true;
  messages.expect(MsgAnswer::Ok);
  w.cmdPrint_Click(3);
  EXPECT_EQ(titles(), QStringList{"Print Error"});
  EXPECT_EQ(canvas.documents, 1);
}

TEST_F(PrintCycleTest, AOneTimeDeliveryStaysWhenTheDeleteOptionIsOffAndRemoveItemsRescans) {
  LiveSettings().ckDelete = 0;
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  Click(w, 1, 0);
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);  // remove the rows from the grid
  w.cmdPrint_Click(3);
  EXPECT_EQ(journalRecords(), 1);
  EXPECT_TRUE(exists(deliveryName("20260001")));
  EXPECT_FALSE(w.IsMarked(1));
  EXPECT_EQ(w.lstWorkSchedule->count(), 0);
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260002\r\n"));
}

TEST_F(PrintCycleTest, AFailedPostingStopsTheCycleAndKeepsTheMarks) {
  add("20260001", "Ann Lee", "08:00am");
  add("20260002", "Bob Ray", "09:00am");
  writeFile("/TaxRecords.txt", QByteArray(80, ' '));  // ends in part of a record
  LiveSettings().ckApply1stTax = 1;
  LiveSettings().cboRate1 = QStringLiteral("5");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  w.cmdPrint_Click(6);
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);  // the posting error
  w.cmdPrint_Click(3);
  ASSERT_EQ(titles(), (QStringList{"Printing Confirmation", "Posting Error"}));
  EXPECT_EQ(messages.prompts[1].text,
            QStringLiteral("Invoice 20260001 for delivery slip 20260001 was not posted: TaxRecords.txt ends in part of a "
                           "record. Nothing was written and the delivery is unchanged."));
  EXPECT_EQ(canvas.documents, 1);  // the second invoice is not printed
  EXPECT_TRUE(w.IsMarked(1));
  EXPECT_TRUE(w.IsMarked(2));
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260001\r\n"));
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
  EXPECT_TRUE(exists(deliveryName("20260001")));
}

// A delivery that a change waiting for the next start names is neither
// printed nor posted: an invoice printed for it could never be posted. The
// other marked deliveries go on.
TEST_F(PrintCycleTest, ADeliveryAChangeWaitsForIsNotInvoicedAndTheOthersAre) {
  add("20260001", "Ann Lee", "08:00am");
  add("20260002", "Bob Ray", "09:00am");
  const QByteArray held = readFile(deliveryName("20260001"));
  LeaveChangeForNextStart(QStringLiteral("/OmbrelDelivery/Deliveries"), {{QStringLiteral("20260001.txt"), held}});
  messages.prompts.clear();
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  w.cmdPrint_Click(6);
  messages.expect(MsgAnswer::Ok);   // 20260001 waits for the next start
  messages.expect(MsgAnswer::Yes);  // 20260002 printed correctly
  messages.expect(MsgAnswer::Ok);   // and deleted
  messages.expect(MsgAnswer::No);   // keep the rows
  w.cmdPrint_Click(3);
  ASSERT_EQ(titles(), (QStringList{"Posting Error", "Printing Confirmation", ProgramTitle(), "Remove Items"}));
  EXPECT_TRUE(messages.prompts[0].text.startsWith(
      QStringLiteral("Delivery Slip 20260001 is waiting for a change to be finished at the next start")));
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_EQ(printedInvoiceNumbers(), QStringList{"20260001"});
  EXPECT_TRUE(printedTexts().contains("Bob Ray"));  // the one invoice is the other delivery's
  EXPECT_EQ(journalRecords(), 1);
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").mid(0, 7), QByteArray("Bob Ray"));
  EXPECT_EQ(readFile(deliveryName("20260001")), held);
  EXPECT_TRUE(exists(itemsName("20260001")));
  EXPECT_FALSE(exists(deliveryName("20260002")));
}

TEST_F(PrintCycleTest, ADeliveryMovedMeanwhileIsRefused) {
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  Click(w, 1, 0);
  // Rescheduled from the scheduled-deliveries view while the window stood open.
  ASSERT_TRUE(DeliverySlipRoutines::RewriteDeliveryFile("20260001", true, "12/16/2026", QString(), QString()));
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  w.cmdPrint_Click(3);
  ASSERT_EQ(titles(), (QStringList{"Printing Confirmation", "Posting Error"}));
  EXPECT_TRUE(messages.prompts[1].text.contains("the delivery is no longer on 12/14/2026"));
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
}

TEST_F(PrintCycleTest, AnItemsFileCountingMoreRowsThanItHoldsIsShownAsDamagedAndNeverPosted) {
  add("20260001", "Ann Lee", "08:00am");
  add("20260002", "Bob Ray", "09:00am");
  // Three rows counted, two held: the amount line would be read as a row.
  const QByteArray damaged = TestItemsFile("20260002", {{"2", "Bread", "$40.00", "$80.00"}, {"1", "Bun", "$3.00", "$3.00"}},
                                           "$83.00")
                                 .replace("\r\n2\r\n2\r\n", "\r\n3\r\n2\r\n");
  writeFile(itemsName("20260002"), damaged);
  frmPrintSchedules& w = open();
  InvoicesOnly(w);

  // Clicked, the slip says it cannot be read and is not marked.
  messages.expect(MsgAnswer::Ok);
  Click(w, 2, 0);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delivery Slip 20260002 cannot be read"));
  EXPECT_TRUE(w.fraSlip->isHidden());
  EXPECT_FALSE(w.IsMarked(2));
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("20260002.txt"));

  // Marked with the others, it is neither printed nor posted.
  messages.prompts.clear();
  w.cmdPrint_Click(6);  // select all
  messages.expect(MsgAnswer::Yes);  // Ann Lee's invoice printed correctly
  messages.expect(MsgAnswer::Ok);   // her one-time delivery deleted
  messages.expect(MsgAnswer::Ok);   // Bob Ray's slip cannot be read
  messages.expect(MsgAnswer::No);   // keep the rows
  w.cmdPrint_Click(3);
  EXPECT_EQ(titles(), (QStringList{"Printing Confirmation", ProgramTitle(), "Delivery Slip", "Remove Items"}));
  EXPECT_EQ(messages.prompts[2].text, QStringLiteral("Delivery Slip 20260002 cannot be read"));
  EXPECT_EQ(printedInvoiceNumbers(), (QStringList{"20260001"}));
  EXPECT_EQ(journalRecords(), 1);
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt").mid(0, 7), QByteArray("Ann Lee"));
  EXPECT_TRUE(exists(deliveryName("20260002")));
  EXPECT_EQ(readFile(itemsName("20260002")), damaged);
}

TEST_F(PrintCycleTest, APrintErrorStillAsksForTheConfirmation) {
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  Click(w, 1, 0);
  canvas.failToOpen = true;
  messages.expect(MsgAnswer::Ok);  // the print error
  messages.expect(MsgAnswer::No);  // not printed
  messages.expect(MsgAnswer::No);  // no retry
  messages.expect(MsgAnswer::No);  // keep the rows
  w.cmdPrint_Click(3);
  EXPECT_EQ(titles(), (QStringList{"Print Error", "Printing Confirmation", "Print Retry", "Remove Items"}));
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("A Print Error has occurred\r\nThe printer could not be opened."));
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
}

// With no printer in the system the cycle's printouts are PDF files of their
// own: the schedule says where it went, each invoice's question names its file.
TEST_F(PrintCycleTest, WithNoPrinterTheScheduleAndEachInvoiceAreFilesAndPostingGoesOn) {
  InstallPrinter(nullptr);
  add("20260001", "Ann Lee", "08:00am");
  add("20260002", "Bob Ray", "09:00am");
  frmPrintSchedules& w = open();
  w.ckPrintWorkSchedule->setChecked(true);
  w.ckMInvoices->setChecked(true);
  w.cmdPrint_Click(6);
  messages.expect(MsgAnswer::Ok);  // where the schedule went
  for (int i = 0; i < 2; ++i) {
    messages.expect(MsgAnswer::Yes);  // printed correctly
    messages.expect(MsgAnswer::Ok);   // the one-time delivery deleted
  }
  messages.expect(MsgAnswer::No);  // keep the rows in the grid
  w.cmdPrint_Click(3);

  const QString schedule = printout(QStringLiteral("Delivery Schedule 2026-12-14 Truck 1.pdf"));
  const QString first = printout(QStringLiteral("Invoice 20260001.pdf"));
  const QString second = printout(QStringLiteral("Invoice 20260002.pdf"));
  EXPECT_EQ(QDir(PrintDestination::PrintoutFolder()).entryList(QDir::Files, QDir::Name),
            (QStringList{QFileInfo(schedule).fileName(), QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
  for (const QString& file : {schedule, first, second}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_TRUE(f.readAll().startsWith("%PDF")) << file.toStdString();
  }
  ASSERT_EQ(titles(), (QStringList{ProgramTitle(), "Printing Confirmation", ProgramTitle(), "Printing Confirmation",
                                   ProgramTitle(), "Remove Items"}));
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("The printout was saved as\r\n") + schedule);
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Was the Invoice Printed Correctly\r\nSaved as ") + first);
  EXPECT_EQ(messages.prompts[3].text, QStringLiteral("Was the Invoice Printed Correctly\r\nSaved as ") + second);
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260003\r\n"));
  EXPECT_EQ(journalRecords(), 2);
  EXPECT_FALSE(exists(deliveryName("20260001")));
  EXPECT_FALSE(exists(deliveryName("20260002")));
}

TEST_F(PrintCycleTest, WithNoPrinterAFolderThatCannotBeWrittenPostsNothing) {
  InstallPrinter(nullptr);
  writeFile("/NotAFolder", "x");
  PrintDestination::SetPrintoutFolder(path("/NotAFolder/Printouts"));
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  InvoicesOnly(w);
  Click(w, 1, 0);
  messages.expect(MsgAnswer::Ok);  // the print error
  messages.expect(MsgAnswer::No);  // not printed
  messages.expect(MsgAnswer::No);  // no retry
  messages.expect(MsgAnswer::No);  // keep the rows
  w.cmdPrint_Click(3);
  ASSERT_EQ(titles(), (QStringList{"Print Error", "Printing Confirmation", "Print Retry", "Remove Items"}));
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("A Print Error has occurred\r\nThe folder could not be created: ") +
                                          path("/NotAFolder/Printouts"));
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Was the Invoice Printed Correctly"));
  EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260001\r\n"));
  EXPECT_TRUE(exists(deliveryName("20260001")));
}

// ---- Save Slip ----

TEST_F(PrintCycleTest, SaveSlipStoresTheSlipShownAndEmptiesTheGrid) {
  LiveSettings().ckDelete = 0;
  add("20260001", "Ann Lee", "08:00am");
  add("20260002", "Bob Ray", "09:00am");
  frmPrintSchedules& w = open();
  Click(w, 2, 0);  // marks the row and shows Bob Ray's slip
  ASSERT_TRUE(w.cmdPrint[12]->isEnabled());
  w.fgSchedule->setRow(1);  // the grid's current row moves on; the slip shown stays
  w.cmdPrint[8]->setEnabled(true);
  messages.expect(MsgAnswer::Ok);  // the source slip deleted
  w.cmdPrint_Click(8);

  const QByteArray saved = readFile(deliveryName("20260003"));
  const QList<QByteArray> lines = saved.split('\n');
  ASSERT_GE(lines.size(), 22);
  EXPECT_EQ(lines[3], QByteArray("False\r"));
  EXPECT_EQ(lines[7], QByteArray("Bob Ray\r"));
  EXPECT_EQ(lines[8], QByteArray("Updated 12/14/2026\r"));
  EXPECT_EQ(readFile(itemsName("20260003")), TestItemsFile("20260003", {{"2", "Bread", "$40.00", "$80.00"}}, "$80.00"));
  EXPECT_FALSE(exists(deliveryName("20260002")));
  EXPECT_TRUE(exists(deliveryName("20260001")));
  EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260004\r\n"));
  EXPECT_FALSE(w.fraSlip->isVisible());
  EXPECT_EQ(w.fgSchedule->Rows(), 2);
  EXPECT_TRUE(w.fgSchedule->TextMatrix(1, 3).isEmpty());
  EXPECT_FALSE(w.cmdPrint[8]->isEnabled());
  EXPECT_FALSE(w.cmdPrint[12]->isEnabled());
  EXPECT_EQ(DeliverySlipRoutines::FindDelivery("20260003"), 1);
}

TEST_F(PrintCycleTest, AfterSaveSlipTheEmptyRowCannotBeMarkedAndPrintPrintsNothing) {
  // Two deliveries: the one not saved must not print from behind the empty grid.
  for (const bool selectAll : {false, true}) {
    SCOPED_TRACE(selectAll ? "Select All" : "a click in the Select column");
    for (const char* folder : {"/OmbrelDelivery/Deliveries", "/OmbrelDelivery/DeliveryItems"})
      QDir(path(QLatin1String(folder))).removeRecursively();
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
    messages.prompts.clear();
    add("20260001", "Ann Lee", "08:00am");
    add("20260002", "Bob Ray", "09:00am");
    frmPrintSchedules& w = open();
    w.ckPrintWorkSchedule->setChecked(true);
    w.ckMInvoices->setChecked(true);
    Click(w, 2, 1);  // shows Bob Ray's slip
    w.cmdPrint[8]->setEnabled(true);
    messages.expect(MsgAnswer::Ok);  // the source slip deleted
    w.cmdPrint_Click(8);
    ASSERT_EQ(w.fgSchedule->Rows(), 2);
    ASSERT_TRUE(w.fgSchedule->TextMatrix(1, 3).isEmpty());

    if (selectAll)
      w.cmdPrint_Click(6);
    else
      Click(w, 1, 0);
    EXPECT_FALSE(w.IsMarked(1));
    EXPECT_TRUE(w.fgSchedule->TextMatrix(1, 0).isEmpty());
    EXPECT_FALSE(w.cmdPrint[12]->isEnabled());
    EXPECT_EQ(w.lstWorkSchedule->count(), 0);
    EXPECT_TRUE(w.StemOfRow(1).isEmpty());

    const size_t before = messages.prompts.size();
    messages.expect(MsgAnswer::Ok);
    w.cmdPrint_Click(3);
    ASSERT_EQ(messages.prompts.size(), before + 1);
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("No Deliveries"));
    EXPECT_EQ(canvas.documents, 0);
    EXPECT_FALSE(exists("/InvoiceSalesJournal.txt"));
    EXPECT_TRUE(exists(deliveryName("20260001")));
    Forms::HideForm(w);
  }
}

TEST_F(PrintCycleTest, ASavedSlipIsOneTimeInThePrintWindowAsInTheScheduledDeliveriesView) {
  add("20260001", "Ann Lee", "08:00am", "True", "0000001");  // weekly
  frmPrintSchedules& w = open();
  ASSERT_EQ(w.fgSchedule->TextMatrix(1, 7), QStringLiteral("Weekly"));
  Click(w, 1, 1);
  w.cmdPrint[8]->setEnabled(true);
  messages.expect(MsgAnswer::No);  // keep the recurring slip: it moves on a week
  messages.expect(MsgAnswer::Ok);
  w.cmdPrint_Click(8);
  ASSERT_TRUE(exists(deliveryName("20260002")));
  EXPECT_EQ(readFile(deliveryName("20260002")).split('\n').value(4), QByteArray("\r"));

  w.lstVehicles_Click();  // the grid of the date again
  ASSERT_EQ(w.ScheduleRowCount(), 1);
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 3), QStringLiteral("20260002"));
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 6), QStringLiteral("False"));
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 7), QStringLiteral("One Time"));
  const int entry = DeliverySlipRoutines::FindDelivery("20260002");
  ASSERT_GE(entry, 0);
  EXPECT_EQ(WeeklySchedule::FrequencyText(DeliverySlipRoutines::Scheduled()[static_cast<size_t>(entry)]),
            w.fgSchedule->TextMatrix(1, 7));
}

TEST_F(PrintCycleTest, AFailedItemsWriteLeavesNoNewSlip) {
  add("20260001", "Ann Lee", "08:00am");
  frmPrintSchedules& w = open();
  Click(w, 1, 1);
  w.cmdPrint[8]->setEnabled(true);
  // The counter's rewrite and its advance past the new number, the list of
  // the change (4 steps), the new delivery file (3), then the items file's.
  FileFaults::FailOperation(10);
  messages.expect(MsgAnswer::Ok);
  w.cmdPrint_Click(8);
  ASSERT_TRUE(FileFaults::Tripped());
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("Delivery Slip 20260001 could not be saved as a new slip: the new slip could not be "
                           "written. No new slip was written and the delivery is unchanged."));
  EXPECT_FALSE(exists(deliveryName("20260002")));
  EXPECT_FALSE(exists(itemsName("20260002")));
  EXPECT_TRUE(exists(deliveryName("20260001")));
  EXPECT_TRUE(w.fraSlip->isVisible());
}

}  // namespace
