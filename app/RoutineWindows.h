#pragma once

#include <functional>

class Form;

// The windows the main menu opens, by routine. The hub's wiring registers each
// routine's own window at start-up, so that the menu names no window of the
// rooms below it.
namespace RoutineWindows {

// The main menu's routine labels 0 to 9, and the set-up window.
enum Routine : int {
  PrintSchedules = 0,
  Weekly = 1,
  Customers = 2,
  Holidays = 3,
  Vehicles = 4,
  ScheduleDelivery = 5,
  Products = 6,
  TaxForm = 7,
  SalesReport = 8,
  InvoiceReport = 9,
  Setup = 10,
};

void Register(int routine, std::function<Form&()> window);
// The registered window of a routine, loaded on first use.
Form& Window(int routine);
bool IsRegistered(int routine);

}  // namespace RoutineWindows
