#include "app/Wiring.h"
#include "app/frmStartup.h"
#include "core/entry/ApplicationRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "masterdata/CustomerFiles.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/frmDialer.h"
#include "masterdata/frmHolidays.h"
#include "masterdata/frmVehicle.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/InvoiceCounter.h"
#include "scheduling/PostingRecords.h"
#include "tests/masterdata/CustomerTestData.h"
#include "tests/support/FakeSerial.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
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

QByteArray Line(const QDate& d) { return "#" + d.toString(Qt::ISODate).toLatin1() + "#\r\n"; }

QByteArray Vehicle(const QString& name, const QString& units) {
  VehicleRecord v;
  v.Name = name;
  v.Product = QStringLiteral("N/A");
  v.Mixed = true;
  v.Capacity = QStringLiteral("10");
  v.CapacityUnits = units;
  return VehicleFiles::Layout().encode(v);
}

QByteArray Delivery(const char* slip, const char* date, const char* recurring, const char* code) {
  QByteArray b;
  for (const char* line : {slip, date, "08:00am", recurring, code, "Van 1", "A100", "Harbour Bakery", "", ""})
    b += QByteArray(line) + "\r\n";
  for (int i = 0; i < 12; ++i) b += "\"x\"\r\n";
  return b;
}

QByteArray Journal(const char* invoice) {
  PostingRecords::SalesJournalRecord r;
  r.AccountName = QStringLiteral("Harbour Bakery");
  r.AccountNo = QStringLiteral("A100");
  r.InvoiceNo = QLatin1String(invoice);
  r.InvoiceDate = QDate(2026, 12, 1);
  return PostingRecords::SalesJournalLayout().encode(r);
}

void Click(QPushButton* button) { button->click(); }

// A file that a window writes back, counts from, numbers from or moves
// deliveries by, made to fail once as the window reads it (its status check
// or its read): nothing is written over any file, and the operator is told
// which file cannot be read.
TEST_F(UnreadableFilesTest, AFileThatCannotBeReadNowIsNeverWrittenOverOrNumberedFrom) {
  const QDate today = Today();
  // Enough for the main menu to ask for nothing when a window is left.
  const std::map<QString, QByteArray> program = {{"/OMInventoriedItems.txt", QByteArray(104, ' ')},
                                                 {"/Vehicles.txt", Vehicle("Van 1", "Crates")},
                                                 {"/CustomerData.txt", QByteArray(328, ' ')}};
  struct Case {
    const char* what;
    std::map<QString, QByteArray> files;
    const char* file;  // the one that cannot be read, as the operator is told it
    void (*fail)(const QString&, int, int);
    std::function<void(UnreadableFilesTest&)> act;
  };
  const auto openHolidaysAddADateAndSave = [today](UnreadableFilesTest&) {
    frmHolidays& w = Forms::Get<frmHolidays>();
    Forms::ShowForm(w);
    if (!Forms::IsLoaded<frmHolidays>()) return;
    w.MonthView1_DateClick(today.addDays(5));
    Click(w.cmdHolidays[1]);
  };
  const Case cases[] = {
      {"the holidays window opened, Holidays.txt not read",
       {{"/Holidays.txt", Line(today.addDays(-1)) + Line(today.addDays(1))},
        {"/Backup/Holidays.txt", Line(today.addDays(9))}},
       "Holidays.txt", FileFaults::FailRead, openHolidaysAddADateAndSave},
      {"the holidays window opened, Holidays.txt not looked at",
       {{"/Holidays.txt", Line(today.addDays(-1)) + Line(today.addDays(1))}},
       "Holidays.txt", FileFaults::FailStatusCheck, openHolidaysAddADateAndSave},
      {"the vehicle window opened and left, Capacity.txt not read",
       {{"/Capacity.txt", "\"Barrels\"\r\n\"Crates\"\r\n"}}, "Capacity.txt", FileFaults::FailRead,
       [](UnreadableFilesTest&) {
         frmVehicle& w = Forms::Get<frmVehicle>();
         Forms::ShowForm(w);
         Click(w.cmdServices[0]);
       }},
      {"the vehicle window opened and left, Capacity.txt not looked at",
       {{"/Capacity.txt", "\"Barrels\"\r\n\"Crates\"\r\n"}}, "Capacity.txt", FileFaults::FailStatusCheck,
       [](UnreadableFilesTest&) {
         frmVehicle& w = Forms::Get<frmVehicle>();
         Forms::ShowForm(w);
         Click(w.cmdServices[0]);
       }},
      {"a speed-dial entry saved, SpeedNumbers.txt not read",
       {{"/SpeedNumbers.txt", "Ann\r\n555-0100\r\nBob\r\n555-0101\r\n"}}, "SpeedNumbers.txt",
       FileFaults::FailRead,
       [](UnreadableFilesTest&) {
         TestSerialPorts().add(QStringLiteral("/dev/ttyS0"));
         frmDialer& d = Forms::Get<frmDialer>();
         d.lblName->setText(QStringLiteral("Acme Dairy"));
         d.lblNumber->setText(QStringLiteral("555-0199"));
         Forms::ShowForm(d);
         d.cmdDialer_Click(2);
         d.txtDialer[0]->setText(QStringLiteral("Cy"));
         d.txtDialer[1]->setText(QStringLiteral("555-0102"));
         d.cmdSpeedDialer_Click(0);
         d.cmdHangup_Click();
       }},
      {"an order form asked for, Links.ini not looked at",
       {{"/Links.ini", "[Links]\r\nChecks=https://example.com/checks\r\n"}}, "Links.ini",
       FileFaults::FailStatusCheck,
       [](UnreadableFilesTest&) { EXPECT_EQ(ApplicationRoutines::LinkAddress(ApplicationRoutines::Link::Checks), QString()); }},
      {"the invoice number taken, OMInvoiceNo.txt not read",
       {{"/OMInvoiceNo.txt", "20260010\r\n"}}, "OMInvoiceNo.txt", FileFaults::FailRead,
       [](UnreadableFilesTest&) { EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), std::nullopt); }},
      {"the invoice number taken anew, the sales journal not looked at",
       {{"/InvoiceSalesJournal.txt", Journal("20260007")}}, "InvoiceSalesJournal.txt",
       FileFaults::FailStatusCheck, [](UnreadableFilesTest&) { EXPECT_EQ(InvoiceCounter::LoadInvoiceNumber(), std::nullopt); }},
      {"a past recurring delivery moved on, Holidays.txt not looked at",
       {{"/Holidays.txt", Line(today)},
        {"/OmbrelDelivery/Deliveries/20260001.txt", Delivery("20260001", "12/7/2026", "True", "0000001")},
        {"/OmbrelDelivery/DeliveryItems/20260001.txt", "20260001\r\n0\r\n\"$0.00\"\r\n"}},
       "Holidays.txt", FileFaults::FailStatusCheck,
       [](UnreadableFilesTest&) {
         DeliverySlipRoutines::RescheduleOrDeleteDelivery("20260001", "12/7/2026", "True", "0000001");
       }},
      {"a past recurring delivery moved on, Holidays.txt not read",
       {{"/Holidays.txt", Line(today)},
        {"/OmbrelDelivery/Deliveries/20260001.txt", Delivery("20260001", "12/7/2026", "True", "0000001")},
        {"/OmbrelDelivery/DeliveryItems/20260001.txt", "20260001\r\n0\r\n\"$0.00\"\r\n"}},
       "Holidays.txt", FileFaults::FailRead,
       [](UnreadableFilesTest&) {
         DeliverySlipRoutines::RescheduleOrDeleteDelivery("20260001", "12/7/2026", "True", "0000001");
       }},
  };
  messages.allowUnscripted(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Forms::UnloadAll();
    ProcessDeletes();
    messages.prompts.clear();
    std::map<QString, QByteArray> before = program;
    for (const auto& [name, bytes] : c.files) before[name] = bytes;
    lay(before);
    const auto unchanged = files();
    c.fail(QLatin1Char('/') + QLatin1String(c.file), 1, 1);
    c.act(*this);
    EXPECT_GT(FileFaults::FailedChecks(), 0);
    FileFaults::Off();
    Forms::UnloadAll();
    ProcessDeletes();
    EXPECT_EQ(files(), unchanged);
    EXPECT_TRUE(told(QLatin1String(c.file)));
  }
}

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
        EXPECT_EQ(LookUp("/CustomerData.txt"), Presence::Unknown);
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

// The main menu asks for the first product, vehicle or customer only when
// that file is really missing: one that cannot be looked at now is no
// business without products, vehicles or customers.
TEST_F(UnreadableFilesTest, TheMenuAsksForAFirstRecordOnlyWhenItsFileIsReallyMissing) {
  const char* const names[] = {"/OMInventoriedItems.txt", "/Vehicles.txt", "/CustomerData.txt"};
  for (const char* failing : names) {
    SCOPED_TRACE(failing);
    Forms::UnloadAll();
    ProcessDeletes();
    messages.prompts.clear();
    lay({{"/OMInventoriedItems.txt", QByteArray(104, ' ')},
         {"/Vehicles.txt", Vehicle("Van 1", "Crates")},
         {"/CustomerData.txt", QByteArray(328, ' ')}});
    const auto before = files();
    FileFaults::FailStatusCheck(QLatin1String(failing));
    frmStartup& menu = Forms::Get<frmStartup>();
    Forms::ShowForm(menu);
    EXPECT_EQ(FileFaults::FailedChecks(), 1);
    FileFaults::Off();
    EXPECT_TRUE(messages.prompts.empty()) << messages.prompts.front().text.toStdString();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.fraNoCustomerFound->isHidden());
    EXPECT_EQ(files(), before);
  }
}

// A layouts file that cannot be read at the start is never written over with
// the layouts of the run alone: nothing is written while it cannot be read,
// and once it can, the run's layouts are added to the file's.
TEST_F(UnreadableFilesTest, ALayoutsFileThatCannotBeReadIsNotWrittenOverWithTheRunsLayoutsAlone) {
  QWidget a, b;
  a.setGeometry(100, 100, 300, 200);
  LayoutStore::Save(&a, QStringLiteral("TestKey/frmA"));
  LayoutStore::Flush();
  const QByteArray kept = readFile("/WindowLayout.ini");
  ASSERT_TRUE(kept.contains("frmA"));
  // The read at the start and the one before the write fail.
  FileFaults::FailRead(QStringLiteral("/WindowLayout.ini"), 1, 2);
  EXPECT_EQ(Wiring::UseLayoutFile(path("/WindowLayout.ini")), LayoutStore::FileState::NotReadNow);
  b.setGeometry(120, 140, 400, 300);
  LayoutStore::Save(&b, QStringLiteral("TestKey/frmB"));
  LayoutStore::Flush();
  EXPECT_EQ(FileFaults::FailedChecks(), 2);
  FileFaults::Off();
  EXPECT_EQ(readFile("/WindowLayout.ini"), kept);
  LayoutStore::Flush();
  const QByteArray now = readFile("/WindowLayout.ini");
  EXPECT_TRUE(now.contains("frmA") && now.contains("frmB")) << now.toStdString();
  QWidget again;
  EXPECT_TRUE(LayoutStore::Restore(&again, QStringLiteral("TestKey/frmA")));
  EXPECT_EQ(again.size(), QSize(300, 200));
}

}  // namespace
