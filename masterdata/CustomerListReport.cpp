#include "masterdata/CustomerListReport.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/CustomerFiles.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/PrintCanvas.h"

namespace CustomerListReport {
namespace {

constexpr double kTwipsPerInch = 1440.0;
const QString kTitle = QStringLiteral("Account Information");
const QString kLineSample = QStringLiteral("ABC");

}  // namespace

void PrintCustomers() {
  if (MsgBox(QStringLiteral("Click Yes to print a Customer Report"), MsgButtons::YesNo,
             QStringLiteral("Customer Report")) == MsgAnswer::No)
    return;
  // The records the file holds, read from the file: an entry not yet saved
  // in the customer window is no block of the report. A file that cannot be
  // read now is never printed as an empty list.
  const std::optional<std::vector<CustomerRecord>> customers = CustomerFiles::ReadCustomers();
  if (!customers) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("The Customer File CustomerData.txt"),
                                        QStringLiteral("The Customer List is not printed; try again later."),
                                        QStringLiteral("Customer Report"));
    return;
  }
  const bool usa = CustomerRecords::USAStyle();
  const QString title = PrinterRoutines::TitleOn(QStringLiteral("Customer List"), Clock::Today());
  const auto outcome = PrinterRoutines::RunPrintJob(title, true, [&](PrintCanvas&) {
    PrinterRoutines::SetupPrinter(QStringLiteral("Landscape"), LiveSettings().ckColor);
    PrintCustomerReport(*customers, usa);
  });
  if (outcome == PrinterRoutines::PrintOutcome::Cancelled)
    MsgBox(QStringLiteral("The Customer List will not be Printed"));
}

void PrintCustomerReport(const std::vector<CustomerRecord>& customers, bool usaStyle) {
  PrintCustomerReportHeader();
  PrintCustomerReportBody(customers, usaStyle);
}

void PrintCustomerReportHeader() {
  PrintCanvas& p = Printer();
  p.CurrentY = 0.5 * kTwipsPerInch;
  PrinterRoutines::SetPrintFont(14, true, true);
  p.CurrentX = (p.ScaleWidth() - p.TextWidth(kTitle)) / 2;
  p.PrintLine(kTitle);
  PrinterRoutines::SetPrintFont(10, false, false);
  OMPrint::PrintBusinessHeader(1.0f, 0.8f, 12);
  PrinterRoutines::SetPrintPosition(9.0f, 0.5f);
  p.PrintLine(RegionalText::FormatShortDate(Clock::Today()));
  PrinterRoutines::SetPrintPosition(1.0f, 2.25f);
}

void PrintCustomerReportBody(const std::vector<CustomerRecord>& customers, bool usaStyle) {
  PrintCanvas& p = Printer();
  int column = 1;
  double y = p.CurrentY;
  const size_t count = customers.size();
  for (size_t r = 0; r < count; ++r) {
    PrintCustomerEntry(column, y, customers[r], usaStyle);
    if (++column < 4) continue;
    // A full row: the next one starts five lines lower (six in international style).
    if (!usaStyle) y += p.TextHeight(kLineSample);
    if (r + 1 == count) break;
    column = 1;
    y += 5 * p.TextHeight(kLineSample);
    p.CurrentY = y;
    if (!PrinterRoutines::RoomFor(5 * p.TextHeight(kLineSample))) {
      p.NewPage();
      PrintCustomerReportHeader();
      y = p.CurrentY;
    }
  }
}

void PrintCustomerEntry(int column, double y, const CustomerRecord& customer, bool usaStyle) {
  PrintCanvas& p = Printer();
  const double x = (column == 1 ? 1.0 : column == 2 ? 4.0 : 7.0) * kTwipsPerInch;
  // A block ends where the next one starts; the last one at the page's edge.
  const double limit = column < 3 ? x + 3.0 * kTwipsPerInch : p.ScaleWidth();
  QStringList lines = {customer.AcctName.trimmed(), customer.Address1.trimmed()};
  if (usaStyle) {
    lines << customer.City.trimmed() + QStringLiteral(", ") + customer.State.trimmed() + u' ' +
                 customer.Address4.trimmed();
  } else {
    lines << customer.City.trimmed() << customer.Address4.trimmed();
  }
  lines << customer.Phone.trimmed();
  p.CurrentY = y;
  for (const QString& line : lines) {
    p.CurrentX = x;
    PrintCells::PrintCell(line, limit, true);  // every line is printed, an empty one too
  }
}

}  // namespace CustomerListReport
