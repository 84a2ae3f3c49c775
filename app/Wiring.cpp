#include "app/Wiring.h"

#include "app/CustomerStandIns.h"
#include "app/RoutinePlaceholder.h"
#include "app/RoutineWindows.h"
#include "app/frmStartup.h"
#include "core/hub/MainMenu.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmDialer.h"
#include "platform/Forms.h"
#include "reports/frmInvoiceReport.h"

namespace Wiring {

void WireWindows() {
  MainMenu::SetWindow([]() -> Form& { return Forms::Get<frmStartup>(); });

  using namespace RoutineWindows;
  Register(PrintSchedules, []() -> Form& { return Forms::Get<Placeholder<Placeholders::PrintSchedules>>(); });
  Register(Weekly, []() -> Form& { return Forms::Get<Placeholder<Placeholders::Weekly>>(); });
  Register(ScheduleDelivery, []() -> Form& { return Forms::Get<frmCustomer>(); });
  Register(Customers, []() -> Form& { return Forms::Get<frmCustomer>(); });
  Register(Holidays, []() -> Form& { return Forms::Get<Placeholder<Placeholders::Holidays>>(); });
  Register(Vehicles, []() -> Form& { return Forms::Get<Placeholder<Placeholders::Vehicle>>(); });
  Register(Products, []() -> Form& { return Forms::Get<Placeholder<Placeholders::Services>>(); });
  Register(TaxForm, []() -> Form& { return Forms::Get<Placeholder<Placeholders::TaxForm>>(); });
  Register(SalesReport, []() -> Form& { return Forms::Get<Placeholder<Placeholders::SalesReport>>(); });
  Register(InvoiceReport, []() -> Form& { return Forms::Get<frmInvoiceReport>(); });
  Register(Setup, []() -> Form& { return Forms::Get<Placeholder<Placeholders::Setup>>(); });

  // Where the customer window hands its customer on.
  CustomerTargets::SetDeliveryEntry(CustomerStandIns::TakeForDelivery);
  CustomerTargets::SetDialer(frmDialer::CallParty);
}

}  // namespace Wiring
