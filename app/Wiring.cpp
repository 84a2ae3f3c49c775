/*
 * Connects the windows at start-up: the main menu's window, the grids' number reader, the routine
 * windows the menu opens and the customer window's hand-over targets. Each is given as a function,
 * so the callers name none of these windows. UseLayoutFile points the layout store at a file that
 * is read and written through the checked file routines.
 */
#include "app/Wiring.h"

#include "app/RoutineWindows.h"
#include "app/frmStartup.h"
#include "core/files/CheckedFiles.h"
#include "core/hub/MainMenu.h"
#include "core/settings/frmSetup.h"
#include "core/values/DecimalText.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmDialer.h"
#include "masterdata/frmHolidays.h"
#include "masterdata/frmServices.h"
#include "masterdata/frmVehicle.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmSalesReport.h"
#include "reports/frmTaxForm.h"
#include "scheduling/frmDelivery.h"
#include "scheduling/frmPrintSchedules.h"
#include "scheduling/frmWeekly.h"

namespace Wiring {

void WireWindows() {
  MainMenu::SetWindow([]() -> Form& { return Forms::Get<frmStartup>(); });

  // The grids' generic order takes as numbers the texts IsNumeric takes.
  DataGrid::SetNumberReader([](const QString& text) -> std::optional<double> {
    // Parses in the regional style, rounds to four decimals half to even, then divides back. For
    // example, "2.00005" scales to 20000 and reads as 2.0. A text that fails either step reads as
    // no number.
    const auto number = DecimalText::Parse(text, DecimalText::Style::Regional);
    if (!number) return std::nullopt;
    const auto scaled = DecimalText::ToScaled(*number, 4, DecimalText::Rounding::HalfEven);
    if (!scaled) return std::nullopt;
    return static_cast<double>(*scaled) / 10000.0;
  });

  using namespace RoutineWindows;
  // Each lambda fetches its window only when the menu calls it. A later Register of the same
  // routine replaces the earlier entry, so wiring twice is harmless.
  Register(PrintSchedules, []() -> Form& { return Forms::Get<frmPrintSchedules>(); });
  Register(Weekly, []() -> Form& { return Forms::Get<frmWeekly>(); });
  // Schedule a Delivery opens the customer window too, since that window hands a customer on to
  // delivery entry.
  Register(ScheduleDelivery, []() -> Form& { return Forms::Get<frmCustomer>(); });
  Register(Customers, []() -> Form& { return Forms::Get<frmCustomer>(); });
  Register(Holidays, []() -> Form& { return Forms::Get<frmHolidays>(); });
  Register(Vehicles, []() -> Form& { return Forms::Get<frmVehicle>(); });
  Register(Products, []() -> Form& { return Forms::Get<frmServices>(); });
  Register(TaxForm, []() -> Form& { return Forms::Get<frmTaxForm>(); });
  Register(SalesReport, []() -> Form& { return Forms::Get<frmSalesReport>(); });
  Register(InvoiceReport, []() -> Form& { return Forms::Get<frmInvoiceReport>(); });
  Register(Setup, []() -> Form& { return Forms::Get<frmSetup>(); });

  // Where the customer window hands its customer on.
  CustomerTargets::SetDeliveryEntry(frmDelivery::TakeCustomer);
  CustomerTargets::SetDialer(frmDialer::CallParty);
}

}  // namespace Wiring

namespace Wiring {

LayoutStore::FileState UseLayoutFile(const QString& path) {
  return LayoutStore::SetFile(path, CheckedFiles::ReplaceContents, [](const QString& file, qint64 limit) {
    CheckedFiles::WholeFile read = CheckedFiles::ReadWholeFile(file, limit);
    // A missing file reads as empty bytes. Any other read keeps its bytes and whether it went over
    // the limit.
    if (read.missing) return LayoutStore::FileBytes{QByteArray()};
    return LayoutStore::FileBytes{std::move(read.bytes), read.tooLarge};
  });
}

}  // namespace Wiring
