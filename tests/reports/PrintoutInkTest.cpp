#include "core/files/DataFolders.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerListReport.h"
#include "masterdata/InventoryReport.h"
#include "platform/Forms.h"
#include "platform/PainterCanvas.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmSalesReport.h"
#include "reports/frmTaxForm.h"
#include "scheduling/DeliverySchedulePrint.h"
#include "tests/support/PdfInk.h"
#include "tests/support/ProgramTest.h"

#include <QPushButton>
#include <functional>

namespace {

using namespace PrinterRoutines;

// The printouts whose first texts come before their letterhead, each printed
// on the same PDF device right after a printout that ended in the heading
// colour: each one's first text is black, as SetupPrinter leaves the ink.
class PrintoutInkTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    SetupSettings& s = LiveSettings();
    s.ckColor = 1;
    s.txtData = kNavy;
    s.BusinessName = QStringLiteral("Harbour Bakery");
    s.BusinessAddress1 = QStringLiteral("12 Quay St");
  }
  static constexpr quint32 kNavy = 0x800000;
  const QString file = path("/run.pdf");
};

TEST_F(PrintoutInkTest, EachPrintoutStartsInBlackAfterOneThatEndedInColour) {
  struct Case {
    const char* name;
    std::function<void(ScriptedMessages&)> print;
  };
  const Case cases[] = {
      {"invoice report", [](ScriptedMessages&) { Forms::Get<frmInvoiceReport>().cmdSales_Click(3); }},
      {"tax collection report", [](ScriptedMessages&) { Forms::Get<frmTaxForm>().cmdTax[2]->click(); }},
      {"item sales report",
       [](ScriptedMessages&) {
         auto& w = Forms::Get<frmSalesReport>();
         w.cmdSales[4]->setEnabled(true);
         w.cmdSales[4]->click();
       }},
      {"customer list",
       [](ScriptedMessages& m) {
         m.expect(MsgAnswer::Yes);  // print the report
         m.expect(MsgAnswer::Ok);   // the printer dialog
         CustomerListReport::PrintCustomers();
       }},
      {"inventory report without business data",  // its title is then its first text
       [](ScriptedMessages& m) {
         m.expect(MsgAnswer::Ok);  // the printer dialog
         const InventoryReport::Rows rows{{"Bread", "Bakery", "$1.00", "$2.00", "10", "$10.00", "1", "2", "3", "1"}};
         InventoryReport::PrintInventory(InventoryReport::kReportTitle, rows, {});
       }},
      {"delivery schedule",
       [](ScriptedMessages&) {
         RunPrintJob(QStringLiteral("Delivery Schedule"), false, [](PrintCanvas&) {
           SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
           DeliverySchedulePrint::PrintHeader(QStringLiteral("SCHEDULED DELIVERIES"), {2026, 12, 14},
                                              QStringLiteral("Truck 1"));
         });
       }},
  };
  PdfCanvas pdf(file);  // one device for the run, as one printer serves many printouts
  InstallPrinter(&pdf);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunPrintJob(QStringLiteral("Letterhead"), false,
                          [](PrintCanvas&) {
                            SetupPrinter(QStringLiteral("Portrait"), 1);
                            OMPrint::PrintBusinessHeader(1.0f, 1.0f, 12);  // leaves the heading colour on
                          }),
              PrintOutcome::Printed);
    const auto before = PdfTextInks(file);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(Ink255(before.back()), (QList<int>{0, 0, 128}));

    c.print(messages);
    const auto inks = PdfTextInks(file);
    ASSERT_FALSE(inks.isEmpty());
    EXPECT_EQ(Ink255(inks[0]), (QList<int>{0, 0, 0}));
  }
  InstallPrinter(nullptr);
}

}  // namespace
