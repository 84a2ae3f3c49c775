#pragma once

#include "platform/Forms.h"

// Stands in for a routine window that the program does not have yet: it
// names the routine, says it is not available yet, and leads back to the menu.
class RoutinePlaceholder : public Form {
 public:
  RoutinePlaceholder(const QString& windowName, const QString& routine);
  void Form_Load() override;
  void cmdMenu_Click();

  const QString& routine() const { return routine_; }

 private:
  QString routine_;
};

// One window type per routine, so that each stands for its own window.
template <int Id>
class Placeholder : public RoutinePlaceholder {
 public:
  Placeholder();
};

namespace Placeholders {
enum : int {
  PrintSchedules,
  Weekly,
  Holidays,
  Vehicle,
  Services,
  TaxForm,
  SalesReport,
  InvoiceReport,
};
}
