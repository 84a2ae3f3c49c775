#include "app/frmStartup.h"
#include "core/files/FileFaults.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "platform/RecordingCanvas.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/frmDelivery.h"
#include "scheduling/frmPrintSchedules.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/scheduling/PostingTestData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using namespace PostingTestData;

// From the delivery window to the books: a weekly delivery stored on Monday
// 14 December 2026, its invoice printed from the print window and confirmed.
class PostingEndToEndTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
    InstallPrinter(&canvas);
    InventoriedItemRecord bread;
    bread.Description = QStringLiteral("Bread");
    bread.SellPrice = Money::FromCents(4000);
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(1, bread), ItemFiles::ItemSave::Saved);
    NonInventoriedItemRecord gift;
    gift.Description = QStringLiteral("Gift card");
    ASSERT_EQ(ItemFiles::WriteNonInventoriedRecord(1, gift), ItemFiles::ItemSave::Saved);
    LoadInventoriedItems();
    LoadNonInventoriedItems();
    ASSERT_TRUE(VehicleFiles::WriteVehicles(
        {{QStringLiteral("Truck 1"), QStringLiteral("10"), false, QStringLiteral("lbs"), QStringLiteral("N/A")}}));
    HandOutVehicleList({QStringLiteral("Truck 1")});
    writeFile("/CustomerData.txt", QByteArray(328, ' '));
    SetupSettings& s = LiveSettings();
    s.ckApply1stTax = 1;
    s.ckApply2ndTax = 1;
    s.cboTaxHeading1 = QStringLiteral("Sales Tax");
    s.cboTaxHeading2 = QStringLiteral("Tax");
    s.cboRate1 = QStringLiteral("5");
    s.cboRate2 = QStringLiteral("2.5");
    s.ckPopulateInvoices = 1;
  }
  void TearDown() override {
    FileFaults::Off();
    InstallPrinter(nullptr);
    ListsTest::TearDown();
  }

  // The delivery window stores Ann Baker's delivery of the golden items on
  // `date`, weekly or one-time, as slip 20260001.
  void storeDelivery(const QDate& date, bool weekly) {
    frmDelivery& d = Forms::Get<frmDelivery>();
    d.lstTime->addItems(ProgramUniqueRoutines::DeliveryTimeTexts());
    d.lstTime->setCurrentRow(ProgramUniqueRoutines::kDefaultTimeIndex);
    CustomerHandover ann;
    ann.AcctNo = QStringLiteral("A100");
    ann.Customer = QStringLiteral("Ann Baker");
    ann.Street = QStringLiteral("12 Quay St");
    ann.Address3 = QStringLiteral("Springfield");
    ann.State = QStringLiteral("IL");
    ann.Address4 = QStringLiteral("62701");
    frmDelivery::TakeCustomer(ann);
    Forms::ShowForm(d);
    ASSERT_EQ(d.DTShip->Value(), QDate(2026, 12, 14));
    d.DTShip->setValue(date);
    d.DTShip_Change();
    if (weekly) {
      messages.expect(MsgAnswer::Ok);  // the recurrence message
      d.optRecurring_Click(0);
    }
    ASSERT_TRUE(d.Continue());
    d.lstItems->setCurrentRow(0);
    d.lstItems_Click();
    d.txtUnits->setText(QStringLiteral("2.5"));
    d.cmdPost_Click(1);
    d.mnuNonInvoiced_Click();
    d.cboNonPricedDescription->setEditText(QStringLiteral("Gift card"));
    d.txtNonPriced->setText(QStringLiteral("1"));
    d.cmdPost_Click(0);
    d.cmdStore_Click();
    ASSERT_FALSE(readFile(kSlipFile).isEmpty());
  }
  // The print window as the main menu opens it.
  frmPrintSchedules& openFromMenu() {
    frmStartup& menu = Forms::Get<frmStartup>();
    Forms::ShowForm(menu);
    menu.lblSub_Click(0);
    return Forms::Get<frmPrintSchedules>();
  }

  static inline const QString kSlipFile = QStringLiteral("/OmbrelDelivery/Deliveries/20260001.txt");

  RecordingCanvas canvas;
};

TEST_F(PostingEndToEndTest, AStoredWeeklyDeliveryIsInvoicedPostedAndMovedOn) {
  storeDelivery(QDate(2026, 12, 14), true);
  const QString file = kSlipFile;
  const QByteArray stored = readFile(file);

  // From the menu, the print window: the delivery just stored is there.
  frmPrintSchedules& w = openFromMenu();
  ASSERT_TRUE(w.isVisible());
  ASSERT_EQ(w.lblInvoice->text(), QStringLiteral("20260001"));
  ASSERT_EQ(w.ScheduleRowCount(), 1);
  w.fgSchedule->setRow(1);
  w.fgSchedule->setCol(0);
  w.fgSchedule_Click();
  ASSERT_TRUE(w.IsMarked(1));
  w.txtDeliveryCharge->setText(QStringLiteral("5"));
  w.cmdPrint_Click(1);
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$112.50"));
  w.ckPrintWorkSchedule->setChecked(true);
  w.ckMInvoices->setChecked(true);
  messages.prompts.clear();
  messages.expect(MsgAnswer::Yes);  // printed correctly
  messages.expect(MsgAnswer::No);   // keep the recurring slip
  messages.expect(MsgAnswer::Ok);   // rescheduled
  messages.expect(MsgAnswer::Yes);  // remove the rows from the grid
  w.cmdPrint_Click(3);

  QStringList titles;
  for (const MessagePrompt& p : messages.prompts) titles << p.title;
  EXPECT_EQ(titles, (QStringList{"Printing Confirmation", "Delete a Recurring Slip", ProgramTitle(), "Remove Items"}));
  // The schedule, then the invoice, each a document of its own.
  EXPECT_EQ(canvas.documents, 2);
  const QStringList printed = canvas.texts();
  EXPECT_LT(printed.indexOf(QStringLiteral("SCHEDULED DELIVERIES")), printed.indexOf(QStringLiteral("INVOICE NO: 20260001")));
  EXPECT_GE(printed.indexOf(QStringLiteral("SCHEDULED DELIVERIES")), 0);
  EXPECT_EQ(readFile("/SoldItems.txt"), GoldenSoldItems());
  EXPECT_EQ(readFile("/InvoiceSalesJournal.txt"), GoldenJournal());
  EXPECT_EQ(readFile("/TaxRecords.txt"), GoldenTaxes());
  EXPECT_EQ(readFile("/OMActiveAccounts/A100.txt"), GoldenLedger());
  EXPECT_EQ(readFile("/Backup/OMActiveAccounts/A100.txt"), GoldenLedger());
  EXPECT_EQ(readFile("/OMInvoiceNo.txt"), QByteArray("20260002\r\n"));
  QList<QByteArray> before = stored.split('\n'), after = readFile(file).split('\n');
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[1], QByteArray("12/21/2026\r"));
  after[1] = before[1];
  EXPECT_EQ(after, before);

  // The next activation shows the next number.
  Forms::ShowForm(w);
  EXPECT_EQ(w.lblInvoice->text(), QStringLiteral("20260002"));
}

// The menu's own order: a delivery scheduled, then Print Delivery Schedules.
// The delivery stored a moment ago is in the print window, though the window
// was opened before it was stored and no other window rescanned the folder.
TEST_F(PostingEndToEndTest, ADeliveryStoredAMomentAgoIsInThePrintWindowAndPrints) {
  DeliverySlipRoutines::LoadDeliveries(true);  // the start-up's scan: nothing scheduled yet
  frmPrintSchedules& w = openFromMenu();
  ASSERT_EQ(w.ScheduleRowCount(), 0);
  w.cmdPrint_Click(0);  // back to the menu
  ASSERT_NO_FATAL_FAILURE(storeDelivery(QDate(2026, 12, 15), false));

  openFromMenu();
  w.DTPicker1->setValue(QDate(2026, 12, 15));
  w.DTPicker1_Change();
  ASSERT_EQ(w.ScheduleRowCount(), 1);
  EXPECT_EQ(w.SlipOfRow(1), QStringLiteral("20260001"));
  EXPECT_EQ(w.fgSchedule->TextMatrix(1, 1), QStringLiteral("Ann Baker"));
  w.cmdPrint_Click(6);  // select all
  w.ckPrintWorkSchedule->setChecked(true);
  w.ckMInvoices->setChecked(false);
  messages.prompts.clear();
  w.cmdPrint_Click(3);
  EXPECT_TRUE(messages.prompts.empty());  // no "No Deliveries ... have been Selected"
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_TRUE(canvas.texts().contains(QStringLiteral("Ann Baker")));
}

// A one-time delivery whose invoice was posted is deleted: the slip the window
// showed during the cycle is not shown again when the window opens next.
TEST_F(PostingEndToEndTest, TheSlipOfAPostedAndDeletedDeliveryIsNotShownAgain) {
  LiveSettings().ckDelete = 1;
  ASSERT_NO_FATAL_FAILURE(storeDelivery(QDate(2026, 12, 14), false));
  frmPrintSchedules& w = openFromMenu();
  ASSERT_EQ(w.ScheduleRowCount(), 1);
  w.fgSchedule->setRow(1);
  w.fgSchedule->setCol(0);
  w.fgSchedule_Click();
  w.cmdPrint_Click(12);  // the slip shown
  ASSERT_FALSE(w.fraSlip->isHidden());
  ASSERT_EQ(w.lblCustomer[0]->text(), QStringLiteral("Ann Baker"));
  ASSERT_EQ(w.lblGrandtotal->text(), QStringLiteral("$107.50"));
  w.ckPrintWorkSchedule->setChecked(false);
  w.ckMInvoices->setChecked(true);
  messages.prompts.clear();
  messages.expect(MsgAnswer::Yes);  // printed correctly
  messages.expect(MsgAnswer::Ok);   // the one-time delivery deleted
  messages.expect(MsgAnswer::No);   // keep the rows in the grid
  w.cmdPrint_Click(3);
  ASSERT_EQ(messages.prompts.size(), 3u);
  ASSERT_FALSE(exists(kSlipFile));

  openFromMenu();
  EXPECT_EQ(w.ScheduleRowCount(), 0);
  EXPECT_TRUE(w.fraSlip->isHidden());
  EXPECT_TRUE(w.lblCustomer[0]->text().isEmpty());
  EXPECT_EQ(w.fgItems->Rows(), 1);
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w.lblTax1->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w.lblGrandtotal->text(), QStringLiteral("$0.00"));
}

// Item lists that could not be read at the start know it. A confirmed invoice
// is posted with its sold items once a fresh read of the item file succeeds,
// and refused, with nothing written and the operator told which file cannot
// be read, while that read fails too: never posted without its sold items.
TEST_F(PostingEndToEndTest, AnInvoiceIsNeverPostedWithoutItsSoldItems) {
  LiveSettings().ckDelete = 1;
  ASSERT_NO_FATAL_FAILURE(storeDelivery(QDate(2026, 12, 14), false));
  const QByteArray slip = readFile(kSlipFile);
  struct Case {
    const char* what;
    int failedReads;  // reads of the item file that fail, from the start's on
    bool posted;
  };
  const Case cases[] = {
      {"every read fails", 1000, false},
      {"the start's read fails", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileFaults::FailRead(QStringLiteral("/OMInventoriedItems.txt"), 1, c.failedReads);
    LoadInventoriedItems();  // the start's
    frmPrintSchedules& w = openFromMenu();
    ASSERT_EQ(w.ScheduleRowCount(), 1);
    w.fgSchedule->setRow(1);
    w.fgSchedule->setCol(0);
    w.fgSchedule_Click();
    w.cmdPrint_Click(12);  // the slip shown
    ASSERT_EQ(w.lblGrandtotal->text(), QStringLiteral("$107.50"));
    w.ckPrintWorkSchedule->setChecked(false);
    w.ckMInvoices->setChecked(true);
    messages.prompts.clear();
    messages.expect(MsgAnswer::Yes);  // printed correctly
    messages.expect(MsgAnswer::Ok);   // deleted, or not posted
    if (c.posted) messages.expect(MsgAnswer::No);  // keep the rows in the grid
    w.cmdPrint_Click(3);
    FileFaults::Off();
    EXPECT_EQ(messages.pending(), 0);
    ASSERT_GE(messages.prompts.size(), 2u);
    if (c.posted) {
      EXPECT_EQ(readFile("/SoldItems.txt"), GoldenSoldItems());
      EXPECT_FALSE(exists(kSlipFile));
    } else {
      EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Posting Error"));
      EXPECT_TRUE(messages.prompts[1].text.contains(
          QStringLiteral("the item file OMInventoriedItems.txt cannot be read, so its sold items cannot be told")))
          << messages.prompts[1].text.toStdString();
      for (const char* book : {"/SoldItems.txt", "/InvoiceSalesJournal.txt", "/TaxRecords.txt",
                               "/OMActiveAccounts/A100.txt"})
        EXPECT_FALSE(exists(QLatin1String(book))) << book;
      EXPECT_EQ(readFile(kSlipFile), slip);
      w.cmdPrint_Click(0);  // back to the menu
    }
  }
}

}  // namespace
